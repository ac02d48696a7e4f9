// Forms kept on the desktop, full-screen windows, stay-on-top and quiet show and hide, with
// fake monitor layouts and windows.
#include "platform/ui/Application.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Form.h"
#include "platform/ui/testing/GuiTest.h"
#include "util/ui/Hxutils_mini_ui.h"
#include "util/ui/tests/FakeDesktopFixture.h"

namespace {

using desktop::FakeWindow;
using desktop::MonitorInfo;

// A 1920 x 1080 primary monitor and a 1280 x 1024 one right of it, the mouse on the second.
class FormHelpers : public FakeDesktopTest {
protected:
    void SetUp() override {
        FakeDesktopTest::SetUp();
        SetMonitors({MonitorInfo{Rect(0, 0, 1920, 1080), Rect(0, 0, 1920, 1040), true, "A"},
                     MonitorInfo{Rect(1920, 0, 3200, 1024), Rect(1920, 0, 3200, 1024), false, "B"}});
        fake_->SetCursorPos({2000, 100});
        form = CreateComponent<TForm>(Application);
    }
    void TearDown() override {
        form->Free();
        FakeDesktopTest::TearDown();
    }
    TForm* form = nullptr;
};

TEST_F(FormHelpers, EnsureFormOnScreenKeepsFormsThatShowEnoughAndCentresTheOthers) {
    EXPECT_EQ(Hxb_GetDesktopRect(), Rect(0, 0, 3200, 1080));
    ASSERT_NE(Hxb_GetMonitorUnderMouse(), nullptr);
    EXPECT_EQ(Hxb_GetMonitorUnderMouse()->MonitorNum(), 1);

    const TRect centredOnB(2360, 362, 2760, 662);  // 400 x 300 in the middle of B
    struct Case {
        const char* what;
        TRect bounds, expected;
    } cases[] = {
        {"far right of the desktop", Bounds(5000, 100, 400, 300), centredOnB},
        {"larger than the monitor", Bounds(5000, 100, 1380, 1124), Bounds(1952, 32, 1216, 960)},
        {"odd size, centred rounding down", Bounds(5000, 100, 401, 301), Bounds(2359, 361, 401, 301)},
        {"left edge 128 inside the right edge", Bounds(3072, 100, 400, 300), Bounds(3072, 100, 400, 300)},
        {"left edge 127 inside the right edge", Bounds(3073, 100, 400, 300), centredOnB},
        {"right edge 128 inside the left edge", Bounds(-272, 100, 400, 300), Bounds(-272, 100, 400, 300)},
        {"right edge 127 inside the left edge", Bounds(-273, 100, 400, 300), centredOnB},
        {"top 128 above the bottom edge", Bounds(100, 952, 400, 300), Bounds(100, 952, 400, 300)},
        {"top 127 above the bottom edge", Bounds(100, 953, 400, 300), centredOnB},
        {"bottom edge 128 below the top", Bounds(100, -172, 400, 300), Bounds(100, -172, 400, 300)},
        // Entirely above the desktop: brought back (its callers' rule, not "128 above").
        {"bottom edge 100 above the top", Bounds(100, -400, 400, 300), centredOnB},
    };
    for (const Case& c : cases) {
        form->SetBounds(c.bounds.Left, c.bounds.Top, c.bounds.Width(), c.bounds.Height());
        Hxb_EnsureFormOnScreen(form);
        EXPECT_EQ(form->BoundsRect(), c.expected) << c.what;
    }

    fake_->SetCursorPos({-50, 2000});  // off every monitor: the nearest one
    form->SetBounds(5000, 100, 400, 300);
    Hxb_EnsureFormOnScreen(form);
    EXPECT_EQ(form->BoundsRect(), Rect(760, 390, 1160, 690));
}

TEST_F(FormHelpers, FullScreenMeansCoveringTheMonitorLessOnePixel) {
    auto add = [&](const TRect& client, const TRect& frame = TRect(), bool desktopType = false) {
        FakeWindow w;
        w.Rect = client;
        w.FrameExtents = frame;
        w.DesktopType = desktopType;
        return fake_->AddWindow(w);
    };
    const HWND borderless = add(Rect(0, 0, 1920, 1080));
    const HWND maximised = add(Rect(4, 24, 1916, 1036), Rect(4, 24, 4, 4));  // above a 40-pixel panel
    const HWND almost = add(Rect(0, 0, 1919, 1079));
    const HWND short2 = add(Rect(0, 0, 1918, 1080));
    const HWND onB = add(Rect(1920, 0, 3200, 1024));
    const HWND framed = add(Rect(8, 30, 1912, 1072), Rect(8, 30, 8, 8));  // frame reaches the edges
    const HWND wallpaper = add(Rect(0, 0, 1920, 1080), TRect(), true);
    struct Case {
        const char* what;
        HWND wnd;
        bool expected;
    } cases[] = {
        {"borderless over the monitor", borderless, true},
        {"maximised above a panel", maximised, false},
        {"one pixel short", almost, true},
        {"two pixels short", short2, false},
        {"over the second monitor", onB, true},
        {"frame over the monitor", framed, true},
        {"the desktop's own window", wallpaper, false},
        {"a window that is gone", 0x7FFFFF, false},
    };
    for (const Case& c : cases) EXPECT_EQ(Hxb_IsWindowFullScreen(false, c.wnd), c.expected) << c.what;

    EXPECT_FALSE(Hxb_IsWindowFullScreen(false, 0)) << "no foreground window";
    ASSERT_TRUE(fake_->SetForegroundWindow(borderless));
    EXPECT_TRUE(Hxb_IsWindowFullScreen(false, 0)) << "0 asks about the foreground window";
    ASSERT_TRUE(fake_->SetForegroundWindow(wallpaper));
    EXPECT_FALSE(Hxb_IsWindowFullScreen(false, borderless)) << "nothing is full screen while the desktop is in front";
}

TEST_F(FormHelpers, TopmostNeedsAWindowAndSwitchesTheStyle) {
    EXPECT_FALSE(Hxb_SetFormTopmost(form, true)) << "no window yet";
    EXPECT_EQ(form->FormStyle(), fsNormal);
    (void)form->Handle();
    EXPECT_TRUE(Hxb_SetFormTopmost(form, true));
    EXPECT_EQ(form->FormStyle(), fsStayOnTop);
    EXPECT_TRUE(Hxb_SetFormTopmost(form, false));
    EXPECT_EQ(form->FormStyle(), fsNormal);
    EXPECT_FALSE(Hxb_SetFormTopmost(nullptr, true));
}

TEST_F(FormHelpers, QuietShowAndHide) {
    Hxb_ShowFormQuiet(form, true);
    EXPECT_TRUE(form->Visible());
    Hxb_ShowFormQuiet(form, true);
    EXPECT_TRUE(form->Visible());
    Hxb_ShowFormQuiet(form, false);
    EXPECT_FALSE(form->Visible());
    Hxb_ShowWindowAndOwnerAsync(form);
    EXPECT_TRUE(form->Visible());
    form->Hide();
}

TEST_F(FormHelpers, AMessageOverAStayOnTopFormIsShownWithTheFormLowered) {
    std::vector<std::pair<AnsiString, TFormStyle>> seen;
    auto previous = SetMessageBoxHandler([&](const TMessageBoxRequest& r) {
        seen.push_back({r.Text, form->FormStyle()});
        return mrOk;
    });
    form->SetFormStyle(fsStayOnTop);
    Hxb_ShowMessageOverForm("Saved.", form);
    EXPECT_EQ(form->FormStyle(), fsStayOnTop);
    form->SetFormStyle(fsNormal);
    Hxb_ShowMessageOverForm("Again.", form);
    EXPECT_EQ(form->FormStyle(), fsNormal);
    SetMessageBoxHandler(previous);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], std::make_pair(AnsiString("Saved."), fsNormal)) << "lowered while the box shows";
    EXPECT_EQ(seen[1], std::make_pair(AnsiString("Again."), fsNormal));
}

}  // namespace
