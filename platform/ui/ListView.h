#pragma once
// A list of rows with columns (report style). Selecting or unselecting a row, by the user
// or the program, fires OnSelectItem; a click on a column header fires OnColumnClick.

#include "platform/ui/ListColumns.h"
#include "platform/ui/ListItems.h"
#include "platform/ui/WinControl.h"

#include <memory>

class TImageList;

enum TViewStyle { vsIcon, vsSmallIcon, vsList, vsReport };
PICTAVO_ENUM_INFO(TViewStyle, "vsIcon", "vsSmallIcon", "vsList", "vsReport")

using TLVSelectItemEvent = TClosure<void(TObject* Sender, TListItem* Item, bool Selected)>;
using TLVColumnClickEvent = TClosure<void(TObject* Sender, TListColumn* Column)>;
using TLVCheckedItemEvent = TClosure<void(TObject* Sender, TListItem* Item)>;
using TLVDeletedEvent = TClosure<void(TObject* Sender, TListItem* Item)>;

class TListView : public TWinControl {
    PICTAVO_CLASS(TListView)
public:
    explicit TListView(TComponent* AOwner);
    ~TListView() override;

    TListColumns* Columns() const { return columns_.get(); }
    void SetColumns(TListColumns* v);  // copies through Assign
    TListItems* Items() const { return items_.get(); }
    TViewStyle ViewStyle() const { return viewStyle_; }
    void SetViewStyle(TViewStyle v);
    bool RowSelect() const { return rowSelect_; }
    void SetRowSelect(bool v);
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool v) { readOnly_ = v; }
    bool MultiSelect() const { return multiSelect_; }
    void SetMultiSelect(bool v);
    bool Checkboxes() const { return checkboxes_; }
    void SetCheckboxes(bool v);
    bool GridLines() const { return gridLines_; }
    void SetGridLines(bool v) { gridLines_ = v; }
    bool HideSelection() const { return hideSelection_; }
    void SetHideSelection(bool v) { hideSelection_ = v; }
    bool ShowColumnHeaders() const { return showColumnHeaders_; }
    void SetShowColumnHeaders(bool v);
    bool ColumnClick() const { return columnClick_; }
    void SetColumnClick(bool v);
    TImageList* SmallImages() const { return smallImages_; }
    void SetSmallImages(TImageList* v);

    // The first selected row (null when none); setting it selects only that row.
    TListItem* Selected() const;
    void SetSelected(TListItem* v);
    int ItemIndex() const;
    void SetItemIndex(int v);
    int SelCount() const;
    TListItem* ItemFocused() const;
    void SetItemFocused(TListItem* v);
    TListItem* GetItemAt(int X, int Y) const;
    void ClearSelection();
    void SelectAll();
    void Clear() { items_->Clear(); }

    TLVSelectItemEvent OnSelectItem;
    TLVColumnClickEvent OnColumnClick;
    TLVCheckedItemEvent OnItemChecked;
    TLVDeletedEvent OnDeletion;

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    friend class TListColumns;
    friend class TListItems;
    friend class TListItem;
    void UpdateColumns();
    void UpdateRow(TListItem* item);
    std::unique_ptr<TListColumns> columns_;
    std::unique_ptr<TListItems> items_;
    TViewStyle viewStyle_ = vsIcon;
    bool rowSelect_ = false;
    bool readOnly_ = false;
    bool multiSelect_ = false;
    bool checkboxes_ = false;
    bool gridLines_ = false;
    bool hideSelection_ = true;
    bool showColumnHeaders_ = true;
    bool columnClick_ = true;
    TImageList* smallImages_ = nullptr;
    int syncing_ = 0;
};
