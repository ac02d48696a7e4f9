// The shared file-mask matcher (platform/core/FileMask.h) and the folder listing built on it.
#include "util/Hxutils.h"

#include "platform/core/FileMask.h"

#include <algorithm>
#include <dirent.h>
#include <sys/stat.h>

namespace {

HxFindData findDataOf(const std::string& folder, const std::string& name)
{
    HxFindData d;
    d.Name = name;
    const std::string full = folder == "/" ? "/" + name : folder + "/" + name;
    struct stat st {};
    // A link counts as what it points to; a dangling one as itself.
    if (::stat(full.c_str(), &st) != 0 && ::lstat(full.c_str(), &st) != 0) return d;
    d.IsFolder = S_ISDIR(st.st_mode);
    d.LastWriteTime = UnixTimeToFileTime(st.st_mtim.tv_sec, st.st_mtim.tv_nsec);
    d.Size = d.IsFolder ? 0 : uint64_t(st.st_size);
    return d;
}

}  // namespace

bool HX_MatchesMask(const std::string& name, const std::string& mask) { return MatchesFileMask(name, mask); }

std::vector<HxFindData> HX_FindFiles(const std::string& pathAndMask)
{
    std::vector<HxFindData> found;
    const size_t sep = pathAndMask.find_last_of("/\\");
    const std::string folder = sep == std::string::npos ? std::string(".") : pathAndMask.substr(0, sep == 0 ? 1 : sep);
    const std::string mask = sep == std::string::npos ? pathAndMask : pathAndMask.substr(sep + 1);
    if (mask.empty() || mask == "." || mask == "..") return found;

    if (mask.find_first_of("*?") == std::string::npos) {
        const std::string full = folder == "/" ? "/" + mask : folder + "/" + mask;
        struct stat st {};
        if (::lstat(full.c_str(), &st) == 0) found.push_back(findDataOf(folder, mask));
        return found;
    }

    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return found;
    const TFileMask m(mask);
    while (const dirent* e = ::readdir(dir)) {
        const std::string name = e->d_name;
        if (name == "." || name == "..") continue;
        if (!m.Matches(name)) continue;
        found.push_back(findDataOf(folder, name));
    }
    ::closedir(dir);
    std::sort(found.begin(), found.end(), [](const HxFindData& a, const HxFindData& b) { return a.Name < b.Name; });
    return found;
}
