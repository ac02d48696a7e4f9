// Whole-file replacement: the new content or the old one, never a mix; permissions kept, a
// link followed only where the user's own file was named, rights for the owner only where
// asked; a failed write leaves the target and no temporary behind.
#include "platform/core/SafeReplace.h"
#include "platform/core/tests/ScratchDir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void Write(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

int Entries(const std::string& dir) {
    int n = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir)) ++n;
    return n;
}

mode_t ModeOf(const std::string& path) {
    struct stat st{};
    return lstat(path.c_str(), &st) == 0 ? st.st_mode : 0;
}

constexpr uid_t kOtherUser = 65534;

// A file the user named: a link of the user's own is followed, its target keeping its mode;
// one another user planted is replaced itself.
TEST(SafeReplace, AFileTheUserNamedFollowsOnlyTheUsersOwnLink) {
    ScratchDir dir;
    const ReplaceRules named{.FollowLinks = true};
    const std::string target = dir.File("a.ini");
    ASSERT_TRUE(SafeReplaceFileWith(target, "new file", named));
    EXPECT_EQ(Read(target), "new file");

    chmod(target.c_str(), 0640);
    symlink(target.c_str(), dir.File("link").c_str());
    Write(dir.File("source"), "copied bytes");
    ASSERT_TRUE(SafeCopyFileOver(dir.File("source"), dir.File("link"), named));
    EXPECT_EQ(Read(target), "copied bytes");
    EXPECT_TRUE(S_ISLNK(ModeOf(dir.File("link")))) << "the link stays a link";
    EXPECT_EQ(ModeOf(target) & 07777, 0640u);
    EXPECT_EQ(Read(dir.File("source")), "copied bytes");
    EXPECT_EQ(Entries(dir.Path()), 3);

    if (geteuid() != 0) GTEST_SKIP() << "a link of another user's needs root to make";
    ASSERT_EQ(lchown(dir.File("link").c_str(), kOtherUser, kOtherUser), 0);
    ASSERT_TRUE(SafeReplaceFileWith(dir.File("link"), "shot", named));
    EXPECT_EQ(Read(target), "copied bytes") << "the planted link's target is not written";
    EXPECT_TRUE(S_ISREG(ModeOf(dir.File("link"))));
    EXPECT_EQ(Read(dir.File("link")), "shot");
}

// The program's own file: whatever stands at its name gives way, and a file another user put
// there lends it neither rights nor owner.
TEST(SafeReplace, ByDefaultWhatStandsAtTheNameIsReplaced) {
    ScratchDir dir;
    const std::string victim = dir.File("victim"), file = dir.File("Pictavo.ini");
    Write(victim, "someone's file");
    ASSERT_EQ(symlink(victim.c_str(), file.c_str()), 0);
    ASSERT_TRUE(SafeReplaceFileWith(file, "settings"));
    EXPECT_EQ(Read(victim), "someone's file");
    EXPECT_TRUE(S_ISREG(ModeOf(file)));
    EXPECT_EQ(Read(file), "settings");

    if (geteuid() != 0) GTEST_SKIP() << "a file of another user's needs root to make";
    const mode_t mask = umask(022);
    ASSERT_EQ(chown(file.c_str(), kOtherUser, kOtherUser), 0);
    ASSERT_EQ(chmod(file.c_str(), 0666), 0);
    ASSERT_TRUE(SafeReplaceFileWith(file, "settings again"));
    umask(mask);
    struct stat st{};
    ASSERT_EQ(stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, geteuid());
    EXPECT_EQ(st.st_mode & 07777, 0644u) << "the umask's, not the planted file's";
}

// A file for its owner only: the group's and others' bits go from the mode it would get.
TEST(SafeReplace, OwnerOnlyDropsTheRightsOfOthers) {
    ScratchDir dir;
    const mode_t mask = umask(022);
    const struct {
        int before;  // -1: no file yet
        int mode;    // the rules' Mode
        mode_t after;
    } cases[] = {{-1, -1, 0600}, {0644, -1, 0600}, {0660, -1, 0600}, {0400, -1, 0400}, {0644, 0664, 0600}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << std::oct << c.before << " " << c.mode);
        const std::string file = dir.File("a.ini");
        std::filesystem::remove(file);
        if (c.before >= 0) {
            Write(file, "old");
            chmod(file.c_str(), mode_t(c.before));
        }
        ASSERT_TRUE(SafeReplaceFileWith(file, "new", ReplaceRules{.Mode = c.mode, .OwnerOnly = true}));
        EXPECT_EQ(ModeOf(file) & 07777, c.after);
    }
    umask(mask);
}

// A side copy: a link planted at its name is replaced itself, the file it names keeps its
// bytes and mode, and the copy gets the mode it is given whatever stood there.
TEST(SafeReplace, ASideCopyReplacesALinkItselfWithItsOwnMode) {
    ScratchDir dir;
    const std::string victim = dir.File("victim"), copy = dir.File("a.ini.bak");
    Write(victim, "someone's file");
    chmod(victim.c_str(), 0644);
    ASSERT_EQ(symlink(victim.c_str(), copy.c_str()), 0);
    ASSERT_TRUE(SafeReplaceFileWith(copy, "settings", ReplaceRules{false, 0600}));
    EXPECT_EQ(Read(victim), "someone's file");
    struct stat st{};
    ASSERT_EQ(lstat(copy.c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode)) << "the link went";
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    EXPECT_EQ(Read(copy), "settings");
    ASSERT_EQ(stat(victim.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0644u);

    // An existing copy is made anew: another inode, the given mode, never the old one's.
    chmod(copy.c_str(), 0666);
    ASSERT_EQ(stat(copy.c_str(), &st), 0);
    const ino_t before = st.st_ino;
    const int held = open(copy.c_str(), O_RDONLY);
    ASSERT_GE(held, 0);
    ASSERT_TRUE(SafeCopyFileOver(victim, copy, ReplaceRules{false, 0640}));
    ASSERT_EQ(stat(copy.c_str(), &st), 0);
    EXPECT_NE(st.st_ino, before);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    char old[16] = {};
    EXPECT_EQ(read(held, old, sizeof old), 8) << "the old file was not written into";
    EXPECT_EQ(std::string(old, 8), "settings");
    close(held);
    EXPECT_EQ(Entries(dir.Path()), 2);
}

TEST(SafeReplace, AFailureLeavesTheTargetAndNoTemporary) {
    ScratchDir dir;
    const std::string target = dir.File("a.ini");
    Write(target, "old");
    EXPECT_FALSE(SafeReplaceFile(target, [](int fd) { return write(fd, "half", 4) == 4 && false; }));
    EXPECT_FALSE(SafeCopyFileOver(dir.File("missing"), target));
    EXPECT_FALSE(SafeCopyFileOver(dir.Path(), target)) << "a folder is no source";
    EXPECT_THROW(SafeReplaceFile(target, [](int) -> bool { throw std::runtime_error("stop"); }), std::runtime_error);
    std::filesystem::create_directory(dir.File("folder"));
    EXPECT_FALSE(SafeReplaceFileWith(dir.File("folder"), "x"));
    EXPECT_EQ(Read(target), "old");
    EXPECT_EQ(Entries(dir.Path()), 2);
}

// A writer killed part-way, over and over: the target is always one whole version.
TEST(SafeReplace, AKilledWriterLeavesAWholeFile) {
    ScratchDir dir;
    const std::string target = dir.File("a.ini");
    const std::string a(200000, 'a'), b(300000, 'b');
    Write(target, a);
    for (int round = 0; round < 20; ++round) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (;;) {
                SafeReplaceFileWith(target, b);
                SafeReplaceFileWith(target, a);
            }
        }
        usleep(useconds_t(2000 + round * 1500));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        const std::string now = Read(target);
        EXPECT_TRUE(now == a || now == b) << "round " << round << ": " << now.size() << " bytes";
    }
}

// The temporaries of killed writers go; one that a writer still holds, one too young, one
// another user owns and files of other names stay.
TEST(SafeReplace, AbandonedTemporariesAreRemovedOnlyWhenNoWriterHoldsThem) {
    ScratchDir dir;
    Write(dir.File(".a.ini.Ab12Cd.tmp"), "killed");
    Write(dir.File(".shot.png.x9Y8z7.tmp"), "killed");
    Write(dir.File(".held.png.QwErTy.tmp"), "writing");
    Write(dir.File(".hidden.tmp"), "other");
    Write(dir.File("shot.png"), "image");
    // A folder others may write can hold another user's file of that naming (tests run as root).
    const bool others = geteuid() == 0;
    if (others) {
        Write(dir.File(".theirs.png.Pq4Rs5.tmp"), "theirs");
        ASSERT_EQ(chown(dir.File(".theirs.png.Pq4Rs5.tmp").c_str(), 65534, 65534), 0);
    }
    const int held = open(dir.File(".held.png.QwErTy.tmp").c_str(), O_RDONLY);
    ASSERT_GE(held, 0);
    ASSERT_EQ(flock(held, LOCK_EX), 0);
    EXPECT_EQ(RemoveAbandonedReplacements(dir.Path(), 3600), 0) << "all too young";
    EXPECT_EQ(RemoveAbandonedReplacements(dir.Path(), 0), 2);
    EXPECT_FALSE(std::filesystem::exists(dir.File(".a.ini.Ab12Cd.tmp")));
    EXPECT_FALSE(std::filesystem::exists(dir.File(".shot.png.x9Y8z7.tmp")));
    EXPECT_TRUE(std::filesystem::exists(dir.File(".held.png.QwErTy.tmp")));
    EXPECT_EQ(Entries(dir.Path()), others ? 4 : 3);
    close(held);
    EXPECT_EQ(RemoveAbandonedReplacements(dir.File("missing"), 0), 0);
}

}  // namespace
