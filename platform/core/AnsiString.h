#pragma once
// The class library's 8-bit string: UTF-8 bytes, 1-based indexing, value semantics.
// Byte-wise members stay byte-wise; only the Ansi* case functions know UTF-8.

#include <compare>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>

class AnsiString {
public:
    AnsiString() = default;
    AnsiString(const char* s) : s_(s ? s : "") {}
    AnsiString(const char* s, int len) : s_(s ? std::string(s, len > 0 ? size_t(len) : 0) : std::string()) {}
    AnsiString(const std::string& s) : s_(s) {}
    AnsiString(std::string&& s) noexcept : s_(std::move(s)) {}
    AnsiString(std::string_view s) : s_(s) {}
    explicit AnsiString(char c) : s_(1, c) {}
    explicit AnsiString(int v);
    explicit AnsiString(unsigned v);
    explicit AnsiString(long v);
    explicit AnsiString(long long v);
    explicit AnsiString(unsigned long long v);
    explicit AnsiString(double v);  // FloatToStr

    // Size and access
    int Length() const { return int(s_.size()); }
    bool IsEmpty() const { return s_.empty(); }
    const char* c_str() const { return s_.c_str(); }
    const char* data() const { return s_.data(); }
    char& operator[](int i);              // 1-based; out of range raises ERangeError
    char operator[](int i) const;
    void SetLength(int n);                // keeps the leading bytes, pads with '\0'

    // Sub-strings and search (1-based; Pos answers 0 when not found)
    AnsiString SubString(int start, int count) const;
    int Pos(const AnsiString& sub) const;
    AnsiString& Delete(int index, int count);
    AnsiString& Insert(const AnsiString& s, int index);
    int LastDelimiter(const AnsiString& delimiters) const;
    bool IsDelimiter(const AnsiString& delimiters, int index) const;

    // Transformations (return new strings)
    AnsiString Trim() const;              // characters <= ' ' at both ends
    AnsiString TrimLeft() const;
    AnsiString TrimRight() const;
    AnsiString UpperCase() const;         // ASCII only
    AnsiString LowerCase() const;
    AnsiString AnsiUpperCase() const;     // UTF-8 aware
    AnsiString AnsiLowerCase() const;

    // Conversions (FormatSettings apply; errors raise EConvertError)
    int ToInt() const;
    int ToIntDef(int def) const;
    double ToDouble() const;

    int AnsiCompare(const AnsiString& rhs) const;    // case-sensitive, byte order of UTF-8
    int AnsiCompareIC(const AnsiString& rhs) const;  // case-insensitive (UTF-8 aware)

    // printf-style (C library semantics with the C locale)
    AnsiString& sprintf(const char* fmt, ...) __attribute__((format(printf, 2, 3)));
    AnsiString& cat_sprintf(const char* fmt, ...) __attribute__((format(printf, 2, 3)));
    static AnsiString StringOfChar(char c, int count);

    // Operators
    AnsiString& operator+=(const AnsiString& rhs) { s_ += rhs.s_; return *this; }
    AnsiString& operator+=(const char* rhs) { if (rhs) s_ += rhs; return *this; }
    AnsiString& operator+=(char c) { s_ += c; return *this; }
    friend AnsiString operator+(const AnsiString& a, const AnsiString& b) { return AnsiString(a.s_ + b.s_); }
    friend AnsiString operator+(const AnsiString& a, const char* b) { AnsiString r(a); r += b; return r; }
    friend AnsiString operator+(const char* a, const AnsiString& b) { AnsiString r(a); r += b; return r; }
    friend AnsiString operator+(const AnsiString& a, char b) { AnsiString r(a); r += b; return r; }
    friend AnsiString operator+(char a, const AnsiString& b) { AnsiString r(a); r += b; return r; }
    friend bool operator==(const AnsiString& a, const AnsiString& b) { return a.s_ == b.s_; }
    friend bool operator==(const AnsiString& a, const char* b) { return a.s_ == (b ? b : ""); }
    friend std::strong_ordering operator<=>(const AnsiString& a, const AnsiString& b) { return a.s_ <=> b.s_; }

    // Bridges to the standard library
    const std::string& str() const { return s_; }
    std::string& str() { return s_; }
    operator std::string_view() const { return s_; }

private:
    std::string s_;
};

using String = AnsiString;

// Lets test frameworks and streams show the text.
std::ostream& operator<<(std::ostream& os, const AnsiString& s);

template <>
struct std::hash<AnsiString> {
    size_t operator()(const AnsiString& s) const noexcept { return std::hash<std::string>()(s.str()); }
};
