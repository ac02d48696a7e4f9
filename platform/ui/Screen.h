#pragma once
// The screen as the application sees it: monitors, the desktop and work areas, the forms,
// the active form and control, cursors and the pixels per inch forms are scaled to.

#include "platform/core/Component.h"
#include "platform/graphics/Geometry.h"
#include "platform/ui/Control.h"

#include <functional>
#include <memory>
#include <vector>

class TCustomForm;
class TWinControl;

// One monitor's rectangles in screen pixels.
struct TMonitorInfo {
    TRect Bounds;
    TRect WorkArea;
    bool Primary = false;
};

class TMonitor : public TObject {
public:
    TMonitor(int num, const TMonitorInfo& info) : num_(num), info_(info) {}
    int MonitorNum() const { return num_; }
    bool Primary() const { return info_.Primary; }
    TRect BoundsRect() const { return info_.Bounds; }
    TRect WorkareaRect() const { return info_.WorkArea; }
    int Left() const { return info_.Bounds.Left; }
    int Top() const { return info_.Bounds.Top; }
    int Width() const { return info_.Bounds.Width(); }
    int Height() const { return info_.Bounds.Height(); }
    // The monitor's window handle of the class library: its number plus one.
    uintptr_t Handle() const { return uintptr_t(num_) + 1; }

private:
    int num_;
    TMonitorInfo info_;
};

enum TMonitorDefaultTo { mdNearest, mdNull, mdPrimary };

// A cursor shape; crDefault-style numbers map to shapes through Screen->Cursors.
struct HCURSOR__;
using HCURSOR = HCURSOR__*;
using HINSTANCE = void*;
extern HINSTANCE HInstance;
// The named cursor resource of the program (null when there is none).
HCURSOR LoadCursor(HINSTANCE instance, const char* name);
// The system cursor of a class library cursor number (null for unknown numbers).
HCURSOR SystemCursor(TCursor cursor);

class TScreen : public TComponent {
    PICTAVO_CLASS(TScreen)
public:
    explicit TScreen(TComponent* AOwner);
    ~TScreen() override;

    // The primary monitor's size.
    int Width() const;
    int Height() const;
    // The rectangle around all monitors.
    TRect DesktopRect() const;
    int DesktopLeft() const { return DesktopRect().Left; }
    int DesktopTop() const { return DesktopRect().Top; }
    int DesktopWidth() const { return DesktopRect().Width(); }
    int DesktopHeight() const { return DesktopRect().Height(); }
    // The primary monitor's work area (without panels and docks).
    TRect WorkAreaRect() const;
    int WorkAreaLeft() const { return WorkAreaRect().Left; }
    int WorkAreaTop() const { return WorkAreaRect().Top; }
    int WorkAreaWidth() const { return WorkAreaRect().Width(); }
    int WorkAreaHeight() const { return WorkAreaRect().Height(); }

    // The X server's pixels per inch, read once at start-up (forms scale from 96 to it).
    int PixelsPerInch() const;
    // For tests and start-up: forms scale to this from now on.
    void SetPixelsPerInch(int v);

    int MonitorCount() const;
    TMonitor* Monitors(int index) const;  // null outside the list
    TMonitor* PrimaryMonitor() const;
    TMonitor* MonitorFromPoint(const TPoint& p, TMonitorDefaultTo def = mdNearest) const;
    TMonitor* MonitorFromRect(const TRect& r, TMonitorDefaultTo def = mdNearest) const;
    TMonitor* MonitorFromWindow(HWND hWnd, TMonitorDefaultTo def = mdNearest) const;
    // Reads the monitors again (after a display change).
    void RefreshMonitors();

    // Forms in creation order.
    int FormCount() const;
    TCustomForm* Forms(int index) const;
    int CustomFormCount() const { return FormCount(); }
    TCustomForm* CustomForms(int index) const { return Forms(index); }
    TCustomForm* ActiveForm() const;
    TCustomForm* ActiveCustomForm() const { return ActiveForm(); }
    TWinControl* ActiveControl() const;
    TCustomForm* FocusedForm() const { return ActiveForm(); }

    // The cursor shown over every window of the application; crDefault lets each control
    // show its own.
    TCursor Cursor() const { return cursor_; }
    void SetCursor(TCursor v);
    // The system cursors are crSizeAll .. crDefault; every other number may name a cursor
    // of the program's own (the image view registers negative ones below them).
    HCURSOR Cursors(int index) const;
    void SetCursors(int index, HCURSOR cursor);

    TNotifyEvent OnActiveFormChange;
    TNotifyEvent OnActiveControlChange;

private:
    const std::vector<std::unique_ptr<TMonitor>>& MonitorList() const;
    TCursor cursor_ = crDefault;
    mutable std::vector<std::unique_ptr<TMonitor>> monitors_;
    mutable std::vector<std::unique_ptr<TMonitor>> retired_;  // kept: callers may hold them
    mutable bool monitorsRead_ = false;
};

extern TScreen* Screen;

// Where the monitors come from: by default the desktop layer's list, the one the capture
// code sees (same order, same primary); another source replaces it, null goes back.
using TMonitorSource = std::function<std::vector<TMonitorInfo>()>;
void SetMonitorSource(TMonitorSource source);
std::vector<TMonitorInfo> ReadMonitors();

class TMouse : public TObject {
public:
    TPoint CursorPos() const;
    void SetCursorPos(const TPoint& p);
    // The window that has the mouse captured, 0 for none.
    HWND Capture() const;
    void SetCapture(HWND hWnd);
    TControl* CaptureControl() const;
    void SetCaptureControl(TControl* control);
    bool WheelPresent() const { return true; }
    int WheelScrollLines() const { return 3; }
};

extern TMouse* Mouse;
