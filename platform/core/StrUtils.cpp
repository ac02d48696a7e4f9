#include "platform/core/StrUtils.h"

#include "platform/core/Exceptions.h"

#include <cstring>

// ---------------------------------------------------------------------------------------
// Case mapping without the C library's locale: one table for the scripts whose letters
// come in simple pairs.

namespace {

// A block where lower = upper + delta for every letter.
struct ShiftRange {
    uint32_t lowerFirst, lowerLast;
    int32_t toUpper;
};
constexpr ShiftRange kShifts[] = {
    {0x0061, 0x007A, -32},  {0x00E0, 0x00F6, -32},  {0x00F8, 0x00FE, -32}, {0x03AD, 0x03AF, -37},
    {0x03B1, 0x03C1, -32},  {0x03C3, 0x03CB, -32},  {0x03CD, 0x03CE, -63}, {0x0430, 0x044F, -32},
    {0x0450, 0x045F, -80},  {0x0561, 0x0586, -48},  {0xFF41, 0xFF5A, -32},
};

// A block of alternating upper and lower letters, starting with an upper one.
struct PairRange {
    uint32_t first, last;
};
constexpr PairRange kPairs[] = {
    {0x0100, 0x012F}, {0x0132, 0x0137}, {0x0139, 0x0148}, {0x014A, 0x0177}, {0x0179, 0x017E},
    {0x0460, 0x0481}, {0x048A, 0x04BF}, {0x04C1, 0x04CE}, {0x04D0, 0x052F}, {0x1E00, 0x1E95},
    {0x1EA0, 0x1EFF},
};

// Letters outside any block: {lower, upper}.
struct Single {
    uint32_t lower, upper;
};
constexpr Single kSingles[] = {{0x00FF, 0x0178}, {0x03AC, 0x0386}, {0x03CC, 0x038C}, {0x04CF, 0x04C0}};
// One-way mappings: dotless i, long s and final sigma have no lower partner of their own,
// capital I with dot none of its own upper.
constexpr Single kUpperOnly[] = {{0x0131, 0x0049}, {0x017F, 0x0053}, {0x03C2, 0x03A3}};
constexpr Single kLowerOnly[] = {{0x0069, 0x0130}};

uint32_t toUpperCp(uint32_t c)
{
    if (c < 0x80) return (c >= 'a' && c <= 'z') ? c - 32 : c;
    for (const auto& r : kShifts)
        if (c >= r.lowerFirst && c <= r.lowerLast) return uint32_t(int32_t(c) + r.toUpper);
    for (const auto& r : kPairs)
        if (c >= r.first && c <= r.last) return ((c - r.first) & 1) ? c - 1 : c;
    for (const auto& s : kSingles)
        if (c == s.lower) return s.upper;
    for (const auto& s : kUpperOnly)
        if (c == s.lower) return s.upper;
    return c;
}

uint32_t toLowerCp(uint32_t c)
{
    if (c < 0x80) return (c >= 'A' && c <= 'Z') ? c + 32 : c;
    for (const auto& r : kShifts) {
        uint32_t first = uint32_t(int32_t(r.lowerFirst) + r.toUpper), last = uint32_t(int32_t(r.lowerLast) + r.toUpper);
        if (c >= first && c <= last) return uint32_t(int32_t(c) - r.toUpper);
    }
    for (const auto& r : kPairs)
        if (c >= r.first && c <= r.last) return ((c - r.first) & 1) ? c : c + 1;
    for (const auto& s : kSingles)
        if (c == s.upper) return s.lower;
    for (const auto& s : kLowerOnly)
        if (c == s.upper) return s.lower;
    return c;
}

// Decodes one UTF-8 sequence at s[i]; a malformed byte stands for itself (len 1, cp = byte
// value tagged so that it never matches a letter).
uint32_t decodeAt(const std::string& s, size_t i, size_t& len)
{
    unsigned char b0 = (unsigned char)s[i];
    len = 1;
    if (b0 < 0x80) return b0;
    int extra = (b0 & 0xE0) == 0xC0 ? 1 : (b0 & 0xF0) == 0xE0 ? 2 : (b0 & 0xF8) == 0xF0 ? 3 : -1;
    if (extra < 0 || i + size_t(extra) >= s.size()) return 0x80000000u | b0;
    uint32_t cp = b0 & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
        unsigned char b = (unsigned char)s[i + size_t(k)];
        if ((b & 0xC0) != 0x80) return 0x80000000u | b0;
        cp = (cp << 6) | (b & 0x3F);
    }
    static constexpr uint32_t kMin[] = {0, 0x80, 0x800, 0x10000};
    if (cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0x80000000u | b0;
    len = size_t(extra) + 1;
    return cp;
}

void encode(std::string& out, uint32_t cp)
{
    if (cp & 0x80000000u) {
        out += char(cp & 0xFF);
    } else if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xF0 | (cp >> 18));
        out += char(0x80 | ((cp >> 12) & 0x3F));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
}

template <class Map>
AnsiString mapUtf8(const AnsiString& s, Map map)
{
    const std::string& in = s.str();
    std::string out;
    out.reserve(in.size());
    for (size_t i = 0; i < in.size();) {
        size_t len;
        uint32_t cp = decodeAt(in, i, len);
        encode(out, (cp & 0x80000000u) ? cp : map(cp));
        i += len;
    }
    return AnsiString(std::move(out));
}

char asciiUpper(char c) { return (c >= 'a' && c <= 'z') ? char(c - 32) : c; }
char asciiLower(char c) { return (c >= 'A' && c <= 'Z') ? char(c + 32) : c; }

int sign(int v) { return v < 0 ? -1 : (v > 0 ? 1 : 0); }

// Length in bytes of a case-insensitive match of pat at s[pos], or npos.
size_t matchIgnoringCase(const std::string& s, size_t pos, const std::string& pat)
{
    size_t i = pos, j = 0;
    while (j < pat.size()) {
        if (i >= s.size()) return std::string::npos;
        size_t li, lj;
        uint32_t a = decodeAt(s, i, li), b = decodeAt(pat, j, lj);
        if (a != b && ((a | b) & 0x80000000u || toUpperCp(a) != toUpperCp(b))) return std::string::npos;
        i += li;
        j += lj;
    }
    return i - pos;
}

}  // namespace

AnsiString AnsiUpperCase(const AnsiString& s) { return mapUtf8(s, toUpperCp); }
AnsiString AnsiLowerCase(const AnsiString& s) { return mapUtf8(s, toLowerCp); }

AnsiString UpperCase(const AnsiString& s)
{
    std::string r = s.str();
    for (char& c : r) c = asciiUpper(c);
    return AnsiString(std::move(r));
}

AnsiString LowerCase(const AnsiString& s)
{
    std::string r = s.str();
    for (char& c : r) c = asciiLower(c);
    return AnsiString(std::move(r));
}

char UpCase(char c) { return asciiUpper(c); }

// ---------------------------------------------------------------------------------------
// Trimming and comparing

namespace {
bool isTrimmed(char c) { return (unsigned char)c <= ' '; }
}  // namespace

AnsiString TrimLeft(const AnsiString& s)
{
    const std::string& r = s.str();
    size_t b = 0;
    while (b < r.size() && isTrimmed(r[b])) ++b;
    return AnsiString(r.substr(b));
}

AnsiString TrimRight(const AnsiString& s)
{
    const std::string& r = s.str();
    size_t e = r.size();
    while (e > 0 && isTrimmed(r[e - 1])) --e;
    return AnsiString(r.substr(0, e));
}

AnsiString Trim(const AnsiString& s) { return TrimLeft(TrimRight(s)); }

int CompareStr(const AnsiString& a, const AnsiString& b) { return sign(a.str().compare(b.str())); }
int AnsiCompareStr(const AnsiString& a, const AnsiString& b) { return CompareStr(a, b); }
bool AnsiSameStr(const AnsiString& a, const AnsiString& b) { return a == b; }

int CompareText(const AnsiString& a, const AnsiString& b)
{
    const std::string &x = a.str(), &y = b.str();
    size_t n = std::min(x.size(), y.size());
    for (size_t i = 0; i < n; ++i) {
        unsigned char c1 = (unsigned char)asciiUpper(x[i]), c2 = (unsigned char)asciiUpper(y[i]);
        if (c1 != c2) return c1 < c2 ? -1 : 1;
    }
    return x.size() == y.size() ? 0 : (x.size() < y.size() ? -1 : 1);
}

bool SameText(const AnsiString& a, const AnsiString& b) { return SameAsciiText(a.str(), b.str()); }

bool SameAsciiText(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (asciiUpper(a[i]) != asciiUpper(b[i])) return false;
    return true;
}

int AnsiCompareText(const AnsiString& a, const AnsiString& b)
{
    const std::string &x = a.str(), &y = b.str();
    size_t i = 0, j = 0;
    while (i < x.size() && j < y.size()) {
        size_t li, lj;
        uint32_t c1 = decodeAt(x, i, li), c2 = decodeAt(y, j, lj);
        // Malformed bytes sort by their byte value, after every character.
        uint32_t u1 = (c1 & 0x80000000u) ? c1 : toUpperCp(c1);
        uint32_t u2 = (c2 & 0x80000000u) ? c2 : toUpperCp(c2);
        if (u1 != u2) return u1 < u2 ? -1 : 1;
        i += li;
        j += lj;
    }
    bool xEnd = i >= x.size(), yEnd = j >= y.size();
    return xEnd && yEnd ? 0 : (xEnd ? -1 : 1);
}

bool AnsiSameText(const AnsiString& a, const AnsiString& b) { return AnsiCompareText(a, b) == 0; }

int StrLIComp(const char* a, const char* b, size_t maxLen)
{
    if (!a) a = "";
    if (!b) b = "";
    for (size_t i = 0; i < maxLen; ++i) {
        unsigned char c1 = (unsigned char)asciiUpper(a[i]), c2 = (unsigned char)asciiUpper(b[i]);
        if (c1 != c2) return c1 < c2 ? -1 : 1;
        if (c1 == 0) return 0;
    }
    return 0;
}

AnsiString StringOfChar(char c, int count) { return AnsiString(std::string(count > 0 ? size_t(count) : 0, c)); }

// ---------------------------------------------------------------------------------------
// Searching and replacing

int PosEx(const AnsiString& sub, const AnsiString& s, int offset)
{
    if (sub.IsEmpty() || offset < 1 || offset > s.Length()) return 0;
    size_t p = s.str().find(sub.str(), size_t(offset - 1));
    return p == std::string::npos ? 0 : int(p) + 1;
}

int AnsiPos(const AnsiString& sub, const AnsiString& s) { return PosEx(sub, s, 1); }

int LastDelimiter(const AnsiString& delimiters, const AnsiString& s)
{
    size_t p = s.str().find_last_of(delimiters.str());
    return p == std::string::npos ? 0 : int(p) + 1;
}

bool IsDelimiter(const AnsiString& delimiters, const AnsiString& s, int index)
{
    if (index < 1 || index > s.Length()) return false;
    return delimiters.str().find(s.str()[size_t(index - 1)]) != std::string::npos;
}

AnsiString StringReplace(const AnsiString& s, const AnsiString& oldPattern, const AnsiString& newPattern,
                         TReplaceFlags flags)
{
    const std::string& in = s.str();
    const std::string& pat = oldPattern.str();
    if (pat.empty()) return s;
    const bool all = flags.Contains(rfReplaceAll);
    const bool ic = flags.Contains(rfIgnoreCase);
    std::string out;
    size_t i = 0;
    while (i < in.size()) {
        size_t len = ic ? matchIgnoringCase(in, i, pat) : (in.compare(i, pat.size(), pat) == 0 ? pat.size() : std::string::npos);
        if (len == std::string::npos) {
            out += in[i++];
            continue;
        }
        out += newPattern.str();
        i += len;
        if (!all) {
            out.append(in, i, std::string::npos);
            break;
        }
    }
    return AnsiString(std::move(out));
}

// ---------------------------------------------------------------------------------------
// Quoting

AnsiString AnsiQuotedStr(const AnsiString& s, char quote)
{
    std::string r(1, quote);
    for (char c : s.str()) {
        r += c;
        if (c == quote) r += c;
    }
    r += quote;
    return AnsiString(std::move(r));
}

AnsiString QuotedStr(const AnsiString& s) { return AnsiQuotedStr(s, '\''); }

AnsiString AnsiExtractQuotedStr(const char*& p, char quote)
{
    if (!p || *p != quote) return AnsiString();
    const char* q = p + 1;
    std::string r;
    while (*q) {
        if (*q == quote) {
            if (q[1] == quote) {
                r += quote;
                q += 2;
                continue;
            }
            ++q;
            break;
        }
        r += *q++;
    }
    p = q;
    return AnsiString(std::move(r));
}

AnsiString AnsiDequotedStr(const AnsiString& s, char quote)
{
    const std::string& r = s.str();
    if (r.size() < 2 || r.front() != quote || r.back() != quote) return s;
    const char* p = s.c_str();
    AnsiString inner = AnsiExtractQuotedStr(p, quote);
    // A quote inside that is not doubled ends the text early: then it was not one quoted text.
    return *p == '\0' ? inner : s;
}

// ---------------------------------------------------------------------------------------
// File names

namespace {
constexpr char kDelim = '/';

size_t nameStart(const std::string& f)
{
    size_t p = f.rfind(kDelim);
    return p == std::string::npos ? 0 : p + 1;
}

// Index of the extension's "." in the name part, or npos.
size_t extDot(const std::string& f)
{
    size_t dot = f.rfind('.');
    return (dot == std::string::npos || dot < nameStart(f)) ? std::string::npos : dot;
}
}  // namespace

AnsiString ExtractFileExt(const AnsiString& fileName)
{
    size_t dot = extDot(fileName.str());
    return dot == std::string::npos ? AnsiString() : AnsiString(fileName.str().substr(dot));
}

AnsiString ExtractFileName(const AnsiString& fileName) { return AnsiString(fileName.str().substr(nameStart(fileName.str()))); }

AnsiString ExtractFilePath(const AnsiString& fileName) { return AnsiString(fileName.str().substr(0, nameStart(fileName.str()))); }

AnsiString ExtractFileDir(const AnsiString& fileName)
{
    const std::string& f = fileName.str();
    size_t n = nameStart(f);  // one past the last "/"
    // Drop that "/" unless it is the root's or follows another "/".
    if (n > 1 && f[n - 2] != kDelim) --n;
    return AnsiString(f.substr(0, n));
}

AnsiString ChangeFileExt(const AnsiString& fileName, const AnsiString& extension)
{
    const std::string& f = fileName.str();
    size_t dot = extDot(f);
    return AnsiString(f.substr(0, dot == std::string::npos ? f.size() : dot) + extension.str());
}

AnsiString IncludeTrailingPathDelimiter(const AnsiString& s)
{
    if (s.IsEmpty() || s.str().back() == kDelim) return s;
    return s + kDelim;
}

AnsiString ExcludeTrailingPathDelimiter(const AnsiString& s)
{
    const std::string& r = s.str();
    if (r.size() > 1 && r.back() == kDelim) return AnsiString(r.substr(0, r.size() - 1));
    return s;
}

// ---------------------------------------------------------------------------------------
// Format

namespace {

struct FormatState {
    const AnsiString& format;
    const TVarRec* args;
    int count;
    int next = 0;

    [[noreturn]] void invalid() const
    {
        throw EConvertError("Format '" + format + "' invalid or incompatible with argument");
    }
    const TVarRec& take()
    {
        if (next < 0 || next >= count) throw EConvertError("No argument for format '" + format + "'");
        return args[next++];
    }
    static bool isInteger(const TVarRec& a)
    {
        return a.kind() == TVarRec::vtInteger || a.kind() == TVarRec::vtInt64 || a.kind() == TVarRec::vtUInt64;
    }
    int takeInt()
    {
        const TVarRec& a = take();
        if (!isInteger(a)) invalid();
        return int(a.integer());
    }
};

std::string zeroPadded(std::string digits, int precision)
{
    if (precision > 0 && int(digits.size()) < precision) digits.insert(0, size_t(precision) - digits.size(), '0');
    return digits;
}

std::string formatOne(char type, const TVarRec& a, int prec, FormatState& st, const TFormatSettings& fs)
{
    const bool isInt = FormatState::isInteger(a);
    const bool isFloat = a.kind() == TVarRec::vtExtended || a.kind() == TVarRec::vtCurrency;
    switch (type) {
    case 'd': {
        if (!isInt) st.invalid();
        if (a.kind() == TVarRec::vtUInt64) return zeroPadded(std::to_string(uint64_t(a.integer())), prec);
        int64_t v = a.integer();
        std::string mag = std::to_string(v < 0 ? 0ull - uint64_t(v) : uint64_t(v));
        return (v < 0 ? "-" : "") + zeroPadded(mag, prec);
    }
    case 'u': {
        if (!isInt) st.invalid();
        uint64_t v = a.kind() == TVarRec::vtInteger ? uint64_t(uint32_t(a.integer())) : uint64_t(a.integer());
        return zeroPadded(std::to_string(v), prec);
    }
    case 'x': {
        if (!isInt) st.invalid();
        AnsiString h = a.kind() == TVarRec::vtInteger ? IntToHex(int(a.integer()), 0) : IntToHex((long long)a.integer(), 0);
        return zeroPadded(h.str(), prec);
    }
    case 'p': {
        if (a.kind() != TVarRec::vtPointer) st.invalid();
        return IntToHex((long long)(uintptr_t)a.pointer(), int(2 * sizeof(void*))).str();
    }
    case 's': {
        if (a.kind() != TVarRec::vtString && a.kind() != TVarRec::vtChar) st.invalid();
        std::string_view t = a.text();
        if (prec >= 0 && size_t(prec) < t.size()) t = t.substr(0, size_t(prec));
        return std::string(t);
    }
    case 'e': case 'f': case 'g': case 'n': case 'm': {
        if (!isFloat) st.invalid();
        TFloatFormat ff;
        int precision = 18, digits = prec;
        switch (type) {
        case 'e': ff = ffExponent; precision = prec < 0 ? 15 : prec; digits = 3; break;
        case 'g': ff = ffGeneral; precision = prec < 0 ? 15 : prec; digits = 0; break;
        case 'f': ff = ffFixed; if (digits < 0) digits = 2; break;
        case 'n': ff = ffNumber; if (digits < 0) digits = 2; break;
        default: ff = ffCurrency; if (digits < 0) digits = fs.CurrencyDecimals; break;
        }
        if (a.kind() == TVarRec::vtCurrency && ff != ffExponent && ff != ffGeneral)
            return CurrToStrF(Currency::FromRaw(a.integer()), ff, digits, fs).str();
        double v = a.kind() == TVarRec::vtCurrency ? Currency::FromRaw(a.integer()).ToDouble() : a.floating();
        return FloatToStrF(v, ff, precision, digits, fs).str();
    }
    default:
        st.invalid();
    }
}

}  // namespace

AnsiString FormatArgs(const AnsiString& format, const TVarRec* args, int count, const TFormatSettings& fs)
{
    const std::string& f = format.str();
    FormatState st{format, args, count};
    std::string out;
    size_t i = 0;
    auto digit = [&] { return i < f.size() && f[i] >= '0' && f[i] <= '9'; };
    // A number or "*" at i; false when there is neither.
    auto readNumber = [&](int& v) {
        if (i < f.size() && f[i] == '*') {
            ++i;
            v = st.takeInt();
            return true;
        }
        if (!digit()) return false;
        v = 0;
        while (digit()) {
            if (v < 100000) v = v * 10 + (f[i] - '0');
            ++i;
        }
        return true;
    };
    while (i < f.size()) {
        size_t pct = f.find('%', i);
        if (pct == std::string::npos) {
            out.append(f, i, std::string::npos);
            break;
        }
        out.append(f, i, pct - i);
        i = pct + 1;
        if (i < f.size() && f[i] == '%') {
            out += '%';
            ++i;
            continue;
        }
        int n = 0, width = -1, prec = -1;
        bool left = false;
        bool haveNumber = readNumber(n);
        if (haveNumber && i < f.size() && f[i] == ':') {
            st.next = n;
            ++i;
            haveNumber = false;
        }
        if (haveNumber) {
            width = n;
        } else {
            if (i < f.size() && f[i] == '-') {
                left = true;
                ++i;
            }
            if (readNumber(n)) width = n;
        }
        if (i < f.size() && f[i] == '.') {
            ++i;
            prec = readNumber(n) ? n : 0;
        }
        if (i >= f.size()) st.invalid();
        char type = f[i++];
        if (type >= 'A' && type <= 'Z') type = char(type + 32);
        if (!std::strchr("duefgnmpsx", type)) st.invalid();
        std::string piece = formatOne(type, st.take(), prec, st, fs);
        if (width > int(piece.size())) {
            size_t pad = size_t(width) - piece.size();
            if (left) piece.append(pad, ' ');
            else piece.insert(0, pad, ' ');
        }
        out += piece;
    }
    return AnsiString(std::move(out));
}

AnsiString Utf16ToUtf8(std::u16string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        uint32_t u = text[i];
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            u = 0x10000 + ((u - 0xD800) << 10) + (uint32_t(text[++i]) - 0xDC00);
        } else if (u >= 0xD800 && u <= 0xDFFF) {
            u = 0xFFFD;
        }
        encode(out, u);
    }
    return AnsiString(std::move(out));
}
