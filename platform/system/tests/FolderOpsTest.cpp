// Folder trees copied, moved and deleted, and the shell-style file operation over them:
// nothing is ever replaced, a taken name is renamed by the caller's scheme, and a failed
// item leaves its source as it was.
#include "platform/system/FileOps.h"
#include "platform/system/FileTime.h"
#include "platform/system/JamFileOperation.h"
#include "platform/system/Trash.h"

#include "platform/core/tests/ScratchDir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

namespace {

namespace fs = std::filesystem;

// "top/a.txt", "top/sub/b.txt" (mode 0604, an old write time), "top/link" -> "a.txt".
void MakeTree(const std::string& top) {
    fs::create_directories(top + "/sub");
    ScratchDir::Write(top + "/a.txt", "A");
    ScratchDir::Write(top + "/sub/b.txt", "B");
    chmod((top + "/sub/b.txt").c_str(), 0604);
    WriteFileTimes(top + "/sub/b.txt", FILETIME{}, UnixTimeToFileTime(1100000000, 0));
    symlink("a.txt", (top + "/link").c_str());
}

void ExpectTree(const std::string& top) {
    EXPECT_EQ(ScratchDir::Read(top + "/a.txt"), "A");
    EXPECT_EQ(ScratchDir::Read(top + "/sub/b.txt"), "B");
    struct stat st {};
    ASSERT_EQ(stat((top + "/sub/b.txt").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0604u);
    TFileTimes t;
    ReadFileTimes(top + "/sub/b.txt", t);
    EXPECT_EQ(FileTimeToUInt64(t.LastWrite), FileTimeToUInt64(UnixTimeToFileTime(1100000000, 0)));
    EXPECT_TRUE(fs::is_symlink(top + "/link"));
    EXPECT_EQ(fs::read_symlink(top + "/link"), "a.txt");
}

TEST(FolderOps, ATreeIsCopiedWholeAndNeverOverAnything) {
    ScratchDir dir;
    MakeTree(dir.File("top"));
    ASSERT_TRUE(CopyFolderTree(dir.File("top"), dir.File("copy")));
    ExpectTree(dir.File("copy"));
    ExpectTree(dir.File("top"));

    AnsiString why;
    ScratchDir::Write(dir.File("copy/a.txt"), "mine");
    EXPECT_FALSE(CopyFolderTree(dir.File("top"), dir.File("copy"), &why));
    EXPECT_NE(why.Pos("File exists"), 0) << why.str();
    EXPECT_EQ(ScratchDir::Read(dir.File("copy/a.txt")), "mine");
    EXPECT_FALSE(CopyFolderTree(dir.File("top"), dir.File("top/sub/inside"), &why)) << "a copy into itself";
    EXPECT_FALSE(fs::exists(dir.File("top/sub/inside")));
    EXPECT_FALSE(CopyFolderTree(dir.File("top/a.txt"), dir.File("file-copy")));
}

TEST(FolderOps, DeletePermanentlyRemovesTreesAndLinksButNotTheirTargets) {
    ScratchDir dir;
    MakeTree(dir.File("top"));
    ScratchDir::Write(dir.File("outside"), "o");
    symlink(dir.File("outside").c_str(), dir.File("top/sub/out").c_str());
    ASSERT_TRUE(DeletePermanently(dir.File("top")));
    EXPECT_FALSE(fs::exists(dir.File("top")));
    EXPECT_EQ(ScratchDir::Read(dir.File("outside")), "o");
    AnsiString why;
    EXPECT_FALSE(DeletePermanently(dir.File("top"), &why));
    EXPECT_NE(why.Pos("does not exist"), 0);
}

TEST(FolderOps, AnOpenFileIsCopiedAfterItsNameWent) {
    ScratchDir dir;
    ScratchDir::Write(dir.File("dropped.png"), "pixels");
    const int fd = open(dir.File("dropped.png").c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    unlink(dir.File("dropped.png").c_str());
    char first;
    ASSERT_EQ(read(fd, &first, 1), 1);  // the offset moved: the copy starts at the beginning anyway
    ScratchDir::Write(dir.File("copy.png"), "older and longer");
    EXPECT_FALSE(CopyOpenFile(fd, dir.File("copy.png"), true));
    ASSERT_TRUE(CopyOpenFile(fd, dir.File("copy.png"), false));
    EXPECT_EQ(ScratchDir::Read(dir.File("copy.png")), "pixels");
    close(fd);
}

class JamFileOperationTest : public ::testing::Test {
protected:
    void SetUp() override {
        old_ = getenv("XDG_DATA_HOME") ? getenv("XDG_DATA_HOME") : "";
        setenv("XDG_DATA_HOME", dir_.File("data").c_str(), 1);
    }
    void TearDown() override {
        if (old_.empty()) unsetenv("XDG_DATA_HOME");
        else setenv("XDG_DATA_HOME", old_.c_str(), 1);
    }
    // The program's scheme: "copy n of <name>" beside the taken one.
    static AnsiString CopyOf(const AnsiString& taken) {
        const std::string t = taken.str();
        const size_t slash = t.rfind('/');
        for (int n = 1; n < 10; ++n) {
            const std::string candidate = t.substr(0, slash + 1) + "copy " + std::to_string(n) + " of " + t.substr(slash + 1);
            if (!fs::exists(candidate)) return AnsiString(candidate);
        }
        return AnsiString();
    }
    ScratchDir dir_;
    std::string old_;
};

TEST_F(JamFileOperationTest, CopyAndMoveRenameOnACollision) {
    MakeTree(dir_.File("shots/top"));
    fs::create_directories(dir_.File("target/top"));
    for (TJamFileOperationKind kind : {jfoCopy, jfoMove}) {
        SCOPED_TRACE(kind);
        TJamFileOperation op;
        op.Operation = kind;
        op.RenameOnCollision = CopyOf;
        op.Add(dir_.File("shots/top").c_str(), dir_.File("target/top").c_str());
        ASSERT_TRUE(op.Execute()) << (op.Errors().empty() ? "" : op.Errors()[0].str());
        const std::string where = dir_.File(kind == jfoCopy ? "target/copy 1 of top" : "target/copy 2 of top");
        EXPECT_EQ(op.Destinations(), std::vector<AnsiString>{AnsiString(where)});
        ExpectTree(where);
        EXPECT_TRUE(fs::is_empty(dir_.File("target/top"))) << "the taken folder is left alone";
    }
    EXPECT_FALSE(fs::exists(dir_.File("shots/top"))) << "moved away";
}

TEST_F(JamFileOperationTest, WithoutARenameATakenNameFailsAndTheSourceStays) {
    ScratchDir::Write(dir_.File("a.png"), "a");
    ScratchDir::Write(dir_.File("b.png"), "b");
    TJamFileOperation op;
    op.Operation = jfoMove;
    op.Add(dir_.File("a.png").c_str(), dir_.File("b.png").c_str());
    op.Add(dir_.File("missing.png").c_str(), dir_.File("c.png").c_str());
    EXPECT_FALSE(op.Execute());
    ASSERT_EQ(op.Errors().size(), 2u);
    EXPECT_NE(op.Errors()[0].Pos("already exists"), 0);
    EXPECT_EQ(ScratchDir::Read(dir_.File("a.png")), "a");
    EXPECT_EQ(ScratchDir::Read(dir_.File("b.png")), "b");
    EXPECT_EQ(op.Destinations(), (std::vector<AnsiString>{AnsiString(), AnsiString()}));
}

TEST_F(JamFileOperationTest, DeleteGoesToTheTrashOrForGood) {
    MakeTree(dir_.File("undo"));
    MakeTree(dir_.File("gone"));
    TJamFileOperation op;
    op.Operation = jfoDelete;
    op.Add(dir_.File("undo").c_str());
    ASSERT_TRUE(op.Execute());
    ExpectTree(GetTrashFolder().str() + "/files/undo");
    op.Clear();
    op.AllowUndo = false;
    op.Add(dir_.File("gone").c_str());
    ASSERT_TRUE(op.Execute());
    EXPECT_FALSE(fs::exists(dir_.File("gone")));
    EXPECT_FALSE(fs::exists(GetTrashFolder().str() + "/files/gone"));
}

}  // namespace
