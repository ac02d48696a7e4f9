#include "util/Hxutils.h"

#include "EnvGuard.h"
#include "platform/core/tests/ScratchDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool isDir(const std::string& p)
{
    struct stat st {};
    return stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

TEST(HxSimpleIni, LineRules)
{
    std::string longLine(2022, 'p'), shorterLine(2021, 'p');
    longLine.append("K=tail\n");
    shorterLine.append("K=x\n");
    const struct {
        std::string_view content;
        const char* key;
        bool found;
        std::string value;
    } cases[] = {
        {"CONFIGDIR=/x\n", "CONFIGDIR", true, "/x"},
        {"A=1\r\nCONFIGDIR = \"a=b\" \r\n", "CONFIGDIR", true, "\"a=b\""},
        {"\"A=B\"=v\n", "\"A=B\"", true, "v"},                   // quotes keep "=" from splitting
        {"//CONFIGDIR=/x\n", "CONFIGDIR", false, ""},
        {" //CONFIGDIR=/x\n", "//CONFIGDIR", true, "/x"},         // blanks before "//": no comment
        {"PORTABLE\n", "PORTABLE", true, ""},
        {"AB\n", "AB", false, ""},                                 // shorter than 3 characters
        {"portable=1\n", "PORTABLE", false, ""},
        {"K=first\nK=second\n", "K", true, "first"},
        {"X=1\nCONFIGDIR=last", "CONFIGDIR", true, "last"},        // no line end at the end
        {"K=v \t\x01\x02", "K", true, "v"},
        {longLine, "K", true, "tail"},  // the rest of a long line is a line
        {shorterLine, "K", false, ""},
        {std::string_view("K=a\0b\n", 6), "K", true, "a"},
        {"", "K", false, ""},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        std::string value = "stale";
        EXPECT_EQ(HX_FindSimpleIniValue(std::string(cases[i].content), cases[i].key, value), cases[i].found) << "case " << i;
        EXPECT_EQ(value, cases[i].value) << "case " << i;
    }
    ScratchDir dir;
    std::string value = "stale";
    EXPECT_FALSE(HX_ReadSimpleIniValue(dir.File("missing.ini"), "K", value));
    EXPECT_EQ(value, "");
    EXPECT_FALSE(HX_ReadSimpleIniValue(dir.File(""), "K", value));
}

// A fake program folder and fake XDG folders; documents live in HOME/Documents.
class ConfigDir : public ::testing::Test {
protected:
    void SetUp() override
    {
        prog_ = dir_.File("prog/");
        mkdir(prog_.c_str(), 0755);
        env_.Set("HOME", dir_.File("home").c_str());
        env_.Set("XDG_CONFIG_HOME", dir_.File("cfg").c_str());
        env_.Set("APPDATA", nullptr);
        docs_ = dir_.File("home/Documents/Vantrell/Pictavo/");
    }
    bool Get(std::string& folder, bool& portable, const std::string& program = "")
    {
        return HX_GetConfigDirectory(program.empty() ? prog_ : program, folder, true, "Pictavo", "Vantrell/Pictavo",
                                     portable);
    }
    std::string Folder(const std::string& keyFile)
    {
        ScratchDir::Write(prog_ + "ConfigDir.ini", keyFile);
        std::string folder;
        bool portable = false;
        EXPECT_TRUE(Get(folder, portable)) << keyFile;
        return folder;
    }
    ScratchDir dir_;
    EnvGuard env_;
    std::string prog_, docs_;
};

TEST_F(ConfigDir, DefaultIsTheDocumentsSubFolderCreated)
{
    std::string folder;
    bool portable = true;
    EXPECT_TRUE(Get(folder, portable));
    EXPECT_EQ(folder, docs_);
    EXPECT_FALSE(portable);
    EXPECT_TRUE(isDir(docs_));
}

TEST_F(ConfigDir, PortableUnlessExactlyFalse)
{
    const struct {
        const char* line;
        bool portable;
    } cases[] = {{"PORTABLE", true},         {"PORTABLE=", true},         {"PORTABLE=0", true},
                 {"PORTABLE=False", true},   {"PORTABLE=false", false},   {"PORTABLE=FALSE", false},
                 {"portable=1", false},      {"// PORTABLE=1", false}};
    for (const auto& c : cases) {
        ScratchDir::Write(prog_ + "ConfigDir.ini", std::string(c.line) + "\n");
        std::string folder;
        bool portable = !c.portable;
        EXPECT_TRUE(Get(folder, portable)) << c.line;
        EXPECT_EQ(portable, c.portable) << c.line;
        EXPECT_EQ(folder, c.portable ? prog_ : docs_) << c.line;
    }
}

TEST_F(ConfigDir, OnlyOneKeyFileIsRead)
{
    ScratchDir::Write(prog_ + "ConfigDir_Default.ini", "CONFIGDIR=./fromdefault\n");
    EXPECT_EQ(Folder("OTHER=1\n"), docs_);
    std::remove((prog_ + "ConfigDir.ini").c_str());
    std::string folder;
    bool portable;
    EXPECT_TRUE(Get(folder, portable));
    EXPECT_EQ(folder, prog_ + "fromdefault/");

    // On a network path the quick test takes "ConfigDir.ini" as present, so the default
    // file is never read ("//" names the same local folder here).
    ScratchDir::Write(prog_ + "ConfigDir_Default.ini", "PORTABLE\n");
    EXPECT_TRUE(Get(folder, portable, "/" + prog_));
    EXPECT_FALSE(portable);
}

TEST_F(ConfigDir, ConfigDirValues)
{
    const std::string cfg = dir_.File("cfg");
    const std::string exeDir = HX_GetExeDir();
    const struct {
        std::string line;
        std::string folder;
    } cases[] = {
        {"CONFIGDIR=.", prog_},
        {"CONFIGDIR=./Data", prog_ + "Data/"},
        {"CONFIGDIR=.\\Data2", prog_ + "Data2/"},
        {"CONFIGDIR=%APPDATA%", cfg + "/Vantrell/Pictavo/"},
        {"CONFIGDIR=%APPDATA%/Mine", cfg + "/Mine/"},
        {"CONFIGDIR=%EXEDIR%Exe", prog_ + "Exe/"},
        {"CONFIGDIR=%APPDIR%/App", exeDir + "App/"},  // the running program's folder
        {"CONFIGDIR=", docs_},
        {"//CONFIGDIR=" + dir_.File("ignored"), docs_},
        {"X=1\nCONFIGDIR=" + dir_.File("last"), dir_.File("last/")},
        {"CONFIGDIR=" + dir_.File("prog/ConfigDir.ini/x"), docs_},  // cannot be created
    };
    for (const auto& c : cases) EXPECT_EQ(Folder(c.line), c.folder) << c.line;
    EXPECT_TRUE(isDir(prog_ + "Data"));
    std::remove((exeDir + "App").c_str());
}

TEST_F(ConfigDir, UnwritableFolderFallsBackToDocuments)
{
    // procfs takes no new files, not even from root.
    ScratchDir::Write(prog_ + "ConfigDir.ini", "CONFIGDIR=/proc\n");
    std::string folder;
    bool portable;
    EXPECT_FALSE(Get(folder, portable));  // the documents folder is not created here
    EXPECT_EQ(folder, docs_);
    ASSERT_TRUE(HX_ForceDirectories(docs_));
    EXPECT_TRUE(Get(folder, portable));
    EXPECT_EQ(folder, docs_);
    EXPECT_FALSE(HX_IsFolderWritable(dir_.File("missing")));
    // A link planted at the name the test file once had: the file it names keeps its bytes.
    ScratchDir::Write(dir_.File("victim"), "someone's");
    ASSERT_EQ(symlink(dir_.File("victim").c_str(), (prog_ + "testing_configdir_writability.dat").c_str()), 0);
    EXPECT_TRUE(HX_IsFolderWritable(prog_));
    EXPECT_EQ(ScratchDir::Read(dir_.File("victim")), "someone's");
    int left = 0;
    for (const auto& e : std::filesystem::directory_iterator(prog_))
        left += e.path().filename().string().rfind("testing_configdir_writability", 0) == 0;
    EXPECT_EQ(left, 1) << "only the planted link stays";
}

TEST_F(ConfigDir, DefaultFilesAreCopiedOnce)
{
    const std::string cfg = dir_.File("conf/");
    EXPECT_TRUE(HX_EnsureConfigFileCopied(prog_, "Pictavo.ini", cfg, true));  // no source: nothing to do
    EXPECT_FALSE(isDir(cfg));

    ScratchDir::Write(prog_ + "Pictavo.ini", "default");
    chmod((prog_ + "Pictavo.ini").c_str(), 0644);
    EXPECT_TRUE(HX_EnsureConfigFileCopied(prog_, "Pictavo.ini", prog_, true));  // the same folder
    EXPECT_FALSE(HX_EnsureConfigFileCopied(prog_, "Pictavo.ini", cfg, false));  // missing, not created
    EXPECT_TRUE(HX_EnsureConfigFileCopied(prog_, "Pictavo.ini", dir_.File("conf"), true));
    EXPECT_EQ(ScratchDir::Read(cfg + "Pictavo.ini"), "default");
    struct stat st {};
    ASSERT_EQ(lstat((cfg + "Pictavo.ini").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u) << "the settings are their owner's only";

    // A link planted at the name, to a file still to come: the copy takes the link's place.
    const std::string planted = dir_.File("planted/");
    ASSERT_EQ(mkdir(planted.c_str(), 0777), 0);
    ASSERT_EQ(symlink(dir_.File("victim").c_str(), (planted + "Pictavo.ini").c_str()), 0);
    EXPECT_TRUE(HX_EnsureConfigFileCopied(prog_, "Pictavo.ini", planted, true));
    EXPECT_NE(lstat(dir_.File("victim").c_str(), &st), 0);
    ASSERT_EQ(lstat((planted + "Pictavo.ini").c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));

    ScratchDir::Write(cfg + "Pictavo.ini", "user's");
    EXPECT_TRUE(HX_EnsureConfigFileCopied(prog_, "Pictavo.ini", cfg, true));
    EXPECT_EQ(ScratchDir::Read(cfg + "Pictavo.ini"), "user's");

    ScratchDir::Write(dir_.File("blocker"), "");
    EXPECT_FALSE(HX_EnsureConfigFileCopied(prog_, "Pictavo.ini", dir_.File("blocker/conf"), true));
}

TEST_F(ConfigDir, SubFoldersAreFilledOnlyWhenNew)
{
    const std::string cfg = dir_.File("conf");
    EXPECT_TRUE(HX_EnsureConfigSubfolder("MyClipart/Watermarks", cfg, ""));
    EXPECT_TRUE(isDir(cfg + "/MyClipart/Watermarks"));

    const std::string src = dir_.File("seed");
    HX_ForceDirectories(src + "/MyFrames/Round");
    ScratchDir::Write(src + "/MyFrames/a.png", "seed a");
    ScratchDir::Write(src + "/MyFrames/Round/r.png", "seed r");
    EXPECT_TRUE(HX_EnsureConfigSubfolder("MyFrames", cfg, src));
    EXPECT_EQ(ScratchDir::Read(cfg + "/MyFrames/a.png"), "seed a");
    EXPECT_EQ(ScratchDir::Read(cfg + "/MyFrames/Round/r.png"), "seed r");

    ScratchDir::Write(src + "/MyFrames/b.png", "later");
    ScratchDir::Write(cfg + "/MyFrames/a.png", "user's");
    EXPECT_TRUE(HX_EnsureConfigSubfolder("MyFrames", cfg, src));  // exists: left alone
    EXPECT_EQ(ScratchDir::Read(cfg + "/MyFrames/a.png"), "user's");
    EXPECT_FALSE(HX_FileExists((cfg + "/MyFrames/b.png").c_str()));

    ScratchDir::Write(dir_.File("blocker"), "");
    EXPECT_FALSE(HX_EnsureConfigSubfolder("Temp", dir_.File("blocker"), ""));
}

}  // namespace

namespace {

// The program's own files are the user's and nobody else may change them. Another user's file
// needs a chown, which only root (as tests run) may do.
TEST(OwnFiles, OnlyAFileOfTheUsersThatNobodyElseMayChangeIsRead)
{
    ScratchDir dir;
    const uid_t other = 65534;
    const struct {
        const char* name;
        mode_t mode;
        bool otherUser, otherGroup;
        const char* why;  // empty: the program's own
    } cases[] = {
        {"the user's alone", 0600, false, false, ""},
        {"readable by all", 0644, false, false, ""},
        {"writable by everyone", 0646, false, false, "everyone may change it"},
        {"writable by another group", 0620, false, true, "may change it"},
        {"another user's", 0600, true, false, "it belongs to "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = dir.File(c.name);
        ScratchDir::Write(file, "kept");
        ASSERT_EQ(chmod(file.c_str(), c.mode), 0);
        if ((c.otherUser || c.otherGroup) &&
            chown(file.c_str(), c.otherUser ? other : uid_t(-1), c.otherGroup ? gid_t(other) : gid_t(-1)) != 0) {
            ADD_FAILURE() << "chown needs root, as the tests run";
            continue;
        }
        std::string why, text;
        EXPECT_EQ(HX_IsOwnFile(file, why), !*c.why);
        EXPECT_NE(why.find(c.why), std::string::npos) << why;
        EXPECT_EQ(HX_ReadOwnFile(file, 100, text, why), !*c.why);
        EXPECT_EQ(text, *c.why ? "" : "kept");
        EXPECT_EQ(why.empty(), !*c.why) << why;
    }
}

// Whatever stands in place of a file is never read through: a link (to a file of the user's),
// a pipe nobody writes (which would hold the reader), a folder; nothing there gives no why.
TEST(OwnFiles, WhatStandsInAFilesPlaceIsNotRead)
{
    ScratchDir dir;
    const std::string own = dir.File("own"), link = dir.File("link"), pipe = dir.File("pipe");
    ScratchDir::Write(own, "the user's");
    ASSERT_EQ(chmod(own.c_str(), 0600), 0);
    ASSERT_EQ(symlink(own.c_str(), link.c_str()), 0);
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    const struct {
        std::string path;
        const char* why;
    } cases[] = {{link, "a link"}, {pipe, "not a file"}, {dir.Path(), "not a file"}, {dir.File("missing"), ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        std::string why = "stale", text = "stale";
        EXPECT_FALSE(HX_IsOwnFile(c.path, why));
        EXPECT_EQ(why, c.why);
        why = "stale";
        EXPECT_FALSE(HX_ReadOwnFile(c.path, 100, text, why));
        EXPECT_EQ(why, c.why);
        EXPECT_EQ(text, "");
    }
    std::string why, text;
    EXPECT_FALSE(HX_ReadOwnFile(own, 9, text, why)) << "larger than it may be";
    EXPECT_FALSE(why.empty());
    EXPECT_TRUE(HX_ReadOwnFile(own, 10, text, why));
    EXPECT_EQ(text, "the user's");
}

TEST(OwnFiles, AFolderOthersMayChangeIsNamed)
{
    ScratchDir dir;
    const struct {
        mode_t mode;
        bool otherUser;
        const char* why;
    } cases[] = {{0700, false, ""}, {0755, false, ""}, {0777, false, "everyone may change it"},
                 {01777, false, "everyone may change it"}, {0700, true, "it belongs to "}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.mode) + (c.otherUser ? " another user's" : ""));
        const std::string folder = dir.File("folder");
        std::filesystem::remove_all(folder);
        ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
        ASSERT_EQ(chmod(folder.c_str(), c.mode), 0);
        if (c.otherUser) {
            ASSERT_EQ(chown(folder.c_str(), 65534, gid_t(-1)), 0) << "chown needs root, as the tests run";
        }
        const std::string why = HX_WhyFolderOpenToOthers(folder);
        EXPECT_EQ(why.empty(), !*c.why) << why;
        EXPECT_NE(why.find(c.why), std::string::npos) << why;
    }
    EXPECT_EQ(HX_WhyFolderOpenToOthers(dir.File("missing")), "");
}

}  // namespace
