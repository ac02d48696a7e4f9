#pragma once
// The columns of a list view; a change updates the view's header.

#include "platform/ui/ListColumn.h"

class TListView;

class TListColumns : public TCollection {
    PICTAVO_CLASS(TListColumns)
public:
    explicit TListColumns(TListView* Owner);

    TListColumn* Add() { return static_cast<TListColumn*>(TCollection::Add()); }
    TListColumn* Items(int Index) const { return Item<TListColumn>(Index); }
    TPersistent* Owner() const override;

protected:
    void Update(TCollectionItem* Item) override;

private:
    TListView* owner_;
};
