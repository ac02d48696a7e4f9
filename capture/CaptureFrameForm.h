#pragma once
// What the two fixed-size frame overlays share: a frozen picture of the screen, a frame of
// fixed size hanging right and down from the cursor with marching ants, and a left release
// that takes what lies inside the frame. The fixed-size overlay covers the virtual desktop
// and answers Esc; the icon overlay covers the primary monitor with a 32 x 32 frame and
// has no key handler.

#include "capture/CaptureOverlay.h"
#include "platform/graphics/Geometry.h"

#include <cstdint>
#include <memory>

class TBitmap;
class TTimer;

class TCaptureFrameForm : public TCaptureOverlayForm {
    PICTAVO_CLASS(TCaptureFrameForm)
public:
    TBitmap* ResultBitmap() const { return result_.get(); }
    // Left, top, right, bottom of the frame as drawn (overlay coordinates).
    TRect Frame() const { return frame_; }
    // The frame at the last press or release.
    TRect RegionRect() const { return region_; }
    // The area the overlay covers, in screen coordinates.
    TRect DesktopRect() const { return desktop_; }

    TTimer* Timer1 = nullptr;

    // The mouse handlers, callable directly: the fixed-size capture grabs a given rectangle
    // through the release handler of a form it never shows.
    void FormMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void FormMouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
    void FormMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void Timer1Timer(TObject* Sender);

protected:
    // counter and counterStart are the unit's marching-ants globals.
    TCaptureFrameForm(TComponent* AOwner, const char* name, bool wholeDesktop, uint8_t& counter,
                      uint8_t& counterStart);
    ~TCaptureFrameForm() override;

    virtual int FrameWidth() const = 0;
    virtual int FrameHeight() const = 0;
    void SetFrame(const TRect& r) { frame_ = r; }

private:
    void FormCreate(TObject* Sender);
    void FormDestroy(TObject* Sender);
    void FormShow(TObject* Sender);
    void DrawTheRect();
    void RemoveTheRect();

    bool wholeDesktop_;
    uint8_t& counter_;
    uint8_t& counterStart_;
    TRect frame_;
    TRect region_;
    std::unique_ptr<TBitmap> result_;
    TRect desktop_;
    bool framed_ = false;
};
