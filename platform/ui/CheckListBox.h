#pragma once
// A list box whose items carry check boxes; a toggle by the user fires OnClickCheck.

#include "platform/ui/CheckBox.h"
#include "platform/ui/CustomListBox.h"

class TCheckListBox : public TCustomListBox {
    PICTAVO_CLASS(TCheckListBox)
public:
    explicit TCheckListBox(TComponent* AOwner);

    // These raise EListError outside the list.
    bool Checked(int index) const;
    void SetChecked(int index, bool v);
    TCheckBoxState State(int index) const;
    void SetState(int index, TCheckBoxState v);
    bool ItemEnabled(int index) const;
    void SetItemEnabled(int index, bool v);
    bool AllowGrayed() const { return allowGrayed_; }
    void SetAllowGrayed(bool v);
    void CheckAll(TCheckBoxState State, bool AllowGrayed = true, bool AllowDisabled = true);

    TNotifyEvent OnClickCheck;

protected:
    bool ItemsCheckable() const override { return true; }
    void ClickCheck(int Index) override;

private:
    bool allowGrayed_ = false;
};
