#include "platform/system/FileOps.h"

#include "platform/core/SafeReplace.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() { if (fd_ >= 0) ::close(fd_); }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    bool close()
    {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

private:
    int fd_;
};

bool copyBytes(int in, int out)
{
    char buf[65536];
    for (;;) {
        ssize_t n = ::read(in, buf, sizeof buf);
        if (n == 0) return true;
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        for (ssize_t done = 0; done < n;) {
            ssize_t w = ::write(out, buf + done, size_t(n - done));
            if (w < 0) {
                if (errno == EINTR) continue;
                return false;
            }
            done += w;
        }
    }
}

// The folder that holds path, flushed: a name made or removed there then survives a crash.
bool SyncFolderOf(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    Fd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    return dir.get() >= 0 && ::fsync(dir.get()) == 0;
}

bool fail(AnsiString* error, const std::string& text, int err = 0)
{
    if (error) *error = AnsiString(err ? text + ": " + std::strerror(err) : text);
    return false;
}

// durable: the copy's bytes reach the disk before it counts as made. from names the open
// file in messages.
bool CopyFromFd(int in, const std::string& from, const AnsiString& to, bool failIfExists, bool durable,
                AnsiString* error)
{
    struct stat src {};
    if (fstat(in, &src) != 0) return fail(error, "cannot read '" + from + "'", errno);
    if (!S_ISREG(src.st_mode)) return fail(error, "'" + from + "' is not a regular file");
    // Opening the source itself for writing would truncate it.
    struct stat dst {};
    const bool existed = ::stat(to.c_str(), &dst) == 0;
    if (existed && dst.st_dev == src.st_dev && dst.st_ino == src.st_ino)
        return fail(error, "'" + from + "' and '" + to.str() + "' are one file");
    const timespec times[2] = {src.st_atim, src.st_mtim};
    if (!failIfExists) {
        // The copy takes the place of whatever stands at the name, a link too, whole or not
        // at all: a link planted there never makes it land on another file.
        const bool copied = SafeReplaceFile(to.str(), [&](int out) {
            if (::lseek(in, 0, SEEK_SET) != 0 || !copyBytes(in, out)) return false;
            futimens(out, times);
            return true;
        }, ReplaceRules{.Mode = int(src.st_mode & 07777)});
        return copied || fail(error, "cannot copy '" + from + "' to '" + to.str() + "'", errno);
    }
    Fd out(::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, src.st_mode & 07777));
    if (out.get() < 0) return fail(error, "cannot create '" + to.str() + "'", errno);
    bool ok = ::lseek(in, 0, SEEK_SET) == 0 && copyBytes(in, out.get());
    int err = ok ? 0 : errno;
    if (ok) {
        fchmod(out.get(), src.st_mode & 07777);
        // Both dates: the browser and the archive sort by them.
        futimens(out.get(), times);
        if (durable && ::fsync(out.get()) != 0) {
            ok = false;
            err = errno;
        }
    }
    if (!out.close() && ok) {
        ok = false;
        err = errno;
    }
    // A half-written new file is worse than none.
    if (!ok && !existed) ::unlink(to.c_str());
    return ok || fail(error, "cannot copy '" + from + "' to '" + to.str() + "'", err);
}

bool Copy(const AnsiString& from, const AnsiString& to, bool failIfExists, bool durable, AnsiString* error)
{
    if (from.IsEmpty() || to.IsEmpty()) return fail(error, "no file name given");
    Fd in(::open(from.c_str(), O_RDONLY | O_CLOEXEC));
    if (in.get() < 0) return fail(error, "cannot read '" + from.str() + "'", errno);
    return CopyFromFd(in.get(), from.str(), to, failIfExists, durable, error);
}

// The tree below from into the new folder to; links stay links. created tells whether to
// itself was made (and may go again after a failure).
bool CopyTree(const std::string& from, const std::string& to, bool durable, AnsiString* error, bool* created = nullptr)
{
    struct stat st {};
    if (::lstat(from.c_str(), &st) != 0) return fail(error, "cannot find '" + from + "'", errno);
    if (S_ISREG(st.st_mode)) return Copy(AnsiString(from), AnsiString(to), true, durable, error);
    if (S_ISLNK(st.st_mode)) {
        std::string target(size_t(st.st_size > 0 ? st.st_size : 4096) + 1, '\0');
        const ssize_t n = ::readlink(from.c_str(), target.data(), target.size());
        if (n < 0 || size_t(n) >= target.size()) return fail(error, "cannot read the link '" + from + "'", errno);
        target.resize(size_t(n));
        if (::symlink(target.c_str(), to.c_str()) != 0) return fail(error, "cannot create '" + to + "'", errno);
        return true;
    }
    if (!S_ISDIR(st.st_mode)) return fail(error, "'" + from + "' is no file, link or folder");
    if (::mkdir(to.c_str(), 0700) != 0) return fail(error, "cannot create '" + to + "'", errno);
    if (created) *created = true;
    DIR* dir = ::opendir(from.c_str());
    if (!dir) return fail(error, "cannot read '" + from + "'", errno);
    std::vector<std::string> names;
    while (const dirent* e = ::readdir(dir)) {
        const std::string name = e->d_name;
        if (name != "." && name != "..") names.push_back(name);
    }
    ::closedir(dir);
    for (const std::string& name : names)
        if (!CopyTree(from + "/" + name, to + "/" + name, durable, error)) return false;
    // Last, or the entries written into it would change its time again.
    ::chmod(to.c_str(), st.st_mode & 07777);
    const timespec times[2] = {st.st_atim, st.st_mtim};
    ::utimensat(AT_FDCWD, to.c_str(), times, 0);
    return !durable || SyncFolderOf(to + "/.") || fail(error, "cannot flush '" + to + "'", errno);
}

}  // namespace

bool CopyFile(const AnsiString& from, const AnsiString& to, bool failIfExists, AnsiString* error)
{
    if (error) *error = AnsiString();
    return Copy(from, to, failIfExists, false, error);
}

bool CopyOpenFile(int fd, const AnsiString& to, bool failIfExists, AnsiString* error)
{
    if (error) *error = AnsiString();
    if (to.IsEmpty()) return fail(error, "no file name given");
    return CopyFromFd(fd, "descriptor " + std::to_string(fd), to, failIfExists, false, error);
}

bool MoveFile(const AnsiString& from, const AnsiString& to, AnsiString* error)
{
    if (error) *error = AnsiString();
    if (from.IsEmpty() || to.IsEmpty()) return fail(error, "no file name given");
    struct stat st {};
    if (::lstat(from.c_str(), &st) != 0) return fail(error, "cannot find '" + from.str() + "'", errno);
    const std::string what = "cannot move '" + from.str() + "' to '" + to.str() + "'";
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    int err = errno;
    if (err == EINVAL || err == ENOSYS) {
        // A file system without the no-replace rename. A file gets a second name first,
        // which fails on an existing target with no gap; where that cannot be had either
        // (folders, file systems without links) the target is checked and renamed right
        // after, and a target made between the two is replaced: the system offers nothing
        // narrower.
        if (S_ISREG(st.st_mode)) {
            if (::link(from.c_str(), to.c_str()) == 0) {
                if (::unlink(from.c_str()) == 0) return true;
                err = errno;
                ::unlink(to.c_str());
                return fail(error, what, err);
            }
            if (errno == EEXIST) return fail(error, what, EEXIST);
        }
        struct stat target {};
        if (::lstat(to.c_str(), &target) == 0) return fail(error, what, EEXIST);
        if (::rename(from.c_str(), to.c_str()) == 0) return true;
        err = errno;
    }
    if (err == EXDEV && S_ISDIR(st.st_mode)) {
        // The same rule for a whole folder: every entry flushed before anything goes.
        bool created = false;
        if (!CopyTree(from.str(), to.str(), true, error, &created) || !SyncFolderOf(to.str())) {
            err = errno;
            std::error_code ignored;
            if (created) std::filesystem::remove_all(to.str(), ignored);
            return (error && !error->IsEmpty()) ? false : fail(error, what, err);
        }
        std::error_code ec;
        std::filesystem::remove_all(from.str(), ec);
        SyncFolderOf(from.str());
        return !ec || fail(error, "moved '" + from.str() + "', but could not remove it there: " + ec.message());
    }
    if (err != EXDEV || !S_ISREG(st.st_mode)) return fail(error, what, err);
    // To another file system: the source goes only once its copy is safely on disk, or a
    // crash could leave neither.
    if (!Copy(from, to, true, true, error)) return false;
    if (!SyncFolderOf(to.str()) || ::unlink(from.c_str()) != 0) {
        err = errno;
        ::unlink(to.c_str());
        return fail(error, what, err);
    }
    SyncFolderOf(from.str());
    return true;
}

bool CopyFolderTree(const AnsiString& from, const AnsiString& to, AnsiString* error)
{
    if (error) *error = AnsiString();
    if (from.IsEmpty() || to.IsEmpty()) return fail(error, "no folder name given");
    struct stat st {};
    if (::stat(from.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return fail(error, "'" + from.str() + "' is no folder");
    // A copy inside its own source would never end.
    std::error_code ec;
    const std::string source = std::filesystem::canonical(from.str(), ec).string() + "/";
    const std::string target = std::filesystem::weakly_canonical(to.str(), ec).string() + "/";
    if (target.starts_with(source)) return fail(error, "cannot copy '" + from.str() + "' into itself");
    return CopyTree(from.str(), to.str(), false, error);
}

bool DeletePermanently(const AnsiString& path, AnsiString* error)
{
    if (error) *error = AnsiString();
    struct stat st {};
    if (path.IsEmpty() || ::lstat(path.c_str(), &st) != 0) return fail(error, "'" + path.str() + "' does not exist");
    std::error_code ec;
    std::filesystem::remove_all(path.str(), ec);
    return !ec || fail(error, "cannot delete '" + path.str() + "': " + ec.message());
}
