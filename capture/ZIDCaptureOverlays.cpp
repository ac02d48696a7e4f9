// Captures of TASGScreenCapture that let the user click on a frozen picture of the screen.

#include "capture/ZIDCapture.h"

TBitmap* TASGScreenCapture::CaptureDesktop() {
    if (!showCursor_) return SpeedCaptureDesktop();
    CommonStart();
    return CommonCancel();
}

TBitmap* TASGScreenCapture::CaptureObject() {
    CommonStart();
    return CommonCancel();
}
