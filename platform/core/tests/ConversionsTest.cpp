#include "platform/core/Exceptions.h"
#include "platform/core/SysUtils.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>

namespace {

TFormatSettings commaSettings()
{
    TFormatSettings fs;
    fs.DecimalSeparator = ',';
    fs.ThousandSeparator = '.';
    return fs;
}

class ConversionsTest : public ::testing::Test {
protected:
    void TearDown() override { FormatSettings = TFormatSettings(); }
};

TEST(IntegerConversions, ToText)
{
    EXPECT_EQ(IntToStr(0), "0");
    EXPECT_EQ(IntToStr(std::numeric_limits<int>::min()), "-2147483648");
    EXPECT_EQ(IntToStr(int64_t(-9223372036854775807LL - 1)), "-9223372036854775808");
    EXPECT_EQ(IntToHex(255, 4), "00FF");
    EXPECT_EQ(IntToHex(-1, 2), "FFFFFFFF");
    EXPECT_EQ(IntToHex(int64_t(-2), 1), "FFFFFFFFFFFFFFFE");
    EXPECT_EQ(IntToHex(0, 0), "0");
}

TEST(IntegerConversions, ParsesTheClassLibraryForms)
{
    struct Case {
        const char* text;
        int value;
    } valid[] = {
        {"0", 0}, {"  17", 17}, {"+5", 5}, {"-2147483648", std::numeric_limits<int>::min()},
        {"2147483647", 2147483647}, {"$FF", 255}, {"0x10", 16}, {"x1f", 31}, {"-$10", -16},
        {"$FFFFFFFF", -1}, {"007", 7},
    };
    for (const auto& c : valid) {
        SCOPED_TRACE(c.text);
        int v = 0;
        EXPECT_TRUE(TryStrToInt(c.text, v));
        EXPECT_EQ(v, c.value);
        EXPECT_EQ(StrToInt(c.text), c.value);
    }
    for (const char* bad : {"", " ", "abc", "12 ", "1.5", "2147483648", "-2147483649", "$", "0x", "- 5", "$100000000",
                            "1e3", "+-1", "\t1"}) {
        SCOPED_TRACE(bad);
        int v = 99;
        EXPECT_FALSE(TryStrToInt(bad, v));
        EXPECT_EQ(v, 99);
        EXPECT_EQ(StrToIntDef(bad, -7), -7);
        EXPECT_THROW(StrToInt(bad), EConvertError);
    }
    try {
        StrToInt("abc");
        FAIL();
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message, "'abc' is not a valid integer value");
    }
}

TEST(IntegerConversions, Int64Range)
{
    EXPECT_EQ(StrToInt64("9223372036854775807"), std::numeric_limits<int64_t>::max());
    EXPECT_EQ(StrToInt64("-9223372036854775808"), std::numeric_limits<int64_t>::min());
    EXPECT_EQ(StrToInt64("10000000000"), 10000000000LL);
    EXPECT_EQ(StrToInt64("$FFFFFFFFFFFFFFFF"), -1);
    EXPECT_THROW(StrToInt64("9223372036854775808"), EConvertError);
    EXPECT_EQ(StrToInt64Def("12345678901234567890", 3), 3);
    int64_t v;
    EXPECT_FALSE(TryStrToInt64("", v));
}

TEST(FloatConversions, GeneralFormat)
{
    struct Case {
        double value;
        const char* text;
    } cases[] = {
        {0.0, "0"},
        {-0.0, "0"},
        {5.0, "5"},
        {-1.5, "-1.5"},
        {0.25, "0.25"},
        {0.1 + 0.2, "0.3"},  // 15 digits, not the shortest round trip
        {1.0 / 3, "0.333333333333333"},
        {2.0 / 3, "0.666666666666667"},
        {123456789.123456789, "123456789.123457"},
        {999999999999999.0, "999999999999999"},
        {1e15, "1E15"},
        {1e20, "1E20"},
        {1.5e20, "1.5E20"},
        {-2.5e-10, "-2.5E-10"},
        {0.0001, "0.0001"},
        {0.00001, "0.00001"},
        {0.000001, "1E-6"},
        {1.5e-7, "1.5E-7"},
        {0.9999999999999999, "1"},
        {9.9999999999999995e14, "1E15"},  // rounding carries into a new digit
        {std::numeric_limits<double>::infinity(), "INF"},
        {-std::numeric_limits<double>::infinity(), "-INF"},
        {std::nan(""), "NAN"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(FloatToStr(c.value), c.text);
    }
    EXPECT_EQ(FloatToStr(1.5, commaSettings()), "1,5");
    EXPECT_EQ(FloatToStr(1.5e-7, commaSettings()), "1,5E-7");
}

TEST(FloatConversions, FormatsWithPrecisionAndDigits)
{
    TFormatSettings fs;
    fs.NegCurrFormat = 1;
    struct Case {
        double value;
        TFloatFormat format;
        int precision, digits;
        const char* text;
    } cases[] = {
        {2.675, ffFixed, 15, 2, "2.67"},  // 2.675 is stored as 2.67499999...
        {0.125, ffFixed, 15, 2, "0.13"},  // ties round away from zero
        {-0.125, ffFixed, 15, 2, "-0.13"},
        {-0.001, ffFixed, 15, 2, "0.00"},
        {0.06, ffFixed, 15, 1, "0.1"},
        {0.04, ffFixed, 15, 1, "0.0"},
        {1.23456789, ffFixed, 4, 6, "1.235000"},
        {99.99, ffFixed, 15, 1, "100.0"},
        {1e20, ffFixed, 15, 2, "1E20"},
        {1234567.891, ffNumber, 15, 2, "1,234,567.89"},
        {-999.5, ffNumber, 15, 0, "-1,000"},
        {1234.5, ffExponent, 5, 3, "1.2345E+003"},
        {1234.5, ffExponent, 3, 0, "1.23E+3"},
        {0.0, ffExponent, 4, 2, "0.000E+00"},
        {-0.00012, ffExponent, 2, 1, "-1.2E-4"},
        {1234.5678, ffGeneral, 6, 0, "1234.57"},
        {1234.5678, ffGeneral, 3, 0, "1.23E3"},
        {1e20, ffGeneral, 15, 3, "1E020"},
        {1234.5, ffCurrency, 15, 2, "$1,234.50"},
        {-1234.5, ffCurrency, 15, 2, "-$1,234.50"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(FloatToStrF(c.value, c.format, c.precision, c.digits, fs), c.text);
    }
    EXPECT_EQ(FloatToStrF(1234567.5, ffNumber, 15, 1, commaSettings()), "1.234.567,5");
}

TEST(FloatConversions, Parsing)
{
    struct Case {
        const char* text;
        double value;
    } valid[] = {
        {"1.5", 1.5}, {"  1.5  ", 1.5}, {"-.5", -0.5}, {"1.", 1.0}, {"+2", 2.0}, {"1e3", 1000.0}, {"1E-3", 0.001},
        {"0.1", 0.1}, {"007.25", 7.25}, {"1e-400", 0.0}, {"123456789012345678901234567890", 1.2345678901234568e29},
    };
    for (const auto& c : valid) {
        SCOPED_TRACE(c.text);
        double v = -1;
        EXPECT_TRUE(TryStrToFloat(c.text, v, TFormatSettings()));
        EXPECT_EQ(v, c.value);
    }
    for (const char* bad : {"", ".", "-", "1,5", "1e", "1e+", "abc", "1.5.2", "1 5", "1e400", "0x10", "1,000.5"}) {
        SCOPED_TRACE(bad);
        double v = 42;
        EXPECT_FALSE(TryStrToFloat(bad, v, TFormatSettings()));
        EXPECT_EQ(v, 42);
    }
    try {
        StrToFloat("x", TFormatSettings());
        FAIL();
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message, "'x' is not a valid floating point value");
    }
}

TEST_F(ConversionsTest, DecimalSeparatorComesFromTheSettings)
{
    const TFormatSettings comma = commaSettings();
    EXPECT_EQ(StrToFloat("1,5", comma), 1.5);
    EXPECT_THROW(StrToFloat("1.5", comma), EConvertError);
    EXPECT_EQ(StrToFloatDef("1.5", -1, comma), -1);

    FormatSettings = comma;
    EXPECT_EQ(StrToFloat("-2,25"), -2.25);
    EXPECT_EQ(FloatToStr(-2.25), "-2,25");
    double v;
    EXPECT_FALSE(TryStrToFloat("2.25", v));
}

TEST(FloatConversions, GeneralTextReadsBack)
{
    for (double v : {0.1, 1.0 / 7, 123.456, -9.87654321e-12, 6.02214076e23, 1e-300}) {
        SCOPED_TRACE(v);
        double back = StrToFloat(FloatToStr(v, TFormatSettings()), TFormatSettings());
        EXPECT_NEAR(back, v, std::fabs(v) * 1e-14);
    }
}

TEST(CurrencyConversions, TextAndArithmetic)
{
    struct Case {
        int64_t raw;
        const char* text;
    } cases[] = {
        {15000, "1.5"}, {-20000, "-2"}, {1, "0.0001"}, {12345678, "1234.5678"}, {0, "0"},
        {std::numeric_limits<int64_t>::min(), "-922337203685477.5808"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(CurrToStr(Currency::FromRaw(c.raw), TFormatSettings()), c.text);
        EXPECT_EQ(StrToCurr(c.text, TFormatSettings()).Val, c.raw);
    }
    EXPECT_EQ(CurrToStr(Currency::FromRaw(15000), commaSettings()), "1,5");

    // Beyond four decimals the text rounds half to even.
    EXPECT_EQ(StrToCurr("1.23455", TFormatSettings()).Val, 12346);
    EXPECT_EQ(StrToCurr("1.23445", TFormatSettings()).Val, 12344);
    EXPECT_EQ(StrToCurr("1.234451", TFormatSettings()).Val, 12345);
    EXPECT_EQ(StrToCurr("-0.00005", TFormatSettings()).Val, 0);
    EXPECT_EQ(StrToCurr("1e2", TFormatSettings()).Val, 1000000);
    Currency c;
    EXPECT_FALSE(TryStrToCurr("922337203685477.5808", c, TFormatSettings()));
    EXPECT_FALSE(TryStrToCurr("1,5", c, TFormatSettings()));
    EXPECT_THROW(StrToCurr("abc", TFormatSettings()), EConvertError);

    EXPECT_EQ(Currency(2.5).Val, 25000);
    EXPECT_EQ(Currency(1.23456).Val, 12346);
    EXPECT_EQ(Currency(-1.23456).Val, -12346);
    EXPECT_EQ((Currency(1.5) * Currency(3)).Val, 45000);
    EXPECT_EQ((Currency(10) / Currency(4)).Val, 25000);
    EXPECT_THROW(Currency(1) / Currency(0), EConvertError);
    EXPECT_THROW(Currency(1e300), EConvertError);
    EXPECT_LT(Currency(-1), Currency(0.5));
    EXPECT_EQ(CurrToStrF(Currency(1234.5), ffCurrency, 2, TFormatSettings()), "$1,234.50");
    EXPECT_EQ(CurrToStrF(Currency(0.125), ffFixed, 2, TFormatSettings()), "0.13");
}

TEST(BooleanConversions, WordsAndNumbers)
{
    EXPECT_EQ(BoolToStr(true), "-1");
    EXPECT_EQ(BoolToStr(false, true), "False");
    struct Case {
        const char* text;
        bool value;
    } cases[] = {{"True", true}, {"TRUE", true}, {"false", false}, {"0", false}, {"-1", true}, {"2.5", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(StrToBool(c.text), c.value);
    }
    bool b;
    EXPECT_FALSE(TryStrToBool("yes", b));
    EXPECT_TRUE(StrToBoolDef("", true));
    try {
        StrToBool("yes");
        FAIL();
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message, "'yes' is not a valid boolean value");
    }
}

TEST(LocaleSettings, CLocaleGivesTheDefaults)
{
    for (const char* name : {"C", "POSIX", "C.UTF-8", "xx_XX.no-such-locale"}) {
        SCOPED_TRACE(name);
        TFormatSettings fs = GetLocaleFormatSettings(name);
        EXPECT_EQ(fs.DecimalSeparator, '.');
        EXPECT_EQ(fs.ThousandSeparator, ',');
        EXPECT_EQ(fs.ShortDateFormat, "M/d/yyyy");
        EXPECT_EQ(fs.LongTimeFormat, "h:mm:ss AMPM");
        EXPECT_EQ(fs.LongMonthNames[11], "December");
    }
    // The test environment runs under a C locale.
    EXPECT_EQ(FormatSettings.ShortDateFormat, "M/d/yyyy");
    EXPECT_EQ(FormatSettings.DecimalSeparator, '.');
}

TEST(LocaleSettings, StrftimePatternsBecomeFormatLetters)
{
    struct Case {
        const char* pattern;
        char placeholder;
        const char* format;
        char separator;
    } cases[] = {
        {"%d.%m.%Y", '/', "dd/MM/yyyy", '.'},
        {"%m/%d/%y", '/', "MM/dd/yy", '/'},
        {"%Y-%m-%d", '/', "yyyy/MM/dd", '-'},
        {"%F", '/', "yyyy/MM/dd", '-'},
        {"%-d/%-m/%Y", '/', "d/M/yyyy", '/'},
        {"%H:%M:%S", ':', "hh:nn:ss", ':'},
        {"%H.%M.%S", ':', "hh:nn:ss", '.'},
        {"%I:%M:%S %p", ':', "hh:nn:ss AMPM", ':'},
        {"%r", ':', "hh:nn:ss AMPM", ':'},
        {"%Hh%M", ':', "hh\"h\"nn", 0},
        {"%T %Z", ':', "hh:nn:ss", ':'},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pattern);
        char sep = 'x';
        EXPECT_EQ(StrftimeToDateTimeFormat(c.pattern, c.placeholder, &sep), c.format);
        EXPECT_EQ(sep, c.separator);
    }
}

}  // namespace
