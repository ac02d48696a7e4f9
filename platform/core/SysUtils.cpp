#include "platform/core/SysUtils.h"

#include "platform/core/DecimalText.h"
#include "platform/core/Exceptions.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <langinfo.h>
#include <locale.h>
#include <string>

// ---------------------------------------------------------------------------------------
// Locale settings

namespace {

bool isCLocaleName(const std::string& name)
{
    return name.empty() || name == "C" || name == "POSIX" || name.rfind("C.", 0) == 0;
}

// The locale name the environment gives one category, as setlocale(cat, "") would pick it.
std::string envLocaleName(const char* categoryVar)
{
    for (const char* var : {"LC_ALL", categoryVar, "LANG"}) {
        const char* v = std::getenv(var);
        if (v && *v) return v;
    }
    return "C";
}

class LocaleHandle {
public:
    LocaleHandle(int mask, const std::string& name) : loc_(newlocale(mask, name.c_str(), locale_t(0))) {}
    ~LocaleHandle() { if (loc_) freelocale(loc_); }
    LocaleHandle(const LocaleHandle&) = delete;
    LocaleHandle& operator=(const LocaleHandle&) = delete;
    explicit operator bool() const { return loc_ != locale_t(0); }
    std::string info(nl_item item) const { const char* s = nl_langinfo_l(item, loc_); return s ? s : ""; }
    int byteInfo(nl_item item) const { const char* s = nl_langinfo_l(item, loc_); return s ? (signed char)s[0] : -1; }
private:
    locale_t loc_;
};

// One byte stands for a separator; a multi-byte one (such as a narrow no-break space) is
// shown as a blank.
char separatorChar(const std::string& s, char fallback)
{
    if (s.empty()) return fallback;
    if (s.size() == 1) return s[0];
    return ' ';
}

void fillNumeric(TFormatSettings& fs, const std::string& name)
{
    LocaleHandle loc(LC_NUMERIC_MASK, name);
    if (!loc) return;
    fs.DecimalSeparator = separatorChar(loc.info(RADIXCHAR), '.');
    fs.ThousandSeparator = separatorChar(loc.info(THOUSEP), fs.DecimalSeparator == ',' ? '.' : ',');
}

void fillMonetary(TFormatSettings& fs, const std::string& name)
{
    LocaleHandle loc(LC_MONETARY_MASK, name);
    if (!loc) return;
    std::string sym = loc.info(CRNCYSTR);  // "-$": before the number, "+EUR": after it
    if (sym.size() >= 2 && (sym[0] == '-' || sym[0] == '+')) {
        fs.CurrencyString = sym.substr(1);
        bool spaced = loc.byteInfo(P_SEP_BY_SPACE) == 1;
        if (sym[0] == '-') {
            fs.CurrencyFormat = spaced ? 2 : 0;
            fs.NegCurrFormat = spaced ? 12 : 1;  // "$ -1" / "-$1"
        } else {
            fs.CurrencyFormat = spaced ? 3 : 1;
            fs.NegCurrFormat = spaced ? 8 : 5;   // "-1 $" / "-1$"
        }
    }
    int frac = loc.byteInfo(FRAC_DIGITS);
    if (frac >= 0 && frac <= 4) fs.CurrencyDecimals = uint8_t(frac);
}

void eraseField(AnsiString& fmt, const char* field)
{
    std::string& s = fmt.str();
    size_t p = s.find(field);
    if (p == std::string::npos) return;
    size_t len = std::strlen(field);
    if (p > 0 && s[p - 1] == ':') { --p; ++len; }
    s.erase(p, len);
}

void fillTime(TFormatSettings& fs, const std::string& name)
{
    LocaleHandle loc(LC_TIME_MASK, name);
    if (!loc) return;
    char dateSep = 0, timeSep = 0;
    AnsiString shortDate = StrftimeToDateTimeFormat(loc.info(D_FMT).c_str(), '/', &dateSep);
    AnsiString longTime = StrftimeToDateTimeFormat(loc.info(T_FMT).c_str(), ':', &timeSep);
    if (!shortDate.IsEmpty()) {
        fs.ShortDateFormat = shortDate;
        if (dateSep) fs.DateSeparator = dateSep;
        // No long date pattern in the locale data: name the weekday and month in the
        // short date's field order.
        const std::string& sd = shortDate.str();
        size_t d = sd.find_first_of("dD"), m = sd.find_first_of("M"), y = sd.find_first_of("yY");
        if (y < m && y < d)
            fs.LongDateFormat = "yyyy MMMM d, dddd";
        else if (d < m)
            fs.LongDateFormat = "dddd, d MMMM yyyy";
        else
            fs.LongDateFormat = "dddd, MMMM d, yyyy";
    }
    if (!longTime.IsEmpty()) {
        fs.LongTimeFormat = longTime;
        if (timeSep) fs.TimeSeparator = timeSep;
        fs.ShortTimeFormat = longTime;
        eraseField(fs.ShortTimeFormat, "ss");
    }
    fs.TimeAMString = loc.info(AM_STR);
    fs.TimePMString = loc.info(PM_STR);
    for (int i = 0; i < 12; ++i) {
        fs.ShortMonthNames[i] = loc.info(nl_item(ABMON_1 + i));
        fs.LongMonthNames[i] = loc.info(nl_item(MON_1 + i));
    }
    for (int i = 0; i < 7; ++i) {
        fs.ShortDayNames[i] = loc.info(nl_item(ABDAY_1 + i));
        fs.LongDayNames[i] = loc.info(nl_item(DAY_1 + i));
    }
}

void fillFromLocale(TFormatSettings& fs, const std::string& numeric, const std::string& time,
                    const std::string& monetary)
{
    if (!isCLocaleName(numeric)) fillNumeric(fs, numeric);
    if (!isCLocaleName(time)) fillTime(fs, time);
    if (!isCLocaleName(monetary)) fillMonetary(fs, monetary);
}

}  // namespace

AnsiString StrftimeToDateTimeFormat(const char* pattern, char placeholder, char* separator)
{
    std::string out;
    char sep = 0;
    auto literal = [&](char c) {
        bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        if (letter) {
            out += '"';
            out += c;
            out += '"';
            return;
        }
        if (c != ' ' && !sep) sep = c;
        // The date and time separators are placeholders in the class library's letters.
        out += (c == sep && c != ' ') ? placeholder : c;
    };
    for (const char* p = pattern ? pattern : ""; *p; ++p) {
        if (*p != '%') {
            literal(*p);
            continue;
        }
        ++p;
        bool unpadded = false;
        while (*p == '-' || *p == '_' || *p == '0' || *p == '^' || *p == '#' || *p == 'E' || *p == 'O') {
            if (*p == '-') unpadded = true;
            ++p;
        }
        switch (*p) {
        case 'd': out += unpadded ? "d" : "dd"; break;
        case 'e': out += "d"; break;
        case 'm': out += unpadded ? "M" : "MM"; break;
        case 'y': out += "yy"; break;
        case 'Y': out += "yyyy"; break;
        case 'b': case 'h': out += "MMM"; break;
        case 'B': out += "MMMM"; break;
        case 'a': out += "ddd"; break;
        case 'A': out += "dddd"; break;
        case 'H': case 'I': out += unpadded ? "h" : "hh"; break;
        case 'k': case 'l': out += "h"; break;
        case 'M': out += unpadded ? "n" : "nn"; break;
        case 'S': out += unpadded ? "s" : "ss"; break;
        case 'p': case 'P': out += "AMPM"; break;
        case 'D': out += "MM"; literal('/'); out += "dd"; literal('/'); out += "yy"; break;
        case 'F': out += "yyyy"; literal('-'); out += "MM"; literal('-'); out += "dd"; break;
        case 'T': out += "hh"; literal(':'); out += "nn"; literal(':'); out += "ss"; break;
        case 'R': out += "hh"; literal(':'); out += "nn"; break;
        case 'r': out += "hh"; literal(':'); out += "nn"; literal(':'); out += "ss AMPM"; break;
        case 'n': case 't': out += ' '; break;
        case '%': out += '%'; break;
        case '\0': --p; break;
        default: break;  // fields the class library cannot show (week numbers, zones)
        }
    }
    // Blanks the dropped fields left behind.
    while (!out.empty() && out.back() == ' ') out.pop_back();
    if (separator) *separator = sep;
    return AnsiString(std::move(out));
}

TFormatSettings GetLocaleFormatSettings(const char* localeName)
{
    TFormatSettings fs;
    std::string name = localeName ? localeName : "C";
    fillFromLocale(fs, name, name, name);
    return fs;
}

TFormatSettings GetLocaleFormatSettings()
{
    TFormatSettings fs;
    fillFromLocale(fs, envLocaleName("LC_NUMERIC"), envLocaleName("LC_TIME"), envLocaleName("LC_MONETARY"));
    return fs;
}

TFormatSettings FormatSettings = GetLocaleFormatSettings();

// ---------------------------------------------------------------------------------------
// Integers

namespace {

[[noreturn]] void invalidInteger(const AnsiString& s)
{
    throw EConvertError("'" + s + "' is not a valid integer value");
}

// The class library's Val for integers: leading blanks, a sign, "$" / "0x" / "x" for hex.
// Decimal magnitudes up to decMax (decMax + 1 with a minus sign), hex up to hexMax.
bool scanInteger(const AnsiString& text, uint64_t decMax, uint64_t hexMax, bool& negative, uint64_t& magnitude)
{
    const std::string& s = text.str();
    size_t i = 0;
    while (i < s.size() && s[i] == ' ') ++i;
    negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    bool hex = false;
    if (i < s.size() && s[i] == '$') {
        hex = true;
        ++i;
    } else if (i + 1 < s.size() && s[i] == '0' && (s[i + 1] == 'x' || s[i + 1] == 'X')) {
        hex = true;
        i += 2;
    } else if (i < s.size() && (s[i] == 'x' || s[i] == 'X')) {
        hex = true;
        ++i;
    }
    if (i >= s.size()) return false;
    uint64_t v = 0;
    const uint64_t limit = hex ? hexMax : decMax + (negative ? 1 : 0);
    const unsigned base = hex ? 16 : 10;
    for (; i < s.size(); ++i) {
        char c = s[i];
        unsigned d;
        if (c >= '0' && c <= '9') d = unsigned(c - '0');
        else if (hex && c >= 'a' && c <= 'f') d = unsigned(c - 'a' + 10);
        else if (hex && c >= 'A' && c <= 'F') d = unsigned(c - 'A' + 10);
        else return false;
        if (v > (limit - d) / base) return false;
        v = v * base + d;
    }
    magnitude = v;
    return true;
}

}  // namespace

AnsiString IntToStr(int value) { return IntToStr((long long)value); }
AnsiString IntToStr(long value) { return IntToStr((long long)value); }
AnsiString IntToStr(unsigned value) { return IntToStr((long long)value); }

AnsiString IntToStr(long long value)
{
    char buf[24];
    auto r = std::to_chars(buf, buf + sizeof buf, value);
    return AnsiString(std::string(buf, r.ptr));
}

namespace {
AnsiString hexText(uint64_t v, int digits)
{
    char buf[24];
    auto r = std::to_chars(buf, buf + sizeof buf, v, 16);
    std::string s(buf, r.ptr);
    for (char& c : s)
        if (c >= 'a' && c <= 'f') c = char(c - 'a' + 'A');
    if (digits > 32) digits = 32;
    if (int(s.size()) < digits) s.insert(0, size_t(digits) - s.size(), '0');
    return AnsiString(std::move(s));
}
}  // namespace

AnsiString IntToHex(int value, int digits) { return hexText(uint32_t(value), digits); }
AnsiString IntToHex(long long value, int digits) { return hexText(uint64_t(value), digits); }

bool TryStrToInt(const AnsiString& s, int& value)
{
    bool neg;
    uint64_t mag;
    if (!scanInteger(s, 0x7FFFFFFFu, 0xFFFFFFFFu, neg, mag)) return false;
    uint32_t u = uint32_t(mag);
    value = int(neg ? uint32_t(0u - u) : u);
    return true;
}

int StrToInt(const AnsiString& s)
{
    int v;
    if (!TryStrToInt(s, v)) invalidInteger(s);
    return v;
}

int StrToIntDef(const AnsiString& s, int def)
{
    int v;
    return TryStrToInt(s, v) ? v : def;
}

bool TryStrToInt64(const AnsiString& s, int64_t& value)
{
    bool neg;
    uint64_t mag;
    if (!scanInteger(s, 0x7FFFFFFFFFFFFFFFull, ~0ull, neg, mag)) return false;
    value = int64_t(neg ? 0ull - mag : mag);
    return true;
}

int64_t StrToInt64(const AnsiString& s)
{
    int64_t v;
    if (!TryStrToInt64(s, v)) invalidInteger(s);
    return v;
}

int64_t StrToInt64Def(const AnsiString& s, int64_t def)
{
    int64_t v;
    return TryStrToInt64(s, v) ? v : def;
}

// ---------------------------------------------------------------------------------------
// Floats and currency

namespace {

using decimal_text::DecimalRec;

int clampInt(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }

void appendExponent(std::string& out, int e, int minDigits, bool plusSign)
{
    out += 'E';
    if (e < 0) out += '-';
    else if (plusSign) out += '+';
    std::string d = std::to_string(e < 0 ? -e : e);
    if (int(d.size()) < minDigits) d.insert(0, size_t(minDigits) - d.size(), '0');
    out += d;
}

// Digits of the record padded with zeros to n.
std::string paddedDigits(const DecimalRec& r, size_t n)
{
    std::string d = r.digits.empty() ? std::string("0") : r.digits;
    if (d.size() < n) d.append(n - d.size(), '0');
    return d;
}

std::string formatGeneral(const DecimalRec& r, int precision, int expDigits, char dec)
{
    if (r.digits.empty()) return "0";
    std::string out = r.negative ? "-" : "";
    if (r.exponent > precision || r.exponent < -4) {
        out += r.digits[0];
        if (r.digits.size() > 1) {
            out += dec;
            out.append(r.digits, 1, std::string::npos);
        }
        appendExponent(out, r.exponent - 1, expDigits, false);
        return out;
    }
    if (r.exponent <= 0) {
        out += '0';
        out += dec;
        out.append(size_t(-r.exponent), '0');
        out += r.digits;
        return out;
    }
    std::string d = paddedDigits(r, size_t(r.exponent));
    out.append(d, 0, size_t(r.exponent));
    if (d.size() > size_t(r.exponent)) {
        out += dec;
        out.append(d, size_t(r.exponent), std::string::npos);
    }
    return out;
}

std::string formatExponent(const DecimalRec& r, int precision, int expDigits, char dec)
{
    std::string d = paddedDigits(r, size_t(precision));
    std::string out = r.negative ? "-" : "";
    out += d[0];
    if (precision > 1) {
        out += dec;
        out.append(d, 1, size_t(precision - 1));
    }
    appendExponent(out, r.digits.empty() ? 0 : r.exponent - 1, expDigits, true);
    return out;
}

// The magnitude in fixed notation with `digits` decimals, thousands grouped when thou != 0.
std::string fixedBody(const DecimalRec& r, int digits, char thou, char dec)
{
    std::string intPart;
    if (r.digits.empty() || r.exponent <= 0) {
        intPart = "0";
    } else {
        std::string d = paddedDigits(r, size_t(r.exponent));
        intPart = d.substr(0, size_t(r.exponent));
    }
    if (thou) {
        std::string grouped;
        size_t n = intPart.size();
        for (size_t i = 0; i < n; ++i) {
            grouped += intPart[i];
            size_t left = n - i - 1;
            if (left > 0 && left % 3 == 0) grouped += thou;
        }
        intPart = grouped;
    }
    if (digits <= 0) return intPart;
    std::string frac;
    if (!r.digits.empty()) {
        if (r.exponent < 0) frac.assign(size_t(-r.exponent), '0');
        if (r.exponent < int(r.digits.size())) frac.append(r.digits, size_t(r.exponent > 0 ? r.exponent : 0), std::string::npos);
    }
    if (int(frac.size()) < digits) frac.append(size_t(digits) - frac.size(), '0');
    frac.resize(size_t(digits));
    return intPart + dec + frac;
}

std::string applyCurrency(const std::string& body, bool negative, const TFormatSettings& fs)
{
    const std::string& c = fs.CurrencyString.str();
    if (!negative) {
        switch (fs.CurrencyFormat) {
        case 1: return body + c;
        case 2: return c + " " + body;
        case 3: return body + " " + c;
        default: return c + body;
        }
    }
    switch (fs.NegCurrFormat) {
    case 1: return "-" + c + body;
    case 2: return c + "-" + body;
    case 3: return c + body + "-";
    case 4: return "(" + body + c + ")";
    case 5: return "-" + body + c;
    case 6: return body + "-" + c;
    case 7: return body + c + "-";
    case 8: return "-" + body + " " + c;
    case 9: return "-" + c + " " + body;
    case 10: return body + " " + c + "-";
    case 11: return c + " " + body + "-";
    case 12: return c + " -" + body;
    case 13: return body + "- " + c;
    case 14: return "(" + c + " " + body + ")";
    case 15: return "(" + body + " " + c + ")";
    default: return "(" + c + body + ")";
    }
}

// Shared tail of FloatToStrF and CurrToStrF. `makeRec(decimals)` gives the value rounded to
// `precision` significant digits and at most `decimals` decimals (-1: no decimal limit).
template <class MakeRec>
AnsiString formatRec(MakeRec makeRec, TFloatFormat format, int precision, int digits, const TFormatSettings& fs)
{
    const char dec = fs.DecimalSeparator;
    switch (format) {
    case ffExponent:
        return AnsiString(formatExponent(makeRec(-1), precision, clampInt(digits, 0, 4), dec));
    case ffFixed:
    case ffNumber:
    case ffCurrency: {
        digits = clampInt(digits, 0, 18);
        DecimalRec whole = makeRec(-1);
        if (whole.exponent > precision) return AnsiString(formatGeneral(whole, precision, 0, dec));
        DecimalRec r = makeRec(digits);
        bool neg = r.negative && !r.digits.empty();
        std::string body = fixedBody(r, digits, format == ffFixed ? 0 : fs.ThousandSeparator, dec);
        if (format == ffCurrency) return AnsiString(applyCurrency(body, neg, fs));
        return AnsiString(neg ? "-" + body : body);
    }
    case ffGeneral:
    default:
        return AnsiString(formatGeneral(makeRec(-1), precision, clampInt(digits, 0, 4), dec));
    }
}

}  // namespace

AnsiString FloatToStrF(double value, TFloatFormat format, int precision, int digits, const TFormatSettings& fs)
{
    if (std::isnan(value)) return "NAN";
    if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
    precision = clampInt(precision, 1, 18);
    auto make = [&](int decimals) { return decimal_text::fromDouble(value, precision, decimals); };
    return formatRec(make, format, precision, digits, fs);
}

AnsiString FloatToStrF(double value, TFloatFormat format, int precision, int digits)
{
    return FloatToStrF(value, format, precision, digits, FormatSettings);
}

AnsiString FloatToStr(double value, const TFormatSettings& fs) { return FloatToStrF(value, ffGeneral, 15, 0, fs); }
AnsiString FloatToStr(double value) { return FloatToStr(value, FormatSettings); }

namespace {

[[noreturn]] void invalidFloat(const AnsiString& s)
{
    throw EConvertError("'" + s + "' is not a valid floating point value");
}

}  // namespace

bool TryStrToFloat(const AnsiString& s, double& value, const TFormatSettings& fs)
{
    decimal_text::NumberText n;
    if (!decimal_text::scanNumber(s.str(), fs.DecimalSeparator, n)) return false;
    return decimal_text::toDouble(n, value);
}

bool TryStrToFloat(const AnsiString& s, double& value) { return TryStrToFloat(s, value, FormatSettings); }

double StrToFloat(const AnsiString& s, const TFormatSettings& fs)
{
    double v;
    if (!TryStrToFloat(s, v, fs)) invalidFloat(s);
    return v;
}

double StrToFloat(const AnsiString& s) { return StrToFloat(s, FormatSettings); }

double StrToFloatDef(const AnsiString& s, double def, const TFormatSettings& fs)
{
    double v;
    return TryStrToFloat(s, v, fs) ? v : def;
}

double StrToFloatDef(const AnsiString& s, double def) { return StrToFloatDef(s, def, FormatSettings); }

Currency::Currency(double v)
{
    double scaled = std::nearbyint(v * 10000.0);
    if (!(scaled >= -9.2233720368547758e18 && scaled < 9.2233720368547758e18))
        throw EConvertError("'" + FloatToStr(v) + "' is not a valid currency value");
    Val = int64_t(scaled);
}

Currency operator*(Currency a, Currency b)
{
    long double p = (long double)a.Val * (long double)b.Val / 10000.0L;
    return Currency::FromRaw(int64_t(std::nearbyint(p)));
}

Currency operator/(Currency a, Currency b)
{
    if (b.Val == 0) throw EConvertError("Division by zero");
    long double q = (long double)a.Val * 10000.0L / (long double)b.Val;
    return Currency::FromRaw(int64_t(std::nearbyint(q)));
}

AnsiString CurrToStrF(Currency value, TFloatFormat format, int digits, const TFormatSettings& fs)
{
    auto make = [&](int decimals) { return decimal_text::fromCurrency(value.Val, decimals); };
    return formatRec(make, format, 19, digits, fs);
}

AnsiString CurrToStrF(Currency value, TFloatFormat format, int digits)
{
    return CurrToStrF(value, format, digits, FormatSettings);
}

AnsiString CurrToStr(Currency value, const TFormatSettings& fs) { return CurrToStrF(value, ffGeneral, 0, fs); }
AnsiString CurrToStr(Currency value) { return CurrToStr(value, FormatSettings); }

bool TryStrToCurr(const AnsiString& s, Currency& value, const TFormatSettings& fs)
{
    decimal_text::NumberText n;
    int64_t raw;
    if (!decimal_text::scanNumber(s.str(), fs.DecimalSeparator, n) || !decimal_text::toScaled(n, 4, raw)) return false;
    value = Currency::FromRaw(raw);
    return true;
}

bool TryStrToCurr(const AnsiString& s, Currency& value) { return TryStrToCurr(s, value, FormatSettings); }

Currency StrToCurr(const AnsiString& s, const TFormatSettings& fs)
{
    Currency c;
    if (!TryStrToCurr(s, c, fs)) invalidFloat(s);
    return c;
}

Currency StrToCurr(const AnsiString& s) { return StrToCurr(s, FormatSettings); }

Currency StrToCurrDef(const AnsiString& s, Currency def, const TFormatSettings& fs)
{
    Currency c;
    return TryStrToCurr(s, c, fs) ? c : def;
}

Currency StrToCurrDef(const AnsiString& s, Currency def) { return StrToCurrDef(s, def, FormatSettings); }

// ---------------------------------------------------------------------------------------
// Booleans

AnsiString BoolToStr(bool value, bool useBoolStrs)
{
    if (useBoolStrs) return value ? "True" : "False";
    return value ? "-1" : "0";
}

namespace {
bool sameAsciiText(const std::string& a, const char* b)
{
    size_t n = std::strlen(b);
    if (a.size() != n) return false;
    for (size_t i = 0; i < n; ++i) {
        char x = a[i], y = b[i];
        if (x >= 'a' && x <= 'z') x = char(x - 32);
        if (y >= 'a' && y <= 'z') y = char(y - 32);
        if (x != y) return false;
    }
    return true;
}
}  // namespace

bool TryStrToBool(const AnsiString& s, bool& value)
{
    double d;
    if (TryStrToFloat(s, d)) {
        value = d != 0;
        return true;
    }
    if (sameAsciiText(s.str(), "True")) {
        value = true;
        return true;
    }
    if (sameAsciiText(s.str(), "False")) {
        value = false;
        return true;
    }
    return false;
}

bool StrToBool(const AnsiString& s)
{
    bool b;
    if (!TryStrToBool(s, b)) throw EConvertError("'" + s + "' is not a valid boolean value");
    return b;
}

bool StrToBoolDef(const AnsiString& s, bool def)
{
    bool b;
    return TryStrToBool(s, b) ? b : def;
}
