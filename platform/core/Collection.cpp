#include "platform/core/Collection.h"

#include <algorithm>

PICTAVO_CLASS_INFO(TCollectionItem, TPersistent)
PICTAVO_CLASS_INFO(TCollection, TPersistent)
PICTAVO_CLASS_INFO(TOwnedCollection, TCollection)

namespace {

[[noreturn]] void RaiseIndex(int index) {
    throw EListError("List index out of bounds (" + AnsiString(index) + ")");
}

}  // namespace

// ---- TCollectionItem --------------------------------------------------------------------

TCollectionItem::TCollectionItem(TCollection* Collection) {
    if (Collection) Collection->InsertItem(this);
}

TCollectionItem::~TCollectionItem() {
    if (TCollection* c = collection_) {
        c->RemoveItem(this);
        c->Changed();
    }
}

void TCollectionItem::SetCollection(TCollection* Value) {
    if (Value == collection_) return;
    if (TCollection* old = collection_) {
        old->RemoveItem(this);
        old->Changed();
    }
    if (Value) {
        Value->InsertItem(this);
        Value->Changed();
    }
}

int TCollectionItem::Index() const {
    if (!collection_) return -1;
    const auto& items = collection_->items_;
    return int(std::find(items.begin(), items.end(), this) - items.begin());
}

void TCollectionItem::SetIndex(int Value) {
    const int current = Index();
    if (current < 0 || current == Value) return;
    auto& items = collection_->items_;
    if (Value < 0 || Value >= int(items.size())) RaiseIndex(Value);
    items.erase(items.begin() + current);
    items.insert(items.begin() + Value, this);
    Changed(true);
}

void TCollectionItem::SetDisplayName(const AnsiString&) { Changed(false); }

void TCollectionItem::Changed(bool AllItems) {
    if (collection_ && collection_->updateCount_ == 0) collection_->Update(AllItems ? nullptr : this);
}

// ---- TCollection ------------------------------------------------------------------------

TCollection::TCollection(const TClassInfo& ItemClass) : itemClass_(&ItemClass) {}

TCollection::~TCollection() {
    updateCount_ = 1;  // no Update calls from a dying collection
    while (!items_.empty()) delete items_.back();
}

TCollectionItem* TCollection::Items(int Index) const {
    if (Index < 0 || Index >= Count()) RaiseIndex(Index);
    return items_[size_t(Index)];
}

TCollectionItem* TCollection::Add() {
    if (!itemClass_->Create)
        throw EInvalidOperation(AnsiString("Cannot create an item of class ") + itemClass_->Name);
    TObject* obj = itemClass_->Create(this);
    auto* item = dynamic_cast<TCollectionItem*>(obj);
    if (!item) {
        delete obj;
        throw EInvalidOperation(AnsiString(itemClass_->Name) + " is not a collection item class");
    }
    if (item->collection_ != this) item->SetCollection(this);
    else Changed();
    return item;
}

TCollectionItem* TCollection::Insert(int Index) {
    if (Index < 0 || Index > Count()) RaiseIndex(Index);
    BeginUpdate();
    TCollectionItem* item;
    try {
        item = Add();
        item->SetIndex(Index);
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
    return item;
}

void TCollection::Delete(int Index) {
    TCollectionItem* item = Items(Index);
    RemoveItem(item);
    delete item;
    Changed();
}

void TCollection::Clear() {
    if (items_.empty()) return;
    BeginUpdate();
    while (!items_.empty()) {
        TCollectionItem* item = items_.back();
        RemoveItem(item);
        delete item;
    }
    EndUpdate();
}

TCollectionItem* TCollection::FindItemID(int ID) const {
    for (TCollectionItem* item : items_)
        if (item->id_ == ID) return item;
    return nullptr;
}

void TCollection::EndUpdate() {
    if (updateCount_ > 0 && --updateCount_ == 0) Changed();
}

void TCollection::Assign(TPersistent* Source) {
    auto* source = dynamic_cast<TCollection*>(Source);
    if (!source) {
        TPersistent::Assign(Source);
        return;
    }
    if (source == this) return;  // clearing first would lose the items
    BeginUpdate();
    try {
        Clear();
        for (TCollectionItem* item : source->items_) Add()->Assign(item);
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
}

void TCollection::Changed() {
    if (updateCount_ == 0) Update(nullptr);
}

void TCollection::InsertItem(TCollectionItem* item) {
    items_.push_back(item);
    item->collection_ = this;
    item->id_ = nextId_++;
}

void TCollection::RemoveItem(TCollectionItem* item) {
    items_.erase(std::remove(items_.begin(), items_.end(), item), items_.end());
    item->collection_ = nullptr;
}
