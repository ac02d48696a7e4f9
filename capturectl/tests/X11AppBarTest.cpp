// The docking application bar under Xvfb + openbox: the struts it sets and what the window
// manager makes of them, docks of other programs, the opacity property, and drags with the
// real pointer (XTest), also to a side edge where the bar may only float. Everything is read
// back with a deadline: the manager publishes it some time after the request.
#include "capturectl/AcAppBar.h"
#include "capturectl/tests/X11GrabProbe.h"
#include "platform/desktop/Desktop.h"
#include "platform/desktop/VirtualKeys.h"
#include "platform/desktop/tests/X11TestClient.h"
#include "platform/ui/Application.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ShellAppBar.h"
#include "platform/ui/testing/GuiTest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

using desktop::Desktop;

class X11AppBar : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_STREQ(Desktop::Current().BackendName(), "x11") << "the x11 label runs under Xvfb";
        client_ = std::make_unique<desktoptest::Client>();
        screen_ = Desktop::Current().ScreenRect();
        form = CreateComponent<TForm>(Application);
        form->SetPosition(poDesigned);
        form->SetBorderStyle(bsNone);
        form->SetBounds(300, 300, 400, 30);
        bar = CreateComponent<TacAppBar>(form);
        form->Show();
        bar->FormIsReadyAndInitialized();
        ASSERT_TRUE(uitest::WaitUntil([&] { return Viewable(); }));
    }
    void TearDown() override {
        Desktop::Current().KeyEvent(desktop::VK_CONTROL, false);
        Desktop::Current().MouseButtonEvent(desktop::MouseButton::Left, false);
        const HWND h = form->Handle();
        form->Free();
        EXPECT_TRUE(uitest::WaitUntil([&] { return !Desktop::Current().IsWindow(h); }));
        EXPECT_TRUE(uitest::WaitUntil([&] { return Desktop::Current().WorkArea() == screen_; }))
            << "no strut is left behind";
        client_.reset();
    }
    bool Viewable() { return Desktop::Current().IsWindowVisible(form->Handle()); }
    std::vector<uint32_t> Struts() { return grabprobe::Cardinals(client_->get(), form->Handle(), "_NET_WM_STRUT_PARTIAL"); }
    bool IsDock() { return Desktop::Current().IsDockWindow(form->Handle()); }
    // The real pointer: press on the form's body, move in steps, release. The press lands on
    // the bar once the server shows it there: a bar that was just mapped again for its new
    // window type may still be on its way. From then on the server delivers the events in the
    // order they were made, each where the pointer was then.
    void Drag(const TPoint& from, const TPoint& to) {
        desktop::IDesktop& desk = Desktop::Current();
        ASSERT_TRUE(uitest::WaitUntil([&] {
            FlushWindowSystem();
            return desk.GetClientWindow(desk.WindowFromPoint(from)) == form->Handle();
        })) << "the bar is not at " << from.x << "," << from.y << " on the screen";
        desk.MouseMove(from);
        desk.MouseButtonEvent(desktop::MouseButton::Left, true);
        ASSERT_TRUE(uitest::WaitUntil([&] { return bar->Tracking(); })) << "the press began no move loop";
        for (int i = 1; i <= 8; ++i)
            desk.MouseMove(TPoint(from.x + (to.x - from.x) * i / 8, from.y + (to.y - from.y) * i / 8));
        desk.MouseButtonEvent(desktop::MouseButton::Left, false);
        ASSERT_TRUE(uitest::WaitUntil([&] { return !bar->Tracking(); })) << "the release ended no move loop";
    }

    std::unique_ptr<desktoptest::Client> client_;
    TRect screen_;
    TForm* form = nullptr;
    TacAppBar* bar = nullptr;
};

TEST_F(X11AppBar, ADockAtTheTopReservesItsStripUntilItFloats) {
    bar->SetPlacement(bpTop);
    ASSERT_TRUE(uitest::WaitUntil([&] { return Desktop::Current().WorkArea().Top == 30; }))
        << "openbox's work area shrinks by the bar's height";
    EXPECT_EQ(Struts(), (std::vector<uint32_t>{0, 0, 30, 0, 0, 0, 0, 0, 0, uint32_t(screen_.Right - 1), 0, 0}));
    EXPECT_TRUE(IsDock());
    EXPECT_TRUE(uitest::WaitUntil([&] { return Viewable(); })) << "mapped again as a dock";
    EXPECT_EQ(form->BoundsRect(), Rect(0, 0, screen_.Right, 30));

    bar->SetPlacement(bpFloat);
    EXPECT_TRUE(uitest::WaitUntil([&] { return Desktop::Current().WorkArea().Top == 0; }));
    EXPECT_TRUE(Struts().empty());
    EXPECT_FALSE(IsDock());
    EXPECT_TRUE(uitest::WaitUntil([&] { return Viewable(); }));
    EXPECT_EQ(form->BoundsRect(), Bounds(300, 300, 400, 30));
}

TEST_F(X11AppBar, ABarDockedWhileHiddenMapsAtItsStrip) {
    form->Hide();
    ASSERT_TRUE(uitest::WaitUntil([&] { return !Viewable(); }));
    bar->SetPlacement(bpBottom);
    EXPECT_TRUE(Struts().empty()) << "a hidden bar reserves nothing";
    form->Show();
    const TRect strip = Rect(0, screen_.Bottom - 30, screen_.Right, screen_.Bottom);
    TRect r;
    ASSERT_TRUE(uitest::WaitUntil([&] {
        return Viewable() && Desktop::Current().GetWindowRect(form->Handle(), r) && r == strip;
    })) << r.Left << "," << r.Top << " " << r.Width() << "x" << r.Height();
    EXPECT_TRUE(IsDock());
    EXPECT_TRUE(uitest::WaitUntil([&] { return Desktop::Current().WorkArea().Bottom == screen_.Bottom - 30; }))
        << "reserved once shown";
    bar->SetPlacement(bpFloat);
}

TEST_F(X11AppBar, AnInnerMonitorEdgeReservesNothing) {
    desktoptest::TwoMonitors monitors(client_->get(), screen_.Width(), screen_.Height());
    ASSERT_TRUE(uitest::WaitUntil([&] {
        Screen->RefreshMonitors();
        return Screen->MonitorCount() == 2;
    }));
    const int half = screen_.Width() / 2;
    bar->SetCurrentMonitorId(0);
    bar->SetPlacement(bpRight);
    EXPECT_EQ(form->BoundsRect(), Rect(half - 400, 0, half, screen_.Bottom)) << "docked at the left monitor's right";
    uint32_t s[12];
    EXPECT_FALSE(AppBarStruts(form->Handle(), s));
    EXPECT_TRUE(uitest::WaitUntil([&] { return Viewable(); }));
    EXPECT_TRUE(Struts().empty());

    bar->SetPlacementAndMonitorId(bpRight, 1);
    EXPECT_EQ(form->BoundsRect(), Rect(screen_.Right - 400, 0, screen_.Right, screen_.Bottom));
    EXPECT_TRUE(uitest::WaitUntil([&] { return Struts().size() == 12 && Struts()[1] == 400; }));
    bar->SetPlacement(bpFloat);
}

TEST_F(X11AppBar, AnotherDocksStrutMovesTheBar) {
    bar->SetPlacement(bpTop);
    ASSERT_TRUE(uitest::WaitUntil([&] { return Desktop::Current().WorkArea().Top == 30; }));
    int notices = 0;
    bar->OnOtherAppBarPosChanged = TNotifyEvent::FromFunction([&](TObject*) { ++notices; });
    desktoptest::WindowSpec spec;
    spec.Client = TRect(0, 600, 300, 640);
    const uint32_t panel = client_->MakeWindow(spec);
    client_->SetCardinals(panel, "_NET_WM_STRUT_PARTIAL", {0, 0, 40, 0, 0, 0, 0, 0, 0, screen_.Right - 1, 0, 0},
                          "CARDINAL");
    client_->Sync();
    EXPECT_TRUE(uitest::WaitUntil([&] { return notices > 0; }, 5000)) << "the shell's notice 1";
    EXPECT_TRUE(uitest::WaitUntil([&] { return form->Top() == 40; }, 5000)) << "below the other dock";
    TRect r;
    bar->GetProposedRect(bpTop, r);
    EXPECT_EQ(r, Rect(0, 40, screen_.Right, 70));
    client_->Destroy(panel);
    EXPECT_TRUE(uitest::WaitUntil([&] { return form->Top() == 0; }, 5000));
    bar->SetPlacement(bpFloat);
}

TEST_F(X11AppBar, TheOpacityPropertyHoldsTheManagedValues) {
    // Qt sends the property when it next flushes its connection.
    auto opacity = [&] {
        FlushWindowSystem();
        return grabprobe::Cardinals(client_->get(), form->Handle(), "_NET_WM_WINDOW_OPACITY");
    };
    bar->ForceTransparency(64);
    const auto faint = uint32_t(std::llround(64 / 255.0 * 0xFFFFFFFFu));
    EXPECT_TRUE(uitest::WaitUntil([&] { return opacity() == std::vector<uint32_t>{faint}; }));
    bar->ForceTransparency(254);
    EXPECT_TRUE(uitest::WaitUntil([&] {
        const auto v = opacity();
        return v.empty() || v == std::vector<uint32_t>{0xFFFFFFFFu};
    })) << "fully opaque";
}

TEST_F(X11AppBar, DraggingTheBodyDocksAndADoubleClickGoesBack) {
    Drag(TPoint(500, 315), TPoint(700, 3));
    ASSERT_TRUE(uitest::WaitUntil([&] { return bar->Placement() == bpTop && IsDock(); }));
    EXPECT_TRUE(uitest::WaitUntil([&] { return Desktop::Current().WorkArea().Top == 30; }));

    // A double-click on the docked body: back to floating.
    int clicks = 0;
    bar->OnClick = TNotifyEvent::FromFunction([&](TObject*) { ++clicks; });
    desktop::IDesktop& desk = Desktop::Current();
    client_->Click(TPoint(900, 15), 2);
    EXPECT_TRUE(uitest::WaitUntil([&] { return bar->Placement() == bpFloat && !IsDock(); }))
        << clicks << " click(s), placement " << int(bar->Placement());
    EXPECT_TRUE(uitest::WaitUntil([&] { return Desktop::Current().WorkArea().Top == 0; }));

    // With Ctrl held the bar floats wherever it goes.
    const TRect r = form->BoundsRect();
    desk.KeyEvent(desktop::VK_CONTROL, true);
    Drag(TPoint(r.Left + 100, r.Top + 15), TPoint(600, 2));
    desk.KeyEvent(desktop::VK_CONTROL, false);
    EXPECT_EQ(bar->Placement(), bpFloat);
    EXPECT_FALSE(IsDock());
}

// Let go with the pointer at the screen's right or left edge, where it may not dock, the
// floating bar comes back whole onto the screen (the manager had left it reaching past).
TEST_F(X11AppBar, ABarLetGoAtASideEdgeFloatsWholeOnTheScreen) {
    bar->AllowedEdges = {bpTop, bpBottom, bpFloat};
    bar->SetAutoHide(true);  // as the quick-capture bar: floating again does not place it anew
    desktop::IDesktop& desk = Desktop::Current();
    const auto whole = [&](int left) {
        return uitest::WaitUntil([&] {
            TRect r;
            return desk.GetWindowRect(form->Handle(), r) && r.Left == left && r.Width() == 400 &&
                   bar->GetFloatRect() == r && form->BoundsRect() == r;
        });
    };
    Drag(TPoint(310, 315), TPoint(screen_.Right - 2, 500));
    EXPECT_EQ(bar->Placement(), bpFloat);
    EXPECT_TRUE(whole(screen_.Right - 400)) << "against the right edge";
    const TRect r = form->BoundsRect();
    Drag(TPoint(r.Left + 10, r.Top + 15), TPoint(0, 500));
    EXPECT_EQ(bar->Placement(), bpFloat);
    EXPECT_TRUE(whole(0)) << "against the left edge";
}

}  // namespace
