// Path tests, splitting and labels in the path model of platform/core/Paths.h.
#include "util/Hxutils.h"

#include "platform/core/Paths.h"
#include "platform/core/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

size_t rootLength(const std::string& path)
{
    return PathRoot(path).str().size();
}

size_t lastDelimiter(const std::string& s)
{
    const size_t i = s.find_last_of("/\\");
    return i;
}

}  // namespace

bool HX_ShouldSkipFileCheck(const char* path)
{
    if (!path || !*path) return false;
    return HX_IsUncPath(path) || !IsAbsolutePath(path);
}

bool HX_FileExists(const char* path)
{
    if (!path || !*path) return false;
    if (HX_ShouldSkipFileCheck(path)) return true;
    struct stat st {};
    return ::stat(path, &st) == 0 && !S_ISDIR(st.st_mode);
}

bool HX_FileExists(const AnsiString& path)
{
    return HX_FileExists(path.c_str());
}

bool HX_IsUncPath(const char* path)
{
    return path && IsNetworkPath(path);
}

bool HX_IsRelativePath(const char* path)
{
    return !path || !IsAbsolutePath(path);
}

int32_t HX_GetFileSize(const char* path)
{
    if (!path || !*path) return 0;
    const int fd = OpenRegularFile(path, O_RDONLY);
    if (fd < 0) return 0;
    struct stat st {};
    int64_t size = 0;
    if (::fstat(fd, &st) == 0) size = st.st_size;
    ::close(fd);
    return size > INT32_MAX ? INT32_MAX : int32_t(size);
}

bool HX_RemoveFile(const char* path)
{
    // unlink, not remove(): the latter would also take an empty folder.
    return path && *path && ::unlink(path) == 0;
}

void HX_SplitPath(const std::string& path, std::string& folder, std::string& name, std::string& extension)
{
    folder.clear();
    name = path;
    extension.clear();
    const size_t sep = lastDelimiter(path);
    if (sep != std::string::npos) {
        folder = path.substr(0, sep);
        // The root stays a folder: "/b.txt" lies in "/", not in "".
        const size_t root = rootLength(path);
        if (folder.size() < root) folder = path.substr(0, root);
        name = path.substr(sep + 1);
    }
    const size_t dot = name.rfind('.');
    if (dot == std::string::npos) return;
    extension = name.substr(dot + 1);
    name.resize(dot);
    if (name.empty()) {
        name = extension;
        extension.clear();
    }
}

std::string HX_ExtractFileBaseName(const char* path)
{
    if (!path) return std::string();
    const std::string s = path;
    size_t start = 0;
    for (size_t i = s.size() >= 2 ? s.size() - 1 : 0; i-- > 0;) {
        if (IsPathDelimiter(s[i])) {
            start = i + 1;
            break;
        }
    }
    std::string base = s.substr(start);
    const size_t dot = base.find('.');
    if (dot != std::string::npos) base.resize(dot);
    return base;
}

std::string HX_ExtractParentPath(const std::string& path)
{
    const size_t n = path.size();
    const size_t root = rootLength(path);
    const size_t lowest = root > 1 ? root : 1;
    for (size_t i = n; i-- > lowest;) {
        if (i == n - 1) continue;  // a trailing separator is not a split point
        if (IsPathDelimiter(path[i])) return path.substr(0, i);
    }
    // The only separator left is the root itself: the parent is "/".
    if (root == 1 && n > 1) return "/";
    return path;
}

void HX_NormalizeBackslashes(std::string& path)
{
    path = ExcludeTrailingSlash(NormalizeDelimiters(path)).str();
}

void HX_DropTrailingSlash(std::string& path)
{
    if (path.size() >= 2) path = ExcludeTrailingSlash(path).str();
}

bool HX_PathInList(const std::string& list, const std::string& path)
{
    if (list.empty()) return false;
    std::string wanted = path;
    HX_NormalizeBackslashes(wanted);
    std::string rest = list, token;
    while (HX_PopFirstToken(rest, token, '|')) {
        HX_NormalizeBackslashes(token);
        if (token == wanted) return true;
    }
    return false;
}

std::string HX_PathToLabel(const std::string& path, const std::string& root, int mode)
{
    const size_t n = path.size();
    size_t start = 0, end = n;
    if (!root.empty()) {
        start = n < root.size() ? 0 : root.size();
        const size_t dot = path.find('.', start);
        end = dot == std::string::npos ? n : dot;
        if (start > 0 && mode == 2) {
            if (start < n && IsPathDelimiter(path[start])) --start;
            while (start > 0 && !IsPathDelimiter(path[start - 1])) --start;
        }
    } else {
        for (size_t i = 0; i < n; ++i) {
            if (IsPathDelimiter(path[i])) {
                start = i + 1;
                end = n;
            } else if (path[i] == '.' && end == n) {
                end = i;
            }
        }
    }
    if (start < n && IsPathDelimiter(path[start])) ++start;
    std::string label = end > start ? path.substr(start, end - start) : std::string();
    if (mode == 1) label += PathDelim;
    return label;
}
