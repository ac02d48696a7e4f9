#pragma once
// Number conversions of the class library, driven by FormatSettings (never by the C
// library's global locale), and the fixed-point Currency type.

#include "platform/core/AnsiString.h"

#include <compare>
#include <cstdint>

// The user's number, date and time conventions. Default-constructed it holds the class
// library's US-English values; GetLocaleFormatSettings fills it from a locale.
struct TFormatSettings {
    char DecimalSeparator = '.';
    char ThousandSeparator = ',';
    char DateSeparator = '/';
    char TimeSeparator = ':';
    AnsiString ShortDateFormat = "M/d/yyyy";
    AnsiString LongDateFormat = "dddd, MMMM d, yyyy";
    AnsiString ShortTimeFormat = "h:mm AMPM";
    AnsiString LongTimeFormat = "h:mm:ss AMPM";
    AnsiString TimeAMString = "AM";
    AnsiString TimePMString = "PM";
    AnsiString ShortMonthNames[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                      "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    AnsiString LongMonthNames[12] = {"January", "February", "March",     "April",   "May",      "June",
                                     "July",    "August",   "September", "October", "November", "December"};
    // Index 0 is Sunday, as DayOfWeek() - 1.
    AnsiString ShortDayNames[7] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    AnsiString LongDayNames[7] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
    AnsiString CurrencyString = "$";
    uint8_t CurrencyFormat = 0;  // 0 "$1", 1 "1$", 2 "$ 1", 3 "1 $"
    uint8_t NegCurrFormat = 0;   // 0 "($1)" ... 15 "(1 $)", the class library's table
    uint8_t CurrencyDecimals = 2;
    // Two-digit years read as the nearest year within this many years before now.
    int TwoDigitYearCenturyWindow = 50;
};

// The process's settings, filled from the user's locale at start-up; tests assign it.
extern TFormatSettings FormatSettings;

// Settings of the locale the environment names for numbers and times (LC_ALL, then
// LC_NUMERIC / LC_TIME, then LANG); C, POSIX or an unknown locale give the defaults.
TFormatSettings GetLocaleFormatSettings();
// Settings of one named locale ("de_DE.UTF-8"); defaults when it is not installed.
TFormatSettings GetLocaleFormatSettings(const char* localeName);
// A strftime date or time pattern ("%d.%m.%Y") in the class library's letters
// ("dd/MM/yyyy"): the first literal separator becomes the placeholder ('/' for dates, ':'
// for times) and is reported through separator.
AnsiString StrftimeToDateTimeFormat(const char* pattern, char placeholder, char* separator = nullptr);

// Fixed point with four decimals: the value times 10000 in 64 bits.
struct Currency {
    int64_t Val = 0;

    Currency() = default;
    Currency(int v) : Val(int64_t(v) * 10000) {}
    Currency(long v) : Val(int64_t(v) * 10000) {}
    Currency(long long v) : Val(int64_t(v) * 10000) {}
    Currency(double v);  // rounded to four decimals, ties to even
    static Currency FromRaw(int64_t raw) { Currency c; c.Val = raw; return c; }

    double ToDouble() const { return double(Val) / 10000.0; }
    explicit operator double() const { return ToDouble(); }

    Currency& operator+=(Currency o) { Val += o.Val; return *this; }
    Currency& operator-=(Currency o) { Val -= o.Val; return *this; }
    friend Currency operator+(Currency a, Currency b) { return FromRaw(a.Val + b.Val); }
    friend Currency operator-(Currency a, Currency b) { return FromRaw(a.Val - b.Val); }
    friend Currency operator-(Currency a) { return FromRaw(-a.Val); }
    friend Currency operator*(Currency a, Currency b);  // rounded to four decimals
    friend Currency operator/(Currency a, Currency b);  // EConvertError on division by zero
    friend bool operator==(Currency a, Currency b) { return a.Val == b.Val; }
    friend std::strong_ordering operator<=>(Currency a, Currency b) { return a.Val <=> b.Val; }
};

enum TFloatFormat { ffGeneral, ffExponent, ffFixed, ffNumber, ffCurrency };

// Integers
AnsiString IntToStr(int value);
AnsiString IntToStr(long value);
AnsiString IntToStr(long long value);
AnsiString IntToStr(unsigned value);
AnsiString IntToHex(int value, int digits);        // upper case, 32-bit two's complement
AnsiString IntToHex(long long value, int digits);  // 64-bit two's complement
inline AnsiString IntToHex(long value, int digits) { return IntToHex((long long)value, digits); }
inline AnsiString IntToHex(unsigned value, int digits) { return IntToHex(int(value), digits); }

// Leading blanks, a sign, and "$", "0x" or "x" for hexadecimal are accepted; anything else
// raises EConvertError "'text' is not a valid integer value".
int StrToInt(const AnsiString& s);
int StrToIntDef(const AnsiString& s, int def);
bool TryStrToInt(const AnsiString& s, int& value);
int64_t StrToInt64(const AnsiString& s);
int64_t StrToInt64Def(const AnsiString& s, int64_t def);
bool TryStrToInt64(const AnsiString& s, int64_t& value);

// Floats. FloatToStr is the general format with 15 significant digits.
AnsiString FloatToStr(double value);
AnsiString FloatToStr(double value, const TFormatSettings& fs);
AnsiString FloatToStrF(double value, TFloatFormat format, int precision, int digits);
AnsiString FloatToStrF(double value, TFloatFormat format, int precision, int digits, const TFormatSettings& fs);
// Blanks around, a sign, digits with the decimal separator, an exponent; no thousands
// separators. Bad text raises EConvertError "'text' is not a valid floating point value".
double StrToFloat(const AnsiString& s);
double StrToFloat(const AnsiString& s, const TFormatSettings& fs);
double StrToFloatDef(const AnsiString& s, double def);
double StrToFloatDef(const AnsiString& s, double def, const TFormatSettings& fs);
bool TryStrToFloat(const AnsiString& s, double& value);
bool TryStrToFloat(const AnsiString& s, double& value, const TFormatSettings& fs);

// Currency texts: up to four decimals, no thousands separators.
AnsiString CurrToStr(Currency value);
AnsiString CurrToStr(Currency value, const TFormatSettings& fs);
AnsiString CurrToStrF(Currency value, TFloatFormat format, int digits);
AnsiString CurrToStrF(Currency value, TFloatFormat format, int digits, const TFormatSettings& fs);
Currency StrToCurr(const AnsiString& s);
Currency StrToCurr(const AnsiString& s, const TFormatSettings& fs);
Currency StrToCurrDef(const AnsiString& s, Currency def);
Currency StrToCurrDef(const AnsiString& s, Currency def, const TFormatSettings& fs);
bool TryStrToCurr(const AnsiString& s, Currency& value);
bool TryStrToCurr(const AnsiString& s, Currency& value, const TFormatSettings& fs);

// Booleans: "True"/"False" with useBoolStrs, else "-1"/"0". Reading accepts those words
// in any case and any number (non-zero is true).
AnsiString BoolToStr(bool value, bool useBoolStrs = false);
bool StrToBool(const AnsiString& s);
bool StrToBoolDef(const AnsiString& s, bool def);
bool TryStrToBool(const AnsiString& s, bool& value);
