#include "platform/ui/TreeNode.h"

#include "platform/ui/TreeView.h"
#include "platform/ui/qt/QtText.h"

#include <QtWidgets/QTreeWidget>

using namespace ui_detail;

PICTAVO_CLASS_INFO(TTreeNode, TPersistent)

TTreeNode::TTreeNode(TTreeNodes* owner) : owner_(owner) {}

TTreeView* TTreeNode::TreeView() const { return owner_->Owner(); }

AnsiString TTreeNode::Text() const { return Ansi(item_->text(0)); }
void TTreeNode::SetText(const AnsiString& v) { item_->setText(0, QStr(v)); }

void TTreeNode::SetImageIndex(int v) {
    imageIndex_ = v;
    TreeView()->UpdateIcon(this);
}

TTreeNode* TTreeNode::Parent() const { return TTreeNodes::NodeOf(item_->parent()); }

int TTreeNode::Level() const {
    int level = 0;
    for (QTreeWidgetItem* p = item_->parent(); p; p = p->parent()) ++level;
    return level;
}

int TTreeNode::Index() const {
    if (QTreeWidgetItem* p = item_->parent()) return p->indexOfChild(item_);
    return item_->treeWidget()->indexOfTopLevelItem(item_);
}

int TTreeNode::AbsoluteIndex() const {
    int index = 0;
    for (TTreeNode* n = owner_->GetFirstNode(); n && n != this; n = n->GetNext()) ++index;
    return index;
}

int TTreeNode::Count() const { return item_->childCount(); }

TTreeNode* TTreeNode::Item(int index) const {
    if (index < 0 || index >= Count()) throw EListError("List index out of bounds (" + AnsiString(index) + ")");
    return TTreeNodes::NodeOf(item_->child(index));
}

TTreeNode* TTreeNode::getFirstChild() const { return Count() ? TTreeNodes::NodeOf(item_->child(0)) : nullptr; }
TTreeNode* TTreeNode::GetLastChild() const {
    return Count() ? TTreeNodes::NodeOf(item_->child(Count() - 1)) : nullptr;
}

namespace {
QTreeWidgetItem* Sibling(QTreeWidgetItem* item, int offset) {
    if (QTreeWidgetItem* p = item->parent()) return p->child(p->indexOfChild(item) + offset);
    QTreeWidget* tree = item->treeWidget();
    return tree->topLevelItem(tree->indexOfTopLevelItem(item) + offset);
}
}  // namespace

TTreeNode* TTreeNode::getNextSibling() const { return TTreeNodes::NodeOf(Sibling(item_, 1)); }
TTreeNode* TTreeNode::getPrevSibling() const { return TTreeNodes::NodeOf(Sibling(item_, -1)); }

TTreeNode* TTreeNode::GetNext() const {
    if (TTreeNode* child = getFirstChild()) return child;
    for (const TTreeNode* n = this; n; n = n->Parent())
        if (TTreeNode* next = n->getNextSibling()) return next;
    return nullptr;
}

TTreeNode* TTreeNode::GetPrev() const {
    TTreeNode* prev = getPrevSibling();
    if (!prev) return Parent();
    while (TTreeNode* last = prev->GetLastChild()) prev = last;
    return prev;
}

bool TTreeNode::Expanded() const { return item_->isExpanded(); }

void TTreeNode::SetExpanded(bool v) { item_->setExpanded(v); }

void TTreeNode::Expand(bool Recurse) {
    SetExpanded(true);
    if (Recurse)
        for (int i = 0; i < Count(); ++i) Item(i)->Expand(true);
}

void TTreeNode::Collapse(bool Recurse) {
    SetExpanded(false);
    if (Recurse)
        for (int i = 0; i < Count(); ++i) Item(i)->Collapse(true);
}

bool TTreeNode::Selected() const { return TreeView()->Selected() == this; }

void TTreeNode::SetSelected(bool v) {
    if (v) TreeView()->SetSelected(this);
    else if (Selected()) TreeView()->SetSelected(nullptr);
}

void TTreeNode::MakeVisible() {
    for (QTreeWidgetItem* p = item_->parent(); p; p = p->parent()) p->setExpanded(true);
    item_->treeWidget()->scrollToItem(item_);
}

void TTreeNode::Delete() { owner_->Delete(this); }

void TTreeNode::DeleteChildren() {
    while (Count() > 0) owner_->Delete(Item(Count() - 1));
}
