#include "platform/desktop/fake/FakeDesktop.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace desktop {
namespace {

// Two clients and a sub-window:
//   back  (100,100)-(500,400), frame 4/24/4/4
//   front (300,200)-(700,600), frame 4/24/4/4, owned by back, with a button sub-window
class FakeWindows : public ::testing::Test {
protected:
    void SetUp() override {
        FakeWindow w;
        w.Rect = TRect(100, 100, 500, 400);
        w.FrameExtents = TRect(4, 24, 4, 4);
        w.ClassName = "Back";
        back = fake.AddWindow(w);
        w.Rect = TRect(300, 200, 700, 600);
        w.ClassName = "Front";
        w.Owner = back;
        front = fake.AddWindow(w);
        FakeWindow b;
        b.Parent = front;
        b.Rect = TRect(320, 220, 420, 260);
        button = fake.AddWindow(b);
    }
    FakeDesktop fake;
    HWND back = 0, front = 0, button = 0;
};

TEST_F(FakeWindows, WindowFromPointFollowsStackingFramesAndOverlays) {
    struct Case {
        TPoint p;
        HWND expected;
    } cases[] = {
        {{150, 150}, back},      // only the back window there
        {{350, 300}, front},     // both: the front one
        {{330, 230}, button},    // the deepest sub-window
        {{350, 190}, front},     // the title bar maps to the client
        {{297, 300}, front},     // the left frame edge
        {{295, 300}, back},      // just left of it
        {{900, 900}, 0},         // bare desktop
    };
    for (const Case& c : cases) EXPECT_EQ(fake.WindowFromPoint(c.p), c.expected) << c.p.x << "," << c.p.y;

    fake.RegisterOverlayWindow(front);
    EXPECT_EQ(fake.WindowFromPoint({350, 300}), back);
    fake.UnregisterOverlayWindow(front);
    fake.Window(front)->Iconic = true;
    EXPECT_EQ(fake.WindowFromPoint({350, 300}), back);
}

TEST_F(FakeWindows, ParentsRectanglesAndMoves) {
    EXPECT_EQ(fake.GetParent(back), 0u);
    EXPECT_EQ(fake.GetParent(front), back);
    EXPECT_EQ(fake.GetParent(button), front);
    EXPECT_EQ(fake.GetClientWindow(button), front);

    TRect r;
    ASSERT_TRUE(fake.GetWindowRect(front, r));
    EXPECT_EQ(r, TRect(296, 176, 704, 604));
    ASSERT_TRUE(fake.GetWindowRect(button, r));
    EXPECT_EQ(r, TRect(320, 220, 420, 260));
    EXPECT_FALSE(fake.GetExtendedFrameBounds(button, r));

    ASSERT_TRUE(fake.MoveWindowDeluxe(back, 10, 20));
    ASSERT_TRUE(fake.GetWindowRect(back, r));
    EXPECT_EQ(r.TopLeft(), TPoint(10, 20));
    EXPECT_EQ(fake.StackingOrder().front(), back);  // raised
    EXPECT_EQ(fake.WindowFromPoint({200, 200}), back);

    // The sub-window moves with its client.
    ASSERT_TRUE(fake.MoveWindowDeluxe(front, 0, 0));
    ASSERT_TRUE(fake.GetWindowRect(button, r));
    EXPECT_EQ(r, TRect(24, 44, 124, 84));
}

TEST_F(FakeWindows, ForegroundActivationRestoresAndRaises) {
    fake.Window(back)->Iconic = true;
    ASSERT_TRUE(fake.SetForegroundWindow(back));
    EXPECT_EQ(fake.GetForegroundWindow(), back);
    EXPECT_FALSE(fake.IsIconic(back));
    EXPECT_EQ(fake.StackingOrder().front(), back);
    // A sub-window activates its client.
    ASSERT_TRUE(fake.SetForegroundWindow(button));
    EXPECT_EQ(fake.GetForegroundWindow(), front);
    fake.RemoveWindow(front);
    EXPECT_FALSE(fake.IsWindow(button));
    EXPECT_EQ(fake.GetForegroundWindow(), 0u);
}

TEST_F(FakeWindows, WindowRegionAnswersTheShapeAndItsKind) {
    TRegion region;
    EXPECT_EQ(fake.GetWindowRgn(back, &region), ERROR);  // no shape of its own
    EXPECT_EQ(fake.GetWindowRgn(0x7777, &region), ERROR);
    fake.Window(back)->Shape = TRegion();
    EXPECT_EQ(fake.GetWindowRgn(back, &region), NULLREGION);
    HRGN disc = CreateEllipticRgn(0, 0, 40, 40);
    fake.Window(back)->Shape = *disc;
    EXPECT_EQ(fake.GetWindowRgn(back, nullptr), ERROR);
    EXPECT_EQ(fake.GetWindowRgn(back, &region), COMPLEXREGION);
    EXPECT_TRUE(EqualRgn(&region, disc));
    SetRectRgn(disc, 2, 3, 30, 20);
    fake.Window(back)->Shape = *disc;
    EXPECT_EQ(fake.GetWindowRgn(back, &region), SIMPLEREGION);
    TRect box;
    GetRgnBox(&region, &box);
    EXPECT_EQ(box, TRect(2, 3, 30, 20));
    DeleteObject(disc);
}

TEST_F(FakeWindows, ChildWindowsTopDownAndWindowTypes) {
    FakeWindow s;
    s.Parent = front;
    s.Rect = TRect(330, 300, 380, 340);
    const HWND second = fake.AddWindow(s);
    s.Parent = button;
    const HWND inner = fake.AddWindow(s);
    EXPECT_EQ(fake.GetWindow(front, GW_CHILD), second);
    EXPECT_EQ(fake.GetWindow(second, GW_HWNDNEXT), button);
    EXPECT_EQ(fake.GetWindow(button, GW_HWNDNEXT), 0u);
    EXPECT_EQ(fake.GetWindow(button, GW_CHILD), inner);
    EXPECT_EQ(fake.GetWindow(inner, GW_HWNDNEXT), 0u) << "a sibling of its parent is no sibling";
    EXPECT_EQ(fake.GetWindow(back, GW_HWNDNEXT), 0u) << "clients have no siblings";
    EXPECT_EQ(fake.GetWindow(back, GW_CHILD), 0u);
    fake.Raise(button);
    EXPECT_EQ(fake.GetWindow(front, GW_CHILD), button);

    EXPECT_FALSE(fake.IsDockWindow(back));
    fake.Window(back)->DockType = true;
    EXPECT_TRUE(fake.IsDockWindow(back));
    EXPECT_FALSE(fake.IsDesktopWindow(back));
}

TEST(FakeDesktop, HotKeysAreRefusedWhenTakenAndDeliveredByDispatch) {
    FakeDesktop fake;
    std::vector<int> hits;
    fake.SetHotKeyHandler([&](int id) { hits.push_back(id); });
    fake.HoldHotKeyElsewhere(0, 0x2C);
    EXPECT_FALSE(fake.RegisterHotKey(1, 0, 0x2C));
    EXPECT_TRUE(fake.RegisterHotKey(2, MOD_CONTROL, 0x2C));
    EXPECT_FALSE(fake.RegisterHotKey(3, MOD_CONTROL, 0x2C));  // held by id 2
    fake.PressKeys(MOD_CONTROL, 0x2C);
    fake.PressKeys(MOD_SHIFT, 0x2C);
    EXPECT_TRUE(hits.empty());
    fake.DispatchEvents();
    EXPECT_EQ(hits, std::vector<int>{2});
    EXPECT_TRUE(fake.UnregisterHotKey(2));
    EXPECT_FALSE(fake.UnregisterHotKey(2));
}

TEST(FakeDesktop, GrabKeepsFullSizeBlackOutsideAndZeroFourthByte) {
    FakeDesktop fake;
    fake.SetMonitors({MonitorInfo{TRect(-7, 0, 2, 9), TRect(-7, 0, 2, 9), true, "m"}});
    TBitmap& screen = fake.ScreenPixels();
    for (int y = 0; y < screen.Height(); ++y)
        for (int x = 0; x < screen.Width(); ++x) {
            uint8_t* p = screen.ScanLine(y) + 4 * x;
            p[0] = uint8_t(x);
            p[1] = uint8_t(y);
            p[2] = 200;
            p[3] = 0xFF;
        }
    TBitmap grab;
    ASSERT_TRUE(fake.GrabScreen(TRect(-9, 5, -2, 12), grab));  // 7 x 7, two columns left, three rows below
    ASSERT_EQ(grab.Width(), 7);
    ASSERT_EQ(grab.Height(), 7);
    EXPECT_EQ(grab.PixelFormat(), pf32bit);
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 7; ++x) {
            const uint8_t* p = grab.ScanLine(y) + 4 * x;
            const bool on = x >= 2 && y < 4;
            SCOPED_TRACE(testing::Message() << x << "," << y);
            EXPECT_EQ(p[0], on ? x - 2 : 0);
            EXPECT_EQ(p[1], on ? y + 5 : 0);
            EXPECT_EQ(p[2], on ? 200 : 0);
            EXPECT_EQ(p[3], 0);
        }
    EXPECT_FALSE(fake.GrabScreen(TRect(5, 5, 5, 9), grab));
    EXPECT_TRUE(grab.Empty());
}

TEST(FakeDesktop, StrutsCutTheWorkAreasAndOneWindowsCanBeLeftOut) {
    FakeDesktop fake;
    // The right monitor has a panel below it already (given as its work area).
    fake.SetMonitors({MonitorInfo{TRect(0, 0, 1000, 800), TRect(0, 0, 1000, 800), true, "L"},
                      MonitorInfo{TRect(1000, 0, 2000, 800), TRect(1000, 0, 2000, 770), false, "R"}});
    EXPECT_EQ(fake.MonitorsWithout(0), fake.Monitors()) << "no struts: the monitors as set";
    FakeWindow top;
    Strut s;
    s.Top = 30;
    s.TopEndX = 1999;
    top.Struts = s;
    const HWND topDock = fake.AddWindow(top);
    FakeWindow bar;
    s = Strut{};
    s.Left = 40;
    s.LeftEndY = 799;
    bar.Struts = s;
    const HWND leftBar = fake.AddWindow(bar);
    const std::vector<MonitorInfo> all = fake.Monitors();
    EXPECT_EQ(all[0].WorkArea, TRect(40, 30, 1000, 800));
    EXPECT_EQ(all[1].WorkArea, TRect(1000, 30, 2000, 770));
    const std::vector<MonitorInfo> others = fake.MonitorsWithout(leftBar);
    EXPECT_EQ(others[0].WorkArea, TRect(0, 30, 1000, 800));
    EXPECT_EQ(fake.MonitorsWithout(topDock)[1].WorkArea, TRect(1000, 0, 2000, 770));
}

TEST(FakeDesktop, WatchesHearTheChangesOfOneBatchInOrder) {
    FakeDesktop fake;
    std::vector<DesktopChange> seen;
    int other = 0;
    const int first = fake.WatchDesktop([&](const DesktopChange& c) {
        seen.push_back(c);
        fake.UnwatchDesktop(other);  // a watch may end another one while changes go out
    });
    int otherCalls = 0;
    other = fake.WatchDesktop([&](const DesktopChange&) { ++otherCalls; });
    EXPECT_GT(first, 0);
    EXPECT_NE(first, other);
    fake.NotifyDesktopChange({DesktopChange::Struts, 0x42});
    fake.NotifyDesktopChange({DesktopChange::WorkArea, 0});
    EXPECT_TRUE(seen.empty()) << "only DispatchEvents reports";
    fake.DispatchEvents();
    EXPECT_EQ(seen, (std::vector<DesktopChange>{{DesktopChange::Struts, 0x42}, {DesktopChange::WorkArea, 0}}));
    EXPECT_EQ(otherCalls, 0);
    fake.UnwatchDesktop(first);
    fake.NotifyDesktopChange({DesktopChange::ClientList, 0});
    fake.DispatchEvents();
    EXPECT_EQ(seen.size(), 2u);
}

TEST(DesktopBackend, EnvironmentForcesTheFake) {
    auto previous = Desktop::Replace(nullptr);
    setenv("PICTAVO_DESKTOP", "fake", 1);
    EXPECT_STREQ(Desktop::Current().BackendName(), "fake");
    unsetenv("PICTAVO_DESKTOP");
    Desktop::Replace(std::move(previous));
}

}  // namespace
}  // namespace desktop
