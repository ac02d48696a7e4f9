#pragma once
// A check box. A change of its state, by the user or by the program, fires OnClick; with
// AllowGrayed a click goes unchecked, checked, grayed and round again.

#include "platform/ui/ControlTypes.h"
#include "platform/ui/WinControl.h"

#include <string>

enum TCheckBoxState { cbUnchecked, cbChecked, cbGrayed };
PICTAVO_ENUM_INFO(TCheckBoxState, "cbUnchecked", "cbChecked", "cbGrayed")

class TCheckBox : public TWinControl {
    PICTAVO_CLASS(TCheckBox)
public:
    explicit TCheckBox(TComponent* AOwner);

    bool Checked() const { return state_ == cbChecked; }
    void SetChecked(bool v) { SetState(v ? cbChecked : cbUnchecked); }
    TCheckBoxState State() const { return state_; }
    void SetState(TCheckBoxState v);
    bool AllowGrayed() const { return allowGrayed_; }
    void SetAllowGrayed(bool v);
    // taRightJustify: the box on the left, the caption right of it.
    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment v);
    // The caption breaks into lines at the control's width; the box grows taller while the
    // lines need it.
    bool WordWrap() const { return wordWrap_; }
    void SetWordWrap(bool v);

protected:
    void TextChanged() override;
    void Resize() override;

private:
    void ApplyState();
    TCheckBoxState state_ = cbUnchecked;
    bool allowGrayed_ = false;
    TAlignment alignment_ = taRightJustify;
    bool wordWrap_ = false;
    bool grown_ = false;       // taller than set, for wrapped lines
    int unwrappedHeight_ = 0;  // the height set, while grown_
    // The last caption laid into lines, for its room and font: resizes and font changes
    // that leave them as they were need no new measuring.
    struct Wrapped {
        std::string caption, font, lines;
        int room = -1, count = 0;
    } wrapped_;
};
