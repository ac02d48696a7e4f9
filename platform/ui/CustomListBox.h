#pragma once
// The base of list boxes: a column of text items (the strings live in the widget), one or
// several selected, optionally sorted or drawn by the program. A selection change by the
// user fires OnClick; changes from code fire nothing.

#include "platform/core/Strings.h"
#include "platform/ui/ControlTypes.h"
#include "platform/ui/WinControl.h"

#include <memory>

class TCanvas;
namespace ui_detail {
class ItemCanvas;
class ListBoxStrings;
}

enum TListBoxStyle { lbStandard, lbOwnerDrawFixed, lbOwnerDrawVariable, lbVirtual, lbVirtualOwnerDraw };
PICTAVO_ENUM_INFO(TListBoxStyle, "lbStandard", "lbOwnerDrawFixed", "lbOwnerDrawVariable", "lbVirtual",
                  "lbVirtualOwnerDraw")

class TCustomListBox : public TWinControl {
    PICTAVO_CLASS(TCustomListBox)
public:
    explicit TCustomListBox(TComponent* AOwner);
    ~TCustomListBox() override;

    TStrings* Items() const;
    void SetItems(TStrings* v);  // copies through Assign
    int Count() const;
    // The focused item (with MultiSelect) or the selected one; -1: none.
    int ItemIndex() const;
    void SetItemIndex(int v);
    bool Selected(int index) const;  // raises EListError outside the list
    void SetSelected(int index, bool v);
    // Selected items; -1 without MultiSelect, as in the class library.
    int SelCount() const;
    void ClearSelection();
    void SelectAll();
    void Clear();

    bool MultiSelect() const { return multiSelect_; }
    void SetMultiSelect(bool v);
    bool ExtendedSelect() const { return extendedSelect_; }
    void SetExtendedSelect(bool v);
    bool Sorted() const { return sorted_; }
    void SetSorted(bool v);
    TListBoxStyle Style() const { return style_; }
    void SetStyle(TListBoxStyle v);
    int ItemHeight() const { return itemHeight_; }
    void SetItemHeight(int v);
    int TopIndex() const;
    void SetTopIndex(int v);

    // The item at a client position; -1 when none (Existing false: the position after the
    // last item counts as Count).
    int ItemAtPos(const TPoint& Pos, bool Existing) const;
    TRect ItemRect(int Index) const;

    // The canvas of owner-drawn items (valid while OnDrawItem runs).
    TCanvas* Canvas() const;

    TDrawItemEvent OnDrawItem;
    TMeasureItemEvent OnMeasureItem;

protected:
    // Paints item Index in Rect on Canvas: OnDrawItem, or the item's text.
    virtual void DrawItem(int Index, const TRect& Rect, TOwnerDrawState State);
    virtual void MeasureItem(int Index, int& Height);
    // Items of a check list carry a check box.
    virtual bool ItemsCheckable() const { return false; }
    // A check box of an item was toggled by the user.
    virtual void ClickCheck(int Index) { (void)Index; }

    // Changes from code do not come back as user events while this is above zero.
    int syncing_ = 0;

private:
    friend class ui_detail::ListBoxStrings;
    void ApplySelectionMode();
    void ApplyStyle();
    std::unique_ptr<ui_detail::ListBoxStrings> items_;
    std::unique_ptr<ui_detail::ItemCanvas> itemCanvas_;
    bool multiSelect_ = false;
    bool extendedSelect_ = true;
    bool sorted_ = false;
    TListBoxStyle style_ = lbStandard;
    int itemHeight_ = 16;
};
