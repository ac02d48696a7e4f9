// The shared file-mask matcher and the folder listing built on it.
#include "util/Hxutils.h"

#include "platform/core/StrUtils.h"

#include <algorithm>
#include <dirent.h>
#include <sys/stat.h>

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
std::u32string decodeFolded(const std::string& text)
{
    const std::string s = AnsiUpperCase(AnsiString(text)).str();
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
    Matcher(const std::u32string& mask, const std::u32string& name)
        : m_(mask), n_(name), memo_((m_.size() + 1) * (n_.size() + 1), -1)
    {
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

    const std::u32string& m_;
    const std::u32string& n_;
    std::vector<signed char> memo_;
    size_t lastDot_;
};

HxFindData findDataOf(const std::string& folder, const std::string& name)
{
    HxFindData d;
    d.Name = name;
    const std::string full = folder == "/" ? "/" + name : folder + "/" + name;
    struct stat st {};
    // A link counts as what it points to; a dangling one as itself.
    if (::stat(full.c_str(), &st) != 0 && ::lstat(full.c_str(), &st) != 0) return d;
    d.IsFolder = S_ISDIR(st.st_mode);
    d.LastWriteTime = UnixTimeToFileTime(st.st_mtim.tv_sec, st.st_mtim.tv_nsec);
    d.Size = d.IsFolder ? 0 : uint64_t(st.st_size);
    return d;
}

}  // namespace

bool HX_MatchesMask(const std::string& name, const std::string& mask)
{
    if (mask.empty()) return false;
    const std::u32string m = translateMask(decodeFolded(mask));
    const std::u32string n = decodeFolded(name);
    return Matcher(m, n).match(0, 0);
}

std::vector<HxFindData> HX_FindFiles(const std::string& pathAndMask)
{
    std::vector<HxFindData> found;
    const size_t sep = pathAndMask.find_last_of("/\\");
    const std::string folder = sep == std::string::npos ? std::string(".") : pathAndMask.substr(0, sep == 0 ? 1 : sep);
    const std::string mask = sep == std::string::npos ? pathAndMask : pathAndMask.substr(sep + 1);
    if (mask.empty() || mask == "." || mask == "..") return found;

    if (mask.find_first_of("*?") == std::string::npos) {
        const std::string full = folder == "/" ? "/" + mask : folder + "/" + mask;
        struct stat st {};
        if (::lstat(full.c_str(), &st) == 0) found.push_back(findDataOf(folder, mask));
        return found;
    }

    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return found;
    const std::u32string m = translateMask(decodeFolded(mask));
    while (const dirent* e = ::readdir(dir)) {
        const std::string name = e->d_name;
        if (name == "." || name == "..") continue;
        if (!Matcher(m, decodeFolded(name)).match(0, 0)) continue;
        found.push_back(findDataOf(folder, name));
    }
    ::closedir(dir);
    std::sort(found.begin(), found.end(), [](const HxFindData& a, const HxFindData& b) { return a.Name < b.Name; });
    return found;
}
