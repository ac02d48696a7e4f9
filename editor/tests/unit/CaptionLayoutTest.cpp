// How many lines a caption takes and at what size, and how the canvas grows for its band.
#include "editor/CaptionLayout.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using caption::FitLines;
using caption::Grow;

std::vector<AnsiString> Lines(std::initializer_list<const char*> texts) {
    std::vector<AnsiString> lines;
    for (const char* t : texts) lines.push_back(t);
    return lines;
}

TEST(CaptionLayout, ShrinksBy3ThenBy1DownTo8ThenAddsLines) {
    std::vector<int> sizes;
    // 2000 pixels at any size: 1400 estimated against 970 available, even at the smallest size.
    const auto tooWide = [&](int size, const AnsiString&) {
        sizes.push_back(size);
        return 2000;
    };
    const caption::TLineFit fit = FitLines(Lines({"long"}), 1000, 50, caption::cwShrink, tooWide);
    std::vector<int> expected = {50, 47, 44, 41, 38};
    for (int s = 37; s >= 8; --s) expected.push_back(s);
    EXPECT_EQ(sizes, expected);
    EXPECT_EQ(fit.FontSize, 8);
    EXPECT_EQ(fit.Lines, 2) << "1400 less one line of 940 fits";
}

TEST(CaptionLayout, ALoweredSizeStaysForTheFollowingLines) {
    // Width proportional to the size: 20 characters of size / 2 pixels, 0.7 of it counted.
    const auto measure = [](int size, const AnsiString& line) { return int(line.Length()) * size; };
    const caption::TLineFit fit =
        FitLines(Lines({"aaaaaaaaaaaaaaaaaaaa", "", "b"}), 330, 40, caption::cwShrink, measure);
    // 20 * s * 0.7 <= 300 from s = 21 down.
    EXPECT_EQ(fit.FontSize, 21);
    EXPECT_EQ(fit.Lines, 3) << "an empty line counts";
}

TEST(CaptionLayout, ModesAndNarrowImages) {
    const auto wide = [](int, const AnsiString&) { return 5000; };
    struct Case {
        int width, mode, lines, size;
    };
    const Case cases[] = {
        {1000, caption::cwNothing, 2, 30},        // long lines are left alone
        {1000, caption::cwExpand, 8, 30},         // 3500 estimated: 1 + 3 lines each
        {110, caption::cwShrink, 2, 30},          // never fitted: only line feeds count
        {111, caption::cwShrink, 2 + 2 * 68, 8},  // 3500 less 51 a line until 81 are left
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width * 10 + c.mode);
        const caption::TLineFit fit = FitLines(Lines({"x", "y"}), c.width, 30, c.mode, wide);
        EXPECT_EQ(fit.Lines, c.lines);
        EXPECT_EQ(fit.FontSize, c.size);
    }
    EXPECT_EQ(FitLines({}, 500, 20, caption::cwShrink, wide).Lines, 0);
}

TEST(CaptionLayout, TheCanvasGrowsByBorderOptionAndLocation) {
    struct Case {
        int option;
        bool top;
        caption::TGrowth growth;
    };
    using caption::cpCentre;
    using caption::cpEnd;
    using caption::cpStart;
    const Case cases[] = {
        {0, false, {true, 140, 100, cpCentre, cpCentre, 20, 20, 80}},
        {0, true, {true, 140, 100, cpCentre, cpCentre, 20, 20, 0}},
        {1, false, {true, 100, 100, cpCentre, cpCentre, 0, 20, 80}},
        {2, true, {true, 100, 80, cpCentre, cpEnd, 0, 20, 0}},
        {2, false, {true, 100, 80, cpCentre, cpStart, 0, 0, 60}},
        {3, false, {false, 100, 60, cpCentre, cpCentre, 0, 0, 40}},
        {3, true, {false, 100, 60, cpCentre, cpCentre, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.option * 2 + c.top);
        const caption::TGrowth g = Grow(100, 60, 20, c.option, c.top);
        EXPECT_EQ(g.Grows, c.growth.Grows);
        EXPECT_EQ(g.Width, c.growth.Width);
        EXPECT_EQ(g.Height, c.growth.Height);
        if (g.Grows) {
            EXPECT_EQ(g.Horizontal, c.growth.Horizontal);
            EXPECT_EQ(g.Vertical, c.growth.Vertical);
        }
        EXPECT_EQ(g.ShiftX, c.growth.ShiftX);
        EXPECT_EQ(g.ShiftY, c.growth.ShiftY);
        EXPECT_EQ(g.Top, c.growth.Top);
    }
}

}  // namespace
