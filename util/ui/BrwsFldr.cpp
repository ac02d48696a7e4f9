#include "util/ui/BrwsFldr.h"

#include "platform/desktop/VirtualKeys.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TreeView.h"
#include "util/Hxutils.h"
#include "util/ui/BrowseForFolderForm.h"
#include "util/ui/Dpifix.h"

#include <cstdint>

PICTAVO_BEGIN_PROPS(TMyBrowseForFolder, TComponent)
    PICTAVO_PROP(Path)
    PICTAVO_PROP(StatusText)
    PICTAVO_PROP(Title)
    PICTAVO_PROP_DEFAULT(NewDialogStyle, false)
    PICTAVO_PROP_DEFAULT(EditBox, false)
    PICTAVO_EVENT(OnSelChanged)
    PICTAVO_EVENT(OnSetPosition)
    PICTAVO_PROP_DEFAULT(OnTop, false)
PICTAVO_END_PROPS

PICTAVO_BEGIN_PROPS(TBrowseForFolderForm, TForm)
PICTAVO_END_PROPS

namespace {

std::string Join(const std::string& folder, const std::string& name) {
    return folder == "/" ? "/" + name : folder + "/" + name;
}

// A typed name: absolute, or below the selected folder; ".." climbs.
std::string Resolve(const std::string& typed, const std::string& selected) {
    std::string path = HX_JoinRelativePath(typed, selected.empty() ? "/" : selected);
    HX_DropTrailingSlash(path);
    return path;
}

}  // namespace

// ---- the component ------------------------------------------------------------------------

TMyBrowseForFolder::TMyBrowseForFolder(TComponent* AOwner) : TComponent(AOwner) {}
TMyBrowseForFolder::~TMyBrowseForFolder() = default;

void TMyBrowseForFolder::SelChanged(const AnsiString&, bool&) {}
void TMyBrowseForFolder::SetPosition(int&, int&, int, int) {}

void TMyBrowseForFolder::DoSelChanged(const AnsiString& path, bool& enableOK) {
    if (OnSelChanged) OnSelChanged(this, path, enableOK);
    SelChanged(path, enableOK);
}

void TMyBrowseForFolder::DoSetPosition(int& left, int& top, int width, int height) {
    if (OnSetPosition) OnSetPosition(this, left, top, width, height);
    SetPosition(left, top, width, height);
}

void TMyBrowseForFolder::ShowStatusText(const AnsiString& text) {
    if (inSelChange_ && dialog_ && !statusText_.IsEmpty()) dialog_->StatusLabel->SetCaption(text);
}

bool TMyBrowseForFolder::Execute() {
    auto* form = CreateComponent<TBrowseForFolderForm>(Application, this);
    dialog_ = form;
    struct Release {
        TMyBrowseForFolder* picker;
        TBrowseForFolderForm* form;
        ~Release() {
            picker->dialog_ = nullptr;
            form->Free();
        }
    } release{this, form};
    if (form->ShowModal() != mrOk) return false;
    path_ = form->Chosen().c_str();
    return true;
}

// ---- the dialog ---------------------------------------------------------------------------

TBrowseForFolderForm::TBrowseForFolderForm(TComponent* AOwner, TMyBrowseForFolder* picker)
    : TForm(AOwner), picker_(picker) {
    SetCaption("Browse For Folder");
    SetBorderStyle(picker->NewDialogStyle() ? bsSizeable : bsDialog);
    SetBorderIcons(TBorderIcons{biSystemMenu});
    SetClientSize(320, 360);
    // Placed here rather than when shown, so that the show handler sees where it opens.
    TCustomForm* main = Application->MainForm();
    const TRect area = main && main->Visible() ? main->BoundsRect() : Screen->WorkAreaRect();
    SetPosition(poDesigned);
    SetBounds(area.Left + (area.Width() - Width()) / 2, area.Top + (area.Height() - Height()) / 2, Width(), Height());
    int y = 8;
    TitleLabel = CreateComponent<TLabel>(this);
    TitleLabel->SetParent(this);
    TitleLabel->SetAutoSize(false);
    TitleLabel->SetWordWrap(true);
    TitleLabel->SetCaption(picker->Title());
    TitleLabel->SetVisible(!picker->Title().IsEmpty());
    TitleLabel->SetBounds(8, y, 304, 30);
    TitleLabel->SetAnchors(TAnchors{akLeft, akTop, akRight});
    if (TitleLabel->Visible()) y += 34;
    StatusLabel = CreateComponent<TLabel>(this);
    StatusLabel->SetParent(this);
    StatusLabel->SetAutoSize(false);
    StatusLabel->SetBounds(8, y, 304, 16);
    StatusLabel->SetAnchors(TAnchors{akLeft, akTop, akRight});
    StatusLabel->SetCaption("");
    StatusLabel->SetVisible(!picker->StatusText().IsEmpty() && !picker->NewDialogStyle());
    if (StatusLabel->Visible()) y += 20;

    const int bottom = picker->EditBox() ? 76 : 44;
    Tree = CreateComponent<TTreeView>(this);
    Tree->SetParent(this);
    Tree->SetBounds(8, y, 304, ClientHeight() - y - bottom);
    Tree->SetAnchors(TAnchors{akLeft, akTop, akRight, akBottom});
    Tree->SetHideSelection(false);
    Tree->SetReadOnly(true);
    NameEdit = CreateComponent<TEdit>(this);
    NameEdit->SetParent(this);
    NameEdit->SetBounds(8, ClientHeight() - 68, 304, 23);
    NameEdit->SetAnchors(TAnchors{akLeft, akRight, akBottom});
    NameEdit->SetVisible(picker->EditBox());

    OkButton = CreateComponent<TButton>(this);
    CancelButton = CreateComponent<TButton>(this);
    OkButton->SetParent(this);
    CancelButton->SetParent(this);
    OkButton->SetCaption("OK");
    CancelButton->SetCaption("Cancel");
    OkButton->SetBounds(156, ClientHeight() - 33, 75, 25);
    CancelButton->SetBounds(237, ClientHeight() - 33, 75, 25);
    for (TButton* b : {OkButton, CancelButton}) b->SetAnchors(TAnchors{akRight, akBottom});
    OkButton->SetDefault(true);
    OkButton->OnClick = TNotifyEvent(this, &TBrowseForFolderForm::OkClick);
    CancelButton->SetCancel(true);
    CancelButton->SetModalResult(mrCancel);

    if (const std::string home = HX_GetEnv("HOME", ""); !home.empty() && home != "/") {
        std::string folder = home;
        HX_DropTrailingSlash(folder);
        AddFolderNode(nullptr, folder, folder);
    }
    AddFolderNode(nullptr, "/", "/");
    Tree->OnExpanded = TTVExpandedEvent(this, &TBrowseForFolderForm::TreeExpanded);
    Tree->OnChange = TTVChangedEvent(this, &TBrowseForFolderForm::TreeChange);
    OnShow = TNotifyEvent(this, &TBrowseForFolderForm::FormShow);
    ResizeControlsforHighDPI(this);
}

TTreeNode* TBrowseForFolderForm::AddFolderNode(TTreeNode* parent, const std::string& caption, const std::string& folder) {
    folders_.push_back(folder);
    filled_.push_back(false);
    TTreeNode* node = Tree->Items()->AddChildObject(parent, caption.c_str(), reinterpret_cast<void*>(folders_.size()));
    // A stand-in child shows the expand button until the folder is read.
    Tree->Items()->AddChild(node, "");
    return node;
}

std::string TBrowseForFolderForm::FolderOf(const TTreeNode* node) const {
    const auto index = reinterpret_cast<uintptr_t>(node ? node->Data() : nullptr);
    return index > 0 && index <= folders_.size() ? folders_[index - 1] : std::string();
}

void TBrowseForFolderForm::FillChildren(TTreeNode* node) {
    const auto index = reinterpret_cast<uintptr_t>(node->Data());
    if (index == 0 || filled_[index - 1]) return;
    filled_[index - 1] = true;
    const std::string folder = folders_[index - 1];
    node->DeleteChildren();
    for (const HxFindData& e : HX_FindFiles(Join(folder, "*")))
        if (e.IsFolder && e.Name[0] != '.') AddFolderNode(node, e.Name, Join(folder, e.Name));
}

void TBrowseForFolderForm::TreeExpanded(TObject*, TTreeNode* Node) { FillChildren(Node); }

bool TBrowseForFolderForm::SelectFolder(const std::string& wanted) {
    std::string target = wanted;
    HX_DropTrailingSlash(target);
    if (target.empty()) return false;
    // The deepest top-level folder that holds the target: the home folder before the root.
    TTreeNode* node = nullptr;
    for (TTreeNode* top = Tree->Items()->GetFirstNode(); top; top = top->getNextSibling()) {
        const std::string f = FolderOf(top);
        if (target == f || f == "/" || target.compare(0, f.size() + 1, f + "/") == 0) {
            node = top;
            break;
        }
    }
    while (node && FolderOf(node) != target) {
        FillChildren(node);
        TTreeNode* next = nullptr;
        for (TTreeNode* c = node->getFirstChild(); c; c = c->getNextSibling()) {
            const std::string f = FolderOf(c);
            if (target == f || target.compare(0, f.size() + 1, f + "/") == 0) next = c;
        }
        node = next;
    }
    if (!node) return false;
    if (TTreeNode* parent = node->Parent()) parent->Expand(false);
    Tree->SetSelected(node);
    node->MakeVisible();
    return true;
}

void TBrowseForFolderForm::FormShow(TObject*) {
    if (!picker_->StatusText().IsEmpty()) StatusLabel->SetCaption(picker_->StatusText());
    if (!picker_->Path().IsEmpty()) SelectFolder(picker_->Path().str());
    else TreeChange(Tree, Tree->Selected());
    int left = Left(), top = Top();
    picker_->DoSetPosition(left, top, Width(), Height());
    if (left != Left() || top != Top()) SetBounds(left, top, Width(), Height());
    if (picker_->OnTop()) SetFormStyle(fsNormal);
}

void TBrowseForFolderForm::TreeChange(TObject*, TTreeNode* Node) {
    const std::string folder = FolderOf(Node);
    bool enableOK = !folder.empty() && HX_FolderExists(folder);
    picker_->inSelChange_ = true;
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{picker_->inSelChange_};
    picker_->DoSelChanged(folder.c_str(), enableOK);
    OkButton->SetEnabled(enableOK);
    if (NameEdit->Visible() && Node) NameEdit->SetText(Node->Text());
}

void TBrowseForFolderForm::OkClick(TObject*) {
    std::string folder = FolderOf(Tree->Selected());
    if (NameEdit->Visible() && !NameEdit->Text().IsEmpty() && NameEdit->Text() != (Tree->Selected() ? Tree->Selected()->Text() : AnsiString())) {
        const std::string typed = Resolve(NameEdit->Text().str(), folder);
        if (!HX_FolderExists(typed)) {
            Beep();  // a name that is no folder keeps the dialog open
            return;
        }
        folder = typed;
    }
    if (folder.empty()) return;
    chosen_ = folder;
    SetModalResult(mrOk);
}
