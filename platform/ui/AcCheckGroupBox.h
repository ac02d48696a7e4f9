#pragma once
// The component pack's check group box: a group box whose caption is a check box. Checked
// enables the controls inside it, and unchecking disables them (also controls put into it
// later); a change of Checked, by the user or the program, fires OnClick.

#include "platform/ui/GroupBox.h"

class QCheckBox;

class TacCheckGroupBox : public TGroupBox {
    PICTAVO_CLASS(TacCheckGroupBox)
public:
    explicit TacCheckGroupBox(TComponent* AOwner);

    bool Checked() const { return checked_; }
    void SetChecked(bool v);

protected:
    void TextChanged() override;
    void FontChanged() override;
    void AdjustClientRect(TRect& Rect) override;

private:
    friend class CheckGroupChildWatch;
    void ApplyToChildren();
    void ChildAdded(TControl* child);
    void PlaceCheckBox();
    QCheckBox* box_ = nullptr;
    bool checked_ = true;
};
