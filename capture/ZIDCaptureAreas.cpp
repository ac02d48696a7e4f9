// Captures of TASGScreenCapture that grab a part of the screen: chosen on the region,
// freehand, icon or fixed-size overlay, or given by the caller as a rectangle.

#include "capture/CaptureFreehand.h"
#include "capture/CaptureIcon.h"
#include "capture/CaptureSpecificRect.h"
#include "capture/CaptureTheRect.h"
#include "capture/Pixelformatfix.h"
#include "capture/ZIDCapture.h"
#include "platform/desktop/Desktop.h"
#include "platform/graphics/Bitmap.h"
#include "platform/ui/Application.h"

#include <memory>
#include <string>

namespace {

AnsiString RegionOffScreenError(const TRect& region, const TRect& screen) {
    auto n = [](int v) { return std::to_string(v); };
    return AnsiString("The region to capture (" + n(region.Width()) + " x " + n(region.Height()) + " at " +
                      n(region.Left) + ", " + n(region.Top) + ") lies outside the screen (" + n(screen.Width()) +
                      " x " + n(screen.Height()) + "): there is nothing there to capture.");
}

// The overlay is freed on every path, exceptions included, and its unit's global cleared.
template <class Form>
class FormScope {
public:
    explicit FormScope(Form*& global) : global_(global) { Application->CreateForm(global_); }
    ~FormScope() {
        if (global_) global_->Free();
        global_ = nullptr;
    }
    FormScope(const FormScope&) = delete;
    FormScope& operator=(const FormScope&) = delete;
    Form* operator->() const { return global_; }
    Form* get() const { return global_; }

private:
    Form*& global_;
};

}  // namespace

void TASGScreenCapture::SetObjectRRect(const TRect& r) {
    objectRLeft_ = r.Left;
    objectRTop_ = r.Top;
    objectRWidth_ = r.Width();
    objectRHeight_ = r.Height();
}

TBitmap* TASGScreenCapture::CaptureSelection(int x, int y, int width, int height) {
    if (!CommonStart()) return CommonCancel();
    RecordForegroundWindow(TPoint(0, 0));
    HWND foreground = objectHwnd_;
    objectHwnd_ = 0;

    CaptureTheRect::ForceMonitorNum = monitorNum_;
    FormScope<TCaptureRectForm> form(CaptureRectForm);
    form->set_FlagFullScreenCrosshairs(flagFullScreenCrosshairs_);
    form->set_FlagFullShowZoomPanel(flagFullShowZoomPanel_);
    form->set_FlagCaptureCursor(showCursor_);
    form->set_BoxCountSize(zoomBoxCount_, zoomBoxSize_);
    form->set_PresetRegionSizes(presetRegionSizes_);
    form->DoInit();
    if (width > 0 && height > 0) form->StartInRegionFixedMode(x, y, width, height);
    form->SetShowHint(showHint_);
    if (form->ShowModal() != mrOk) return CommonCancel();

    SetObjectRRect(form->RegionToScreenRect());
    objectLeft_ = form->ScreenToBitmapX(objectLeft_);
    objectTop_ = form->ScreenToBitmapY(objectTop_);
    TBitmap* picture = form->ResultBitmap();
    if (objectLeft_ >= picture->Width() || objectTop_ >= picture->Height() || objectLeft_ + objectWidth_ <= 0 ||
        objectTop_ + objectHeight_ <= 0) {
        foreground = 0;
        objectLeft_ = objectTop_ = objectWidth_ = objectHeight_ = 0;
    }
    bitmap_->Assign(picture);
    form->Hide();
    if (foreground != 0) {
        // The window the user worked in gets its focus back before the picture is handed on.
        desktop::Desktop::Current().SetForegroundWindow(foreground);
        PumpFor(200);
    }
    return CommonFinish();
}

TBitmap* TASGScreenCapture::CapturePolygon() {
    if (!CommonStart()) return CommonCancel();
    objectHwnd_ = 0;
    FormScope<TCaptureFreehandForm> form(CaptureFreehandForm);
    form->SetShowHint(showHint_);
    if (form->ShowModal() != mrOk) return CommonCancel();
    bitmap_->Assign(form->ResultBitmap());
    auto result = std::make_unique<TBitmap>();
    result->SetPixelFormat(pf32bit);
    result->Assign(bitmap_.get());
    RestoreIfMinimized();
    return result.release();
}

TBitmap* TASGScreenCapture::CaptureIcon() {
    if (!CommonStart()) return CommonCancel();
    FormScope<TCaptureIconForm> form(CaptureIconForm);
    form->SetShowHint(showHint_);
    if (form->ShowModal() != mrOk) return CommonCancel();
    bitmap_->Assign(form->ResultBitmap());
    return CommonFinish();
}

TBitmap* TASGScreenCapture::CaptureSpecificSizeSelection(int width, int height) {
    if (!CommonStart()) return CommonCancel();
    CaptureSpecificRect::ForceMonitorNum = monitorNum_;
    FormScope<TCaptureSpecificRectForm> form(CaptureSpecificRectForm);
    objectHwnd_ = 0;
    objectLeft_ = objectTop_ = objectWidth_ = objectHeight_ = 0;
    form->FixedWidth = width;
    form->FixedHeight = height;
    form->SetShowHint(showHint_);
    if (form->ShowModal() != mrOk) return CommonCancel();
    SetObjectRRect(form->RegionToScreenRect());
    bitmap_->Assign(form->ResultBitmap());
    return CommonFinish();
}

TBitmap* TASGScreenCapture::CaptureSpecificRegion(int x, int y, int width, int height) {
    if (!CommonStart()) return CommonCancel();
    CaptureSpecificRect::ForceMonitorNum = monitorNum_;
    FormScope<TCaptureSpecificRectForm> form(CaptureSpecificRectForm);
    form->FixedWidth = width;
    form->FixedHeight = height;
    form->SetShowHint(showHint_);
    SetObjectRRect(Bounds(x, y, width, height));
    form->SetRectCoords(x, y, width, height);
    form->FormMouseUp(form.get(), mbLeft, TShiftState{}, 0, 0);
    objectHwnd_ = 0;
    objectLeft_ = objectTop_ = objectWidth_ = objectHeight_ = 0;
    bitmap_->Assign(form->ResultBitmap());
    // (x, y) counts from the virtual desktop's corner, which need not be the screen's origin.
    const TRect desk = form->DesktopRect();
    if (showCursor_) DrawCursorInto(TPoint(desk.Left + x, desk.Top + y), CursorRule::Window);
    return CommonFinish();
}

TBitmap* TASGScreenCapture::CaptureSpecificRegionPure(int x, int y, int width, int height) {
    if (!CommonStart()) return CommonCancel();
    // A region kept from a larger screen may lie wholly past this one: the screen has
    // nothing there, and a black picture would not say why.
    TRect desk, on;
    MyGetAvailableScreenBoundries(desk);
    if (width > 0 && height > 0 && !IntersectRect(on, Bounds(x, y, width, height), desk)) {
        bitmap_->SetSize(0, 0);
        FailWith(RegionOffScreenError(Bounds(x, y, width, height), desk));
        return nullptr;
    }
    RecordForegroundWindow(TPoint(x, y));
    objectHwnd_ = 0;
    bitmap_->SetSize(width, height);
    SetObjectRRect(Bounds(x, y, bitmap_->Width(), bitmap_->Height()));
    if (width > 0 && height > 0) GrabScreenIntoBitmap(Bounds(x, y, width, height));
    if (showCursor_) DrawCursorInto(TPoint(x, y), CursorRule::Window);
    return CommonFinish();
}
