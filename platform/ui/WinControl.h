#pragma once
// A control that can hold child controls, take the keyboard focus and receive messages.

#include "platform/ui/Control.h"

#include <vector>

class TWinControl : public TControl {
    PICTAVO_CLASS(TWinControl)
public:
    explicit TWinControl(TComponent* AOwner);
    ~TWinControl() override;

    // Child controls in z-order, bottom first.
    int ControlCount() const { return int(controls_.size()); }
    TControl* Controls(int index) const;  // raises EListError outside the list
    bool ContainsControl(const TControl* control) const;  // at any depth

    // The X11 window id for forms and message windows; a stable non-zero token for other
    // windowed controls.
    virtual HWND Handle() const;
    virtual bool HandleAllocated() const { return true; }
    void HandleNeeded() { (void)Handle(); }

    bool CanFocus() const;
    // Raises EInvalidOperation when the control cannot take the focus.
    virtual void SetFocus();
    bool Focused() const;

    int TabOrder() const;
    void SetTabOrder(int v);
    bool TabStop() const { return tabStop_; }
    void SetTabStop(bool v);

    // Aligned and anchored children are placed again: now, or when the last
    // DisableAlign is matched by EnableAlign.
    void DisableAlign() { ++alignLevel_; }
    void EnableAlign();
    void Realign() { AlignControl(nullptr); }
    bool AlignDisabled() const { return alignLevel_ > 0; }

    void ChangeScale(int M, int D) override;

    TNotifyEvent OnEnter;
    TNotifyEvent OnExit;
    TKeyEvent OnKeyDown;
    TKeyEvent OnKeyUp;
    TKeyPressEvent OnKeyPress;

protected:
    TWinControl(TComponent* AOwner, QWidget* widget);

    virtual void KeyDown(Word& Key, TShiftState Shift);
    virtual void KeyUp(Word& Key, TShiftState Shift);
    virtual void KeyPress(char& Key);
    virtual void DoEnter();
    virtual void DoExit();
    bool DialogKey(Word Key, TShiftState Shift) override;
    // True when the control handles this key itself, so Enter and Esc do not go to the
    // form's default and cancel buttons (a multi-line edit and Enter).
    virtual bool WantsKey(Word Key) const { (void)Key; return false; }

    // The class library's align algorithm: top, bottom, left, right, client, custom, then
    // anchored controls; AControl keeps its place among its alignment's controls.
    virtual void AlignControls(TControl* AControl, TRect& Rect);
    void AlignControl(TControl* AControl);
    // The area children are aligned in; the base gives the client rectangle.
    virtual void AdjustClientRect(TRect& Rect);

    void FontChanged() override;
    void ColorChanged() override;
    void InsertControl(TControl* control);
    void RemoveControl(TControl* control);

private:
    friend class TControl;
    friend struct ui_detail::ControlAccess;
    void UpdateTabOrder();
    void FreeChildControls();

    std::vector<TControl*> controls_;
    std::vector<TWinControl*> tabList_;
    int alignLevel_ = 0;
    bool alignPending_ = false;
    bool tabStop_ = false;
    mutable HWND token_ = 0;
};
