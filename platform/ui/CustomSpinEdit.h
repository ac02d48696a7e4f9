#pragma once
// The base of number boxes with up and down buttons. MinValue and MaxValue limit Value
// unless both are equal (then nothing limits it); a change of Value, by the user or the
// program, fires OnChange. The numbers are kept as decimals; a whole-number box shows them
// rounded.

#include "platform/ui/WinControl.h"

class TCustomSpinEdit : public TWinControl {
    PICTAVO_CLASS(TCustomSpinEdit)
public:
    TNotifyEvent OnChange;

protected:
    TCustomSpinEdit(TComponent* AOwner, QWidget* widget);
    virtual void Change();
    // Puts limits, step and value into the widget.
    virtual void ApplyRange() = 0;
    // Puts the value into the widget.
    virtual void ApplyValue() = 0;
    // The widget's value changed (the user typed or stepped).
    void ValueFromWidget(double v);

    double ValueNumber() const { return value_; }
    void SetValueNumber(double v);
    double MinNumber() const { return minValue_; }
    void SetMinNumber(double v);
    double MaxNumber() const { return maxValue_; }
    void SetMaxNumber(double v);
    double IncrementNumber() const { return increment_; }
    void SetIncrementNumber(double v);
    // The limits the widget takes (everything when MinValue equals MaxValue).
    bool Limited() const { return minValue_ != maxValue_; }
    double Low() const { return std::min(minValue_, maxValue_); }
    double High() const { return std::max(minValue_, maxValue_); }

    int syncing_ = 0;

private:
    double value_ = 0;
    double minValue_ = 0;
    double maxValue_ = 0;
    double increment_ = 1;
};
