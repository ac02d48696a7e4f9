#include "platform/system/FileOps.h"
#include "platform/system/FileTime.h"
#include "platform/system/FileUri.h"
#include "platform/system/Trash.h"

#include "platform/core/Clock.h"
#include "platform/core/DateUtils.h"
#include "platform/core/tests/ScratchDir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool exists(const std::string& p)
{
    struct stat st {};
    return lstat(p.c_str(), &st) == 0;
}

TEST(FileTime, ConvertsBothWays)
{
    EXPECT_EQ(FileTimeToUInt64(UnixTimeToFileTime(0, 0)), FileTimeUnixEpoch);
    const FILETIME ft = UnixTimeToFileTime(1700000000, 123456700);
    int64_t s, ns;
    FileTimeToUnixTime(ft, s, ns);
    EXPECT_EQ(s, 1700000000);
    EXPECT_EQ(ns, 123456700);
    FileTimeToUnixTime(UnixTimeToFileTime(-1, 500000000), s, ns);  // before 1970
    EXPECT_EQ(s, -1);
    EXPECT_EQ(ns, 500000000);
    EXPECT_TRUE(IsZeroFileTime(UnixTimeToFileTime(-20000000000LL, 0)));  // before 1601
}

TEST(FileTime, WritesAccessAndWriteTimesAndKeepsZeroOnes)
{
    ScratchDir dir;
    const std::string f = dir.File("f");
    ScratchDir::Write(f, "x");
    const FILETIME access = UnixTimeToFileTime(1000000000, 0), write = UnixTimeToFileTime(1100000000, 500);
    ASSERT_TRUE(WriteFileTimes(f, access, write));
    TFileTimes t;
    ASSERT_TRUE(ReadFileTimes(f, t));
    EXPECT_EQ(FileTimeToUInt64(t.LastAccess), FileTimeToUInt64(access));
    EXPECT_EQ(FileTimeToUInt64(t.LastWrite), FileTimeToUInt64(write));
    if (t.HasCreation) {
        EXPECT_FALSE(IsZeroFileTime(t.Creation));
    }

    ASSERT_TRUE(WriteFileTimes(f, FILETIME(), UnixTimeToFileTime(1200000000, 0)));
    ASSERT_TRUE(ReadFileTimes(f, t));
    EXPECT_EQ(FileTimeToUInt64(t.LastAccess), FileTimeToUInt64(access));

    EXPECT_FALSE(ReadFileTimes(dir.File("missing"), t));
    EXPECT_TRUE(IsZeroFileTime(t.LastWrite));
    EXPECT_FALSE(WriteFileTimes(dir.File("missing"), access, write));
}

TEST(FileTime, FileAgePacksLocalTimeInTwoSecondSteps)
{
    ScratchDir dir;
    const std::string f = dir.File("f");
    ScratchDir::Write(f, "x");
    // A local time: 2021-03-04 05:06:08.
    tm local {};
    local.tm_year = 121, local.tm_mon = 2, local.tm_mday = 4, local.tm_hour = 5, local.tm_min = 6, local.tm_sec = 8;
    local.tm_isdst = -1;
    const time_t t = mktime(&local);
    ASSERT_TRUE(WriteFileTimes(f, FILETIME(), UnixTimeToFileTime(int64_t(t), 0)));
    const int32_t age = FileAge(f);
    EXPECT_EQ(age, int32_t((41u << 25) | (3u << 21) | (4u << 16) | (5u << 11) | (6u << 5) | 4u));
    // The odd second shares the even one's slot; two seconds later is the next.
    ASSERT_TRUE(WriteFileTimes(f, FILETIME(), UnixTimeToFileTime(int64_t(t) + 1, 900000000)));
    EXPECT_EQ(FileAge(f), age);
    ASSERT_TRUE(WriteFileTimes(f, FILETIME(), UnixTimeToFileTime(int64_t(t) + 2, 0)));
    EXPECT_EQ(FileAge(f), age + 1);

    EXPECT_EQ(FileAge(dir.File("missing")), -1);
    EXPECT_EQ(FileAge(dir.Path()), -1);
}

TEST(FileOps, CopyKeepsBothTimesAndWritesNeitherItsSourceNorThroughALink)
{
    ScratchDir dir;
    const std::string a = dir.File("a"), b = dir.File("b");
    ScratchDir::Write(a, "payload");
    chmod(a.c_str(), 0640);
    WriteFileTimes(a, UnixTimeToFileTime(1000000000, 0), UnixTimeToFileTime(1100000000, 0));
    ScratchDir::Write(b, "old and longer");

    AnsiString why;
    EXPECT_FALSE(CopyFile(a, b, true, &why));
    EXPECT_NE(why.str().find("File exists"), std::string::npos) << why.str();
    EXPECT_EQ(ScratchDir::Read(b), "old and longer");
    ASSERT_TRUE(CopyFile(a, b, false, &why));
    EXPECT_TRUE(why.IsEmpty());
    TFileTimes t;  // before reading the copy, which may touch its access time
    ReadFileTimes(b, t);
    EXPECT_EQ(ScratchDir::Read(b), "payload");
    EXPECT_EQ(FileTimeToUInt64(t.LastWrite), FileTimeToUInt64(UnixTimeToFileTime(1100000000, 0)));
    EXPECT_EQ(FileTimeToUInt64(t.LastAccess), FileTimeToUInt64(UnixTimeToFileTime(1000000000, 0)));
    struct stat st {};
    stat(b.c_str(), &st);
    EXPECT_EQ(st.st_mode & 0777, 0640u);

    // A link at the name gives way to the copy; the file it names is not written.
    ScratchDir::Write(dir.File("victim"), "someone's");
    ASSERT_EQ(symlink(dir.File("victim").c_str(), dir.File("link").c_str()), 0);
    ASSERT_TRUE(CopyFile(a, dir.File("link"), false, &why)) << why.str();
    EXPECT_EQ(ScratchDir::Read(dir.File("victim")), "someone's");
    ASSERT_EQ(lstat(dir.File("link").c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(ScratchDir::Read(dir.File("link")), "payload");

    EXPECT_FALSE(CopyFile(a, a, false));
    EXPECT_EQ(ScratchDir::Read(a), "payload");
    EXPECT_FALSE(CopyFile(dir.File("missing"), dir.File("c"), false));
    EXPECT_FALSE(exists(dir.File("c")));
    EXPECT_FALSE(CopyFile(dir.File(""), dir.File("c"), false));  // a folder is no file
    EXPECT_FALSE(CopyFile(a, dir.File("a/x"), false));           // parent is a file
}

TEST(FileOps, MoveNeverReplacesAnExistingTarget)
{
    ScratchDir dir;
    ScratchDir::Write(dir.File("a"), "A");
    ScratchDir::Write(dir.File("b"), "B");
    AnsiString why;
    EXPECT_FALSE(MoveFile(dir.File("a"), dir.File("b"), &why));
    EXPECT_NE(why.str().find("File exists"), std::string::npos) << why.str();
    EXPECT_EQ(ScratchDir::Read(dir.File("b")), "B");
    EXPECT_TRUE(MoveFile(dir.File("a"), dir.File("c")));
    EXPECT_FALSE(exists(dir.File("a")));
    EXPECT_EQ(ScratchDir::Read(dir.File("c")), "A");
    EXPECT_FALSE(MoveFile(dir.File("a"), dir.File("d")));
}

TEST(FileUri, PercentEncodesEverythingButUnreservedAndSlash)
{
    EXPECT_EQ(PercentEncodePath("/a b/%x#?/\xC3\xA4-._~"), "/a%20b/%25x%23%3F/%C3%A4-._~");
    EXPECT_EQ(FileUriFromPath("/tmp/x y"), "file:///tmp/x%20y");
    char cwd[4096];
    ASSERT_TRUE(getcwd(cwd, sizeof cwd));
    EXPECT_EQ(AbsolutePath("rel"), std::string(cwd) + "/rel");
}

class TrashTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        old_ = getenv("XDG_DATA_HOME") ? getenv("XDG_DATA_HOME") : "";
        setenv("XDG_DATA_HOME", dir_.File("data/home").c_str(), 1);  // not there yet
        SetTestClock(EncodeDate(2024, 3, 5) + EncodeTime(7, 8, 9, 0));
    }
    void TearDown() override
    {
        ClearTestClock();
        if (old_.empty()) unsetenv("XDG_DATA_HOME");
        else setenv("XDG_DATA_HOME", old_.c_str(), 1);
    }
    ScratchDir dir_;
    std::string old_;
};

TEST_F(TrashTest, MovesTheFileAndRecordsWhereItCameFrom)
{
    const std::string file = dir_.File("my shot.png");
    ScratchDir::Write(file, "png");
    ASSERT_TRUE(MoveToTrash(file));
    EXPECT_FALSE(exists(file));
    const std::string trash = dir_.File("data/home/Trash");
    EXPECT_EQ(GetTrashFolder(), trash);
    EXPECT_EQ(ScratchDir::Read(trash + "/files/my shot.png"), "png");
    EXPECT_EQ(ScratchDir::Read(trash + "/info/my shot.png.trashinfo"),
              "[Trash Info]\nPath=" + PercentEncodePath(file).str() + "\nDeletionDate=2024-03-05T07:08:09\n");
}

TEST_F(TrashTest, TakenNamesGetANumberBeforeTheExtension)
{
    for (const char* content : {"1", "2", "3"}) {
        ScratchDir::Write(dir_.File("shot.png"), content);
        ASSERT_TRUE(MoveToTrash(dir_.File("shot.png")));
    }
    ScratchDir::Write(dir_.File(".rc"), "rc");
    ASSERT_TRUE(MoveToTrash(dir_.File(".rc")));
    ScratchDir::Write(dir_.File(".rc"), "rc2");
    ASSERT_TRUE(MoveToTrash(dir_.File(".rc")));
    const std::string files = dir_.File("data/home/Trash/files/");
    EXPECT_EQ(ScratchDir::Read(files + "shot.png"), "1");
    EXPECT_EQ(ScratchDir::Read(files + "shot.2.png"), "2");
    EXPECT_EQ(ScratchDir::Read(files + "shot.3.png"), "3");
    EXPECT_EQ(ScratchDir::Read(files + ".rc.2"), "rc2");
    EXPECT_TRUE(exists(dir_.File("data/home/Trash/info/shot.3.png.trashinfo")));
}

TEST_F(TrashTest, FoldersMoveWholeAndMissingEntriesFail)
{
    mkdir(dir_.File("folder").c_str(), 0755);
    ScratchDir::Write(dir_.File("folder/in"), "x");
    ASSERT_TRUE(MoveToTrash(dir_.File("folder/")));
    EXPECT_EQ(ScratchDir::Read(dir_.File("data/home/Trash/files/folder/in")), "x");

    AnsiString error;
    EXPECT_FALSE(MoveToTrash(dir_.File("missing"), &error));
    EXPECT_NE(error.Pos("does not exist"), 0);
    EXPECT_FALSE(exists(dir_.File("data/home/Trash/info/missing.trashinfo")));
}

TEST_F(TrashTest, AnUnwritableTrashLeavesTheFileInPlace)
{
    ScratchDir::Write(dir_.File("blocker"), "a file where the data folder should be");
    setenv("XDG_DATA_HOME", dir_.File("blocker/home").c_str(), 1);
    ScratchDir::Write(dir_.File("keep"), "k");
    AnsiString error;
    EXPECT_FALSE(MoveToTrash(dir_.File("keep"), &error));
    EXPECT_FALSE(error.IsEmpty());
    EXPECT_EQ(ScratchDir::Read(dir_.File("keep")), "k");
}

}  // namespace
