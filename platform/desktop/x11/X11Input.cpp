#include "platform/desktop/VirtualKeys.h"
#include "platform/desktop/x11/X11Desktop.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "platform/desktop/x11/X11Private.h"

namespace desktop {

namespace {

// The modifier bit that holds a key (Num Lock, Scroll Lock); 0 when none does.
unsigned ModifierOfKey(Display* d, KeySym key) {
    const KeyCode code = XKeysymToKeycode(d, key);
    if (!code) return 0;
    x11::ModifierMapPtr map(XGetModifierMapping(d));
    if (!map) return 0;
    for (int mod = 0; mod < 8; ++mod)
        for (int k = 0; k < map->max_keypermod; ++k)
            if (map->modifiermap[mod * map->max_keypermod + k] == code) return 1u << mod;
    return 0;
}

// Every combination of the lock modifiers, so a hotkey works whatever lock is on.
std::vector<unsigned> LockCombinations(Display* d) {
    const unsigned locks[] = {LockMask, ModifierOfKey(d, XK_Num_Lock), ModifierOfKey(d, XK_Scroll_Lock)};
    std::vector<unsigned> combos{0};
    for (unsigned lock : locks) {
        if (!lock) continue;
        const size_t n = combos.size();
        for (size_t i = 0; i < n; ++i)
            if (!(combos[i] & lock)) combos.push_back(combos[i] | lock);
    }
    return combos;
}

// Every key code that gives the keysym in some column (a keyboard may send Print Screen
// from two keys).
std::vector<int> KeyCodesOf(Display* d, uint32_t keysym) {
    std::vector<int> codes;
    int first = 0, last = 0;
    XDisplayKeycodes(d, &first, &last);
    if (last < first) return codes;
    int perCode = 0;
    x11::XPtr<KeySym> map(XGetKeyboardMapping(d, KeyCode(first), last - first + 1, &perCode));
    if (!map) return codes;
    for (int code = first; code <= last; ++code)
        for (int col = 0; col < perCode; ++col)
            if (map.get()[(code - first) * perCode + col] == keysym) {
                codes.push_back(code);
                break;
            }
    return codes;
}

unsigned ModifierMask(uint32_t modifiers) {
    unsigned mask = 0;
    if (modifiers & MOD_SHIFT) mask |= ShiftMask;
    if (modifiers & MOD_CONTROL) mask |= ControlMask;
    if (modifiers & MOD_ALT) mask |= Mod1Mask;
    if (modifiers & MOD_WIN) mask |= Mod4Mask;
    return mask;
}

constexpr unsigned kHotKeyModifiers = ShiftMask | ControlMask | Mod1Mask | Mod4Mask;

}  // namespace

bool X11Desktop::GetCursorPos(TPoint& p) {
    if (!connection_.Usable()) return false;
    ::Window rootReturn = 0, child = 0;
    int x = 0, y = 0, wx = 0, wy = 0;
    unsigned mask = 0;
    if (!XQueryPointer(connection_.get(), root_, &rootReturn, &child, &x, &y, &wx, &wy, &mask)) return false;
    p = TPoint(x, y);
    return true;
}

bool X11Desktop::SetCursorPos(const TPoint& p) {
    if (!connection_.Usable()) return false;
    ErrorTrap trap(connection_);
    XWarpPointer(connection_.get(), x11::kNone, root_, 0, 0, 0, 0, p.x, p.y);
    return trap.Ok();
}

bool X11Desktop::KeyEvent(uint8_t virtualKey, bool down) {
    if (!haveTest_ || !connection_.Usable()) return false;
    const uint32_t keysym = KeysymFromVirtualKey(virtualKey);
    const KeyCode code = keysym ? XKeysymToKeycode(connection_.get(), keysym) : 0;
    if (!code) return false;
    ErrorTrap trap(connection_);
    XTestFakeKeyEvent(connection_.get(), code, down, x11::kCurrentTime);
    return trap.Ok();
}

bool X11Desktop::MouseMove(const TPoint& p) {
    if (!haveTest_ || !connection_.Usable()) return false;
    ErrorTrap trap(connection_);
    XTestFakeMotionEvent(connection_.get(), screen_, p.x, p.y, x11::kCurrentTime);
    return trap.Ok();
}

bool X11Desktop::MouseButtonEvent(MouseButton button, bool down) {
    if (!haveTest_ || !connection_.Usable()) return false;
    static constexpr unsigned kButtons[] = {1, 3, 2, 8, 9};  // left, right, middle, back, forward
    ErrorTrap trap(connection_);
    XTestFakeButtonEvent(connection_.get(), kButtons[int(button)], down, x11::kCurrentTime);
    return trap.Ok();
}

bool X11Desktop::MouseWheel(int delta, bool horizontal) {
    if (!haveTest_ || !connection_.Usable() || delta == 0) return false;
    // X reports wheels as buttons: 4 up, 5 down, 6 left, 7 right, one click per notch.
    const unsigned button = horizontal ? (delta > 0 ? 7 : 6) : (delta > 0 ? 4 : 5);
    const int clicks = std::max(1, std::abs(delta) / 120);
    ErrorTrap trap(connection_);
    for (int i = 0; i < clicks; ++i) {
        XTestFakeButtonEvent(connection_.get(), button, x11::kTrue, x11::kCurrentTime);
        XTestFakeButtonEvent(connection_.get(), button, x11::kFalse, x11::kCurrentTime);
    }
    return trap.Ok();
}

void X11Desktop::Bell() {
    if (!connection_.Usable()) return;
    XBell(connection_.get(), 0);
    XFlush(connection_.get());
}

bool X11Desktop::RegisterHotKey(int id, uint32_t modifiers, uint8_t virtualKey) {
    ReleaseHotKey(id);
    HotKey key{KeysymFromVirtualKey(virtualKey), ModifierMask(modifiers), {}, {}};
    hotKeyFailure_ = key.Keysym ? GrabHotKey(key) : HotKeyFailure::NotOnKeyboard;
    if (hotKeyFailure_ != HotKeyFailure::None) return false;
    hotKeys_[id] = std::move(key);
    return true;
}

HotKeyFailure X11Desktop::GrabHotKey(HotKey& key) {
    key.KeyCodes.clear();
    key.Locks.clear();
    if (!connection_.Usable()) return HotKeyFailure::NoDisplay;
    Display* d = connection_.get();
    const std::vector<int> codes = KeyCodesOf(d, key.Keysym);
    if (codes.empty()) return HotKeyFailure::NotOnKeyboard;
    const std::vector<unsigned> combos = LockCombinations(d);
    ErrorTrap trap(connection_);
    for (int code : codes)
        for (unsigned lock : combos)
            XGrabKey(d, code, key.Modifiers | lock, root_, x11::kFalse, GrabModeAsync, GrabModeAsync);
    if (!trap.Ok()) {  // BadAccess: another client holds one of the combinations
        for (int code : codes)
            for (unsigned lock : combos) XUngrabKey(d, code, key.Modifiers | lock, root_);
        XSync(d, x11::kFalse);
        return HotKeyFailure::HeldElsewhere;
    }
    key.KeyCodes = codes;
    key.Locks = combos;
    return HotKeyFailure::None;
}

void X11Desktop::UngrabHotKey(HotKey& key) {
    if (connection_.Usable() && !key.KeyCodes.empty()) {
        Display* d = connection_.get();
        ErrorTrap trap(connection_);
        for (int code : key.KeyCodes)
            for (unsigned lock : key.Locks) XUngrabKey(d, code, key.Modifiers | lock, root_);
        trap.Ok();
    }
    key.KeyCodes.clear();
    key.Locks.clear();
}

bool X11Desktop::IsHotKeyCode(int keyCode) const {
    for (const auto& [id, key] : hotKeys_)
        if (std::ranges::count(key.KeyCodes, keyCode)) return true;
    return false;
}

void X11Desktop::RenewHotKeyGrabs() {
    for (auto& [id, key] : hotKeys_) UngrabHotKey(key);
    // A key that another program took meanwhile stays registered without a grab.
    for (auto& [id, key] : hotKeys_) GrabHotKey(key);
}

void X11Desktop::ReleaseHotKey(int id) {
    const auto it = hotKeys_.find(id);
    if (it == hotKeys_.end()) return;
    UngrabHotKey(it->second);
    hotKeys_.erase(it);
}

bool X11Desktop::UnregisterHotKey(int id) {
    if (!hotKeys_.count(id)) return false;
    ReleaseHotKey(id);
    return true;
}

int X11Desktop::EventFd() { return connection_.Usable() ? ConnectionNumber(connection_.get()) : -1; }

void X11Desktop::DispatchEvents() {
    if (!connection_.Usable()) return;
    Display* d = connection_.get();
    std::vector<int> pressed;
    std::vector<DesktopChange> changes;
    bool remapped = false;
    while (connection_.Usable() && XPending(d) > 0) {
        XEvent e{};
        XNextEvent(d, &e);
        if (e.type == PropertyNotify) {
            DesktopChange change;
            if (ChangeOfProperty(uint32_t(e.xproperty.window), uint32_t(e.xproperty.atom), change))
                changes.push_back(change);
        } else if (randrEvent_ >= 0 && e.type == randrEvent_ + RRScreenChangeNotify) {
            // Xlib's idea of the root's size, which ScreenRect reads.
            XRRUpdateConfiguration(&e);
            screenSizeChanged_ = true;
            screenChange_ = Desktop::NewScreenChangeStamp();
        } else if (e.type == MappingNotify) {
            XRefreshKeyboardMapping(&e.xmapping);
            if (e.xmapping.request != MappingPointer) remapped = true;
        } else if (e.type == KeyPress) {
            const int code = int(e.xkey.keycode);
            if (!IsHotKeyCode(code)) continue;
            // A held key's auto-repeat is no new press.
            if (!hotKeyCodesDown_.insert(code).second) continue;
            const unsigned mods = e.xkey.state & kHotKeyModifiers;
            for (const auto& [id, key] : hotKeys_)
                if (key.Modifiers == mods && std::ranges::count(key.KeyCodes, code)) pressed.push_back(id);
        } else if (e.type == KeyRelease) {
            const int code = int(e.xkey.keycode);
            // Without detectable auto-repeat a repeat is a release and a press at one time.
            if (!detectableRepeat_ && XPending(d) > 0) {
                XEvent next{};
                XPeekEvent(d, &next);
                if (next.type == KeyPress && int(next.xkey.keycode) == code && next.xkey.time == e.xkey.time) {
                    XNextEvent(d, &next);
                    continue;
                }
            }
            hotKeyCodesDown_.erase(code);
        }
    }
    if (screenSizeChanged_) changes.push_back(DesktopChange{DesktopChange::ScreenSize, 0});
    screenSizeChanged_ = false;
    if (remapped) RenewHotKeyGrabs();
    // Handlers run after the queue is drained: they may register and unregister keys.
    for (int id : pressed)
        if (hotKeyHandler_) hotKeyHandler_(id);
    watches_.Notify(changes);
}

bool X11Desktop::PostWindowMessage(HWND wnd, const WindowMessage& message) {
    if (!connection_.Usable() || !wnd) return false;
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = wnd;
    e.xclient.message_type = atoms_.WindowMessage;
    e.xclient.format = kWindowMessageFormat;
    EncodeWindowMessage(message, e.xclient.data.l);
    ErrorTrap trap(connection_);
    XSendEvent(connection_.get(), wnd, x11::kFalse, NoEventMask, &e);
    return trap.Ok();
}

}  // namespace desktop
