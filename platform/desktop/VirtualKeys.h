#pragma once
// Virtual-key codes and the tables that connect them to X11: keysym to virtual key (and
// back), X key code to keyboard scan code, and the key names of scan codes. Key codes are
// those of the evdev rules every current X server uses (Linux input code + 8), whose set-1
// scan codes the names are keyed by. Constants and inline functions only: including this
// links nothing.

#include <cstdint>

namespace desktop {

// clang-format off
inline constexpr uint8_t VK_LBUTTON = 0x01, VK_RBUTTON = 0x02, VK_CANCEL = 0x03, VK_MBUTTON = 0x04;
inline constexpr uint8_t VK_BACK = 0x08, VK_TAB = 0x09, VK_CLEAR = 0x0C, VK_RETURN = 0x0D;
inline constexpr uint8_t VK_SHIFT = 0x10, VK_CONTROL = 0x11, VK_MENU = 0x12, VK_PAUSE = 0x13, VK_CAPITAL = 0x14;
inline constexpr uint8_t VK_ESCAPE = 0x1B, VK_SPACE = 0x20, VK_PRIOR = 0x21, VK_NEXT = 0x22, VK_END = 0x23;
inline constexpr uint8_t VK_HOME = 0x24, VK_LEFT = 0x25, VK_UP = 0x26, VK_RIGHT = 0x27, VK_DOWN = 0x28;
inline constexpr uint8_t VK_SELECT = 0x29, VK_PRINT = 0x2A, VK_EXECUTE = 0x2B, VK_SNAPSHOT = 0x2C;
inline constexpr uint8_t VK_INSERT = 0x2D, VK_DELETE = 0x2E, VK_HELP = 0x2F;
inline constexpr uint8_t VK_0 = 0x30, VK_9 = 0x39, VK_A = 0x41, VK_Z = 0x5A;
inline constexpr uint8_t VK_LWIN = 0x5B, VK_RWIN = 0x5C, VK_APPS = 0x5D, VK_SLEEP = 0x5F;
inline constexpr uint8_t VK_NUMPAD0 = 0x60, VK_NUMPAD9 = 0x69, VK_MULTIPLY = 0x6A, VK_ADD = 0x6B;
inline constexpr uint8_t VK_SEPARATOR = 0x6C, VK_SUBTRACT = 0x6D, VK_DECIMAL = 0x6E, VK_DIVIDE = 0x6F;
inline constexpr uint8_t VK_F1 = 0x70, VK_F10 = 0x79, VK_F24 = 0x87;
inline constexpr uint8_t VK_NUMLOCK = 0x90, VK_SCROLL = 0x91;
inline constexpr uint8_t VK_LSHIFT = 0xA0, VK_RSHIFT = 0xA1, VK_LCONTROL = 0xA2, VK_RCONTROL = 0xA3;
inline constexpr uint8_t VK_LMENU = 0xA4, VK_RMENU = 0xA5;
inline constexpr uint8_t VK_BROWSER_BACK = 0xA6, VK_BROWSER_FORWARD = 0xA7, VK_BROWSER_REFRESH = 0xA8;
inline constexpr uint8_t VK_BROWSER_STOP = 0xA9, VK_BROWSER_SEARCH = 0xAA, VK_BROWSER_FAVORITES = 0xAB;
inline constexpr uint8_t VK_BROWSER_HOME = 0xAC, VK_VOLUME_MUTE = 0xAD, VK_VOLUME_DOWN = 0xAE, VK_VOLUME_UP = 0xAF;
inline constexpr uint8_t VK_MEDIA_NEXT_TRACK = 0xB0, VK_MEDIA_PREV_TRACK = 0xB1, VK_MEDIA_STOP = 0xB2;
inline constexpr uint8_t VK_MEDIA_PLAY_PAUSE = 0xB3, VK_LAUNCH_MAIL = 0xB4;
inline constexpr uint8_t VK_OEM_1 = 0xBA, VK_OEM_PLUS = 0xBB, VK_OEM_COMMA = 0xBC, VK_OEM_MINUS = 0xBD;
inline constexpr uint8_t VK_OEM_PERIOD = 0xBE, VK_OEM_2 = 0xBF, VK_OEM_3 = 0xC0, VK_OEM_4 = 0xDB;
inline constexpr uint8_t VK_OEM_5 = 0xDC, VK_OEM_6 = 0xDD, VK_OEM_7 = 0xDE, VK_OEM_102 = 0xE2;
// clang-format on

// Keysyms by value (the X11 protocol's numbers), so that no X11 header is needed here.
namespace keysym {
inline constexpr uint32_t space = 0x20, apostrophe = 0x27, comma = 0x2c, minus = 0x2d, period = 0x2e;
inline constexpr uint32_t slash = 0x2f, digit0 = 0x30, digit9 = 0x39, semicolon = 0x3b, less = 0x3c;
inline constexpr uint32_t equal = 0x3d, upperA = 0x41, upperZ = 0x5a, bracketleft = 0x5b;
inline constexpr uint32_t backslash = 0x5c, bracketright = 0x5d, grave = 0x60, lowerA = 0x61;
inline constexpr uint32_t lowerZ = 0x7a;
inline constexpr uint32_t ISO_Level3_Shift = 0xfe03, ISO_Left_Tab = 0xfe20;
inline constexpr uint32_t BackSpace = 0xff08, Tab = 0xff09, Clear = 0xff0b, Return = 0xff0d;
inline constexpr uint32_t Pause = 0xff13, Scroll_Lock = 0xff14, Sys_Req = 0xff15, Escape = 0xff1b;
inline constexpr uint32_t Home = 0xff50, Left = 0xff51, Up = 0xff52, Right = 0xff53, Down = 0xff54;
inline constexpr uint32_t Prior = 0xff55, Next = 0xff56, End = 0xff57, Begin = 0xff58;
inline constexpr uint32_t Select = 0xff60, Print = 0xff61, Execute = 0xff62, Insert = 0xff63;
inline constexpr uint32_t Menu = 0xff67, Help = 0xff6a, Break = 0xff6b, Num_Lock = 0xff7f;
inline constexpr uint32_t KP_Enter = 0xff8d, KP_Home = 0xff95, KP_Left = 0xff96, KP_Up = 0xff97;
inline constexpr uint32_t KP_Right = 0xff98, KP_Down = 0xff99, KP_Prior = 0xff9a, KP_Next = 0xff9b;
inline constexpr uint32_t KP_End = 0xff9c, KP_Begin = 0xff9d, KP_Insert = 0xff9e, KP_Delete = 0xff9f;
inline constexpr uint32_t KP_Multiply = 0xffaa, KP_Add = 0xffab, KP_Separator = 0xffac;
inline constexpr uint32_t KP_Subtract = 0xffad, KP_Decimal = 0xffae, KP_Divide = 0xffaf;
inline constexpr uint32_t KP_0 = 0xffb0, KP_9 = 0xffb9, F1 = 0xffbe, F24 = 0xffd5;
inline constexpr uint32_t Shift_L = 0xffe1, Shift_R = 0xffe2, Control_L = 0xffe3, Control_R = 0xffe4;
inline constexpr uint32_t Caps_Lock = 0xffe5, Meta_L = 0xffe7, Meta_R = 0xffe8, Alt_L = 0xffe9;
inline constexpr uint32_t Alt_R = 0xffea, Super_L = 0xffeb, Super_R = 0xffec, Delete = 0xffff;
inline constexpr uint32_t XF86AudioLowerVolume = 0x1008ff11, XF86AudioMute = 0x1008ff12;
inline constexpr uint32_t XF86AudioRaiseVolume = 0x1008ff13, XF86AudioPlay = 0x1008ff14;
inline constexpr uint32_t XF86AudioStop = 0x1008ff15, XF86AudioPrev = 0x1008ff16;
inline constexpr uint32_t XF86AudioNext = 0x1008ff17, XF86HomePage = 0x1008ff18, XF86Mail = 0x1008ff19;
inline constexpr uint32_t XF86Search = 0x1008ff1b, XF86Back = 0x1008ff26, XF86Forward = 0x1008ff27;
inline constexpr uint32_t XF86Stop = 0x1008ff28, XF86Refresh = 0x1008ff29, XF86Sleep = 0x1008ff2f;
inline constexpr uint32_t XF86Favorites = 0x1008ff30;
}  // namespace keysym

struct KeysymVirtualKey {
    uint32_t Keysym;
    uint8_t VirtualKey;
};

// Letters, digits, keypad digits and function keys go by range (see VirtualKeyFromKeysym);
// the first row for a virtual key is the one KeysymFromVirtualKey returns.
inline constexpr KeysymVirtualKey kKeysymVirtualKeys[] = {
    {keysym::BackSpace, VK_BACK},
    {keysym::Tab, VK_TAB},
    {keysym::ISO_Left_Tab, VK_TAB},
    {keysym::Clear, VK_CLEAR},
    {keysym::Return, VK_RETURN},
    {keysym::KP_Enter, VK_RETURN},
    {keysym::Pause, VK_PAUSE},
    {keysym::Break, VK_PAUSE},
    {keysym::Caps_Lock, VK_CAPITAL},
    {keysym::Escape, VK_ESCAPE},
    {keysym::space, VK_SPACE},
    {keysym::Prior, VK_PRIOR},
    {keysym::KP_Prior, VK_PRIOR},
    {keysym::Next, VK_NEXT},
    {keysym::KP_Next, VK_NEXT},
    {keysym::End, VK_END},
    {keysym::KP_End, VK_END},
    {keysym::Home, VK_HOME},
    {keysym::KP_Home, VK_HOME},
    {keysym::Left, VK_LEFT},
    {keysym::KP_Left, VK_LEFT},
    {keysym::Up, VK_UP},
    {keysym::KP_Up, VK_UP},
    {keysym::Right, VK_RIGHT},
    {keysym::KP_Right, VK_RIGHT},
    {keysym::Down, VK_DOWN},
    {keysym::KP_Down, VK_DOWN},
    {keysym::KP_Begin, VK_CLEAR},
    {keysym::Select, VK_SELECT},
    {keysym::Print, VK_SNAPSHOT},
    {keysym::Sys_Req, VK_SNAPSHOT},
    {keysym::Execute, VK_EXECUTE},
    {keysym::Insert, VK_INSERT},
    {keysym::KP_Insert, VK_INSERT},
    {keysym::Delete, VK_DELETE},
    {keysym::KP_Delete, VK_DELETE},
    {keysym::Help, VK_HELP},
    {keysym::Super_L, VK_LWIN},
    {keysym::Super_R, VK_RWIN},
    {keysym::Menu, VK_APPS},
    {keysym::KP_Multiply, VK_MULTIPLY},
    {keysym::KP_Add, VK_ADD},
    {keysym::KP_Separator, VK_SEPARATOR},
    {keysym::KP_Subtract, VK_SUBTRACT},
    {keysym::KP_Decimal, VK_DECIMAL},
    {keysym::KP_Divide, VK_DIVIDE},
    {keysym::Num_Lock, VK_NUMLOCK},
    {keysym::Scroll_Lock, VK_SCROLL},
    {keysym::Shift_L, VK_LSHIFT},
    {keysym::Shift_R, VK_RSHIFT},
    {keysym::Control_L, VK_LCONTROL},
    {keysym::Control_R, VK_RCONTROL},
    {keysym::Alt_L, VK_LMENU},
    {keysym::Meta_L, VK_LMENU},
    {keysym::Alt_R, VK_RMENU},
    {keysym::Meta_R, VK_RMENU},
    {keysym::ISO_Level3_Shift, VK_RMENU},
    {keysym::semicolon, VK_OEM_1},
    {keysym::equal, VK_OEM_PLUS},
    {keysym::comma, VK_OEM_COMMA},
    {keysym::minus, VK_OEM_MINUS},
    {keysym::period, VK_OEM_PERIOD},
    {keysym::slash, VK_OEM_2},
    {keysym::grave, VK_OEM_3},
    {keysym::bracketleft, VK_OEM_4},
    {keysym::backslash, VK_OEM_5},
    {keysym::bracketright, VK_OEM_6},
    {keysym::apostrophe, VK_OEM_7},
    {keysym::less, VK_OEM_102},
    {keysym::XF86Back, VK_BROWSER_BACK},
    {keysym::XF86Forward, VK_BROWSER_FORWARD},
    {keysym::XF86Refresh, VK_BROWSER_REFRESH},
    {keysym::XF86Stop, VK_BROWSER_STOP},
    {keysym::XF86Search, VK_BROWSER_SEARCH},
    {keysym::XF86Favorites, VK_BROWSER_FAVORITES},
    {keysym::XF86HomePage, VK_BROWSER_HOME},
    {keysym::XF86AudioMute, VK_VOLUME_MUTE},
    {keysym::XF86AudioLowerVolume, VK_VOLUME_DOWN},
    {keysym::XF86AudioRaiseVolume, VK_VOLUME_UP},
    {keysym::XF86AudioNext, VK_MEDIA_NEXT_TRACK},
    {keysym::XF86AudioPrev, VK_MEDIA_PREV_TRACK},
    {keysym::XF86AudioStop, VK_MEDIA_STOP},
    {keysym::XF86AudioPlay, VK_MEDIA_PLAY_PAUSE},
    {keysym::XF86Mail, VK_LAUNCH_MAIL},
    {keysym::XF86Sleep, VK_SLEEP},
};

// 0 when the keysym has no virtual key. Letters map to their upper-case code whatever
// their case; keypad digits to the numeric-pad codes.
inline uint8_t VirtualKeyFromKeysym(uint32_t ks) {
    if (ks >= keysym::lowerA && ks <= keysym::lowerZ) return uint8_t(VK_A + (ks - keysym::lowerA));
    if (ks >= keysym::upperA && ks <= keysym::upperZ) return uint8_t(VK_A + (ks - keysym::upperA));
    if (ks >= keysym::digit0 && ks <= keysym::digit9) return uint8_t(VK_0 + (ks - keysym::digit0));
    if (ks >= keysym::KP_0 && ks <= keysym::KP_9) return uint8_t(VK_NUMPAD0 + (ks - keysym::KP_0));
    if (ks >= keysym::F1 && ks <= keysym::F24) return uint8_t(VK_F1 + (ks - keysym::F1));
    for (const auto& row : kKeysymVirtualKeys)
        if (row.Keysym == ks) return row.VirtualKey;
    return 0;
}

// The keysym a key of this virtual key produces (letters lower case); 0 when none.
// The side-neutral modifier codes give the left key.
inline uint32_t KeysymFromVirtualKey(uint8_t vk) {
    if (vk >= VK_A && vk <= VK_Z) return keysym::lowerA + (vk - VK_A);
    if (vk >= VK_0 && vk <= VK_9) return keysym::digit0 + (vk - VK_0);
    if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9) return keysym::KP_0 + (vk - VK_NUMPAD0);
    if (vk >= VK_F1 && vk <= VK_F24) return keysym::F1 + (vk - VK_F1);
    if (vk == VK_SHIFT) vk = VK_LSHIFT;
    if (vk == VK_CONTROL) vk = VK_LCONTROL;
    if (vk == VK_MENU) vk = VK_LMENU;
    for (const auto& row : kKeysymVirtualKeys)
        if (row.VirtualKey == vk) return row.Keysym;
    return 0;
}

// Window messages of the classic keyboard hook name the modifier keys without their side.
inline uint8_t SideNeutralVirtualKey(uint8_t vk) {
    switch (vk) {
        case VK_LSHIFT:
        case VK_RSHIFT: return VK_SHIFT;
        case VK_LCONTROL:
        case VK_RCONTROL: return VK_CONTROL;
        case VK_LMENU:
        case VK_RMENU: return VK_MENU;
        default: return vk;
    }
}

// Scan codes: the set-1 code in the low byte, 0x100 for the extended (E0) keys.
inline constexpr uint16_t kScanExtended = 0x100;

struct KeyCodeScanCode {
    uint8_t KeyCode;
    uint16_t ScanCode;
};

// Key codes whose scan code is not key code - 8.
inline constexpr KeyCodeScanCode kKeyCodeScanCodes[] = {
    {104, 0x11C},  // keypad Enter
    {105, 0x11D},  // right Ctrl
    {106, 0x135},  // keypad /
    {107, 0x137},  // Print Screen
    {108, 0x138},  // right Alt
    {110, 0x147},  // Home
    {111, 0x148},  // Up
    {112, 0x149},  // Page Up
    {113, 0x14B},  // Left
    {114, 0x14D},  // Right
    {115, 0x14F},  // End
    {116, 0x150},  // Down
    {117, 0x151},  // Page Down
    {118, 0x152},  // Insert
    {119, 0x153},  // Delete
    {127, 0x045},  // Pause
    {133, 0x15B},  // left Windows
    {134, 0x15C},  // right Windows
    {135, 0x15D},  // Menu
    {191, 0x064},  // F13 .. F23
    {192, 0x065},
    {193, 0x066},
    {194, 0x067},
    {195, 0x068},
    {196, 0x069},
    {197, 0x06A},
    {198, 0x06B},
    {199, 0x06C},
    {200, 0x06D},
    {201, 0x06E},
    {202, 0x076},  // F24
};

// 0 for keys without a scan code.
inline uint16_t ScanCodeFromKeyCode(uint8_t keyCode) {
    for (const auto& row : kKeyCodeScanCodes)
        if (row.KeyCode == keyCode) return row.ScanCode;
    if (keyCode == 77) return 0x145;  // Num Lock reports as an extended key
    // Esc .. keypad '.', the 102nd key, F11, F12.
    if ((keyCode >= 9 && keyCode <= 91) || (keyCode >= 94 && keyCode <= 96)) return uint16_t(keyCode - 8);
    return 0;
}

struct ScanCodeKeyName {
    uint16_t ScanCode;
    const char* Name;
};

// The names a US keyboard gives its keys; character keys are named by their character.
inline constexpr ScanCodeKeyName kKeyNames[] = {
    {0x01, "Esc"},          {0x02, "1"},           {0x03, "2"},
    {0x04, "3"},            {0x05, "4"},           {0x06, "5"},
    {0x07, "6"},            {0x08, "7"},           {0x09, "8"},
    {0x0A, "9"},            {0x0B, "0"},           {0x0C, "-"},
    {0x0D, "="},            {0x0E, "Backspace"},   {0x0F, "Tab"},
    {0x10, "Q"},            {0x11, "W"},           {0x12, "E"},
    {0x13, "R"},            {0x14, "T"},           {0x15, "Y"},
    {0x16, "U"},            {0x17, "I"},           {0x18, "O"},
    {0x19, "P"},            {0x1A, "["},           {0x1B, "]"},
    {0x1C, "Enter"},        {0x1D, "Ctrl"},        {0x1E, "A"},
    {0x1F, "S"},            {0x20, "D"},           {0x21, "F"},
    {0x22, "G"},            {0x23, "H"},           {0x24, "J"},
    {0x25, "K"},            {0x26, "L"},           {0x27, ";"},
    {0x28, "'"},            {0x29, "`"},           {0x2A, "Shift"},
    {0x2B, "\\"},           {0x2C, "Z"},           {0x2D, "X"},
    {0x2E, "C"},            {0x2F, "V"},           {0x30, "B"},
    {0x31, "N"},            {0x32, "M"},           {0x33, ","},
    {0x34, "."},            {0x35, "/"},           {0x36, "Right Shift"},
    {0x37, "Num *"},        {0x38, "Alt"},         {0x39, "Space"},
    {0x3A, "Caps Lock"},    {0x3B, "F1"},          {0x3C, "F2"},
    {0x3D, "F3"},           {0x3E, "F4"},          {0x3F, "F5"},
    {0x40, "F6"},           {0x41, "F7"},          {0x42, "F8"},
    {0x43, "F9"},           {0x44, "F10"},         {0x45, "Pause"},
    {0x46, "Scroll Lock"},  {0x47, "Num 7"},       {0x48, "Num 8"},
    {0x49, "Num 9"},        {0x4A, "Num -"},       {0x4B, "Num 4"},
    {0x4C, "Num 5"},        {0x4D, "Num 6"},       {0x4E, "Num +"},
    {0x4F, "Num 1"},        {0x50, "Num 2"},       {0x51, "Num 3"},
    {0x52, "Num 0"},        {0x53, "Num Del"},     {0x54, "Sys Req"},
    {0x56, "\\"},           {0x57, "F11"},         {0x58, "F12"},
    {0x64, "F13"},          {0x65, "F14"},         {0x66, "F15"},
    {0x67, "F16"},          {0x68, "F17"},         {0x69, "F18"},
    {0x6A, "F19"},          {0x6B, "F20"},         {0x6C, "F21"},
    {0x6D, "F22"},          {0x6E, "F23"},         {0x76, "F24"},
    {0x11C, "Num Enter"},   {0x11D, "Right Ctrl"}, {0x135, "Num /"},
    {0x137, "Prnt Scrn"},   {0x138, "Right Alt"},  {0x145, "Num Lock"},
    {0x146, "Break"},       {0x147, "Home"},       {0x148, "Up"},
    {0x149, "Page Up"},     {0x14B, "Left"},       {0x14D, "Right"},
    {0x14F, "End"},         {0x150, "Down"},       {0x151, "Page Down"},
    {0x152, "Insert"},      {0x153, "Delete"},     {0x15B, "Left Windows"},
    {0x15C, "Right Windows"}, {0x15D, "Application"},
};

// The name of a key by its keystroke flags word (scan code in bits 16..23, extended flag in
// bit 24; bit 25 set asks not to tell left and right keys apart). "" when unnamed.
inline const char* KeyNameFromKeystrokeFlags(uint32_t flags) {
    uint16_t scan = uint16_t((flags >> 16) & 0xFF);
    if (flags & (1u << 24)) scan |= kScanExtended;
    if (flags & (1u << 25)) {
        if (scan == 0x36) scan = 0x2A;
        if (scan == 0x11D) scan = 0x1D;
        if (scan == 0x138) scan = 0x38;
    }
    for (const auto& row : kKeyNames)
        if (row.ScanCode == scan) return row.Name;
    return "";
}

// The virtual key a US keyboard gives the key at this key code; for keys whose keysym has
// none, such as the letters of non-Latin layouts. 0 when the key has none.
inline uint8_t PositionalVirtualKey(uint8_t keyCode) {
    const uint16_t scan = ScanCodeFromKeyCode(keyCode);
    if (scan == 0x56) return VK_OEM_102;
    if (!scan || (scan & kScanExtended)) return 0;
    const char* name = KeyNameFromKeystrokeFlags(uint32_t(scan) << 16);
    if (!name[0] || name[1]) return 0;
    const char c = name[0];
    return VirtualKeyFromKeysym(c >= 'A' && c <= 'Z' ? uint32_t(c - 'A' + 'a') : uint32_t(uint8_t(c)));
}

}  // namespace desktop
