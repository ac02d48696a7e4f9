#include "util/Hxutils_vtu.h"

#include "platform/core/Paths.h"
#include "util/Hxutils.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <string_view>

namespace {

// Lines are taken in pieces of at most this many bytes, a line feed ending a piece early.
constexpr size_t LinePiece = 1023;

// Calls onLine for each piece until it answers false. A piece is searched only up to its
// first NUL byte, as the C string functions the format was written for do.
using LineHandler = std::function<bool(std::string_view)>;

std::string_view UpToNul(std::string_view s)
{
    return s.substr(0, s.find('\0'));
}

void ForEachLineOfText(std::string_view text, const LineHandler& onLine)
{
    while (!text.empty()) {
        size_t n = text.find('\n');
        n = n == std::string_view::npos ? text.size() : n + 1;
        n = std::min(n, LinePiece);
        if (!onLine(UpToNul(text.substr(0, n)))) return;
        text.remove_prefix(n);
    }
}

bool ForEachLineOfFile(const std::string& path, const LineHandler& onLine)
{
    std::unique_ptr<FILE, int (*)(FILE*)> f(std::fopen(path.c_str(), "rb"), std::fclose);
    if (!f) return false;
    std::string line;
    for (;;) {
        line.clear();
        int c = 0;
        while (line.size() < LinePiece && (c = std::getc(f.get())) != EOF) {
            line += char(c);
            if (c == '\n') break;
        }
        if (line.empty()) return true;
        if (!onLine(UpToNul(line))) return true;
    }
}

// The text between "<tag>" and "</tag>" when both stand in line, the opening one first.
bool TagValue(std::string_view line, const std::string& tag, std::string& value)
{
    const std::string open = "<" + tag + ">", close = "</" + tag + ">";
    const size_t o = line.find(open);
    const size_t c = line.find(close);
    if (o == std::string_view::npos || c == std::string_view::npos || o >= c) return false;
    const size_t start = o + open.size();
    value.assign(start <= c ? line.substr(start, c - start) : std::string_view());
    return true;
}

LineHandler InfoLineHandler(std::string& webPage, std::string& version, std::string& versionFileRemote)
{
    webPage.clear();
    version.clear();
    versionFileRemote.clear();
    return [&](std::string_view line) {
        TagValue(line, "WebPage", webPage);
        TagValue(line, "Version", version);
        TagValue(line, "VersionFileRemote", versionFileRemote);
        return true;
    };
}

LineHandler FirstTagHandler(std::string& value, const std::string& tag, bool& found)
{
    value.clear();
    found = false;
    return [&value, &tag, &found](std::string_view line) {
        found = TagValue(line, tag, value);
        return !found;
    };
}

}  // namespace

std::string HX_FindVtUpdateFile(const std::string& folder)
{
    for (const HxFindData& item : HX_FindFiles(JoinPath(folder.empty() ? "." : folder, "*.vtupdate").str()))
        if (!item.IsFolder) return JoinPath(folder.empty() ? "." : folder, item.Name).str();
    return std::string();
}

bool HX_ParseVtUpdateFile(const std::string& path, std::string& webPage, std::string& version,
                          std::string& versionFileRemote)
{
    ForEachLineOfFile(path, InfoLineHandler(webPage, version, versionFileRemote));
    return !webPage.empty();
}

bool HX_ParseVtUpdateText(const std::string& text, std::string& webPage, std::string& version,
                          std::string& versionFileRemote)
{
    ForEachLineOfText(text, InfoLineHandler(webPage, version, versionFileRemote));
    return !webPage.empty();
}

bool HX_ReadVtUpdateInfo(const std::string& folder, std::string& webPage, std::string& version,
                         std::string& versionFileRemote)
{
    webPage.clear();
    version.clear();
    versionFileRemote.clear();
    const std::string path = HX_FindVtUpdateFile(folder);
    return !path.empty() && HX_ParseVtUpdateFile(path, webPage, version, versionFileRemote);
}

bool HX_ReadTagFromFile(const std::string& path, std::string& value, const std::string& tag)
{
    bool found = false;
    ForEachLineOfFile(path, FirstTagHandler(value, tag, found));
    return found;
}

bool HX_ReadTagFromText(const std::string& text, std::string& value, const std::string& tag)
{
    bool found = false;
    ForEachLineOfText(text, FirstTagHandler(value, tag, found));
    return found;
}

bool HX_ReadProgramVersionTag(const std::string& path, std::string& value)
{
    return HX_ReadTagFromFile(path, value, "Program_Version");
}

bool HX_ReadWhatsNewFileTag(const std::string& path, std::string& value)
{
    return HX_ReadTagFromFile(path, value, "WhatsNewFile");
}

bool HX_ReadOverrideVersionFileTag(const std::string& path, std::string& value)
{
    return HX_ReadTagFromFile(path, value, "Override_VersionFileRemote");
}

bool HX_ReadOverrideWebPageTag(const std::string& path, std::string& value)
{
    return HX_ReadTagFromFile(path, value, "Override_WebPage");
}
