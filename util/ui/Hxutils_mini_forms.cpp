#include "util/ui/Hxutils_mini_ui.h"

#include "platform/desktop/Desktop.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Form.h"
#include "platform/ui/Screen.h"

#include <algorithm>

namespace {

// How much of a form must stay inside the desktop on each side, and what a form moved back
// leaves free of its monitor.
constexpr int kOnScreenMargin = 128;
constexpr int kMonitorSlack = 64;

}  // namespace

TMonitor* Hxb_GetMonitorUnderMouse() {
    if (!Screen || !Mouse) return nullptr;
    return Screen->MonitorFromPoint(Mouse->CursorPos(), mdNearest);
}

TRect Hxb_GetDesktopRect() { return Screen ? Screen->DesktopRect() : TRect(); }

void Hxb_EnsureFormOnScreen(TCustomForm* form) {
    if (!form || !Screen) return;
    const TRect desk = Hxb_GetDesktopRect();
    const int left = form->Left(), top = form->Top(), width = form->Width(), height = form->Height();
    // The bottom edge must lie 128 pixels below the desktop's top like every other edge
    // inside its opposite one: a form entirely above the desktop would stay out of sight.
    const bool onScreen = left <= desk.Right - kOnScreenMargin && top <= desk.Bottom - kOnScreenMargin &&
                          left + width >= desk.Left + kOnScreenMargin && top + height >= desk.Top + kOnScreenMargin;
    if (onScreen) return;
    TMonitor* monitor = Hxb_GetMonitorUnderMouse();
    if (!monitor) return;
    const int w = std::min(width, monitor->Width() - kMonitorSlack);
    const int h = std::min(height, monitor->Height() - kMonitorSlack);
    form->SetBounds(monitor->Left() + (monitor->Width() - w) / 2, monitor->Top() + (monitor->Height() - h) / 2, w, h);
}

bool Hxb_IsWindowFullScreen(bool, HWND wnd) {
    desktop::IDesktop& desk = desktop::Desktop::Current();
    const HWND foreground = desk.GetForegroundWindow();
    if (!wnd) wnd = foreground;
    if (!wnd) return false;
    // The desktop's own window stands for the shell's: neither it nor a window asked about
    // while it has the focus is a full-screen program.
    if (foreground && desk.IsDesktopWindow(foreground)) return false;
    if (desk.IsDesktopWindow(wnd)) return false;
    TRect r;
    if (!Screen || !desk.GetWindowRect(wnd, r)) return false;
    TMonitor* m = Screen->MonitorFromRect(r, mdNearest);
    if (!m) return false;
    return r.Width() >= m->Width() - 1 && r.Height() >= m->Height() - 1 && m->Width() > 10 && m->Height() > 10;
}

bool Hxb_SetFormTopmost(TCustomForm* form, bool on) {
    if (!form || !form->HandleAllocated()) return false;
    // The style switches the existing window in or out of the manager's "above" layer
    // without moving, sizing or activating it.
    form->SetFormStyle(on ? fsStayOnTop : fsNormal);
    return true;
}

void Hxb_ShowWindowAndOwnerAsync(TCustomForm* form) {
    // The owner is the application's window, which is never mapped: only the form shows.
    if (form && !form->Visible()) form->Show();
}

void Hxb_ShowFormQuiet(TCustomForm* form, bool show, bool) {
    if (!form) return;
    if (show) {
        if (!form->Visible()) form->Show();
        Hxb_ShowWindowAndOwnerAsync(form);
        return;
    }
    form->Hide();
}

void Hxb_ShowMessageOverForm(const AnsiString& text, TCustomForm* form) {
    if (!form || form->FormStyle() != fsStayOnTop) {
        ShowMessage(text);
        return;
    }
    form->SetFormStyle(fsNormal);
    ShowMessage(text);
    form->SetFormStyle(fsStayOnTop);
}
