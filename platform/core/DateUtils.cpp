#include "platform/core/DateUtils.h"

#include "platform/core/Exceptions.h"
#include "platform/core/StrUtils.h"

#include <cmath>
#include <string>

namespace {

constexpr int64_t kMsPerDay = MSecsPerDay;
constexpr int64_t kFirstDay = -693593;  // 0001-01-01
constexpr int64_t kLastDay = 2958465;   // 9999-12-31

// Days since 1970-01-01 of a proleptic Gregorian date, and back.
int64_t daysFromCivil(int64_t y, unsigned m, unsigned d)
{
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = unsigned(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + int64_t(doe) - 719468;
}

void civilFromDays(int64_t z, int& y, int& m, int& d)
{
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = unsigned(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = int(doy - (153 * mp + 2) / 5 + 1);
    m = int(mp < 10 ? mp + 3 : mp - 9);
    y = int(int64_t(yoe) + era * 400 + (m <= 2));
}

constexpr int64_t kEpochOffset = 25569;  // TDateTime day of 1970-01-01

// The instant as milliseconds on a straight line (day * ms-per-day + time of day).
int64_t toLinearMs(TDateTime v)
{
    // Far outside years 1..9999: a day that decodes to no date.
    if (!(std::fabs(v) <= 1e7)) return (v < 0 ? -10000000 : 10000000) * kMsPerDay;
    double day = std::trunc(v);
    double frac = std::fabs(v - day);
    return int64_t(day) * kMsPerDay + int64_t(std::llround(frac * double(kMsPerDay)));
}

TDateTime fromLinearMs(int64_t ms)
{
    int64_t day = ms >= 0 ? ms / kMsPerDay : -((-ms + kMsPerDay - 1) / kMsPerDay);
    int64_t t = ms - day * kMsPerDay;
    double time = double(t) / double(kMsPerDay);
    return day >= 0 ? double(day) + time : double(day) - time;
}

int64_t floorDay(int64_t ms) { return ms >= 0 ? ms / kMsPerDay : -((-ms + kMsPerDay - 1) / kMsPerDay); }

struct Parts {
    int year = 0, month = 0, day = 0, hour = 0, min = 0, sec = 0, msec = 0, dow = 0;
};

Parts decode(TDateTime v)
{
    Parts p;
    int64_t ms = toLinearMs(v);
    int64_t day = floorDay(ms);
    int64_t t = ms - day * kMsPerDay;
    p.hour = int(t / 3600000);
    p.min = int(t / 60000 % 60);
    p.sec = int(t / 1000 % 60);
    p.msec = int(t % 1000);
    if (day >= kFirstDay && day <= kLastDay) {
        civilFromDays(day - kEpochOffset, p.year, p.month, p.day);
        p.dow = int(((day % 7) + 7 + 6) % 7) + 1;
    }
    return p;
}

}  // namespace

TDateTime Now() { return ClockNow(); }
TDateTime Date() { return std::trunc(ClockNow()); }
TDateTime Time()
{
    TDateTime n = ClockNow();
    return std::fabs(n - std::trunc(n));
}

bool IsLeapYear(int year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

int DaysInAMonth(int year, int month)
{
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 0;
    return kDays[month - 1] + (month == 2 && IsLeapYear(year) ? 1 : 0);
}

int DaysInMonth(TDateTime value)
{
    Parts p = decode(value);
    return DaysInAMonth(p.year, p.month);
}

bool TryEncodeDate(int year, int month, int day, TDateTime& value)
{
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInAMonth(year, month)) return false;
    value = double(daysFromCivil(year, unsigned(month), unsigned(day)) + kEpochOffset);
    return true;
}

TDateTime EncodeDate(int year, int month, int day)
{
    TDateTime v;
    if (!TryEncodeDate(year, month, day, v)) throw EConvertError("Invalid argument to date encode");
    return v;
}

bool TryEncodeTime(int hour, int min, int sec, int msec, TDateTime& value)
{
    if (hour < 0 || hour > 23 || min < 0 || min > 59 || sec < 0 || sec > 59 || msec < 0 || msec > 999) return false;
    value = double(((int64_t(hour) * 60 + min) * 60 + sec) * 1000 + msec) / double(kMsPerDay);
    return true;
}

TDateTime EncodeTime(int hour, int min, int sec, int msec)
{
    TDateTime v;
    if (!TryEncodeTime(hour, min, sec, msec, v)) throw EConvertError("Invalid argument to time encode");
    return v;
}

TDateTime ComposeDateTime(TDateTime date, TDateTime time)
{
    return date < 0 ? date - std::fabs(time) : date + std::fabs(time);
}

void DecodeDate(TDateTime value, Word& year, Word& month, Word& day)
{
    Parts p = decode(value);
    year = Word(p.year);
    month = Word(p.month);
    day = Word(p.day);
}

void DecodeTime(TDateTime value, Word& hour, Word& min, Word& sec, Word& msec)
{
    Parts p = decode(value);
    hour = Word(p.hour);
    min = Word(p.min);
    sec = Word(p.sec);
    msec = Word(p.msec);
}

void DecodeDateTime(TDateTime value, Word& year, Word& month, Word& day, Word& hour, Word& min, Word& sec, Word& msec)
{
    DecodeDate(value, year, month, day);
    DecodeTime(value, hour, min, sec, msec);
}

int DayOfWeek(TDateTime value) { return decode(value).dow; }

// ---------------------------------------------------------------------------------------
// Formatting

namespace {

class DateFormatter {
public:
    DateFormatter(TDateTime v, const TFormatSettings& fs) : p_(decode(v)), fs_(fs) {}

    void append(const std::string& format)
    {
        if (level_ >= 2) return;  // formats that name each other stop here
        ++level_;
        char lastToken = ' ';
        bool use12Hour = false;
        const char* f = format.c_str();
        const char* end = f + format.size();
        while (f < end) {
            const char starter = *f++;
            char token = starter;
            if (token >= 'a' && token <= 'z') token = char(token - 32);
            if (token >= 'A' && token <= 'Z') {
                if (token == 'M' && lastToken == 'H') token = 'N';
                lastToken = token;
            }
            auto count = [&] {
                int n = 1;
                while (f < end && *f == starter) {
                    ++f;
                    ++n;
                }
                return n;
            };
            switch (token) {
            case 'Y': {
                int n = count();
                number(n <= 2 ? p_.year % 100 : p_.year, n <= 2 ? 2 : 4);
                break;
            }
            case 'E': {
                int n = count();
                number(p_.year, n >= 2 ? 2 : 1);
                break;
            }
            case 'G':
                count();
                out_ += "A.D.";
                break;
            case 'M': {
                int n = count();
                if (n <= 2) number(p_.month, n);
                else if (p_.month) out_ += (n == 3 ? fs_.ShortMonthNames : fs_.LongMonthNames)[p_.month - 1].str();
                break;
            }
            case 'D': {
                int n = count();
                if (n <= 2) number(p_.day, n);
                else if (n <= 4) {
                    if (p_.dow) out_ += (n == 3 ? fs_.ShortDayNames : fs_.LongDayNames)[p_.dow - 1].str();
                } else {
                    append((n == 5 ? fs_.ShortDateFormat : fs_.LongDateFormat).str());
                }
                break;
            }
            case 'H': {
                int n = count();
                // A 12-hour clock when an am/pm marker follows before the next hour field.
                bool quoted = false;
                for (const char* q = f; q < end; ++q) {
                    if (*q == '\'' || *q == '"') quoted = !quoted;
                    else if (!quoted && (*q == 'h' || *q == 'H')) break;
                    else if (!quoted && (*q == 'a' || *q == 'A')) {
                        if (StrLIComp(q, "AM/PM", 5) == 0 || StrLIComp(q, "A/P", 3) == 0 || StrLIComp(q, "AMPM", 4) == 0)
                            use12Hour = true;
                        break;
                    }
                }
                int h = p_.hour;
                if (use12Hour) h = h == 0 ? 12 : (h > 12 ? h - 12 : h);
                number(h, n > 2 ? 2 : n);
                break;
            }
            case 'N': {
                int n = count();
                number(p_.min, n > 2 ? 2 : n);
                break;
            }
            case 'S': {
                int n = count();
                number(p_.sec, n > 2 ? 2 : n);
                break;
            }
            case 'Z': {
                int n = count();
                number(p_.msec, n > 3 ? 3 : n);
                break;
            }
            case 'T':
                append((count() == 1 ? fs_.ShortTimeFormat : fs_.LongTimeFormat).str());
                break;
            case 'A': {
                const char* q = f - 1;
                bool pm = p_.hour >= 12;
                if (StrLIComp(q, "AM/PM", 5) == 0) {
                    out_.append(q + (pm ? 3 : 0), 2);
                    f += 4;
                } else if (StrLIComp(q, "A/P", 3) == 0) {
                    out_ += q[pm ? 2 : 0];
                    f += 2;
                } else if (StrLIComp(q, "AMPM", 4) == 0) {
                    out_ += (pm ? fs_.TimePMString : fs_.TimeAMString).str();
                    f += 3;
                } else if (StrLIComp(q, "AAAA", 4) == 0) {
                    if (p_.dow) out_ += fs_.LongDayNames[p_.dow - 1].str();
                    f += 3;
                } else if (StrLIComp(q, "AAA", 3) == 0) {
                    if (p_.dow) out_ += fs_.ShortDayNames[p_.dow - 1].str();
                    f += 2;
                } else {
                    out_ += starter;
                }
                break;
            }
            case 'C':
                count();
                append(fs_.ShortDateFormat.str());
                if (p_.hour || p_.min || p_.sec) {
                    out_ += ' ';
                    append(fs_.LongTimeFormat.str());
                }
                break;
            case '/':
                if (fs_.DateSeparator) out_ += fs_.DateSeparator;
                break;
            case ':':
                if (fs_.TimeSeparator) out_ += fs_.TimeSeparator;
                break;
            case '\'':
            case '"': {
                const char* q = f;
                while (f < end && *f != starter) ++f;
                out_.append(q, size_t(f - q));
                if (f < end) ++f;
                break;
            }
            default:
                out_ += starter;
                break;
            }
        }
        --level_;
    }

    std::string& result() { return out_; }

private:
    void number(int v, int digits)
    {
        std::string s = std::to_string(v);
        if (int(s.size()) < digits) s.insert(0, size_t(digits) - s.size(), '0');
        out_ += s;
    }

    Parts p_;
    const TFormatSettings& fs_;
    std::string out_;
    int level_ = 0;
};

}  // namespace

void DateTimeToString(AnsiString& result, const AnsiString& format, TDateTime value, const TFormatSettings& fs)
{
    DateFormatter df(value, fs);
    df.append(format.IsEmpty() ? std::string("C") : format.str());
    result = AnsiString(std::move(df.result()));
}

void DateTimeToString(AnsiString& result, const AnsiString& format, TDateTime value)
{
    DateTimeToString(result, format, value, FormatSettings);
}

AnsiString FormatDateTime(const AnsiString& format, TDateTime value, const TFormatSettings& fs)
{
    AnsiString r;
    DateTimeToString(r, format, value, fs);
    return r;
}

AnsiString FormatDateTime(const AnsiString& format, TDateTime value) { return FormatDateTime(format, value, FormatSettings); }
AnsiString DateTimeToStr(TDateTime value, const TFormatSettings& fs) { return FormatDateTime("", value, fs); }
AnsiString DateTimeToStr(TDateTime value) { return DateTimeToStr(value, FormatSettings); }
AnsiString DateToStr(TDateTime value, const TFormatSettings& fs) { return FormatDateTime("ddddd", value, fs); }
AnsiString DateToStr(TDateTime value) { return DateToStr(value, FormatSettings); }
AnsiString TimeToStr(TDateTime value, const TFormatSettings& fs) { return FormatDateTime("tt", value, fs); }
AnsiString TimeToStr(TDateTime value) { return TimeToStr(value, FormatSettings); }

// ---------------------------------------------------------------------------------------
// Parsing

namespace {

class DateScanner {
public:
    DateScanner(const AnsiString& s, const TFormatSettings& fs) : s_(s.str()), fs_(fs) {}

    bool atEnd() const { return pos_ >= s_.size(); }

    bool scanDate(TDateTime& value)
    {
        int n1, n2, n3, l1, l2, l3;
        if (!(number(n1, l1) && character(fs_.DateSeparator) && number(n2, l2))) return false;
        int y, m, d;
        const char order = dateOrder();
        if (character(fs_.DateSeparator)) {
            if (!number(n3, l3)) return false;
            int yearLen;
            switch (order) {
            case 'Y': y = n1; yearLen = l1; m = n2; d = n3; break;
            case 'D': y = n3; yearLen = l3; m = n2; d = n1; break;
            default: y = n3; yearLen = l3; m = n1; d = n2; break;
            }
            if (yearLen <= 2) {
                Parts now = decode(Now());
                int centuryBase = now.year - fs_.TwoDigitYearCenturyWindow;
                y += centuryBase / 100 * 100;
                if (fs_.TwoDigitYearCenturyWindow > 0 && y < centuryBase) y += 100;
            }
        } else {
            y = decode(Now()).year;
            if (order == 'D') {
                d = n1;
                m = n2;
            } else {
                m = n1;
                d = n2;
            }
        }
        character(fs_.DateSeparator);  // a trailing separator is allowed
        blanks();
        return TryEncodeDate(y, m, d, value);
    }

    bool scanTime(TDateTime& value)
    {
        int baseHour = amPm();
        if (baseHour >= 0) blanks();
        int hour, min = 0, sec = 0, msec = 0, len;
        if (!number(hour, len)) return false;
        if (character(fs_.TimeSeparator)) {
            if (!number(min, len)) return false;
            if (character(fs_.TimeSeparator)) {
                if (!number(sec, len)) return false;
                if (character(fs_.DecimalSeparator) && !number(msec, len)) return false;
            }
        }
        if (baseHour < 0) baseHour = amPm();
        if (baseHour >= 0) {
            if (hour == 0 || hour > 12) return false;
            if (hour == 12) hour = 0;
            hour += baseHour;
        }
        blanks();
        return TryEncodeTime(hour, min, sec, msec, value);
    }

    void reset() { pos_ = 0; }

private:
    void blanks()
    {
        while (pos_ < s_.size() && s_[pos_] == ' ') ++pos_;
    }

    // Up to four digits, like the class library (longer numbers are no date field).
    bool number(int& value, int& length)
    {
        blanks();
        size_t start = pos_;
        value = 0;
        while (pos_ < s_.size() && s_[pos_] >= '0' && s_[pos_] <= '9' && value < 1000) value = value * 10 + (s_[pos_++] - '0');
        length = int(pos_ - start);
        return length > 0;
    }

    bool character(char c)
    {
        blanks();
        if (pos_ < s_.size() && s_[pos_] == c) {
            ++pos_;
            return true;
        }
        return false;
    }

    bool word(const AnsiString& w)
    {
        blanks();
        size_t n = size_t(w.Length());
        if (n == 0 || pos_ + n > s_.size()) return false;
        if (StrLIComp(s_.c_str() + pos_, w.c_str(), n) != 0) return false;
        pos_ += n;
        return true;
    }

    // 0 for an AM designator, 12 for PM, -1 for none.
    int amPm()
    {
        if (word(fs_.TimeAMString) || word("AM")) return 0;
        if (word(fs_.TimePMString) || word("PM")) return 12;
        return -1;
    }

    // 'M', 'D' or 'Y': the field the short date format begins with.
    char dateOrder() const
    {
        bool quoted = false;
        for (char c : fs_.ShortDateFormat.str()) {
            if (c == '\'' || c == '"') quoted = !quoted;
            if (quoted) continue;
            char u = (c >= 'a' && c <= 'z') ? char(c - 32) : c;
            if (u == 'M' || u == 'D' || u == 'Y') return u;
        }
        return 'M';
    }

    const std::string& s_;
    const TFormatSettings& fs_;
    size_t pos_ = 0;
};

[[noreturn]] void invalidDate(const AnsiString& s, const char* what)
{
    throw EConvertError("'" + s + "' is not a valid " + what);
}

}  // namespace

bool TryStrToDate(const AnsiString& s, TDateTime& value, const TFormatSettings& fs)
{
    DateScanner sc(s, fs);
    TDateTime d;
    if (!sc.scanDate(d) || !sc.atEnd()) return false;
    value = d;
    return true;
}

bool TryStrToTime(const AnsiString& s, TDateTime& value, const TFormatSettings& fs)
{
    DateScanner sc(s, fs);
    TDateTime t;
    if (!sc.scanTime(t) || !sc.atEnd()) return false;
    value = t;
    return true;
}

bool TryStrToDateTime(const AnsiString& s, TDateTime& value, const TFormatSettings& fs)
{
    DateScanner sc(s, fs);
    TDateTime d = 0, t = 0;
    if (sc.scanDate(d) && (sc.atEnd() || (sc.scanTime(t) && sc.atEnd()))) {
        value = ComposeDateTime(d, t);
        return true;
    }
    return TryStrToTime(s, value, fs);
}

bool TryStrToDate(const AnsiString& s, TDateTime& value) { return TryStrToDate(s, value, FormatSettings); }
bool TryStrToTime(const AnsiString& s, TDateTime& value) { return TryStrToTime(s, value, FormatSettings); }
bool TryStrToDateTime(const AnsiString& s, TDateTime& value) { return TryStrToDateTime(s, value, FormatSettings); }

TDateTime StrToDate(const AnsiString& s, const TFormatSettings& fs)
{
    TDateTime v;
    if (!TryStrToDate(s, v, fs)) invalidDate(s, "date");
    return v;
}

TDateTime StrToTime(const AnsiString& s, const TFormatSettings& fs)
{
    TDateTime v;
    if (!TryStrToTime(s, v, fs)) invalidDate(s, "time");
    return v;
}

TDateTime StrToDateTime(const AnsiString& s, const TFormatSettings& fs)
{
    TDateTime v;
    if (!TryStrToDateTime(s, v, fs)) invalidDate(s, "date and time");
    return v;
}

TDateTime StrToDate(const AnsiString& s) { return StrToDate(s, FormatSettings); }
TDateTime StrToTime(const AnsiString& s) { return StrToTime(s, FormatSettings); }
TDateTime StrToDateTime(const AnsiString& s) { return StrToDateTime(s, FormatSettings); }

TDateTime StrToDateDef(const AnsiString& s, TDateTime def, const TFormatSettings& fs)
{
    TDateTime v;
    return TryStrToDate(s, v, fs) ? v : def;
}

TDateTime StrToTimeDef(const AnsiString& s, TDateTime def, const TFormatSettings& fs)
{
    TDateTime v;
    return TryStrToTime(s, v, fs) ? v : def;
}

TDateTime StrToDateTimeDef(const AnsiString& s, TDateTime def, const TFormatSettings& fs)
{
    TDateTime v;
    return TryStrToDateTime(s, v, fs) ? v : def;
}

TDateTime StrToDateDef(const AnsiString& s, TDateTime def) { return StrToDateDef(s, def, FormatSettings); }
TDateTime StrToTimeDef(const AnsiString& s, TDateTime def) { return StrToTimeDef(s, def, FormatSettings); }
TDateTime StrToDateTimeDef(const AnsiString& s, TDateTime def) { return StrToDateTimeDef(s, def, FormatSettings); }

// ---------------------------------------------------------------------------------------
// Arithmetic

TDateTime IncMilliSecond(TDateTime value, int64_t n) { return fromLinearMs(toLinearMs(value) + n); }
TDateTime IncSecond(TDateTime value, int64_t n) { return IncMilliSecond(value, n * 1000); }
TDateTime IncMinute(TDateTime value, int64_t n) { return IncMilliSecond(value, n * 60000); }
TDateTime IncHour(TDateTime value, int64_t n) { return IncMilliSecond(value, n * 3600000); }
TDateTime IncDay(TDateTime value, int n) { return IncMilliSecond(value, int64_t(n) * kMsPerDay); }

int64_t MilliSecondsBetween(TDateTime a, TDateTime b)
{
    int64_t d = toLinearMs(a) - toLinearMs(b);
    return d < 0 ? -d : d;
}

int64_t SecondsBetween(TDateTime a, TDateTime b) { return MilliSecondsBetween(a, b) / 1000; }
int DaysBetween(TDateTime a, TDateTime b) { return int(MilliSecondsBetween(a, b) / kMsPerDay); }
