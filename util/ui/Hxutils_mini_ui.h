#pragma once
// The visual Hxb_ helpers: keeping forms on the visible desktop, stay-on-top and quiet
// show and hide, full-screen windows, the monitor under the mouse; screen DPI and scaling
// of fonts, sizes and status bars; a window's visible frame; image lists at a new size;
// filling and reading combo boxes, menus and check lists. They keep no state but the
// frame-bounds binding, report failure by a false result, none or no change, and never
// throw.

#include "platform/core/AnsiString.h"
#include "platform/core/Events.h"
#include "platform/desktop/WindowTypes.h"
#include "platform/graphics/Geometry.h"

class TCheckListBox;
class TComboBox;
class TControl;
class TCustomForm;
class TImageList;
class TMenuItem;
class TMonitor;
class TStatusBar;
class TStrings;

// ---- Forms, windows and monitors ------------------------------------------------------------
// A form that lies mostly outside the desktop (less than 128 pixels of it inside on some
// side) is shrunk to fit the monitor under the mouse, less 64 pixels, and centred there.
void Hxb_EnsureFormOnScreen(TCustomForm* form);
// The monitor that holds the mouse, else the nearest one.
TMonitor* Hxb_GetMonitorUnderMouse();
// The rectangle around all monitors.
TRect Hxb_GetDesktopRect();
// The window (0: the foreground window) covers its monitor, less one pixel each way; never
// the desktop's own window.
bool Hxb_IsWindowFullScreen(bool ignored, HWND wnd);
// Stay-on-top on or off on the form's existing window; false when it has none yet.
bool Hxb_SetFormTopmost(TCustomForm* form, bool on);
// Show: shown when it is not, then Hxb_ShowWindowAndOwnerAsync. Hide: hidden, and marked
// not visible.
void Hxb_ShowFormQuiet(TCustomForm* form, bool show, bool ignored = false);
// The owner (the application's window, never mapped) and the form shown.
void Hxb_ShowWindowAndOwnerAsync(TCustomForm* form);
// A message box that a stay-on-top form does not hide.
void Hxb_ShowMessageOverForm(const AnsiString& text, TCustomForm* form);

// ---- DPI -----------------------------------------------------------------------------------
// The screen's logical pixels per inch; -1 without a screen.
int Hxb_GetScreenDpi();
bool Hxb_IsDefaultDpi();  // 96 or less
// value x (pixels per inch x (1/96) in single precision), truncated toward zero.
int Hxb_ScaleByDpi(int value);
// Above 96 DPI the font grows by DPI / 96; from 41 to 95 it becomes "Microsoft Sans Serif"
// of size x 96 / DPI + 0.7; otherwise (or -1: the screen's DPI could not be read) nothing.
void Hxb_ScaleFontForDpi(TControl* control, int dpi = -1);

// ---- Window frames -------------------------------------------------------------------------
// With useComposition, a top-level window's visible frame (without the invisible margins of
// client-side decorations); otherwise, or when that cannot be had, its window rectangle.
bool Hxb_GetWindowRectDwm(HWND wnd, TRect& rect, bool useComposition);
// Binds the frame-bounds query (tried again by Hxb_GetWindowRectDwm until it succeeds) and
// releases it again.
void Hxb_LoadDwmApi();
void Hxb_UnloadDwmApi();
bool Hxb_DwmApiLoaded();

// ---- Image lists ---------------------------------------------------------------------------
// Redraws every image of source into target (null or source itself: in place) at size x
// size: slightly larger sizes (up to 1.2 times) centre the images, others stretch them.
void Hxb_RescaleImageList(TImageList* source, TImageList* target, int size);
