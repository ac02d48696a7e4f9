#include "capturectl/CPMouseHook.h"

#include "FakeHookFixture.h"
#include "platform/core/Exceptions.h"
#include "platform/desktop/InputHooks.h"
#include "platform/ui/Application.h"

using namespace desktop;

class FakeMouseHook : public FakeHooks {
protected:
    void SetUp() override {
        FakeHooks::SetUp();
        hook_ = new TCPMouseHook(nullptr);
        hook_->OnMouse = TMouseHookedEvent::FromFunction([this](TObject*, TMouseStates& s) { events_.push_back(s); });
    }
    void TearDown() override {
        hook_->SetHidePointer(false);  // the pointer's display counter is the process's
        delete hook_;
        FakeHooks::TearDown();
    }

    // The library reports an event at (x, y); answers whether OnMouse came of it.
    bool Report(int x, int y, uint32_t extraInfo = 0, UINT msg = WM_MOUSEMOVE) {
        WriteMouseLastEvent(mouseState_->LastEvent, MouseLastEvent{x, y, 0x1234, HTCLIENT, extraInfo});
        const size_t before = events_.size();
        SendMessage(hook_->WindowHandle(), WM_MOUSEHOOKMSG, msg, 0);
        return events_.size() > before;
    }
    // The pointer's absolute units of a pixel on the fake's 1920 x 1080 primary monitor.
    static uint16_t UnitsX(int x) { return PixelToPointerUnits(x, 1920); }
    static uint16_t UnitsY(int y) { return PixelToPointerUnits(y, 1080); }

    TCPMouseHook* hook_ = nullptr;
    std::vector<TMouseStates> events_;
};

TEST_F(FakeMouseHook, StartPacksTheFlagsAndTakesThePointerPosition) {
    hook_->SetDisableMouse(true);
    hook_->SetWrapPointer(true);
    hook_->SetBlockRightButton(true);
    hook_->SetBlockWheel(true);
    hook_->SetSwapButtons(true);
    fake_->SetCursorPos(TPoint(960, 541));
    mouseState_->StartResult = false;
    EXPECT_FALSE(hook_->Start_MouseHook());
    EXPECT_TRUE(hook_->HookLibLoaded());
    mouseState_->StartResult = true;
    EXPECT_FALSE(hook_->Start_MouseHook());  // held since the failed start
    EXPECT_FALSE(hook_->Stop_MouseHook());
    EXPECT_FALSE(hook_->HookLibLoaded());

    ASSERT_TRUE(hook_->Start_MouseHook());
    EXPECT_TRUE(hook_->Enabled());
    EXPECT_EQ(LastArgs(*mouseState_, "MouseHook_Start"),
              (std::vector<uint32_t>{hook_->WindowHandle(), WM_MOUSEHOOKMSG, 0x01000001, 0x01000100, 1}));
    EXPECT_EQ(TCPMouseHook::LastX, 960);
    EXPECT_EQ(TCPMouseHook::LastY, 541);
    EXPECT_EQ(TCPMouseHook::LastDX, UnitsX(960));
    EXPECT_EQ(TCPMouseHook::LastDY, UnitsY(541));

    hook_->SetDisableMouse(false);
    hook_->SetBlockLeftButton(true);
    hook_->SetBlockMiddleButton(true);
    EXPECT_TRUE(hook_->UpdateHook());
    EXPECT_EQ(LastArgs(*mouseState_, "MouseHook_UpdateHook"), (std::vector<uint32_t>{0x01000000, 0x01010101, 1}));
    EXPECT_TRUE(hook_->Stop_MouseHook());
    EXPECT_FALSE(hook_->HookLibLoaded());
    EXPECT_FALSE(hook_->UpdateHook());
}

TEST_F(FakeMouseHook, HidePointerAndSwapButtonsActAtOnce) {
    hook_->SetHidePointer(true);
    EXPECT_TRUE(fake_->CursorHidden());
    hook_->SetHidePointer(false);
    EXPECT_FALSE(fake_->CursorHidden());
    hook_->SetSwapButtons(true);
    EXPECT_TRUE(fake_->ButtonsSwapped());
    hook_->SetSwapButtons(false);
    EXPECT_FALSE(fake_->ButtonsSwapped());
    EXPECT_TRUE(mouseState_->Calls.empty());
}

TEST_F(FakeMouseHook, EventsCarryThePointInPixelsAndInPrimaryMonitorUnits) {
    // The primary monitor right of another one: units count from its left edge, and a point
    // off it counts as its nearest edge.
    fake_->SetMonitors({{Bounds(0, 0, 1280, 1024), Bounds(0, 0, 1280, 1024), false, "left"},
                        {Bounds(1280, 0, 1920, 1080), Bounds(1280, 0, 1920, 1080), true, "primary"}});
    EXPECT_DOUBLE_EQ(hook_->ScreenMickeyX(), 65535.0 / 1920);
    EXPECT_DOUBLE_EQ(hook_->ScreenMickeyY(), 65535.0 / 1080);
    ASSERT_TRUE(hook_->Start_MouseHook());
    struct Case {
        int X, Y;
        uint16_t DX, DY;
    } cases[] = {{1280, 0, 0, 0},
                 {1280 + 960, 540, UnitsX(960), UnitsY(540)},
                 {3199, 1079, UnitsX(1919), UnitsY(1079)},
                 {100, 500, 0, UnitsY(500)}};
    for (const Case& c : cases) {
        ASSERT_TRUE(Report(c.X, c.Y, 0, WM_LBUTTONDOWN));
        const TMouseStates& s = events_.back();
        EXPECT_EQ(s.X, c.X);
        EXPECT_EQ(s.Y, c.Y);
        EXPECT_EQ(s.DX, c.DX) << c.X;
        EXPECT_EQ(s.DY, c.DY) << c.Y;
        EXPECT_EQ(s.Wnd, 0x1234u);
        EXPECT_EQ(s.HitTest, HTCLIENT);
        EXPECT_EQ(s.Msg, WM_LBUTTONDOWN);
        EXPECT_EQ(TCPMouseHook::LastX, c.X);
        EXPECT_EQ(TCPMouseHook::LastDX, c.DX);
    }
}

TEST_F(FakeMouseHook, OwnMovesRaiseNoEventAndOnlyKeepThePosition) {
    ASSERT_TRUE(hook_->Start_MouseHook());
    // 65535 / 1920 = 34.1328125 units a pixel: the first pixel's units become those of the
    // second one's double.
    struct Case {
        int X;
        uint16_t LastDX;
    } cases[] = {{0, 68}, {1, 34}, {960, UnitsX(960)}, {1919, UnitsX(1919)}};
    for (const Case& c : cases) {
        EXPECT_FALSE(Report(c.X, 500, kOwnPointerMoveExtraInfo));
        EXPECT_EQ(TCPMouseHook::LastX, c.X);
        EXPECT_EQ(TCPMouseHook::LastY, 500);
        EXPECT_EQ(TCPMouseHook::LastDX, c.LastDX) << c.X;
        EXPECT_EQ(TCPMouseHook::LastDY, UnitsY(500));
    }
    EXPECT_TRUE(events_.empty());
}

TEST_F(FakeMouseHook, AHiddenPointerIsParkedInTheCorner) {
    hook_->SetHidePointer(true);
    fake_->SetCursorPos(TPoint(100, 100));
    ASSERT_TRUE(hook_->Start_MouseHook());
    fake_->ClearInput();
    EXPECT_TRUE(Report(100, 100));  // where it was at the start: it stays
    EXPECT_TRUE(fake_->Input().empty());
    EXPECT_TRUE(Report(200, 100));
    ASSERT_EQ(fake_->Input().size(), 1u);
    EXPECT_EQ(fake_->Input()[0], (FakeInput{FakeInput::Move, 0, false, TPoint(1919, 1079)}));
    EXPECT_EQ(TCPMouseHook::LastDX, 65535);
    EXPECT_EQ(TCPMouseHook::LastDY, 65535);
    // The park move's own report, which X cannot mark, is taken as the program's own.
    EXPECT_FALSE(Report(1919, 1079));
    EXPECT_TRUE(Report(1919, 1079));
    EXPECT_EQ(fake_->Input().size(), 1u);
}

TEST_F(FakeMouseHook, InvertedPointerMirrorsThroughTheLibrary) {
    hook_->SetInvertPointer(true);
    hook_->SetWrapPointer(true);  // no clamping of the mirrored value
    fake_->SetCursorPos(TPoint(960, 540));
    ASSERT_TRUE(hook_->Start_MouseHook());
    mouseState_->NewX = 30000;
    EXPECT_TRUE(Report(970, 540));
    EXPECT_EQ(LastArgs(*mouseState_, "MouseHook_InvertPointer"),
              (std::vector<uint32_t>{1, 0, UnitsX(970), UnitsX(960), UnitsY(540), UnitsY(540), 1}));
    EXPECT_EQ(events_.back().DX, UnitsX(970));  // the event keeps the point itself
    EXPECT_EQ(TCPMouseHook::LastDX, 30000);     // the mirrored units are the last ones
    EXPECT_EQ(TCPMouseHook::LastX, 970);
    mouseState_->Calls.clear();
    mouseState_->NewX = -1;
    TCPMouseHook::LastDX = UnitsX(970);
    EXPECT_TRUE(Report(970, 540));  // unchanged units: nothing to mirror
    EXPECT_EQ(CallNames(*mouseState_), std::vector<std::string>{"MouseHook_GetData"});
}

TEST_F(FakeMouseHook, WrappedPointerJumpsOnlyAtTheEdges) {
    hook_->SetWrapPointer(true);
    ASSERT_TRUE(hook_->Start_MouseHook());
    struct Case {
        int X, Y;
        bool Wraps, AtX, AtY;
    } cases[] = {{0, 500, true, true, false},  {1, 500, false, false, false},   {960, 500, false, false, false},
                 {1918, 500, false, false, false}, {1919, 500, true, true, false}, {960, 0, true, false, true},
                 {1919, 1079, true, true, true}};
    for (const Case& c : cases) {
        mouseState_->Calls.clear();
        EXPECT_TRUE(Report(c.X, c.Y));
        const std::vector<uint32_t> args = LastArgs(*mouseState_, "MouseHook_WrapPointer");
        if (!c.Wraps) {
            EXPECT_TRUE(args.empty()) << c.X << "," << c.Y;
            continue;
        }
        EXPECT_EQ(args, (std::vector<uint32_t>{c.AtX, c.AtY, UnitsX(c.X), UnitsY(c.Y)})) << c.X << "," << c.Y;
    }
}

TEST_F(FakeMouseHook, AnExceptionWhileHandlingGoesToTheApplication) {
    std::vector<std::string> handled;
    const TExceptionEvent saved = Application->OnException;
    Application->OnException = TExceptionEvent::FromFunction(
        [&](TObject* sender, Exception* e) { handled.push_back(std::string(e->Message.c_str()) + (sender == hook_ ? "@hook" : "")); });
    hook_->OnMouse = TMouseHookedEvent::FromFunction([](TObject*, TMouseStates&) { throw Exception("handler"); });
    ASSERT_TRUE(hook_->Start_MouseHook());
    Report(5, 5);
    Report(6, 6);
    Application->OnException = saved;
    EXPECT_EQ(handled, (std::vector<std::string>{"handler@hook", "handler@hook"}));
}
