#pragma once
// A decimal-number box with up and down buttons, shown with Decimals places.

#include "platform/ui/CustomSpinEdit.h"

class TFloatSpinEdit : public TCustomSpinEdit {
    PICTAVO_CLASS(TFloatSpinEdit)
public:
    explicit TFloatSpinEdit(TComponent* AOwner);

    double Value() const { return ValueNumber(); }
    void SetValue(double v) { SetValueNumber(v); }
    double MinValue() const { return MinNumber(); }
    void SetMinValue(double v) { SetMinNumber(v); }
    double MaxValue() const { return MaxNumber(); }
    void SetMaxValue(double v) { SetMaxNumber(v); }
    double Increment() const { return IncrementNumber(); }
    void SetIncrement(double v) { SetIncrementNumber(v); }
    int Decimals() const { return decimals_; }
    void SetDecimals(int v);

protected:
    void ApplyRange() override;
    void ApplyValue() override;

private:
    // Puts the open range into the widget, when it still owes it.
    void SettleOpenRange();

    int decimals_ = 2;
    bool openRangeOwed_ = false;
};
