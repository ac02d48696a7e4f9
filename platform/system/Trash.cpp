#include "platform/system/Trash.h"

#include "platform/core/DateUtils.h"
#include "platform/system/FileOps.h"
#include "platform/system/FileUri.h"
#include "platform/system/SpecialFolders.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool fail(AnsiString* error, const std::string& text)
{
    if (error) *error = AnsiString(text);
    return false;
}

// Every missing level of an absolute folder path (a fresh account may lack the data home).
bool ensureFolders(const std::string& path)
{
    for (size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
        const std::string level = path.substr(0, slash);
        struct stat st {};
        if (::stat(level.c_str(), &st) != 0) {
            if (::mkdir(level.c_str(), 0700) != 0 && errno != EEXIST) return false;
        } else if (!S_ISDIR(st.st_mode)) {
            errno = ENOTDIR;
            return false;
        }
        if (slash == std::string::npos) return true;
    }
}

// "shot.png", then "shot.2.png", "shot.3.png", ...; a leading dot is not an extension.
std::string candidateName(const std::string& name, int n)
{
    if (n == 1) return name;
    const size_t dot = name.rfind('.');
    if (dot == std::string::npos || dot == 0) return name + "." + std::to_string(n);
    return name.substr(0, dot) + "." + std::to_string(n) + name.substr(dot);
}

bool writeAll(int fd, const std::string& s)
{
    size_t done = 0;
    while (done < s.size()) {
        ssize_t w = ::write(fd, s.data() + done, s.size() - done);
        if (w < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += size_t(w);
    }
    return true;
}

}  // namespace

AnsiString GetTrashFolder()
{
    return GetDataHome() + "/Trash";
}

bool MoveToTrash(const AnsiString& path, AnsiString* error)
{
    if (error) *error = AnsiString();
    std::string abs = AbsolutePath(path).str();
    while (abs.size() > 1 && abs.back() == '/') abs.pop_back();
    struct stat st {};
    if (path.IsEmpty() || ::lstat(abs.c_str(), &st) != 0) return fail(error, "'" + path.str() + "' does not exist");
    const std::string name = abs.substr(abs.rfind('/') + 1);
    if (name.empty() || name == "." || name == "..") return fail(error, "'" + path.str() + "' cannot be trashed");

    const std::string trash = GetTrashFolder().str();
    const std::string files = trash + "/files";
    const std::string info = trash + "/info";
    for (const std::string& dir : {files, info}) {
        if (!ensureFolders(dir)) return fail(error, "cannot create the trash folder '" + dir + "': " + std::strerror(errno));
    }

    const std::string record = "[Trash Info]\nPath=" + PercentEncodePath(AnsiString(abs)).str() +
                               "\nDeletionDate=" + FormatDateTime("yyyy-mm-dd'T'hh:nn:ss", Now()).str() + "\n";
    for (int n = 1; n < 100000; ++n) {
        const std::string candidate = candidateName(name, n);
        const std::string infoPath = info + "/" + candidate + ".trashinfo";
        const std::string target = files + "/" + candidate;
        // The info file is created first, exclusively: it reserves the name.
        int fd = ::open(infoPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            return fail(error, "cannot write '" + infoPath + "': " + std::strerror(errno));
        }
        struct stat taken {};
        if (::lstat(target.c_str(), &taken) == 0) {
            ::close(fd);
            ::unlink(infoPath.c_str());
            continue;
        }
        const bool written = writeAll(fd, record);
        if (::close(fd) != 0 || !written) {
            ::unlink(infoPath.c_str());
            return fail(error, "cannot write '" + infoPath + "'");
        }
        if (::rename(abs.c_str(), target.c_str()) == 0) return true;
        const int err = errno;
        if (err == EXDEV && S_ISREG(st.st_mode) && CopyFile(AnsiString(abs), AnsiString(target), true)) {
            if (::unlink(abs.c_str()) == 0) return true;
            ::unlink(target.c_str());
        }
        ::unlink(infoPath.c_str());
        return fail(error, "cannot move '" + abs + "' to the trash: " + std::strerror(err));
    }
    return fail(error, "no free name in the trash for '" + name + "'");
}
