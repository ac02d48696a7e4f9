#pragma once
// TToolsManagerEditor: the editor of a tools manager's list. Edit shows "Tool Options" (the
// list of tools, moved, added, edited and deleted there) and, on OK, hands the rows back to
// the manager. "Tool Properties" edits one tool and inserts parameter macros. Rows from tool
// files are shown but cannot be edited or deleted.

#include "platform/core/Strings.h"
#include "platform/ui/Form.h"

#include <memory>
#include <vector>

class TBitBtn;
class TButton;
class TEdit;
class TLabel;
class TListItem;
class TListView;
class TPanel;
class TToolsManager;

// "Tool Options".
class TToolsManagerEditor_Form : public TForm {
    PICTAVO_CLASS(TToolsManagerEditor_Form)
public:
    explicit TToolsManagerEditor_Form(TComponent* AOwner);

    // A row of the list: its caption is the title, the hidden values follow.
    TListItem* AddRow(const AnsiString& title, const AnsiString& program, const AnsiString& workingDir,
                      const AnsiString& parameters, const AnsiString& iconFile, const AnsiString& sourceFile);
    static AnsiString RowValue(TListItem* row, int column);  // 0 program .. 4 source file
    // The rows differ from the manager's tools: something was added, edited, moved or deleted.
    bool RowsChanged() const;
    enum { colProgram, colWorkingDir, colParameters, colIconFile, colSourceFile };

    void UpdateButtons();
    void UpBtnClick(TObject* Sender);
    void DownBtnClick(TObject* Sender);
    void AddBtnClick(TObject* Sender);
    void EditBtnClick(TObject* Sender);
    void DeleteBtnClick(TObject* Sender);

    TToolsManager* Manager = nullptr;  // for the row icons
    TStringList Macros;
    AnsiString HelpKeyword;
    int HelpContext = 0;

    TLabel* LabelTools = nullptr;
    TListView* ListViewTools = nullptr;
    TBitBtn* UpBtn = nullptr;
    TBitBtn* DownBtn = nullptr;
    TButton* AddBtn = nullptr;
    TButton* EditBtn = nullptr;
    TButton* DeleteBtn = nullptr;
    TButton* OKBtn = nullptr;
    TButton* CancelBtn = nullptr;
    TButton* HelpBtn = nullptr;

private:
    void MoveSelected(int step);
    void SetRowIcon(TListItem* row);
    // False (after telling the user) for a row of a tool file.
    bool CanChangeRow(TListItem* row);
    void SelectItem(TObject* Sender, TListItem* Item, bool Selected);
};

// "Tool Properties".
class TToolManagerEditor_SingleItem : public TForm {
    PICTAVO_CLASS(TToolManagerEditor_SingleItem)
public:
    explicit TToolManagerEditor_SingleItem(TComponent* AOwner);

    // Each macro is "name|description".
    void SetMacros(TStrings* macros);
    bool MacrosShown() const;
    // Title, program, working folder and parameters.
    std::vector<AnsiString> FieldTexts() const;
    void ShowMacros(bool show);
    // The selected macro, trimmed and quoted, after the parameters.
    void InsertMacro();
    void UpdateButtons();

    void ButtonMacrosClick(TObject* Sender);
    void ButtonInsertClick(TObject* Sender);
    void ButtonProgramClick(TObject* Sender);
    void ButtonWorkingDirClick(TObject* Sender);
    void FieldChange(TObject* Sender);

    TLabel* LabelTitle = nullptr;
    TLabel* LabelProgram = nullptr;
    TLabel* LabelWorkingDir = nullptr;
    TLabel* LabelParameters = nullptr;
    TEdit* EditTitle = nullptr;
    TEdit* EditProgram = nullptr;
    TEdit* EditWorkingDir = nullptr;
    TEdit* EditParameters = nullptr;
    TButton* ButtonProgram = nullptr;
    TButton* ButtonWorkingDir = nullptr;
    TBitBtn* ButtonMacros = nullptr;
    TButton* OKBtn = nullptr;
    TButton* CancelBtn = nullptr;
    TButton* HelpBtn = nullptr;
    TPanel* PanelMacros = nullptr;
    TLabel* LabelMacros = nullptr;
    TListView* ListViewMacros = nullptr;
    TButton* ButtonInsert = nullptr;

private:
    void MacroSelect(TObject* Sender, TListItem* Item, bool Selected);
};

class TToolsManagerEditor : public TComponent {
    PICTAVO_CLASS(TToolsManagerEditor)
public:
    explicit TToolsManagerEditor(TComponent* AOwner);
    ~TToolsManagerEditor() override;

    TToolsManager* ToolsManager() const { return manager_; }
    void SetToolsManager(TToolsManager* v);
    TStrings* Macros() const { return macros_.get(); }
    AnsiString HelpKeyword() const { return helpKeyword_; }
    void SetHelpKeyword(const AnsiString& v) { helpKeyword_ = v; }
    int HelpContext() const { return helpContext_; }
    void SetHelpContext(int v) { helpContext_ = v; }

    // True after OK, the manager then holding the rows; false without a manager or after
    // Cancel, the manager unchanged.
    bool Edit();

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    TToolsManager* manager_ = nullptr;
    std::unique_ptr<TStringList> macros_;
    AnsiString helpKeyword_;
    int helpContext_ = 0;
};

// The editor's message for a row of a tool file.
AnsiString ToolFileRowMessage(const AnsiString& sourceFile);
