#include "platform/ui/ListColumns.h"

#include "platform/ui/ListView.h"

PICTAVO_CLASS_INFO(TListColumns, TCollection)

TListColumns::TListColumns(TListView* Owner) : TCollection(TListColumn::StaticClassInfo()), owner_(Owner) {}

TPersistent* TListColumns::Owner() const { return owner_; }

void TListColumns::Update(TCollectionItem*) {
    if (owner_) owner_->UpdateColumns();
}
