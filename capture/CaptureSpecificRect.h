#pragma once
// The fixed-size overlay: a frame of the caller's size over a frozen picture of the whole
// virtual desktop. The capture component also uses it unshown, to grab a given rectangle of
// the live screen through SetRectCoords and the left-button release handler.

#include "capture/CaptureFrameForm.h"

class TCaptureSpecificRectForm : public TCaptureFrameForm {
    PICTAVO_CLASS(TCaptureSpecificRectForm)
public:
    explicit TCaptureSpecificRectForm(TComponent* AOwner);
    ~TCaptureSpecificRectForm() override;

    // The frame size; the caller sets it right after creating the form.
    int FixedWidth = 0;
    int FixedHeight = 0;

    // The frame (x, y, x + w, y + h) in overlay coordinates, and its size.
    void SetRectCoords(int x, int y, int w, int h);
    // The frame at the last press or release, in screen coordinates (right and bottom outside).
    TRect RegionToScreenRect() const;

protected:
    int FrameWidth() const override { return FixedWidth; }
    int FrameHeight() const override { return FixedHeight; }

private:
    void FormKeyDown(TObject* Sender, Word& Key, TShiftState Shift);
};

extern TCaptureSpecificRectForm* CaptureSpecificRectForm;

namespace CaptureSpecificRect {
// Set by the capture component; the form spans the whole virtual desktop whatever it says.
extern int ForceMonitorNum;
extern uint8_t Counter;
extern uint8_t CounterStart;
}  // namespace CaptureSpecificRect
