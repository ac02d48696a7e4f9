#pragma once
// A decimal-number box with up and down buttons, shown with Decimals places. MinValue and
// MaxValue limit Value unless both are equal. A change of Value fires OnChange.

#include "platform/ui/WinControl.h"

class TFloatSpinEdit : public TWinControl {
    PICTAVO_CLASS(TFloatSpinEdit)
public:
    explicit TFloatSpinEdit(TComponent* AOwner);

    double Value() const { return value_; }
    void SetValue(double v);
    double MinValue() const { return minValue_; }
    void SetMinValue(double v);
    double MaxValue() const { return maxValue_; }
    void SetMaxValue(double v);
    double Increment() const { return increment_; }
    void SetIncrement(double v);
    int Decimals() const { return decimals_; }
    void SetDecimals(int v);

    TNotifyEvent OnChange;

protected:
    virtual void Change();

private:
    double CheckValue(double v) const;
    void ApplyRange();
    double value_ = 0;
    double minValue_ = 0;
    double maxValue_ = 0;
    double increment_ = 1;
    int decimals_ = 2;
    int syncing_ = 0;
};
