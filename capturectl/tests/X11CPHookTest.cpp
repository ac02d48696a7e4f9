// The hook wrappers with the real hook libraries from the program's folder, on Xvfb: input
// made through XTest comes back as decoded events.

#include "capturectl/CPKeyHook.h"
#include "capturectl/CPMouseHook.h"
#include "capturectl/HookLibrary.h"
#include "platform/desktop/Desktop.h"
#include "platform/desktop/VirtualKeys.h"
#include "platform/ui/testing/GuiTest.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using namespace desktop;

class X11HookWrappers : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_STREQ(Desktop::Current().BackendName(), "x11");
        THookLibrary::SetFolder(PICTAVO_BIN_DIR);
    }
    void TearDown() override { THookLibrary::SetFolder(""); }
    static IDesktop& Desk() { return Desktop::Current(); }
};

TEST_F(X11HookWrappers, KeysTypedOnTheDesktopComeBackDecoded) {
    TCPKeyHook* hook = new TCPKeyHook(nullptr);
    struct Record {
        TKeyStates States;
        TKeyNames Names;
    };
    std::vector<Record> events;
    hook->OnKey = TKeyHookedEvent::FromFunction(
        [&](TObject*, TKeyStates& states, TKeyNames& names) { events.push_back({states, names}); });
    ASSERT_TRUE(hook->Start_KeyHook());
    auto seen = [&](const char* name, bool down) {
        for (const Record& r : events)
            if (std::strcmp(r.Names.KeyName, name) == 0 && r.States.KeyDown == down) return &r;
        return static_cast<const Record*>(nullptr);
    };

    ASSERT_TRUE(Desk().KeyEvent(VK_RCONTROL, true));
    ASSERT_TRUE(Desk().KeyEvent(VK_RCONTROL, false));
    ASSERT_TRUE(uitest::WaitUntil([&] { return seen("Right Ctrl", false) != nullptr; }));
    ASSERT_NE(seen("Right Ctrl", true), nullptr);
    EXPECT_TRUE(seen("Right Ctrl", true)->States.CtrlDown);
    EXPECT_TRUE(seen("Right Ctrl", true)->States.ExtendedKey);
    EXPECT_FALSE(seen("Right Ctrl", false)->States.CtrlDown);

    ASSERT_TRUE(Desk().KeyEvent(VK_ESCAPE, true));
    ASSERT_TRUE(Desk().KeyEvent(VK_ESCAPE, false));
    ASSERT_TRUE(uitest::WaitUntil([&] { return seen("Esc", true) != nullptr; }));
    EXPECT_EQ(seen("Esc", true)->Names.KeyChar, 27);
    EXPECT_EQ(+seen("Esc", true)->States.VirtualKey, VK_ESCAPE);

    EXPECT_TRUE(hook->Stop_KeyHook());
    EXPECT_FALSE(hook->HookLibLoaded());
    delete hook;
}

TEST_F(X11HookWrappers, APointerWrappedByTheLibraryRaisesNoEvent) {
    ASSERT_TRUE(Desk().MouseMove(TPoint(960, 540)));
    TCPMouseHook* hook = new TCPMouseHook(nullptr);
    std::vector<TMouseStates> events;
    hook->OnMouse = TMouseHookedEvent::FromFunction([&](TObject*, TMouseStates& s) { events.push_back(s); });
    hook->SetWrapPointer(true);
    ASSERT_TRUE(hook->Start_MouseHook());
    ASSERT_EQ(TCPMouseHook::LastX, 960);

    // At the left edge of the primary monitor the pointer jumps to the right edge.
    ASSERT_TRUE(Desk().MouseMove(TPoint(0, 540)));
    ASSERT_TRUE(uitest::WaitUntil([&] { return TCPMouseHook::LastX == 1919; }));
    TPoint p;
    ASSERT_TRUE(Desk().GetCursorPos(p));
    EXPECT_EQ(p, TPoint(1919, 540));
    bool sawEdge = false;
    for (const TMouseStates& s : events) {
        EXPECT_NE(s.X, 1919) << "the library's own move raised OnMouse";
        sawEdge = sawEdge || s.X == 0;
    }
    EXPECT_TRUE(sawEdge);

    EXPECT_TRUE(hook->Stop_MouseHook());
    delete hook;
    Desk().MouseMove(TPoint(960, 540));
}

TEST_F(X11HookWrappers, HidePointerHidesItAtOnce) {
    TCPMouseHook* hook = new TCPMouseHook(nullptr);
    EXPECT_FALSE(Desk().ShowCursor(true));  // the server holds no hide of ours
    hook->SetHidePointer(true);
    // It does now: showing answers without an error, and the hide is put back.
    EXPECT_TRUE(Desk().ShowCursor(true));
    EXPECT_TRUE(Desk().ShowCursor(false));
    hook->SetHidePointer(false);
    EXPECT_FALSE(Desk().ShowCursor(true));
    EXPECT_FALSE(hook->HookLibLoaded());
    delete hook;
}
