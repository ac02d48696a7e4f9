#include "capture/CaptureFreehand.h"

#include "capture/OverlaySupport.h"
#include "platform/core/SysUtils.h"
#include "platform/desktop/Desktop.h"
#include "platform/desktop/VirtualKeys.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/Region.h"
#include "platform/ui/Application.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Screen.h"

#include <algorithm>

PICTAVO_CLASS_INFO(TCaptureFreehandForm, TCaptureOverlayForm)

TCaptureFreehandForm* CaptureFreehandForm = nullptr;

namespace {
// The lasso cursor's slot in the screen's cursor list.
constexpr TCursor kLassoCursor = -19;

struct RegionDeleter {
    void operator()(TRegion* rgn) const { DeleteObject(rgn); }
};

TRect PrimaryMonitorRect() {
    if (TMonitor* m = Screen->PrimaryMonitor()) return m->BoundsRect();
    return desktop::Desktop::Current().ScreenRect();
}
}  // namespace

TCaptureFreehandForm::TCaptureFreehandForm(TComponent* AOwner)
    : TCaptureOverlayForm(AOwner), result_(std::make_unique<TBitmap>()),
      clean_(std::make_unique<TBitmap>()) {
    SetName("CaptureFreehandForm");
    SetColor(clBtnFace);
    SetCaption("CaptureFreehandForm");
    OnCreate = TNotifyEvent(this, &TCaptureFreehandForm::FormCreate);
    OnDestroy = TNotifyEvent(this, &TCaptureFreehandForm::FormDestroy);
    OnShow = TNotifyEvent(this, &TCaptureFreehandForm::FormShow);
    OnKeyDown = TKeyEvent(this, &TCaptureFreehandForm::FormKeyDown);
    OnMouseDown = TMouseEvent(this, &TCaptureFreehandForm::FormMouseDown);
    OnMouseMove = TMouseMoveEvent(this, &TCaptureFreehandForm::FormMouseMove);
    OnMouseUp = TMouseEvent(this, &TCaptureFreehandForm::FormMouseUp);
}

TCaptureFreehandForm::~TCaptureFreehandForm() {
    if (CaptureFreehandForm == this) CaptureFreehandForm = nullptr;
}

void TCaptureFreehandForm::FormCreate(TObject*) {
    if (HCURSOR lasso = LoadCursor(HInstance, "CURSOR_2")) {
        Screen->SetCursors(kLassoCursor, lasso);
        SetCursor(kLassoCursor);
    } else {
        SetCursor(crCross);
    }

    screen_ = PrimaryMonitorRect();
    result_->SetPixelFormat(pf32bit);
    FreezeScreen(screen_);
    SetBounds(screen_.Left, screen_.Top, screen_.Width(), screen_.Height());
    drawing_ = false;
    path_.clear();
    clean_->Assign(BackdropBitmap());
    box_ = TRect(1000000, 1000000, 0, 0);
}

void TCaptureFreehandForm::FormDestroy(TObject*) {
    BackdropBitmap()->SetSize(0, 0);
    result_->SetSize(0, 0);
    clean_->SetSize(0, 0);
    if (CaptureFreehandForm == this) CaptureFreehandForm = nullptr;
    Screen->SetCursor(crDefault);
}

void TCaptureFreehandForm::FormShow(TObject*) { SetBounds(screen_.Left, screen_.Top, screen_.Width(), screen_.Height()); }

void TCaptureFreehandForm::ShowHintText(const AnsiString& text) {
    SetHint(text);
    Application->SetHint(text);
}

void TCaptureFreehandForm::FormMouseDown(TObject*, TMouseButton, TShiftState, int X, int Y) {
    drawing_ = true;
    if (ShowHint()) ShowHintText(IntToStr(X) + " x " + IntToStr(Y) + " pixels");
}

void TCaptureFreehandForm::FormMouseMove(TObject*, TShiftState, int X, int Y) {
    if (!drawing_) return;
    // The path is inverted into the picture itself, so painting shows it and a second pass
    // over the same pixel takes it away again.
    TCanvas* c = BackdropBitmap()->Canvas();
    c->Pen()->SetColor(clWhite);
    c->Pen()->SetMode(pmNot);
    c->Pen()->SetStyle(psSolid);
    c->Pen()->SetWidth(1);
    if (path_.empty()) {
        c->MoveTo(X, Y);
    } else {
        const TPoint from = path_.back();
        c->MoveTo(from.x, from.y);
        c->LineTo(X, Y);
        overlay::RestoreBackdrop(Canvas(), BackdropBitmap(),
                                 TRect(std::min(from.x, X), std::min(from.y, Y), std::max(from.x, X) + 1,
                                       std::max(from.y, Y) + 1));
    }
    box_.Left = std::min(box_.Left, X);
    box_.Top = std::min(box_.Top, Y);
    box_.Right = std::max(box_.Right, X);
    box_.Bottom = std::max(box_.Bottom, Y);
    path_.push_back(TPoint(X, Y));
    if (ShowHint())
        ShowHintText(IntToStr(box_.Bottom - box_.Top) + " x " + IntToStr(box_.Right - box_.Left) + " pixels");
    Application->ProcessMessages();
}

void TCaptureFreehandForm::FormMouseUp(TObject*, TMouseButton Button, TShiftState, int, int) {
    if (Button != mbLeft) return;
    if (!path_.empty()) {
        BackdropBitmap()->Assign(clean_.get());
        int minX = 99999, minY = 99999, maxX = 0, maxY = 0;
        for (const TPoint& p : path_) {
            minX = std::min(minX, p.x);
            minY = std::min(minY, p.y);
            maxX = std::max(maxX, p.x);
            maxY = std::max(maxY, p.y);
        }
        for (TPoint& p : path_) p = TPoint(p.x - minX, p.y - minY);
        box_ = TRect(minX, minY, maxX, maxY);

        // The last recorded point closes nothing: the shape is the points before it.
        std::unique_ptr<TRegion, RegionDeleter> shape(
            CreatePolygonRgn(std::span<const TPoint>(path_.data(), path_.size() - 1), WINDING));
        const int width = std::max(maxX - minX, 0), height = std::max(maxY - minY, 0);
        auto picture = std::make_unique<TBitmap>(width, height, pf32bit);
        TRect source;
        if (width > 0 && height > 0 &&
            IntersectRect(source, TRect(minX, minY, maxX, maxY), TRect(0, 0, BackdropBitmap()->Width(), BackdropBitmap()->Height()))) {
            TRect dest = source;
            OffsetRect(dest, -minX, -minY);
            TCanvas* c = picture->Canvas();
            c->SetClipRegion(shape.get());
            c->SetCopyMode(cmSrcCopy);
            c->CopyRect(dest, BackdropBitmap()->Canvas(), source);
            c->SetClipRegion(nullptr);
        }
        result_->Assign(picture.get());
    }
    drawing_ = false;
    SetModalResult(mrOk);
}

void TCaptureFreehandForm::FormKeyDown(TObject*, Word& Key, TShiftState) {
    if (Key != desktop::VK_ESCAPE) return;
    Beep();
    SetModalResult(mrCancel);
    Close();
}
