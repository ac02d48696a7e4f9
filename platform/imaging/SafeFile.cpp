#include "platform/imaging/SafeFile.h"

#include "platform/imaging/codecs/Codec.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
[[noreturn]] void FailErrno(const char* what, const AnsiString& name, int err)
{
    throw EIEException(AnsiString(what) + " \"" + name + "\". " + std::strerror(err));
}
}  // namespace

void IESafeWriteFile(const AnsiString& fileName, const std::function<void(TStream&)>& write)
{
    if (fileName.IsEmpty()) throw EIEException("No file name given");
    std::string target = fileName.str();
    struct stat st {};
    bool exists = false;
    if (lstat(target.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
        char real[PATH_MAX];
        if (realpath(target.c_str(), real)) target = real;
    }
    if (stat(target.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) throw EIEException("Cannot create file \"" + fileName + "\". Is a directory");
        exists = true;
    }
    size_t slash = target.rfind('/');
    std::string dir = slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
    std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
    std::string tmpl = dir + "." + base + ".XXXXXX.tmp";
    std::string tmpName(tmpl);
    int fd = mkstemps(tmpName.data(), 4);
    if (fd < 0) FailErrno("Cannot create file", fileName, errno);
    auto cleanup = [&] { ::close(fd); ::unlink(tmpName.c_str()); };
    try {
        THandleStream out(fd);
        write(out);
    } catch (...) {
        cleanup();
        throw;
    }
    mode_t mode;
    if (exists) {
        mode = st.st_mode & 07777;
        if (fchown(fd, st.st_uid, st.st_gid) != 0) { /* keep ours when not allowed */ }
    } else {
        mode_t mask = umask(0);
        umask(mask);
        mode = 0666 & ~mask;
    }
    if (fchmod(fd, mode) != 0 || fsync(fd) != 0) {
        int err = errno;
        cleanup();
        FailErrno("Cannot write file", fileName, err);
    }
    if (::close(fd) != 0) {
        int err = errno;
        ::unlink(tmpName.c_str());
        FailErrno("Cannot write file", fileName, err);
    }
    if (::rename(tmpName.c_str(), target.c_str()) != 0) {
        int err = errno;
        ::unlink(tmpName.c_str());
        FailErrno("Cannot create file", fileName, err);
    }
}
