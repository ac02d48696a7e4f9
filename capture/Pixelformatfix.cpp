#include "capture/Pixelformatfix.h"

#include "platform/desktop/Desktop.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"
#include "platform/ui/Screen.h"

#include <algorithm>
#include <cstring>

void HxScreenMonitors(int n, THxMonitorRecord& rec) {
    rec = {};
    TMonitor* m = Screen ? Screen->Monitors(n) : nullptr;
    if (!m) return;
    const TRect b = m->BoundsRect();
    const TRect w = m->WorkareaRect();
    rec = {m->Left(), m->Top(), m->Width(), m->Height(), b.Left, b.Top, b.Right, b.Bottom,
           w.Left,    w.Top,    w.Right,    w.Bottom};
}

TMonitor* HxScreenMonitorsTest(int n) { return Screen ? Screen->Monitors(n) : nullptr; }

int HxSafeMonitorNumFromPoint(const TPoint& p) {
    if (!Screen) return 0;
    if (TMonitor* m = Screen->MonitorFromPoint(p, mdNearest)) return m->MonitorNum();
    TMonitor* primary = Screen->PrimaryMonitor();
    return primary ? primary->MonitorNum() : 0;
}

double HxGetDpiForMonitorByIndex(int) { return 0; }

void DoPixelFormatFix(TBitmap* bitmap) {
    if (bitmap) bitmap->SetPixelFormat(pf32bit);
}

uint32_t GetBitBlt_RopMode() { return SRCCOPY | CAPTUREBLT; }

// A grab is 32 bits a pixel: its rows are read as words, which the largest picture needs to
// stay a pass over memory; other formats go pixel by pixel.
bool AllPixelsRGB(const TBitmap& bitmap, uint32_t rgb) {
    const int w = bitmap.Width(), h = bitmap.Height();
    if (bitmap.PixelFormat() != pf32bit) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (bitmap.PixelRGB(x, y) != rgb) return false;
        return true;
    }
    for (int y = 0; y < h; ++y) {
        const uint8_t* row = bitmap.ScanLine(y);
        uint32_t differs = 0;
        for (int x = 0; x < w; ++x) {
            uint32_t pixel;
            std::memcpy(&pixel, row + size_t(x) * 4, 4);
            differs |= (pixel & 0x00FFFFFFu) ^ rgb;
        }
        if (differs) return false;
    }
    return true;
}

bool IsSingleColorBitmap(const TBitmap& bitmap) {
    return bitmap.Empty() || AllPixelsRGB(bitmap, bitmap.PixelRGB(0, 0));
}

bool MyPrintWindow(HWND wnd, TBitmap* bitmap, uint32_t) {
    if (!bitmap || bitmap->Width() <= 0 || bitmap->Height() <= 0) return false;
    TBitmap printed;
    if (!desktop::Desktop::Current().PrintWindow(wnd, printed) || IsSingleColorBitmap(printed)) return false;
    // The print starts at the window rectangle's top-left, as the window's own device
    // context does; a visible frame smaller than that rectangle shows its top-left part.
    DoPixelFormatFix(bitmap);
    const int w = std::min(bitmap->Width(), printed.Width());
    const int h = std::min(bitmap->Height(), printed.Height());
    for (int y = 0; y < h; ++y) std::memcpy(bitmap->ScanLine(y), printed.ScanLine(y), size_t(w) * 4);
    bitmap->PixelsChanged();
    return true;
}

bool TryPrintWindow(HWND wnd, TBitmap* bitmap) { return IsVista() && MyPrintWindow(wnd, bitmap, 0); }

bool IsVista() { return true; }

uint32_t HxCatchUpWithScreen() {
    // The desktop and its stamp the monitor list was last renewed at; the list reads itself
    // on first use.
    static const desktop::IDesktop* renewedFor = nullptr;
    static uint32_t renewedAt = 0;
    desktop::IDesktop& desk = desktop::Desktop::Current();
    const uint32_t stamp = desk.ScreenChangeStamp();
    if (&desk != renewedFor || stamp != renewedAt) {
        renewedFor = &desk;
        renewedAt = stamp;
        if (Screen) Screen->RefreshMonitors();
    }
    return stamp;
}

void MyGetAvailableScreenBoundries(TRect& r) {
    r = Screen ? Screen->DesktopRect() : desktop::Desktop::Current().ScreenRect();
}

void MyGetAvailableScreenBoundriesMonitorSpecific(int n, TRect& r) {
    MyGetAvailableScreenBoundries(r);
    if (n == -1 || !Screen || !Screen->Monitors(n)) return;
    THxMonitorRecord m;
    HxScreenMonitors(n, m);
    r.Left += m.WorkLeft - m.Left;
    r.Top += m.WorkTop - m.Top;
    r.Right += m.WorkRight - (m.Left + m.Width);
    r.Bottom += m.WorkBottom - (m.Top + m.Height);
}

int MyIsTopLevelWindow(HWND wnd) { return desktop::Desktop::Current().GetParent(wnd) == 0 ? -1 : 0; }

HWND MyGetTopLevelWindow(HWND wnd) {
    auto& d = desktop::Desktop::Current();
    // A chain of owners cannot be longer than the windows there are; the bound guards
    // against an owner loop another program made.
    for (int i = 0; wnd && i < 4096; ++i) {
        const HWND parent = d.GetParent(wnd);
        if (!parent) return wnd;
        wnd = parent;
    }
    return wnd;
}
