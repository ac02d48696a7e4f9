#include "platform/desktop/WorkAreas.h"

#include <gtest/gtest.h>

namespace desktop {
namespace {

// Two monitors side by side on a 3840 x 1080 screen.
std::vector<MonitorInfo> TwoMonitors() {
    return {MonitorInfo{TRect(0, 0, 1920, 1080), {}, true, "left"},
            MonitorInfo{TRect(1920, 0, 3840, 1080), {}, false, "right"}};
}

TEST(WorkAreas, StripsCutOnlyTheMonitorsTheyReach) {
    const TRect screen(0, 0, 3840, 1080);
    struct Case {
        const char* what;
        std::vector<uint32_t> property;
        TRect left, right;
    } cases[] = {
        {"bottom panel across both", {0, 0, 0, 30, 0, 0, 0, 0, 0, 0, 0, 3839},
         TRect(0, 0, 1920, 1050), TRect(1920, 0, 3840, 1050)},
        {"top panel on the right monitor", {0, 0, 24, 0, 0, 0, 0, 0, 1920, 3839, 0, 0},
         TRect(0, 0, 1920, 1080), TRect(1920, 24, 3840, 1080)},
        {"dock on the left edge", {48, 0, 0, 0, 0, 1079, 0, 0, 0, 0, 0, 0},
         TRect(48, 0, 1920, 1080), TRect(1920, 0, 3840, 1080)},
        {"dock on the right edge", {0, 64, 0, 0, 0, 0, 100, 900, 0, 0, 0, 0},
         TRect(0, 0, 1920, 1080), TRect(1920, 0, 3776, 1080)},
        // A strip that crosses the whole left monitor belongs to a dock on the right one.
        {"dock at the right monitor's left edge", {1980, 0, 0, 0, 0, 1079, 0, 0, 0, 0, 0, 0},
         TRect(0, 0, 1920, 1080), TRect(1980, 0, 3840, 1080)},
        {"old four-value strut spans the edge", {0, 0, 0, 40},
         TRect(0, 0, 1920, 1040), TRect(1920, 0, 3840, 1040)},
    };
    for (const Case& c : cases) {
        auto monitors = TwoMonitors();
        ApplyStruts(monitors, screen, {StrutFromProperty(c.property.data(), int(c.property.size()), screen)});
        EXPECT_EQ(monitors[0].WorkArea, c.left) << c.what;
        EXPECT_EQ(monitors[1].WorkArea, c.right) << c.what;
    }
}

TEST(WorkAreas, ValuesBeyondTheScreenAreLimitedAndADockOverAWholeMonitorIsIgnored) {
    const TRect screen(0, 0, 3840, 1080);
    auto monitors = TwoMonitors();
    // Another program's property: a bottom strip far taller than the screen, spans past it.
    const uint32_t huge[] = {0, 0, 0, 0xFFFFFFF0u, 0, 0, 0, 0, 0, 0, 0, 0xFFFFFFFFu};
    const Strut s = StrutFromProperty(huge, 12, screen);
    EXPECT_EQ(s.Bottom, 1080u);
    EXPECT_EQ(s.BottomEndX, 3839u);
    ApplyStruts(monitors, screen, {s});
    EXPECT_EQ(monitors[0].WorkArea, monitors[0].Bounds);
    EXPECT_EQ(monitors[1].WorkArea, monitors[1].Bounds);
}

TEST(WorkAreas, SeveralDocksAddUpAndNoneLeavesTheBounds) {
    const TRect screen(0, 0, 3840, 1080);
    auto monitors = TwoMonitors();
    const uint32_t top[] = {0, 0, 20, 0, 0, 0, 0, 0, 0, 3839, 0, 0};
    const uint32_t bottom[] = {0, 0, 0, 30, 0, 0, 0, 0, 0, 0, 0, 1919};
    ApplyStruts(monitors, screen, {StrutFromProperty(top, 12, screen), StrutFromProperty(bottom, 12, screen)});
    EXPECT_EQ(monitors[0].WorkArea, TRect(0, 20, 1920, 1050));
    EXPECT_EQ(monitors[1].WorkArea, TRect(1920, 20, 3840, 1080));
    ApplyStruts(monitors, screen, {});
    EXPECT_EQ(monitors[1].WorkArea, monitors[1].Bounds);
}

}  // namespace
}  // namespace desktop
