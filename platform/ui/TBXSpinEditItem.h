#pragma once
// A number box with up and down arrows, shown on a toolbar. MinValue and MaxValue limit
// Value unless both are equal; the arrows step by Increment; the box shows Decimal digits
// after the point. A change of Value, by the program or by the user (an arrow, or typing
// ended by Enter or by leaving the box), fires OnValueChange; OnBeginEdit fires when the box
// takes the keyboard focus (a click into it). EditWidth is the box's width in pixels,
// MaxLength the most characters that can be typed (0: no limit).

#include "platform/ui/TBCustomItem.h"

class QDoubleSpinBox;
namespace ui_detail {
class SpinItemBox;
}

using TTBXSpinValueChangeEvent = TClosure<void(TObject* Sender, double AValue)>;

class TTBXSpinEditItem : public TTBCustomItem {
    PICTAVO_CLASS(TTBXSpinEditItem)
public:
    explicit TTBXSpinEditItem(TComponent* AOwner);

    double Value() const { return value_; }
    void SetValue(double v);
    double MinValue() const { return minValue_; }
    void SetMinValue(double v);
    double MaxValue() const { return maxValue_; }
    void SetMaxValue(double v);
    double Increment() const { return increment_; }
    void SetIncrement(double v);
    int Decimal() const { return decimal_; }
    void SetDecimal(int v);
    int EditWidth() const { return editWidth_; }
    void SetEditWidth(int v);
    int MaxLength() const { return maxLength_; }
    void SetMaxLength(int v);

    TTBXSpinValueChangeEvent OnValueChange;
    TNotifyEvent OnBeginEdit;

    // The box (for the layer's own code and its tests).
    QDoubleSpinBox* Box() const;

private:
    friend class ui_detail::SpinItemBox;
    bool Limited() const { return minValue_ != maxValue_; }
    // Puts limits, step, digits and value into the box.
    void ApplyRange();
    void ValueFromBox(double v);
    void BeginEdit();

    double value_ = 0;
    double minValue_ = 0;
    double maxValue_ = 0;
    double increment_ = 1;
    int decimal_ = 0;
    int editWidth_ = 64;
    int maxLength_ = 0;
    int syncing_ = 0;
};
