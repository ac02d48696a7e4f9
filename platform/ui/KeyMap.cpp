#include "platform/ui/KeyMap.h"

#include "platform/desktop/VirtualKeys.h"

#include <QtCore/Qt>

using namespace desktop;

namespace {

struct QtKeyVk {
    int QtKey;
    uint8_t Vk;
};

// Keys named by Qt; the first row of a virtual key is the one synthetic input uses.
const QtKeyVk kNamedKeys[] = {
    {Qt::Key_Escape, VK_ESCAPE},       {Qt::Key_Tab, VK_TAB},
    {Qt::Key_Backtab, VK_TAB},         {Qt::Key_Backspace, VK_BACK},
    {Qt::Key_Return, VK_RETURN},       {Qt::Key_Enter, VK_RETURN},
    {Qt::Key_Insert, VK_INSERT},       {Qt::Key_Delete, VK_DELETE},
    {Qt::Key_Pause, VK_PAUSE},         {Qt::Key_Print, VK_SNAPSHOT},
    {Qt::Key_SysReq, VK_SNAPSHOT},     {Qt::Key_Clear, VK_CLEAR},
    {Qt::Key_Home, VK_HOME},           {Qt::Key_End, VK_END},
    {Qt::Key_Left, VK_LEFT},           {Qt::Key_Up, VK_UP},
    {Qt::Key_Right, VK_RIGHT},         {Qt::Key_Down, VK_DOWN},
    {Qt::Key_PageUp, VK_PRIOR},        {Qt::Key_PageDown, VK_NEXT},
    {Qt::Key_Shift, VK_SHIFT},         {Qt::Key_Control, VK_CONTROL},
    {Qt::Key_Alt, VK_MENU},            {Qt::Key_AltGr, VK_MENU},
    {Qt::Key_Meta, VK_LWIN},           {Qt::Key_Super_L, VK_LWIN},
    {Qt::Key_Super_R, VK_RWIN},        {Qt::Key_CapsLock, VK_CAPITAL},
    {Qt::Key_NumLock, VK_NUMLOCK},     {Qt::Key_ScrollLock, VK_SCROLL},
    {Qt::Key_Menu, VK_APPS},           {Qt::Key_Help, VK_HELP},
    {Qt::Key_Space, VK_SPACE},         {Qt::Key_Select, VK_SELECT},
    {Qt::Key_Execute, VK_EXECUTE},     {Qt::Key_Cancel, VK_CANCEL},
    {Qt::Key_Sleep, VK_SLEEP},         {Qt::Key_VolumeDown, VK_VOLUME_DOWN},
    {Qt::Key_VolumeMute, VK_VOLUME_MUTE}, {Qt::Key_VolumeUp, VK_VOLUME_UP},
    {Qt::Key_MediaTogglePlayPause, VK_MEDIA_PLAY_PAUSE}, {Qt::Key_MediaPlay, VK_MEDIA_PLAY_PAUSE},
    {Qt::Key_MediaStop, VK_MEDIA_STOP}, {Qt::Key_MediaPrevious, VK_MEDIA_PREV_TRACK},
    {Qt::Key_MediaNext, VK_MEDIA_NEXT_TRACK}, {Qt::Key_Back, VK_BROWSER_BACK},
    {Qt::Key_Forward, VK_BROWSER_FORWARD}, {Qt::Key_Refresh, VK_BROWSER_REFRESH},
    {Qt::Key_Stop, VK_BROWSER_STOP},   {Qt::Key_Search, VK_BROWSER_SEARCH},
    {Qt::Key_Favorites, VK_BROWSER_FAVORITES}, {Qt::Key_HomePage, VK_BROWSER_HOME},
    {Qt::Key_LaunchMail, VK_LAUNCH_MAIL},
};

// Symbol keys by where they sit on a US keyboard; for each OEM key the unshifted symbol first.
const QtKeyVk kSymbolKeys[] = {
    {Qt::Key_Exclam, VK_0 + 1},        {Qt::Key_At, VK_0 + 2},           {Qt::Key_NumberSign, VK_0 + 3},
    {Qt::Key_Dollar, VK_0 + 4},        {Qt::Key_Percent, VK_0 + 5},      {Qt::Key_AsciiCircum, VK_0 + 6},
    {Qt::Key_Ampersand, VK_0 + 7},     {Qt::Key_Asterisk, VK_0 + 8},     {Qt::Key_ParenLeft, VK_0 + 9},
    {Qt::Key_ParenRight, VK_0},        {Qt::Key_Semicolon, VK_OEM_1},    {Qt::Key_Colon, VK_OEM_1},
    {Qt::Key_Equal, VK_OEM_PLUS},      {Qt::Key_Plus, VK_OEM_PLUS},      {Qt::Key_Comma, VK_OEM_COMMA},
    {Qt::Key_Less, VK_OEM_COMMA},      {Qt::Key_Minus, VK_OEM_MINUS},    {Qt::Key_Underscore, VK_OEM_MINUS},
    {Qt::Key_Period, VK_OEM_PERIOD},   {Qt::Key_Greater, VK_OEM_PERIOD}, {Qt::Key_Slash, VK_OEM_2},
    {Qt::Key_Question, VK_OEM_2},      {Qt::Key_QuoteLeft, VK_OEM_3},    {Qt::Key_AsciiTilde, VK_OEM_3},
    {Qt::Key_BracketLeft, VK_OEM_4},   {Qt::Key_BraceLeft, VK_OEM_4},    {Qt::Key_Backslash, VK_OEM_5},
    {Qt::Key_Bar, VK_OEM_5},           {Qt::Key_BracketRight, VK_OEM_6}, {Qt::Key_BraceRight, VK_OEM_6},
    {Qt::Key_Apostrophe, VK_OEM_7},    {Qt::Key_QuoteDbl, VK_OEM_7},
};

// Keypad keys that have codes of their own.
const QtKeyVk kKeypadKeys[] = {
    {Qt::Key_Asterisk, VK_MULTIPLY}, {Qt::Key_Plus, VK_ADD},      {Qt::Key_Minus, VK_SUBTRACT},
    {Qt::Key_Slash, VK_DIVIDE},      {Qt::Key_Period, VK_DECIMAL}, {Qt::Key_Comma, VK_DECIMAL},
};

uint8_t Find(const QtKeyVk* begin, const QtKeyVk* end, int qtKey) {
    for (const QtKeyVk* r = begin; r != end; ++r)
        if (r->QtKey == qtKey) return r->Vk;
    return 0;
}

}  // namespace

Word VirtualKeyFromQtKey(int qtKey, bool keypad, uint32_t nativeKeyCode) {
    if (keypad) {
        if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) return Word(VK_NUMPAD0 + (qtKey - Qt::Key_0));
        if (uint8_t vk = Find(std::begin(kKeypadKeys), std::end(kKeypadKeys), qtKey)) return vk;
    }
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) return Word(VK_A + (qtKey - Qt::Key_A));
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) return Word(VK_0 + (qtKey - Qt::Key_0));
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24) return Word(VK_F1 + (qtKey - Qt::Key_F1));
    if (uint8_t vk = Find(std::begin(kNamedKeys), std::end(kNamedKeys), qtKey)) return vk;
    // Symbols and letters of other layouts: where the key sits, when the key code is known.
    if (nativeKeyCode && nativeKeyCode < 256)
        if (uint8_t vk = PositionalVirtualKey(uint8_t(nativeKeyCode))) return vk;
    return Find(std::begin(kSymbolKeys), std::end(kSymbolKeys), qtKey);
}

int QtKeyFromVirtualKey(Word vk, bool* keypad) {
    if (keypad) *keypad = false;
    if (vk >= VK_A && vk <= VK_Z) return Qt::Key_A + (vk - VK_A);
    if (vk >= VK_0 && vk <= VK_9) return Qt::Key_0 + (vk - VK_0);
    if (vk >= VK_F1 && vk <= VK_F24) return Qt::Key_F1 + (vk - VK_F1);
    if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9) {
        if (keypad) *keypad = true;
        return Qt::Key_0 + (vk - VK_NUMPAD0);
    }
    for (const QtKeyVk& r : kKeypadKeys)
        if (r.Vk == vk) {
            if (keypad) *keypad = true;
            return r.QtKey;
        }
    for (const QtKeyVk& r : kNamedKeys)
        if (r.Vk == vk) return r.QtKey;
    // The unshifted symbol of an OEM key comes first in the table.
    for (const QtKeyVk& r : kSymbolKeys)
        if (r.Vk == vk) return r.QtKey;
    if (vk == VK_LSHIFT || vk == VK_RSHIFT) return Qt::Key_Shift;
    if (vk == VK_LCONTROL || vk == VK_RCONTROL) return Qt::Key_Control;
    if (vk == VK_LMENU || vk == VK_RMENU) return Qt::Key_Alt;
    return 0;
}

char KeyPressCharFor(int qtKey, const char* utf8Text) {
    switch (qtKey) {
        case Qt::Key_Return:
        case Qt::Key_Enter: return '\r';
        case Qt::Key_Escape: return 27;
        case Qt::Key_Backspace: return 8;
        case Qt::Key_Tab:
        case Qt::Key_Backtab: return 9;
        default: break;
    }
    if (!utf8Text || !utf8Text[0] || utf8Text[1]) return 0;
    const unsigned char c = static_cast<unsigned char>(utf8Text[0]);
    return c < 0x80 ? char(c) : 0;
}
