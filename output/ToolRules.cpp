#include "output/ToolRules.h"

#include "platform/core/SysUtils.h"

#include <cctype>
#include <cstdlib>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

namespace tools {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string Lower(std::string s) {
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Control characters and blanks at both ends go.
std::string TrimLine(const std::string& s) {
    size_t b = 0, e = s.size();
    while (b < e && static_cast<unsigned char>(s[b]) <= ' ') ++b;
    while (e > b && static_cast<unsigned char>(s[e - 1]) <= ' ') --e;
    return s.substr(b, e - b);
}

bool IsExtensionChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '.'; }

}  // namespace

void ParseCommandLineSwitches(AnsiString& line, int& showCommand, bool& wait) {
    std::string s = line.str();
    if (s.find('/') == std::string::npos) return;
    for (;;) {
        size_t end = s.size();
        while (end > 0 && IsBlank(s[end - 1])) --end;
        size_t start = end;
        while (start > 0 && !IsBlank(s[start - 1])) --start;
        const std::string word = Lower(s.substr(start, end - start));
        if (word == "/winmax") showCommand = 3;
        else if (word == "/winmin") showCommand = 7;
        else if (word == "/winhid") showCommand = 0;
        else if (word == "/wait") wait = true;
        else if (word == "/nowait") wait = false;
        else break;
        size_t cut = start;
        while (cut > 0 && IsBlank(s[cut - 1])) --cut;
        s.erase(cut);
    }
    line = s.c_str();
}

void SplitFirstWord(const AnsiString& line, AnsiString& word, AnsiString& rest) {
    const std::string s = TrimLine(line.str());
    size_t end;
    std::string w;
    if (!s.empty() && s[0] == '"') {
        const size_t close = s.find('"', 1);
        end = close == std::string::npos ? s.size() : close + 1;
        w = s.substr(1, (close == std::string::npos ? s.size() : close) - 1);
    } else {
        end = 0;
        while (end < s.size() && !IsBlank(s[end])) ++end;
        w = s.substr(0, end);
    }
    word = w.c_str();
    rest = TrimLine(s.substr(end)).c_str();
}

AnsiString FindProgramInPath(const AnsiString& name) {
    const std::string n = name.str();
    if (n.empty() || n.find('/') != std::string::npos) return AnsiString();
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/local/bin:/usr/bin:/bin";
    size_t from = 0;
    while (from <= dirs.size()) {
        size_t to = dirs.find(':', from);
        if (to == std::string::npos) to = dirs.size();
        std::string dir = dirs.substr(from, to - from);
        from = to + 1;
        if (dir.empty()) continue;  // the current folder is never searched
        const std::string candidate = dir + (dir.back() == '/' ? "" : "/") + n;
        struct stat st {};
        if (::stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(candidate.c_str(), X_OK) == 0)
            return candidate.c_str();
    }
    return AnsiString();
}

bool ArgumentsHold(const std::vector<AnsiString>& args, const char* placeholder) {
    for (const AnsiString& a : args)
        if (a.str().find(placeholder) != std::string::npos) return true;
    return false;
}

std::vector<AnsiString> TempFileExtensions(const std::vector<AnsiString>& args, const char* placeholder) {
    const std::string p = placeholder;
    std::vector<AnsiString> out;
    for (const AnsiString& a : args) {
        const std::string& s = a.str();
        for (size_t at = s.find(p); at != std::string::npos; at = s.find(p, at + p.size())) {
            size_t end = at + p.size();
            while (end < s.size() && IsExtensionChar(s[end])) ++end;
            const AnsiString ext = end > at + p.size() ? AnsiString(s.substr(at + p.size(), end - at - p.size()).c_str())
                                                       : AnsiString(".png");
            bool known = false;
            for (const AnsiString& e : out) known = known || e == ext;
            if (!known) out.push_back(ext);
        }
    }
    return out;
}

AnsiString ExpandLaunchArgument(const AnsiString& arg, const TPlaceholderValues& values,
                                const std::function<AnsiString(const AnsiString&)>& expand) {
    const struct {
        std::string name, value;
        bool copy;  // a temporary copy: ".png" where no extension follows
    } table[] = {{kTmpFilePlain, values.TmpFilePlain.str(), true},
                 {kTmpFile, values.TmpFile.str(), true},
                 {kFilePlain, values.FilePlain.str(), false}};
    const std::string& s = arg.str();
    std::string out, pending;
    size_t i = 0;
    while (i < s.size()) {
        bool matched = false;
        if (s[i] == '%')
            for (const auto& [name, value, copy] : table)
                if (!value.empty() && s.compare(i, name.size(), name) == 0) {
                    out += expand(pending.c_str()).str();
                    pending.clear();
                    out += value;
                    i += name.size();
                    if (copy && (i == s.size() || !IsExtensionChar(s[i]))) out += ".png";
                    matched = true;
                    break;
                }
        if (!matched) pending += s[i++];
    }
    if (!pending.empty()) out += expand(pending.c_str()).str();
    return out.c_str();
}

void ParseToolFileText(const AnsiString& text, const AnsiString& path,
                       const std::function<void(const TToolFileTool&)>& onTool,
                       const std::function<void(const AnsiString&)>& onError) {
    TToolFileTool tool;
    const auto endTool = [&] {
        if (tool.Title.IsEmpty() && tool.App.IsEmpty()) return;
        onTool(tool);
        tool = TToolFileTool();
    };
    const std::string& all = text.str();
    size_t from = 0;
    int number = 0;
    while (from <= all.size()) {
        size_t to = all.find('\n', from);
        if (to == std::string::npos) to = all.size();
        const std::string line = TrimLine(all.substr(from, to - from));
        from = to + 1;
        ++number;
        if (line.empty() || line[0] == '/') continue;
        if (line == "@") {
            endTool();
            continue;
        }
        if (line.size() == 1) continue;
        const size_t eq = line.find('=');
        if (eq == std::string::npos) {
            onError(("SYNTAX ERROR: On line " + std::to_string(number) + " in .pvtool autotool file " + path.str() +
                     ": " + line + "\r\n\r\nLines should be varname=value")
                        .c_str());
            continue;
        }
        const std::string name = Lower(TrimLine(line.substr(0, eq)));
        const AnsiString value = TrimLine(line.substr(eq + 1)).c_str();
        if (name == "title") tool.Title = value;
        else if (name == "app") tool.App = value;
        else if (name == "params") tool.Params = value;
        else if (name == "iconfile") tool.IconFile = value;
        else if (name == "workingdir") tool.WorkingDir = value;
        else
            onError(("ERROR: On line " + std::to_string(number) + " in .pvtool autotool file " + path.str() +
                     ", unknown variable: " + name + "\r\n\r\nAllowed variables are [title,app,iconfile,params]")
                        .c_str());
    }
    endTool();
}

int ToolbarIconSizeFor(const AnsiString& option, int pixelsPerInch) {
    std::string s = option.str();
    s = s.substr(0, s.find(' '));
    s = s.substr(0, s.find('x'));
    const int asked = StrToIntDef(s.c_str(), 0);
    if (asked >= 8 && asked <= 256) return asked;
    int size = int((16LL * pixelsPerInch + 48) / 96);  // multiply-divide, rounded
    if (size > 16) size = size / 8 * 8;
    else if (size < 16) size = (size / 8 + 1) * 8;
    return size < 8 ? 8 : size;
}

}  // namespace tools
