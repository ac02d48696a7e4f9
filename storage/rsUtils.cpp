#include "storage/rsUtils.h"

#include "storage/rsConst.h"

#include "platform/core/AppRegistry.h"
#include "platform/core/Component.h"
#include "platform/core/DataModule.h"
#include "platform/core/DateUtils.h"
#include "platform/core/StrUtils.h"
#include "platform/core/SysUtils.h"

#include <cmath>
#include <cstring>
#include <string>

const char RSHexDigits[] = "0123456789ABCDEF";
const char RSBase64Digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
AnsiString RSHexStrLineSeparator = "\r\n";
int RSHexStrStartOffset = 0;
bool RSHexStrCompact = false;

// ---- errors -----------------------------------------------------------------------------

const char* rsErrorPrefix(TrsErrorGroup group) {
    switch (group) {
    case egGetKeyValue: return SrsGetKeyValueError;
    case egXMLParser: return SrsXMLParserError;
    case egSetKeyValue: return SrsSetKeyValueError;
    case egSearchPrepare: return SrsSearchPrepareError;
    case egSearch: return SrsSearchError;
    case egRegData: return SrsRegDataError;
    case egLoadData:
    case egCommon: break;
    }
    return SrsCommonError;
}

void rsError(TrsErrorGroup group, const AnsiString& text) {
    throw TrsException(AnsiString(rsErrorPrefix(group)) + " " + text);
}

// ---- names and comparison ---------------------------------------------------------------

AnsiString GetNameBetweenSeparators(const AnsiString& text, int& pos) {
    const int len = text.Length();
    if (pos < 1) pos = 1;
    if (pos > len) {
        pos = len + 1;
        return AnsiString();
    }
    const char* s = text.c_str();
    int end = pos;
    while (end <= len && !IsSectionSeparator(s[end - 1])) ++end;
    AnsiString name(s + pos - 1, end - pos);
    pos = end;
    return name;
}

namespace {

inline unsigned char FoldUpper(unsigned char c) { return (c >= 'a' && c <= 'z') ? c - 32 : c; }

template <class Ch>
int Digit(Ch c) {
    if (c >= '0' && c <= '9') return int(c - '0');
    if (c >= 'A' && c <= 'F') return int(c - 'A' + 10);
    if (c >= 'a' && c <= 'f') return int(c - 'a' + 10);
    return -1;
}

template <class Ch>
int ClassifyNumber(const Ch* text, int length, Ch decimalSeparator) {
    int digits = 0;
    bool separator = false;
    bool negative = false;
    int firstDigit = 0;
    for (int i = 0; i < length; ++i) {
        const Ch c = text[i];
        if (c >= '0' && c <= '9') {
            ++digits;
        } else if ((c == '+' || c == '-') && i == 0) {
            negative = c == '-';
            firstDigit = 1;
        } else if (c == decimalSeparator && !separator) {
            separator = true;
        } else {
            return dvNone;
        }
    }
    if (digits == 0) return dvNone;
    if (separator) return dvFloat;
    if (digits < 10) return dvInteger;
    if (digits >= 20) return dvNone;
    auto notGreater = [&](const char* limit) {
        for (int i = 0; i < digits; ++i) {
            const int a = int(text[firstDigit + i]);
            const int b = static_cast<unsigned char>(limit[i]);
            if (a != b) return a < b;
        }
        return true;
    };
    if (digits == 10) return notGreater(negative ? "2147483648" : "2147483647") ? dvInteger : dvInt64;
    if (digits < 19) return dvInt64;
    return notGreater(negative ? "9223372036854775808" : "9223372036854775807") ? dvInt64 : dvNone;
}

template <class Ch>
bool ReadHexPairs(const Ch* text, int count, AnsiString& bytes) {
    std::string out;
    out.reserve(size_t(count / 2));
    for (int i = 0; i < count; ++i) {
        const Ch c = text[i];
        if (c == '\r' || c == '\n' || c == ' ' || c == ',' || c == '\\') continue;
        const int hi = Digit(c);
        const int lo = i + 1 < count ? Digit(text[i + 1]) : -1;
        if (hi < 0 || lo < 0) {
            bytes = AnsiString();
            return false;
        }
        out.push_back(char(hi * 16 + lo));
        ++i;
    }
    bytes = AnsiString(std::move(out));
    return true;
}

}  // namespace

int RSLCompareText(std::string_view a, std::string_view b) {
    const size_t n = a.size() < b.size() ? a.size() : b.size();
    for (size_t i = 0; i < n; ++i) {
        if (a[i] == b[i]) continue;
        const int ca = FoldUpper(static_cast<unsigned char>(a[i]));
        const int cb = FoldUpper(static_cast<unsigned char>(b[i]));
        if (ca != cb) return ca - cb;
    }
    return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

int RSLCompareStrLI(const char* a, const char* b, int count) {
    return count <= 0 ? 0 : StrLIComp(a, b, size_t(count));
}

AnsiString RSLQuoteStr(const AnsiString& text) {
    if (text.IsEmpty()) return text;
    std::string out;
    out.reserve(size_t(text.Length()) + 2);
    out += '"';
    out += text.str();
    out += '"';
    return AnsiString(std::move(out));
}

// ---- numbers ----------------------------------------------------------------------------

int IsDigitValue(const char* text, int length, char decimalSeparator) {
    return ClassifyNumber<char>(text, length, decimalSeparator);
}

int IsDigitValue(const char* text, int length) { return IsDigitValue(text, length, FormatSettings.DecimalSeparator); }

int IsDigitValueW(const char16_t* text, int length) {
    return ClassifyNumber<char16_t>(text, length, char16_t(static_cast<unsigned char>(FormatSettings.DecimalSeparator)));
}

double RsNewStrToFloat(const AnsiString& text) {
    AnsiString s = text;
    const char sep = FormatSettings.DecimalSeparator;
    if (sep == '.' || sep == ',') {
        const char other = sep == '.' ? ',' : '.';
        for (char& c : s.str())
            if (c == other) c = sep;
    }
    return StrToFloat(s, FormatSettings);
}

// ---- hex --------------------------------------------------------------------------------

AnsiString HexText(const void* bytes, int count, const AnsiString& lineSeparator, int startOffset, bool compact) {
    const auto* p = static_cast<const unsigned char*>(bytes);
    std::string out;
    if (count <= 0) return AnsiString();
    if (compact) {
        out.resize(size_t(count) * 2);
        for (int i = 0; i < count; ++i) {
            out[size_t(i) * 2] = RSHexDigits[p[i] >> 4];
            out[size_t(i) * 2 + 1] = RSHexDigits[p[i] & 15];
        }
        return AnsiString(std::move(out));
    }
    // The line width counts from the separator's CR; a continued line starts with what
    // follows the separator's LF.
    const int limit = 77 - (lineSeparator.Pos("\r") - 1);
    const int restart = lineSeparator.Length() - lineSeparator.Pos("\n") + 1;
    out.reserve(size_t(count) * 3 + size_t(count / 25 + 1) * size_t(lineSeparator.Length()));
    int column = startOffset + 1;
    for (int i = 0; i < count; ++i) {
        out += RSHexDigits[p[i] >> 4];
        out += RSHexDigits[p[i] & 15];
        if (i == count - 1) break;
        out += ',';
        column += 3;
        if (column > limit && count - 1 - i >= 2) {
            out += lineSeparator.str();
            column = restart;
        }
    }
    return AnsiString(std::move(out));
}

void BinBufToHexStr(const void* bytes, int count, AnsiString& text) {
    text = HexText(bytes, count, RSHexStrLineSeparator, RSHexStrStartOffset, RSHexStrCompact);
    RSHexStrStartOffset = 0;
    RSHexStrCompact = false;
}

bool HexStrToBinBuf(const char* text, int count, AnsiString& bytes) { return ReadHexPairs<char>(text, count, bytes); }

bool HexStrWToBinBuf(const char16_t* text, int count, AnsiString& bytes) {
    return ReadHexPairs<char16_t>(text, count, bytes);
}

bool IsHexStrW(const char16_t* text, int count) {
    int digits = 0;
    int commas = 0;
    for (int i = 0; i < count; ++i) {
        const char16_t c = text[i];
        if (Digit(c) >= 0) ++digits;
        else if (c == ',') ++commas;
        else if (c != '\r' && c != '\n') return false;
    }
    if (commas == 0) return digits >= 2;
    return commas < digits && digits < 5 * commas;
}

// ---- Base64 -----------------------------------------------------------------------------

void StrToBase64(const void* bytes, int count, AnsiString& text) {
    const auto* p = static_cast<const unsigned char*>(bytes);
    std::string out;
    if (count > 0) out.reserve(size_t(count) / 3 * 4 + 4);
    int i = 0;
    for (; i + 3 <= count; i += 3) {
        const uint32_t v = uint32_t(p[i]) << 16 | uint32_t(p[i + 1]) << 8 | p[i + 2];
        out += RSBase64Digits[v >> 18];
        out += RSBase64Digits[(v >> 12) & 63];
        out += RSBase64Digits[(v >> 6) & 63];
        out += RSBase64Digits[v & 63];
    }
    const int rest = count - i;
    if (rest == 1) {
        const uint32_t v = uint32_t(p[i]) << 16;
        out += RSBase64Digits[v >> 18];
        out += RSBase64Digits[(v >> 12) & 63];
    } else if (rest == 2) {
        const uint32_t v = uint32_t(p[i]) << 16 | uint32_t(p[i + 1]) << 8;
        out += RSBase64Digits[v >> 18];
        out += RSBase64Digits[(v >> 12) & 63];
        out += RSBase64Digits[(v >> 6) & 63];
    }
    text = AnsiString(std::move(out));
}

bool Base64ToStr(const char* text, int count, AnsiString& bytes) {
    auto value = [](char c) -> int {
        if (c >= 'A' && c <= 'Z') return c - 'A';
        if (c >= 'a' && c <= 'z') return c - 'a' + 26;
        if (c >= '0' && c <= '9') return c - '0' + 52;
        if (c == '+') return 62;
        if (c == '/') return 63;
        return -1;
    };
    bytes = AnsiString();
    if (count <= 0) return true;
    if (count % 4 == 1) return false;
    std::string out;
    out.reserve(size_t(count) / 4 * 3 + 2);
    uint32_t acc = 0;
    int bits = 0;
    for (int i = 0; i < count; ++i) {
        const int v = value(text[i]);
        if (v < 0) return false;
        acc = (acc << 6) | uint32_t(v);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out += char((acc >> bits) & 0xFF);
        }
    }
    bytes = AnsiString(std::move(out));
    return true;
}

// ---- date and time ----------------------------------------------------------------------

AnsiString RSLDateTimeToXMLStr(TDateTime value) {
    Word y, mo, d, h, mi, s, ms;
    DecodeDateTime(value, y, mo, d, h, mi, s, ms);
    return Format("%.4d-%.2d-%.2dT%.2d:%.2d:%.2d.%d", int(y), int(mo), int(d), int(h), int(mi), int(s), int(ms));
}

bool RSLXMLStrToDateTime(const AnsiString& text, TDateTime& value) {
    if (text.Length() < 21) return false;
    const char* s = text.c_str();
    if (s[4] != '-' || s[7] != '-' || s[10] != 'T' || s[13] != ':' || s[16] != ':' || s[19] != '.') return false;
    int parts[7];
    const int starts[7] = {1, 6, 9, 12, 15, 18, 21};
    const int lengths[7] = {4, 2, 2, 2, 2, 2, text.Length() - 20};
    for (int i = 0; i < 7; ++i) {
        parts[i] = StrToIntDef(text.SubString(starts[i], lengths[i]), -1);
        if (parts[i] < 0 || parts[i] > 32767) return false;
    }
    // Composed rather than added, so times of days before 1899-12-30 keep their meaning.
    value = ComposeDateTime(EncodeDate(parts[0], parts[1], parts[2]),
                            EncodeTime(parts[3], parts[4], parts[5], parts[6]));
    return true;
}

bool RSLSameDateTime(TDateTime a, TDateTime b) { return std::fabs(a - b) < 1.0 / double(MSecsPerDay); }

// ---- 16-bit text ------------------------------------------------------------------------

void SwapBytes(char16_t* text) {
    if (!text) return;
    for (; *text; ++text) *text = char16_t((*text >> 8) | (*text << 8));
}

const char16_t* StrPosW(const char16_t* text, const char16_t* sought) {
    if (!text || !sought) return nullptr;
    if (!*sought) return text;
    for (; *text; ++text) {
        const char16_t* a = text;
        const char16_t* b = sought;
        while (*a && *b && *a == *b) ++a, ++b;
        if (!*b) return text;
    }
    return nullptr;
}

char16_t UpCaseW(char16_t c) { return c < 256 ? char16_t(static_cast<unsigned char>(UpCase(char(c)))) : c; }

bool IsUnicodeString(const AnsiString&) { return false; }

// ---- components -------------------------------------------------------------------------

namespace {

TComponent* FindOwnedOfClass(TComponent* owner, const TClassInfo& cls) {
    if (!owner) return nullptr;
    for (int i = owner->ComponentCount() - 1; i >= 0; --i) {
        TComponent* c = owner->Components(i);
        if (c->InheritsFrom(cls)) return c;
    }
    return nullptr;
}

}  // namespace

TComponent* rsGlobalFindComponent(const TClassInfo& cls, TComponent* start, const TrsFindComponentProc& proc) {
    TComponent* found = FindOwnedOfClass(start, cls);
    IApplicationServices& app = ApplicationServices();
    for (int i = app.FormCount() - 1; !found && i >= 0; --i) {
        TComponent* form = app.Forms(i);
        if (form != start) found = FindOwnedOfClass(form, cls);
    }
    for (int i = DataModuleCount() - 1; !found && i >= 0; --i) {
        TComponent* dm = DataModules(i);
        if (dm != start) found = FindOwnedOfClass(dm, cls);
    }
    if (found && proc) proc(found);
    return found;
}

int32_t StringToHashInteger(const AnsiString& text) {
    std::string s = text.str();
    for (char pad = 'A'; s.size() < 16; ++pad) s += pad;
    uint32_t hash = 0;
    for (char c : s) hash = ((hash << 2) | (hash >> 30)) ^ static_cast<unsigned char>(c);
    return int32_t(hash);
}
