#include "platform/desktop/fake/FakeDesktop.h"

#include "platform/desktop/GrabTarget.h"
#include "platform/desktop/VirtualKeys.h"

#include <algorithm>
#include <cstring>

namespace desktop {

FakeDesktop::FakeDesktop() {
    screen_.SetPixelFormat(pf32bit);
    SetMonitors({MonitorInfo{TRect(0, 0, 1920, 1080), TRect(0, 0, 1920, 1080), true, "fake-0"}});
}

FakeDesktop::~FakeDesktop() = default;

HWND FakeDesktop::AddWindow(FakeWindow window) {
    if (window.Id == 0) window.Id = nextId_++;
    windows_.push_back(std::move(window));
    return windows_.back().Id;
}

void FakeDesktop::RemoveWindow(HWND wnd) {
    std::vector<HWND> doomed{wnd};
    for (size_t i = 0; i < doomed.size(); ++i)
        for (const FakeWindow& w : windows_)
            if (w.Parent == doomed[i]) doomed.push_back(w.Id);
    std::erase_if(windows_, [&](const FakeWindow& w) {
        return std::find(doomed.begin(), doomed.end(), w.Id) != doomed.end();
    });
    if (std::find(doomed.begin(), doomed.end(), foreground_) != doomed.end()) foreground_ = 0;
}

FakeWindow* FakeDesktop::Find(HWND wnd) {
    if (wnd == 0) return nullptr;
    for (FakeWindow& w : windows_)
        if (w.Id == wnd) return &w;
    return nullptr;
}

FakeWindow* FakeDesktop::Window(HWND wnd) { return Find(wnd); }

void FakeDesktop::Raise(HWND wnd) {
    auto it = std::find_if(windows_.begin(), windows_.end(), [&](const FakeWindow& w) { return w.Id == wnd; });
    if (it == windows_.end()) return;
    std::rotate(it, it + 1, windows_.end());
}

void FakeDesktop::SetMonitors(std::vector<MonitorInfo> monitors) {
    monitors_ = std::move(monitors);
    TRect all;
    for (const MonitorInfo& m : monitors_) UnionRect(all, all, m.Bounds);
    SetScreenRect(all);
    workArea_ = all;
    for (const MonitorInfo& m : monitors_)
        if (m.Primary) workArea_ = m.WorkArea;
}

void FakeDesktop::SetScreenRect(const TRect& rect) {
    screenRect_ = rect;
    screenChange_ = Desktop::NewScreenChangeStamp();
    screen_.SetSize(0, 0);
    screen_.SetSize(rect.Width(), rect.Height());
}

void FakeDesktop::HoldHotKeyElsewhere(uint32_t modifiers, uint8_t virtualKey) {
    heldElsewhere_.insert({modifiers, virtualKey});
}

void FakeDesktop::PressKeys(uint32_t modifiers, uint8_t virtualKey) { pressed_.push_back({modifiers, virtualKey}); }

std::vector<HWND> FakeDesktop::StackingOrder() const {
    std::vector<HWND> order;
    for (auto it = windows_.rbegin(); it != windows_.rend(); ++it) order.push_back(it->Id);
    return order;
}

bool FakeDesktop::Shown(const FakeWindow& w) {
    if (!w.Visible) return false;
    if (w.Parent == 0) return true;
    const FakeWindow* parent = Find(w.Parent);
    return parent && Shown(*parent);
}

bool FakeDesktop::IsWindow(HWND wnd) { return Find(wnd) != nullptr; }

bool FakeDesktop::IsWindowVisible(HWND wnd) {
    const FakeWindow* w = Find(wnd);
    return w && Shown(*w);
}

bool FakeDesktop::IsIconic(HWND wnd) {
    const FakeWindow* w = Find(GetClientWindow(wnd));
    return w && w->Id == wnd && w->Iconic;
}

bool FakeDesktop::IsZoomed(HWND wnd) {
    const FakeWindow* w = Find(GetClientWindow(wnd));
    return w && w->Id == wnd && w->Zoomed;
}

HWND FakeDesktop::GetParent(HWND wnd) {
    const FakeWindow* w = Find(wnd);
    if (!w) return 0;
    if (w->Parent) return w->Parent;
    return Find(w->Owner) ? w->Owner : 0;
}

HWND FakeDesktop::GetClientWindow(HWND wnd) {
    const FakeWindow* w = Find(wnd);
    while (w && w->Parent) w = Find(w->Parent);
    return w ? w->Id : 0;
}

HWND FakeDesktop::DeepestAt(HWND parent, const TPoint& p) {
    for (auto it = windows_.rbegin(); it != windows_.rend(); ++it)
        if (it->Parent == parent && it->Visible && !it->InputOnly && PtInRect(it->Rect, p))
            return DeepestAt(it->Id, p);
    return parent;
}

HWND FakeDesktop::WindowFromPoint(const TPoint& p) {
    for (auto it = windows_.rbegin(); it != windows_.rend(); ++it) {
        const FakeWindow& w = *it;
        if (w.Parent || !w.Visible || w.Iconic || w.InputOnly || overlays_.count(w.Id)) continue;
        TRect frame;
        GetWindowRect(w.Id, frame);
        if (!PtInRect(frame, p)) continue;
        return PtInRect(w.Rect, p) ? DeepestAt(w.Id, p) : w.Id;
    }
    return 0;
}

AnsiString FakeDesktop::GetClassName(HWND wnd) {
    const FakeWindow* w = Find(wnd);
    return w ? w->ClassName : AnsiString();
}

AnsiString FakeDesktop::GetWindowText(HWND wnd) {
    const FakeWindow* w = Find(wnd);
    return w ? w->Title : AnsiString();
}

bool FakeDesktop::GetWindowRect(HWND wnd, TRect& rect) {
    const FakeWindow* w = Find(wnd);
    if (!w) return false;
    rect = w->Rect;
    if (!w->Parent) {
        rect.Left -= w->FrameExtents.Left;
        rect.Top -= w->FrameExtents.Top;
        rect.Right += w->FrameExtents.Right;
        rect.Bottom += w->FrameExtents.Bottom;
    }
    return true;
}

bool FakeDesktop::GetExtendedFrameBounds(HWND wnd, TRect& rect) {
    const FakeWindow* w = Find(wnd);
    if (!w || w->Parent) return false;
    GetWindowRect(wnd, rect);
    rect.Left += w->GtkExtents.Left;
    rect.Top += w->GtkExtents.Top;
    rect.Right -= w->GtkExtents.Right;
    rect.Bottom -= w->GtkExtents.Bottom;
    return true;
}

bool FakeDesktop::GetClientRect(HWND wnd, TRect& rect) {
    const FakeWindow* w = Find(wnd);
    if (!w) return false;
    rect = TRect(0, 0, w->Rect.Width(), w->Rect.Height());
    return true;
}

int FakeDesktop::GetWindowRgn(HWND wnd, HRGN rgn) {
    FakeWindow* w = Find(wnd);
    if (!rgn || !w || !w->Shape) return ERROR;
    return CombineRgn(rgn, &*w->Shape, nullptr, RGN_COPY);
}

bool FakeDesktop::ClientToScreen(HWND wnd, TPoint& p) {
    const FakeWindow* w = Find(wnd);
    if (!w) return false;
    p.x += w->Rect.Left;
    p.y += w->Rect.Top;
    return true;
}

bool FakeDesktop::IsDesktopWindow(HWND wnd) {
    const FakeWindow* w = Find(wnd);
    return w && w->DesktopType;
}

bool FakeDesktop::IsDockWindow(HWND wnd) {
    const FakeWindow* w = Find(wnd);
    return w && w->DockType;
}

bool FakeDesktop::IsFullScreen(HWND wnd) {
    const FakeWindow* w = Find(wnd);
    return w && w->FullScreen;
}

std::vector<MonitorInfo> FakeDesktop::MonitorsWithout(HWND wnd) {
    std::vector<Strut> struts;
    for (const FakeWindow& w : windows_)
        if (w.Struts && w.Id != wnd) struts.push_back(*w.Struts);
    if (struts.empty()) return monitors_;
    std::vector<MonitorInfo> cut = monitors_;
    ApplyStruts(cut, screenRect_, struts);
    // The work areas as set stand for docks that are no windows here.
    for (size_t i = 0; i < cut.size(); ++i) IntersectRect(cut[i].WorkArea, cut[i].WorkArea, monitors_[i].WorkArea);
    return cut;
}

HWND FakeDesktop::GetWindow(HWND wnd, UINT cmd) {
    const FakeWindow* w = Find(wnd);
    if (!w) return 0;
    // windows_ runs from the bottom of the stacking order up.
    if (cmd == GW_CHILD) {
        for (auto it = windows_.rbegin(); it != windows_.rend(); ++it)
            if (it->Parent == wnd) return it->Id;
        return 0;
    }
    if (cmd != GW_HWNDNEXT || !w->Parent) return 0;
    const HWND parent = w->Parent;
    auto it = std::find_if(windows_.rbegin(), windows_.rend(), [&](const FakeWindow& s) { return s.Id == wnd; });
    for (++it; it != windows_.rend(); ++it)
        if (it->Parent == parent) return it->Id;
    return 0;
}

uint32_t FakeDesktop::GetWindowProcessId(HWND wnd) {
    const FakeWindow* w = Find(GetClientWindow(wnd));
    return w ? w->ProcessId : 0;
}

void FakeDesktop::MoveTree(HWND wnd, int dx, int dy) {
    for (FakeWindow& w : windows_) {
        if (w.Id == wnd) OffsetRect(w.Rect, dx, dy);
        if (w.Parent == wnd) MoveTree(w.Id, dx, dy);
    }
}

bool FakeDesktop::MoveWindowDeluxe(HWND wnd, int left, int top) {
    const FakeWindow* w = Find(wnd);
    if (!w || w->Parent) return false;
    TRect r;
    GetWindowRect(wnd, r);
    MoveTree(wnd, left - r.Left, top - r.Top);
    Raise(wnd);
    return true;
}

HWND FakeDesktop::GetForegroundWindow() { return Find(foreground_) ? foreground_ : 0; }

bool FakeDesktop::SetForegroundWindow(HWND wnd) {
    FakeWindow* w = Find(GetClientWindow(wnd));
    if (!w || !w->Visible) return false;
    w->Iconic = false;
    foreground_ = w->Id;
    Raise(w->Id);
    return true;
}

bool FakeDesktop::RaiseAboveAll(HWND wnd) {
    FakeWindow* w = Find(GetClientWindow(wnd));
    if (!w) return false;
    Raise(w->Id);
    return true;
}

bool FakeDesktop::WaitUntilUnmapped(const std::vector<HWND>& windows, int) {
    if (sync_) sync_();
    for (HWND wnd : windows)
        if (const FakeWindow* w = Find(wnd); w && w->Visible && !w->Iconic) return false;
    return true;
}

bool FakeDesktop::PrintWindow(HWND wnd, TBitmap& bitmap) {
    if (printer_ && printer_(wnd, bitmap)) return true;
    const FakeWindow* w = Find(wnd);
    if (!w || !w->Content) return false;
    bitmap.Assign(w->Content.get());
    return true;
}

bool FakeDesktop::GrabScreen(const TRect& rect, TBitmap& bitmap) {
    // As on the server: the program's own requests are flushed first.
    if (sync_) sync_();
    ++grabs_;
    grabRects_.push_back(rect);
    TRect on;
    if (!PrepareGrabTarget(rect, screenRect_, bitmap, on)) return false;
    if (IsRectEmpty(on)) return true;
    if (screen_.Empty()) {
        for (int y = on.Top - rect.Top; y < on.Bottom - rect.Top; ++y)
            std::memset(bitmap.ScanLine(y) + size_t(on.Left - rect.Left) * 4, 0, size_t(on.Width()) * 4);
        return true;
    }
    const uint8_t* source =
        screen_.ScanLine(on.Top - screenRect_.Top) + size_t(on.Left - screenRect_.Left) * 4;
    CopyPixelRows(source, screen_.Stride(), on.Width(), on.Height(), bitmap, on.Left - rect.Left,
                  on.Top - rect.Top);
    bitmap.PixelsChanged();
    return true;
}

bool FakeDesktop::GetCursorPos(TPoint& p) {
    p = cursorPos_;
    return true;
}

bool FakeDesktop::SetCursorPos(const TPoint& p) {
    cursorPos_ = p;
    input_.push_back({FakeInput::Warp, 0, false, p});
    return true;
}

bool FakeDesktop::GetCursorImage(CursorImage& image) {
    if (cursor_.Width <= 0 || cursor_.Height <= 0) return false;
    image = cursor_;
    return true;
}

bool FakeDesktop::KeyEvent(uint8_t virtualKey, bool down) {
    if (virtualKey == 0) return false;
    input_.push_back({FakeInput::Key, virtualKey, down, {}});
    return true;
}

bool FakeDesktop::MouseMove(const TPoint& p) {
    cursorPos_ = p;
    input_.push_back({FakeInput::Move, 0, false, p});
    return true;
}

bool FakeDesktop::MouseButtonEvent(MouseButton button, bool down) {
    input_.push_back({FakeInput::Button, int(button), down, cursorPos_});
    return true;
}

bool FakeDesktop::MouseWheel(int delta, bool horizontal) {
    if (delta == 0) return false;
    input_.push_back({FakeInput::Wheel, delta, horizontal, cursorPos_});
    return true;
}

bool FakeDesktop::RegisterHotKey(int id, uint32_t modifiers, uint8_t virtualKey) {
    const std::pair<uint32_t, uint8_t> key{modifiers & (MOD_ALT | MOD_CONTROL | MOD_SHIFT | MOD_WIN), virtualKey};
    hotKeys_.erase(id);
    hotKeyFailure_ = HotKeyFailure::NotOnKeyboard;
    if (virtualKey == 0 || KeysymFromVirtualKey(virtualKey) == 0) return false;
    hotKeyFailure_ = HotKeyFailure::HeldElsewhere;
    if (heldElsewhere_.count(key)) return false;
    for (const auto& [other, k] : hotKeys_)
        if (k == key) return false;  // the server refuses a second grab of the same key
    hotKeys_[id] = key;
    hotKeyFailure_ = HotKeyFailure::None;
    return true;
}

bool FakeDesktop::UnregisterHotKey(int id) { return hotKeys_.erase(id) > 0; }

void FakeDesktop::DispatchEvents() {
    std::vector<DesktopChange> changes;
    changes.swap(changes_);
    watches_.Notify(changes);
    std::vector<std::pair<uint32_t, uint8_t>> pressed;
    pressed.swap(pressed_);
    for (const auto& key : pressed) {
        int hit = -1;
        bool found = false;
        for (const auto& [id, k] : hotKeys_)
            if (k == key) {
                hit = id;
                found = true;
                break;
            }
        if (found && hotKeyHandler_) hotKeyHandler_(hit);  // the handler may change the registrations
    }
}

bool FakeDesktop::PostWindowMessage(HWND wnd, const WindowMessage& message) {
    if (!Find(wnd)) return false;
    messages_.push_back({wnd, message});
    return true;
}

}  // namespace desktop
