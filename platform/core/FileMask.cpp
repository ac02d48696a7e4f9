#include "platform/core/FileMask.h"

#include "platform/core/StrUtils.h"

#include <algorithm>
#include <vector>

namespace {

// Mask elements after the Windows translation of a typed mask.
enum : char32_t {
    kStar = 0x110000,  // any run of characters
    kDosStar,          // any run that does not take the name's last "."
    kDosQm,            // one character; nothing at a "." or at the end
    kDosDot,           // a "." or the end of the name
};

// Code points of the upper-cased text; bytes that are not valid UTF-8 stand for themselves
// above the Unicode range, so they only match themselves.
std::u32string decodeFolded(const AnsiString& text)
{
    const std::string& raw = text.str();
    if (std::all_of(raw.begin(), raw.end(), [](char c) { return (unsigned char)c < 0x80; })) {
        // The common case: plain ASCII names fold without the Unicode tables.
        std::u32string out(raw.size(), 0);
        for (size_t i = 0; i < raw.size(); ++i) out[i] = char32_t(raw[i] >= 'a' && raw[i] <= 'z' ? raw[i] - 32 : raw[i]);
        return out;
    }
    const std::string s = AnsiUpperCase(text).str();
    std::u32string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        const unsigned char c = s[i];
        int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        char32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
        bool valid = len > 0 && i + size_t(len) <= s.size();
        for (int k = 1; valid && k < len; ++k) {
            const unsigned char cc = s[i + size_t(k)];
            if ((cc & 0xC0) != 0x80) valid = false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        if (!valid) {
            out.push_back(0x120000 + c);
            ++i;
        } else {
            out.push_back(cp);
            i += size_t(len);
        }
    }
    return out;
}

std::u32string translateMask(const std::u32string& mask)
{
    std::u32string out;
    for (size_t i = 0; i < mask.size(); ++i) {
        const char32_t next = i + 1 < mask.size() ? mask[i + 1] : 0;
        switch (mask[i]) {
        case U'*': out.push_back(next == U'.' ? char32_t(kDosStar) : char32_t(kStar)); break;
        case U'?': out.push_back(kDosQm); break;
        case U'.': out.push_back(next == 0 || next == U'?' || next == U'*' ? char32_t(kDosDot) : U'.'); break;
        default: out.push_back(mask[i]);
        }
    }
    return out;
}

class Matcher {
public:
    Matcher(const std::u32string& mask, const std::u32string& name) : m_(mask), n_(name), memo_(Memo())
    {
        memo_.assign((m_.size() + 1) * (n_.size() + 1), -1);
        lastDot_ = n_.rfind(U'.');
    }
    bool match(size_t i, size_t j)
    {
        signed char& cached = memo_[i * (n_.size() + 1) + j];
        if (cached < 0) cached = compute(i, j) ? 1 : 0;
        return cached == 1;
    }

private:
    bool compute(size_t i, size_t j)
    {
        if (i == m_.size()) return j == n_.size();
        const char32_t e = m_[i];
        switch (e) {
        case kStar:
            for (size_t k = j; k <= n_.size(); ++k)
                if (match(i + 1, k)) return true;
            return false;
        case kDosStar: {
            const size_t limit = lastDot_ != std::u32string::npos && lastDot_ >= j ? lastDot_ : n_.size();
            for (size_t k = j; k <= limit; ++k)
                if (match(i + 1, k)) return true;
            return false;
        }
        case kDosQm:
            if (j < n_.size() && n_[j] != U'.') return match(i + 1, j + 1);
            while (i < m_.size() && m_[i] == kDosQm) ++i;
            return match(i, j);
        case kDosDot:
            if (j == n_.size()) return match(i + 1, j);
            return n_[j] == U'.' && match(i + 1, j + 1);
        default:
            return j < n_.size() && n_[j] == e && match(i + 1, j + 1);
        }
    }

    // One table per thread, reused: matching many names allocates nothing.
    static std::vector<signed char>& Memo()
    {
        thread_local std::vector<signed char> memo;
        return memo;
    }

    const std::u32string& m_;
    const std::u32string& n_;
    std::vector<signed char>& memo_;
    size_t lastDot_;
};

}  // namespace

TFileMask::TFileMask(const AnsiString& mask) : mask_(translateMask(decodeFolded(mask))), empty_(mask.IsEmpty()) {}

bool TFileMask::Matches(const AnsiString& name) const
{
    if (empty_) return false;
    return Matcher(mask_, decodeFolded(name)).match(0, 0);
}

bool MatchesFileMask(const AnsiString& name, const AnsiString& mask) { return TFileMask(mask).Matches(name); }

TFileMaskList::TFileMaskList(const AnsiString& masks, char separator)
{
    const std::string& s = masks.str();
    for (size_t start = 0; start <= s.size();) {
        size_t end = s.find(separator, start);
        if (end == std::string::npos) end = s.size();
        const AnsiString mask = Trim(AnsiString(s.substr(start, end - start)));
        if (!mask.IsEmpty()) masks_.push_back(translateMask(decodeFolded(mask)));
        start = end + 1;
    }
}

bool TFileMaskList::Matches(const AnsiString& name) const
{
    const std::u32string n = decodeFolded(name);
    return std::any_of(masks_.begin(), masks_.end(), [&](const std::u32string& m) { return Matcher(m, n).match(0, 0); });
}
