#pragma once
// TToolsManager: the tools of a tools menu (manual ones kept in a menu storage, and those of
// tool files, marked with their source file and never stored), the menu items it inserts
// before the fixed items of its menu item, with the programs' desktop icons, and the clicks
// on them. TToolsManagerEditor (ToolsManagerEditor.h) edits the list. A menu storage that
// joins the manager's owner while the manager has none becomes its storage; a storage or menu
// item that goes unlinks itself.

#include "output/ToolList.h"
#include "platform/core/Component.h"

#include <vector>

class TMenuStorage;
class TSystemImageList;
class TTBSubmenuItem;
class TTBCustomItem;

// Index is the clicked tool; a handler that sets Handled false lets the manager open it.
using TToolItemClickEvent = TClosure<void(TObject* Sender, int Index, bool& Handled)>;

class TToolsManager : public TComponent {
    PICTAVO_CLASS(TToolsManager)
public:
    explicit TToolsManager(TComponent* AOwner);
    ~TToolsManager() override;

    bool AutoLoad() const { return autoLoad_; }
    void SetAutoLoad(bool v) { autoLoad_ = v; }
    TMenuStorage* MenuStorage() const { return storage_; }
    void SetMenuStorage(TMenuStorage* v);
    TTBSubmenuItem* ToolMenuItem() const { return menuItem_; }
    void SetToolMenuItem(TTBSubmenuItem* v);
    bool ShowIcons() const { return showIcons_; }
    void SetShowIcons(bool v);

    void Load();
    void Save();
    // Rebuilds the inserted menu items, then fires OnRefreshed.
    void Refresh();
    void Clear();
    void Delete(int index);
    int GetCount() const { return list_.Count(); }
    // An empty title becomes the program's file name; an entry with neither a separator
    // title nor a program is not added. Add refreshes the menu, AddManualTool does not.
    void Add(const AnsiString& title, const AnsiString& programFile, const AnsiString& sourceFile,
             const AnsiString& iconFile, const AnsiString& parameters, const AnsiString& workingDir);
    void AddManualTool(const AnsiString& title, const AnsiString& programFile, const AnsiString& sourceFile,
                       const AnsiString& iconFile, const AnsiString& parameters, const AnsiString& workingDir);

    // Title, program file, working folder, parameters, icon file and source file of an entry.
    AnsiString Get(int i) const { return list_.titles.at(size_t(i)); }
    void Put(int i, const AnsiString& v) { list_.titles.at(size_t(i)) = v; }
    AnsiString Get2(int i) const { return list_.programFiles.at(size_t(i)); }
    void Put2(int i, const AnsiString& v) { list_.programFiles.at(size_t(i)) = v; }
    AnsiString Get3(int i) const { return list_.workingDirs.at(size_t(i)); }
    void Put3(int i, const AnsiString& v) { list_.workingDirs.at(size_t(i)) = v; }
    AnsiString Get4(int i) const { return list_.parameters.at(size_t(i)); }
    void Put4(int i, const AnsiString& v) { list_.parameters.at(size_t(i)) = v; }
    AnsiString Get_iconfiles(int i) const { return list_.iconFiles.at(size_t(i)); }
    void Put_iconfiles(int i, const AnsiString& v) { list_.iconFiles.at(size_t(i)) = v; }
    AnsiString Get_sourcefiles(int i) const { return list_.sourceFiles.at(size_t(i)); }
    void Put_sourcefiles(int i, const AnsiString& v) { list_.sourceFiles.at(size_t(i)) = v; }

    // Frees the icon list and makes a new one.
    void ResetImageList();
    TSystemImageList* getIconList() const { return icons_; }
    // The items the last refresh inserted, in menu order.
    const std::vector<TTBCustomItem*>& InsertedItems() const { return inserted_; }

    TToolItemClickEvent OnToolItemClick;
    TNotifyEvent OnRefreshed;

protected:
    void Loaded() override;
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    void OnItemClick(TObject* Sender);
    void RemoveInsertedItems();

    bool autoLoad_ = true;
    bool showIcons_ = true;
    TMenuStorage* storage_ = nullptr;
    TTBSubmenuItem* menuItem_ = nullptr;
    TSystemImageList* icons_ = nullptr;
    TToolList list_;
    std::vector<TTBCustomItem*> inserted_;
};
