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
// Every panel's width (and with height the bar's height) through Hxb_ScaleByDpi.
void Hxb_ScaleStatusBarForDpi(TStatusBar* bar, bool height);
// The widths of all panels but the one at index (all of them for an index outside).
int Hxb_StatusPanelsWidthExcept(TStatusBar* bar, int index);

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

// ---- Combo boxes and check lists -----------------------------------------------------------
// Drop-down-list style; selects the item of that text (whole text, any case), else
// defaultIndex (-1 clears the selection); nothing when that is past the items.
void Hxb_ComboSelectByText(TComboBox* combo, const AnsiString& text, int defaultIndex);
// The items become the text's lines, without empty ones and those that start with "/",
// each after prefix; the item that was chosen stays chosen, else the first.
void Hxb_FillListFromLines(TComboBox* combo, AnsiString text, const AnsiString& prefix);
// The unchecked items' keys (the caption before its first "-", trimmed) in single quotes,
// joined by "|": 'Blur'|'Glow'. Empty when every item is checked.
AnsiString Hxb_CheckListToText(TCheckListBox* list);
// Checks every item whose quoted key does not occur in the text.
void Hxb_CheckListFromText(TCheckListBox* list, const AnsiString& text);

// ---- Menus ---------------------------------------------------------------------------------
// The first child whose caption is exactly the text; none when there is no such child.
TMenuItem* Hxb_FindMenuItemByCaption(TMenuItem* item, const AnsiString& caption);
TMenuItem* Hxb_FindCheckedMenuItem(TMenuItem* item);
// The item's children become one radio item per name (its index in the tag, checked by a
// click, onClick as handler); no names give the one item "No device found." with tag -1.
void Hxb_FillDeviceMenu(TMenuItem* item, TStrings* names, const TNotifyEvent& onClick);
