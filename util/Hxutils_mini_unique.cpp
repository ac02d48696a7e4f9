// Safe file names and numbered unique names from a template.
#include "util/Hxutils_mini.h"

#include "platform/core/Paths.h"
#include "platform/core/StrUtils.h"

#include <algorithm>
#include <sys/stat.h>

namespace {

// The name part may hold 255 bytes and the whole path 4095; nine stay free for the number
// and the extension.
constexpr int kMaxNameBytes = 255 - 9;
constexpr int kMaxPathBytes = 4095 - 9;

bool entryExists(const AnsiString& path)
{
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

// The first bytes of a UTF-8 text, never ending inside a character.
AnsiString utf8Prefix(const AnsiString& text, int bytes)
{
    const std::string& s = text.str();
    size_t n = size_t(std::max(bytes, 0));
    while (n > 0 && n < s.size() && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80) --n;
    return AnsiString(s.substr(0, n));
}

AnsiString threeDigits(int i)
{
    AnsiString s;
    s.sprintf("%03d", i);
    return s;
}

}  // namespace

AnsiString Hxb_MakeSafeFilename(const AnsiString& text, const AnsiString& replacement, const AnsiString& fallback,
                                bool alsoSpace, bool alsoDot, bool trim)
{
    const std::string& with = (replacement.IsEmpty() ? fallback : replacement).str();
    std::string out;
    out.reserve(size_t(text.Length()));
    for (const char c : text.str()) {
        const bool unsafe = static_cast<unsigned char>(c) <= 13 || (alsoSpace && c == ' ') || (alsoDot && c == '.') ||
                            std::string_view("<>\"?*\\/|:").find(c) != std::string_view::npos;
        if (unsafe) out += with;
        else out += c;
    }
    AnsiString result(std::move(out));
    return trim ? result.Trim() : result;
}

AnsiString Hxb_UniqueFilenameFromTemplate(const AnsiString& pathTemplate, const AnsiString& replacement, int* counter)
{
    AnsiString path = pathTemplate;
    if (path.Pos("%numinc%") > 0) {
        AnsiString number;
        number.sprintf("%05d", counter ? *counter : 0);
        Hxb_ReplaceAll(path, "%numinc%", number);
        if (counter) ++*counter;
    }

    AnsiString folder, name, extension;
    HxExtractFilenamePieces(false, path, folder, name, extension);
    name = Hxb_MakeSafeFilename(name, replacement, "", false, true, true);

    const int over = std::max(name.Length() - kMaxNameBytes, folder.Length() + 1 + name.Length() - kMaxPathBytes);
    bool shortened = false;
    if (over > 0) {
        if (over >= name.Length()) return path;
        name = utf8Prefix(name, name.Length() - over) + "_";
        shortened = true;
    }

    for (int i = 1; i <= 9999; ++i) {
        AnsiString t = name, s = threeDigits(i);
        int n = Hxb_ReplaceAll(t, "$uniquenum0$", s) + Hxb_ReplaceAll(t, "%num%", s);
        if (!shortened && i == 1) s = AnsiString();
        n += Hxb_ReplaceAll(t, "%_num%", s.IsEmpty() ? s : "_" + s);
        n += Hxb_ReplaceAll(t, "%bnum%", s);
        if (n == 0 && i > 1) t += " " + s;
        const AnsiString candidate = JoinPath(folder, t + "." + extension);
        if (!entryExists(candidate) || i == 9999) return candidate;
    }
    return path;  // not reached
}
