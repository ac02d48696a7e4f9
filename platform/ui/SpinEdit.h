#pragma once
// A whole-number box with up and down buttons. MinValue and MaxValue limit Value unless
// both are equal (then nothing limits it). A change of Value fires OnChange.

#include "platform/ui/WinControl.h"

class TSpinEdit : public TWinControl {
    PICTAVO_CLASS(TSpinEdit)
public:
    explicit TSpinEdit(TComponent* AOwner);

    int Value() const { return value_; }
    void SetValue(int v);
    int MinValue() const { return minValue_; }
    void SetMinValue(int v);
    int MaxValue() const { return maxValue_; }
    void SetMaxValue(int v);
    int Increment() const { return increment_; }
    void SetIncrement(int v);
    bool EditorEnabled() const { return editorEnabled_; }
    void SetEditorEnabled(bool v);

    TNotifyEvent OnChange;

protected:
    virtual void Change();

private:
    int CheckValue(int v) const;
    void ApplyRange();
    int value_ = 0;
    int minValue_ = 0;
    int maxValue_ = 0;
    int increment_ = 1;
    bool editorEnabled_ = true;
    int syncing_ = 0;
};
