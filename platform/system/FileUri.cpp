#include "platform/system/FileUri.h"

#include "platform/core/Paths.h"

#include <string>
#include <strings.h>
#include <unistd.h>

AnsiString PercentEncodePath(const AnsiString& path)
{
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : path.str()) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                           c == '.' || c == '_' || c == '~' || c == '/';
        if (plain) {
            out += char(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return AnsiString(std::move(out));
}

AnsiString AbsolutePath(const AnsiString& path)
{
    if (IsAbsolutePath(path)) return path;
    std::string cwd(4096, '\0');
    if (!getcwd(cwd.data(), cwd.size())) return path;
    cwd.resize(cwd.find('\0'));
    return JoinPath(AnsiString(cwd), path);
}

AnsiString FileUriFromPath(const AnsiString& path)
{
    return "file://" + PercentEncodePath(AbsolutePath(path));
}

namespace {

int HexValue(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

AnsiString PathFromFileUri(const AnsiString& uri)
{
    const std::string& s = uri.str();
    if (s.size() < 5 || strncasecmp(s.c_str(), "file:", 5) != 0) return AnsiString();
    std::string rest = s.substr(5);
    if (rest.compare(0, 2, "//") == 0) {
        const size_t slash = rest.find('/', 2);
        if (slash == std::string::npos) return AnsiString();
        const std::string host = rest.substr(2, slash - 2);
        if (!host.empty() && strcasecmp(host.c_str(), "localhost") != 0) return AnsiString();
        rest.erase(0, slash);
    }
    if (rest.empty() || rest[0] != '/') return AnsiString();
    std::string out;
    for (size_t i = 0; i < rest.size(); ++i) {
        if (rest[i] != '%') {
            out += rest[i];
            continue;
        }
        const int hi = i + 2 < rest.size() ? HexValue(rest[i + 1]) : -1;
        const int lo = hi >= 0 ? HexValue(rest[i + 2]) : -1;
        if (lo < 0) return AnsiString();
        out += char(hi * 16 + lo);
        i += 2;
    }
    if (out.find('\0') != std::string::npos) return AnsiString();  // no C path can hold it
    return AnsiString(std::move(out));
}
