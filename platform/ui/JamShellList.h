#pragma once
// The shell list: one folder of the file system shown as icons (with thumbnails of image
// files), a list, or a report with the columns Name, Size, Type and Date Modified. Hidden
// entries (names starting with ".") are not listed. The list performs the usual file
// operations itself and reports each one through OnOperation after it was performed:
// renaming in place (F2 or a slow second click), deleting (to the trash; with Shift held at
// once, after a question), dragging files onto a folder item or, from outside, onto the
// list, and cut, copy and paste through the clipboard in the form file managers exchange.
// No operation replaces an existing file: such files are left out and named in a message.
//
// There is no shell menu on Linux: a right click on items shows the list's own item menu
// with the verbs "open", "cut", "copy", "paste", "rename" and "delete" (pictures from the
// icon theme); OnContextMenuSelect
// may cancel a verb before it runs (the keys Delete, F2 and Ctrl+X, C and V go the same
// way). A right click on the background shows PopupMenu.
//
// Items belong to the list and live until they leave it: a refresh keeps the items that
// remain, a new folder replaces them all. Paths use "/" and folders carry no trailing "/".

#include "platform/core/Sets.h"
#include "platform/system/FileTime.h"
#include "platform/ui/ListView.h"
#include "platform/ui/WinControl.h"

#include <memory>
#include <vector>

class TDropFileSource;
class TPopupMenu;
class TStrings;

enum TJamShellOperation { sopCopy, sopMove, sopDrag, sopDrop, sopCut, sopPaste, sopDelete, sopRemove, sopAdd, sopRename };
PICTAVO_ENUM_INFO(TJamShellOperation, "sopCopy", "sopMove", "sopDrag", "sopDrop", "sopCut", "sopPaste", "sopDelete",
                  "sopRemove", "sopAdd", "sopRename")
using TJamShellOperations = Set<TJamShellOperation, sopCopy, sopRename>;
PICTAVO_SET_INFO(TJamShellOperations)

enum TScrollBarPolicy { sbpAsNeeded, sbpAlwaysOff, sbpAlwaysOn };
PICTAVO_ENUM_INFO(TScrollBarPolicy, "sbpAsNeeded", "sbpAlwaysOff", "sbpAlwaysOn")

enum TJamThumbnailState { jtsNone, jtsLoading, jtsReady, jtsFailed };

class TJamShellListItem {
public:
    const AnsiString& Path() const { return path_; }
    const AnsiString& Caption() const { return caption_; }  // the name with its extension; ".."
    bool IsFolder() const { return folder_; }
    bool IsParentFolder() const { return parent_; }  // the ".." item (its Path is the parent)
    uint64_t Size() const { return size_; }
    const FILETIME& LastWriteTime() const { return times_.LastWrite; }
    // Zero where the file system keeps no creation time.
    const FILETIME& CreationTime() const { return times_.Creation; }

private:
    friend class TJamShellList;
    AnsiString path_;
    AnsiString caption_;
    bool folder_ = false;
    bool parent_ = false;
    uint64_t size_ = 0;
    TFileTimes times_;
    TJamThumbnailState thumbState_ = jtsNone;
};

using TJamAddItemEvent = TClosure<void(TObject* Sender, const TJamShellListItem* Item, bool& CanAdd)>;
// Compare < 0 puts Item1 first; Data is what Resort was given.
using TJamCompareEvent = TClosure<void(TObject* Sender, const TJamShellListItem* Item1,
                                       const TJamShellListItem* Item2, int Data, int& Compare)>;
using TJamItemEvent = TClosure<void(TObject* Sender, const TJamShellListItem* Item)>;
using TJamSelectItemEvent = TClosure<void(TObject* Sender, const TJamShellListItem* Item, bool Selected)>;
using TJamColumnClickEvent = TClosure<void(TObject* Sender, int Column)>;
// After an in-place rename; S is the new name.
using TJamEditedEvent = TClosure<void(TObject* Sender, const TJamShellListItem* Item, AnsiString& S)>;
// After an operation: the files it was done to and where they went (the folder; for a
// rename the new full path; for delete nothing). Cut and copy only fill the clipboard and
// name the shown folder.
using TJamOperationEvent = TClosure<void(TObject* Sender, TJamShellOperations Operations, TStrings* Files,
                                         const AnsiString& Destination)>;
using TJamContextMenuSelectEvent = TClosure<void(TObject* Sender, const AnsiString& Verb, bool& Execute)>;

class TJamShellList : public TWinControl {
    PICTAVO_CLASS(TJamShellList)
public:
    explicit TJamShellList(TComponent* AOwner);
    ~TJamShellList() override;
    void BeforeDestruction() override;

    // ---- the folder
    // Setting reads the folder (OnBeforeFullRefresh, OnAddItem per entry, OnPopulated) and
    // fires OnPathChanged; opening a folder item or ".." sets it too.
    AnsiString Path() const { return path_; }
    void SetPath(const AnsiString& v);
    // Masks separated by ";" (the shared wildcard matcher); folders are always listed.
    AnsiString Filter() const { return filter_; }
    void SetFilter(const AnsiString& v) { filter_ = v; }
    bool ShowParentFolder() const { return showParentFolder_; }
    void SetShowParentFolder(bool v) { showParentFolder_ = v; }
    // Linux has no network neighbourhood or recycle-bin folder: kept for the program.
    bool ShowNethood() const { return showNethood_; }
    void SetShowNethood(bool v) { showNethood_ = v; }
    bool ShowRecycleBin() const { return showRecycleBin_; }
    void SetShowRecycleBin(bool v) { showRecycleBin_ = v; }
    // The list has no folder until Path is set, so it never fills on its own at start-up.
    bool NoFillOnStartup() const { return noFillOnStartup_; }
    void SetNoFillOnStartup(bool v) { noFillOnStartup_ = v; }
    // Watches the folder and refreshes itself (smartly) a moment after changes.
    bool AutomaticRefresh() const { return automaticRefresh_; }
    void SetAutomaticRefresh(bool v);
    // Both read the folder again and apply the differences by name, size and times: items
    // that remain stay (with selection, focus, thumbnails and scroll position), gone ones
    // go and new ones are sorted in. A full refresh comes between OnBeforeFullRefresh and
    // OnPopulated, also for a list without a folder; a smart one does nothing then.
    void FullRefresh();
    void SmartRefresh();

    // ---- look
    TViewStyle ViewStyle() const { return viewStyle_; }
    void SetViewStyle(TViewStyle v);
    bool RowSelect() const { return rowSelect_; }  // rows are always selected whole
    void SetRowSelect(bool v) { rowSelect_ = v; }
    bool HideSelection() const { return hideSelection_; }
    void SetHideSelection(bool v);
    bool AutoArrange() const { return autoArrange_; }  // icons are always arranged
    void SetAutoArrange(bool v) { autoArrange_ = v; }
    // Captions of icon views wrap onto a second line.
    bool WrapText() const { return wrapText_; }
    void SetWrapText(bool v);
    bool Thumbnails() const { return thumbnails_; }
    void SetThumbnails(bool v);
    int ThumbnailWidth() const { return thumbWidth_; }
    void SetThumbnailWidth(int v);
    int ThumbnailHeight() const { return thumbHeight_; }
    void SetThumbnailHeight(int v);
    TScrollBarPolicy HorzScrollBarPolicy() const { return horzPolicy_; }
    void SetHorzScrollBarPolicy(TScrollBarPolicy v);
    TScrollBarPolicy VertScrollBarPolicy() const { return vertPolicy_; }
    void SetVertScrollBarPolicy(TScrollBarPolicy v);
    // Another drag source (one the program shares between its lists) in place of the list's own.
    TDropFileSource* DragSource() const;
    void SetDragSource(TDropFileSource* v);

    // ---- columns and order (report style)
    // Size, Type and Date Modified besides Name; OnCreateColumns fires when they change.
    bool Details() const { return details_; }
    void SetDetails(bool v);
    int ColumnCount() const { return details_ ? 4 : 1; }
    // The column that takes the width left over; -1 none.
    int AutoSizeColumn() const { return autoSizeColumn_; }
    void SetAutoSizeColumn(int v);
    void AutoAdjustColumnWidths();
    // The list's own order (without OnCompare): folders first, then by the column (name
    // ignoring case on ties). A click on a column header sorts by it (again: reversed).
    int SortColumn() const { return sortColumn_; }
    void SetSortColumn(int v) { sortColumn_ = v; }
    bool ReverseSortOrder() const { return reverseSortOrder_; }
    void SetReverseSortOrder(bool v) { reverseSortOrder_ = v; }
    // Sorts again (stable: items that compare equal keep their order), by OnCompare with
    // Data when one is installed.
    void Resort(int Data = 0);

    // ---- items and selection
    int ItemCount() const { return int(items_.size()); }
    const TJamShellListItem* Items(int Index) const;  // raises EListError outside the list
    int IndexOf(const TJamShellListItem* Item) const;
    AnsiString GetPath(int Index) const { return Items(Index)->Path(); }
    AnsiString GetCaption(int Index) const { return Items(Index)->Caption(); }
    bool IsFolder(int Index) const { return Items(Index)->IsFolder(); }
    TJamThumbnailState ThumbnailState(int Index) const { return Items(Index)->thumbState_; }
    // The selected paths in list order. Clear deselects; Add selects the item with that path
    // (and makes it the focused, visible one); Delete deselects.
    TStrings* SelectedFiles() const;
    int SelCount() const;

    // ---- verbs and the item menu
    // Runs a verb of the item menu on the selection as the menu does: OnContextMenuSelect
    // first, then the verb unless it cleared Execute. False when nothing ran.
    bool InvokeCommand(const AnsiString& Verb);
    TPopupMenu* ItemMenu() const { return itemMenu_; }
    // A verb the program does not offer: its menu entry is disabled, its key is left to the
    // list's parent and InvokeCommand refuses it. All verbs are offered at first.
    void SetVerbEnabled(const AnsiString& Verb, bool Enabled);
    bool VerbEnabled(const AnsiString& Verb) const;

    TJamAddItemEvent OnAddItem;
    TJamCompareEvent OnCompare;
    TJamColumnClickEvent OnColumnClick;
    TJamSelectItemEvent OnSelectItem;
    TJamItemEvent OnChange;  // an item's selection or name changed
    TNotifyEvent OnPathChanged;
    TNotifyEvent OnCreateColumns;
    TNotifyEvent OnSort;
    TNotifyEvent OnBeforeFullRefresh;
    TNotifyEvent OnPopulated;
    // After every change of layout (view style, columns, thumbnails, scroll-bar policies)
    // or content (a fill or refresh), so that the owner can keep its scroll-bar rule; a
    // change its own handler makes does not raise it again.
    TNotifyEvent OnLayoutChange;
    TJamEditedEvent OnEdited;
    TJamOperationEvent OnOperation;
    TJamContextMenuSelectEvent OnContextMenuSelect;

protected:
    void KeyDown(Word& Key, TShiftState Shift) override;
    void KeyUp(Word& Key, TShiftState Shift) override;
    void KeyPress(char& Key) override;
    bool WantsKey(Word Key) const override;
    bool DoContextPopup(TPoint MousePos) override;
    void ColorChanged() override;
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    struct TImpl;
    friend struct TImpl;
    class TSelectedFiles;

    TJamShellList(TComponent* AOwner, std::unique_ptr<TImpl> impl);
    using TItems = std::vector<std::unique_ptr<TJamShellListItem>>;
    // The folder's entries in the order read.
    TItems ReadFolder();
    void Fill();
    // A new reading of the shown folder applied by differences.
    void ApplyReading(TItems fresh);
    void RefreshUnlessEnding();
    // The items gone[row] says are gone, in runs of rows or at once.
    void RemoveRuns(const std::vector<char>& gone);
    void RemoveAtOnce(const std::vector<char>& gone);
    // Into order; the first sorted items are in order already (0: none).
    void SortItems(TItems& items, size_t sorted = 0) const;
    void Reorder(size_t sorted);
    int Compare(const TJamShellListItem* a, const TJamShellListItem* b) const;
    std::vector<const TJamShellListItem*> Selection() const;
    void Select(const TJamShellListItem* item);
    void Perform(const AnsiString& verb, bool permanentDelete);
    void Report(TJamShellOperations ops, const std::vector<AnsiString>& files, const AnsiString& destination);
    void Transfer(const std::vector<AnsiString>& files, const AnsiString& folder, bool move, TJamShellOperations ops);
    bool Rename(TJamShellListItem* item, const AnsiString& newName);
    void Open(const TJamShellListItem* item);
    void StartDrag();
    void LoadMenuPictures();
    void ApplyLayout();
    void LayoutChanged();
    void ColumnClicked(int column);
    void RequestThumbnail(TJamShellListItem* item);
    void ResetThumbnails();
    void ChangeDetected(TObject* Sender);

    std::unique_ptr<TImpl> impl_;
    TItems items_;
    AnsiString path_;
    AnsiString filter_;
    bool showParentFolder_ = false;
    bool showNethood_ = true;
    bool showRecycleBin_ = true;
    bool noFillOnStartup_ = false;
    bool automaticRefresh_ = false;
    TViewStyle viewStyle_ = vsIcon;
    bool rowSelect_ = false;
    bool hideSelection_ = true;
    bool autoArrange_ = true;
    bool wrapText_ = true;
    bool thumbnails_ = false;
    int thumbWidth_ = 96;
    int thumbHeight_ = 96;
    TScrollBarPolicy horzPolicy_ = sbpAsNeeded;
    TScrollBarPolicy vertPolicy_ = sbpAsNeeded;
    bool details_ = true;
    int autoSizeColumn_ = -1;
    int sortColumn_ = 0;
    bool reverseSortOrder_ = false;
    int sortData_ = 0;
    TPopupMenu* itemMenu_ = nullptr;
    std::vector<AnsiString> disabledVerbs_;
    TDropFileSource* ownDragSource_ = nullptr;
    TDropFileSource* dragSource_ = nullptr;
    bool creatingColumns_ = false;
    bool layoutChanging_ = false;
};
