#include "platform/system/FileUri.h"

#include "platform/core/Paths.h"

#include <string>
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
