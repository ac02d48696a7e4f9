#include "util/Hxutils_mini.h"

#include "FakeUiServices.h"
#include "platform/core/DateUtils.h"
#include "platform/core/tests/ScratchDir.h"
#include "platform/system/FileUri.h"
#include "platform/system/SpecialFolders.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool exists(const std::string& p)
{
    struct stat st {};
    return lstat(p.c_str(), &st) == 0;
}

void touch(const std::string& p)
{
    ScratchDir::Write(p, "");
}

class HxbFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        oldData_ = getenv("XDG_DATA_HOME") ? getenv("XDG_DATA_HOME") : "";
        setenv("XDG_DATA_HOME", dir_.File("data").c_str(), 1);
    }
    void TearDown() override
    {
        ClearTestClock();
        if (oldData_.empty()) unsetenv("XDG_DATA_HOME");
        else setenv("XDG_DATA_HOME", oldData_.c_str(), 1);
        if (!oldCwd_.empty() && chdir(oldCwd_.c_str()) != 0) ADD_FAILURE() << "chdir back";
    }
    void EnterScratch()
    {
        char buf[4096];
        oldCwd_ = getcwd(buf, sizeof buf) ? buf : "";
        ASSERT_EQ(chdir(dir_.File("").c_str()), 0);
    }
    ScratchDir dir_;
    std::string oldData_, oldCwd_;
};

TEST_F(HxbFiles, DeleteOrRecycle)
{
    const std::string a = dir_.File("a.png"), b = dir_.File("b.png");
    touch(a);
    touch(b);
    EXPECT_TRUE(Hxb_DeleteFileOrRecycle(dir_.File("missing.png"), false));
    EXPECT_TRUE(Hxb_DeleteFileOrRecycle(a, false));
    EXPECT_FALSE(exists(a));
    EXPECT_TRUE(Hxb_DeleteFileOrRecycle(b, true));
    EXPECT_FALSE(exists(b));
    EXPECT_TRUE(exists(dir_.File("data/Trash/files/b.png")));

    // A long name is handled whole, never cut to another file's name.
    const std::string longName = dir_.File(std::string(200, 'n') + "/" + std::string(100, 'm'));
    mkdir(dir_.File(std::string(200, 'n')).c_str(), 0755);
    touch(longName);
    touch(longName.substr(0, 257));
    EXPECT_TRUE(Hxb_DeleteFileOrRecycle(longName, false));
    EXPECT_FALSE(exists(longName));
    EXPECT_TRUE(exists(longName.substr(0, 257)));

    // Relative names are not looked at first: a missing one is a failed delete.
    EnterScratch();
    touch(dir_.File("rel.png"));
    EXPECT_TRUE(Hxb_DeleteFileOrRecycle("rel.png", true));
    EXPECT_FALSE(exists(dir_.File("rel.png")));
    EXPECT_FALSE(Hxb_DeleteFileOrRecycle("gone.png", false));
    mkdir(dir_.File("folder").c_str(), 0755);
    EXPECT_TRUE(Hxb_DeleteFileOrRecycle("folder", true));
    EXPECT_TRUE(exists(dir_.File("folder")));
}

TEST_F(HxbFiles, CopyAndRename)
{
    const std::string a = dir_.File("a"), b = dir_.File("b"), c = dir_.File("c");
    ScratchDir::Write(a, "A");
    ScratchDir::Write(b, "B");
    EXPECT_FALSE(Hxb_CopyFile(a, b, true));
    EXPECT_TRUE(Hxb_CopyFile(a, b, false));
    EXPECT_EQ(ScratchDir::Read(b), "A");
    EXPECT_FALSE(Hxb_RenameFile(a, b));
    EXPECT_TRUE(Hxb_RenameFile(a, c));
    EXPECT_TRUE(Hxb_RenameFileQuiet(a, c));  // fails, answers true all the same
    EXPECT_EQ(ScratchDir::Read(c), "A");
}

TEST_F(HxbFiles, ReadTextFileKeepsUtf8AndDropsTrailingControls)
{
    const std::string f = dir_.File("t");
    ScratchDir::Write(f, "line\r\n\t\x01");
    EXPECT_EQ(Hxb_ReadTextFile(f), "line");
    ScratchDir::Write(f, "caf\xC3\xA9\r\n");
    EXPECT_EQ(Hxb_ReadTextFile(f), "caf\xC3\xA9");
    ScratchDir::Write(f, std::string(256000 - 1, 'a') + "\n" + std::string(44000, 'b'));
    EXPECT_EQ(Hxb_ReadTextFile(f), std::string(256000 - 1, 'a'));
    ScratchDir::Write(f, std::string(256000 - 1, 'a') + "\xC3\xA4");  // the limit falls inside a character
    EXPECT_EQ(Hxb_ReadTextFile(f), std::string(256000 - 1, 'a'));
    ScratchDir::Write(f, std::string(256000 - 2, 'a') + "\xC3\xA4");
    EXPECT_EQ(Hxb_ReadTextFile(f), std::string(256000 - 2, 'a') + "\xC3\xA4");
    EXPECT_EQ(Hxb_ReadTextFile(dir_.File("missing")), "");
    EXPECT_EQ(Hxb_ReadTextFile(dir_.File("")), "");
}

TEST_F(HxbFiles, ReadTextFileLinesEndsEveryLineWithCrLf)
{
    const std::string f = dir_.File("t");
    const struct {
        const char* content;
        const char* text;
    } cases[] = {{"a\nb", "a\r\nb\r\n"}, {"a\nb\n", "a\r\nb\r\n"}, {"a\r\n\r\nb\r", "a\r\n\r\nb\r\r\n"}, {"", ""}};
    for (const auto& c : cases) {
        ScratchDir::Write(f, c.content);
        AnsiString text = "stale";
        EXPECT_TRUE(Hxb_ReadTextFileLines(text, f));
        EXPECT_EQ(text, c.text) << c.content;
    }
    AnsiString text = "stale";
    EXPECT_FALSE(Hxb_ReadTextFileLines(text, dir_.File("missing")));
    EXPECT_EQ(text, "");
}

TEST_F(HxbFiles, FileTimes)
{
    const std::string f = dir_.File("t");
    touch(f);
    WriteFileTimes(f, FILETIME(), UnixTimeToFileTime(1500000000, 0));
    EXPECT_EQ(FileTimeToUInt64(Hxb_GetFileTime(f, false)), FileTimeToUInt64(UnixTimeToFileTime(1500000000, 0)));
    TFileTimes t;
    ReadFileTimes(f, t);
    EXPECT_EQ(FileTimeToUInt64(Hxb_GetFileTime(f, true)), FileTimeToUInt64(t.Creation));
    EXPECT_TRUE(IsZeroFileTime(Hxb_GetFileTime(dir_.File("missing"), false)));
}

TEST_F(HxbFiles, FileListGoesToTheClipboardAsUris)
{
    EXPECT_FALSE(Hxb_CopyFileListToClipboard("/a"));  // no clipboard without the UI
    FakeUiServices ui;
    ASSERT_TRUE(Hxb_CopyFileListToClipboard("/a b/x.png\n/c/y%.png\n\n/after/the/end"));
    ASSERT_EQ(ui.clipboard.size(), 2u);
    EXPECT_EQ(ui.clipboard[0].MimeType, "text/uri-list");
    EXPECT_EQ(ui.clipboard[0].Data, "file:///a%20b/x.png\r\nfile:///c/y%25.png\r\n");
    EXPECT_EQ(ui.clipboard[1].MimeType, "x-special/gnome-copied-files");
    EXPECT_EQ(ui.clipboard[1].Data, "copy\nfile:///a%20b/x.png\nfile:///c/y%25.png");
    ui.clipboardWorks = false;
    EXPECT_FALSE(Hxb_CopyFileListToClipboard("/a"));
}

TEST_F(HxbFiles, UniqueCopyNames)
{
    const std::string folder = dir_.File("to");
    mkdir(folder.c_str(), 0755);
    EXPECT_EQ(Hxb_GetUniqueCopyFilename("/from/x.png", folder + "/"), folder + "/x.png");
    touch(folder + "/x.png");
    touch(folder + "/copy 1 of x.png");
    EXPECT_EQ(Hxb_GetUniqueCopyFilename("\\from\\x.png", folder), folder + "/copy 2 of x.png");
    EXPECT_EQ(Hxb_GetUniqueCopyFilename("x.png", "/"), "/x.png");

    for (int n = 2; n < 9999; ++n) touch(folder + "/copy " + std::to_string(n) + " of x.png");
    EXPECT_EQ(Hxb_GetUniqueCopyFilename("/from/x.png", folder), "");  // never a taken name
}

TEST_F(HxbFiles, RecoveryCopyOnlyForADamagedFileWithASoundBackup)
{
    SetTestClock(EncodeDate(2023, 4, 5) + EncodeTime(6, 7, 8, 0));
    const std::string ini = dir_.File("P.ini"), bak = dir_.File("P.ini.bak");
    const std::string copy = bak + "_20230405060708.recovery";
    const char* marker = "[MainForm.rsPropSaver1]";

    EXPECT_FALSE(Hxb_SaveRecoveryCopy(ini, bak, marker));  // no settings file
    ScratchDir::Write(ini, "[MainForm.rsPropSaver1]\nx=1\n");
    ScratchDir::Write(bak, "[MainForm.rsPropSaver1]\nx=0\n");
    EXPECT_FALSE(Hxb_SaveRecoveryCopy(ini, bak, marker));  // sound settings file
    ScratchDir::Write(ini, "[Other]\n");
    ScratchDir::Write(bak, "[Other]\n");
    EXPECT_FALSE(Hxb_SaveRecoveryCopy(ini, bak, marker));  // backup lacks it too
    EXPECT_FALSE(exists(copy));

    ScratchDir::Write(bak, "[MainForm.rsPropSaver1]\nx=0\n");
    chmod(bak.c_str(), 0600);
    // A link planted at the name the copy will have is replaced, not written through.
    const std::string victim = dir_.File("victim");
    ScratchDir::Write(victim, "someone's");
    ASSERT_EQ(symlink(victim.c_str(), copy.c_str()), 0);
    EXPECT_TRUE(Hxb_SaveRecoveryCopy(ini, bak, marker));
    EXPECT_EQ(ScratchDir::Read(copy), "[MainForm.rsPropSaver1]\nx=0\n");
    EXPECT_EQ(ScratchDir::Read(victim), "someone's");
    struct stat st{};
    ASSERT_EQ(lstat(copy.c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0600u) << "the backup's rights";

    // A copy that cannot be written is a failure, not a success.
    ScratchDir::Write(dir_.File("file"), "");
    const std::string badBak = dir_.File("file/sub.bak");
    EXPECT_FALSE(Hxb_SaveRecoveryCopy(ini, badBak, marker));
}

TEST_F(HxbFiles, SpecialFolderPath)
{
    EXPECT_EQ(Hxb_GetSpecialFolderPath(CSIDL_LOCAL_APPDATA), dir_.File("data"));
    EXPECT_EQ(Hxb_GetSpecialFolderPath(CSIDL_DRIVES), "");
}

TEST(HxbSafeNames, UnsafeCharactersAreReplacedOrRemoved)
{
    EXPECT_EQ(Hxb_MakeSafeFilename("a\tb:c?d", "_", "", false, false, false), "a_b_c_d");
    EXPECT_EQ(Hxb_MakeSafeFilename("a\tb:c?d", "", "", false, false, false), "abcd");
    EXPECT_EQ(Hxb_MakeSafeFilename("a/b", "", "-", false, false, false), "a-b");
    EXPECT_EQ(Hxb_MakeSafeFilename("<>\"?*\\/|:", "x", "", false, false, false), "xxxxxxxxx");
    EXPECT_EQ(Hxb_MakeSafeFilename(" v1.2 x ", "__", "", true, true, false), "__v1__2__x__");  // replacements are not rescanned
    EXPECT_EQ(Hxb_MakeSafeFilename(" v1.2 \x0E", "", "", false, false, true), "v1.2");
    EXPECT_EQ(Hxb_MakeSafeFilename("caf\xC3\xA9", "_", "", true, true, true), "caf\xC3\xA9");
}

class HxbUniqueNames : public ::testing::Test {
protected:
    std::string Next(const std::string& name, int* counter = nullptr)
    {
        const AnsiString r = Hxb_UniqueFilenameFromTemplate(dir_.File(name), "_", counter);
        touch(r.str());
        return r.str().substr(dir_.File("").size());
    }
    ScratchDir dir_;
};

TEST_F(HxbUniqueNames, NumberingFields)
{
    const struct {
        const char* tmpl;
        std::vector<const char*> names;
    } cases[] = {
        {"shot%_num%.png", {"shot.png", "shot_002.png", "shot_003.png"}},
        {"plain.png", {"plain.png", "plain 002.png", "plain 003.png"}},
        {"n%num%.png", {"n001.png", "n002.png"}},
        {"u$uniquenum0$.png", {"u001.png", "u002.png"}},
        {"b%bnum%.png", {"b.png", "b002.png"}},
        {"two%num%-%num%.png", {"two001-001.png", "two002-002.png"}},
        {"v1.2 shot.png", {"v1_2 shot.png", "v1_2 shot 002.png"}},
        {"noext", {"noext.", "noext 002."}},
    };
    for (const auto& c : cases)
        for (const char* expected : c.names) EXPECT_EQ(Next(c.tmpl), expected) << c.tmpl;
}

TEST_F(HxbUniqueNames, RunningCounter)
{
    int counter = 7;
    EXPECT_EQ(Next("s%numinc%.png", &counter), "s00007.png");
    EXPECT_EQ(counter, 8);
    EXPECT_EQ(Next("s%numinc%.png"), "s00000.png");
}

TEST_F(HxbUniqueNames, LongNamesAreCutAtACharacterAndNumberedAtOnce)
{
    // 250 bytes of two-byte characters after the field: the name is cut to 246 bytes
    // without splitting a character, and the first try already carries a number.
    std::string name;
    for (int i = 0; i < 125; ++i) name += "\xC3\xA4";
    EXPECT_EQ(Next("%_num%" + name + ".png"), "_001" + name.substr(0, 240) + "_.png");
    EXPECT_EQ(Next("%bnum%x" + name + ".png"), "001x" + name.substr(0, 238) + "_.png");
    EXPECT_EQ(Next("%bnum%x" + name + ".png"), "002x" + name.substr(0, 238) + "_.png");

    const std::string deep = "/" + std::string(4095, 'd');
    EXPECT_EQ(Hxb_UniqueFilenameFromTemplate(deep + "/x.png", "_"), deep + "/x.png");  // too long: unchanged
}

}  // namespace
