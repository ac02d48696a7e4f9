#pragma once
// The base of combo boxes: the item list, the selected index and the edit text.

#include "platform/core/Strings.h"
#include "platform/ui/ControlTypes.h"
#include "platform/ui/WinControl.h"

class TCanvas;
namespace ui_detail {
class ItemCanvas;
struct ComboAccess;
}

enum TComboBoxStyle { csDropDown, csSimple, csDropDownList, csOwnerDrawFixed, csOwnerDrawVariable };
PICTAVO_ENUM_INFO(TComboBoxStyle, "csDropDown", "csSimple", "csDropDownList", "csOwnerDrawFixed",
                  "csOwnerDrawVariable")

class QComboBox;

class TCustomComboBox : public TWinControl {
    PICTAVO_CLASS(TCustomComboBox)
public:
    explicit TCustomComboBox(TComponent* AOwner);
    ~TCustomComboBox() override;

    TStrings* Items() const { return items_.get(); }
    void SetItems(TStrings* v);  // copies through Assign
    // -1: none.
    int ItemIndex() const;
    void SetItemIndex(int v);
    TComboBoxStyle Style() const { return style_; }
    void SetStyle(TComboBoxStyle v);
    int DropDownCount() const { return dropDownCount_; }
    void SetDropDownCount(int v);
    // The open list's width in pixels; at least the box's own width (0: just that).
    int DropDownWidth() const { return dropDownWidth_; }
    void SetDropDownWidth(int v);
    int ItemHeight() const { return itemHeight_; }
    void SetItemHeight(int v);
    bool Sorted() const { return items_->Sorted(); }
    void SetSorted(bool v) { items_->SetSorted(v); }
    void Clear();
    // The list is open. Setting it false in OnDropDown keeps the list from opening (for
    // boxes that drop down a window of their own).
    bool DroppedDown() const;
    void SetDroppedDown(bool v);
    // The canvas of owner-drawn items (valid while they are drawn).
    TCanvas* Canvas() const;

    TNotifyEvent OnChange;
    TNotifyEvent OnSelect;
    TNotifyEvent OnDropDown;
    TNotifyEvent OnCloseUp;
    TDrawItemEvent OnDrawItem;
    TMeasureItemEvent OnMeasureItem;

protected:
    TCustomComboBox(TComponent* AOwner, QWidget* widget);
    virtual void Change();
    virtual void Select();
    virtual void DropDown();
    virtual void CloseUp();
    // Owner-drawn styles: paints item Index (the face with odComboBoxEdit) on Canvas.
    virtual void DrawItem(int Index, const TRect& Rect, TOwnerDrawState State);
    virtual void MeasureItem(int Index, int& Height);
    void TextChanged() override;

private:
    friend struct ui_detail::ComboAccess;
    void Wire();
    void ItemsChanged(TObject* Sender);
    std::unique_ptr<ui_detail::ItemCanvas> itemCanvas_;
    std::unique_ptr<TStringList> items_;
    TComboBoxStyle style_ = csDropDown;
    int dropDownCount_ = 8;
    int dropDownWidth_ = 0;
    int itemHeight_ = 16;
    mutable bool syncing_ = false;
    // The widget's editability as the style wants it, applied when the widget is next used:
    // most boxes are made editable and turned into lists at once.
    mutable int editablePending_ = 1;
    // A text set while the edit line is still to be built, for the edit line once it is.
    mutable bool textOwed_ = false;
    // Whether the box still owes its edit line (the widget not yet editable).
    bool EditLineOwed() const;

public:
    // The box's widget, its editability settled.
    QComboBox* Box() const;
};
