#include "platform/core/SafeReplace.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool WriteBytes(int fd, const char* data, size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= size_t(n);
    }
    return true;
}

}  // namespace

bool SafeReplaceFile(const std::string& path, const std::function<bool(int fd)>& write, const ReplaceRules& rules) {
    if (path.empty()) {
        errno = ENOENT;
        return false;
    }
    std::string target = path;
    struct stat st{};
    const bool link = ::lstat(target.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
    const bool follow = rules.FollowLinks && (!link || st.st_uid == ::geteuid());
    if (link && follow) {
        char real[PATH_MAX];
        if (::realpath(target.c_str(), real)) target = real;
    }
    bool exists = false;
    if (follow ? ::stat(target.c_str(), &st) == 0 : ::lstat(target.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) {
            errno = EISDIR;
            return false;
        }
        // A link that is not followed says nothing about the file that takes its place.
        exists = !S_ISLNK(st.st_mode);
    }
    const size_t slash = target.rfind('/');
    const std::string dir = slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
    const std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
    std::string temp = dir + "." + base + ".XXXXXX.tmp";
    const int fd = ::mkostemps(temp.data(), 4, O_CLOEXEC);
    if (fd < 0) return false;
    // Tells the clean-up of abandoned temporaries that this one is being written.
    ::flock(fd, LOCK_EX);
    mode_t mode;
    if (rules.Mode >= 0) {
        mode = mode_t(rules.Mode) & 07777;
    } else if (exists && (follow || st.st_uid == ::geteuid())) {
        // A file another user put at a name of the program's lends it neither rights nor owner.
        mode = st.st_mode & 07777;
        if (::fchown(fd, st.st_uid, st.st_gid) != 0) {
            // Another owner cannot be kept by an ordinary user; the content matters more.
        }
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    if (rules.OwnerOnly) mode &= 0700;
    bool ok = false;
    try {
        ok = write(fd) && ::fchmod(fd, mode) == 0 && ::fsync(fd) == 0;
    } catch (...) {
        ::close(fd);
        ::unlink(temp.c_str());
        throw;
    }
    int err = errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        err = errno;
    }
    if (ok && ::rename(temp.c_str(), target.c_str()) == 0) {
        // The rename itself lasts only once the folder is on disk.
        const int dirFd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dirFd >= 0) {
            ::fsync(dirFd);
            ::close(dirFd);
        }
        return true;
    }
    if (ok) err = errno;
    ::unlink(temp.c_str());
    errno = err;
    return false;
}

namespace {

// ".name.XXXXXX.tmp", the X being the letters and digits mkostemps chose.
bool IsReplacementTemporary(const std::string& name) {
    constexpr size_t kTail = 11;  // ".XXXXXX.tmp"
    if (name.size() < kTail + 2 || name[0] != '.' || name.compare(name.size() - 4, 4, ".tmp") != 0) return false;
    if (name[name.size() - kTail] != '.') return false;
    for (size_t i = name.size() - kTail + 1; i < name.size() - 4; ++i)
        if (!std::isalnum(static_cast<unsigned char>(name[i]))) return false;
    return true;
}

}  // namespace

int RemoveAbandonedReplacements(const std::string& folder, int minimumAgeSeconds) {
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!dir) return 0;
    const std::string prefix = folder.empty() || folder.back() == '/' ? folder : folder + "/";
    int removed = 0;
    while (const dirent* e = ::readdir(dir)) {
        const std::string name = e->d_name;
        if (!IsReplacementTemporary(name)) continue;
        const std::string path = prefix + name;
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        if (fd < 0) continue;
        struct stat st{};
        // Only the user's own: a folder others may write can hold a file of that name too.
        const bool old = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() &&
                         std::time(nullptr) - st.st_mtime >= minimumAgeSeconds;
        if (old && ::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::unlink(path.c_str()) == 0) ++removed;
        ::close(fd);
    }
    ::closedir(dir);
    return removed;
}

bool SafeReplaceFileWith(const std::string& path, const std::string& data, const ReplaceRules& rules) {
    return SafeReplaceFile(path, [&](int fd) { return WriteBytes(fd, data.data(), data.size()); }, rules);
}

bool SafeCopyFileOver(const std::string& source, const std::string& target, const ReplaceRules& rules) {
    const int in = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) return false;
    struct stat st{};
    if (::fstat(in, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(in);
        errno = EINVAL;
        return false;
    }
    const bool ok = SafeReplaceFile(target, [in](int fd) {
        char buffer[65536];
        for (;;) {
            const ssize_t n = ::read(in, buffer, sizeof buffer);
            if (n == 0) return true;
            if (n < 0) {
                if (errno == EINTR) continue;
                return false;
            }
            if (!WriteBytes(fd, buffer, size_t(n))) return false;
        }
    }, rules);
    const int err = errno;
    ::close(in);
    errno = err;
    return ok;
}
