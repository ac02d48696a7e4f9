#include "capture/ZIDCapture.h"

#include "capture/CurtainFormunit.h"
#include "capture/Pixelformatfix.h"
#include "platform/core/Threads.h"
#include "platform/desktop/Desktop.h"
#include "platform/graphics/Bitmap.h"
#include "platform/ui/Application.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/Form.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Session.h"

#include <algorithm>
#include <chrono>
#include <vector>

PICTAVO_BEGIN_PROPS(TASGScreenCapture, TComponent)
    PICTAVO_PROP_DEFAULT(Auto, true)
    PICTAVO_PROP_DEFAULT(Delay, 500)
    PICTAVO_PROP_DEFAULT(Minimize, true)
    PICTAVO_PROP_DEFAULT(ShowCursor, false)
    PICTAVO_PROP_DEFAULT(ShowHint, true)
    PICTAVO_EVENT(OnCapture)
    PICTAVO_EVENT(OnCaptureError)
    PICTAVO_PROP(Version)
    PICTAVO_PROP_DEFAULT(MonitorNum, -1)
    PICTAVO_PROP(ObjectLeft)
    PICTAVO_PROP(ObjectTop)
    PICTAVO_PROP(ObjectWidth)
    PICTAVO_PROP(ObjectHeight)
    PICTAVO_PROP(ObjectRLeft)
    PICTAVO_PROP(ObjectRTop)
    PICTAVO_PROP(ObjectRWidth)
    PICTAVO_PROP(ObjectRHeight)
    PICTAVO_PROP(ObjectHwnd)
    PICTAVO_PROP_DEFAULT(DoTryPrintWindow, true)
    PICTAVO_PROP_DEFAULT(TryAlternateVistaDcGrab, false)
    PICTAVO_PROP_DEFAULT(UseCaptureBlt, false)
    PICTAVO_PROP(LastCaptureError)
    PICTAVO_PROP(LastExtraMargin)
    PICTAVO_PROP_DEFAULT(DisableAeroMarginForNonTops, false)
    PICTAVO_PROP_DEFAULT(NoCursorThreadChange, false)
    PICTAVO_PROP_DEFAULT(FlagFullScreenCrosshairs, false)
    PICTAVO_PROP_DEFAULT(FlagFullShowZoomPanel, false)
    PICTAVO_PROP_DEFAULT(ZoomBoxSize, 30)
    PICTAVO_PROP_DEFAULT(ZoomBoxCount, 20)
    PICTAVO_PROP(PresetRegionSizes)
PICTAVO_END_PROPS

namespace {

desktop::IDesktop& Desk() { return desktop::Desktop::Current(); }

// The program's own windows that may still be on the screen.
std::vector<HWND> OwnWindows() {
    std::vector<HWND> windows;
    if (!Screen) return windows;
    for (int i = 0; i < Screen->FormCount(); ++i) {
        TCustomForm* f = Screen->Forms(i);
        if (f && f->HandleAllocated()) windows.push_back(f->Handle());
    }
    return windows;
}

}  // namespace

bool TASGScreenCapture::IsOwnWindow(HWND wnd) {
    const std::vector<HWND> own = OwnWindows();
    const HWND top = MyGetTopLevelWindow(wnd);
    return std::find(own.begin(), own.end(), wnd) != own.end() || std::find(own.begin(), own.end(), top) != own.end();
}

TASGScreenCapture::TASGScreenCapture(TComponent* AOwner)
    : TComponent(AOwner), bitmap_(std::make_unique<TBitmap>()), alphaMask_(std::make_unique<TBitmap>()) {
    bitmap_->SetPixelFormat(pf32bit);
    alphaMask_->SetPixelFormat(pf32bit);
    CurtainForm = nullptr;
}

TASGScreenCapture::~TASGScreenCapture() {
    if (CurtainForm) {
        CurtainForm->Free();
        CurtainForm = nullptr;
    }
}

bool TASGScreenCapture::HasAlphaMask() const { return alphaMask_->Width() != 0; }

void TASGScreenCapture::PumpFor(int ms) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    do {
        if (Application) Application->ProcessMessages();
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        if (left.count() <= 0) break;
        Sleep(uint32_t(std::min<long long>(left.count(), 10)));
    } while (true);
}

// ---- the shared sequences ----------------------------------------------------------------

bool TASGScreenCapture::WaitDelay() { return SleepUnlessEnding(delay_); }

bool TASGScreenCapture::CommonStart() {
    bitmap_->SetSize(0, 0);
    alphaMask_->SetSize(0, 0);
    lastCaptureError_ = "";
    if (minimize_ && Application) {
        Application->Minimize();
        // The window manager unmaps asynchronously; a grab before that photographs us.
        Desk().WaitUntilUnmapped(OwnWindows());
    }
    if (!WaitDelay()) return false;
    // The wait handled no events: a change of the screen it slept through counts now.
    HxCatchUpWithScreen();
    return true;
}

void TASGScreenCapture::RestoreIfMinimized() {
    if (minimize_ && Application) Application->Restore();
}

TBitmap* TASGScreenCapture::FinishWithoutRestore() {
    auto result = std::make_unique<TBitmap>();
    result->SetPixelFormat(pf32bit);
    result->Assign(bitmap_.get());
    if (auto_) CopyToClipboard();
    FireEvent(this, OnCapture, this);
    return result.release();
}

TBitmap* TASGScreenCapture::CommonFinish() {
    TBitmap* result = nullptr;
    try {
        result = FinishWithoutRestore();
    } catch (...) {
        RestoreIfMinimized();
        throw;
    }
    RestoreIfMinimized();
    return result;
}

TBitmap* TASGScreenCapture::CommonCancel() {
    bitmap_->SetSize(0, 0);
    FailWith("cancel");
    return nullptr;
}

void TASGScreenCapture::FailWith(const AnsiString& error, bool keepExisting) {
    if (!keepExisting || lastCaptureError_.IsEmpty()) lastCaptureError_ = error;
    try {
        FireEvent(this, OnCaptureError, this);
    } catch (...) {
        RestoreIfMinimized();
        throw;
    }
    RestoreIfMinimized();
}

void TASGScreenCapture::CopyToClipboard() { Clipboard()->Assign(bitmap_.get()); }

// Sizes Bitmap itself, reusing its buffer, so callers need not size it first.
bool TASGScreenCapture::GrabScreenIntoBitmap(const TRect& r) {
    const TPixelFormat format = bitmap_->PixelFormat();
    const bool ok = Desk().GrabScreen(r, *bitmap_);
    if (!ok) bitmap_->SetSize(r.Width(), r.Height());
    if (format != pf32bit && format != pfDevice) bitmap_->SetPixelFormat(format);
    return ok;
}

void TASGScreenCapture::RecordForegroundWindow(const TPoint& origin) {
    const HWND fg = Desk().GetForegroundWindow();
    TRect r;
    if (fg == 0 || !MyAeroCompatibleGetWindowRect(fg, r, true)) r = TRect();
    objectHwnd_ = fg;
    objectLeft_ = r.Left - origin.x;
    objectTop_ = r.Top - origin.y;
    objectWidth_ = r.Width();
    objectHeight_ = r.Height();
}

void TASGScreenCapture::DrawCursorInto(const TPoint& origin, CursorRule rule) {
    auto& d = Desk();
    TPoint pos;
    desktop::CursorImage cursor;
    if (!d.GetCursorPos(pos) || !d.GetCursorImage(cursor)) return;
    const int x = pos.x - origin.x;
    const int y = pos.y - origin.y;
    const int w = bitmap_->Width();
    const int h = bitmap_->Height();
    switch (rule) {
        case CursorRule::Desktop:
            if (!(x > 0 && y > 0 && x < w - 16 && y < h - 16)) return;
            break;
        case CursorRule::Window:
            if (!(x >= 0 && x <= w && y >= 0 && y <= h)) return;
            break;
        case CursorRule::Unchecked:
            break;
    }
    if (bitmap_->PixelFormat() != pf32bit) return;
    desktop::DrawCursorImage(cursor, *bitmap_, x, y);
}

// ---- desktop captures ----------------------------------------------------------------------

// The screen as it is at the grab: a change of its size during the grab (which a screen made
// smaller answers with black beyond its new edge) is grabbed again at the new size, a few
// times at most.
template <typename Area>
TRect TASGScreenCapture::GrabScreenAsItIs(Area area) {
    constexpr int kAttempts = 3;
    TRect r;
    for (int attempt = 1;; ++attempt) {
        const uint32_t stamp = HxCatchUpWithScreen();
        r = area();
        GrabScreenIntoBitmap(r);
        if (attempt == kAttempts || HxCatchUpWithScreen() == stamp) return r;
    }
}

TBitmap* TASGScreenCapture::CaptureWholeDesktop() {
    if (!CommonStart()) return CommonCancel();
    const TRect desk = GrabScreenAsItIs([] {
        TRect all;
        MyGetAvailableScreenBoundries(all);
        return all;
    });
    RecordForegroundWindow(desk.TopLeft());
    objectRLeft_ = desk.Left;
    objectRTop_ = desk.Top;
    objectRWidth_ = desk.Width();
    objectRHeight_ = desk.Height();
    if (showCursor_) DrawCursorInto(desk.TopLeft(), CursorRule::Desktop);
    return CommonFinish();
}

TBitmap* TASGScreenCapture::SpeedCaptureDesktop() {
    if (!CommonStart()) return CommonCancel();
    const TRect r = GrabScreenAsItIs([this] {
        TPoint cursor;
        Desk().GetCursorPos(cursor);
        const int count = Screen ? Screen->MonitorCount() : 0;
        const int n =
            (monitorNum_ >= 0 && monitorNum_ <= count - 1) ? monitorNum_ : HxSafeMonitorNumFromPoint(cursor);
        THxMonitorRecord m;
        HxScreenMonitors(n, m);
        return Bounds(m.Left, m.Top, m.Width, m.Height);
    });
    RecordForegroundWindow(r.TopLeft());
    objectRLeft_ = r.Left;
    objectRTop_ = r.Top;
    objectRWidth_ = r.Width();
    objectRHeight_ = r.Height();
    if (showCursor_) DrawCursorInto(r.TopLeft(), CursorRule::Desktop);
    return CommonFinish();
}

// ---- composition and theme helpers -----------------------------------------------------------

bool TASGScreenCapture::MyAeroCompatibleGetWindowRect(HWND wnd, TRect& r, bool allowComposition) {
    auto& d = Desk();
    if (allowComposition && IsVista() && d.GetParent(wnd) == 0 && d.IsCompositionEnabled() &&
        d.GetExtendedFrameBounds(wnd, r))
        return true;
    return d.GetWindowRect(wnd, r);
}

int TASGScreenCapture::DSiDwmEnableComposition(int) { return 1; }

int TASGScreenCapture::DSiDwmIsCompositionEnabled(bool& enabled) {
    enabled = Desk().IsCompositionEnabled();
    return 0;
}

bool TASGScreenCapture::DSiAeroEnable() { return DSiDwmEnableComposition(1) == 0; }

// Without a switch the answer is "done", as where the entry point is missing.
bool TASGScreenCapture::DSiAeroDisable() { return true; }

bool TASGScreenCapture::DSiAeroIsEnabled() {
    bool enabled = false;
    return DSiDwmIsCompositionEnabled(enabled) == 0 && enabled;
}

void TASGScreenCapture::ProgramaticallyRemoveThemeFromControl(HWND, bool) {}
