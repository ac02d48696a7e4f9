// Window captures of TASGScreenCapture: the foreground window, a window by handle or by
// control, and the Deluxe capture with its margin, shift and transparency curtain.

#include "capture/CurtainFormunit.h"
#include "capture/Pixelformatfix.h"
#include "capture/ZIDCapture.h"
#include "platform/desktop/Desktop.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"
#include "platform/ui/Application.h"
#include "platform/ui/Control.h"
#include "platform/ui/Dialogs.h"

#include <algorithm>
#include <cmath>

namespace {

desktop::IDesktop& Desk() { return desktop::Desktop::Current(); }

// What a 16000-byte WM_GETTEXT buffer holds at most.
AnsiString WindowTitle(HWND wnd) {
    AnsiString title = Desk().GetWindowText(wnd);
    if (title.Length() > 15999) title = title.SubString(1, 15999);
    return title;
}

TBitmap* EmptyBitmap() {
    auto* b = new TBitmap();
    b->SetPixelFormat(pf32bit);
    return b;
}

// The client area of a window on the screen.
TRect ClientRectOnScreen(HWND wnd) {
    TRect r;
    if (!Desk().GetClientRect(wnd, r)) return TRect();
    TPoint origin(0, 0);
    Desk().ClientToScreen(wnd, origin);
    OffsetRect(r, origin.x, origin.y);
    return r;
}

}  // namespace

void TASGScreenCapture::SetWindowObject(HWND wnd, const TRect& r) {
    objectHwnd_ = wnd;
    objectLeft_ = objectTop_ = 0;
    objectWidth_ = r.Width();
    objectHeight_ = r.Height();
    bitmap_->SetSize(r.Width(), r.Height());
    objectRLeft_ = r.Left;
    objectRTop_ = r.Top;
    objectRWidth_ = bitmap_->Width();
    objectRHeight_ = bitmap_->Height();
}

// A window that was closed, hidden or minimised while the capture waited (its delay) has
// nothing to show: the capture fails and says so, where an empty picture, or the desktop
// where the window was, would end it without a word. The program's own windows paint
// themselves wherever they are.
bool TASGScreenCapture::WindowWent(HWND wnd) {
    if (wnd == 0) return false;
    auto& d = Desk();
    if (!d.IsWindow(wnd)) {
        FailWith(kWindowWentError);
        return true;
    }
    if ((!d.IsWindowVisible(wnd) || d.IsIconic(wnd)) && !IsOwnWindow(wnd)) {
        FailWith(kWindowHiddenError);
        return true;
    }
    return false;
}

// The screen has no pixels beyond the desktop: a copy of a window that reaches past it takes
// the part that is on the screen, rather than showing black for what never was there.
void TASGScreenCapture::GrabWindowFromScreen(HWND wnd, TRect& r) {
    TRect desk;
    MyGetAvailableScreenBoundries(desk);
    IntersectRect(r, r, desk);
    SetWindowObject(wnd, r);
    GrabScreenIntoBitmap(r);
}

TBitmap* TASGScreenCapture::CaptureActiveWindow() {
    if (!CommonStart()) return CommonCancel();
    auto& d = Desk();
    const HWND wnd = d.GetForegroundWindow();
    if (tryAlternateVistaDcGrab_ && (wnd == 0 || !d.IsWindow(wnd))) ShowMessage("error with getdcex");
    TRect r;
    if (wnd == 0 || !MyAeroCompatibleGetWindowRect(wnd, r, true)) r = TRect();
    SetWindowObject(wnd, r);
    if (tryAlternateVistaDcGrab_) {
        bitmap_->Canvas()->Brush()->SetColor(clWhite);
        bitmap_->Canvas()->FillRect(Rect(0, 0, bitmap_->Width(), bitmap_->Height()));
        TryPrintWindow(wnd, bitmap_.get());
    } else if (!(doTryPrintWindow_ && TryPrintWindow(wnd, bitmap_.get()))) {
        // The window's device context starts at the visible frame's corner here, so the
        // picture is not shifted by the invisible margins of a client-side frame.
        GrabWindowFromScreen(wnd, r);
    }
    if (showCursor_) DrawCursorInto(r.TopLeft(), CursorRule::Unchecked);
    return CommonFinish();
}

TBitmap* TASGScreenCapture::CaptureObjectByHWND(HWND wnd, AnsiString& title, bool clientAreaOnly) {
    if (!CommonStart()) return CommonCancel();
    if (WindowWent(wnd)) return nullptr;
    if (wnd == 0) {
        TBitmap* empty = EmptyBitmap();
        FailWith("NULL Handle for capturing", true);
        return empty;
    }
    title = WindowTitle(wnd);
    TRect r;
    if (clientAreaOnly) r = ClientRectOnScreen(wnd);
    else if (!MyAeroCompatibleGetWindowRect(wnd, r, true)) r = TRect();
    SetWindowObject(wnd, r);
    // A window prints itself from its frame's corner: only the whole window can use it.
    if (!(doTryPrintWindow_ && !clientAreaOnly && TryPrintWindow(wnd, bitmap_.get()))) GrabWindowFromScreen(wnd, r);
    if (showCursor_) DrawCursorInto(r.TopLeft(), CursorRule::Window);
    return CommonFinish();
}

TBitmap* TASGScreenCapture::CaptureObjectByTControlp(TControl* control, AnsiString& title) {
    bitmap_->SetSize(0, 0);
    alphaMask_->SetSize(0, 0);
    lastCaptureError_ = "";
    const TPoint p = control ? control->ClientToScreen(TPoint(0, 0)) : TPoint(0, 0);
    const HWND wnd = control ? Desk().WindowFromPoint(p) : 0;
    return CaptureObjectByHWND(wnd, title, false);
}

// ---- the Deluxe capture ---------------------------------------------------------------------

namespace {

constexpr int kCurtainMargin = 5;
constexpr int kCurtainPauseMs = 100;
constexpr int kPollStepMs = 100;
constexpr int kPollLimitMs = 1000;
constexpr int kEdgeExtra = 16;

}  // namespace

TBitmap* TASGScreenCapture::CaptureObjectByHWNDDeluxe(HWND wnd, int getTitle, AnsiString& title, int clientAreaOnly,
                                                      int tryComposition, int useWindowDc, int margin,
                                                      int skipCompositionCheck, int flashDelay) {
    auto& d = Desk();
    bool composition = tryComposition != 0;
    if (composition && !skipCompositionCheck) composition = IsVista() && DSiAeroIsEnabled();
    if (!composition) margin = 0;

    if (!CommonStart()) return CommonCancel();
    if (wnd == 0) wnd = d.GetForegroundWindow();
    if (WindowWent(wnd)) return nullptr;
    if (wnd == 0) {
        TBitmap* empty = EmptyBitmap();
        FailWith("NULL Handle for capturing", true);
        return empty;
    }
    int m = margin;
    if (!MyIsTopLevelWindow(wnd) && disableAeroMarginForNonTops_) m = 0;
    if (getTitle) title = WindowTitle(wnd);

    auto readRect = [&] {
        TRect r;
        if (clientAreaOnly) r = ClientRectOnScreen(wnd);
        else if (!MyAeroCompatibleGetWindowRect(wnd, r, true)) r = TRect();
        return r;
    };
    TRect r = readRect();
    const int edge = m != 0 ? m + kEdgeExtra : 0;

    TRect area;
    const HWND topLevel = MyGetTopLevelWindow(wnd);
    bool moved = false;
    TRect oldRect;
    if (composition) {
        MyGetAvailableScreenBoundriesMonitorSpecific(HxSafeMonitorNumFromPoint(TPoint(r.Left + 1, r.Top + 1)), area);
        if (area.Width() < r.Width() + 2 * edge || area.Height() < r.Height() + 2 * edge) {
            m = 0;
        } else {
            const TPoint shift = DeluxeShift(r, area, edge);
            if (shift.x != 0 || shift.y != 0) {
                // The top-level window moves (a control inside it moves with it), by the
                // shift of the rectangle read, so a visible frame smaller than the window
                // rectangle lands where it was computed to.
                OffsetRect(r, shift.x, shift.y);
                moved = d.GetWindowRect(topLevel, oldRect);
                if (moved) d.MoveWindowDeluxe(topLevel, oldRect.Left + shift.x, oldRect.Top + shift.y);
                PumpFor(flashDelay);
                r = readRect();
            }
        }
    }
    lastExtraMargin_ = m;
    InflateRect(r, m, m);
    if (composition) IntersectRect(r, r, area);

    SetWindowObject(wnd, r);

    auto moveBack = [&] {
        if (moved) d.MoveWindowDeluxe(topLevel, oldRect.Left, oldRect.Top);
        moved = false;
    };

    if (useWindowDc && !composition) {
        if (!(doTryPrintWindow_ && !clientAreaOnly && TryPrintWindow(wnd, bitmap_.get()))) GrabWindowFromScreen(wnd, r);
    } else if (composition) {
        if (!CurtainGrab(r, wnd, flashDelay)) {
            RemoveColorBackgroundBehindWindow();
            moveBack();
            bitmap_->SetSize(0, 0);
            FailWith("BitBlt Error.");
            return nullptr;
        }
    } else {
        GrabWindowFromScreen(wnd, r);
    }
    if (showCursor_) DrawCursorInto(r.TopLeft(), CursorRule::Window);

    TBitmap* result = nullptr;
    try {
        result = FinishWithoutRestore();
    } catch (...) {
        moveBack();
        RestoreIfMinimized();
        throw;
    }
    moveBack();
    RestoreIfMinimized();
    return result;
}

TPoint TASGScreenCapture::DeluxeShift(const TRect& r, const TRect& area, int edge) {
    auto axis = [](int areaLow, int areaHigh, int low, int high, int d) {
        int shift = areaLow - (low - d);
        if (shift <= 0) {
            shift = areaHigh - (high + d);
            if (shift > 0) shift = 0;
        }
        return shift;
    };
    return TPoint(axis(area.Left, area.Right, r.Left, r.Right, edge), axis(area.Top, area.Bottom, r.Top, r.Bottom, edge));
}

bool TASGScreenCapture::CurtainGrab(const TRect& r, HWND wnd, int flashDelay) {
    // Polls until the picture shows more than the curtain's colour, or the limit passed;
    // the white poll counts its step before the test.
    auto poll = [&](int grey, bool countFirst) {
        bool ok = false;
        for (int t = flashDelay;;) {
            ok = GrabScreenIntoBitmap(r);
            bitmap_->SetPixelFormat(pf32bit);
            if (ok && VerifyBitmapNotSolid(bitmap_.get(), grey)) break;
            if (countFirst) t += kPollStepMs;
            if (t > kPollLimitMs) break;
            if (!countFirst) t += kPollStepMs;
            PumpFor(kPollStepMs);
        }
        return ok;
    };
    DoPutSingleColorBackgroundBehindWindowAndRepaintWindow(r.Left, r.Top, r.Width(), r.Height(), 0, wnd,
                                                           kCurtainMargin, kCurtainPauseMs);
    PumpFor(flashDelay);
    if (!poll(0, false)) return false;
    alphaMask_->Assign(bitmap_.get());
    DoPutSingleColorBackgroundBehindWindowAndRepaintWindow(r.Left, r.Top, r.Width(), r.Height(), 255, wnd,
                                                           kCurtainMargin, kCurtainPauseMs);
    PumpFor(flashDelay);
    if (!poll(255, true)) return false;
    DoMergeWhiteImageIntoBlackExtractTransparency(bitmap_.get(), alphaMask_.get());
    RemoveColorBackgroundBehindWindow();
    return true;
}

void TASGScreenCapture::DoPutSingleColorBackgroundBehindWindowAndRepaintWindow(int left, int top, int width,
                                                                               int height, int greyLevel, HWND wnd,
                                                                               int curtainMargin, int pauseMs) {
    if (!CurtainForm) Application->CreateForm(CurtainForm);
    const int g = std::clamp(greyLevel, 0, 255);
    CurtainForm->SetPosSizeColorBehindObj(left, top, width, height, TColor(g | (g << 8) | (g << 16)), wnd,
                                          curtainMargin);
    PumpFor(pauseMs);
}

void TASGScreenCapture::RemoveColorBackgroundBehindWindow() {
    if (CurtainForm) CurtainForm->Hide();
}

// ---- transparency from two pictures -----------------------------------------------------------

namespace {

// A channel seen in front of white, with the pixel's alpha taken out: 255 + 255 (v - 255) /
// alpha, rounded, for every alpha and value, worked out once rather than per pixel. Values
// darker than the alpha allows come from no real pair of pictures; they stay in range.
class Unblend {
public:
    Unblend() {
        for (int a = 1; a < 255; ++a)
            for (int v = 0; v < 256; ++v)
                table_[a][v] = uint8_t(std::clamp(std::nearbyint(255.0 + 255.0 * (v - 255) / a), 0.0, 255.0));
    }
    uint8_t operator()(int alpha, uint8_t v) const { return table_[alpha][v]; }

private:
    uint8_t table_[255][256] = {};
};

}  // namespace

void TASGScreenCapture::DoMergeWhiteImageIntoBlackExtractTransparency(TBitmap* white, TBitmap* black) {
    static const Unblend unblend;
    white->SetPixelFormat(pf32bit);
    black->SetPixelFormat(pf32bit);
    if (white->Width() != black->Width() || white->Height() != black->Height() || white->Width() == 0 ||
        white->Height() == 0) {
        black->SetSize(0, 0);
        return;
    }
    bool found = false;
    const int width = white->Width(), height = white->Height();
    for (int y = 0; y < height; ++y) {
        uint8_t* w = white->ScanLine(y);
        uint8_t* k = black->ScanLine(y);
        for (int x = 0; x < width; ++x, w += 4, k += 4) {
            const int alpha = std::min(
                std::max({int(k[0]) - int(w[0]), int(k[1]) - int(w[1]), int(k[2]) - int(w[2])}) + 255, 255);
            if (alpha == 0) {
                w[0] = w[1] = w[2] = 0;
                found = true;
            } else if (alpha < 255) {
                for (int c = 0; c < 3; ++c) w[c] = unblend(alpha, w[c]);
                found = true;
            }
            k[2] = uint8_t(alpha);
        }
    }
    white->PixelsChanged();
    black->PixelsChanged();
    if (!found) black->SetSize(0, 0);
}

bool TASGScreenCapture::VerifyBitmapNotSolid(TBitmap* bitmap, int grey) {
    if (!bitmap || bitmap->Empty()) return false;
    return !AllPixelsRGB(*bitmap, uint32_t(grey & 0xFF) * 0x010101u);
}
