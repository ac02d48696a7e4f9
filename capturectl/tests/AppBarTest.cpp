// The docking application bar on a fake desktop: edges for the pointer, proposed and
// non-stretched rectangles, sizing, the hit test, drags through the system's messages and
// through the mouse, auto-hide with a pinned clock, sliding, opacity, persistence, and the
// application's minimise.
#include "capturectl/AcAppBar.h"
#include "platform/core/Clock.h"
#include "platform/core/IniFiles.h"
#include "platform/desktop/VirtualKeys.h"
#include "platform/system/Registry.h"
#include "platform/system/SpecialFolders.h"
#include "platform/ui/Application.h"
#include "platform/ui/Panel.h"
#include "platform/ui/ShellAppBar.h"
#include "platform/ui/SystemMetrics.h"
#include "platform/ui/testing/GuiTest.h"
#include "util/ui/tests/FakeDesktopFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

namespace {

using desktop::MonitorInfo;

// Three monitors side by side: A (primary, a dock of 40 at its bottom), B, and C in portrait.
const TRect kA = Rect(0, 0, 1920, 1080), kB = Rect(1920, 0, 3840, 1080), kC = Rect(3840, 0, 4920, 1920);

class AppBar : public FakeDesktopTest {
protected:
    void SetUp() override {
        FakeDesktopTest::SetUp();
        SetMonitors({MonitorInfo{kA, Rect(0, 0, 1920, 1040), true, "A"}, MonitorInfo{kB, kB, false, "B"},
                     MonitorInfo{kC, kC, false, "C"}});
        SetTestTicks(1'000'000);
        Make(bsNone);
    }
    void TearDown() override {
        if (Application->MainForm() == form) Application->SetMainFormForLayer(mainBefore);
        if (form) form->Free();
        ClearTestClock();
        FakeDesktopTest::TearDown();
    }
    void Make(TFormBorderStyle style) {
        if (form) form->Free();
        form = CreateComponent<TForm>(Application);
        form->SetPosition(poDesigned);
        form->SetBorderStyle(style);
        form->SetBounds(200, 300, 400, 30);
        bar = CreateComponent<TacAppBar>(form);
        // The tests tick the monitor themselves.
        bar->SetMonitorTimerInterval(3'600'000);
    }
    // One step of a drag with the pointer at p: the moving rectangle as the bar leaves it.
    TRect MoveTo(const TPoint& p, TRect r) {
        fake_->SetCursorPos(p);
        form->Perform(WM_MOVING, 0, LPARAM(&r));
        return r;
    }
    LRESULT HitTestAt(const TPoint& p) { return form->Perform(WM_NCHITTEST, 0, PointToLParam(p)); }
    void Dock(TacAppBarPlacement p) {
        form->Show();
        bar->SetPlacement(p);
    }

    TForm* form = nullptr;
    TacAppBar* bar = nullptr;
    TCustomForm* mainBefore = Application->MainForm();
};

TEST_F(AppBar, PreferredDockingEdge) {
    struct Case {
        int current;
        TPoint p;
        TacAppBarPlacement edge;
        int monitor;
    } cases[] = {
        {0, {100, 100}, bpTop, -1},          // as near left as top: top wins
        {0, {960, 540}, bpTop, -1},          // as near top as bottom: top wins
        {0, {960, 541}, bpBottom, -1},
        {0, {10, 500}, bpLeft, -1},
        {0, {1900, 500}, bpRight, -1},
        {2, {4380, 960}, bpLeft, -1},        // portrait: as near left as right, left wins
        {2, {4381, 960}, bpRight, -1},
        {0, {2048, 540}, bpRight, -1},       // 128 past the current monitor: still its edge
        {0, {2049, 540}, bpFloat, 1},        // 129 past: floats on the monitor there
        {1, {1792, 540}, bpLeft, -1},
        {1, {1791, 540}, bpFloat, 0},
        {1, {2500, -128}, bpTop, -1},        // on no monitor: the form's one, A, is other than B
        {1, {2500, -129}, bpFloat, 0},
    };
    for (const Case& c : cases) {
        bar->SetCurrentMonitorId(c.current);
        int monitor = 99;
        EXPECT_EQ(bar->CalculatePreferredDockingEdge(c.p, monitor), c.edge) << c.p.x << "," << c.p.y;
        EXPECT_EQ(monitor, c.monitor) << c.p.x << "," << c.p.y;
    }
}

TEST_F(AppBar, TheDragProposesAnEdgeForThePointer) {
    const int scroll = GetSystemMetrics(SM_CXVSCROLL);
    ASSERT_GT(scroll, 0);
    using E = TacAppBarEdges;
    struct Case {
        E allowed;
        TPoint p;
        bool ctrl;
        TacAppBarPlacement expected;
    } cases[] = {
        {E{bpLeft, bpTop, bpRight, bpBottom, bpFloat}, {500, scroll + 1}, false, bpFloat},  // inside the work area
        {E{bpLeft, bpTop, bpRight, bpBottom, bpFloat}, {500, scroll - 1}, false, bpTop},
        {E{bpLeft, bpTop, bpRight, bpBottom, bpFloat}, {500, 2}, true, bpFloat},           // Ctrl keeps it floating
        {E{bpTop, bpBottom, bpFloat}, {3, 500}, false, bpFloat},                           // a forbidden edge
        {E{bpTop, bpBottom}, {3, 500}, false, bpFloat},                                    // ... and no floating: stays
        {E{bpFloat}, {500, 2}, false, bpFloat},                                            // no edge at all
        {E{bpTop, bpBottom}, {500, 600}, false, bpBottom},                                 // no float zone
    };
    for (const Case& c : cases) {
        bar->AllowedEdges = c.allowed;
        fake_->HoldKey(desktop::VK_CONTROL, c.ctrl);
        form->Perform(WM_ENTERSIZEMOVE);
        MoveTo(c.p, form->BoundsRect());
        EXPECT_EQ(bar->Placement(), c.expected) << c.p.x << "," << c.p.y << (c.ctrl ? " with Ctrl" : "");
    }
    fake_->HoldKey(desktop::VK_CONTROL, false);
}

TEST_F(AppBar, ProposedRectangles) {
    TacAppBarDocking& d = *bar->Docking();
    d.SetWidth(500);
    d.SetHeight(20);
    d.SetMinHeight(25);  // raised to the minimum after the maximum
    TRect r;
    bar->GetProposedRect(bpTop, r);
    EXPECT_EQ(r, Rect(0, 0, 1920, 25));
    bar->GetProposedRect(bpBottom, r);
    EXPECT_EQ(r, Rect(0, 1040 - 25, 1920, 1040)) << "the other docks' strips are left";
    bar->GetProposedRect(bpLeft, r);
    EXPECT_EQ(r, Rect(0, 0, 400, 1040)) << "limited to MaxWidth 400";
    bar->GetProposedRect(bpRight, r);
    EXPECT_EQ(r, Rect(1520, 0, 1920, 1040));
    r = Rect(1, 2, 3, 4);
    bar->GetProposedRect(bpFloat, r);
    EXPECT_EQ(r, Rect(1, 2, 3, 4));

    // Not stretched: centred with the floating size while no offset is remembered (0 is none).
    bar->CenterNotStretch = true;
    bar->SetFloatRect(Bounds(10, 10, 301, 51));
    d.NonfullHorzLeft = 0;
    d.NonfullHorzWidth = 700;
    bar->GetProposedRect(bpTop, r);
    EXPECT_EQ(r, Rect(960 - 150, 0, 960 - 150 + 301, 25));
    bar->GetProposedRect(bpLeft, r);
    EXPECT_EQ(r, Rect(0, 540 - 25, 400, 540 - 25 + 51));
    // Remembered offset and size; clamped inside the monitor.
    d.NonfullHorzLeft = 1500;
    bar->GetProposedRect(bpTop, r);
    EXPECT_EQ(r, Rect(1500, 0, 1919, 25));
    bar->RememberDockSize = false;
    bar->GetProposedRect(bpTop, r);
    EXPECT_EQ(r, Rect(1500, 0, 1801, 25));
    bar->RememberDockOffset = false;
    bar->GetProposedRect(bpBottom, r);
    EXPECT_EQ(r, Rect(810, 1015, 1111, 1040));
}

TEST_F(AppBar, CenteringAlongTheEdgeRemembersThePosition) {
    bar->CenterNotStretch = true;
    bar->SetFloatRect(Bounds(200, 300, 400, 30));
    Dock(bpTop);
    form->SetBounds(100, 0, 300, 32);
    bar->CenterNonStretched();
    EXPECT_EQ(form->BoundsRect(), Bounds(960 - 150, 0, 300, 32));
    EXPECT_EQ(bar->Docking()->NonfullHorzLeft, 810);
    EXPECT_EQ(bar->Docking()->NonfullHorzWidth, 300);
}

TEST_F(AppBar, SizingSnapsToTheSteps) {
    bar->Sizing()->HorizontalIncrement = 10;
    bar->Sizing()->VerticalIncrement = 0;
    TRect r = Rect(100, 100, 100 + 44, 100 + 37);
    form->Perform(WM_SIZING, WMSZ_BOTTOMLEFT, LPARAM(&r));
    EXPECT_EQ(r, Rect(100 + 44 - 40, 100, 144, 137)) << "floating: steps from 0, the left edge moves";
    Dock(bpTop);
    bar->Docking()->SetMinWidth(3);
    r = Rect(0, 0, 47, 30);
    form->Perform(WM_SIZING, WMSZ_RIGHT, LPARAM(&r));
    EXPECT_EQ(r, Rect(0, 0, 43, 30)) << "docked: steps from the minimum";
}

TEST_F(AppBar, TrackSizes) {
    MINMAXINFO m{};
    bar->FloatRestrictions()->SetEnabled(true);
    bar->FloatRestrictions()->SetMaxWidth(600);
    bar->FloatRestrictions()->SetMinHeight(20);
    m.ptMinTrackSize = TPoint(1, 1);
    m.ptMaxTrackSize = TPoint(5000, 5000);
    form->Perform(WM_GETMINMAXINFO, 0, LPARAM(&m));
    EXPECT_EQ(m.ptMinTrackSize, TPoint(1, 20));
    EXPECT_EQ(m.ptMaxTrackSize, TPoint(600, 5000));
    Dock(bpLeft);
    bar->Docking()->SetMinWidth(10);
    bar->Docking()->SetMinHeight(12);
    form->Perform(WM_GETMINMAXINFO, 0, LPARAM(&m));
    EXPECT_EQ(m.ptMinTrackSize, TPoint(10, 12));
    EXPECT_EQ(m.ptMaxTrackSize, TPoint(400, 1080));
    bar->SetPlacement(bpBottom);
    form->Perform(WM_GETMINMAXINFO, 0, LPARAM(&m));
    EXPECT_EQ(m.ptMaxTrackSize, TPoint(1920, 300));
}

TEST_F(AppBar, HitTestPerPlacement) {
    // A bordered form: its caption goes while docked, so it is no popup window.
    Make(bsSizeable);
    struct Case {
        TacAppBarPlacement placement;
        bool cns;
        const char* where;  // a corner or the middle of an edge, or "in"
        LRESULT expected;
    } cases[] = {
        {bpTop, false, "bottom", HTBORDER},  // no CNS: only beyond the client area
        {bpTop, false, "top", HTCLIENT},      // the edge it is docked at never sizes
        {bpTop, true, "bottom", HTBOTTOM},
        {bpTop, true, "bottomleft", HTBOTTOM},  // later rules win: the edge over the corner
        {bpTop, true, "left", HTLEFT},
        {bpTop, true, "topleft", HTLEFT},     // the screen's edge: its corner sizes sideways
        {bpTop, true, "in", HTCLIENT},
        {bpLeft, true, "topleft", HTTOP},
        {bpLeft, true, "right", HTRIGHT},
        {bpRight, true, "bottomright", HTBOTTOM},
        {bpBottom, true, "bottomright", HTRIGHT},
        {bpBottom, true, "top", HTTOP},
        {bpFloat, true, "topleft", HTTOP},
        {bpFloat, false, "topleft", HTCLIENT},
    };
    for (const Case& c : cases) {
        bar->CenterNotStretch = c.cns;
        bar->SetFloatRect(Bounds(200, 300, 400, 100));
        Dock(c.placement);
        const TRect r = form->BoundsRect();
        const std::string w = c.where;
        const int x = w.find("left") != std::string::npos    ? r.Left
                      : w.find("right") != std::string::npos ? r.Right - 1
                                                             : (r.Left + r.Right) / 2;
        const int y = w.find("top") != std::string::npos      ? r.Top
                      : w.find("bottom") != std::string::npos ? r.Bottom - 1
                                                              : (r.Top + r.Bottom) / 2;
        EXPECT_EQ(HitTestAt(TPoint(x, y)), c.expected) << int(c.placement) << (c.cns ? " CNS " : " ") << c.where;
    }
    // Steps of 0 forbid sizing that way.
    bar->CenterNotStretch = true;
    Dock(bpTop);
    bar->Sizing()->VerticalIncrement = 0;
    EXPECT_EQ(HitTestAt(TPoint(form->Left() + 5, form->BoundsRect().Bottom - 1)), HTBORDER);
    // The body held with the primary button is the caption.
    fake_->SetPointerButtons(1u << int(desktop::MouseButton::Left));
    EXPECT_EQ(HitTestAt(TPoint(form->Left() + 50, form->Top() + 5)), HTCAPTION);
    fake_->SetPointerButtons(0);
}

TEST_F(AppBar, MonitorIds) {
    bar->SetCurrentMonitorId(-5);
    EXPECT_EQ(bar->GetCurrentMonitorId(), 0);
    bar->SetCurrentMonitorId(7);
    EXPECT_EQ(bar->GetCurrentMonitorId(), 2);
    EXPECT_EQ(bar->TrimMonitorId(1), 1);
    EXPECT_EQ(bar->GetMonitorIdContainingPoint(TPoint(1920, 1080)), 0) << "edges included, the first one";
    EXPECT_EQ(bar->GetMonitorIdContainingPoint(TPoint(4000, 1500)), 2);
    EXPECT_EQ(bar->GetMonitorIdContainingPoint(TPoint(2000, 1500)), -1);
    TRect r;
    bar->SetCurrentMonitorId(1);
    bar->MultiMonGetScreen(r);
    EXPECT_EQ(r, kB);
    bar->SetCurrentMonitorId(0);
    bar->MultiMonGetWorkArea(r);
    EXPECT_EQ(r, Rect(0, 0, 1920, 1040));

    // Off every monitor: back to the primary one's work area.
    form->SetBounds(2000, 1500, 400, 30);
    bar->SetCurrentMonitorId(2);
    bar->FixupFormIfOffScreen();
    EXPECT_EQ(bar->GetCurrentMonitorId(), 0);
    EXPECT_EQ(form->BoundsRect(), Bounds(0, 0, 400, 30));
}

TEST_F(AppBar, ADragThroughTheSystemMessages) {
    form->Show();
    bar->FormIsReadyAndInitialized();
    uitest::ProcessEvents();
    ASSERT_EQ(bar->Docking()->Height(), 30);
    std::vector<TacAppBarPlacement> moves;
    bar->OnDockMove = TacAppBarPlacementEvent::FromFunction([&](TObject*, TacAppBarPlacement p) { moves.push_back(p); });
    const int icon = GetSystemMetrics(SM_CYSMICON);

    form->Perform(WM_ENTERSIZEMOVE);
    TRect r = MoveTo(TPoint(500, 3), form->BoundsRect());
    EXPECT_EQ(bar->Placement(), bpTop);
    EXPECT_EQ(r, Rect(0, 0, 1920, 30)) << "the docked strip shows";
    r = MoveTo(TPoint(520, 4), r);
    EXPECT_EQ(moves, std::vector<TacAppBarPlacement>{bpTop}) << "OnDockMove only on a change";
    r = MoveTo(TPoint(800, 500), r);
    EXPECT_EQ(r, Bounds(800 - 200, 500 - icon / 2, 400, 30)) << "floating again: its own size around the pointer";
    r = MoveTo(TPoint(810, 505), Bounds(610, 505 - icon / 2, 400, 30));
    form->SetBounds(r.Left, r.Top, r.Width(), r.Height());
    form->Perform(WM_CAPTURECHANGED);
    form->Perform(WM_EXITSIZEMOVE);
    EXPECT_EQ(moves, (std::vector<TacAppBarPlacement>{bpTop, bpFloat}));
    EXPECT_EQ(bar->Placement(), bpFloat);
    EXPECT_EQ(bar->GetFloatRect(), r);
    EXPECT_EQ(form->BoundsRect(), r);

    // Dropped at the top: docked there, and a double-click goes back.
    form->Perform(WM_ENTERSIZEMOVE);
    r = MoveTo(TPoint(700, 1), r);
    form->SetBounds(r.Left, r.Top, r.Width(), r.Height());
    form->Perform(WM_CAPTURECHANGED);
    form->Perform(WM_EXITSIZEMOVE);
    EXPECT_EQ(bar->Placement(), bpTop);
    EXPECT_EQ(form->BoundsRect(), Rect(0, 0, 1920, 30));
    EXPECT_EQ(bar->GetFloatRect(), Bounds(610, 505 - icon / 2, 400, 30)) << "the float rectangle stays";
    form->Perform(WM_NCLBUTTONDBLCLK, HTCAPTION, PointToLParam(TPoint(5, 5)));
    EXPECT_EQ(bar->Placement(), bpFloat);
    EXPECT_EQ(form->BoundsRect(), Bounds(610, 505 - icon / 2, 400, 30));
    form->Perform(WM_NCLBUTTONDBLCLK, HTCAPTION, PointToLParam(TPoint(5, 5)));
    EXPECT_EQ(bar->Placement(), bpTop);
}

// Let go, restored or grown past the desktop's edge, a floating bar comes back whole into the
// work area of the monitor that holds most of it; one across two monitors stays where it is.
TEST_F(AppBar, AFloatingBarStaysWholeOnTheDesktop) {
    form->Show();
    bar->AllowedEdges = {bpTop, bpBottom, bpFloat};
    bar->SetAutoHide(true);  // as the quick-capture bar: floating again does not place it anew
    bar->FormIsReadyAndInitialized();
    uitest::ProcessEvents();
    struct Case {
        TRect dropped, kept;
    } cases[] = {
        {Bounds(4700, 500, 400, 30), Bounds(4520, 500, 400, 30)},  // past monitor C's right edge
        {Bounds(-4, 500, 400, 30), Bounds(0, 500, 400, 30)},
        {Bounds(300, 1030, 400, 30), Bounds(300, 1010, 400, 30)},  // over A's dock
        {Bounds(1800, 500, 400, 30), Bounds(1800, 500, 400, 30)},  // across A and B
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dropped.Left);
        form->Perform(WM_ENTERSIZEMOVE);
        form->SetBounds(c.dropped.Left, c.dropped.Top, c.dropped.Width(), c.dropped.Height());
        form->Perform(WM_EXITSIZEMOVE);
        EXPECT_EQ(bar->Placement(), bpFloat);
        EXPECT_EQ(bar->GetFloatRect(), c.kept);
        EXPECT_EQ(form->BoundsRect(), c.kept);
    }
    bar->SetFloatRect(Bounds(4800, -20, 400, 30));
    EXPECT_EQ(bar->GetFloatRect(), Bounds(4520, 0, 400, 30)) << "a restored rectangle";
    EXPECT_EQ(form->BoundsRect(), Bounds(4520, 0, 400, 30));
    form->SetWidth(600);
    bar->SetFloatRectNewSize(600, -1);
    EXPECT_EQ(form->BoundsRect(), Bounds(4320, 0, 600, 30)) << "grown at the edge";
}

TEST_F(AppBar, ADragWithTheMouse) {
    form->Show();
    int exits = 0;
    bar->OnExitSizeMove = TNotifyEvent::FromFunction([&](TObject*) { ++exits; });
    // Client coordinates of a screen point, wherever the form is now.
    auto local = [&](int x, int y) { return TPoint(x - form->ClientOrigin().x, y - form->ClientOrigin().y); };
    uitest::MouseDown(form, 50, 10);
    for (const TPoint& g : {TPoint(300, 200), TPoint(500, 100), TPoint(600, 4)}) {
        const TPoint l = local(g.x, g.y);
        fake_->SetCursorPos(g);
        uitest::MouseMove(form, l.x, l.y);
    }
    EXPECT_EQ(bar->Placement(), bpTop) << "the proposal while the button is held";
    EXPECT_EQ(form->BoundsRect(), Rect(0, 0, 1920, 32));
    const TPoint l = local(600, 4);
    uitest::MouseUp(form, l.x, l.y);
    EXPECT_EQ(exits, 1);
    EXPECT_EQ(bar->Placement(), bpTop);
    EXPECT_EQ(form->BoundsRect(), Rect(0, 0, 1920, 32));
    EXPECT_FALSE(form->MouseCapture());

    // A click is no drag; a double-click on the body goes back to floating.
    int clicks = 0;
    bar->OnClick = TNotifyEvent::FromFunction([&](TObject*) { ++clicks; });
    uitest::Click(form, 700, 10);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(bar->Placement(), bpTop);
    AdvanceTestTicks(1000);
    uitest::DblClick(form, 700, 10);
    EXPECT_EQ(bar->Placement(), bpFloat);
}

TEST_F(AppBar, TheSystemCommandMovesTheBarFromAControl) {
    // A control that starts the move as the quick-capture bar's panel does.
    auto* panel = CreateComponent<TPanel>(form);
    panel->SetParent(form);
    panel->SetBounds(0, 0, 100, 30);
    panel->OnMouseDown = TMouseEvent::FromFunction([&](TObject*, TMouseButton, TShiftState, int, int) {
        form->Perform(WM_SYSCOMMAND, SC_MOVE + 2, 0);
    });
    form->Show();
    fake_->SetCursorPos(panel->ClientToScreen(TPoint(10, 10)));
    uitest::MouseDown(panel, 10, 10);
    EXPECT_TRUE(bar->Tracking());
    uitest::MouseMove(panel, 70, 30);
    uitest::MouseUp(panel, 70, 30);
    EXPECT_FALSE(bar->Tracking());
    EXPECT_EQ(bar->Placement(), bpFloat);
    EXPECT_EQ(form->BoundsRect(), Bounds(260, 320, 400, 30));
}

class AppBarAutoHide : public AppBar {
protected:
    void SetUp() override {
        AppBar::SetUp();
        bar->HideDelay = 500;
        Dock(bpTop);
        bar->SetAutoHide(true);
        ASSERT_TRUE(bar->CanHideUnhide());
        Away();
        bar->SetBackLastHideTime(0);
    }
    void Away() { fake_->SetCursorPos(TPoint(900, 700)); }
    void Tick(int ms = 0) {
        AdvanceTestTicks(uint64_t(ms));
        bar->CheckIfWindowHidesAppears();
    }
};

TEST_F(AppBarAutoHide, RecessesOnTheFirstTickAfterTheHideDelay) {
    EXPECT_EQ(form->BoundsRect(), Rect(0, 0, 1920, 32));
    Tick(499);
    EXPECT_TRUE(bar->AutoHideVisible());
    Tick(1);
    EXPECT_FALSE(bar->AutoHideVisible());
    EXPECT_EQ(form->BoundsRect(), Rect(0, 0, 1920, 6));
    EXPECT_EQ(bar->NonHiddenHeight(), 32);

    // The pointer near the bar (within twice the double-click distance) keeps it shown.
    bar->DoShowHiddenAppBar(true, true);
    ASSERT_TRUE(bar->AutoHideVisible());
    fake_->SetCursorPos(TPoint(900, 32 + 7));
    Tick(5000);
    EXPECT_TRUE(bar->AutoHideVisible());
}

TEST_F(AppBarAutoHide, AppearsOnALaterTickAfterTheAppearDelay) {
    bar->AppearDelay = 300;
    Tick(500);
    ASSERT_FALSE(bar->AutoHideVisible());
    fake_->SetCursorPos(TPoint(900, 2));
    Tick(0);
    EXPECT_FALSE(bar->AutoHideVisible()) << "the first tick starts the wait";
    Tick(299);
    EXPECT_FALSE(bar->AutoHideVisible());
    Tick(1);
    EXPECT_TRUE(bar->AutoHideVisible());
    EXPECT_EQ(form->BoundsRect(), Rect(0, 0, 1920, 32));
}

TEST_F(AppBarAutoHide, CornerZonesDoNotReveal) {
    Tick(500);
    ASSERT_FALSE(bar->AutoHideVisible());
    fake_->SetCursorPos(TPoint(1920 - 62, 2));  // the work area's top-right zone
    Tick(0);
    Tick(1000);
    EXPECT_FALSE(bar->AutoHideVisible());
    fake_->SetCursorPos(TPoint(1920 - 63, 2));
    Tick(0);
    EXPECT_TRUE(bar->AutoHideVisible());
}

TEST_F(AppBarAutoHide, Vetoes) {
    Tick(5000);
    ASSERT_FALSE(bar->AutoHideVisible());

    bool allow = false;
    bar->OnUnhiding = TacAppBarAllowEvent::FromFunction([&](TObject*, bool& a) { a = allow; });
    bar->DoShowHiddenAppBar(true, true);
    EXPECT_FALSE(bar->AutoHideVisible());
    EXPECT_EQ(form->BoundsRect(), Rect(0, 0, 1920, 6));
    allow = true;
    bar->DoShowHiddenAppBar(true, true);
    EXPECT_TRUE(bar->AutoHideVisible());
    bar->OnHiding = TacAppBarAllowEvent::FromFunction([](TObject*, bool& a) { a = false; });
    Tick(5000);
    EXPECT_TRUE(bar->AutoHideVisible());
}

TEST_F(AppBarAutoHide, AFloatingBarNeverRecesses) {
    bar->SetPlacement(bpFloat);
    const TRect r = form->BoundsRect();
    Tick(5000);
    EXPECT_TRUE(bar->AutoHideVisible());
    EXPECT_EQ(form->BoundsRect(), r);
}

TEST_F(AppBarAutoHide, RecessedAndShownRectangles) {
    struct Case {
        TacAppBarPlacement placement;
        TRect recessed, shown;
    } cases[] = {
        {bpLeft, Rect(0, 0, 6, 1080), Rect(0, 0, 32, 1080)},
        {bpTop, Rect(0, 0, 1920, 6), Rect(0, 0, 1920, 32)},
        {bpRight, Rect(1914, 0, 1920, 1080), Rect(1888, 0, 1920, 1080)},
        {bpBottom, Rect(0, 1074, 1920, 1080), Rect(0, 1048, 1920, 1080)},
    };
    for (const Case& c : cases) {
        bar->DoShowHiddenAppBar(true, true);
        bar->SetPlacement(c.placement);
        bar->DoShowHiddenAppBar(true, true);
        ASSERT_TRUE(bar->AutoHideVisible());
        EXPECT_EQ(form->BoundsRect(), c.shown) << int(c.placement);
        bar->DoShowHiddenAppBar(false, false);
        EXPECT_EQ(form->BoundsRect(), c.recessed) << int(c.placement);
        bar->DoShowHiddenAppBar(true, true);
        EXPECT_EQ(form->BoundsRect(), c.shown) << int(c.placement);
    }
    // Measured against the work area when asked to.
    bar->DontSlideOnTaskBarWhenAutoHide = true;
    bar->DoShowHiddenAppBar(true, true);
    bar->SetPlacement(bpTop);
    bar->SetPlacement(bpBottom);
    EXPECT_EQ(form->BoundsRect(), Rect(0, 1008, 1920, 1040));
    bar->DoShowHiddenAppBar(false, false);
    EXPECT_EQ(form->BoundsRect(), Rect(0, 1034, 1920, 1040));
}

TEST_F(AppBarAutoHide, OpacityFollowsTheState) {
    bar->TransparencyManage = true;
    bar->Transparency_Visible = 254;
    bar->Transparency_Hidden = 64;
    Tick(500);
    EXPECT_TRUE(form->AlphaBlend());
    EXPECT_EQ(form->AlphaBlendValue(), 64);
    bar->DoShowHiddenAppBar(true, true);
    EXPECT_EQ(form->AlphaBlendValue(), 255) << "254 and above is opaque";
    bar->ForceTransparency(0);
    EXPECT_EQ(form->AlphaBlendValue(), 0);
}

TEST_F(AppBarAutoHide, SlidingStepsWithTheClock) {
    bar->Sliding()->SetEnabled(true);
    std::vector<TRect> steps;
    bar->SetSleepProc([&](unsigned ms) {
        steps.push_back(form->BoundsRect());
        AdvanceTestTicks(ms);
    });
    bar->DoShowHiddenAppBar(false, false);
    EXPECT_EQ(steps, (std::vector<TRect>{Rect(0, 0, 1920, 32), Rect(0, 0, 1920, 19), Rect(0, 0, 1920, 6)}));
    EXPECT_EQ(form->BoundsRect(), Rect(0, 0, 1920, 6));
}

TEST_F(AppBarAutoHide, TheTimerIntervalCountsOnlyFromARestart) {
    ASSERT_EQ(bar->TimerInterval(1), 3'600'000u);
    bar->SetMonitorTimerInterval(250);
    EXPECT_EQ(bar->TimerInterval(1), 3'600'000u);
    bar->SetAutoHide(false);
    EXPECT_EQ(bar->TimerInterval(1), 0u);
    bar->SetAutoHide(true);
    EXPECT_EQ(bar->TimerInterval(1), 250u);
}

TEST_F(AppBar, FullScreenProgramsPushTheBarDown) {
    Dock(bpTop);
    std::vector<bool> notices;
    bar->OnFullScreenApp = TacAppBarBoolEvent::FromFunction([&](TObject*, bool open) { notices.push_back(open); });
    form->Perform(kAppBarCallbackMessage, ABN_FULLSCREENAPP, 1);
    EXPECT_TRUE(bar->IsFullScreenAppOpen());
    EXPECT_EQ(form->FormStyle(), fsNormal);
    form->Perform(kAppBarCallbackMessage, ABN_FULLSCREENAPP, 0);
    EXPECT_FALSE(bar->IsFullScreenAppOpen());
    EXPECT_EQ(form->FormStyle(), fsStayOnTop) << "back on top, as AlwaysOnTop says";
    EXPECT_EQ(notices, (std::vector<bool>{true, false}));
}

TEST_F(AppBar, AnotherDocksStrutMovesTheBar) {
    Dock(bpTop);
    int notices = 0;
    bar->OnOtherAppBarPosChanged = TNotifyEvent::FromFunction([&](TObject*) { ++notices; });
    desktop::Strut panel;
    panel.Top = 24;
    panel.TopEndX = 4919;
    desktop::FakeWindow dock;
    dock.Rect = Rect(0, 0, 4920, 24);
    dock.DockType = true;
    dock.Struts = panel;
    fake_->AddWindow(dock);
    fake_->NotifyDesktopChange({desktop::DesktopChange::Struts, 0});
    EXPECT_TRUE(uitest::WaitUntil([&] { return notices == 1; }, 2000));
    EXPECT_EQ(form->BoundsRect(), Rect(0, 24, 1920, 24 + 32));
    fake_->NotifyDesktopChange({desktop::DesktopChange::WorkArea, 0});
    uitest::ProcessEvents();
    EXPECT_EQ(notices, 1) << "nothing changed for the bar";
}

TEST_F(AppBar, ADockedMainFormIsNotMinimised) {
    Application->SetMainFormForLayer(form);
    int minimizes = 0;
    const TNotifyEvent programs = Application->OnMinimize;
    Application->OnMinimize = TNotifyEvent::FromFunction([&](TObject*) { ++minimizes; });
    Dock(bpTop);
    Application->Minimize();
    EXPECT_FALSE(Application->IsMinimized());
    EXPECT_EQ(minimizes, 0);
    bar->SetPlacement(bpFloat);
    Application->Minimize();
    EXPECT_TRUE(Application->IsMinimized());
    Application->Restore();
    Application->OnMinimize = programs;
    Application->SetMainFormForLayer(mainBefore);

    // Not the main form: the minimise goes on.
    bar->SetPlacement(bpTop);
    TMessage request{WM_SYSCOMMAND, SC_MINIMIZE, 0, 0};
    EXPECT_FALSE(Application->CallWindowHooks(request));
}

class AppBarSaver : public AppBar {
protected:
    void Configure(TacAppBar* b) {
        b->SetFloatRect(Rect(11, 22, 333, 244));
        b->SetAutoHide(true);
        b->SetPlacement(bpBottom);
        b->SetTitleBar(sbHideAlways);
        b->SetTaskIcon(sbShowAlways);
        b->Docking()->SetMaxHeight(99);
        b->Sizing()->HorizontalIncrement = 7;
        b->Sliding()->SlideTime = 150;
        b->RegistrySaver()->RestoreProperties << rpAllowedEdges;
        b->AllowedEdges = TacAppBarEdges{bpTop, bpFloat};
        b->SetCurrentMonitorId(1);
    }
    void ExpectRestored(TacAppBar* b) {
        EXPECT_EQ(b->GetFloatRect(), Rect(11, 22, 333, 244));
        EXPECT_TRUE(b->AutoHide());
        EXPECT_EQ(b->Placement(), bpBottom);
        EXPECT_EQ(b->TitleBar(), sbHideAlways);
        EXPECT_EQ(b->TaskIcon(), sbShowAlways);
        EXPECT_EQ(b->Docking()->MaxHeight(), 99);
        EXPECT_EQ(b->Sizing()->HorizontalIncrement, 7);
        EXPECT_EQ(b->Sliding()->SlideTime, 150);
        EXPECT_TRUE(b->AllowedEdges == (TacAppBarEdges{bpTop, bpFloat}));
    }
    // A second bar on a form of its own reads what the first one wrote.
    TacAppBar* Fresh() {
        other = CreateComponent<TForm>(Application);
        other->SetBounds(50, 60, 100, 20);
        auto* b = CreateComponent<TacAppBar>(other);
        b->SetMonitorTimerInterval(3'600'000);
        b->RegistrySaver()->RestoreProperties << rpAllowedEdges;
        return b;
    }
    void TearDown() override {
        if (other) other->Free();
        AppBar::TearDown();
    }
    TForm* other = nullptr;
};

TEST_F(AppBarSaver, AnIniFileRoundTrip) {
    const AnsiString file = GetTempFolder() + "/appbar.ini";
    std::filesystem::remove(file.c_str());
    form->Show();
    Configure(bar);
    bar->RegistrySaver()->Storage = useIniFile;
    bar->RegistrySaver()->IniFileName = file;
    bar->RegistrySaver()->IniSection = "Bar";
    ASSERT_TRUE(bar->RegistrySaver()->Save());
    TIniFile ini(file);
    EXPECT_EQ(ini.ReadInteger("Bar", "TitleBar", -1), int(sbHideAlways));
    EXPECT_EQ(ini.ReadInteger("Bar", "Allowed Edges", -1), 0x12);
    EXPECT_EQ(ini.ReadInteger("Bar", "CurrentMonitorId", -1), 1);

    TacAppBar* b = Fresh();
    b->RegistrySaver()->Storage = useIniFile;
    b->RegistrySaver()->IniFileName = file;
    b->RegistrySaver()->IniSection = "Bar";
    ASSERT_TRUE(b->RegistrySaver()->Load());
    ExpectRestored(b);

    // Keys that are missing keep the values there are.
    ini.EraseSection("Bar");
    ini.WriteInteger("Bar", "TitleBar", int(sbShowAlways));
    ASSERT_TRUE(b->RegistrySaver()->Load());
    EXPECT_EQ(b->TitleBar(), sbShowAlways);
    EXPECT_EQ(b->GetFloatRect(), Rect(11, 22, 333, 244));
    EXPECT_EQ(b->Placement(), bpBottom);
}

TEST_F(AppBarSaver, ARegistryKeyRoundTrip) {
    form->Show();
    Configure(bar);
    bar->RegistrySaver()->RegKey = "Software\\Pictavo\\AppBarTest";
    ASSERT_TRUE(bar->RegistrySaver()->Save());
    const AnsiString file = GetConfigHome() + "/Software/Pictavo/AppBarTest.conf";
    EXPECT_TRUE(std::filesystem::exists(file.c_str()));

    TacAppBar* b = Fresh();
    b->RegistrySaver()->RegKey = "Software\\Pictavo\\AppBarTest";
    ASSERT_TRUE(b->RegistrySaver()->Load());
    ExpectRestored(b);

    // The registry's values must be there.
    TIniFile(file).DeleteKey("General", "TitleBar");
    EXPECT_THROW(b->RegistrySaver()->Load(), ERegistryException);
    b->RegistrySaver()->RegKey = "Software\\Pictavo\\NoSuchKey";
    EXPECT_FALSE(b->RegistrySaver()->Load());
}

}  // namespace
