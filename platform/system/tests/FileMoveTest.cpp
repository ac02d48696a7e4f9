// A move to another file system copies and removes the source: the copy must be on disk
// before the only other copy goes. fsync is watched here: this program's definition stands
// in for the C library's and passes every call on.
#include "platform/system/FileOps.h"
#include "platform/system/FileTime.h"

#include "platform/core/tests/ScratchDir.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace {

struct Flush {
    std::string path;
    bool sourceThere;
};
std::vector<Flush> g_flushes;
std::string g_source;  // watched while not empty

std::string PathOf(int fd)
{
    char buf[4096];
    const ssize_t n = readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), buf, sizeof buf - 1);
    return n > 0 ? std::string(buf, size_t(n)) : std::string();
}

}  // namespace

extern "C" int fsync(int fd)
{
    using Fn = int (*)(int);
    static const Fn real = reinterpret_cast<Fn>(dlsym(RTLD_NEXT, "fsync"));
    if (!g_source.empty()) {
        struct stat st {};
        g_flushes.push_back({PathOf(fd), lstat(g_source.c_str(), &st) == 0});
    }
    return real ? real(fd) : -1;
}

namespace {

// A folder on another file system than TMPDIR: /dev/shm, where it is one.
class OtherFileSystem {
public:
    explicit OtherFileSystem(const std::string& near)
    {
        std::string pattern = "/dev/shm/pictavo-move.XXXXXX";
        struct stat a {}, b {};
        if (!mkdtemp(pattern.data())) return;
        path_ = pattern;
        if (stat(path_.c_str(), &a) != 0 || stat(near.c_str(), &b) != 0 || a.st_dev == b.st_dev) Remove();
    }
    ~OtherFileSystem() { Remove(); }
    const std::string& Path() const { return path_; }

private:
    void Remove()
    {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
        path_.clear();
    }
    std::string path_;
};

TEST(FileOps, AMoveToAnotherFileSystemFlushesTheCopyBeforeTheSourceGoes)
{
    ScratchDir dir;
    OtherFileSystem other(dir.File(""));
    if (other.Path().empty()) GTEST_SKIP() << "no second file system beside TMPDIR";
    const std::string from = other.Path() + "/shot.png", to = dir.File("shot.png");
    ScratchDir::Write(from, "pixels");
    g_flushes.clear();
    g_source = from;
    const bool moved = MoveFile(from, to);
    g_source.clear();
    ASSERT_TRUE(moved);
    EXPECT_EQ(ScratchDir::Read(to), "pixels");
    struct stat st {};
    EXPECT_NE(lstat(from.c_str(), &st), 0);

    const std::string folder = to.substr(0, to.rfind('/'));
    bool file = false, parent = false;
    for (const Flush& f : g_flushes) {
        if (f.path == to) file = f.sourceThere;
        if (f.path == folder) parent = f.sourceThere;
    }
    EXPECT_TRUE(file) << "the copy was not flushed while the source still existed";
    EXPECT_TRUE(parent) << "the copy's folder was not flushed while the source still existed";

    // The target is never replaced, across file systems neither.
    ScratchDir::Write(from, "new");
    EXPECT_FALSE(MoveFile(from, to));
    EXPECT_EQ(ScratchDir::Read(to), "pixels");
    EXPECT_EQ(ScratchDir::Read(from), "new");
}

TEST(FileOps, AMoveToAnotherFileSystemKeepsTimesAndPermissionsAndLeavesTheSourceOnFailure)
{
    ScratchDir dir;
    OtherFileSystem other(dir.File(""));
    if (other.Path().empty()) GTEST_SKIP() << "no second file system beside TMPDIR";
    const std::string from = other.Path() + "/shot.png", to = dir.File("shot.png");
    ScratchDir::Write(from, "pixels");
    chmod(from.c_str(), 0604);
    const FILETIME access = UnixTimeToFileTime(1000000000, 0), write = UnixTimeToFileTime(1100000000, 0);
    WriteFileTimes(from, access, write);
    ASSERT_TRUE(MoveFile(from, to));
    TFileTimes t;
    ASSERT_TRUE(ReadFileTimes(to, t));
    EXPECT_EQ(FileTimeToUInt64(t.LastAccess), FileTimeToUInt64(access));
    EXPECT_EQ(FileTimeToUInt64(t.LastWrite), FileTimeToUInt64(write));
    struct stat st {};
    ASSERT_EQ(stat(to.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0604u);

    // A target folder that cannot take the copy: the source stays and the reason is told.
    ScratchDir::Write(from, "again");
    const std::string locked = dir.File("locked");
    mkdir(locked.c_str(), 0500);
    AnsiString why;
    const bool moved = MoveFile(from, locked + "/shot.png", &why);
    chmod(locked.c_str(), 0700);
    if (geteuid() != 0) {
        EXPECT_FALSE(moved);
        EXPECT_FALSE(why.IsEmpty());
        EXPECT_EQ(ScratchDir::Read(from), "again");
    }
}

TEST(FileOps, AFolderMovesToAnotherFileSystemOnlyWhole)
{
    ScratchDir dir;
    OtherFileSystem other(dir.File(""));
    if (other.Path().empty()) GTEST_SKIP() << "no second file system beside TMPDIR";
    const std::string from = other.Path() + "/shots", to = dir.File("shots");
    std::filesystem::create_directories(from + "/sub");
    ScratchDir::Write(from + "/a.png", "A");
    ScratchDir::Write(from + "/sub/b.png", "B");
    ASSERT_TRUE(MoveFile(from, to));
    EXPECT_EQ(ScratchDir::Read(to + "/sub/b.png"), "B");
    struct stat st {};
    EXPECT_NE(lstat(from.c_str(), &st), 0);

    // An entry that cannot be copied: nothing arrives, nothing goes.
    std::filesystem::create_directories(from + "/sub");
    ScratchDir::Write(from + "/a.png", "A");
    mkfifo((from + "/sub/pipe").c_str(), 0600);
    AnsiString why;
    EXPECT_FALSE(MoveFile(from, dir.File("again"), &why));
    EXPECT_FALSE(why.IsEmpty());
    EXPECT_NE(lstat(dir.File("again").c_str(), &st), 0);
    EXPECT_EQ(ScratchDir::Read(from + "/a.png"), "A");
    EXPECT_EQ(lstat((from + "/sub/pipe").c_str(), &st), 0);
}

}  // namespace
