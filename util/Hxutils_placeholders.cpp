// Placeholders in paths and command lines, date codes and folder settings.
#include "util/Hxutils.h"

#include "platform/core/DateUtils.h"
#include "platform/core/Paths.h"
#include "platform/system/Environment.h"
#include "platform/system/FileTime.h"
#include "platform/system/SpecialFolders.h"
#include "util/UiServices.h"

#include <ctime>
#include <locale.h>

namespace {

struct SpecialFolderPlaceholder {
    const char* placeholder;
    int csidl;
    int fallback;  // -1: none
};

// In this order: "%MyDocuments%" must not be taken by a shorter name first.
const SpecialFolderPlaceholder kSpecialFolders[] = {
    {"%SystemDirectory%", CSIDL_SYSTEM, -1},
    {"%MyDocuments%", CSIDL_PERSONAL, -1},
    {"%MyPictures%", CSIDL_MYPICTURES, -1},
    {"%ProgramFiles%", CSIDL_PROGRAM_FILES, -1},
    {"%ProgramFilesX86%", CSIDL_PROGRAM_FILESX86, -1},
    {"%StartMenu%", CSIDL_STARTMENU, -1},
    {"%Favorites%", CSIDL_FAVORITES, -1},
    {"%MYDOCUMENTS%", CSIDL_PERSONAL, -1},
    {"%MYPICTURES%", CSIDL_MYPICTURES, -1},
    {"%APPDATA%", CSIDL_APPDATA, CSIDL_PERSONAL},
    {"%PROFILE%", CSIDL_PROFILE, CSIDL_PERSONAL},
    {"%COMMONAPPDATA%", CSIDL_COMMON_APPDATA, CSIDL_PERSONAL},
    {"%Drives%", CSIDL_DRIVES, -1},
};

bool replaceEnvPlaceholder(std::string& text, const char* placeholder)
{
    if (text.find(placeholder) == std::string::npos) return false;
    const std::string name(placeholder + 1, std::char_traits<char>::length(placeholder) - 2);
    HX_ReplaceAll(text, placeholder, HX_GetEnv(name, ""));
    return true;
}

bool replaceSpecialFolderPlaceholder(std::string& text, const SpecialFolderPlaceholder& p)
{
    if (text.find(p.placeholder) == std::string::npos) return false;
    std::string folder = GetSpecialFolderPath(p.csidl).str();
    if (folder.empty() && p.fallback >= 0) folder = GetSpecialFolderPath(p.fallback).str();
    HX_ReplaceAll(text, p.placeholder, folder);
    return true;
}

std::string specialValue(const std::string& placeholder)
{
    if (placeholder == "%APPDIR%") return ExcludeTrailingSlash(HX_GetExeDir()).str();
    if (placeholder == "%APPDRIVE%") return "/";
    if (placeholder == "%COMPUTERNAME%") {
        std::string name = HX_GetEnv("COMPUTERNAME", GetHostName().str());
        return name.empty() ? placeholder : name;
    }
    if (placeholder.starts_with("%ENV:")) {
        const std::string name = placeholder.substr(5, placeholder.size() - 6);
        return HX_GetEnv(name, name);
    }
    return std::string();
}

}  // namespace

std::string HX_GetEnv(const std::string& name, const std::string& def)
{
    std::string n = name;
    if (n.size() > 2 && n.front() == '%' && n.back() == '%') n = n.substr(1, n.size() - 2);
    AnsiString value;
    return GetEnvironmentVariable(n, value) ? value.str() : def;
}

bool HX_LaunchFileReplace_Specials(std::string& text)
{
    if (text.find('%') == std::string::npos) return false;
    bool replaced = false;
    for (int count = 0; count < 26; ++count) {
        const size_t open = text.find('%');
        const size_t close = open == std::string::npos ? open : text.find('%', open + 1);
        if (close == std::string::npos) break;
        const std::string placeholder = text.substr(open, close - open + 1);
        const std::string value = specialValue(placeholder);
        if (value.empty()) break;
        text.replace(open, placeholder.size(), value);
        replaced = true;
    }
    return replaced;
}

bool HX_LaunchFileReplaceEnvVars(std::string& text)
{
    if (text.find('%') == std::string::npos) return false;
    bool found = false;
    for (const char* env : {"%SystemRoot%", "%WinDir%"}) found |= replaceEnvPlaceholder(text, env);
    for (const SpecialFolderPlaceholder& p : kSpecialFolders) found |= replaceSpecialFolderPlaceholder(text, p);
    found |= HX_LaunchFileReplace_Specials(text);
    return found;
}

std::string HX_ExpandEnvAndSpecials(const std::string& text)
{
    if (text.find('%') == std::string::npos) return text;
    std::string expanded = ExpandEnvironmentStrings(text).str();
    if (expanded.size() > 4095) expanded.resize(4095);
    HX_LaunchFileReplaceEnvVars(expanded);
    return expanded;
}

tm HX_LocalTm(TDateTime local)
{
    tm t = LocalDateTimeToTm(local);
    const time_t now = time(nullptr);
    tm zone {};
    if (localtime_r(&now, &zone)) {
        t.tm_isdst = zone.tm_isdst;
        t.tm_gmtoff = zone.tm_gmtoff;
        t.tm_zone = zone.tm_zone;
    }
    return t;
}

bool HX_StrftimeC(const std::string& format, const tm& t, std::string& out)
{
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t(0));
    char buf[4096];
    const size_t n = strftime_l(buf, sizeof buf, format.c_str(), &t, cLocale);
    // strftime answers 0 both for an empty result and for one that does not fit; the
    // buffer is undefined then.
    if (n == 0) {
        out.clear();
        return format.size() < sizeof buf / 2;
    }
    out.assign(buf, n);
    return true;
}

std::string HX_ExpandDateCodes(const std::string& text)
{
    if (text.find('%') == std::string::npos) return text;
    const tm now = HX_LocalTm(Now());
    std::string pattern = text;
    const int hour12 = now.tm_hour % 12 == 0 ? 12 : now.tm_hour % 12;
    HX_ReplaceAll(pattern, "%l", HX_IntToTextPadded(hour12, 0));
    std::string result;
    if (!HX_StrftimeC(pattern, now, result) && !pattern.empty()) return text;
    return result;
}

std::string HX_TrimSlashes(const std::string& path)
{
    std::string s = path;
    // A leading "\" is no root here; a leading "/" is, and stays.
    if (!s.empty() && s[0] == '\\' && (s.size() == 1 || !IsPathDelimiter(s[1]))) s.erase(0, 1);
    return ExcludeTrailingSlash(AnsiString(std::move(s))).str();
}

char HX_GuessPathSeparator(const std::string& path, char def)
{
    const bool slash = path.find('/') != std::string::npos;
    const bool backslash = path.find('\\') != std::string::npos;
    if (slash && !backslash) return '/';
    if (backslash && !slash) return '\\';
    return def;
}

std::string HX_JoinRelativePath(const std::string& path, const std::string& baseFolder)
{
    const char pathSep = HX_GuessPathSeparator(path, PathDelim);
    const char baseSep = HX_GuessPathSeparator(baseFolder, PathDelim);
    std::string rel = HX_TrimSlashes(path);
    std::string base = HX_TrimSlashes(baseFolder);
    if (!HX_IsRelativePath(rel.c_str())) return rel;

    for (;;) {
        const size_t sep = rel.find(pathSep);
        const std::string element = rel.substr(0, sep);
        const std::string rest = sep == std::string::npos ? std::string() : rel.substr(sep + 1);
        if (element == "..") {
            const size_t last = base.rfind(baseSep);
            const size_t root = PathRoot(base).str().size();
            // Climbing stops at the root; a relative base runs empty.
            if (last == std::string::npos) base.clear();
            else base.resize(last < root ? root : last);
            rel = rest;
            continue;
        }
        if (element == "." || element.empty()) rel = rest;
        break;
    }
    if (rel.empty()) return base;
    if (base.empty()) return rel;
    if (IsPathDelimiter(base.back())) return base + rel;  // the root
    return base + baseSep + rel;
}

std::string HX_ResolveFolderSetting(const std::string& setting, const std::string& def,
                                    const std::string& baseFolder, const std::string& configDir,
                                    const std::string& curDir, const std::string& topDir, bool create)
{
    std::string path = HX_ExpandEnvAndSpecials(setting.empty() ? def : setting);
    const std::pair<const char*, const std::string*> folders[] = {
        {"%CONFIGDIR%", &configDir}, {"%CURDIR%", &curDir}, {"%TOPDIR%", &topDir}};
    for (const auto& [placeholder, value] : folders)
        if (!value->empty()) HX_ReplaceAll(path, placeholder, *value);
    if (HX_IsRelativePath(path.c_str())) path = HX_JoinRelativePath(path, baseFolder);

    if (create) {
        std::string folder = path;
        if (folder.find('%') != std::string::npos) folder = HX_ExpandDateCodes(HX_ExpandEnvAndSpecials(folder));
        if (!HX_FolderExists(folder) && !HX_ForceDirectories(folder))
            HxShowMessage("Error creating non-existing directory: '" + folder + "'.", "Error", MB_OK);
    }
    return path;
}
