#include "capture/CaptureOverlay.h"

#include "capture/Pixelformatfix.h"
#include "platform/core/Threads.h"
#include "platform/desktop/Desktop.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"
#include "platform/ui/InputGrab.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Screen.h"

PICTAVO_CLASS_INFO(TCaptureOverlayForm, TForm)

namespace {

constexpr UINT kViewableMessage = WM_USER + 0x2C1;
constexpr auto kGrabPatience = std::chrono::seconds(1);

}  // namespace

void LoadCapturePickCursor() {
    if (Screen) Screen->SetCursors(crCapturePick, LoadCursor(HInstance, "CURSOR_1"));
}

TCaptureOverlayForm::TCaptureOverlayForm(TComponent* AOwner)
    : TForm(AOwner, TOverlayWindow{}), backdrop_(std::make_unique<TBitmap>()) {
    backdrop_->SetPixelFormat(pf32bit);
    SetPosition(poDesigned);
    SetScaled(false);
}

TCaptureOverlayForm::~TCaptureOverlayForm() { GiveBack(); }

void TCaptureOverlayForm::FreezeScreen(const TRect& r) {
    if (!desktop::Desktop::Current().GrabScreen(r, *backdrop_)) backdrop_->SetSize(r.Width(), r.Height());
    backdrop_->SetPixelFormat(pf32bit);
    Invalidate();
}

void TCaptureOverlayForm::DoShow() {
    TForm::DoShow();
    // Registered until the form is freed: the pick reads the window under the cursor after
    // the overlay has been hidden, while the server may still show it.
    const HWND h = Handle();
    if (h && registered_ != h) {
        if (registered_) desktop::Desktop::Current().UnregisterOverlayWindow(registered_);
        desktop::Desktop::Current().RegisterOverlayWindow(h);
        registered_ = h;
    }
    // The window is mapped after this returns; input can be taken only once it is viewable.
    shownAt_ = std::chrono::steady_clock::now();
    raised_ = false;
    PostMessage(this, kViewableMessage, 0, 0);
}

void TCaptureOverlayForm::Dispatch(TMessage& Message) {
    if (Message.Msg == kViewableMessage) {
        if (Visible() && !grabbed_) Viewable();
        return;
    }
    TForm::Dispatch(Message);
}

void TCaptureOverlayForm::Viewable() {
    if (!raised_) BringToFront();
    raised_ = true;
    const TInputGrab grab = GrabFormInput(this);
    grabbed_ = grab == TInputGrab::Grabbed;
    // Tried again from the event loop until the window is viewable or a second passed.
    if (grab == TInputGrab::NotYet && std::chrono::steady_clock::now() - shownAt_ < kGrabPatience) {
        Sleep(2);
        PostMessage(this, kViewableMessage, 0, 0);
    }
}

void TCaptureOverlayForm::DoHide() {
    ReleaseInput();
    TForm::DoHide();
}

void TCaptureOverlayForm::ReleaseInput() {
    if (grabbed_) ReleaseFormInput(this);
    grabbed_ = false;
}

void TCaptureOverlayForm::GiveBack() {
    ReleaseInput();
    if (registered_) desktop::Desktop::Current().UnregisterOverlayWindow(registered_);
    registered_ = 0;
}

TRect TCaptureOverlayForm::MonitorBounds(int n) {
    THxMonitorRecord m;
    HxScreenMonitors(n, m);
    return Bounds(m.Left, m.Top, m.Width, m.Height);
}

void TCaptureOverlayForm::Paint() {
    if (!backdrop_->Empty()) Canvas()->Draw(0, 0, backdrop_.get());
    TForm::Paint();
}
