#include "platform/desktop/Keyboard.h"

#include "platform/desktop/VirtualKeys.h"
#include "platform/desktop/fake/FakeDesktop.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace desktop {
namespace {

class FakeKeyboard : public ::testing::Test {
protected:
    void SetUp() override {
        auto fake = std::make_unique<FakeDesktop>();
        fake_ = fake.get();
        previous_ = Desktop::Replace(std::move(fake));
    }
    void TearDown() override {
        while (KeyStateTracking()) StopKeyStateTracking();
        Desktop::Replace(std::move(previous_));
    }
    static bool Down(int16_t state) { return state < 0; }

    FakeDesktop* fake_ = nullptr;
    std::unique_ptr<IDesktop> previous_;
};

TEST_F(FakeKeyboard, AsyncKeyStateIsTheKeyboardAtTheCall) {
    EXPECT_FALSE(Down(GetAsyncKeyState(VK_CONTROL)));
    fake_->HoldKey(VK_RCONTROL, true);
    EXPECT_TRUE(Down(GetAsyncKeyState(VK_CONTROL)));
    EXPECT_TRUE(Down(GetAsyncKeyState(VK_RCONTROL)));
    EXPECT_FALSE(Down(GetAsyncKeyState(VK_LCONTROL)));
    fake_->HoldKey(VK_RCONTROL, false);
    fake_->HoldKey('Q', true);
    EXPECT_FALSE(Down(GetAsyncKeyState(VK_CONTROL)));
    EXPECT_TRUE(Down(GetAsyncKeyState('Q')));
    EXPECT_FALSE(Down(GetAsyncKeyState(VK_LBUTTON)));
    fake_->SetPointerButtons(1u << int(MouseButton::Left));
    EXPECT_TRUE(Down(GetAsyncKeyState(VK_LBUTTON)));
    EXPECT_FALSE(Down(GetAsyncKeyState(VK_RBUTTON)));
    EXPECT_EQ(GetAsyncKeyState(0), 0);
    EXPECT_EQ(GetAsyncKeyState(256), 0);
}

TEST_F(FakeKeyboard, KeyStateFollowsTheNotificationsWhileTracked) {
    fake_->HoldKey(VK_LSHIFT, true);
    EXPECT_TRUE(Down(GetKeyState(VK_SHIFT)));  // untracked: the keyboard now
    StartKeyStateTracking();                    // takes the keyboard as it is
    fake_->HoldKey(VK_LSHIFT, false);
    fake_->HoldKey(VK_RCONTROL, true);
    EXPECT_TRUE(Down(GetKeyState(VK_SHIFT)));
    EXPECT_FALSE(Down(GetKeyState(VK_CONTROL)));

    TrackKeyState(VK_RCONTROL, true);
    TrackKeyState(VK_LCONTROL, true);
    TrackKeyState(VK_RCONTROL, false);
    EXPECT_TRUE(Down(GetKeyState(VK_CONTROL)));  // the left one is still held
    TrackKeyState(VK_LCONTROL, false);
    TrackKeyState(VK_LSHIFT, false);
    EXPECT_FALSE(Down(GetKeyState(VK_CONTROL)));
    EXPECT_FALSE(Down(GetKeyState(VK_SHIFT)));
    uint8_t state[256];
    ASSERT_TRUE(GetKeyboardState(state));
    EXPECT_EQ(state[VK_SHIFT] | state[VK_LSHIFT] | state[VK_CONTROL] | state[VK_RCONTROL], 0);

    StopKeyStateTracking();
    EXPECT_TRUE(Down(GetKeyState(VK_CONTROL)));
    TrackKeyState(VK_RCONTROL, false);  // nobody tracks: ignored
    EXPECT_TRUE(Down(GetKeyState(VK_RCONTROL)));
}

TEST_F(FakeKeyboard, LocksAndButtonsAreReadAtTheCall) {
    StartKeyStateTracking();
    fake_->SetKeyboardLocks({true, false, true});
    fake_->SetPointerButtons(1u << int(MouseButton::Middle));
    EXPECT_EQ(GetKeyState(VK_CAPITAL) & 1, 1);
    EXPECT_EQ(GetKeyState(VK_NUMLOCK) & 1, 0);
    EXPECT_FALSE(Down(GetKeyState(VK_CAPITAL)));
    EXPECT_TRUE(Down(GetKeyState(VK_MBUTTON)));
    uint8_t state[256];
    ASSERT_TRUE(GetKeyboardState(state));
    EXPECT_EQ(state[VK_CAPITAL], 0x01);
    EXPECT_EQ(state[VK_SCROLL], 0x01);
    EXPECT_EQ(state[VK_NUMLOCK], 0x00);
    EXPECT_EQ(state[VK_MBUTTON], 0x80);
    EXPECT_EQ(state[VK_LBUTTON], 0x00);
}

TEST_F(FakeKeyboard, CharactersOfKeysWithModifiers) {
    fake_->SetKeysyms(48, 0xfe52, 0xfe57);  // dead circumflex and diaeresis
    fake_->SetKeysyms(34, 0xe9, 0xc9);      // é and É: outside ASCII
    enum : uint8_t { kShift = 1, kCtrl = 2, kCaps = 4, kNum = 8, kAlt = 16 };
    struct Case {
        uint8_t Vk;
        uint8_t Modifiers;
        int Result;
        int Char;
    } cases[] = {
        {'A', 0, 1, 'a'},           {'A', kShift, 1, 'A'},           {'A', kCaps, 1, 'A'},
        {'A', kCaps | kShift, 1, 'a'}, {'A', kCtrl, 1, 1},           {'Z', kCtrl | kShift, 1, 26},
        {'A', kAlt, 1, 'a'},        {'1', kShift, 1, '!'},           {'1', kCaps, 1, '1'},
        {'1', kCtrl, 0, 0},         {VK_OEM_5, kCtrl, 1, 28},        {VK_ESCAPE, 0, 1, 27},
        {VK_RETURN, 0, 1, 13},      {VK_RETURN, kCtrl, 1, 10},       {VK_BACK, 0, 1, 8},
        {VK_TAB, 0, 1, 9},          {VK_SPACE, 0, 1, ' '},           {VK_DELETE, 0, 0, 0},
        {VK_F1, 0, 0, 0},           {VK_NUMPAD0 + 7, kNum, 1, '7'},  {VK_MULTIPLY, 0, 1, '*'},
        {VK_OEM_7, 0, -1, '^'},     {VK_OEM_7, kShift, -1, '"'},     {VK_OEM_4, 0, 0, 0},  // é
    };
    for (const Case& c : cases) {
        uint8_t state[256] = {};
        if (c.Modifiers & kShift) state[VK_SHIFT] = state[VK_LSHIFT] = 0x80;
        if (c.Modifiers & kCtrl) state[VK_CONTROL] = state[VK_LCONTROL] = 0x80;
        if (c.Modifiers & kAlt) state[VK_MENU] = state[VK_LMENU] = 0x80;
        if (c.Modifiers & kCaps) state[VK_CAPITAL] = 0x01;
        if (c.Modifiers & kNum) state[VK_NUMLOCK] = 0x01;
        uint16_t chars[2] = {};
        const UINT scan = MapVirtualKeyA(c.Vk, MAPVK_VK_TO_VSC) << 16;
        EXPECT_EQ(ToAsciiEx(c.Vk, scan, state, chars, 0, 0), c.Result) << int(c.Vk) << "/" << int(c.Modifiers);
        EXPECT_EQ(chars[0], c.Char) << int(c.Vk) << "/" << int(c.Modifiers);
        // A key going up gives nothing.
        EXPECT_EQ(ToAsciiEx(c.Vk, scan | 0x8000, state, chars, 0, 0), 0);
    }
}

TEST_F(FakeKeyboard, VirtualKeysToScanCodesAndCharacters) {
    fake_->SetKeysyms(48, 0xfe51, 0xfe57);  // dead acute
    struct Case {
        uint8_t Vk;
        UINT Scan, Char;
    } cases[] = {
        {VK_RCONTROL, 0x1D, 0}, {VK_CONTROL, 0x1D, 0}, {VK_RSHIFT, 0x36, 0}, {'A', 0x1E, 'A'},
        {'5', 0x06, '5'},       {VK_RETURN, 0x1C, 13}, {VK_DELETE, 0x53, 0}, {VK_OEM_7, 0x28, 0x80000027},
        {0xFF, 0, 0},  // no key
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MapVirtualKeyA(c.Vk, MAPVK_VK_TO_VSC), c.Scan) << int(c.Vk);
        EXPECT_EQ(MapVirtualKeyExA(c.Vk, MAPVK_VK_TO_CHAR, GetKeyboardLayout(0)), c.Char) << int(c.Vk);
    }
    EXPECT_EQ(MapVirtualKeyA('A', 1), 0u);
}

TEST_F(FakeKeyboard, KeyNamesAndTheLayout) {
    char name[101];
    EXPECT_EQ(GetKeyNameTextA(0x1D << 16 | 1u << 24, name, sizeof name), 10);
    EXPECT_STREQ(name, "Right Ctrl");
    EXPECT_EQ(GetKeyNameTextA(0x1D << 16 | 1u << 24, name, 4), 3);
    EXPECT_STREQ(name, "Rig");
    EXPECT_EQ(GetKeyNameTextA(0x7F << 16, name, sizeof name), 0);
    EXPECT_STREQ(name, "");
    EXPECT_EQ(GetKeyboardLayout(0), 0u);
    EXPECT_EQ(GetKeyboardLayoutNameA(), "us");
}

}  // namespace
}  // namespace desktop
