#include "app/PathArguments.h"

#include <cctype>
#include <climits>
#include <unistd.h>

namespace {

bool SameSwitch(const std::string& arg, const char* name) {
    size_t i = 0;
    for (; i < arg.size() && name[i]; ++i)
        if (std::tolower(static_cast<unsigned char>(arg[i])) != name[i]) return false;
    return i == arg.size() && !name[i];
}

bool IsRelativePath(const std::string& arg) { return !arg.empty() && arg[0] != '/' && arg[0] != '-'; }

std::string Absolute(const std::string& path, const std::string& folder) {
    std::string out = folder;
    if (out.empty() || out.back() != '/') out += '/';
    for (size_t start = 0; start <= path.size();) {
        size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        const std::string part = path.substr(start, end - start);
        if (!part.empty() && part != ".") out += part + '/';
        start = end + 1;
    }
    // A path that ends in a name names that name, not a folder of that name.
    if (out.size() > 1 && path.back() != '/' && path != "." && !path.ends_with("/.")) out.pop_back();
    return out;
}

}  // namespace

std::vector<std::string> WithAbsolutePaths(const std::vector<std::string>& args, const std::string& folder) {
    std::vector<std::string> out = args;
    if (folder.empty()) return out;
    std::vector<size_t> paths;
    if (!out.empty()) paths.push_back(0);
    for (const char* sw : {"-dir", "-file"})
        for (size_t i = 0; i < out.size(); ++i)
            if (SameSwitch(out[i], sw)) {
                if (i + 1 < out.size()) paths.push_back(i + 1);
                break;
            }
    for (const size_t i : paths)
        if (IsRelativePath(args[i])) out[i] = Absolute(args[i], folder);
    return out;
}

std::string WorkingFolder() {
    char buffer[PATH_MAX];
    return getcwd(buffer, sizeof buffer) ? std::string(buffer) : std::string();
}
