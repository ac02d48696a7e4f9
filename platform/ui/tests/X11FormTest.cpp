// Forms on a real X server with a window manager: the form's rectangle is the outer frame,
// moves are read back in its placement, and stay-on-top switches on the same window.
// The test watches through a connection of its own.
#include "platform/ui/Application.h"
#include "platform/ui/Form.h"
#include "platform/ui/Screen.h"
#include "platform/ui/testing/GuiTest.h"
#include "platform/ui/tests/X11Probe.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

class X11FormFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(x.Connected()) << "no X display: the x11 label runs under Xvfb";
        form = CreateComponent<TForm>(Application);
        form->SetCaption("pictavo x11 form");
        form->SetPosition(poDesigned);
        form->SetBounds(100, 120, 300, 200);
    }
    void TearDown() override {
        if (!form) return;
        form->Hide();
        const uint32_t w = form->Handle();
        form->Free();
        EXPECT_TRUE(uitest::WaitUntil([&] { return !x.Exists(w); })) << "the window is gone with the form";
    }
    TRect ClientOnScreen(uint32_t w) {
        int l = 0, t = 0, width = 0, height = 0;
        if (!x.ClientOnScreen(w, l, t, width, height)) return TRect();
        return Bounds(l, t, width, height);
    }
    bool Viewable(uint32_t w) { return x.Viewable(w); }
    bool Above(uint32_t w) { return x.StaysAbove(w); }
    std::vector<long> FrameExtents(uint32_t w) { return x.FrameExtents(w); }

    X11Probe x;
    TForm* form = nullptr;
};

TEST_F(X11FormFixture, TheFormsRectangleIsTheOuterFrame) {
    form->Show();
    const uint32_t w = form->Handle();
    ASSERT_TRUE(uitest::WaitUntil([&] { return Viewable(w) && FrameExtents(w).size() == 4; }));
    const std::vector<long> e = FrameExtents(w);  // left, right, top, bottom
    ASSERT_TRUE(uitest::WaitUntil([&] {
        return ClientOnScreen(w) == Rect(100 + e[0], 120 + e[2], 400 - e[1], 320 - e[3]);
    })) << "client at " << ClientOnScreen(w).Left << "," << ClientOnScreen(w).Top << " size "
        << ClientOnScreen(w).Width() << "x" << ClientOnScreen(w).Height();
    EXPECT_EQ(form->BoundsRect(), Rect(100, 120, 400, 320));
    EXPECT_EQ(form->ClientWidth(), 300 - e[0] - e[1]);
    EXPECT_EQ(form->ClientHeight(), 200 - e[2] - e[3]);
    EXPECT_EQ(form->ClientOrigin(), Point(100 + e[0], 120 + e[2]));
}

TEST_F(X11FormFixture, AMoveIsReadBackInThePlacement) {
    form->Show();
    const uint32_t w = form->Handle();
    ASSERT_TRUE(uitest::WaitUntil([&] { return Viewable(w) && FrameExtents(w).size() == 4; }));
    const std::vector<long> e = FrameExtents(w);
    form->SetBounds(250, 260, 320, 220);
    ASSERT_TRUE(uitest::WaitUntil([&] { return ClientOnScreen(w).Left == 250 + e[0]; }));
    ASSERT_TRUE(uitest::WaitUntil([&] { return form->Left() == 250 && form->Width() == 320; }))
        << "form " << form->Left() << "," << form->Top() << " " << form->Width() << "x" << form->Height() << " client "
        << ClientOnScreen(w).Left << "," << ClientOnScreen(w).Top << " " << ClientOnScreen(w).Width() << "x"
        << ClientOnScreen(w).Height();
    TWindowPlacementData wp;
    ASSERT_TRUE(form->GetWindowPlacement(wp));
    EXPECT_EQ(wp.ShowCmd, 1);
    EXPECT_EQ((std::vector<int>{wp.NormalLeft, wp.NormalTop, wp.NormalRight, wp.NormalBottom}),
              (std::vector<int>{250, 260, 570, 480}));

    // Moved by someone else (the window manager on the user's behalf): the form follows
    // the frame wherever the manager put it.
    x.Move(w, 60, 70);
    ASSERT_TRUE(uitest::WaitUntil([&] { return ClientOnScreen(w).Left < 250; }));
    const TRect c = ClientOnScreen(w);
    EXPECT_TRUE(uitest::WaitUntil([&] {
        return form->BoundsRect() == Rect(c.Left - e[0], c.Top - e[2], c.Right + e[1], c.Bottom + e[3]);
    })) << form->Left() << "," << form->Top();
    form->GetWindowPlacement(wp);
    EXPECT_EQ(wp.NormalLeft, c.Left - e[0]);
}

TEST_F(X11FormFixture, StayOnTopSwitchesOnTheSameWindow) {
    form->Show();
    const HWND h = form->Handle();
    ASSERT_TRUE(uitest::WaitUntil([&] { return Viewable(h); }));
    EXPECT_FALSE(Above(h));

    form->SetFormStyle(fsStayOnTop);
    EXPECT_TRUE(uitest::WaitUntil([&] { return Above(h); })) << "the window manager put it above";
    EXPECT_EQ(form->Handle(), h);
    EXPECT_TRUE(Viewable(h));

    form->SetFormStyle(fsNormal);
    EXPECT_TRUE(uitest::WaitUntil([&] { return !Above(h); }));
    EXPECT_EQ(form->Handle(), h);
    EXPECT_TRUE(Viewable(h));

    // Hidden and shown again, the window keeps its layer and its id.
    form->SetFormStyle(fsStayOnTop);
    form->Hide();
    form->Show();
    EXPECT_TRUE(uitest::WaitUntil([&] { return Viewable(h) && Above(h); }));
    EXPECT_TRUE(x.Exists(h)) << "the same X window, not a new one under the old id";
    EXPECT_EQ(form->Handle(), h);
}

TEST_F(X11FormFixture, BorderlessStayOnTopOverlay) {
    form->SetBorderStyle(bsNone);
    form->SetFormStyle(fsStayOnTop);
    form->SetBounds(0, 0, 640, 480);
    form->Show();
    const uint32_t w = form->Handle();
    ASSERT_TRUE(uitest::WaitUntil([&] { return Viewable(w) && Above(w); }));
    EXPECT_TRUE(uitest::WaitUntil([&] { return ClientOnScreen(w) == Rect(0, 0, 640, 480); }));
    EXPECT_EQ(form->ClientWidth(), 640);
}

// An overlay takes the "above" state from the shown stay-on-top forms and gives it back;
// nested calls count.
TEST_F(X11FormFixture, TopMostsAreNormalizedAndRestored) {
    form->SetFormStyle(fsStayOnTop);
    form->Show();
    const uint32_t w = form->Handle();
    ASSERT_TRUE(uitest::WaitUntil([&] { return Viewable(w) && Above(w); }));
    Application->NormalizeAllTopMosts();
    Application->NormalizeAllTopMosts();
    EXPECT_TRUE(uitest::WaitUntil([&] { return !Above(w); }));
    Application->RestoreTopMosts();
    uitest::WaitUntil([] { return false; }, 200);
    EXPECT_FALSE(Above(w)) << "the outer call restores";
    Application->RestoreTopMosts();
    EXPECT_TRUE(uitest::WaitUntil([&] { return Above(w); }));
    EXPECT_EQ(form->FormStyle(), fsStayOnTop);
}

TEST_F(X11FormFixture, OwnedFormsAreTransientForTheirOwner) {
    form->SetOwnerWindow(owApplication);
    form->Show();
    const uint32_t w = form->Handle();
    ASSERT_TRUE(uitest::WaitUntil([&] { return Viewable(w); }));
    EXPECT_EQ(x.TransientFor(w), Application->Handle());
    EXPECT_EQ(x.WindowGroup(w), Application->Handle()) << "the application's window leads the group";
    EXPECT_FALSE(x.Viewable(Application->Handle())) << "and is never shown";
}

// A dialog opened from a stay-on-top form (a chooser, a message) stacks above it for as long
// as it is modal, instead of opening beneath it.
TEST_F(X11FormFixture, AModalChildOfAStayOnTopFormStacksAboveIt) {
    form->SetFormStyle(fsStayOnTop);
    form->Show();
    const uint32_t top = form->Handle();
    ASSERT_TRUE(uitest::WaitUntil([&] { return Viewable(top) && Screen->ActiveForm() == form; }));
    TForm* child = CreateComponent<TForm>(Application);
    child->SetCaption("pictavo x11 modal child");
    child->SetPosition(poDesigned);
    child->SetBounds(150, 150, 200, 120);
    bool above = false;
    uint32_t owner = 0;
    uitest::ShowModalAndDo(child, [&](TCustomForm* f) {
        const uint32_t w = f->Handle();
        above = uitest::WaitUntil([&] {
            const std::vector<uint32_t> order = x.ClientStacking();
            const auto at = [&](uint32_t win) { return std::find(order.begin(), order.end(), win) - order.begin(); };
            return Viewable(w) && at(w) < long(order.size()) && at(top) < at(w);
        });
        owner = x.TransientFor(w);
        f->SetModalResult(mrOk);
    });
    EXPECT_TRUE(above) << "the modal child opened beneath the stay-on-top form";
    EXPECT_EQ(owner, top);
    EXPECT_EQ(x.TransientFor(child->Handle()), 0u) << "only while it is modal";
    child->Free();
}

TEST_F(X11FormFixture, OverrideRedirectWindowsBypassTheWindowManager) {
    form->SetOverrideRedirect(true);
    form->SetBounds(30, 40, 200, 100);
    form->Show();
    const uint32_t w = form->Handle();
    ASSERT_TRUE(uitest::WaitUntil([&] { return Viewable(w); }));
    EXPECT_TRUE(x.OverrideRedirect(w));
    EXPECT_EQ(ClientOnScreen(w), Rect(30, 40, 230, 140)) << "no frame";
    form->SetOverrideRedirect(false);  // too late: the window exists
    EXPECT_TRUE(form->OverrideRedirect());
}

TEST_F(X11FormFixture, OutsideProgramsFindTheFormByClassAndRole) {
    form->SetName("SomeToolForm");
    form->Show();
    const uint32_t w = form->Handle();
    ASSERT_TRUE(uitest::WaitUntil([&] { return Viewable(w); }));
    EXPECT_EQ(x.ClassOf(w), "Pictavo");
    EXPECT_EQ(x.TextProperty(w, "WM_WINDOW_ROLE"), "SomeToolForm");
    form->SetName("RenamedForm");
    EXPECT_EQ(x.FindWindows("Pictavo", "RenamedForm"), std::vector<uint32_t>{w}) << "the role follows the name";
}

// Asked before the window exists, while it is shown, and kept when it is shown again (the
// window manager drops the state of a withdrawn window).
TEST_F(X11FormFixture, SkipTaskbarAndPagerFollowTheForm) {
    const auto skips = [&](uint32_t w) {
        return std::pair(x.HasNetWmState(w, "_NET_WM_STATE_SKIP_TASKBAR"),
                         x.HasNetWmState(w, "_NET_WM_STATE_SKIP_PAGER"));
    };
    form->SetSkipTaskbar(true);
    form->Show();
    const uint32_t w = form->Handle();
    ASSERT_TRUE(uitest::WaitUntil([&] { return Viewable(w) && skips(w) == std::pair(true, false); }));
    form->SetSkipPager(true);
    EXPECT_TRUE(uitest::WaitUntil([&] { return skips(w) == std::pair(true, true); }));
    form->SetSkipTaskbar(false);
    EXPECT_TRUE(uitest::WaitUntil([&] { return skips(w) == std::pair(false, true); }));
    form->Hide();
    ASSERT_TRUE(uitest::WaitUntil([&] { return !Viewable(w); }));
    form->Show();
    EXPECT_TRUE(uitest::WaitUntil([&] { return Viewable(w) && skips(w) == std::pair(false, true); }));
}

// Start-up keeps the main window off the task bar while it builds it and puts it back right
// after showing it, before the window manager has mapped it.
TEST_F(X11FormFixture, ASkipStateClearedRightAfterTheShowStaysCleared) {
    form->SetSkipTaskbar(true);
    form->Show();
    form->SetSkipTaskbar(false);
    // The manager handles the requests in order: once the last one shows, so did the others.
    form->SetSkipPager(true);
    const uint32_t w = form->Handle();
    ASSERT_TRUE(uitest::WaitUntil([&] { return Viewable(w) && x.HasNetWmState(w, "_NET_WM_STATE_SKIP_PAGER"); }));
    EXPECT_FALSE(x.HasNetWmState(w, "_NET_WM_STATE_SKIP_TASKBAR"));
}

TEST_F(X11FormFixture, AHiddenFormIsGoneOnceTheRequestsAreFlushed) {
    form->Show();
    const uint32_t w = form->Handle();
    ASSERT_TRUE(uitest::WaitUntil([&] { return Viewable(w); }));
    form->Hide();
    FlushWindowSystem();
    EXPECT_FALSE(Viewable(w)) << "unmapped without waiting";
}

}  // namespace
