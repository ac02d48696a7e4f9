#include "platform/core/Clock.h"
#include "platform/core/DateUtils.h"
#include "platform/core/Exceptions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ctime>

namespace {

// 2024-03-05 (a Tuesday) 07:08:09.005
const TDateTime kSample = 45356.0 + (7 * 3600000.0 + 8 * 60000.0 + 9 * 1000.0 + 5) / 86400000.0;

class DateTimeTest : public ::testing::Test {
protected:
    void SetUp() override { SetTestClock(45823.5); }  // 2025-06-15 12:00
    void TearDown() override
    {
        ClearTestClock();
        FormatSettings = TFormatSettings();
    }
};

TEST(DateEncoding, KnownDays)
{
    struct Case {
        int y, m, d;
        double days;
        int dayOfWeek;
    } cases[] = {
        {1899, 12, 30, 0, 7}, {1899, 12, 29, -1, 6}, {1900, 3, 1, 61, 5}, {1970, 1, 1, 25569, 5},
        {2000, 1, 1, 36526, 7}, {2024, 3, 5, 45356, 3}, {2024, 2, 29, 45351, 5}, {1, 1, 1, -693593, 2},
        {9999, 12, 31, 2958465, 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.y << "-" << c.m << "-" << c.d);
        EXPECT_EQ(EncodeDate(c.y, c.m, c.d), c.days);
        Word y, m, d;
        DecodeDate(c.days, y, m, d);
        EXPECT_EQ(y, c.y);
        EXPECT_EQ(m, c.m);
        EXPECT_EQ(d, c.d);
        EXPECT_EQ(DayOfWeek(ComposeDateTime(c.days, 0.7)), c.dayOfWeek);
    }
}

TEST(DateEncoding, RejectsImpossibleDatesAndTimes)
{
    struct Case {
        int y, m, d;
    } bad[] = {{1900, 2, 29}, {2023, 2, 29}, {2024, 4, 31}, {2024, 13, 1}, {2024, 0, 1}, {0, 1, 1}, {10000, 1, 1}};
    for (const auto& c : bad) {
        TDateTime v = 123;
        EXPECT_FALSE(TryEncodeDate(c.y, c.m, c.d, v));
        EXPECT_EQ(v, 123);
    }
    EXPECT_TRUE(IsLeapYear(2000));
    EXPECT_FALSE(IsLeapYear(1900));
    EXPECT_EQ(DaysInAMonth(2024, 2), 29);
    EXPECT_EQ(DaysInMonth(EncodeDate(2023, 2, 10)), 28);
    try {
        EncodeDate(2023, 2, 29);
        FAIL();
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message, "Invalid argument to date encode");
    }
    EXPECT_THROW(EncodeTime(24, 0, 0, 0), EConvertError);
    EXPECT_THROW(EncodeTime(1, 60, 0, 0), EConvertError);
    EXPECT_THROW(EncodeTime(1, 0, 0, 1000), EConvertError);
}

TEST(DateEncoding, TimeOfDayAndNegativeDates)
{
    EXPECT_DOUBLE_EQ(EncodeTime(6, 0, 0, 0), 0.25);
    Word h, n, s, ms;
    DecodeTime(kSample, h, n, s, ms);
    EXPECT_EQ(h, 7);
    EXPECT_EQ(n, 8);
    EXPECT_EQ(s, 9);
    EXPECT_EQ(ms, 5);

    // Before 1899-12-30 the fraction is still the time of day.
    const TDateTime earlier = ComposeDateTime(EncodeDate(1899, 12, 29), EncodeTime(6, 0, 0, 0));
    EXPECT_EQ(earlier, -1.25);
    Word y, m, d;
    DecodeDateTime(-1.25, y, m, d, h, n, s, ms);
    EXPECT_EQ(d, 29);
    EXPECT_EQ(h, 6);
    DecodeDateTime(-0.5, y, m, d, h, n, s, ms);  // day 0, noon
    EXPECT_EQ(d, 30);
    EXPECT_EQ(h, 12);

    // A time that rounds up to midnight belongs to the next day.
    DecodeDateTime(45356.9999999999, y, m, d, h, n, s, ms);
    EXPECT_EQ(d, 6);
    EXPECT_EQ(h, 0);
    EXPECT_EQ(ms, 0);
}

TEST_F(DateTimeTest, FormatLetters)
{
    TFormatSettings dots;
    dots.DateSeparator = '.';
    dots.TimeSeparator = '-';
    const TDateTime evening = 45356.0 + EncodeTime(19, 5, 0, 0);
    const TDateTime pastMidnight = 45356.0 + EncodeTime(0, 30, 0, 0);
    struct Case {
        const char* format;
        TDateTime value;
        const char* text;
    } cases[] = {
        {"yyyy-mm-dd hh:nn:ss.zzz", kSample, "2024-03-05 07:08:09.005"},
        {"d/m/yy", kSample, "5/3/24"},
        {"h:m:s z", kSample, "7:8:9 5"},
        {"hh:mm", kSample, "07:08"},  // m after h is minutes
        {"h d m", kSample, "7 5 3"},          // another field between: month
        {"h \"h\" m", kSample, "7 h 8"},  // literals are no field
        {"ddd dddd mmm mmmm", kSample, "Tue Tuesday Mar March"},
        {"'yyyy' yyyy \"mm\"", kSample, "yyyy 2024 mm"},
        {"h:nn am/pm", evening, "7:05 pm"},
        {"h:nn AM/PM", kSample, "7:08 AM"},
        {"h:nn a/p", evening, "7:05 p"},
        {"h:nn ampm", pastMidnight, "12:30 AM"},
        {"hh ampm", 45356.5, "12 PM"},
        {"hh:nn", evening, "19:05"},
        {"c", kSample, "3/5/2024 7:08:09 AM"},
        {"c", 45356.0, "3/5/2024"},
        {"", evening, "3/5/2024 7:05:00 PM"},
        {"ddddd", kSample, "3/5/2024"},
        {"dddddd", kSample, "Tuesday, March 5, 2024"},
        {"t", evening, "7:05 PM"},
        {"tt", kSample, "7:08:09 AM"},
        {"e ee gg yyy", kSample, "2024 2024 A.D. 2024"},
        {"aaa aaaa", kSample, "Tue Tuesday"},
        {"x#", kSample, "x#"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        EXPECT_EQ(FormatDateTime(c.format, c.value), c.text);
    }
    EXPECT_EQ(FormatDateTime("dd/mm/yyyy hh:nn", kSample, dots), "05.03.2024 07-08");
}

TEST_F(DateTimeTest, ShortFormsFollowSettings)
{
    EXPECT_EQ(DateTimeToStr(kSample), "3/5/2024 7:08:09 AM");
    EXPECT_EQ(DateToStr(kSample), "3/5/2024");
    EXPECT_EQ(TimeToStr(kSample), "7:08:09 AM");
    AnsiString s;
    DateTimeToString(s, "", 45356.0);
    EXPECT_EQ(s, "3/5/2024");  // no time at midnight

    FormatSettings.ShortDateFormat = "dd.MM.yyyy";
    FormatSettings.LongTimeFormat = "hh:nn:ss";
    EXPECT_EQ(DateTimeToStr(kSample), "05.03.2024 07:08:09");
    // A format that names itself stops instead of recursing forever.
    FormatSettings.ShortDateFormat = "ddddd";
    EXPECT_EQ(DateToStr(kSample), "");
}

TEST_F(DateTimeTest, ParsesDatesInFieldOrder)
{
    TFormatSettings dmy;
    dmy.ShortDateFormat = "dd.MM.yyyy";
    dmy.DateSeparator = '.';
    TFormatSettings ymd;
    ymd.ShortDateFormat = "'Y:' yyyy-MM-dd";
    ymd.DateSeparator = '-';
    struct Case {
        const char* text;
        const TFormatSettings* fs;
        int y, m, d;
    } cases[] = {
        {"3/5/2024", nullptr, 2024, 3, 5},
        {" 03 / 05 / 2024 ", nullptr, 2024, 3, 5},
        {"3/5/2024/", nullptr, 2024, 3, 5},
        {"3/5", nullptr, 2025, 3, 5},   // the clock's year
        {"3/5/24", nullptr, 2024, 3, 5},
        {"3/5/75", nullptr, 1975, 3, 5},  // fifty years back from 2025 at most
        {"3/5/74", nullptr, 2074, 3, 5},
        {"5.3.2024", &dmy, 2024, 3, 5},
        {"5.3", &dmy, 2025, 3, 5},
        {"2024-3-5", &ymd, 2024, 3, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const TFormatSettings& fs = c.fs ? *c.fs : FormatSettings;
        EXPECT_EQ(StrToDate(c.text, fs), EncodeDate(c.y, c.m, c.d));
    }
    for (const char* bad : {"", "abc", "13/45/2024", "2/30/2024", "3/5/2024x", "3-5-2024", "3/", "3/5/12345"}) {
        SCOPED_TRACE(bad);
        TDateTime v = 7;
        EXPECT_FALSE(TryStrToDate(bad, v));
        EXPECT_EQ(v, 7);
    }
    try {
        StrToDate("abc");
        FAIL();
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message, "'abc' is not a valid date");
    }
}

TEST_F(DateTimeTest, ParsesTimes)
{
    struct Case {
        const char* text;
        int h, n, s, ms;
    } cases[] = {
        {"7:08:09", 7, 8, 9, 0}, {"7:08:09 AM", 7, 8, 9, 0}, {"7:08 pm", 19, 8, 0, 0}, {"12:00 AM", 0, 0, 0, 0},
        {"12:30 PM", 12, 30, 0, 0}, {"PM 1:15", 13, 15, 0, 0}, {"7", 7, 0, 0, 0}, {"23:59:59.999", 23, 59, 59, 999},
        {"7:08:09.5", 7, 8, 9, 5},  // the class library reads the part after the point as milliseconds
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_DOUBLE_EQ(StrToTime(c.text), EncodeTime(c.h, c.n, c.s, c.ms));
    }
    for (const char* bad : {"", "25:00", "13:00 PM", "0:30 AM", "7:", "7:08:", "7:61", "7:08 xm"}) {
        SCOPED_TRACE(bad);
        TDateTime v;
        EXPECT_FALSE(TryStrToTime(bad, v));
    }
    EXPECT_THROW(StrToTime("x"), EConvertError);
    EXPECT_EQ(StrToTimeDef("x", 0.5), 0.5);
}

TEST_F(DateTimeTest, ParsesDateAndTime)
{
    EXPECT_EQ(StrToDateTime("3/5/2024 7:08:09 AM"), 45356.0 + EncodeTime(7, 8, 9, 0));
    EXPECT_EQ(StrToDateTime("3/5/2024"), 45356.0);
    EXPECT_DOUBLE_EQ(StrToDateTime("19:05"), EncodeTime(19, 5, 0, 0));
    EXPECT_EQ(StrToDateTime("12/29/1899 6:00 AM"), -1.25);
    for (TDateTime v : {kSample, 45356.0, 45356.0 + EncodeTime(23, 59, 59, 0), -700.75}) {
        SCOPED_TRACE(v);
        // The written text has whole seconds.
        EXPECT_NEAR(StrToDateTime(DateTimeToStr(v)), v, 0.5 / 86400);
    }
    for (const char* bad : {"3/5/2024 25:00", "3/5/2024 7:00 junk", "junk"}) {
        SCOPED_TRACE(bad);
        TDateTime v;
        EXPECT_FALSE(TryStrToDateTime(bad, v));
    }
    try {
        StrToDateTime("junk");
        FAIL();
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message, "'junk' is not a valid date and time");
    }

    TFormatSettings comma;
    comma.DecimalSeparator = ',';
    comma.ShortDateFormat = "dd.MM.yyyy";
    comma.DateSeparator = '.';
    EXPECT_DOUBLE_EQ(StrToDateTime("05.03.2024 07:08:09,5", comma), 45356.0 + EncodeTime(7, 8, 9, 5));
}

TEST(DateArithmetic, StepsOnTheTimeLine)
{
    const TDateTime sixAmBefore = -1.25;  // 1899-12-29 06:00
    EXPECT_DOUBLE_EQ(IncHour(sixAmBefore, 24), 0.25);
    EXPECT_DOUBLE_EQ(IncDay(-0.25 + 0, 1), 1.25);  // 12-30 06:00 plus a day
    EXPECT_DOUBLE_EQ(IncDay(0.25, -1), -1.25);
    EXPECT_DOUBLE_EQ(IncMinute(45356.0, -1), -1.0 / 1440 + 45356.0);
    EXPECT_DOUBLE_EQ(IncSecond(45356.0, 86400), 45357.0);
    EXPECT_DOUBLE_EQ(IncMilliSecond(45356.0, 500), 45356.0 + 500.0 / 86400000);

    EXPECT_EQ(SecondsBetween(kSample, IncSecond(kSample, 90)), 90);
    EXPECT_EQ(SecondsBetween(IncMilliSecond(kSample, 999), kSample), 0);
    EXPECT_EQ(DaysBetween(45356.9, 45358.1), 1);
    EXPECT_EQ(DaysBetween(-1.25, 1.25), 2);
    EXPECT_EQ(MilliSecondsBetween(kSample, kSample), 0);
}

TEST_F(DateTimeTest, ClockCanBePinned)
{
    EXPECT_EQ(Now(), 45823.5);
    EXPECT_EQ(Date(), 45823.0);
    EXPECT_EQ(Time(), 0.5);

    SetTestTicks(uint64_t(1) << 32);
    EXPECT_EQ(GetTickCount64(), uint64_t(1) << 32);
    EXPECT_EQ(GetTickCount(), 0u);  // the 32-bit count wraps
    AdvanceTestTicks(1500);
    EXPECT_EQ(GetTickCount(), 1500u);

    ClearTestClock();
    // Tests run with TZ=UTC, so local wall time is the Unix time.
    const double unixNow = UnixDateDelta + double(std::time(nullptr)) / 86400;
    EXPECT_NEAR(Now(), unixNow, 5.0 / 86400);
    uint64_t t1 = GetTickCount64(), t2 = GetTickCount64();
    EXPECT_GE(t2, t1);
}

}  // namespace
