// Captures of TASGScreenCapture in which the user clicks on a frozen picture of the screen.

#include "capture/CaptureTheDesktop.h"
#include "capture/CaptureTheObject.h"
#include "capture/Pixelformatfix.h"
#include "capture/ZIDCapture.h"
#include "capture/promptdialog.h"
#include "platform/desktop/Desktop.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"
#include "platform/ui/Application.h"

#include <memory>

namespace {

// Frees the overlay on every path, exceptions included (its prompt goes with it).
template <class Form>
struct OverlayGuard {
    Form*& form;
    ~OverlayGuard() {
        if (form) form->Free();
        form = nullptr;
    }
};

void CopyFrom(TBitmap* target, TBitmap* source, int x, int y) {
    target->Canvas()->CopyRect(Rect(0, 0, target->Width(), target->Height()), source->Canvas(),
                               Bounds(x, y, target->Width(), target->Height()));
}

}  // namespace

TBitmap* TASGScreenCapture::CaptureDesktop() {
    if (!showCursor_) return SpeedCaptureDesktop();
    if (!CommonStart()) return CommonCancel();
    CaptureTheDesktop::ForceMonitorNum = monitorNum_;
    RecordForegroundWindow(TPoint(0, 0));

    CaptureDesktopForm = CreateComponent<TCaptureDesktopForm>(this);
    OverlayGuard<TCaptureDesktopForm> guard{CaptureDesktopForm};
    TCaptureDesktopForm* overlay = CaptureDesktopForm;
    THxMonitorRecord m;
    HxScreenMonitors(overlay->MonitorIndex, m);

    frmPosition = CreateComponent<TfrmPosition>(overlay);
    frmPosition->SetLeft(m.Left + m.Width - frmPosition->Width());
    frmPosition->SetTop(m.Top);
    frmPosition->Show();
    frmPosition->Repaint();

    if (overlay->ShowModal() != mrOk) return CommonCancel();

    if (!WaitDelay()) return CommonCancel();
    objectLeft_ -= overlay->Left();
    objectTop_ -= overlay->Top();
    bitmap_->SetSize(m.Width, m.Height);
    objectRLeft_ = m.Left;
    objectRTop_ = m.Top;
    objectRWidth_ = m.Width;
    objectRHeight_ = m.Height;
    CopyFrom(bitmap_.get(), overlay->BackdropBitmap(), 0, 0);
    DrawCursorInto(TPoint(m.Left, m.Top), CursorRule::Unchecked);
    return CommonFinish();
}

TBitmap* TASGScreenCapture::CaptureObject() {
    if (!CommonStart()) return CommonCancel();
    CaptureTheObject::ForceMonitorNum = monitorNum_;
    Application->CreateForm(CaptureObjectForm);
    OverlayGuard<TCaptureObjectForm> guard{CaptureObjectForm};
    TCaptureObjectForm* overlay = CaptureObjectForm;
    if (overlay->ShowModal() != mrOk) return CommonCancel();

    auto& d = desktop::Desktop::Current();
    TPoint p;
    d.GetCursorPos(p);
    const HWND wnd = d.WindowFromPoint(p);
    TRect r;
    if (wnd == 0 || !MyAeroCompatibleGetWindowRect(wnd, r, true)) r = TRect();
    SetWindowObject(wnd, r);
    // The window as it was when the overlay opened, not as the click left it.
    if (!(doTryPrintWindow_ && TryPrintWindow(wnd, bitmap_.get())))
        CopyFrom(bitmap_.get(), overlay->BackdropBitmap(), r.Left - overlay->DesktopRect.Left,
                 r.Top - overlay->DesktopRect.Top);
    overlay->Free();
    CaptureObjectForm = nullptr;
    return CommonFinish();
}
