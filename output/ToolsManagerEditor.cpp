#include "output/ToolsManagerEditor.h"

#include "editor/DialogControls.h"
#include "output/SystemImageList.h"
#include "output/ToolsManager.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Resources.h"
#include "platform/ui/BitBtn.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Edit.h"
#include "platform/ui/FileIcons.h"
#include "platform/ui/FolderDialog.h"
#include "platform/ui/ListView.h"
#include "platform/ui/MenuItem.h"
#include "platform/ui/OpenDialog.h"
#include "platform/ui/Panel.h"
#include "platform/core/StrUtils.h"
#include "platform/core/SysUtils.h"
#include "util/Hxutils.h"
#include "util/ui/Dpifix.h"

PICTAVO_CLASS_INFO(TToolsManagerEditor_Form, TForm)
PICTAVO_CLASS_INFO(TToolManagerEditor_SingleItem, TForm)
PICTAVO_BEGIN_PROPS(TToolsManagerEditor, TComponent)
    PICTAVO_PROP(ToolsManager)
    PICTAVO_PROP(HelpKeyword)
    PICTAVO_PROP_DEFAULT(HelpContext, 0)
PICTAVO_END_PROPS

namespace {

bool NamesFileOrFolderOnDisk(const AnsiString& path) {
    TFileIconKind kind;
    return FileIconKindOf(path, kind);
}

void SetGlyph(TBitBtn* button, const char* name) {
    TBitmap glyph;
    if (FindResourceBitmap(name, &glyph)) button->SetGlyph(&glyph);
}

TBitBtn* PlaceGlyphButton(TComponent* owner, TWinControl* parent, const char* name, const char* glyph,
                          const AnsiString& hint, int left, int top, int width, int height) {
    auto* b = PlaceControl<TBitBtn>(owner, parent, name, left, top, width, height);
    SetGlyph(b, glyph);
    b->SetHint(hint);
    b->SetShowHint(true);
    return b;
}

TButton* PlaceButton(TComponent* owner, TWinControl* parent, const char* name, const AnsiString& caption, int left,
                     int top, int width) {
    auto* b = PlaceControl<TButton>(owner, parent, name, left, top, width, 25);
    b->SetCaption(caption);
    return b;
}

AnsiString FileNameWithoutExtension(const AnsiString& path) {
    const AnsiString name = ExtractFileName(path);
    const AnsiString ext = ExtractFileExt(name);
    return ext.IsEmpty() ? name : name.SubString(1, name.Length() - ext.Length());
}

}  // namespace

AnsiString ToolFileRowMessage(const AnsiString& sourceFile) {
    return "This item is from " + sourceFile + " and cannot be edited manually.";
}

// ---- Tool Options -------------------------------------------------------------------------

TToolsManagerEditor_Form::TToolsManagerEditor_Form(TComponent* AOwner) : TForm(AOwner) {
    SetName("ToolsManagerEditor_Form");
    SetCaption("Tool Options");
    SetBorderStyle(bsDialog);
    SetPosition(poScreenCenter);
    SetOwnerWindow(owMainForm);
    // The frame's size: a client area of 300 by 282 with the window manager's frame around it.
    SetWidth(308);
    SetHeight(309);

    LabelTools = PlaceLabel(this, this, "Tools:", 8, 8);
    ListViewTools = PlaceControl<TListView>(this, this, "ListViewTools", 8, 26, 190, 214);
    ListViewTools->SetViewStyle(vsReport);
    ListViewTools->SetShowColumnHeaders(false);
    ListViewTools->SetRowSelect(true);
    ListViewTools->SetReadOnly(true);
    ListViewTools->SetHideSelection(false);
    ListViewTools->Columns()->Add()->SetWidth(170);
    ListViewTools->OnSelectItem = TLVSelectItemEvent(this, &TToolsManagerEditor_Form::SelectItem);
    ListViewTools->OnDblClick = TNotifyEvent(this, &TToolsManagerEditor_Form::EditBtnClick);

    UpBtn = PlaceGlyphButton(this, this, "UpBtn", "MACRO_UP", "Move Up", 206, 26, 25, 25);
    DownBtn = PlaceGlyphButton(this, this, "DownBtn", "MACRO_DOWN", "Move Down", 236, 26, 25, 25);
    AddBtn = PlaceButton(this, this, "AddBtn", "Add", 206, 64, 86);
    EditBtn = PlaceButton(this, this, "EditBtn", "Edit", 206, 95, 86);
    DeleteBtn = PlaceButton(this, this, "DeleteBtn", "Delete", 206, 126, 86);
    UpBtn->OnClick = TNotifyEvent(this, &TToolsManagerEditor_Form::UpBtnClick);
    DownBtn->OnClick = TNotifyEvent(this, &TToolsManagerEditor_Form::DownBtnClick);
    AddBtn->OnClick = TNotifyEvent(this, &TToolsManagerEditor_Form::AddBtnClick);
    EditBtn->OnClick = TNotifyEvent(this, &TToolsManagerEditor_Form::EditBtnClick);
    DeleteBtn->OnClick = TNotifyEvent(this, &TToolsManagerEditor_Form::DeleteBtnClick);

    OKBtn = PlaceCloseButton(this, this, "OKBtn", "OK", mrOk, 52, 250, 75);
    CancelBtn = PlaceCloseButton(this, this, "CancelBtn", "Cancel", mrCancel, 133, 250, 75);
    HelpBtn = PlaceButton(this, this, "HelpBtn", "Help", 214, 250, 75);
    ListViewTools->SetAnchors(TAnchors{akLeft, akTop, akBottom});
    for (TControl* c : std::initializer_list<TControl*>{OKBtn, CancelBtn, HelpBtn})
        c->SetAnchors(TAnchors{akLeft, akBottom});
    FitDesignToClient(this, 300, 282);

    ResizeControlsforHighDPI(this);
    UpdateButtons();
}

TListItem* TToolsManagerEditor_Form::AddRow(const AnsiString& title, const AnsiString& program,
                                            const AnsiString& workingDir, const AnsiString& parameters,
                                            const AnsiString& iconFile, const AnsiString& sourceFile) {
    TListItem* row = ListViewTools->Items()->Add();
    row->SetCaption(title);
    for (const AnsiString& v : {program, workingDir, parameters, iconFile, sourceFile}) row->SubItems()->Add(v);
    SetRowIcon(row);
    UpdateButtons();
    return row;
}

AnsiString TToolsManagerEditor_Form::RowValue(TListItem* row, int column) {
    return row && column < row->SubItems()->Count() ? row->SubItems()->Strings(column) : AnsiString();
}

void TToolsManagerEditor_Form::SetRowIcon(TListItem* row) {
    const AnsiString program = RowValue(row, colProgram);
    const bool icons = Manager && Manager->ShowIcons() && Manager->getIconList();
    if (icons && ListViewTools->SmallImages() != Manager->getIconList())
        ListViewTools->SetSmallImages(Manager->getIconList());
    row->SetImageIndex(icons && NamesFileOrFolderOnDisk(program) ? Manager->getIconList()->GetImageIndex(program) : -1);
}

void TToolsManagerEditor_Form::UpdateButtons() {
    const bool selected = ListViewTools->Selected() != nullptr;
    for (TControl* c : std::initializer_list<TControl*>{EditBtn, DeleteBtn, UpBtn, DownBtn}) c->SetEnabled(selected);
    HelpBtn->SetEnabled(!HelpKeyword.IsEmpty() || HelpContext != 0);
}

void TToolsManagerEditor_Form::SelectItem(TObject*, TListItem*, bool) { UpdateButtons(); }

void TToolsManagerEditor_Form::MoveSelected(int step) {
    TListItem* row = ListViewTools->Selected();
    if (!row) return;
    const int from = row->Index(), to = from + step;
    if (to < 0 || to >= ListViewTools->Items()->Count()) return;
    TListItem* other = ListViewTools->Items()->Item(to);
    // The two rows swap their contents; the selection follows the moved one.
    const AnsiString caption = row->Caption();
    TStringList values;
    values.Assign(row->SubItems());
    row->SetCaption(other->Caption());
    row->SetSubItems(other->SubItems());
    other->SetCaption(caption);
    other->SetSubItems(&values);
    SetRowIcon(row);
    SetRowIcon(other);
    ListViewTools->SetSelected(other);
    other->MakeVisible(false);
    UpdateButtons();
}

void TToolsManagerEditor_Form::UpBtnClick(TObject*) { MoveSelected(-1); }
void TToolsManagerEditor_Form::DownBtnClick(TObject*) { MoveSelected(1); }

bool TToolsManagerEditor_Form::CanChangeRow(TListItem* row) {
    const AnsiString source = RowValue(row, colSourceFile);
    if (source.IsEmpty()) return true;
    ShowMessage(ToolFileRowMessage(source));
    return false;
}

namespace {

// A tool typed into "Tool Properties" is the user's work: an end that cannot wait keeps it.
void HoldWhileTyped(TToolManagerEditor_SingleItem* dialog) {
    dialog->HoldsTypedInput = [dialog, shown = dialog->FieldTexts()] { return dialog->FieldTexts() != shown; };
}

}  // namespace

bool TToolsManagerEditor_Form::RowsChanged() const {
    const int rows = ListViewTools->Items()->Count();
    if (!Manager) return rows > 0;
    if (rows != Manager->GetCount()) return true;
    for (int i = 0; i < rows; ++i) {
        TListItem* row = ListViewTools->Items()->Item(i);
        if (row->Caption() != Manager->Get(i) || RowValue(row, colProgram) != Manager->Get2(i) ||
            RowValue(row, colWorkingDir) != Manager->Get3(i) || RowValue(row, colParameters) != Manager->Get4(i))
            return true;
    }
    return false;
}

void TToolsManagerEditor_Form::AddBtnClick(TObject*) {
    std::unique_ptr<TToolManagerEditor_SingleItem> dialog(CreateComponent<TToolManagerEditor_SingleItem>(nullptr));
    dialog->SetMacros(&Macros);
    HoldWhileTyped(dialog.get());
    if (dialog->ShowModal() != mrOk) return;
    TListItem* row = AddRow(dialog->EditTitle->Text(), dialog->EditProgram->Text(), dialog->EditWorkingDir->Text(),
                            dialog->EditParameters->Text(), "", "");
    ListViewTools->SetSelected(row);
    row->MakeVisible(false);
    UpdateButtons();
}

void TToolsManagerEditor_Form::EditBtnClick(TObject*) {
    TListItem* row = ListViewTools->Selected();
    if (!row) return;
    std::unique_ptr<TToolManagerEditor_SingleItem> dialog(CreateComponent<TToolManagerEditor_SingleItem>(nullptr));
    dialog->SetMacros(&Macros);
    dialog->EditTitle->SetText(row->Caption());
    dialog->EditProgram->SetText(RowValue(row, colProgram));
    dialog->EditWorkingDir->SetText(RowValue(row, colWorkingDir));
    dialog->EditParameters->SetText(RowValue(row, colParameters));
    dialog->UpdateButtons();
    HoldWhileTyped(dialog.get());
    if (dialog->ShowModal() != mrOk || !CanChangeRow(row)) return;
    row->SetCaption(dialog->EditTitle->Text());
    row->SubItems()->SetString(colProgram, dialog->EditProgram->Text());
    row->SubItems()->SetString(colWorkingDir, dialog->EditWorkingDir->Text());
    row->SubItems()->SetString(colParameters, dialog->EditParameters->Text());
    SetRowIcon(row);
}

void TToolsManagerEditor_Form::DeleteBtnClick(TObject*) {
    TListItem* row = ListViewTools->Selected();
    if (!row || !CanChangeRow(row)) return;
    const int index = row->Index();
    ListViewTools->Items()->Delete(index);
    if (ListViewTools->Items()->Count() > 0)
        ListViewTools->SetSelected(ListViewTools->Items()->Item(index > 0 ? index - 1 : 0));
    UpdateButtons();
}

// ---- Tool Properties ----------------------------------------------------------------------

namespace {
constexpr int kTopPartHeight = 160;
constexpr int kMacroPanelHeight = 206;
constexpr int kPropertiesWidth = 600;  // the longest macro description fits
}  // namespace

TToolManagerEditor_SingleItem::TToolManagerEditor_SingleItem(TComponent* AOwner) : TForm(AOwner) {
    SetName("ToolManagerEditor_SingleItem");
    SetCaption("Tool Properties");
    SetBorderStyle(bsDialog);
    SetPosition(poScreenCenter);
    SetOwnerWindow(owMainForm);
    // The frame's size: a client area of 440 by the top part and the macro panel, with the
    // window manager's frame around it.
    SetWidth(kPropertiesWidth + 8);
    SetHeight(kTopPartHeight + kMacroPanelHeight + 27);

    const auto row = [this](const char* caption, const char* name, int top, TLabel*& label, TEdit*& edit, int width) {
        label = PlaceLabel(this, this, caption, 8, top + 4);
        edit = PlaceControl<TEdit>(this, this, name, 96, top, width, 23);
        edit->OnChange = TNotifyEvent(this, &TToolManagerEditor_SingleItem::FieldChange);
    };
    constexpr int W = kPropertiesWidth;
    row("&Title:", "EditTitle", 12, LabelTitle, EditTitle, W - 104);
    row("&Program:", "EditProgram", 42, LabelProgram, EditProgram, W - 140);
    row("Working &Dir:", "EditWorkingDir", 72, LabelWorkingDir, EditWorkingDir, W - 140);
    row("P&arameters:", "EditParameters", 102, LabelParameters, EditParameters, W - 104);
    ButtonProgram = PlaceButton(this, this, "ButtonProgram", "...", W - 40, 41, 32);
    ButtonWorkingDir = PlaceButton(this, this, "ButtonWorkingDir", "...", W - 40, 71, 32);
    ButtonProgram->OnClick = TNotifyEvent(this, &TToolManagerEditor_SingleItem::ButtonProgramClick);
    ButtonWorkingDir->OnClick = TNotifyEvent(this, &TToolManagerEditor_SingleItem::ButtonWorkingDirClick);

    ButtonMacros = PlaceGlyphButton(this, this, "ButtonMacros", "MACRO_DOWN", "", 8, 132, 90, 25);
    ButtonMacros->SetCaption("Macros");
    ButtonMacros->OnClick = TNotifyEvent(this, &TToolManagerEditor_SingleItem::ButtonMacrosClick);
    OKBtn = PlaceCloseButton(this, this, "OKBtn", "&OK", mrOk, W - 244, 132, 75);
    CancelBtn = PlaceCloseButton(this, this, "CancelBtn", "Cancel", mrCancel, W - 163, 132, 75);
    HelpBtn = PlaceButton(this, this, "HelpBtn", "Help", W - 82, 132, 75);
    HelpBtn->SetEnabled(false);

    PanelMacros = PlaceControl<TPanel>(this, this, "PanelMacros", 0, kTopPartHeight, W, kMacroPanelHeight);
    PanelMacros->SetBevelOuter(bvNone);
    LabelMacros = PlaceLabel(this, PanelMacros,
                             "Parameter macros available (enclose in \" if appropriate):", 8, 4);
    ListViewMacros = PlaceControl<TListView>(this, PanelMacros, "ListViewMacros", 8, 22, W - 16, 146);
    ListViewMacros->SetViewStyle(vsReport);
    ListViewMacros->SetRowSelect(true);
    ListViewMacros->SetReadOnly(true);
    ListViewMacros->SetHideSelection(false);
    ListViewMacros->SetShowColumnHeaders(false);
    ListViewMacros->Columns()->Add()->SetWidth(110);
    ListViewMacros->Columns()->Add()->SetWidth(W - 16 - 110 - 6);
    ListViewMacros->OnSelectItem = TLVSelectItemEvent(this, &TToolManagerEditor_SingleItem::MacroSelect);
    ListViewMacros->OnDblClick = TNotifyEvent(this, &TToolManagerEditor_SingleItem::ButtonInsertClick);
    ButtonInsert = PlaceButton(this, PanelMacros, "ButtonInsert", "&Insert", 8, 174, 75);
    ButtonInsert->OnClick = TNotifyEvent(this, &TToolManagerEditor_SingleItem::ButtonInsertClick);

    FitDesignToClient(this, W, kTopPartHeight + kMacroPanelHeight);
    ResizeControlsforHighDPI(this);
    ShowMacros(false);
    SetMacros(nullptr);
}

void TToolManagerEditor_SingleItem::SetMacros(TStrings* macros) {
    ListViewMacros->Clear();
    const int count = macros ? macros->Count() : 0;
    for (int i = 0; i < count; ++i) {
        const AnsiString entry = macros->Strings(i);
        const int bar = entry.Pos("|");
        TListItem* item = ListViewMacros->Items()->Add();
        item->SetCaption(bar ? entry.SubString(1, bar - 1) : entry);
        item->SubItems()->Add(bar ? entry.SubString(bar + 1, entry.Length() - bar) : AnsiString());
    }
    ButtonMacros->SetVisible(count > 0);
    if (count > 0) ListViewMacros->SetSelected(ListViewMacros->Items()->Item(0));
    UpdateButtons();
}

bool TToolManagerEditor_SingleItem::MacrosShown() const { return PanelMacros->Visible(); }

std::vector<AnsiString> TToolManagerEditor_SingleItem::FieldTexts() const {
    return {EditTitle->Text(), EditProgram->Text(), EditWorkingDir->Text(), EditParameters->Text()};
}

// The dialog grows and shrinks by the panel's height, whatever the frame around it.
void TToolManagerEditor_SingleItem::ShowMacros(bool show) {
    if (show != PanelMacros->Visible()) {
        PanelMacros->SetVisible(show);
        SetHeight(Height() + (show ? PanelMacros->Height() : -PanelMacros->Height()));
    }
    SetGlyph(ButtonMacros, show ? "MACRO_UP" : "MACRO_DOWN");
}

void TToolManagerEditor_SingleItem::ButtonMacrosClick(TObject*) { ShowMacros(!MacrosShown()); }

void TToolManagerEditor_SingleItem::UpdateButtons() {
    OKBtn->SetEnabled(!EditTitle->Text().IsEmpty() && !EditProgram->Text().IsEmpty());
    ButtonInsert->SetEnabled(ListViewMacros->Selected() != nullptr);
}

void TToolManagerEditor_SingleItem::FieldChange(TObject*) { UpdateButtons(); }

void TToolManagerEditor_SingleItem::MacroSelect(TObject*, TListItem*, bool) { UpdateButtons(); }

void TToolManagerEditor_SingleItem::InsertMacro() {
    TListItem* macro = ListViewMacros->Selected();
    if (!macro) return;
    const AnsiString quoted = "\"" + macro->Caption().Trim() + "\"";
    const AnsiString params = EditParameters->Text();
    EditParameters->SetText(params.IsEmpty() ? quoted : params + " " + quoted);
}

void TToolManagerEditor_SingleItem::ButtonInsertClick(TObject*) { InsertMacro(); }

void TToolManagerEditor_SingleItem::ButtonProgramClick(TObject*) {
    std::unique_ptr<TOpenDialog> dialog(CreateComponent<TOpenDialog>(nullptr));
    dialog->SetTitle("Select Item");
    dialog->SetFilter(AnsiString("Programs|") + ExecutableFilesMask + "|All Files|*.*");
    TOpenOptions options = dialog->Options();
    options << ofFileMustExist;
    dialog->SetOptions(options);
    const AnsiString current = EditProgram->Text();
    if (HX_FileExists(current)) {
        dialog->SetFileName(current);
        dialog->SetInitialDir(ExtractFileDir(current));
    }
    if (!dialog->Execute()) return;
    const AnsiString chosen = dialog->FileName();
    EditProgram->SetText(chosen);
    if (EditTitle->Text().IsEmpty()) EditTitle->SetText(FileNameWithoutExtension(chosen));
    if (EditWorkingDir->Text().IsEmpty()) EditWorkingDir->SetText(ExtractFileDir(chosen));
}

void TToolManagerEditor_SingleItem::ButtonWorkingDirClick(TObject*) {
    std::unique_ptr<TFolderDialog> dialog(CreateComponent<TFolderDialog>(nullptr));
    dialog->SetTitle(StripHotkey(LabelWorkingDir->Caption()));
    if (HX_FolderExists(EditWorkingDir->Text().str())) dialog->SetPath(EditWorkingDir->Text());
    if (dialog->Execute()) EditWorkingDir->SetText(dialog->Path());
}

// ---- the component ------------------------------------------------------------------------

TToolsManagerEditor::TToolsManagerEditor(TComponent* AOwner)
    : TComponent(AOwner), macros_(std::make_unique<TStringList>()) {}

TToolsManagerEditor::~TToolsManagerEditor() {
    if (manager_) manager_->RemoveFreeNotification(this);
}

void TToolsManagerEditor::SetToolsManager(TToolsManager* v) {
    if (manager_) manager_->RemoveFreeNotification(this);
    manager_ = v;
    if (v) v->FreeNotification(this);
}

void TToolsManagerEditor::Notification(TComponent* AComponent, TOperation Operation) {
    TComponent::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == manager_) manager_ = nullptr;
}

bool TToolsManagerEditor::Edit() {
    if (!manager_) return false;
    std::unique_ptr<TToolsManagerEditor_Form> form(CreateComponent<TToolsManagerEditor_Form>(nullptr));
    form->Manager = manager_;
    form->HelpKeyword = helpKeyword_;
    form->HelpContext = helpContext_;
    form->Macros.Assign(macros_.get());
    for (int i = 0; i < manager_->GetCount(); ++i)
        form->AddRow(manager_->Get(i), manager_->Get2(i), manager_->Get3(i), manager_->Get4(i),
                     manager_->Get_iconfiles(i), manager_->Get_sourcefiles(i));
    form->UpdateButtons();
    // Tools listed but not yet confirmed are the user's work: an end that cannot wait keeps them.
    form->HoldsTypedInput = [f = form.get()] { return f->RowsChanged(); };
    if (form->ShowModal() != mrOk) return false;
    manager_->Clear();
    TListView* list = form->ListViewTools;
    for (int i = 0; i < list->Items()->Count(); ++i) {
        TListItem* row = list->Items()->Item(i);
        using F = TToolsManagerEditor_Form;
        manager_->Add(row->Caption(), F::RowValue(row, F::colProgram), F::RowValue(row, F::colSourceFile),
                                F::RowValue(row, F::colIconFile), F::RowValue(row, F::colParameters),
                                F::RowValue(row, F::colWorkingDir));
    }
    manager_->Refresh();  // also when no row is left
    return true;
}
