// The auto-scroll capture of TASGScreenCapture: scroll a window through, find how far each
// view moved, stitch the views.
//
// Another program's scroll position cannot be read on X, so a pass ends only when a step
// leaves the view unchanged, and the position is not put back afterwards. Scroll steps are
// synthetic input: keys go to the focused window (the capture focuses it), wheel notches to
// the window under the pointer, so each notch moves the pointer into the window and parks
// it outside the picture again.

#include "capture/AutoScrollSearch.h"
#include "capture/CaptureObjectHighlight.h"
#include "capture/CaptureTheObject.h"
#include "capture/Pixelformatfix.h"
#include "capture/ZIDCapture.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Threads.h"
#include "platform/desktop/Desktop.h"
#include "platform/desktop/VirtualKeys.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"
#include "platform/ui/Application.h"
#include "platform/ui/Control.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/SystemMetrics.h"

#include <cstring>
#include <memory>
#include <vector>

int GlobalSleepingTime = 20;
int MinGlobalSleepingTime = 20;
int MaxGlobalSleepingTime = 100;

namespace {

desktop::IDesktop& Desk() { return desktop::Desktop::Current(); }

// Where the pointer waits while views are grabbed: outside the desktop (the server keeps it
// at the nearest corner).
TPoint ParkingPlace() {
    TRect desk;
    MyGetAvailableScreenBoundries(desk);
    return TPoint(desk.Left - 10, desk.Top - 10);
}

// One notch with the pointer in the middle of the window.
void WheelNotch(HWND wnd, int delta, bool horizontal) {
    TRect r;
    if (!Desk().GetWindowRect(wnd, r)) return;
    TASGScreenCapture::WheelAt(TPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2), delta, horizontal);
}

void KeyStroke(uint8_t vk) {
    TASGScreenCapture::SimulateKeyDown(vk);
    TASGScreenCapture::SimulateKeyUp(vk);
}

// Copies source (its whole size) into target at (x, y), rows as memory.
void PasteRows(const TBitmap& source, TBitmap& target, int x, int y) {
    const int w = std::min(source.Width(), target.Width() - x);
    for (int row = 0; row < source.Height() && y + row < target.Height(); ++row)
        if (w > 0) std::memcpy(target.ScanLine(y + row) + size_t(x) * 4, source.ScanLine(row), size_t(w) * 4);
}

}  // namespace

// ---- line tests and the overlap search --------------------------------------------------------

bool TASGScreenCapture::BitmapLineIsBlank(TBitmap* bmp, int line, bool vertical) {
    try {
        return autoscroll::LineIsBlank(*bmp, line, vertical);
    } catch (const Exception& e) {
        ShowMessage("Exception error raised in BitmapLineIsBlank, with message : " + e.Message);
        return false;
    }
}

bool TASGScreenCapture::BitmapLineMatch(TBitmap* a, TBitmap* b, int line1, int line2, bool vertical) {
    try {
        return autoscroll::LineMatch(*a, *b, line1, line2, vertical);
    } catch (const Exception& e) {
        ShowMessage("Exception error raised in BitmapLineMatch, with message : " + e.Message);
        return false;
    }
}

bool TASGScreenCapture::IsBlankBitmap(TBitmap* bmp, int width, int height) {
    return autoscroll::IsBlank(*bmp, width, height);
}

int TASGScreenCapture::LocateOverLapPositionScroll(TBitmap* previous, TBitmap* current, int width, int height,
                                                   bool vertical) {
    return autoscroll::LocateOverlap(*previous, *current, width, height, vertical);
}

int TASGScreenCapture::LocateOverLapPositionVerticalScroll(TBitmap* previous, TBitmap* current, int width,
                                                           int height) {
    return LocateOverLapPositionScroll(previous, current, width, height, true);
}

int TASGScreenCapture::LocateOverLapPositionHorizontalScroll(TBitmap* previous, TBitmap* current, int width,
                                                             int height) {
    return LocateOverLapPositionScroll(previous, current, width, height, false);
}

void TASGScreenCapture::MarkDc(TCanvas* canvas, int x, int y, int width, int height) {
    canvas->Brush()->SetStyle(bsSolid);
    canvas->Brush()->SetColor(clBlack);
    canvas->FillRect(Bounds(x, y, width, height));
}

namespace {
// The band of columns (or rows) a marker is looked for in: away from the edges when there is
// room.
void MarkerBand(int extent, int start, int& first, int& last) {
    if (extent > 110) first = 50, last = extent - 51;
    else if (extent > 50) first = 20, last = extent - 21;
    else first = start, last = extent - 1;
}
}  // namespace

int TASGScreenCapture::LocateMarkerOffsetVertical(TBitmap* bmp, int width, int endRow, int startColumn,
                                                  int startRow) {
    int first = 0, last = 0;
    MarkerBand(width, startColumn, first, last);
    for (int y = std::max(startRow, 0); y < endRow && y < bmp->Height(); ++y)
        for (int x = std::max(first, 0); x <= last && x < bmp->Width(); ++x)
            if ((bmp->PixelRGB(x, y) & 0xFFFFFF) != 0) return y;
    return endRow;
}

int TASGScreenCapture::LocateMarkerOffsetHorizontal(TBitmap* bmp, int endColumn, int height, int startColumn,
                                                    int startRow) {
    int first = 0, last = 0;
    MarkerBand(height, startRow, first, last);
    for (int x = std::max(startColumn, 0); x < endColumn && x < bmp->Width(); ++x)
        for (int y = std::max(first, 0); y <= last && y < bmp->Height(); ++y)
            if ((bmp->PixelRGB(x, y) & 0xFFFFFF) != 0) return x;
    return endColumn;
}

// ---- rules ----------------------------------------------------------------------------------

void TASGScreenCapture::ParseDelimited(TStrings* list, const AnsiString& text, char delimiter) {
    autoscroll::ParseDelimited(list, text, delimiter);
}

int TASGScreenCapture::CalcWindowExceptions(const AnsiString& className, const AnsiString& rules, int& left,
                                            int& top, int& right, int& bottom, int& method, bool& blankStop,
                                            AnsiString& flags) {
    autoscroll::Rule rule;
    rule.Method = method;
    rule.BlankStop = blankStop;
    rule.Flags = flags;
    const int index = autoscroll::FindRule(className, rules, HX_GetSystemMetrics_XVScroll(),
                                           HX_GetSystemMetrics_YHScroll(), rule);
    if (index < 0) return -1;
    left = rule.Left;
    top = rule.Top;
    right = rule.Right;
    bottom = rule.Bottom;
    method = rule.Method;
    blankStop = rule.BlankStop;
    flags = rule.Flags;
    return index;
}

int TASGScreenCapture::HX_GetSystemMetrics_YHScroll() { return GetSystemMetrics(SM_CYHSCROLL); }
int TASGScreenCapture::HX_GetSystemMetrics_XVScroll() { return GetSystemMetrics(SM_CXVSCROLL); }

// ---- synthetic input and scroll steps -------------------------------------------------------

void TASGScreenCapture::SimulateKeyDown(uint8_t vk) { Desk().KeyEvent(vk, true); }
void TASGScreenCapture::SimulateKeyUp(uint8_t vk) { Desk().KeyEvent(vk, false); }

void TASGScreenCapture::SimulateMouseEvent(int code) {
    if (code == 34) Desk().MouseWheel(-120, false);
    else if (code == 33) Desk().MouseWheel(120, false);
}

void TASGScreenCapture::WheelAt(const TPoint& where, int delta, bool horizontal) {
    Desk().SetCursorPos(where);
    Desk().MouseWheel(delta, horizontal);
    Desk().SetCursorPos(ParkingPlace());
}

void TASGScreenCapture::KeyAt(const TPoint& where, uint8_t vk) {
    Desk().SetCursorPos(where);
    SimulateKeyDown(vk);
    SimulateKeyUp(vk);
    Desk().SetCursorPos(ParkingPlace());
}

void TASGScreenCapture::ScrollStep(HWND wnd, int method, bool repaint, bool vertical, bool forward) {
    using namespace desktop;
    bool sent = true;
    switch (method) {
        case 0:
            if (vertical) KeyStroke(forward ? VK_NEXT : VK_PRIOR);
            else WheelNotch(wnd, forward ? 120 : -120, true);
            break;
        case 1:
            WheelNotch(wnd, forward == vertical ? -120 : 120, !vertical);
            break;
        case 2:
            KeyStroke(vertical ? (forward ? VK_NEXT : VK_PRIOR) : (forward ? VK_RIGHT : VK_LEFT));
            break;
        case 3:
            if (vertical) KeyStroke(forward ? VK_DOWN : VK_UP);
            else if (forward) KeyStroke(VK_RIGHT);
            else sent = false;
            break;
        default:
            if (vertical) WheelNotch(wnd, forward ? -120 : 120, false);
            else sent = false;
            break;
    }
    if (sent && repaint) InducePartialRepaint(wnd);
}

void TASGScreenCapture::ScrollWindow_OneDown(HWND wnd, int method, bool repaint) {
    ScrollStep(wnd, method, repaint, true, true);
}
void TASGScreenCapture::ScrollWindow_OneUp(HWND wnd, int method, bool repaint) {
    ScrollStep(wnd, method, repaint, true, false);
}
void TASGScreenCapture::ScrollWindow_OneRight(HWND wnd, int method, bool repaint) {
    ScrollStep(wnd, method, repaint, false, true);
}
void TASGScreenCapture::ScrollWindow_OneLeft(HWND wnd, int method, bool repaint) {
    ScrollStep(wnd, method, repaint, false, false);
}

void TASGScreenCapture::ScrollWindow_FullTop(HWND wnd, int method, bool) {
    for (int i = 0; i < 100; ++i) {
        ScrollWindow_OneUp(wnd, 0, false);
        ScrollWindow_OneUp(wnd, 1, false);
    }
    KeyStroke(desktop::VK_HOME);  // the top of the scroll range
    ScrollWindow_OneUp(wnd, 0, false);
    if (method >= 2) KeyStroke(desktop::VK_HOME);
    InducePartialRepaint(wnd);
}

void TASGScreenCapture::ScrollWindow_FullLeft(HWND wnd, int method, bool) {
    for (int i = 0; i < 100; ++i) ScrollWindow_OneLeft(wnd, method, false);
    InducePartialRepaint(wnd);
}

void TASGScreenCapture::InducePartialRepaint(HWND) {
    if (Application) Application->ProcessMessages();
    if (GlobalSleepingTime > 0) PumpFor(GlobalSleepingTime);
}

void TASGScreenCapture::ForceWinRectRedraw(HWND wnd) { InducePartialRepaint(wnd); }

HWND TASGScreenCapture::LetUserPicksWindowHandle() {
    CaptureObjectHighlight::ForceMonitorNum = monitorNum_;
    Application->CreateForm(CaptureObjectHighlightForm);
    Application->CreateForm(CaptureObjectForm);
    HWND picked = 0;
    try {
        if (CaptureObjectForm->ShowModal() == mrOk) {
            TPoint p;
            Desk().GetCursorPos(p);
            picked = Desk().WindowFromPoint(p);
        }
    } catch (...) {
        CaptureObjectForm->Free();
        CaptureObjectForm = nullptr;
        CaptureObjectHighlightForm->Free();
        CaptureObjectHighlightForm = nullptr;
        throw;
    }
    CaptureObjectForm->Free();
    CaptureObjectForm = nullptr;
    CaptureObjectHighlightForm->Free();
    CaptureObjectHighlightForm = nullptr;
    return picked;
}

// ---- the capture ----------------------------------------------------------------------------

TBitmap* TASGScreenCapture::CaptureObjectByTControlp_AutoScroll(TControl* control, int scrollMethod,
                                                                const AnsiString& rules) {
    bitmap_->SetSize(0, 0);
    alphaMask_->SetSize(0, 0);
    lastCaptureError_ = "";
    const HWND wnd = control ? Desk().WindowFromPoint(control->ClientToScreen(TPoint(0, 0))) : 0;
    return CaptureObjectByHWND_AutoScroll(wnd, scrollMethod, rules);
}

TBitmap* TASGScreenCapture::CaptureObjectByHWND_AutoScroll(HWND wnd, int, const AnsiString& rules) {
    autoScrollCancel_ = false;
    if (delay_ < 1000) delay_ = 1000;  // the window needs time to come forward; the raise is kept
    if (!CommonStart()) return CommonCancel();

    if (wnd == 0) wnd = LetUserPicksWindowHandle();
    objectHwnd_ = wnd;
    if (wnd == 0) {
        FailWith("cancel");
        auto empty = std::make_unique<TBitmap>();
        empty->SetPixelFormat(pf32bit);
        return empty.release();
    }

    TRect client, window;
    if (!Desk().GetClientRect(wnd, client) || !MyAeroCompatibleGetWindowRect(wnd, window, true)) {
        FailWith("Failed to GetWindowRect");
        auto empty = std::make_unique<TBitmap>();
        empty->SetPixelFormat(pf32bit);
        return empty.release();
    }

    TPoint mouse;
    Desk().GetCursorPos(mouse);
    // Every way out puts the application and the pointer back, exceptions included.
    struct Restorer {
        TASGScreenCapture* self;
        TPoint mouse;
        ~Restorer() {
            self->RestoreIfMinimized();
            Desk().SetCursorPos(mouse);
        }
    } restorer{this, mouse};

    window.Left += 2;
    window.Top += 2;
    client.Left += 2;
    client.Top += 2;
    Desk().SetCursorPos(ParkingPlace());
    Desk().SetForegroundWindow(wnd);
    client.Bottom -= 1;
    const int frameWidth = window.Width() - client.Width();
    const int frameHeight = window.Height() - client.Height();

    int method = 1;
    int cutLeft = 0, cutTop = 0, cutRight = 0, cutBottom = 0;
    bool blankStop = false;
    AnsiString flags;
    const AnsiString className = Desk().GetClassName(wnd);
    TRect q;
    int extraHeight = 0;
    if (CalcWindowExceptions(className, rules, cutLeft, cutTop, cutRight, cutBottom, method, blankStop, flags) >= 0) {
        q = TRect(window.Left + cutLeft, window.Top + cutTop, window.Right - cutRight, window.Bottom - cutBottom);
    } else if (className == "Internet Explorer_Server") {
        q = TRect(window.Left, window.Top, window.Right - (HX_GetSystemMetrics_XVScroll() + frameWidth + 2),
                  window.Bottom - (HX_GetSystemMetrics_YHScroll() + frameHeight + 1));
        extraHeight = HX_GetSystemMetrics_YHScroll();
    } else if (className == "MozillaWindowClass") {
        q = window;
        method = 3;
    } else {
        q = TRect(window.Left, window.Top, window.Right - frameWidth, window.Bottom - frameHeight);
    }

    // Every view is grabbed from the screen, which shows nothing beyond the desktop.
    TRect desk;
    MyGetAvailableScreenBoundries(desk);
    IntersectRect(q, q, desk);
    const int w = q.Width(), h = q.Height();
    SetObjectRRect(q);
    GlobalSleepingTime = MinGlobalSleepingTime;
    if (w <= 0 || h <= 0) return nullptr;

    return RunAutoScroll(wnd, q, method, extraHeight);
}

int TASGScreenCapture::ScrollPass(HWND wnd, const TRect& q, int method, bool vertical, std::vector<int>& offsets,
                                  TBitmap& previous) {
    const int stepLimit = method == 0 ? 200 : 500;
    const int idleLimit = method == 0 ? 50 : 200;
    const int w = q.Width(), h = q.Height();
    ScrollWindow_FullLeft(wnd, method, true);
    ScrollWindow_FullTop(wnd, method, true);
    offsets.assign(1, 0);
    int last = 0;
    TBitmap view;
    Desk().GrabScreen(q, *bitmap_);
    previous.Assign(bitmap_.get());
    for (int i = 1;; ++i) {
        if (autoScrollCancel_) break;
        if (vertical) ScrollWindow_OneDown(wnd, method, true);
        else ScrollWindow_OneRight(wnd, method, true);
        Desk().GrabScreen(q, view);
        // The view XOR the one before is black where nothing changed.
        for (int y = 0; y < h && y < view.Height(); ++y) {
            auto* a = reinterpret_cast<uint32_t*>(bitmap_->ScanLine(y));
            const auto* b = reinterpret_cast<const uint32_t*>(view.ScanLine(y));
            for (int x = 0; x < w && x < view.Width(); ++x) a[x] ^= b[x];
        }
        if (IsBlankBitmap(bitmap_.get(), w, h)) {
            last = i - 1;
            break;
        }
        bitmap_->Assign(&view);
        const int overlap = LocateOverLapPositionScroll(&previous, bitmap_.get(), w, h, vertical);
        previous.Assign(bitmap_.get());
        if (overlap > 0) last = i;
        offsets.push_back(overlap);
        if (i - last > idleLimit) break;
        if (i + 1 >= stepLimit) break;
    }
    return last;
}

TBitmap* TASGScreenCapture::RunAutoScroll(HWND wnd, const TRect& q, int method, int extraHeight) {
    const int w = q.Width(), h = q.Height();
    GlobalSleepingTime = method == 4 ? MaxGlobalSleepingTime : MinGlobalSleepingTime;
    TBitmap previous;
    previous.SetPixelFormat(pf32bit);
    std::vector<int> down, right;
    int lastV = ScrollPass(wnd, q, method, true, down, previous);
    int lastH = autoScrollCancel_ ? 0 : ScrollPass(wnd, q, method, false, right, previous);
    auto cancelled = [] { throw Exception("Autoscroll canceled"); };
    if (autoScrollCancel_) {
        GlobalSleepingTime = MinGlobalSleepingTime;
        cancelled();
    }
    GlobalSleepingTime = MinGlobalSleepingTime;

    int64_t totalWidth = 0, totalHeight = 0;
    for (int j = 0; j <= lastH; ++j) totalWidth += w - right[j];
    for (int i = 0; i <= lastV; ++i) totalHeight += h - down[i];
    // One view only beyond this size; 64 bits so that no product wraps past the test.
    if (totalWidth * totalHeight > 57600000) {
        totalWidth = w;
        totalHeight = h;
        lastV = lastH = 0;
    }
    if (lastH == 0) totalHeight += extraHeight;
    bitmap_->SetPixelFormat(pf32bit);
    bitmap_->SetSize(0, 0);
    bitmap_->SetSize(int(totalWidth), int(totalHeight));

    ScrollWindow_FullLeft(wnd, method, true);
    TBitmap piece;
    int x = 0;
    for (int j = 0; j <= lastH && !autoScrollCancel_; ++j) {
        ScrollWindow_FullTop(wnd, method, true);
        const int cw = w - right[j];
        int y = 0;
        for (int i = 0; i <= lastV && !autoScrollCancel_; ++i) {
            ForceWinRectRedraw(wnd);
            const int ch = h - down[i] + (lastH == 0 && i == lastV ? extraHeight : 0);
            if (Desk().GrabScreen(Bounds(q.Left + right[j], q.Top + down[i], cw, ch), piece))
                PasteRows(piece, *bitmap_, x, y);
            y += ch;
            ScrollWindow_OneDown(wnd, method, true);
        }
        x += cw;
        ScrollWindow_OneRight(wnd, method, true);
    }
    if (autoScrollCancel_) cancelled();

    ScrollWindow_FullLeft(wnd, method, true);
    ScrollWindow_FullTop(wnd, method, true);
    return FinishWithoutRestore();
}
