// The mouse hook library as the program drives it: loaded with dlopen, started for a
// window of a test client, fed pointer input through XTest.
#include "hooks/common/tests/HookTestSupport.h"
#include "hooks/mousehook/UMouseHook.h"
#include "platform/desktop/InputHooks.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

#include "hooks/common/X11Private.h"

namespace {

using namespace desktop;
using namespace std::chrono_literals;
using hooktest::Client;

constexpr uint32_t kMsg = 1224;
constexpr const char* kRecord = vthooks::kMouseHookRecordName;

class MouseHookTest : public hooktest::HookTest {
protected:
    MouseHookTest() : HookTest(kMouseHookLibraryFile, kRecord) {}

    void SetUp() override {
        HookTest::SetUp();
        if (HasFatalFailure()) return;
        for (const char* name : kMouseHookExports) ASSERT_NE(lib_.Symbol(name), nullptr) << name;
        Start = lib_.Bind<MouseHook_Start_t>("MouseHook_Start");
        Stop = lib_.Bind<MouseHook_Stop_t>("MouseHook_Stop");
        GetData = lib_.Bind<MouseHook_GetData_t>("MouseHook_GetData");
        Update = lib_.Bind<MouseHook_UpdateHook_t>("MouseHook_UpdateHook");
        Invert = lib_.Bind<MouseHook_InvertPointer_t>("MouseHook_InvertPointer");
        Wrap = lib_.Bind<MouseHook_WrapPointer_t>("MouseHook_WrapPointer");
        Display* d = program_->get();
        width_ = DisplayWidth(d, DefaultScreen(d));
        height_ = DisplayHeight(d, DefaultScreen(d));
    }

    void StopHook() override {
        if (Stop) Stop();
    }

    // The next notification of this mouse message, passing over others (moves).
    bool NextOf(uint32_t message) {
        const auto deadline = std::chrono::steady_clock::now() + 3s;
        while (std::chrono::steady_clock::now() < deadline) {
            const auto m = program_->NextMessage(window_, 1s);
            if (!m) continue;
            EXPECT_EQ(m->Msg, kMsg);
            EXPECT_EQ(m->LParam, reinterpret_cast<uintptr_t>(GetData()));
            if (m->WParam == message) return true;
        }
        ADD_FAILURE() << "no message " << std::hex << message;
        return false;
    }

    // The next notification other than a move.
    uint32_t NextButtonMessage() {
        const auto m = program_->NextMessageExcept(window_, WM_MOUSEMOVE);
        return m ? m->WParam : 0;
    }

    MouseLastEvent Last() { return ReadMouseLastEvent(GetData()); }

    MouseHook_Start_t Start = nullptr;
    MouseHook_Stop_t Stop = nullptr;
    MouseHook_GetData_t GetData = nullptr;
    MouseHook_UpdateHook_t Update = nullptr;
    MouseHook_InvertPointer_t Invert = nullptr;
    MouseHook_WrapPointer_t Wrap = nullptr;
    int width_ = 0, height_ = 0;
};

TEST_F(MouseHookTest, BlockedButtonsAreReportedButNeverReachTheWindowUnderThePointer) {
    victim_ = std::make_unique<Client>();
    const uint32_t target =
        victim_->MakeWindow(300, 300, 400, 300, ButtonPressMask | ButtonReleaseMask | PointerMotionMask, true);
    input_->MoveTo(500, 450);

    ASSERT_TRUE(Start(window_, kMsg, 0, PackMouseFlags(true, false, false, true), 0));
    input_->Click(1);
    ASSERT_TRUE(NextOf(WM_LBUTTONDOWN));
    const MouseLastEvent e = Last();
    EXPECT_EQ(e.X, 500);
    EXPECT_EQ(e.Y, 450);
    EXPECT_EQ(e.Wnd, target);
    EXPECT_EQ(e.HitTest, HTCLIENT);
    EXPECT_EQ(e.ExtraInfo, 0u);
    EXPECT_EQ(NextButtonMessage(), WM_LBUTTONUP);

    input_->Click(4);
    EXPECT_EQ(NextButtonMessage(), WM_MOUSEWHEEL);
    input_->Click(5);
    EXPECT_EQ(NextButtonMessage(), WM_MOUSEWHEEL);
    EXPECT_EQ(victim_->CountEvents(target, ButtonPress), 0) << "left button and wheel are blocked";

    input_->Click(6);
    EXPECT_EQ(NextButtonMessage(), WM_MOUSEHWHEEL);
    EXPECT_TRUE(victim_->WaitForEvent(target, ButtonPress)) << "the sideways wheel is not the wheel: it passes";

    input_->Click(3);
    EXPECT_EQ(NextButtonMessage(), WM_RBUTTONDOWN) << "one wheel message per notch, none for its release";
    EXPECT_EQ(NextButtonMessage(), WM_RBUTTONUP);
    EXPECT_TRUE(victim_->WaitForEvent(target, ButtonPress)) << "the right button passes";

    // Disabling the mouse swallows moves too, after reporting them.
    ASSERT_TRUE(Update(PackMouseFlags(true, false, false, false), 0, 0));
    victim_->CountEvents(target, MotionNotify);
    input_->MoveTo(520, 460);
    ASSERT_TRUE(NextOf(WM_MOUSEMOVE));
    EXPECT_EQ(Last().X, 520);
    input_->Click(3);
    EXPECT_EQ(NextButtonMessage(), WM_RBUTTONDOWN);
    EXPECT_EQ(victim_->CountEvents(target, MotionNotify), 0);
    EXPECT_EQ(victim_->CountEvents(target, ButtonPress), 0);

    // Over the desktop itself.
    ASSERT_TRUE(Update(0, 0, 0));
    input_->MoveTo(5, height_ - 5);
    ASSERT_TRUE(NextOf(WM_MOUSEMOVE));
    EXPECT_EQ(Last().HitTest, HTNOWHERE);
}

TEST_F(MouseHookTest, ThePointerExportsMoveThePointerAndTheHookMarksTheirMoves) {
    // Without a hook the pointer still moves.
    uint16_t x = 0, y = 0;
    Wrap(1, 1, &x, &y);
    EXPECT_EQ(x, 65534);
    EXPECT_EQ(y, 65534);
    Window root = 0, child = 0;
    int rx = 0, ry = 0, wx = 0, wy = 0;
    unsigned mask = 0;
    XQueryPointer(program_->get(), DefaultRootWindow(program_->get()), &root, &child, &rx, &ry, &wx, &wy, &mask);
    EXPECT_EQ(rx, width_ - 1);
    EXPECT_EQ(ry, height_ - 1);

    ASSERT_TRUE(Start(window_, kMsg, 0, 0, 0));
    x = 0;
    y = 32768;
    Wrap(1, 0, &x, &y);
    EXPECT_EQ(x, 65534);
    EXPECT_EQ(y, 32768);
    ASSERT_TRUE(NextOf(WM_MOUSEMOVE));
    MouseLastEvent e = Last();
    EXPECT_EQ(e.X, width_ - 1);
    EXPECT_EQ(e.Y, PointerUnitsToPixel(32768, height_));
    EXPECT_EQ(e.ExtraInfo, kOwnPointerMoveExtraInfo);

    const uint16_t prevX = 40, prevY = 32768;
    x = 100;
    Invert(1, 0, &x, &prevX, &y, &prevY, 0);
    EXPECT_EQ(x, 1);
    ASSERT_TRUE(NextOf(WM_MOUSEMOVE));
    e = Last();
    EXPECT_EQ(e.X, PointerUnitsToPixel(1, width_));
    EXPECT_EQ(e.ExtraInfo, kOwnPointerMoveExtraInfo);

    input_->MoveTo(200, 210);
    ASSERT_TRUE(NextOf(WM_MOUSEMOVE));
    e = Last();
    EXPECT_EQ(e.X, 200);
    EXPECT_EQ(e.ExtraInfo, 0u) << "someone else's move";
}

TEST_F(MouseHookTest, OnlyOneMouseHookRunsAndItsRecordHoldsTheFlags) {
    ASSERT_TRUE(Start(window_, kMsg, PackMouseFlags(false, true, true, true), PackMouseFlags(false, true, false, false),
                      1));
    EXPECT_FALSE(Start(window_, kMsg, 0, 0, 0));
    EXPECT_EQ(hooktest::StartFromAnotherProcess(lib_.Path(), "mouse"), 1);

    hooktest::RecordView record(kRecord);
    const uint8_t* r = record.get();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(hooktest::RecordSize(kRecord), 44);
    EXPECT_NE(ReadLE32(r), 0u) << "hook handle";
    EXPECT_EQ(ReadLE32(r + 4), window_);
    EXPECT_EQ(ReadLE32(r + 8), kMsg);
    const uint8_t flags[] = {0, 1, 1, 1, 0, 1, 0, 0, 1};
    for (int i = 0; i < 9; ++i) EXPECT_EQ(r[12 + i], flags[i]) << "byte " << 12 + i;

    ASSERT_TRUE(Update(PackMouseFlags(false, false, false, true), PackMouseFlags(false, false, true, true), 0));
    const uint8_t updated[] = {0, 0, 0, 1, 0, 0, 1, 1, 0};
    for (int i = 0; i < 9; ++i) EXPECT_EQ(r[12 + i], updated[i]) << "byte " << 12 + i;

    input_->MoveTo(321, 123);
    ASSERT_TRUE(NextOf(WM_MOUSEMOVE));
    EXPECT_EQ(ReadMouseLastEvent(r + 21).X, 321) << "the last event sits at offset 21";
    EXPECT_EQ(ReadMouseLastEvent(r + 21).Y, 123);

    EXPECT_TRUE(Stop());
    EXPECT_FALSE(Stop());
    EXPECT_FALSE(Update(0, 0, 0));
    EXPECT_EQ(GetData(), nullptr);
    EXPECT_FALSE(hooktest::RecordExists(kRecord));
    EXPECT_EQ(hooktest::StartFromAnotherProcess(lib_.Path(), "mouse"), 0);
}

TEST_F(MouseHookTest, UnloadingTheLibraryWhileHookedLeavesNoGrabAndNoRecord) {
    ASSERT_TRUE(Start(window_, kMsg, PackMouseFlags(true, false, false, false), PackMouseFlags(true, true, true, true),
                      0));
    EXPECT_TRUE(hooktest::RecordExists(kRecord));
    EXPECT_FALSE(hooktest::NobodyHoldsAGrab()) << "the hook holds the pointer";
    lib_.Unload();
    EXPECT_FALSE(lib_.StillMapped()) << "nothing may keep the library loaded";
    EXPECT_FALSE(hooktest::RecordExists(kRecord));
    EXPECT_TRUE(hooktest::NobodyHoldsAGrab());
}

}  // namespace
