// The keyboard's and pointer's state on the X server: the key map, XKB's lock state, group
// and key lookup, the layout names of the XKB rules, hiding the pointer (XFixes) and the
// pointer's button mapping.
#include "platform/desktop/x11/X11Desktop.h"

#include <string>
#include <utility>
#include <vector>

#include "platform/desktop/x11/X11Private.h"

namespace desktop {

namespace {

std::vector<std::string> SplitList(const std::string& text) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        const size_t comma = text.find(',', start);
        parts.push_back(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos) return parts;
        start = comma + 1;
    }
}

// The core modifier mask for kKeyMod* bits; Alt, Num Lock and AltGr sit on whichever
// modifier the keymap binds them to.
unsigned CoreModifiers(Display* d, uint32_t modifiers) {
    unsigned mask = 0;
    if (modifiers & kKeyModShift) mask |= ShiftMask;
    if (modifiers & kKeyModCapsLock) mask |= LockMask;
    if (modifiers & kKeyModControl) mask |= ControlMask;
    if (modifiers & kKeyModAlt) {
        const unsigned alt = XkbKeysymToModifiers(d, XK_Alt_L);
        mask |= alt ? alt : Mod1Mask;
    }
    if (modifiers & kKeyModNumLock) mask |= XkbKeysymToModifiers(d, XK_Num_Lock);
    if (modifiers & kKeyModLevel3) {
        const unsigned level3 = XkbKeysymToModifiers(d, XK_ISO_Level3_Shift);
        mask |= level3 ? level3 : Mod5Mask;
    }
    return mask;
}

}  // namespace

bool X11Desktop::QueryKeymap(KeyMap& keys) {
    keys.fill(0);
    if (!connection_.Usable()) return false;
    char bits[32] = {};
    if (!XQueryKeymap(connection_.get(), bits)) return false;
    for (size_t i = 0; i < keys.size(); ++i) keys[i] = uint8_t(bits[i]);
    return true;
}

uint32_t X11Desktop::QueryPointerButtons() {
    if (!connection_.Usable()) return 0;
    ::Window rootReturn = 0, child = 0;
    int x = 0, y = 0, wx = 0, wy = 0;
    unsigned mask = 0;
    if (!XQueryPointer(connection_.get(), root_, &rootReturn, &child, &x, &y, &wx, &wy, &mask)) return 0;
    uint32_t buttons = 0;
    if (mask & Button1Mask) buttons |= 1u << int(MouseButton::Left);
    if (mask & Button3Mask) buttons |= 1u << int(MouseButton::Right);
    if (mask & Button2Mask) buttons |= 1u << int(MouseButton::Middle);
    return buttons;
}

KeyboardLocks X11Desktop::QueryKeyboardLocks() {
    KeyboardLocks locks;
    if (!connection_.Usable()) return locks;
    Display* d = connection_.get();
    XkbStateRec state{};
    if (XkbGetState(d, XkbUseCoreKbd, &state) != x11::kSuccess) return locks;
    locks.CapsLock = state.locked_mods & LockMask;
    const unsigned numLock = XkbKeysymToModifiers(d, XK_Num_Lock);
    locks.NumLock = numLock && (state.locked_mods & numLock);
    // Scroll Lock is bound to no modifier: its indicator tells.
    if (const Atom name = XInternAtom(d, "Scroll Lock", x11::kTrue)) {
        int index = 0, on = 0;
        if (XkbGetNamedIndicator(d, name, &index, &on, nullptr, nullptr)) locks.ScrollLock = on;
    }
    return locks;
}

int X11Desktop::KeyboardGroup() {
    if (!connection_.Usable()) return 0;
    XkbStateRec state{};
    if (XkbGetState(connection_.get(), XkbUseCoreKbd, &state) != x11::kSuccess) return 0;
    return state.group;
}

// The rules the keymap was made from (_XKB_RULES_NAMES on the root: rules, model, layouts,
// variants, options) name each group's layout.
AnsiString X11Desktop::KeyboardLayoutName(int group) {
    if (!connection_.Usable() || group < 0) return "";
    const Atom property = XInternAtom(connection_.get(), "_XKB_RULES_NAMES", x11::kTrue);
    std::string bytes;
    if (!property || !Property8(root_, uint32_t(property), uint32_t(XA_STRING), bytes)) return "";
    std::vector<std::string> fields;
    size_t start = 0;
    for (size_t i = 0; i <= bytes.size(); ++i)
        if (i == bytes.size() || bytes[i] == '\0') {
            fields.push_back(bytes.substr(start, i - start));
            start = i + 1;
        }
    if (fields.size() < 3) return "";
    const std::vector<std::string> layouts = SplitList(fields[2]);
    if (size_t(group) >= layouts.size()) return "";
    std::string name = layouts[size_t(group)];
    if (fields.size() > 3) {
        const std::vector<std::string> variants = SplitList(fields[3]);
        if (size_t(group) < variants.size() && !variants[size_t(group)].empty())
            name += "(" + variants[size_t(group)] + ")";
    }
    return AnsiString(name);
}

uint8_t X11Desktop::KeyCodeFromKeysym(uint32_t keysym) {
    if (!connection_.Usable() || !keysym) return 0;
    return XKeysymToKeycode(connection_.get(), keysym);
}

uint32_t X11Desktop::LookupKeysym(uint8_t keyCode, int group, uint32_t modifiers) {
    if (!connection_.Usable() || !keyCode) return 0;
    Display* d = connection_.get();
    unsigned consumed = 0;
    KeySym keysym = 0;
    const unsigned state = XkbBuildCoreState(CoreModifiers(d, modifiers), group & 3);
    if (!XkbLookupKeySym(d, keyCode, state, &consumed, &keysym)) return 0;
    return uint32_t(keysym);
}

bool X11Desktop::ShowCursor(bool show) {
    if (!haveFixes_ || !connection_.Usable()) return false;
    ErrorTrap trap(connection_);
    if (show) XFixesShowCursor(connection_.get(), root_);
    else XFixesHideCursor(connection_.get(), root_);
    return trap.Ok();
}

namespace {

bool Swapped(const unsigned char* map, int count) { return count >= 3 && map[0] == 3 && map[2] == 1; }

}  // namespace

bool X11Desktop::MouseButtonsSwapped() {
    if (!connection_.Usable()) return false;
    unsigned char map[256] = {};
    return Swapped(map, XGetPointerMapping(connection_.get(), map, int(sizeof map)));
}

bool X11Desktop::SwapMouseButton(bool swap) {
    if (!connection_.Usable()) return false;
    Display* d = connection_.get();
    unsigned char map[256] = {};
    const int count = XGetPointerMapping(d, map, int(sizeof map));
    if (count < 3) return false;
    const bool swapped = Swapped(map, count);
    if (swap != swapped) {
        std::swap(map[0], map[2]);
        // MappingBusy while a button is held: the mapping stays as it was.
        XSetPointerMapping(d, map, count);
    }
    return swapped;
}

}  // namespace desktop
