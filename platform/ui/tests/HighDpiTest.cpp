// The scale factors the environment asks Qt for are folded into one factor.
#include "platform/ui/qt/HighDpi.h"

#include <gtest/gtest.h>

namespace {

TEST(HighDpi, ScreenScaleFactorsGiveTheFirstFactor) {
    struct Case {
        const char* text;
        double factor;
    };
    const Case cases[] = {
        {"1.5", 1.5},        {"2;1", 2.0},      {"HDMI-1=1.25;DP-1=2", 1.25}, {"", 1.0},
        {"abc", 1.0},        {"-2", 1.0},       {"0", 1.0},                   {" 1.75", 1.75},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_DOUBLE_EQ(ui_detail::FirstScreenScaleFactor(c.text), c.factor);
    }
    EXPECT_DOUBLE_EQ(ui_detail::FirstScreenScaleFactor(nullptr), 1.0);
}

TEST(HighDpi, PreparationFoldsAndClearsTheVariables) {
    setenv("QT_SCALE_FACTOR", "1.5", 1);
    setenv("QT_SCREEN_SCALE_FACTORS", "eDP-1=2;HDMI-1=1", 1);
    EXPECT_DOUBLE_EQ(ui_detail::PrepareScaleEnvironment(), 3.0);
    EXPECT_EQ(getenv("QT_SCALE_FACTOR"), nullptr);
    EXPECT_EQ(getenv("QT_SCREEN_SCALE_FACTORS"), nullptr);
    EXPECT_STREQ(getenv("QT_ENABLE_HIGHDPI_SCALING"), "0");
}

}  // namespace
