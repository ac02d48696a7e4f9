#include "platform/system/Environment.h"

#include <cstdlib>
#include <string>

bool GetEnvironmentVariable(const AnsiString& name, AnsiString& value)
{
    value = AnsiString();
    if (name.IsEmpty() || name.Pos("=") > 0) return false;
    const char* v = std::getenv(name.c_str());
    if (!v) return false;
    value = v;
    return true;
}

AnsiString GetEnvironmentVariable(const AnsiString& name, const AnsiString& def)
{
    AnsiString value;
    return GetEnvironmentVariable(name, value) ? value : def;
}

bool SetEnvironmentVariable(const AnsiString& name, const AnsiString& value)
{
    if (name.IsEmpty() || name.Pos("=") > 0) return false;
    return setenv(name.c_str(), value.c_str(), 1) == 0;
}

bool UnsetEnvironmentVariable(const AnsiString& name)
{
    if (name.IsEmpty() || name.Pos("=") > 0) return false;
    return unsetenv(name.c_str()) == 0;
}

AnsiString ExpandEnvironmentStrings(const AnsiString& text)
{
    const std::string& s = text.str();
    std::string out;
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        if (s[i] != '%') {
            out += s[i++];
            continue;
        }
        size_t close = s.find('%', i + 1);
        if (close == std::string::npos) {
            out.append(s, i, std::string::npos);
            break;
        }
        AnsiString value;
        const std::string name = s.substr(i + 1, close - i - 1);
        if (!name.empty() && GetEnvironmentVariable(name, value)) {
            out += value.str();
            i = close + 1;
        } else {
            // Unknown: keep "%NAME" and let the closing "%" start the next pair.
            out.append(s, i, close - i);
            i = close;
        }
    }
    return AnsiString(std::move(out));
}
