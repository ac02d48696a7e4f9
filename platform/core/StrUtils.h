#pragma once
// The class library's free string functions over AnsiString (UTF-8 bytes, 1-based
// positions), its file-name splitting with "/" as the only delimiter, and Format.

#include "platform/core/AnsiString.h"
#include "platform/core/SysUtils.h"

#include <concepts>
#include <cstddef>
#include <string>
#include <string_view>
#include <type_traits>

// Trimming drops every character up to ' ' (blanks and control characters).
AnsiString Trim(const AnsiString& s);
AnsiString TrimLeft(const AnsiString& s);
AnsiString TrimRight(const AnsiString& s);

// ASCII letters only; every other byte stays.
AnsiString UpperCase(const AnsiString& s);
AnsiString LowerCase(const AnsiString& s);
char UpCase(char c);
// UTF-8 aware (Latin, Greek, Cyrillic and their extensions), the same on every machine.
AnsiString AnsiUpperCase(const AnsiString& s);
AnsiString AnsiLowerCase(const AnsiString& s);

// Comparisons answer negative, 0 or positive. The *Text forms ignore case: CompareText
// folds ASCII letters (to upper case, so "_" sorts after letters), AnsiCompareText
// every letter AnsiUpperCase knows; the *Str forms compare bytes.
int CompareStr(const AnsiString& a, const AnsiString& b);
int CompareText(const AnsiString& a, const AnsiString& b);
bool SameText(const AnsiString& a, const AnsiString& b);
// SameText over views: no strings made, for look-ups that run often.
bool SameAsciiText(std::string_view a, std::string_view b);
int AnsiCompareStr(const AnsiString& a, const AnsiString& b);
int AnsiCompareText(const AnsiString& a, const AnsiString& b);
bool AnsiSameText(const AnsiString& a, const AnsiString& b);
bool AnsiSameStr(const AnsiString& a, const AnsiString& b);
// At most maxLen characters of two zero-terminated texts, ASCII case folded.
int StrLIComp(const char* a, const char* b, size_t maxLen);

AnsiString StringOfChar(char c, int count);

// 16-bit text (UTF-16 code units) as UTF-8; an unpaired surrogate becomes U+FFFD.
AnsiString Utf16ToUtf8(std::u16string_view text);

enum TReplaceFlag : unsigned { rfReplaceAll = 1, rfIgnoreCase = 2 };
struct TReplaceFlags {
    unsigned bits = 0;
    TReplaceFlags() = default;
    TReplaceFlags(TReplaceFlag f) : bits(f) {}
    bool Contains(TReplaceFlag f) const { return (bits & f) != 0; }
    TReplaceFlags& operator<<(TReplaceFlag f) { bits |= f; return *this; }
    friend TReplaceFlags operator|(TReplaceFlags a, TReplaceFlags b) { a.bits |= b.bits; return a; }
};
inline TReplaceFlags operator|(TReplaceFlag a, TReplaceFlag b) { return TReplaceFlags(a) | TReplaceFlags(b); }
// Without rfReplaceAll only the first occurrence is replaced. Replaced text is never
// searched again.
AnsiString StringReplace(const AnsiString& s, const AnsiString& oldPattern, const AnsiString& newPattern,
                         TReplaceFlags flags);

// 'text' with inner quotes doubled.
AnsiString QuotedStr(const AnsiString& s);
AnsiString AnsiQuotedStr(const AnsiString& s, char quote);
// Reads a quoted text at p (doubled quotes give one), leaving p after the closing quote;
// empty and p unchanged when p does not start with the quote.
AnsiString AnsiExtractQuotedStr(const char*& p, char quote);
// The unquoted text when s is quoted, else s itself.
AnsiString AnsiDequotedStr(const AnsiString& s, char quote);

// Positions are 1-based; 0 means not found.
int AnsiPos(const AnsiString& sub, const AnsiString& s);
int PosEx(const AnsiString& sub, const AnsiString& s, int offset = 1);
int LastDelimiter(const AnsiString& delimiters, const AnsiString& s);
bool IsDelimiter(const AnsiString& delimiters, const AnsiString& s, int index);

// File names: "/" is the delimiter; the extension starts at the last "." of the name part.
AnsiString ExtractFileExt(const AnsiString& fileName);   // ".png", or ""
AnsiString ExtractFileName(const AnsiString& fileName);  // after the last "/"
AnsiString ExtractFilePath(const AnsiString& fileName);  // up to and with the last "/"
AnsiString ExtractFileDir(const AnsiString& fileName);   // without the last "/", "/" stays
AnsiString ChangeFileExt(const AnsiString& fileName, const AnsiString& extension);
// An empty text stays empty: it names no folder.
AnsiString IncludeTrailingPathDelimiter(const AnsiString& s);
// The root "/" stays.
AnsiString ExcludeTrailingPathDelimiter(const AnsiString& s);

// One argument of Format.
class TVarRec {
public:
    enum Kind { vtInteger, vtInt64, vtUInt64, vtExtended, vtCurrency, vtString, vtChar, vtPointer, vtBoolean };

    template <std::integral T>
        requires(!std::same_as<T, bool> && !std::same_as<T, char>)
    TVarRec(T v)
    {
        if constexpr (std::is_signed_v<T>) {
            if constexpr (sizeof(T) <= 4) kind_ = vtInteger;
            else kind_ = vtInt64;
            i_ = int64_t(v);
        } else if constexpr (sizeof(T) < 4) {
            kind_ = vtInteger;
            i_ = int64_t(v);
        } else if constexpr (sizeof(T) == 4) {
            kind_ = vtInt64;  // no sign to lose
            i_ = int64_t(v);
        } else {
            kind_ = vtUInt64;
            i_ = int64_t(v);
        }
    }
    TVarRec(bool v) : kind_(vtBoolean), i_(v) {}
    TVarRec(char c) : kind_(vtChar), c_(c) {}
    TVarRec(double v) : kind_(vtExtended), d_(v) {}
    TVarRec(float v) : kind_(vtExtended), d_(v) {}
    TVarRec(Currency v) : kind_(vtCurrency), i_(v.Val) {}
    TVarRec(const char* s) : kind_(vtString), s_(s ? s : "") {}
    TVarRec(const AnsiString& s) : kind_(vtString), s_(s.str()) {}
    TVarRec(const std::string& s) : kind_(vtString), s_(s) {}
    TVarRec(std::string_view s) : kind_(vtString), s_(s) {}
    TVarRec(const void* p) : kind_(vtPointer), p_(p) {}
    TVarRec(std::nullptr_t) : kind_(vtPointer) {}

    Kind kind() const { return kind_; }
    int64_t integer() const { return i_; }
    double floating() const { return d_; }
    std::string_view text() const { return kind_ == vtChar ? std::string_view(&c_, 1) : s_; }
    const void* pointer() const { return p_; }

private:
    Kind kind_;
    int64_t i_ = 0;
    double d_ = 0;
    std::string_view s_;
    const void* p_ = nullptr;
    char c_ = 0;
};

// The class library's Format: "%" [index ":"] ["-"] [width] ["." precision] type, with the
// types d u e f g n m p s x and "*" taking a number from the arguments. A bad specifier or
// an argument of the wrong kind raises EConvertError.
AnsiString FormatArgs(const AnsiString& format, const TVarRec* args, int count, const TFormatSettings& fs);

template <class... Args>
AnsiString Format(const AnsiString& format, const Args&... args)
{
    if constexpr (sizeof...(Args) == 0) {
        return FormatArgs(format, nullptr, 0, FormatSettings);
    } else {
        const TVarRec recs[] = {TVarRec(args)...};
        return FormatArgs(format, recs, int(sizeof...(Args)), FormatSettings);
    }
}

template <class... Args>
AnsiString Format(const AnsiString& format, const TFormatSettings& fs, const Args&... args)
{
    if constexpr (sizeof...(Args) == 0) {
        return FormatArgs(format, nullptr, 0, fs);
    } else {
        const TVarRec recs[] = {TVarRec(args)...};
        return FormatArgs(format, recs, int(sizeof...(Args)), fs);
    }
}
