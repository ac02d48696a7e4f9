#include "platform/core/AnsiString.h"

#include "platform/core/Exceptions.h"
#include "platform/core/StrUtils.h"
#include "platform/core/SysUtils.h"

#include <clocale>
#include <cstdarg>
#include <locale.h>
#include <cstdio>
#include <ostream>

AnsiString::AnsiString(int v) : AnsiString(IntToStr(v)) {}
AnsiString::AnsiString(unsigned v) : AnsiString(IntToStr(v)) {}
AnsiString::AnsiString(long v) : AnsiString(IntToStr(v)) {}
AnsiString::AnsiString(long long v) : AnsiString(IntToStr(v)) {}
AnsiString::AnsiString(unsigned long long v) : s_(std::to_string(v)) {}
AnsiString::AnsiString(double v) : AnsiString(FloatToStr(v)) {}

namespace {
[[noreturn]] void rangeError() { throw ERangeError("Range check error"); }
}  // namespace

char& AnsiString::operator[](int i)
{
    if (i < 1 || i > Length()) rangeError();
    return s_[size_t(i - 1)];
}

char AnsiString::operator[](int i) const
{
    if (i < 1 || i > Length()) rangeError();
    return s_[size_t(i - 1)];
}

void AnsiString::SetLength(int n) { s_.resize(n > 0 ? size_t(n) : 0, '\0'); }

AnsiString AnsiString::SubString(int start, int count) const
{
    if (start < 1) start = 1;
    if (count <= 0 || start > Length()) return AnsiString();
    return AnsiString(s_.substr(size_t(start - 1), size_t(count)));
}

int AnsiString::Pos(const AnsiString& sub) const { return AnsiPos(sub, *this); }

AnsiString& AnsiString::Delete(int index, int count)
{
    if (index >= 1 && index <= Length() && count > 0) s_.erase(size_t(index - 1), size_t(count));
    return *this;
}

AnsiString& AnsiString::Insert(const AnsiString& s, int index)
{
    if (index < 1) index = 1;
    if (index > Length() + 1) index = Length() + 1;
    s_.insert(size_t(index - 1), s.s_);
    return *this;
}

int AnsiString::LastDelimiter(const AnsiString& delimiters) const { return ::LastDelimiter(delimiters, *this); }

bool AnsiString::IsDelimiter(const AnsiString& delimiters, int index) const
{
    return ::IsDelimiter(delimiters, *this, index);
}

AnsiString AnsiString::Trim() const { return ::Trim(*this); }
AnsiString AnsiString::TrimLeft() const { return ::TrimLeft(*this); }
AnsiString AnsiString::TrimRight() const { return ::TrimRight(*this); }
AnsiString AnsiString::UpperCase() const { return ::UpperCase(*this); }
AnsiString AnsiString::LowerCase() const { return ::LowerCase(*this); }
AnsiString AnsiString::AnsiUpperCase() const { return ::AnsiUpperCase(*this); }
AnsiString AnsiString::AnsiLowerCase() const { return ::AnsiLowerCase(*this); }

int AnsiString::ToInt() const { return StrToInt(*this); }
int AnsiString::ToIntDef(int def) const { return StrToIntDef(*this, def); }
double AnsiString::ToDouble() const { return StrToFloat(*this); }

int AnsiString::AnsiCompare(const AnsiString& rhs) const { return AnsiCompareStr(*this, rhs); }
int AnsiString::AnsiCompareIC(const AnsiString& rhs) const { return AnsiCompareText(*this, rhs); }

namespace {
// The C library's formatting under the "C" locale whatever the process locale is (Qt sets
// it from the environment), so "%.2f" always writes a point.
class CLocaleScope {
public:
    CLocaleScope() {
        static locale_t c = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
        old_ = c ? uselocale(c) : locale_t(nullptr);
    }
    ~CLocaleScope() {
        if (old_) uselocale(old_);
    }

private:
    locale_t old_;
};

void appendFormatted(std::string& out, const char* fmt, va_list ap)
{
    CLocaleScope cLocale;
    va_list copy;
    va_copy(copy, ap);
    char small[256];
    int n = std::vsnprintf(small, sizeof small, fmt, copy);
    va_end(copy);
    if (n < 0) return;
    if (size_t(n) < sizeof small) {
        out.append(small, size_t(n));
        return;
    }
    size_t old = out.size();
    out.resize(old + size_t(n) + 1);
    std::vsnprintf(out.data() + old, size_t(n) + 1, fmt, ap);
    out.resize(old + size_t(n));
}
}  // namespace

AnsiString& AnsiString::sprintf(const char* fmt, ...)
{
    std::string r;
    va_list ap;
    va_start(ap, fmt);
    appendFormatted(r, fmt, ap);
    va_end(ap);
    s_ = std::move(r);
    return *this;
}

AnsiString& AnsiString::cat_sprintf(const char* fmt, ...)
{
    va_list ap;
    va_start(ap, fmt);
    appendFormatted(s_, fmt, ap);
    va_end(ap);
    return *this;
}

AnsiString AnsiString::StringOfChar(char c, int count) { return ::StringOfChar(c, count); }

std::ostream& operator<<(std::ostream& os, const AnsiString& s) { return os << s.str(); }
