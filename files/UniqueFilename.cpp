// The try loop of unique names, kept apart from the main window so a folder and an
// existence test are all it needs.
#include "files/UniqueFilename.h"

#include "files/FileNameTemplate.h"
#include "platform/system/OneInstance.h"
#include "util/Hxutils_mini.h"

namespace filenames {
namespace {

constexpr int kMaxTries = 999;
constexpr int kMaxPathBytes = 246;  // folder and name together
constexpr int kMaxNameBytes = 255;  // one name on Linux, with number, dot and extension
constexpr int kNumberBytes = 4;     // "_001" or " 002"

// Cuts the name to at most limit bytes at a character boundary and marks the cut with "_".
AnsiString CutName(const AnsiString& name, int limit) {
    return AnsiString(one_instance::CutAtCharacter(name.str(), size_t(limit > 1 ? limit - 1 : 0))) + "_";
}

// A name that cannot take its number, dot and extension within one Linux name is cut.
bool CapToNameLimit(AnsiString& name, int extra, int extensionBytes) {
    const int limit = kMaxNameBytes - extra - 1 - extensionBytes;
    if (name.Length() <= limit || limit < 2) return false;
    name = CutName(name, limit);
    return true;
}

}  // namespace

AnsiString CleanFilenameCharacters(const AnsiString& name, const AnsiString& safeCharacters) {
    return Hxb_MakeSafeFilename(name, safeCharacters, AnsiString(), false, false, true).Trim();
}

int ClearNumberingFields(AnsiString& text) {
    int count = 0;
    for (const char* field : {"%num%", "%_num%", "%bnum%"}) count += ReplaceTemplateField(text, field, "", true);
    return count;
}

AnsiString BuildUniqueName(TUniqueNameRequest r, const std::function<bool(const AnsiString&)>& fileExists,
                           AnsiString& chosen) {
    bool forced = false;
    if (r.VersionTag.IsEmpty()) r.VersionTag = "ver";
    AnsiString folder = r.Folder;
    if (folder.IsEmpty() || folder.str().back() != '/') folder += "/";

    AnsiString name = CleanFilenameCharacters(r.BaseName, r.SafeCharacters).Trim();
    if (name.IsEmpty() || name == "." || name == "\\") {
        name = "Screenshot";
        forced = true;
    }
    if (r.Source == "Scanner") ReplaceTemplateField(name, "Screenshot", "Scan", false);
    else if (r.Source == "Webcam") ReplaceTemplateField(name, "Screenshot", "Webcam", false);

    const int excess = folder.Length() + name.Length() - kMaxPathBytes;
    if (excess > 0 && excess < name.Length()) {
        name = CutName(name, name.Length() - excess + 1);
        forced = true;
    }
    if (CapToNameLimit(name, kNumberBytes, r.Extension.Length())) forced = true;

    for (int i = 1;;) {
        AnsiString number;
        number.sprintf("%03d", i);
        AnsiString candidate = name;
        int filled = ReplaceTemplateField(candidate, "$uniquenum0$", number, true);
        filled += ReplaceTemplateField(candidate, "%num%", number, true);
        const bool plain = i == 1 && !forced;
        filled += ReplaceTemplateField(candidate, "%_num%", plain ? AnsiString() : "_" + number, true);
        filled += ReplaceTemplateField(candidate, "%bnum%", plain ? AnsiString() : number, true);
        if (filled == 0 && i > 1) candidate += " " + number;

        const AnsiString full = folder + candidate + "." + r.Extension;
        const bool exists = fileExists(full);
        if (r.VersionOnClash && ((exists && full == r.OpenFile) || (r.AlwaysVersion && i == 1))) {
            const int n = r.VersionTag.Length();
            if (candidate.Length() > n + 3 && candidate.SubString(candidate.Length() - 2 - n, n) == r.VersionTag)
                candidate.SetLength(candidate.Length() - n - 3);
            CapToNameLimit(candidate, n + 3, r.Extension.Length());
            name = candidate + r.VersionTag + "%num%";
            r.VersionOnClash = false;
            r.OpenFile = AnsiString();
            forced = true;
            i = 1;
            continue;
        }
        if (exists && full != r.OpenFile && r.Uniquify) {
            if (i + 1 <= kMaxTries) {
                ++i;
                continue;
            }
            chosen = AnsiString();
            return AnsiString();
        }
        chosen = candidate;
        return folder + candidate;
    }
}

}  // namespace filenames
