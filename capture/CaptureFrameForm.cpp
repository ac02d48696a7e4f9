#include "capture/CaptureFrameForm.h"

#include "capture/OverlaySupport.h"
#include "capture/Pixelformatfix.h"
#include "platform/desktop/Desktop.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Timer.h"

PICTAVO_CLASS_INFO(TCaptureFrameForm, TCaptureOverlayForm)

TCaptureFrameForm::TCaptureFrameForm(TComponent* AOwner, const char* name, bool wholeDesktop, uint8_t& counter,
                                     uint8_t& counterStart)
    : TCaptureOverlayForm(AOwner), wholeDesktop_(wholeDesktop), counter_(counter), counterStart_(counterStart),
      result_(std::make_unique<TBitmap>()) {
    SetName(name);
    SetCaption(name);
    SetCursor(crSizeAll);
    SetColor(clBtnFace);
    Timer1 = new TTimer(this);
    Timer1->SetEnabled(false);
    Timer1->OnTimer = TNotifyEvent(this, &TCaptureFrameForm::Timer1Timer);
    OnCreate = TNotifyEvent(this, &TCaptureFrameForm::FormCreate);
    OnDestroy = TNotifyEvent(this, &TCaptureFrameForm::FormDestroy);
    OnShow = TNotifyEvent(this, &TCaptureFrameForm::FormShow);
    OnMouseDown = TMouseEvent(this, &TCaptureFrameForm::FormMouseDown);
    OnMouseMove = TMouseMoveEvent(this, &TCaptureFrameForm::FormMouseMove);
    OnMouseUp = TMouseEvent(this, &TCaptureFrameForm::FormMouseUp);
}

TCaptureFrameForm::~TCaptureFrameForm() = default;

void TCaptureFrameForm::FormCreate(TObject*) {
    result_->SetPixelFormat(pf32bit);
    if (wholeDesktop_) {
        MyGetAvailableScreenBoundries(desktop_);
    } else {
        TMonitor* primary = Screen->PrimaryMonitor();
        desktop_ = primary ? primary->BoundsRect() : desktop::Desktop::Current().ScreenRect();
    }
    FreezeScreen(desktop_);
    SetBounds(desktop_.Left, desktop_.Top, desktop_.Width(), desktop_.Height());
    Canvas()->Pen()->SetColor(clRed);
    Canvas()->Brush()->SetColor(clWhite);
    counterStart_ = 128;
    // The frame hangs from the cursor with the size the members have now (none yet).
    TPoint p = Mouse->CursorPos();
    p = TPoint(p.x - desktop_.Left, p.y - desktop_.Top);
    frame_ = TRect(p, p);
    Timer1->SetInterval(100);
    Timer1->SetEnabled(true);
}

void TCaptureFrameForm::FormDestroy(TObject*) {
    Timer1->SetEnabled(false);
    BackdropBitmap()->SetSize(0, 0);
    result_->SetSize(0, 0);
}

void TCaptureFrameForm::FormShow(TObject*) { SetBounds(desktop_.Left, desktop_.Top, desktop_.Width(), desktop_.Height()); }

void TCaptureFrameForm::FormMouseDown(TObject*, TMouseButton, TShiftState, int X, int Y) {
    RemoveTheRect();
    frame_ = TRect(X, Y, X + FrameWidth(), Y + FrameHeight());
    DrawTheRect();
    region_ = frame_;
}

void TCaptureFrameForm::FormMouseMove(TObject*, TShiftState, int X, int Y) {
    RemoveTheRect();
    frame_ = TRect(X, Y, X + FrameWidth(), Y + FrameHeight());
    DrawTheRect();
}

void TCaptureFrameForm::FormMouseUp(TObject*, TMouseButton Button, TShiftState, int, int) {
    if (Button != mbLeft) return;
    region_ = frame_;
    if (frame_.Width() > 0 && frame_.Height() > 0) {
        RemoveTheRect();
        if (Visible()) {
            // What the screen shows there is the frozen picture, without the ants just removed.
            auto picture = std::make_unique<TBitmap>(frame_.Width(), frame_.Height(), pf32bit);
            TRect part;
            if (IntersectRect(part, frame_, TRect(0, 0, BackdropBitmap()->Width(), BackdropBitmap()->Height()))) {
                TRect dest = part;
                OffsetRect(dest, -frame_.Left, -frame_.Top);
                picture->Canvas()->SetCopyMode(cmSrcCopy);
                picture->Canvas()->CopyRect(dest, BackdropBitmap()->Canvas(), part);
            }
            result_->Assign(picture.get());
        } else {
            TRect onScreen = frame_;
            OffsetRect(onScreen, desktop_.Left, desktop_.Top);
            TBitmap picture;
            if (!desktop::Desktop::Current().GrabScreen(onScreen, picture)) picture.SetSize(0, 0);
            result_->Assign(&picture);
        }
    }
    SetModalResult(mrOk);
}

void TCaptureFrameForm::Timer1Timer(TObject*) {
    counterStart_ = overlay::NextAntsPhase(counterStart_);
    DrawTheRect();
}

void TCaptureFrameForm::DrawTheRect() {
    if (!Visible()) return;
    counter_ = counterStart_;
    overlay::DrawAnts(Canvas(), frame_.TopLeft(), frame_.BottomRight(), counter_);
    framed_ = true;
}

void TCaptureFrameForm::RemoveTheRect() {
    if (!framed_) return;
    overlay::RestoreRing(Canvas(), BackdropBitmap(), frame_);
    framed_ = false;
}
