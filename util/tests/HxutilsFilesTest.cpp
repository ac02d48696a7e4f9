#include "util/Hxutils.h"
#include "util/Hxutils_win.h"

#include "platform/core/DateUtils.h"
#include "platform/core/tests/ScratchDir.h"
#include "platform/system/SpecialFolders.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool isDir(const std::string& p)
{
    struct stat st {};
    return stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

TEST(HxFiles, ProgramFolder)
{
    const std::string exeDir = GetProgramFolder().str() + "/";
    EXPECT_EQ(HX_GetExeDir(), exeDir);
    EXPECT_EQ(HX_GetExeDir("Tools"), exeDir + "Tools/");
    EXPECT_EQ(HX_GetExeDir("Tools/"), exeDir + "Tools/");

    char old[4096];
    ASSERT_TRUE(getcwd(old, sizeof old));
    ASSERT_TRUE(HX_SetCurrentDirToExeDir());
    char now[4096];
    ASSERT_TRUE(getcwd(now, sizeof now));
    EXPECT_EQ(std::string(now) + "/", exeDir);
    ASSERT_EQ(chdir(old), 0);
}

TEST(HxFiles, TrailingSeparatorAndFolderTests)
{
    const struct {
        const char* in;
        const char* out;
    } cases[] = {{"", ""}, {"/", "/"}, {"/a", "/a/"}, {"a/", "a/"}, {"a\\", "a\\"}};
    for (const auto& c : cases) {
        std::string s = c.in;
        HX_AddTrailingBackslash(s);
        EXPECT_EQ(s, c.out) << c.in;
    }
    ScratchDir dir;
    ScratchDir::Write(dir.File("file"), "");
    EXPECT_TRUE(HX_FolderExists(dir.File("")));
    EXPECT_TRUE(HX_FolderExists("/"));
    EXPECT_FALSE(HX_FolderExists(dir.File("file")));
    EXPECT_FALSE(HX_FolderExists(dir.File("missing")));
    EXPECT_FALSE(HX_FolderExists("//" + dir.File("")));  // a network path is never looked at
    EXPECT_FALSE(HX_FolderExists(""));
}

TEST(HxFiles, ForceDirectoriesKeepsTheRootAndRefusesNetworkPaths)
{
    ScratchDir dir;
    EXPECT_TRUE(HX_ForceDirectories(dir.File("a//b\\c/")));
    EXPECT_TRUE(isDir(dir.File("a/b/c")));
    EXPECT_TRUE(HX_ForceDirectories(dir.File(" lead/trail ")));  // blanks are part of names here
    EXPECT_TRUE(isDir(dir.File(" lead/trail ")));
    EXPECT_TRUE(HX_ForceDirectories("/"));
    EXPECT_TRUE(HX_ForceDirectories(""));

    ScratchDir::Write(dir.File("file"), "");
    EXPECT_FALSE(HX_ForceDirectories(dir.File("file/sub")));
    EXPECT_FALSE(HX_ForceDirectories("//" + dir.File("net/share")));
    EXPECT_FALSE(isDir(dir.File("net")));

    char old[4096];
    ASSERT_TRUE(getcwd(old, sizeof old));
    ASSERT_EQ(chdir(dir.File("").c_str()), 0);
    EXPECT_TRUE(HX_ForceDirectories("rel/x"));
    ASSERT_EQ(chdir(old), 0);
    EXPECT_TRUE(isDir(dir.File("rel/x")));
}

TEST(HxFiles, CopyDeleteAndTouch)
{
    ScratchDir dir;
    ScratchDir::Write(dir.File("a"), "new");
    ScratchDir::Write(dir.File("b"), "old");
    EXPECT_TRUE(HX_CopyFile(dir.File("a"), dir.File("b")));
    EXPECT_EQ(ScratchDir::Read(dir.File("b")), "new");
    EXPECT_FALSE(HX_CopyFile(dir.File("missing"), dir.File("c")));
    EXPECT_TRUE(HX_DeleteFile(dir.File("b")));
    EXPECT_FALSE(HX_DeleteFile(dir.File("b")));
    EXPECT_EQ(HX_GetShortPathLower("/Some/Path"), "/Some/Path");
    HX_TouchFilesInFolder(dir.File(""));  // reads without changing anything
    HX_TouchFilesInFolder(dir.File("missing"));
    EXPECT_EQ(ScratchDir::Read(dir.File("a")), "new");
}

TEST(HxFiles, FileTimes)
{
    ScratchDir dir;
    ScratchDir::Write(dir.File("b.png"), "");
    ScratchDir::Write(dir.File("a.png"), "");
    TFileTimes set;
    set.LastAccess = UnixTimeToFileTime(1000000000, 0);
    set.LastWrite = UnixTimeToFileTime(1111111111, 0);
    ASSERT_TRUE(HX_SetFileTimes(dir.File("a.png"), set));
    TFileTimes got;
    ASSERT_TRUE(HX_GetFileTimes(dir.File("a.png"), got));
    EXPECT_TRUE(HX_FileTimesEqual(got.LastWrite, set.LastWrite));
    EXPECT_TRUE(HX_FileTimesEqual(got.LastAccess, set.LastAccess));
    EXPECT_FALSE(HX_GetFileTimes(dir.File("missing"), got));
    EXPECT_TRUE(IsZeroFileTime(got.LastWrite));
    EXPECT_FALSE(HX_SetFileTimes(dir.File("missing"), set));

    FILETIME ft;
    ASSERT_TRUE(HX_GetFileWriteTime(dir.File("*.PNG"), ft));  // the first match by name: a.png
    EXPECT_TRUE(HX_FileTimesEqual(ft, set.LastWrite));
    EXPECT_FALSE(HX_GetFileWriteTime(dir.File("*.jpg"), ft));
    EXPECT_TRUE(IsZeroFileTime(ft));
    ft = set.LastWrite;
    EXPECT_TRUE(HX_ClearFileTime(ft));
    EXPECT_TRUE(IsZeroFileTime(ft));
}

TEST(HxFiles, DateTexts)
{
    ScratchDir dir;
    ScratchDir::Write(dir.File("f"), "");
    TFileTimes set;
    set.LastWrite = UnixTimeToFileTime(1700000000, 0);  // 2023-11-14 22:13:20 UTC
    HX_SetFileTimes(dir.File("f"), set);
    EXPECT_EQ(HX_GetFileDateText(dir.File("f")), "Tuesday, November 14, 2023 - 10:13:20 PM");
    EXPECT_EQ(HX_GetFileDateText(dir.File("missing")), "date unknown");
}

TEST(HxSystem, AnswersAsAModernSystem)
{
    EXPECT_TRUE(HX_OSIsVistaOrLater());
    EXPECT_TRUE(HX_OSIsWin10OrLater());
    EXPECT_TRUE(HX_InitCommonControls());
    for (int mode : {0, 1, 2, 7}) HX_SetDpiAwareness(mode);
    EXPECT_EQ(HX_RegReadStringHKLM("SOFTWARE\\Microsoft\\Windows\\CurrentVersion", "ProgramFilesDir"), "");
    EXPECT_FALSE(HX_DeleteVirtualStoreCopy("/opt/Pictavo/Pictavo.ini"));
}

}  // namespace
