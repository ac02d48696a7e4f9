#pragma once
// The base of the capture overlays: a window the window manager never sees, placed exactly
// over a rectangle of the screen, that shows a frozen picture of that rectangle (an X
// window keeps no pixels of what lay below it), looks through itself for window-from-point,
// and holds the keyboard and the pointer while it is shown.

#include "platform/graphics/Geometry.h"
#include "platform/ui/Control.h"
#include "platform/ui/Form.h"

#include <chrono>
#include <memory>

class TBitmap;

// The pick cursor "CURSOR_1". The program's own cursors have positive numbers here: the
// negative ones are the system's shapes.
inline constexpr TCursor crCapturePick = 18;
// Registers "CURSOR_1" in the screen's cursor list at crCapturePick.
void LoadCapturePickCursor();

class TCaptureOverlayForm : public TForm {
    PICTAVO_CLASS(TCaptureOverlayForm)
public:
    explicit TCaptureOverlayForm(TComponent* AOwner);
    ~TCaptureOverlayForm() override;

    // The frozen picture, pf32bit; its pixel (0,0) is the form's client (0,0).
    TBitmap* BackdropBitmap() const { return backdrop_.get(); }
    // Copies r of the screen into BackdropBitmap.
    void FreezeScreen(const TRect& r);
    // True while the keyboard and pointer are held.
    bool InputGrabbed() const { return grabbed_; }

    void Dispatch(TMessage& Message) override;

protected:
    void DoShow() override;
    void DoHide() override;
    void Paint() override;
    // After the window is shown (again until it is on the screen): brings the form to the
    // top and takes the input.
    virtual void Viewable();

    void ReleaseInput();
    // Monitor n's rectangle on the screen.
    static TRect MonitorBounds(int n);

private:
    void GiveBack();
    std::unique_ptr<TBitmap> backdrop_;
    HWND registered_ = 0;
    bool grabbed_ = false;
    bool raised_ = false;
    std::chrono::steady_clock::time_point shownAt_;
};
