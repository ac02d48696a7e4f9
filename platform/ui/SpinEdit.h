#pragma once
// A whole-number box with up and down buttons.

#include "platform/ui/CustomSpinEdit.h"

class TSpinEdit : public TCustomSpinEdit {
    PICTAVO_CLASS(TSpinEdit)
public:
    explicit TSpinEdit(TComponent* AOwner);

    int Value() const { return int(ValueNumber()); }
    void SetValue(int v) { SetValueNumber(v); }
    int MinValue() const { return int(MinNumber()); }
    void SetMinValue(int v) { SetMinNumber(v); }
    int MaxValue() const { return int(MaxNumber()); }
    void SetMaxValue(int v) { SetMaxNumber(v); }
    int Increment() const { return int(IncrementNumber()); }
    void SetIncrement(int v) { SetIncrementNumber(v); }
    // Off: the arrows step, typing does nothing.
    bool EditorEnabled() const { return editorEnabled_; }
    void SetEditorEnabled(bool v);

protected:
    void Change() override;
    void ApplyRange() override;
    void ApplyValue() override;

private:
    bool editorEnabled_ = true;
};
