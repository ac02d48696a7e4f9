#pragma once
// The rows of a list view.

#include "platform/ui/ListItem.h"

class TListItems : public TPersistent {
    PICTAVO_CLASS(TListItems)
public:
    explicit TListItems(TListView* Owner);
    ~TListItems() override;

    TListView* Owner() const { return owner_; }
    int Count() const;
    TListItem* Item(int Index) const;  // raises EListError outside the list
    TListItem* operator[](int Index) const { return Item(Index); }
    TListItem* Add();
    TListItem* Insert(int Index);
    TListItem* AddItem(TListItem* Item, int Index = -1);
    void Delete(int Index);
    void Clear();
    int IndexOf(const TListItem* Value) const;
    void BeginUpdate();
    void EndUpdate();

    // The row of a tree item (the view's own code).
    static TListItem* ItemOf(const QTreeWidgetItem* item);

private:
    friend class TListItem;
    void FreeItem(TListItem* item);
    TListView* owner_;
    int updateCount_ = 0;
};
