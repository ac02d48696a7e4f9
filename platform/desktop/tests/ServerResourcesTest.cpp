#include "platform/desktop/ServerResources.h"

#include <gtest/gtest.h>

namespace desktop {
namespace {

TEST(ServerResources, XftDpiIsReadFromTheDatabaseText) {
    struct Case {
        const char* text;
        int expected;
    } cases[] = {
        {"Xft.dpi:\t144\n", 144},
        {"Xft.antialias:\t1\nXft.dpi: 120.6\nXft.hinting:\t1\n", 121},
        {"Xft.dpi:\t96\nXft.dpi:\t192\n", 192},  // the last entry holds
        {"Xft.dpi:\t192\nXft.dpi:\tlarge\n", 0},
        {"Xft.dpi:\t-96\n", 0},
        {"Xft.dpi:\t1e9\n", 0},
        {"Xft.dpiScale:\t2\n", 0},
        {"*dpi:\t144\n", 0},
        {"", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(XftDpiFromResources(c.text), c.expected) << c.text;
}

}  // namespace
}  // namespace desktop
