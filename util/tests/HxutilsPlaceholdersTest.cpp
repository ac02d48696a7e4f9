#include "util/Hxutils.h"

#include "EnvGuard.h"
#include "FakeUiServices.h"
#include "platform/core/DateUtils.h"
#include "platform/core/tests/ScratchDir.h"
#include "platform/system/SpecialFolders.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

bool isDir(const std::string& p)
{
    struct stat st {};
    return stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Fake XDG folders below a scratch folder.
class Placeholders : public ::testing::Test {
protected:
    void SetUp() override
    {
        home_ = dir_.File("home");
        env_.Set("HOME", home_.c_str());
        env_.Set("XDG_CONFIG_HOME", (home_ + "/cfg").c_str());
        env_.Set("XDG_CONFIG_DIRS", "/etc/common:/etc/xdg");
        env_.Set("COMPUTERNAME", "BOX");
        env_.Set("PV_VAR", "value");
        env_.Set("PV_UNSET", nullptr);
        env_.Set("APPDATA", nullptr);
        env_.Set("SystemRoot", nullptr);
        env_.Set("WinDir", nullptr);
        appDir_ = HX_GetExeDir();
        appDir_.pop_back();
    }
    void TearDown() override { ClearTestClock(); }

    std::string Replaced(const std::string& text, bool* result = nullptr)
    {
        std::string s = text;
        const bool r = HX_LaunchFileReplaceEnvVars(s);
        if (result) *result = r;
        return s;
    }

    ScratchDir dir_;
    EnvGuard env_;
    std::string home_, appDir_;
};

TEST_F(Placeholders, SpecialFoldersAndSpecials)
{
    const struct {
        std::string text;
        std::string expanded;
        bool result;
    } cases[] = {
        {"%MYDOCUMENTS%/x", home_ + "/Documents/x", true},
        {"%MyDocuments%|%MyPictures%", home_ + "/Documents|" + home_ + "/Pictures", true},
        {"%APPDATA%/Vantrell", home_ + "/cfg/Vantrell", true},
        {"%PROFILE%", home_, true},
        {"%COMMONAPPDATA%/.vtupdateredirect", "/etc/common/.vtupdateredirect", true},
        {"%ProgramFiles%/Pictavo", "/opt/Pictavo", true},
        {"a%ProgramFilesX86%%StartMenu%%Favorites%%SystemDirectory%%Drives%b", "ab", true},
        {"%SystemRoot%/x", "/x", true},
        {"%systemroot%/x", "%systemroot%/x", false},  // exact names only
        {"%APPDIR%/Tools", appDir_ + "/Tools", true},
        {"%APPDRIVE%tmp", "/tmp", true},
        {"\\\\%COMPUTERNAME%\\share", "\\\\BOX\\share", true},
        {"%ENV:PV_VAR%", "value", true},
        {"%ENV:PV_UNSET%", "PV_UNSET", true},
        {"%NOPE%%APPDIR%", "%NOPE%%APPDIR%", false},  // an unknown pair stops the specials
        {"50% off %APPDIR%", "50% off %APPDIR%", false},
        {"no placeholders", "no placeholders", false},
    };
    for (const auto& c : cases) {
        bool result = !c.result;
        EXPECT_EQ(Replaced(c.text, &result), c.expanded) << c.text;
        EXPECT_EQ(result, c.result) << c.text;
    }
}

TEST_F(Placeholders, SpecialsNestAndStopAfter26Replacements)
{
    env_.Set("PV_NEST", "%APPDIR%");
    EXPECT_EQ(Replaced("%ENV:PV_NEST%/x"), appDir_ + "/x");
    env_.Set("PV_SELF", "%ENV:PV_SELF%");
    bool result = false;
    EXPECT_EQ(Replaced("%ENV:PV_SELF%", &result), "%ENV:PV_SELF%");
    EXPECT_TRUE(result);

    env_.Set("COMPUTERNAME", nullptr);
    EXPECT_EQ(Replaced("%COMPUTERNAME%"), GetHostName().str());
}

TEST_F(Placeholders, EnvironmentFirstThenPlaceholders)
{
    env_.Set("APPDATA", "/from/env");
    EXPECT_EQ(HX_ExpandEnvAndSpecials("%APPDATA%/x"), "/from/env/x");
    EXPECT_EQ(Replaced("%APPDATA%/x"), home_ + "/cfg/x");  // the direct call uses the folder
    EXPECT_EQ(HX_ExpandEnvAndSpecials("%PV_VAR%-%APPDIR%"), "value-" + appDir_);
    EXPECT_EQ(HX_ExpandEnvAndSpecials("plain"), "plain");

    EXPECT_EQ(HX_GetEnv("PV_VAR", "d"), "value");
    EXPECT_EQ(HX_GetEnv("%PV_VAR%", "d"), "value");
    EXPECT_EQ(HX_GetEnv("PV_UNSET", "d"), "d");
    env_.Set("PV_EMPTY", "");
    EXPECT_EQ(HX_GetEnv("PV_EMPTY", "d"), "");
}

TEST_F(Placeholders, DateCodes)
{
    SetTestClock(EncodeDate(2024, 3, 5) + EncodeTime(15, 4, 9, 0));
    EXPECT_EQ(HX_ExpandDateCodes("%Y-%m-%d %l %H:%M:%S %A %b %%"), "2024-03-05 3 15:04:09 Tuesday Mar %");
    SetTestClock(EncodeDate(2024, 3, 5) + EncodeTime(0, 30, 0, 0));
    EXPECT_EQ(HX_ExpandDateCodes("%l:%M"), "12:30");
    EXPECT_EQ(HX_ExpandDateCodes("no codes"), "no codes");
}

TEST_F(Placeholders, JoinRelativePaths)
{
    const struct {
        const char* path;
        const char* base;
        const char* joined;
    } cases[] = {
        {"./name", "/base", "/base/name"},     {"name", "/base/", "/base/name"},
        {"..", "/a/b", "/a"},                  {"../x", "/a/b/", "/a/x"},
        {"../../../x", "/a/b", "/x"},          {"../../../x", "a/b", "x"},
        {"..\\x", "/a/b", "/a/x"},             {"sub\\dir", "/base", "/base/sub\\dir"},
        {"/abs", "/base", "/abs"},             {"//srv/x", "/base", "//srv/x"},
        {"x/", "/", "/x"},                     {"", "/base/", "/base"},
        {"x", "", "x"},                        {"\\x", "/base", "/base/x"},
    };
    for (const auto& c : cases) EXPECT_EQ(HX_JoinRelativePath(c.path, c.base), c.joined) << c.path << " | " << c.base;

    EXPECT_EQ(HX_GuessPathSeparator("a/b", '?'), '/');
    EXPECT_EQ(HX_GuessPathSeparator("a\\b", '?'), '\\');
    EXPECT_EQ(HX_GuessPathSeparator("a/b\\c", '?'), '?');
    EXPECT_EQ(HX_GuessPathSeparator("ab", '?'), '?');

    const struct {
        const char* in;
        const char* out;
    } trims[] = {{"/", "/"}, {"/a/", "/a"}, {"//a", "//a"}, {"a/", "a"}, {"\\a\\", "a"}, {"", ""}};
    for (const auto& t : trims) EXPECT_EQ(HX_TrimSlashes(t.in), t.out) << t.in;
}

TEST_F(Placeholders, FolderSettings)
{
    SetTestClock(EncodeDate(2024, 3, 5) + EncodeTime(12, 0, 0, 0));
    const std::string cfg = dir_.File("cfg/"), prog = dir_.File("prog/");
    auto resolve = [&](const std::string& setting) {
        return HX_ResolveFolderSetting(setting, "Screenshots", cfg, cfg, cfg, prog, true);
    };
    EXPECT_EQ(resolve(""), dir_.File("cfg/Screenshots"));
    EXPECT_TRUE(isDir(dir_.File("cfg/Screenshots")));
    EXPECT_EQ(resolve("../Beside"), dir_.File("Beside"));
    EXPECT_EQ(resolve("%TOPDIR%Shots"), prog + "Shots");
    EXPECT_EQ(resolve("%CONFIGDIR%Dated/%Y"), cfg + "Dated/%Y");
    EXPECT_TRUE(isDir(cfg + "Dated/2024"));
    EXPECT_FALSE(isDir(cfg + "Dated/%Y"));
    EXPECT_EQ(resolve(dir_.File("abs")), dir_.File("abs"));
    EXPECT_EQ(HX_ResolveFolderSetting("", "Screenshots", cfg, cfg, cfg, prog, false), dir_.File("cfg/Screenshots"));
    // Empty values leave their placeholders.
    EXPECT_EQ(HX_ResolveFolderSetting("/x/%CURDIR%", "", cfg, "", "", "", false), "/x/%CURDIR%");

    FakeUiServices ui;
    ScratchDir::Write(dir_.File("file"), "");
    EXPECT_EQ(resolve(dir_.File("file/sub")), dir_.File("file/sub"));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].caption, "Error");
    EXPECT_EQ(ui.messages[0].text, "Error creating non-existing directory: '" + dir_.File("file/sub") + "'.");
}

}  // namespace
