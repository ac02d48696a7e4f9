#include "platform/ui/ListItems.h"

#include "platform/ui/ListView.h"

#include <QtWidgets/QTreeWidget>

PICTAVO_CLASS_INFO(TListItems, TPersistent)

namespace {
constexpr int kItemRole = Qt::UserRole + 1;
QTreeWidget* Tree(const TListView* v) { return static_cast<QTreeWidget*>(v->Widget()); }
}  // namespace

TListItems::TListItems(TListView* Owner) : owner_(Owner) {}

TListItems::~TListItems() {
    QTreeWidget* tree = Tree(owner_);
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = tree->topLevelItem(i);
        delete ItemOf(item);
        item->setData(0, kItemRole, QVariant());
    }
}

TListItem* TListItems::ItemOf(const QTreeWidgetItem* item) {
    return item ? reinterpret_cast<TListItem*>(item->data(0, kItemRole).value<quintptr>()) : nullptr;
}

int TListItems::Count() const { return Tree(owner_)->topLevelItemCount(); }

TListItem* TListItems::Item(int Index) const {
    if (Index < 0 || Index >= Count()) throw EListError("List index out of bounds (" + AnsiString(Index) + ")");
    return ItemOf(Tree(owner_)->topLevelItem(Index));
}

TListItem* TListItems::Add() { return Insert(Count()); }

TListItem* TListItems::Insert(int Index) {
    if (Index < 0 || Index > Count()) throw EListError("List index out of bounds (" + AnsiString(Index) + ")");
    auto* row = new TListItem(this);
    auto* item = new QTreeWidgetItem;
    item->setData(0, kItemRole, QVariant::fromValue(quintptr(row)));
    if (owner_->Checkboxes()) item->setCheckState(0, Qt::Unchecked);
    row->item_ = item;
    ++owner_->syncing_;
    Tree(owner_)->insertTopLevelItem(Index, item);
    --owner_->syncing_;
    owner_->UpdateRow(row);
    return row;
}

TListItem* TListItems::AddItem(TListItem* Item, int Index) {
    TListItem* row = Insert(Index < 0 ? Count() : Index);
    if (Item) {
        row->SetCaption(Item->Caption());
        row->SubItems()->Assign(Item->SubItems());
        row->SetData(Item->Data());
        row->SetImageIndex(Item->ImageIndex());
    }
    return row;
}

void TListItems::FreeItem(TListItem* row) {
    FireEvent(owner_, owner_->OnDeletion, owner_, row);
    ++owner_->syncing_;
    delete row->item_;
    --owner_->syncing_;
    delete row;
}

void TListItems::Delete(int Index) { FreeItem(Item(Index)); }

void TListItems::Clear() {
    BeginUpdate();
    while (Count() > 0) FreeItem(Item(Count() - 1));
    EndUpdate();
}

int TListItems::IndexOf(const TListItem* Value) const {
    for (int i = 0; i < Count(); ++i)
        if (Item(i) == Value) return i;
    return -1;
}

void TListItems::BeginUpdate() {
    if (updateCount_++ == 0) Tree(owner_)->setUpdatesEnabled(false);
}

void TListItems::EndUpdate() {
    if (updateCount_ > 0 && --updateCount_ == 0) Tree(owner_)->setUpdatesEnabled(true);
}
