// Where the window the user worked in lies in a component's image: the component's report
// when it is usable, else the best window under a few probe points of the grabbed area. The
// result is the image's active region and, unless kept, the captured-window information.
#include "app/MainForm.h"
#include "app/OptionsForm.h"
#include "capture/ZIDCapture.h"
#include "platform/desktop/Desktop.h"
#include "platform/ui/CheckBox.h"
#include "util/CPSAPIT.h"
#include "util/Hxutils.h"
#include "util/ui/Hxutils_mini_ui.h"

namespace {
constexpr int kMaxClimb = 100;
constexpr int kCornerProbeInset = 5;
constexpr double kUnreadableDistance = 99999.0;
constexpr int kProcessPathSize = 500;

struct GrabArea {
    int Left, Top, Width, Height;
    int Right() const { return Left + Width; }
    int Bottom() const { return Top + Height; }
};
}  // namespace

// The desktop and the panels belong to the shell, not to the user's work.
bool TMainForm::IsHandleReallyAnApp(HWND window) {
    if (!window) return false;
    char path[kProcessPathSize] = {};
    ProcessReader->GetProcessFileName(ProcessReader->GetWindowProcessId(window), path, kProcessPathSize, true);
    path[kProcessPathSize - 1] = '\0';
    if (!path[0]) return false;
    desktop::IDesktop& desk = desktop::Desktop::Current();
    const HWND client = desk.GetClientWindow(window);
    return !desk.IsDesktopWindow(client) && !desk.IsDockWindow(client);
}

void TMainForm::FixupActiveWindowSelectionAfterCapture(int left, int top, int width, int height, HWND window,
                                                       bool windowCapture) {
    if (!IsHandleReallyAnApp(window)) {
        window = 0;
        ZIDScreenCapture->SetObjectHwnd(0);
        ClearActiveRegion();
    }
    const bool fixed = ValidateActiveRegion(true);
    const int w = ActiveRegion[2] - ActiveRegion[0], h = ActiveRegion[3] - ActiveRegion[1];
    if (w > 5 && h > 5 && (w < width - 1 || h < height - 1) && !fixed) return;

    const bool keepWindowInfo = window != 0 && windowCapture;
    const bool allowChild = OptionsForm->CheckBoxActiveChooseChild->Checked();
    if (!TryProbePoints(left, top, width, height, window, true, allowChild, keepWindowInfo))
        TryProbePoints(left, top, width, height, window, false, allowChild, keepWindowInfo);
}

bool TMainForm::TryProbePoints(int grabLeft, int grabTop, int grabWidth, int grabHeight, HWND window,
                               bool rejectIfAll, bool allowChild, bool keepWindowInfo) {
    const auto tryAt = [&](int x, int y) {
        return TryWindowAtPoint(x, y, grabLeft, grabTop, grabWidth, grabHeight, window, rejectIfAll, allowChild,
                                keepWindowInfo);
    };
    TPoint cursor;
    if (desktop::Desktop::Current().GetCursorPos(cursor) && tryAt(cursor.x, cursor.y)) return true;
    if (tryAt(grabLeft + grabWidth / 2, grabTop + grabHeight / 2)) return true;
    return tryAt(grabLeft + kCornerProbeInset, grabTop + kCornerProbeInset);
}

bool TMainForm::TryWindowAtPoint(int x, int y, int grabLeft, int grabTop, int grabWidth, int grabHeight, HWND window,
                                 bool rejectIfAll, bool allowChild, bool keepWindowInfo) {
    const GrabArea grab{grabLeft, grabTop, grabWidth, grabHeight};
    if (!(grab.Left < x && x < grab.Right() && grab.Top < y && y < grab.Bottom())) return false;
    desktop::IDesktop& desk = desktop::Desktop::Current();
    HWND candidate = desk.WindowFromPoint(TPoint(x, y));
    if (!candidate || candidate == window || !IsHandleReallyAnApp(candidate)) return false;
    TRect rect;
    Hxb_GetWindowRectDwm(candidate, rect, true);

    // Without AllowChild up to the top-level window; with it, to the largest ancestor that
    // still lies inside the grabbed area. Never to one that lies wholly outside it.
    for (int step = 0; step < kMaxClimb; ++step) {
        const HWND parent = desk.GetParent(candidate);
        if (!parent || parent == candidate) break;
        TRect p;
        Hxb_GetWindowRectDwm(parent, p, true);
        const bool inside = p.Left > grab.Left && p.Top > grab.Top && p.Right < grab.Right() && p.Bottom < grab.Bottom();
        const bool overlaps = p.Right > grab.Left && p.Bottom > grab.Top && p.Left < grab.Right() && p.Top < grab.Bottom();
        if (!(inside || !allowChild) || !overlaps) break;
        candidate = parent;
        rect = p;
    }
    if (candidate == window || (!allowChild && desk.GetParent(candidate))) return false;
    // The reported window wins when it matches the grabbed area better.
    if (window && WindowRectDistance(grabLeft, grabTop, grabWidth, grabHeight, candidate) >
                      WindowRectDistance(grabLeft, grabTop, grabWidth, grabHeight, window))
        return false;

    ActiveRegion[0] = rect.Left - grab.Left;
    ActiveRegion[1] = rect.Top - grab.Top;
    ActiveRegion[2] = rect.Right - grab.Left;
    ActiveRegion[3] = rect.Bottom - grab.Top;
    NormalizeActiveRegion(true);
    if (rejectIfAll && !HasActiveRegion()) return false;
    if (!keepWindowInfo) GetActiveWindowInfo(candidate, true);
    return true;
}

double TMainForm::WindowRectDistance(int grabLeft, int grabTop, int grabWidth, int grabHeight, HWND window) {
    TRect r;
    if (!Hxb_GetWindowRectDwm(window, r, true)) return kUnreadableDistance;
    return double(HX_AbsInt(r.Left - grabLeft)) + HX_AbsInt(r.Top - grabTop) +
           HX_AbsInt(r.Right - (grabLeft + grabWidth)) + HX_AbsInt(r.Bottom - (grabTop + grabHeight));
}
