#include "platform/desktop/VirtualKeys.h"

#include <gtest/gtest.h>

#include <string>

#include <X11/XF86keysym.h>
#include <X11/keysym.h>

using namespace desktop;

namespace {

TEST(VirtualKeys, KeysymValuesMatchTheProtocol) {
    struct Row {
        uint32_t Ours, X;
        const char* Name;
    };
#define ROW(ours, x) {keysym::ours, x, #ours}
    const Row rows[] = {
        ROW(space, XK_space), ROW(apostrophe, XK_apostrophe), ROW(comma, XK_comma), ROW(minus, XK_minus),
        ROW(period, XK_period), ROW(slash, XK_slash), ROW(digit0, XK_0), ROW(digit9, XK_9),
        ROW(semicolon, XK_semicolon), ROW(less, XK_less), ROW(equal, XK_equal), ROW(upperA, XK_A),
        ROW(upperZ, XK_Z), ROW(bracketleft, XK_bracketleft), ROW(backslash, XK_backslash),
        ROW(bracketright, XK_bracketright), ROW(grave, XK_grave), ROW(lowerA, XK_a), ROW(lowerZ, XK_z),
        ROW(ISO_Level3_Shift, XK_ISO_Level3_Shift), ROW(ISO_Left_Tab, XK_ISO_Left_Tab),
        ROW(BackSpace, XK_BackSpace), ROW(Tab, XK_Tab), ROW(Clear, XK_Clear), ROW(Return, XK_Return),
        ROW(Pause, XK_Pause), ROW(Scroll_Lock, XK_Scroll_Lock), ROW(Sys_Req, XK_Sys_Req), ROW(Escape, XK_Escape),
        ROW(Home, XK_Home), ROW(Left, XK_Left), ROW(Up, XK_Up), ROW(Right, XK_Right), ROW(Down, XK_Down),
        ROW(Prior, XK_Prior), ROW(Next, XK_Next), ROW(End, XK_End), ROW(Begin, XK_Begin), ROW(Select, XK_Select),
        ROW(Print, XK_Print), ROW(Execute, XK_Execute), ROW(Insert, XK_Insert), ROW(Menu, XK_Menu),
        ROW(Help, XK_Help), ROW(Break, XK_Break), ROW(Num_Lock, XK_Num_Lock), ROW(KP_Enter, XK_KP_Enter),
        ROW(KP_Home, XK_KP_Home), ROW(KP_Left, XK_KP_Left), ROW(KP_Up, XK_KP_Up), ROW(KP_Right, XK_KP_Right),
        ROW(KP_Down, XK_KP_Down), ROW(KP_Prior, XK_KP_Prior), ROW(KP_Next, XK_KP_Next), ROW(KP_End, XK_KP_End),
        ROW(KP_Begin, XK_KP_Begin), ROW(KP_Insert, XK_KP_Insert), ROW(KP_Delete, XK_KP_Delete),
        ROW(KP_Multiply, XK_KP_Multiply), ROW(KP_Add, XK_KP_Add), ROW(KP_Separator, XK_KP_Separator),
        ROW(KP_Subtract, XK_KP_Subtract), ROW(KP_Decimal, XK_KP_Decimal), ROW(KP_Divide, XK_KP_Divide),
        ROW(KP_0, XK_KP_0), ROW(KP_9, XK_KP_9), ROW(F1, XK_F1), ROW(F24, XK_F24), ROW(Shift_L, XK_Shift_L),
        ROW(Shift_R, XK_Shift_R), ROW(Control_L, XK_Control_L), ROW(Control_R, XK_Control_R),
        ROW(Caps_Lock, XK_Caps_Lock), ROW(Meta_L, XK_Meta_L), ROW(Meta_R, XK_Meta_R), ROW(Alt_L, XK_Alt_L),
        ROW(Alt_R, XK_Alt_R), ROW(Super_L, XK_Super_L), ROW(Super_R, XK_Super_R), ROW(Delete, XK_Delete),
        ROW(XF86AudioLowerVolume, XF86XK_AudioLowerVolume), ROW(XF86AudioMute, XF86XK_AudioMute),
        ROW(XF86AudioRaiseVolume, XF86XK_AudioRaiseVolume), ROW(XF86AudioPlay, XF86XK_AudioPlay),
        ROW(XF86AudioStop, XF86XK_AudioStop), ROW(XF86AudioPrev, XF86XK_AudioPrev),
        ROW(XF86AudioNext, XF86XK_AudioNext), ROW(XF86HomePage, XF86XK_HomePage), ROW(XF86Mail, XF86XK_Mail),
        ROW(XF86Search, XF86XK_Search), ROW(XF86Back, XF86XK_Back), ROW(XF86Forward, XF86XK_Forward),
        ROW(XF86Stop, XF86XK_Stop), ROW(XF86Refresh, XF86XK_Refresh), ROW(XF86Sleep, XF86XK_Sleep),
        ROW(XF86Favorites, XF86XK_Favorites),
    };
#undef ROW
    for (const Row& r : rows) EXPECT_EQ(r.Ours, r.X) << r.Name;
}

TEST(VirtualKeys, KeysymsMapToVirtualKeys) {
    const struct {
        uint32_t Keysym;
        uint8_t VirtualKey;
    } rows[] = {
        {XK_a, VK_A},           {XK_A, VK_A},         {XK_z, VK_Z},          {XK_7, '7'},
        {XK_KP_3, 0x63},        {XK_KP_End, VK_END},  {XK_F12, 0x7B},        {XK_F24, VK_F24},
        {XK_Control_R, VK_RCONTROL}, {XK_Alt_R, VK_RMENU}, {XK_Escape, VK_ESCAPE}, {XK_Print, VK_SNAPSHOT},
        {XK_KP_Enter, VK_RETURN}, {XK_comma, VK_OEM_COMMA}, {XK_less, VK_OEM_102}, {0x1234, 0},
        {XK_adiaeresis, 0},
    };
    for (const auto& r : rows) EXPECT_EQ(VirtualKeyFromKeysym(r.Keysym), r.VirtualKey) << std::hex << r.Keysym;
}

TEST(VirtualKeys, EveryVirtualKeyWithAKeysymMapsBack) {
    for (int vk = 1; vk < 256; ++vk) {
        const uint32_t ks = KeysymFromVirtualKey(uint8_t(vk));
        if (!ks) continue;
        EXPECT_EQ(SideNeutralVirtualKey(VirtualKeyFromKeysym(ks)), SideNeutralVirtualKey(uint8_t(vk)))
            << std::hex << vk;
    }
    EXPECT_EQ(KeysymFromVirtualKey(VK_CONTROL), uint32_t(XK_Control_L));
    EXPECT_EQ(KeysymFromVirtualKey('Q'), uint32_t(XK_q));
}

TEST(VirtualKeys, KeyCodesGiveScanCodesAndNames) {
    const struct {
        uint8_t KeyCode;
        uint16_t Scan;
        const char* Name;
    } rows[] = {
        {9, 0x01, "Esc"},           {38, 0x1E, "A"},         {28, 0x14, "T"},         {37, 0x1D, "Ctrl"},
        {105, 0x11D, "Right Ctrl"}, {62, 0x36, "Right Shift"}, {108, 0x138, "Right Alt"}, {77, 0x145, "Num Lock"},
        {127, 0x45, "Pause"},        {104, 0x11C, "Num Enter"}, {87, 0x4F, "Num 1"},     {91, 0x53, "Num Del"},
        {94, 0x56, "\\"},            {96, 0x58, "F12"},       {107, 0x137, "Prnt Scrn"}, {110, 0x147, "Home"},
        {119, 0x153, "Delete"},      {133, 0x15B, "Left Windows"}, {135, 0x15D, "Application"},
        {191, 0x64, "F13"},          {202, 0x76, "F24"},      {0, 0, ""},              {92, 0, ""},
        {255, 0, ""},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(int(r.KeyCode));
        const uint16_t scan = ScanCodeFromKeyCode(r.KeyCode);
        EXPECT_EQ(scan, r.Scan);
        const uint32_t flags = uint32_t(scan & 0xFF) << 16 | ((scan & kScanExtended) ? 1u << 24 : 0);
        EXPECT_EQ(std::string(KeyNameFromKeystrokeFlags(flags)), r.Name);
    }
    // Bit 25: left and right alike.
    EXPECT_EQ(std::string(KeyNameFromKeystrokeFlags(0x1D << 16 | 1u << 24 | 1u << 25)), "Ctrl");
    EXPECT_EQ(std::string(KeyNameFromKeystrokeFlags(0x36 << 16 | 1u << 25)), "Shift");
}

TEST(VirtualKeys, KeysWithoutAVirtualKeyFallBackToTheirPlace) {
    EXPECT_EQ(PositionalVirtualKey(38), VK_A);
    EXPECT_EQ(PositionalVirtualKey(20), VK_OEM_MINUS);
    EXPECT_EQ(PositionalVirtualKey(10), '1');
    EXPECT_EQ(PositionalVirtualKey(94), VK_OEM_102);
    EXPECT_EQ(PositionalVirtualKey(105), 0) << "not a character key";
    EXPECT_EQ(PositionalVirtualKey(9), 0) << "Esc has a name, not a character";
}

}  // namespace
