// Tokens, trimming, numbers, truth values, chance and intervals.
#include "util/Hxutils.h"

#include "platform/core/Clock.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <locale.h>

namespace {

bool isTrimSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Index of the first (or last) separator outside double quotes, npos when none.
size_t findOutsideQuotes(const std::string& text, char separator, bool fromEnd)
{
    bool quoted = false;
    if (fromEnd) {
        for (size_t i = text.size(); i-- > 0;) {
            if (text[i] == '"') quoted = !quoted;
            else if (text[i] == separator && !quoted) return i;
        }
    } else {
        for (size_t i = 0; i < text.size(); ++i) {
            if (text[i] == '"') quoted = !quoted;
            else if (text[i] == separator && !quoted) return i;
        }
    }
    return std::string::npos;
}

bool popToken(std::string& text, std::string& token, char separator, bool fromEnd)
{
    token.clear();
    if (text.empty()) return false;
    const size_t i = findOutsideQuotes(text, separator, fromEnd);
    if (i == std::string::npos) {
        token = text;
        text.clear();
    } else if (fromEnd) {
        token = text.substr(i + 1);
        text.resize(i);
    } else {
        token = text.substr(0, i);
        text.erase(0, i + 1);
    }
    HX_Trim(token);
    HX_Trim(text);
    return true;
}

const char* skipCSpace(const char* p)
{
    while (*p == ' ' || (*p >= '\t' && *p <= '\r')) ++p;
    return p;
}

locale_t cLocale()
{
    static const locale_t loc = newlocale(LC_ALL_MASK, "C", locale_t(0));
    return loc;
}

}  // namespace

bool HX_PopFirstToken(std::string& text, std::string& token, char separator)
{
    return popToken(text, token, separator, false);
}

bool HX_PopLastToken(std::string& text, std::string& token, char separator)
{
    return popToken(text, token, separator, true);
}

void HX_Trim(std::string& text)
{
    size_t end = text.size();
    while (end > 0 && isTrimSpace(text[end - 1])) --end;
    size_t start = 0;
    while (start < end && isTrimSpace(text[start])) ++start;
    text = text.substr(start, end - start);
}

std::string HX_LowerCase(std::string text)
{
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return text;
}

int HX_ReplaceAll(std::string& text, const std::string& find, const std::string& replacement, bool skipEscaped)
{
    if (find.empty()) return 0;
    const bool escapable = skipEscaped && find[0] == '\\';
    // Built anew rather than replaced in place: each replacement would move the rest of a long
    // text again.
    std::string out;
    size_t copied = 0;
    int count = 0;
    size_t pos = text.find(find);
    while (pos != std::string::npos) {
        // The character before, as it stands after the replacements made so far.
        const bool right = pos == copied;  // right after the last replacement (or the start)
        const bool escaped = right ? !out.empty() && out.back() == '\\' : text[pos - 1] == '\\';
        if (escapable && escaped) {
            pos = text.find(find, pos + 1);
            continue;
        }
        out.append(text, copied, pos - copied);
        out += replacement;
        copied = pos + find.size();
        ++count;
        pos = text.find(find, copied);
    }
    if (count == 0) return 0;
    out.append(text, copied, std::string::npos);
    text.swap(out);
    return count;
}

int HX_StrToIntSafe(const char* text)
{
    if (!text) return 0;
    const char* p = skipCSpace(text);
    bool negative = false;
    if (*p == '+' || *p == '-') negative = *p++ == '-';
    int64_t value = 0;
    for (; *p >= '0' && *p <= '9'; ++p) {
        value = value * 10 + (*p - '0');
        if (value > int64_t(INT_MAX) + 1) value = int64_t(INT_MAX) + 1;  // saturated; keep reading digits
    }
    if (negative) return int(-value);
    return value > INT_MAX ? INT_MAX : int(value);
}

double HX_StrToFloatSafe(const char* text)
{
    if (!text) return 0;
    return strtod_l(text, nullptr, cLocale());
}

bool HX_StrToBool(const char* text)
{
    if (!text) return false;
    const std::string s = text;
    if (s == "true" || s == "True" || s == "TRUE") return true;
    if (s == "false" || s == "False" || s == "FALSE") return false;
    return HX_StrToIntSafe(text) > 0;
}

int HX_NumberOrPercent(const char* text, int reference)
{
    if (!text || !*text) return 0;
    std::string s = text;
    if (s.back() != '%') return HX_StrToIntSafe(text);
    s.pop_back();
    if (s.size() > 255) s.resize(255);
    const double v = HX_StrToFloatSafe(s.c_str());
    // reference * v / 100 rather than reference * (0.01 * v): 0.01 * 29 * 100 is 28.999...
    const double r = std::trunc(double(reference) * v / 100.0);
    if (!(r > double(INT_MIN))) return r != r ? 0 : INT_MIN;
    return r >= double(INT_MAX) ? INT_MAX : int(r);
}

std::string HX_IntToTextPadded(int value, int width)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%0*d", width < 0 ? 0 : (width > 40 ? 40 : width), value);
    return buf;
}

std::string HX_UIntToText(int32_t value)
{
    return std::to_string(uint32_t(value));
}

int HX_Sign(int value) { return value > 0 ? 1 : (value < 0 ? -1 : 0); }
int HX_MaxInt(int a, int b) { return a > b ? a : b; }
int HX_AbsInt(int value) { return value < 0 ? int(0u - unsigned(value)) : value; }  // INT_MIN stays
double HX_AbsDouble(double value) { return std::fabs(value); }

namespace {
bool randomSeeded = false;
uint32_t randomState = 0;

// The 15-bit linear congruential generator of the C runtime the design assumes.
int nextRandom15()
{
    randomState = randomState * 214013u + 2531011u;
    return int((randomState >> 16) & 0x7FFF);
}
}  // namespace

int HX_RandomInRange(int low, int high)
{
    if (!randomSeeded) {
        randomState = uint32_t(std::time(nullptr));
        randomSeeded = true;
    }
    const double r = nextRandom15();
    return low + int(std::trunc(double(high - low) * (r / 32768.0) + 0.5));
}

void HX_SeedRandom(uint32_t seed)
{
    randomState = seed;
    randomSeeded = true;
}

bool HX_ClockIntervalElapsed(int64_t& last, int64_t interval)
{
    const int64_t now = int64_t(GetTickCount64());
    if (interval >= now - last) return false;
    last = now;
    return true;
}
