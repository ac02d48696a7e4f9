#pragma once
// Monitor records and monitor choice, per-monitor DPI, the raster operation and pixel
// format of every screen grab, the print-window attempt with its one-colour rejection, the
// screen bounds and the top-level window tests, shared by the capture component, its
// overlays and the rest of the program.

#include "platform/desktop/WindowTypes.h"
#include "platform/graphics/Geometry.h"

#include <cstdint>

class TBitmap;
class TMonitor;

// A monitor in virtual-screen pixels: its position and size, its bounds and its work area.
struct THxMonitorRecord {
    int32_t Left = 0, Top = 0, Width = 0, Height = 0;
    int32_t BoundsLeft = 0, BoundsTop = 0, BoundsRight = 0, BoundsBottom = 0;
    int32_t WorkLeft = 0, WorkTop = 0, WorkRight = 0, WorkBottom = 0;
    friend bool operator==(const THxMonitorRecord&, const THxMonitorRecord&) = default;
};

// Fills rec from monitor n of the screen; an index outside the list leaves rec zeroed.
void HxScreenMonitors(int n, THxMonitorRecord& rec);
TMonitor* HxScreenMonitorsTest(int n);
// The monitor that holds p, else the nearest one, else the primary one.
int HxSafeMonitorNumFromPoint(const TPoint& p);
// X has no per-monitor effective DPI: 0, which callers take as "not known".
double HxGetDpiForMonitorByIndex(int n);

void DoPixelFormatFix(TBitmap* bitmap);
// Copy with layered windows included: the root window grab always holds every window.
uint32_t GetBitBlt_RopMode();

// The window's own picture into bitmap, which keeps its size: the window rectangle's
// picture is laid at the bitmap's origin. False when the window cannot print itself or
// printed a single colour (nothing useful), and the caller copies the screen.
bool TryPrintWindow(HWND wnd, TBitmap* bitmap);
bool MyPrintWindow(HWND wnd, TBitmap* bitmap, uint32_t flags);
// Every pixel's B, G and R equal pixel (0,0)'s; true for an empty bitmap.
bool IsSingleColorBitmap(const TBitmap& bitmap);
// Every pixel's colour is rgb (0x00RRGGBB); true for an empty bitmap.
bool AllPixelsRGB(const TBitmap& bitmap, uint32_t rgb);

bool IsVista();  // true: every feature the test guards exists here

// Brings the monitor list up to the screen as it is now, also after a wait that handled no
// events; the stamp of the screen's latest change, which moves when the screen changes again.
uint32_t HxCatchUpWithScreen();

// The rectangle around all monitors.
void MyGetAvailableScreenBoundries(TRect& r);
// That rectangle with each edge moved in by monitor n's work-area inset on that side;
// n = -1 (or an index outside the list): the whole rectangle.
void MyGetAvailableScreenBoundriesMonitorSpecific(int n, TRect& r);

// -1 when the window has no parent (true), 0 otherwise.
int MyIsTopLevelWindow(HWND wnd);
// Follows GetParent up to the window that has none; 0 for 0.
HWND MyGetTopLevelWindow(HWND wnd);
