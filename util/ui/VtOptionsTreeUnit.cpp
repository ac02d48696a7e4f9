#include "util/ui/VtOptionsTreeUnit.h"

#include "platform/core/StrUtils.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/TabSheet.h"

PICTAVO_BEGIN_PROPS(TVtOptionsTree_Connector, TComponent)
    PICTAVO_PROP(ExtTreeView)
    PICTAVO_PROP(ExtPageControl)
    PICTAVO_PROP_DEFAULT(NodeMissingMode, tnmError)
    PICTAVO_PROP_DEFAULT(AutoTweakApperance, true)
    PICTAVO_PROP(MissingNodeTabSheet)
    PICTAVO_EVENT(OnChange)
    PICTAVO_PROP_READONLY(ComponentVersion)
PICTAVO_END_PROPS

namespace {

bool Names(const TTreeNode* node, const TTabSheet* sheet) {
    return node->Text() == sheet->Caption() || node->Text() == sheet->Name();
}

bool Settling(const TComponent* c) {
    return c && (c->ComponentState().Contains(csLoading) || c->ComponentState().Contains(csFixups));
}

AnsiString Quoted(const TTreeNode* node) { return "\"" + node->Text() + "\"."; }

}  // namespace

TVtOptionsTree_Connector::TVtOptionsTree_Connector(TComponent* AOwner) : TComponent(AOwner) {}

bool TVtOptionsTree_Connector::Blocked() const {
    return busy_ || Settling(this) || Settling(tree_) || Settling(pages_);
}

void TVtOptionsTree_Connector::Notification(TComponent* AComponent, TOperation Operation) {
    TComponent::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    if (AComponent == tree_) tree_ = nullptr;
    if (AComponent == pages_) pages_ = nullptr;
    if (AComponent == missingSheet_) missingSheet_ = nullptr;
}

void TVtOptionsTree_Connector::Set_ExtTreeView(TTreeView* tree) {
    if (tree_ && tree_ != tree) RemoveFreeNotification(tree_);
    tree_ = tree;
    if (!tree || ComponentState().Contains(csDesigning)) return;
    FreeNotification(tree);
    if (autoTweak_) TweakTreeControlNodes(tree);
    const TTVChangedEvent ours(this, &TVtOptionsTree_Connector::OptionTree_TreeViewChange);
    if (tree->OnChange && !(tree->OnChange == ours)) OnChange = tree->OnChange;
    tree->OnChange = ours;
    OptionTree_PageControlChange(nullptr);
}

void TVtOptionsTree_Connector::Set_ExtPageControl(TPageControl* pages) {
    if (pages_ && pages_ != pages) RemoveFreeNotification(pages_);
    pages_ = pages;
    if (!pages) return;
    FreeNotification(pages);
    if (ComponentState().Contains(csDesigning) || !autoTweak_) return;
    TweakPageControlPages(pages);
    pages->OnChange = TNotifyEvent(this, &TVtOptionsTree_Connector::OptionTree_PageControlChange);
    OptionTree_PageControlChange(pages);
}

void TVtOptionsTree_Connector::Set_SpecialMissingNodeTabSheet(TTabSheet* sheet) {
    missingSheet_ = sheet;
    if (sheet) FreeNotification(sheet);
}

void TVtOptionsTree_Connector::TweakTreeControlNodes(TTreeView* tree) {
    tree->FullExpand();
    tree->SetHideSelection(false);
}

void TVtOptionsTree_Connector::TweakPageControlPages(TPageControl* pages) {
    TPageControl* keep = pages_;
    pages_ = pages;
    SetCaptionVisibilities(false);
    pages_ = keep;
}

void TVtOptionsTree_Connector::SetCaptionVisibilities(bool visible) {
    if (!pages_) return;
    TTabSheet* active = pages_->ActivePage();
    for (int i = 0; i < pages_->PageCount(); ++i) pages_->Pages(i)->SetTabVisible(visible);
    pages_->SetActivePage(active);
}

TTabSheet* TVtOptionsTree_Connector::FindNamedTabSheet(const AnsiString& text, TPageControl* pages) {
    if (!pages) return nullptr;
    for (int i = 0; i < pages->PageCount(); ++i) {
        TTabSheet* sheet = pages->Pages(i);
        if (sheet->Caption() == text || sheet->Name() == text) return sheet;
    }
    return nullptr;
}

TTabSheet* TVtOptionsTree_Connector::FindChildNodeNamingPage(TTreeNode*& node, TPageControl* pages) {
    TTreeNode* const top = node;
    node = nullptr;
    if (!top) return nullptr;
    if (TTabSheet* sheet = FindNamedTabSheet(top->Text(), pages)) {
        node = top;
        return sheet;
    }
    for (TTreeNode* child = top->getFirstChild(); child; child = child->getNextSibling()) {
        TTreeNode* found = child;
        if (TTabSheet* sheet = FindChildNodeNamingPage(found, pages)) {
            node = found;
            return sheet;
        }
    }
    return nullptr;
}

TTreeNode* TVtOptionsTree_Connector::FindNodeMatchingTabSheet(TTreeNode* start, TTabSheet* sheet) {
    if (!sheet) return nullptr;
    for (TTreeNode* n = start; n; n = n->GetNext())
        if (Names(n, sheet)) return n;
    return nullptr;
}

TTreeNode* TVtOptionsTree_Connector::FindTreeNodeForTabSheet(TPageControl*, TTabSheet* sheet) const {
    return tree_ ? FindNodeMatchingTabSheet(tree_->Items()->GetFirstNode(), sheet) : nullptr;
}

void TVtOptionsTree_Connector::OptionTree_TreeViewChange(TObject* Sender, TTreeNode* Node) {
    if (Blocked()) return;
    busy_ = true;
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{busy_};
    if (tree_ && pages_ && tree_->Visible()) DoOnTreeNodeChange(Node, tree_, pages_);
    if (OnChange) OnChange(Sender, Node);
}

void TVtOptionsTree_Connector::OptionTree_PageControlChange(TObject*) {
    if (Blocked()) return;
    if (!tree_ || !pages_ || !tree_->Visible() || !pages_->ActivePage()) return;
    busy_ = true;
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{busy_};
    if (TTreeNode* node = FindTreeNodeForTabSheet(pages_, pages_->ActivePage())) tree_->SetSelected(node);
}

void TVtOptionsTree_Connector::OptionTree_PageControlChangeForce(TTabSheet* sheet) {
    if (pages_) pages_->SetActivePage(sheet);
    if (!tree_) return;
    if (TTreeNode* node = FindTreeNodeForTabSheet(pages_, sheet)) tree_->SetSelected(node);
}

void TVtOptionsTree_Connector::DoOnTreeNodeChange(TTreeNode* node, TTreeView* tree, TPageControl* pages) {
    if (!node) return;
    if (TTabSheet* sheet = FindNamedTabSheet(node->Text(), pages)) {
        pages->SetActivePage(sheet);
        return;
    }
    switch (missingMode_) {
        case tnmNothing: break;
        case tnmBlank: pages->SetActivePage(nullptr); break;
        case tnmMissingNodeTabsheet:
            if (missingSheet_) pages->SetActivePage(missingSheet_);
            else
                ShowMessage("Internal OptionsTree Error: The Special MissingNode TabSheet was not specified\r\n"
                            "It was expected because of missing node property value.\r\n Node caption is " +
                            Quoted(node));
            break;
        case tnmChildShow:
        case tnmChildSwitch: {
            TTreeNode* found = node;
            if (TTabSheet* sheet = FindChildNodeNamingPage(found, pages)) {
                pages->SetActivePage(sheet);
                if (missingMode_ == tnmChildSwitch) tree->SetSelected(found);
            } else {
                ShowMessage("Internal OptionsTree Error: Cannot find any captioned TabSheet matching\r\n"
                            " a child node which was fallback when failure to find TabSheet with caption of " +
                            Quoted(node));
            }
            break;
        }
        case tnmError:
            ShowMessage("Internal OptionsTree Error: Cannot find and switch to PageControl TabSheet\r\n"
                        " with caption of " + Quoted(node));
            break;
    }
}

void TVtOptionsTree_Connector::CreateMissingTreeNodesFromPageControl() {
    if (!tree_ || !pages_) return;
    for (int i = 0; i < pages_->PageCount(); ++i) {
        TTabSheet* sheet = pages_->Pages(i);
        const AnsiString name = LowerCase(sheet->Name());
        if (sheet == missingSheet_ || name.Pos("internal") > 0 || name.Pos("hidden") > 0) continue;
        if (!FindTreeNodeForTabSheet(pages_, sheet)) tree_->Items()->Add(nullptr, sheet->Caption());
    }
}

void TVtOptionsTree_Connector::ReCreateAllTreeNodesFromPageControl() {
    if (!tree_) return;
    tree_->Items()->Clear();
    CreateMissingTreeNodesFromPageControl();
}

void TVtOptionsTree_Connector::RemoveTabAndNodeByTabSheet(TTabSheet* sheet) {
    if (!sheet || !tree_) return;
    sheet->SetTabVisible(false);
    if (TTreeNode* node = FindTreeNodeForTabSheet(pages_, sheet)) node->Delete();
}
