#pragma once
// TDateTime: days since 1899-12-30 as a double. The whole part is the date (counted toward
// zero), the fraction's magnitude the time of day, also for dates before 1899-12-30:
// -1.25 is 1899-12-29 06:00. Texts follow FormatSettings.

#include "platform/core/AnsiString.h"
#include "platform/core/Clock.h"
#include "platform/core/SysUtils.h"

#include <cstdint>

using Word = uint16_t;

inline constexpr int HoursPerDay = 24;
inline constexpr int MinsPerDay = 24 * 60;
inline constexpr int SecsPerDay = 24 * 60 * 60;
inline constexpr int MSecsPerDay = SecsPerDay * 1000;
inline constexpr TDateTime UnixDateDelta = 25569.0;  // 1970-01-01

// The wall clock (see Clock.h): date and time, the date alone, the time alone.
TDateTime Now();
TDateTime Date();
TDateTime Time();

bool IsLeapYear(int year);
int DaysInAMonth(int year, int month);  // 0 for a month outside 1..12
int DaysInMonth(TDateTime value);

// Years 1..9999. The raising forms throw EConvertError.
bool TryEncodeDate(int year, int month, int day, TDateTime& value);
TDateTime EncodeDate(int year, int month, int day);
bool TryEncodeTime(int hour, int min, int sec, int msec, TDateTime& value);
TDateTime EncodeTime(int hour, int min, int sec, int msec);
// A date plus a time of day, right also before 1899-12-30.
TDateTime ComposeDateTime(TDateTime date, TDateTime time);

void DecodeDate(TDateTime value, Word& year, Word& month, Word& day);
void DecodeTime(TDateTime value, Word& hour, Word& min, Word& sec, Word& msec);
void DecodeDateTime(TDateTime value, Word& year, Word& month, Word& day, Word& hour, Word& min, Word& sec,
                    Word& msec);
int DayOfWeek(TDateTime value);  // 1 = Sunday .. 7 = Saturday

// The class library's format letters: c d dd ddd dddd ddddd dddddd e ee g gg m mm mmm mmmm
// yy yyyy h hh n nn s ss z zzz t tt am/pm a/p ampm / : 'literal' "literal"; "m" right
// after an "h" means minutes. An empty format is "c".
AnsiString FormatDateTime(const AnsiString& format, TDateTime value);
AnsiString FormatDateTime(const AnsiString& format, TDateTime value, const TFormatSettings& fs);
void DateTimeToString(AnsiString& result, const AnsiString& format, TDateTime value);
void DateTimeToString(AnsiString& result, const AnsiString& format, TDateTime value, const TFormatSettings& fs);
AnsiString DateTimeToStr(TDateTime value);
AnsiString DateTimeToStr(TDateTime value, const TFormatSettings& fs);
AnsiString DateToStr(TDateTime value);
AnsiString DateToStr(TDateTime value, const TFormatSettings& fs);
AnsiString TimeToStr(TDateTime value);
AnsiString TimeToStr(TDateTime value, const TFormatSettings& fs);

// Dates are read in the field order of ShortDateFormat with DateSeparator; times as
// h[:n[:s[.z]]] with TimeSeparator and an optional AM/PM designator. The raising forms
// throw EConvertError "'text' is not a valid date" (time, date and time).
bool TryStrToDate(const AnsiString& s, TDateTime& value);
bool TryStrToDate(const AnsiString& s, TDateTime& value, const TFormatSettings& fs);
TDateTime StrToDate(const AnsiString& s);
TDateTime StrToDate(const AnsiString& s, const TFormatSettings& fs);
TDateTime StrToDateDef(const AnsiString& s, TDateTime def);
TDateTime StrToDateDef(const AnsiString& s, TDateTime def, const TFormatSettings& fs);
bool TryStrToTime(const AnsiString& s, TDateTime& value);
bool TryStrToTime(const AnsiString& s, TDateTime& value, const TFormatSettings& fs);
TDateTime StrToTime(const AnsiString& s);
TDateTime StrToTime(const AnsiString& s, const TFormatSettings& fs);
TDateTime StrToTimeDef(const AnsiString& s, TDateTime def);
TDateTime StrToTimeDef(const AnsiString& s, TDateTime def, const TFormatSettings& fs);
bool TryStrToDateTime(const AnsiString& s, TDateTime& value);
bool TryStrToDateTime(const AnsiString& s, TDateTime& value, const TFormatSettings& fs);
TDateTime StrToDateTime(const AnsiString& s);
TDateTime StrToDateTime(const AnsiString& s, const TFormatSettings& fs);
TDateTime StrToDateTimeDef(const AnsiString& s, TDateTime def);
TDateTime StrToDateTimeDef(const AnsiString& s, TDateTime def, const TFormatSettings& fs);

// Arithmetic on the time line (negative values read as above).
TDateTime IncDay(TDateTime value, int numberOfDays = 1);
TDateTime IncHour(TDateTime value, int64_t numberOfHours = 1);
TDateTime IncMinute(TDateTime value, int64_t numberOfMinutes = 1);
TDateTime IncSecond(TDateTime value, int64_t numberOfSeconds = 1);
TDateTime IncMilliSecond(TDateTime value, int64_t numberOfMilliSeconds = 1);
// Whole units between two instants, order ignored.
int64_t MilliSecondsBetween(TDateTime a, TDateTime b);
int64_t SecondsBetween(TDateTime a, TDateTime b);
int DaysBetween(TDateTime a, TDateTime b);
