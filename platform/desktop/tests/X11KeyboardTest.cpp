// The keyboard's and pointer's state on Xvfb: key map, XKB lookups and locks, the layout's
// name, hiding the pointer and swapping its buttons, through the X11 backend and the Windows
// functions on top of it.

#include "platform/desktop/Desktop.h"
#include "platform/desktop/Keyboard.h"
#include "platform/desktop/VirtualKeys.h"
#include "platform/desktop/tests/X11TestClient.h"

#include <gtest/gtest.h>

#include <memory>

#include <X11/Xlib.h>
#include <X11/keysym.h>

namespace desktoptest {
namespace {

using namespace desktop;

class X11Keyboard : public ::testing::Test {
protected:
    void SetUp() override {
        desk_ = &Desktop::Current();
        ASSERT_STREQ(desk_->BackendName(), "x11");
        client_ = std::make_unique<Client>();
        ASSERT_NE(client_->get(), nullptr);
    }
    void TearDown() override { EXPECT_TRUE(NobodyHoldsAGrab()); }

    IDesktop* desk_ = nullptr;
    std::unique_ptr<Client> client_;
};

TEST_F(X11Keyboard, KeysHeldAndTheirCharacters) {
    ASSERT_TRUE(desk_->KeyEvent(VK_RCONTROL, true));
    EXPECT_LT(GetAsyncKeyState(VK_CONTROL), 0);
    EXPECT_LT(GetAsyncKeyState(VK_RCONTROL), 0);
    EXPECT_EQ(GetAsyncKeyState(VK_LCONTROL), 0);
    ASSERT_TRUE(desk_->KeyEvent(VK_RCONTROL, false));
    EXPECT_EQ(GetAsyncKeyState(VK_CONTROL), 0);

    const uint8_t a = desk_->KeyCodeFromKeysym(XK_a);
    ASSERT_NE(a, 0);
    EXPECT_EQ(desk_->LookupKeysym(a, 0, 0), uint32_t(XK_a));
    EXPECT_EQ(desk_->LookupKeysym(a, 0, kKeyModShift), uint32_t(XK_A));
    EXPECT_EQ(desk_->LookupKeysym(a, 0, kKeyModCapsLock), uint32_t(XK_A));
    EXPECT_EQ(MapVirtualKeyA(VK_RCONTROL, MAPVK_VK_TO_VSC), 0x1Du);
    EXPECT_EQ(MapVirtualKeyA('A', MAPVK_VK_TO_CHAR), UINT('A'));
    uint8_t state[256] = {};
    uint16_t chars[2] = {};
    EXPECT_EQ(ToAsciiEx(VK_ESCAPE, 0x01 << 16, state, chars, 0, GetKeyboardLayout(0)), 1);
    EXPECT_EQ(chars[0], 27);
    state[VK_CONTROL] = 0x80;
    EXPECT_EQ(ToAsciiEx('A', 0x1E << 16, state, chars, 0, GetKeyboardLayout(0)), 1);
    EXPECT_EQ(chars[0], 1);
    EXPECT_EQ(GetKeyboardLayoutNameA(), "us");
}

TEST_F(X11Keyboard, LocksAndButtons) {
    const bool capsBefore = desk_->QueryKeyboardLocks().CapsLock;
    ASSERT_TRUE(desk_->KeyEvent(VK_CAPITAL, true));
    ASSERT_TRUE(desk_->KeyEvent(VK_CAPITAL, false));
    EXPECT_NE(desk_->QueryKeyboardLocks().CapsLock, capsBefore);
    EXPECT_EQ(GetKeyState(VK_CAPITAL) & 1, capsBefore ? 0 : 1);
    ASSERT_TRUE(desk_->KeyEvent(VK_CAPITAL, true));
    ASSERT_TRUE(desk_->KeyEvent(VK_CAPITAL, false));
    EXPECT_EQ(desk_->QueryKeyboardLocks().CapsLock, capsBefore);

    ASSERT_TRUE(desk_->MouseButtonEvent(MouseButton::Left, true));
    EXPECT_EQ(desk_->QueryPointerButtons(), 1u << int(MouseButton::Left));
    EXPECT_LT(GetAsyncKeyState(VK_LBUTTON), 0);
    ASSERT_TRUE(desk_->MouseButtonEvent(MouseButton::Left, false));
    EXPECT_EQ(GetAsyncKeyState(VK_LBUTTON), 0);
}

// The server answers showing a pointer that this client did not hide with an error: that
// shows whether it holds a hide of ours.
TEST_F(X11Keyboard, HidingThePointerIsHeldByTheServer) {
    EXPECT_FALSE(desk_->ShowCursor(true));
    EXPECT_TRUE(desk_->ShowCursor(false));
    EXPECT_TRUE(desk_->ShowCursor(true));
    EXPECT_FALSE(desk_->ShowCursor(true));
}

TEST_F(X11Keyboard, SwappedButtonsForEveryClient) {
    auto mapped = [&] {
        unsigned char map[16] = {};
        return XGetPointerMapping(client_->get(), map, 16) >= 3 ? map[0] : 0;
    };
    EXPECT_EQ(mapped(), 1);
    EXPECT_FALSE(desk_->SwapMouseButton(true));
    EXPECT_EQ(mapped(), 3);
    EXPECT_TRUE(desk_->SwapMouseButton(true));
    EXPECT_TRUE(desk_->SwapMouseButton(false));
    EXPECT_EQ(mapped(), 1);
}

}  // namespace
}  // namespace desktoptest
