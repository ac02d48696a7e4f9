#pragma once
// The base of combo boxes: the item list, the selected index and the edit text.

#include "platform/core/Strings.h"
#include "platform/ui/WinControl.h"

enum TComboBoxStyle { csDropDown, csSimple, csDropDownList, csOwnerDrawFixed, csOwnerDrawVariable };
PICTAVO_ENUM_INFO(TComboBoxStyle, "csDropDown", "csSimple", "csDropDownList", "csOwnerDrawFixed",
                  "csOwnerDrawVariable")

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
    int ItemHeight() const { return itemHeight_; }
    void SetItemHeight(int v) { itemHeight_ = v; }
    void Clear();

    TNotifyEvent OnChange;
    TNotifyEvent OnSelect;

protected:
    TCustomComboBox(TComponent* AOwner, QWidget* widget);
    virtual void Change();
    virtual void Select();
    void TextChanged() override;

private:
    void Wire();
    void ItemsChanged(TObject* Sender);
    std::unique_ptr<TStringList> items_;
    TComboBoxStyle style_ = csDropDown;
    int dropDownCount_ = 8;
    int itemHeight_ = 16;
    bool syncing_ = false;
};
