// The fake desktop's keyboard: a US layout on the key codes of an evdev server, the keys a
// test holds, lock state, the pointer's hiding and its button mapping.
#include "platform/desktop/VirtualKeys.h"
#include "platform/desktop/fake/FakeDesktop.h"

namespace desktop {

namespace {

struct KeyRow {
    uint8_t KeyCode;
    uint32_t Plain, Shifted;
};

// clang-format off
constexpr KeyRow kUsKeys[] = {
    {9, keysym::Escape, 0},
    {10, '1', '!'}, {11, '2', '@'}, {12, '3', '#'}, {13, '4', '$'}, {14, '5', '%'},
    {15, '6', '^'}, {16, '7', '&'}, {17, '8', '*'}, {18, '9', '('}, {19, '0', ')'},
    {20, '-', '_'}, {21, '=', '+'}, {22, keysym::BackSpace, 0}, {23, keysym::Tab, keysym::ISO_Left_Tab},
    {24, 'q', 'Q'}, {25, 'w', 'W'}, {26, 'e', 'E'}, {27, 'r', 'R'}, {28, 't', 'T'},
    {29, 'y', 'Y'}, {30, 'u', 'U'}, {31, 'i', 'I'}, {32, 'o', 'O'}, {33, 'p', 'P'},
    {34, '[', '{'}, {35, ']', '}'}, {36, keysym::Return, 0}, {37, keysym::Control_L, 0},
    {38, 'a', 'A'}, {39, 's', 'S'}, {40, 'd', 'D'}, {41, 'f', 'F'}, {42, 'g', 'G'},
    {43, 'h', 'H'}, {44, 'j', 'J'}, {45, 'k', 'K'}, {46, 'l', 'L'},
    {47, ';', ':'}, {48, '\'', '"'}, {49, '`', '~'}, {50, keysym::Shift_L, 0}, {51, '\\', '|'},
    {52, 'z', 'Z'}, {53, 'x', 'X'}, {54, 'c', 'C'}, {55, 'v', 'V'}, {56, 'b', 'B'},
    {57, 'n', 'N'}, {58, 'm', 'M'},
    {59, ',', '<'}, {60, '.', '>'}, {61, '/', '?'}, {62, keysym::Shift_R, 0},
    {63, keysym::KP_Multiply, 0}, {64, keysym::Alt_L, 0}, {65, ' ', 0}, {66, keysym::Caps_Lock, 0},
    {67, keysym::F1, 0}, {68, keysym::F1 + 1, 0}, {69, keysym::F1 + 2, 0}, {70, keysym::F1 + 3, 0},
    {71, keysym::F1 + 4, 0}, {72, keysym::F1 + 5, 0}, {73, keysym::F1 + 6, 0}, {74, keysym::F1 + 7, 0},
    {75, keysym::F1 + 8, 0}, {76, keysym::F1 + 9, 0},
    {77, keysym::Num_Lock, 0}, {78, keysym::Scroll_Lock, 0},
    {79, keysym::KP_Home, keysym::KP_0 + 7}, {80, keysym::KP_Up, keysym::KP_0 + 8},
    {81, keysym::KP_Prior, keysym::KP_0 + 9}, {82, keysym::KP_Subtract, 0},
    {83, keysym::KP_Left, keysym::KP_0 + 4}, {84, keysym::KP_Begin, keysym::KP_0 + 5},
    {85, keysym::KP_Right, keysym::KP_0 + 6}, {86, keysym::KP_Add, 0},
    {87, keysym::KP_End, keysym::KP_0 + 1}, {88, keysym::KP_Down, keysym::KP_0 + 2},
    {89, keysym::KP_Next, keysym::KP_0 + 3}, {90, keysym::KP_Insert, keysym::KP_0},
    {91, keysym::KP_Delete, keysym::KP_Decimal},
    {94, '<', '>'}, {95, keysym::F1 + 10, 0}, {96, keysym::F1 + 11, 0},
    {104, keysym::KP_Enter, 0}, {105, keysym::Control_R, 0}, {106, keysym::KP_Divide, 0},
    {107, keysym::Print, keysym::Sys_Req}, {108, keysym::Alt_R, 0},
    {110, keysym::Home, 0}, {111, keysym::Up, 0}, {112, keysym::Prior, 0}, {113, keysym::Left, 0},
    {114, keysym::Right, 0}, {115, keysym::End, 0}, {116, keysym::Down, 0}, {117, keysym::Next, 0},
    {118, keysym::Insert, 0}, {119, keysym::Delete, 0}, {127, keysym::Pause, keysym::Break},
    {133, keysym::Super_L, 0}, {134, keysym::Super_R, 0}, {135, keysym::Menu, 0},
};
// clang-format on

bool IsKeypad(uint32_t ks) { return ks >= 0xff80 && ks <= 0xffbd; }
bool IsLetter(uint32_t ks) { return ks >= keysym::lowerA && ks <= keysym::lowerZ; }

}  // namespace

void FakeDesktop::SetKeysyms(uint8_t keyCode, uint32_t plain, uint32_t shifted) {
    keysyms_[keyCode] = {plain, shifted};
}

bool FakeDesktop::HoldKey(uint8_t virtualKey, bool down) {
    const uint8_t code = KeyCodeFromKeysym(KeysymFromVirtualKey(virtualKey));
    if (!code) return false;
    if (down) keysDown_[code / 8] |= uint8_t(1u << (code % 8));
    else keysDown_[code / 8] &= uint8_t(~(1u << (code % 8)));
    return true;
}

bool FakeDesktop::QueryKeymap(KeyMap& keys) {
    keys = keysDown_;
    return true;
}

uint8_t FakeDesktop::KeyCodeFromKeysym(uint32_t keysym) {
    if (!keysym) return 0;
    for (int level = 0; level < 2; ++level) {
        for (const auto& [code, syms] : keysyms_)
            if ((level ? syms.second : syms.first) == keysym) return code;
        for (const KeyRow& row : kUsKeys)
            if (!keysyms_.count(row.KeyCode) && (level ? row.Shifted : row.Plain) == keysym) return row.KeyCode;
    }
    return 0;
}

uint32_t FakeDesktop::LookupKeysym(uint8_t keyCode, int group, uint32_t modifiers) {
    if (group != 0) return 0;
    uint32_t plain = 0, shifted = 0;
    if (const auto it = keysyms_.find(keyCode); it != keysyms_.end()) {
        plain = it->second.first;
        shifted = it->second.second;
    } else {
        for (const KeyRow& row : kUsKeys)
            if (row.KeyCode == keyCode) {
                plain = row.Plain;
                shifted = row.Shifted;
            }
    }
    bool second = modifiers & kKeyModShift;
    if (IsLetter(plain) && (modifiers & kKeyModCapsLock)) second = !second;
    if (IsKeypad(plain) && (modifiers & kKeyModNumLock)) second = !second;
    return second && shifted ? shifted : plain;
}

bool FakeDesktop::ShowCursor(bool show) {
    // As the server: only a pointer this program hid can be shown again.
    if (show && !cursorHidden_) return false;
    cursorHidden_ = !show;
    return true;
}

bool FakeDesktop::SwapMouseButton(bool swap) {
    const bool swapped = buttonsSwapped_;
    buttonsSwapped_ = swap;
    return swapped;
}

}  // namespace desktop
