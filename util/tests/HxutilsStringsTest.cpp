#include "util/Hxutils.h"

#include "platform/core/Clock.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct PopCase {
    const char* text;
    char sep;
    bool result;
    const char* token;
    const char* rest;
};

TEST(HxTokens, PopFirstTokenSplitsOutsideQuotesAndTrims)
{
    const PopCase cases[] = {
        {"a,\"b,c\",d", ',', true, "a", "\"b,c\",d"},
        {"\"b,c\",d", ',', true, "\"b,c\"", "d"},
        {",rest", ',', true, "", "rest"},
        {"front,", ',', true, "front", ""},
        {" key = value ", '=', true, "key", "value"},
        {"\tno separator\r\n", '|', true, "no separator", ""},
        {"", '|', false, "", ""},
        {"  ", '|', true, "", ""},
    };
    for (const PopCase& c : cases) {
        std::string text = c.text, token = "stale";
        EXPECT_EQ(HX_PopFirstToken(text, token, c.sep), c.result) << c.text;
        EXPECT_EQ(token, c.token) << c.text;
        EXPECT_EQ(text, c.rest) << c.text;
    }
}

TEST(HxTokens, PopLastTokenSplitsAtTheLastSeparator)
{
    const PopCase cases[] = {
        {"/dir/", '/', true, "", "/dir"},
        {"a.tar.gz", '.', true, "gz", "a.tar"},
        {"x \"a b\"", ' ', true, "\"a b\"", "x"},
        {".hidden", '.', true, "hidden", ""},
        {"plain", '.', true, "plain", ""},
        {"", '.', false, "", ""},
    };
    for (const PopCase& c : cases) {
        std::string text = c.text, token = "stale";
        EXPECT_EQ(HX_PopLastToken(text, token, c.sep), c.result) << c.text;
        EXPECT_EQ(token, c.token) << c.text;
        EXPECT_EQ(text, c.rest) << c.text;
    }
}

TEST(HxTokens, TrimTakesOnlyItsFourWhitespaceCharacters)
{
    std::string s = " \t\r\n\va b\f \n";
    HX_Trim(s);
    EXPECT_EQ(s, "\va b\f");
    EXPECT_EQ(HX_LowerCase("AbC-\xC3\x84Z"), "abc-\xC3\x84z");
}

TEST(HxTokens, ReplaceAllNeverRescansInsertedText)
{
    std::string s = "aaa";
    EXPECT_EQ(HX_ReplaceAll(s, "a", "aa"), 3);
    EXPECT_EQ(s, "aaaaaa");

    std::string escaped = "x\\\\n";  // x \ \ n: the only "\n" follows a backslash
    EXPECT_EQ(HX_ReplaceAll(escaped, "\\n", "\n", true), 0);
    EXPECT_EQ(escaped, "x\\\\n");
    EXPECT_EQ(HX_ReplaceAll(escaped, "\\n", "<", false), 1);
    EXPECT_EQ(escaped, "x\\<");

    std::string atStart = "\\nA\\n";  // position 0 is never escaped
    EXPECT_EQ(HX_ReplaceAll(atStart, "\\n", "|", true), 2);
    EXPECT_EQ(atStart, "|A|");
}

TEST(HxNumbers, IntegerTextFollowsTheCRuntime)
{
    const struct {
        const char* text;
        int value;
    } cases[] = {
        {"42", 42},          {"  -17xyz", -17},        {"+8", 8},
        {"abc", 0},          {"", 0},                  {"\n\v 3", 3},
        {"2147483647", 2147483647}, {"99999999999", 2147483647}, {"-99999999999", -2147483647 - 1},
        {"1e3", 1},          {"0x10", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(HX_StrToIntSafe(c.text), c.value) << c.text;
    EXPECT_EQ(HX_StrToIntSafe(nullptr), 0);
}

TEST(HxNumbers, FloatTextUsesThePointWhateverTheLocale)
{
    EXPECT_DOUBLE_EQ(HX_StrToFloatSafe(" 1.5e2x"), 150.0);
    EXPECT_DOUBLE_EQ(HX_StrToFloatSafe("-0.25"), -0.25);
    EXPECT_DOUBLE_EQ(HX_StrToFloatSafe("1,5"), 1.0);
    EXPECT_DOUBLE_EQ(HX_StrToFloatSafe("x"), 0.0);
}

TEST(HxNumbers, TruthValuesAndPercentages)
{
    const struct {
        const char* text;
        bool value;
    } bools[] = {{"true", true},  {"True", true}, {"TRUE", true},  {"tRUE", false}, {"false", false},
                 {"FALSE", false}, {"2", true},    {"0", false},    {"-1", false},   {"yes", false}};
    for (const auto& c : bools) EXPECT_EQ(HX_StrToBool(c.text), c.value) << c.text;

    const struct {
        const char* text;
        int reference;
        int value;
    } sizes[] = {{"50%", 640, 320}, {"33.3%", 100, 33}, {"", 100, 0},    {"12px", 100, 12},
                 {"29%", 100, 29},  {"58%", 100, 58},   {"%", 100, 0},   {"-50%", 99, -49}};
    for (const auto& c : sizes) EXPECT_EQ(HX_NumberOrPercent(c.text, c.reference), c.value) << c.text;
}

TEST(HxNumbers, Formatting)
{
    EXPECT_EQ(HX_IntToTextPadded(7, 3), "007");
    EXPECT_EQ(HX_IntToTextPadded(12345, 3), "12345");
    EXPECT_EQ(HX_IntToTextPadded(9, 0), "9");
    EXPECT_EQ(HX_UIntToText(-1), "4294967295");
    EXPECT_EQ(HX_Sign(-5), -1);
    EXPECT_EQ(HX_Sign(0), 0);
    EXPECT_EQ(HX_MaxInt(-3, 2), 2);
    EXPECT_EQ(HX_AbsInt(-4), 4);
    EXPECT_DOUBLE_EQ(HX_AbsDouble(-2.5), 2.5);
}

TEST(HxChance, RandomStaysInRangeAndReachesBothEnds)
{
    for (int i = 0; i < 50; ++i) EXPECT_EQ(HX_RandomInRange(5, 5), 5);
    bool low = false, high = false;
    for (int i = 0; i < 2000; ++i) {
        const int r = HX_RandomInRange(1, 3);
        ASSERT_GE(r, 1);
        ASSERT_LE(r, 3);
        low |= r == 1;
        high |= r == 3;
    }
    EXPECT_TRUE(low);
    EXPECT_TRUE(high);
}

TEST(HxChance, ASeedRepeatsTheSequence)
{
    const auto run = [] {
        HX_SeedRandom(1234);
        std::vector<int> values;
        for (int i = 0; i < 20; ++i) values.push_back(HX_RandomInRange(0, 99));
        return values;
    };
    const std::vector<int> first = run();
    EXPECT_EQ(run(), first);
    HX_SeedRandom(1235);
    std::vector<int> other;
    for (int i = 0; i < 20; ++i) other.push_back(HX_RandomInRange(0, 99));
    EXPECT_NE(other, first);
}

TEST(HxChance, IntervalUsesTheMonotonicClock)
{
    SetTestTicks(10000);
    int64_t last = 10000;
    EXPECT_FALSE(HX_ClockIntervalElapsed(last, 200));
    AdvanceTestTicks(200);
    EXPECT_FALSE(HX_ClockIntervalElapsed(last, 200));  // exactly the interval is not more
    AdvanceTestTicks(1);
    EXPECT_TRUE(HX_ClockIntervalElapsed(last, 200));
    EXPECT_EQ(last, 10201);
    EXPECT_FALSE(HX_ClockIntervalElapsed(last, 200));
    ClearTestClock();
}

}  // namespace
