#include "platform/system/SpecialFolders.h"

#include "platform/system/Environment.h"

#include <fstream>
#include <iterator>
#include <pwd.h>
#include <string>
#include <unistd.h>

namespace {

AnsiString withoutTrailingSlashes(AnsiString path)
{
    std::string& s = path.str();
    while (s.size() > 1 && s.back() == '/') s.pop_back();
    return path;
}

// An XDG base variable counts only when it holds an absolute path.
AnsiString xdgVariable(const char* name)
{
    AnsiString v;
    if (GetEnvironmentVariable(name, v) && v.str().starts_with("/")) return withoutTrailingSlashes(v);
    return AnsiString();
}

}  // namespace

AnsiString GetHomeFolder()
{
    AnsiString home;
    if (GetEnvironmentVariable("HOME", home) && !home.IsEmpty()) return withoutTrailingSlashes(home);
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) return withoutTrailingSlashes(pw->pw_dir);
    return AnsiString();
}

AnsiString GetConfigHome()
{
    AnsiString v = xdgVariable("XDG_CONFIG_HOME");
    return v.IsEmpty() ? GetHomeFolder() + "/.config" : v;
}

AnsiString GetDataHome()
{
    AnsiString v = xdgVariable("XDG_DATA_HOME");
    return v.IsEmpty() ? GetHomeFolder() + "/.local/share" : v;
}

AnsiString GetCommonConfigDir()
{
    AnsiString dirs;
    if (GetEnvironmentVariable("XDG_CONFIG_DIRS", dirs)) {
        const std::string& s = dirs.str();
        size_t start = 0;
        while (start <= s.size()) {
            size_t end = s.find(':', start);
            if (end == std::string::npos) end = s.size();
            std::string entry = s.substr(start, end - start);
            if (entry.starts_with("/")) return withoutTrailingSlashes(AnsiString(entry));
            start = end + 1;
        }
    }
    return "/etc/xdg";
}

AnsiString GetTempFolder()
{
    AnsiString v;
    if (GetEnvironmentVariable("TMPDIR", v) && !v.IsEmpty()) return withoutTrailingSlashes(v);
    return "/tmp";
}

AnsiString ParseXdgUserDirs(const AnsiString& text, const char* key, const AnsiString& home)
{
    const std::string& s = text.str();
    const std::string want = key;
    size_t pos = 0;
    while (pos < s.size()) {
        size_t eol = s.find('\n', pos);
        if (eol == std::string::npos) eol = s.size();
        std::string line = s.substr(pos, eol - pos);
        pos = eol + 1;
        size_t i = line.find_first_not_of(" \t");
        if (i == std::string::npos || line[i] == '#') continue;
        if (line.compare(i, want.size(), want) != 0) continue;
        i += want.size();
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        if (i >= line.size() || line[i] != '=') continue;
        ++i;
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        if (i >= line.size() || line[i] != '"') continue;
        // The quoted value: "\" escapes the next character.
        std::string value;
        bool closed = false;
        for (++i; i < line.size(); ++i) {
            if (line[i] == '\\' && i + 1 < line.size()) {
                value += line[++i];
            } else if (line[i] == '"') {
                closed = true;
                break;
            } else {
                value += line[i];
            }
        }
        if (!closed) continue;
        if (value.starts_with("$HOME") && (value.size() == 5 || value[5] == '/'))
            return withoutTrailingSlashes(home + AnsiString(value.substr(5)));
        if (value.starts_with("/")) return withoutTrailingSlashes(AnsiString(value));
    }
    return AnsiString();
}

AnsiString GetXdgUserDir(const char* key, const char* fallbackName)
{
    const AnsiString home = GetHomeFolder();
    std::ifstream in((GetConfigHome() + "/user-dirs.dirs").str(), std::ios::binary);
    if (in) {
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        AnsiString dir = ParseXdgUserDirs(text, key, home);
        if (!dir.IsEmpty()) return dir;
    }
    return home + "/" + fallbackName;
}

AnsiString GetSpecialFolderPath(int csidl)
{
    switch (csidl) {
    case CSIDL_PERSONAL: return GetXdgUserDir("XDG_DOCUMENTS_DIR", "Documents");
    case CSIDL_MYPICTURES: return GetXdgUserDir("XDG_PICTURES_DIR", "Pictures");
    case CSIDL_DESKTOPDIRECTORY: return GetXdgUserDir("XDG_DESKTOP_DIR", "Desktop");
    case CSIDL_APPDATA: return GetConfigHome();
    case CSIDL_LOCAL_APPDATA: return GetDataHome();
    case CSIDL_COMMON_APPDATA: return GetCommonConfigDir();
    case CSIDL_PROGRAM_FILES: return "/opt";
    case CSIDL_PROFILE: return GetHomeFolder();
    default: return AnsiString();
    }
}

namespace {
AnsiString& StartedAs()
{
    static AnsiString path;
    return path;
}
}  // namespace

void SetProgramPath(const AnsiString& path) { StartedAs() = path; }

AnsiString GetProgramPath()
{
    if (!StartedAs().IsEmpty()) return StartedAs();
    std::string buf(4096, '\0');
    ssize_t n = readlink("/proc/self/exe", buf.data(), buf.size());
    if (n <= 0 || size_t(n) >= buf.size()) return AnsiString();
    buf.resize(size_t(n));
    return AnsiString(std::move(buf));
}

AnsiString GetProgramFolder()
{
    const std::string exe = GetProgramPath().str();
    const size_t slash = exe.rfind('/');
    if (slash == std::string::npos) return AnsiString();
    return slash == 0 ? AnsiString("/") : AnsiString(exe.substr(0, slash));
}

AnsiString GetHostName()
{
    char buf[256] = {};
    if (gethostname(buf, sizeof buf - 1) != 0) return AnsiString();
    return AnsiString(buf);
}
