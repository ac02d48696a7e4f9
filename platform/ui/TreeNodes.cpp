#include "platform/ui/TreeNodes.h"

#include "platform/ui/TreeView.h"
#include "platform/ui/qt/QtText.h"

#include <QtWidgets/QTreeWidget>

using namespace ui_detail;

PICTAVO_CLASS_INFO(TTreeNodes, TPersistent)

namespace {
constexpr int kNodeRole = Qt::UserRole + 1;
QTreeWidget* Tree(const TTreeView* v) { return static_cast<QTreeWidget*>(v->Widget()); }
}  // namespace

TTreeNodes::TTreeNodes(TTreeView* Owner) : owner_(Owner) {}

// The items themselves go with the widget; the node objects go here.
TTreeNodes::~TTreeNodes() {
    QTreeWidget* tree = Tree(owner_);
    std::vector<TTreeNode*> nodes;
    for (QTreeWidgetItemIterator it(tree); *it; ++it) nodes.push_back(NodeOf(*it));
    for (TTreeNode* n : nodes) {
        n->item_->setData(0, kNodeRole, QVariant());
        delete n;
    }
}

TTreeNode* TTreeNodes::NodeOf(const QTreeWidgetItem* item) {
    return item ? reinterpret_cast<TTreeNode*>(item->data(0, kNodeRole).value<quintptr>()) : nullptr;
}

TTreeNode* TTreeNodes::GetFirstNode() const { return NodeOf(Tree(owner_)->topLevelItem(0)); }

TTreeNode* TTreeNodes::Item(int Index) const {
    if (Index < 0 || Index >= count_) throw EListError("List index out of bounds (" + AnsiString(Index) + ")");
    TTreeNode* n = GetFirstNode();
    while (Index-- > 0) n = n->GetNext();
    return n;
}

TTreeNode* TTreeNodes::InsertNode(TTreeNode* parent, int index, const AnsiString& text, void* data) {
    auto* node = new TTreeNode(this);
    auto* item = new QTreeWidgetItem(QStringList{QStr(text)});
    item->setData(0, kNodeRole, QVariant::fromValue(quintptr(node)));
    node->item_ = item;
    node->data_ = data;
    ++owner_->syncing_;
    if (parent) {
        parent->item_->insertChild(index < 0 ? parent->Count() : index, item);
    } else {
        QTreeWidget* tree = Tree(owner_);
        tree->insertTopLevelItem(index < 0 ? tree->topLevelItemCount() : index, item);
    }
    --owner_->syncing_;
    ++count_;
    if (owner_->autoExpand_ && parent) parent->SetExpanded(true);
    return node;
}

TTreeNode* TTreeNodes::Add(TTreeNode* Sibling, const AnsiString& S) { return AddObject(Sibling, S, nullptr); }

TTreeNode* TTreeNodes::AddObject(TTreeNode* Sibling, const AnsiString& S, void* Ptr) {
    return InsertNode(Sibling ? Sibling->Parent() : nullptr, -1, S, Ptr);
}

TTreeNode* TTreeNodes::AddFirst(TTreeNode* Sibling, const AnsiString& S) {
    return InsertNode(Sibling ? Sibling->Parent() : nullptr, 0, S, nullptr);
}

TTreeNode* TTreeNodes::AddChild(TTreeNode* Parent, const AnsiString& S) { return AddChildObject(Parent, S, nullptr); }

TTreeNode* TTreeNodes::AddChildObject(TTreeNode* Parent, const AnsiString& S, void* Ptr) {
    return InsertNode(Parent, -1, S, Ptr);
}

TTreeNode* TTreeNodes::AddChildFirst(TTreeNode* Parent, const AnsiString& S) { return InsertNode(Parent, 0, S, nullptr); }

TTreeNode* TTreeNodes::Insert(TTreeNode* Sibling, const AnsiString& S) { return InsertObject(Sibling, S, nullptr); }

TTreeNode* TTreeNodes::InsertObject(TTreeNode* Sibling, const AnsiString& S, void* Ptr) {
    if (!Sibling) return InsertNode(nullptr, -1, S, Ptr);
    return InsertNode(Sibling->Parent(), Sibling->Index(), S, Ptr);
}

// Children first, each announced through OnDeletion before it goes.
void TTreeNodes::FreeNode(TTreeNode* node) {
    while (node->Count() > 0) FreeNode(node->Item(node->Count() - 1));
    FireEvent(owner_, owner_->OnDeletion, owner_, node);
    if (owner_->lastSelected_ == node) owner_->lastSelected_ = nullptr;
    delete node->item_;
    delete node;
    --count_;
}

void TTreeNodes::Delete(TTreeNode* Node) {
    if (!Node || Node->owner_ != this) return;
    TTreeNode* before = owner_->Selected();
    ++owner_->syncing_;
    FreeNode(Node);
    --owner_->syncing_;
    // The selection moves off a deleted node, as the system's tree reports it.
    TTreeNode* after = owner_->Selected();
    owner_->lastSelected_ = after;
    if (after != before && after) owner_->Change(after);
}

void TTreeNodes::Clear() {
    QTreeWidget* tree = Tree(owner_);
    ++owner_->syncing_;
    while (int n = tree->topLevelItemCount()) FreeNode(NodeOf(tree->topLevelItem(n - 1)));
    owner_->lastSelected_ = nullptr;
    --owner_->syncing_;
}

void TTreeNodes::BeginUpdate() {
    if (updateCount_++ == 0) Tree(owner_)->setUpdatesEnabled(false);
}

void TTreeNodes::EndUpdate() {
    if (updateCount_ > 0 && --updateCount_ == 0) Tree(owner_)->setUpdatesEnabled(true);
}
