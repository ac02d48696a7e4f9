#include "platform/system/DesktopExec.h"

#include <cstdlib>
#include <cstring>

namespace desktopexec {

namespace {

// The string escapes of every value, the writing side: the backslash, and the three control
// characters a line cannot hold. A field code's % is doubled as well.
std::string EscapeValue(const std::string& text) {
    std::string out;
    out.reserve(text.size() + 8);
    for (const char c : text) {
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        case '%': out += "%%"; break;
        default: out += c;
        }
    }
    return out;
}

// The string escapes of every value, the reading side; an unknown escape stays as it is.
std::string UnescapeValue(const std::string& value) {
    std::string out;
    out.reserve(value.size());
    for (size_t i = 0; i < value.size(); ++i) {
        const char c = value[i];
        if (c != '\\' || i + 1 == value.size()) {
            out += c;
            continue;
        }
        const char next = value[i + 1];
        switch (next) {
        case 's': out += ' '; break;
        case 'n': out += '\n'; break;
        case 't': out += '\t'; break;
        case 'r': out += '\r'; break;
        case '\\': out += '\\'; break;
        default: out += c; out += next; break;
        }
        ++i;
    }
    return out;
}

bool IsReserved(char c) { return c != '\0' && std::strchr("\t\n\"'\\><~|&;$*?#()`", c) != nullptr; }

bool IsDroppedCode(char c) { return c != '\0' && std::strchr("ickdDnNvm", c) != nullptr; }

}  // namespace

std::string QuoteArgument(const std::string& arg) {
    std::string quoted = "\"";
    for (const char c : arg) {
        if (c == '"' || c == '`' || c == '$' || c == '\\') quoted += '\\';
        quoted += c;
    }
    quoted += '"';
    return EscapeValue(quoted);
}

std::string ExecLine(const std::string& program, const std::string& parameters) {
    std::string line = QuoteArgument(program);
    if (!parameters.empty()) line += " " + EscapeValue(parameters);
    return line;
}

bool ParseExec(const std::string& value, const std::string& file, TExecCommand& out) {
    out = TExecCommand{};
    const std::string text = UnescapeValue(value);
    const size_t n = text.size();
    std::vector<AnsiString> args;
    bool fileCode = false;
    size_t i = 0;
    while (true) {
        while (i < n && text[i] == ' ') ++i;
        if (i == n) break;
        std::string arg;
        if (text[i] == '"') {
            // Quoted whole: the argument ends at the closing quote, which a blank or the
            // end must follow.
            ++i;
            bool closed = false;
            while (i < n) {
                const char c = text[i++];
                if (c == '"') {
                    closed = true;
                    break;
                }
                if (c == '\\') {
                    if (i == n || !std::strchr("\"`$\\", text[i])) return false;
                    arg += text[i++];
                } else if (c == '%') {
                    // No field code inside quotes; "%%" is a percent sign.
                    if (i == n || text[i] != '%') return false;
                    arg += '%';
                    ++i;
                } else {
                    arg += c;
                }
            }
            if (!closed || (i < n && text[i] != ' ')) return false;
            args.emplace_back(arg);
            continue;
        }
        // Unquoted: up to the next blank.
        const size_t start = i;
        bool onlyDropped = true;
        while (i < n && text[i] != ' ') {
            const char c = text[i++];
            if (c != '%') {
                if (IsReserved(c)) return false;
                arg += c;
                onlyDropped = false;
                continue;
            }
            const char code = i < n ? text[i] : '\0';
            ++i;
            if (code == '%') {
                arg += '%';
                onlyDropped = false;
            } else if (code == 'f' || code == 'u' || code == 'F' || code == 'U') {
                if (fileCode || args.empty()) return false;
                // %F and %U only as a whole argument.
                if ((code == 'F' || code == 'U') && (i - start != 2 || (i < n && text[i] != ' '))) return false;
                fileCode = true;
                arg += file;
                onlyDropped = false;
            } else if (IsDroppedCode(code)) {
                // Dropped.
            } else {
                return false;
            }
        }
        if (onlyDropped && arg.empty()) {
            // An argument of dropped field codes alone goes; the program cannot.
            if (args.empty()) return false;
            continue;
        }
        args.emplace_back(arg);
    }
    if (args.empty() || args.front().IsEmpty()) return false;
    out.Args = std::move(args);
    out.FileCode = fileCode;
    return true;
}

bool FindEntryValue(const std::string& entryText, const std::string& key, std::string& value) {
    value.clear();
    bool inGroup = false;
    size_t pos = 0;
    while (pos <= entryText.size()) {
        size_t end = entryText.find('\n', pos);
        if (end == std::string::npos) end = entryText.size();
        std::string line = entryText.substr(pos, end - pos);
        pos = end + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        size_t first = line.find_first_not_of(" \t");
        if (first == std::string::npos || line[first] == '#') continue;
        if (line[first] == '[') {
            const size_t close = line.find(']', first);
            inGroup = close != std::string::npos && line.substr(first, close - first + 1) == "[Desktop Entry]";
            continue;
        }
        if (!inGroup) continue;
        const size_t eq = line.find('=', first);
        if (eq == std::string::npos) continue;
        std::string name = line.substr(first, eq - first);
        while (!name.empty() && (name.back() == ' ' || name.back() == '\t')) name.pop_back();
        if (name != key) continue;
        size_t v = eq + 1;
        while (v < line.size() && (line[v] == ' ' || line[v] == '\t')) ++v;
        value = line.substr(v);
        return true;
    }
    return false;
}

bool FindExecValue(const std::string& entryText, std::string& value) { return FindEntryValue(entryText, "Exec", value); }

std::string EntryName(const std::string& entryText, const std::string& locale) {
    // lang_COUNTRY.ENCODING@MODIFIER: the encoding plays no part in the match.
    std::string lang = locale, country, modifier;
    if (const size_t at = lang.find('@'); at != std::string::npos) {
        modifier = lang.substr(at + 1);
        lang.resize(at);
    }
    if (const size_t dot = lang.find('.'); dot != std::string::npos) lang.resize(dot);
    if (const size_t under = lang.find('_'); under != std::string::npos) {
        country = lang.substr(under + 1);
        lang.resize(under);
    }
    std::vector<std::string> keys;
    if (!lang.empty() && lang != "C" && lang != "POSIX") {
        if (!country.empty() && !modifier.empty()) keys.push_back(lang + "_" + country + "@" + modifier);
        if (!country.empty()) keys.push_back(lang + "_" + country);
        if (!modifier.empty()) keys.push_back(lang + "@" + modifier);
        keys.push_back(lang);
    }
    std::string value;
    for (const std::string& k : keys)
        if (FindEntryValue(entryText, "Name[" + k + "]", value) && !value.empty()) return UnescapeValue(value);
    return FindEntryValue(entryText, "Name", value) ? UnescapeValue(value) : std::string();
}

std::string MessagesLocale() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* v = std::getenv(name); v && *v) return v;
    return std::string();
}

bool CommandForFile(const std::string& entryText, const std::string& file, std::vector<AnsiString>& args) {
    args.clear();
    std::string value;
    TExecCommand command;
    if (!FindExecValue(entryText, value) || !ParseExec(value, file, command)) return false;
    args = std::move(command.Args);
    if (!command.FileCode) args.emplace_back(file);
    return true;
}

}  // namespace desktopexec
