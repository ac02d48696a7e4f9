#pragma once
// One row of a list view: Caption in the first column, SubItems in the others, a pointer of
// the program's (Data), the check box and the selection.

#include "platform/core/Strings.h"

#include <memory>

class QTreeWidgetItem;
class TListItems;
class TListView;

class TListItem : public TPersistent {
    PICTAVO_CLASS(TListItem)
public:
    ~TListItem() override;

    TListItems* Owner() const { return owner_; }
    TListView* ListView() const;
    AnsiString Caption() const;
    void SetCaption(const AnsiString& v);
    TStrings* SubItems() const { return subItems_.get(); }
    void SetSubItems(TStrings* v);  // copies through Assign
    void* Data() const { return data_; }
    void SetData(void* v) { data_ = v; }
    int ImageIndex() const { return imageIndex_; }
    void SetImageIndex(int v);
    bool Checked() const;
    void SetChecked(bool v);
    bool Selected() const;
    void SetSelected(bool v);
    bool Focused() const;
    void SetFocused(bool v);
    int Index() const;
    void MakeVisible(bool PartialOK = true);
    void Delete();

private:
    friend class TListItems;
    friend class TListView;
    explicit TListItem(TListItems* owner);
    void SubItemsChanged(TObject* Sender);
    TListItems* owner_;
    QTreeWidgetItem* item_ = nullptr;
    std::unique_ptr<TStringList> subItems_;
    void* data_ = nullptr;
    int imageIndex_ = -1;
};
