#include "platform/system/Environment.h"
#include "platform/system/SpecialFolders.h"

#include "platform/core/tests/ScratchDir.h"

#include <gtest/gtest.h>
#include <unistd.h>

namespace {

// Sets variables for one test and puts the old values back.
class EnvGuard {
public:
    void Set(const char* name, const char* value)
    {
        Remember(name);
        if (value) setenv(name, value, 1);
        else unsetenv(name);
    }
    ~EnvGuard()
    {
        for (auto& [name, value] : saved_) {
            if (value.second) setenv(name.c_str(), value.first.c_str(), 1);
            else unsetenv(name.c_str());
        }
    }

private:
    void Remember(const std::string& name)
    {
        for (auto& s : saved_)
            if (s.first == name) return;
        const char* v = getenv(name.c_str());
        saved_.push_back({name, {v ? v : "", v != nullptr}});
    }
    std::vector<std::pair<std::string, std::pair<std::string, bool>>> saved_;
};

TEST(SpecialFolders, XdgFoldersWithTheirFallbacks)
{
    ScratchDir dir;
    EnvGuard env;
    env.Set("HOME", dir.File("home").c_str());
    env.Set("XDG_CONFIG_HOME", dir.File("cfg/").c_str());
    env.Set("XDG_DATA_HOME", "relative/ignored");
    env.Set("XDG_CONFIG_DIRS", "not-absolute:/etc/first/:/etc/second");
    env.Set("TMPDIR", nullptr);

    EXPECT_EQ(GetSpecialFolderPath(CSIDL_PROFILE), dir.File("home"));
    EXPECT_EQ(GetSpecialFolderPath(CSIDL_APPDATA), dir.File("cfg"));
    EXPECT_EQ(GetSpecialFolderPath(CSIDL_LOCAL_APPDATA), dir.File("home") + "/.local/share");
    EXPECT_EQ(GetSpecialFolderPath(CSIDL_COMMON_APPDATA), "/etc/first");
    EXPECT_EQ(GetSpecialFolderPath(CSIDL_PROGRAM_FILES), "/opt");
    EXPECT_EQ(GetSpecialFolderPath(CSIDL_PERSONAL), dir.File("home") + "/Documents");
    EXPECT_EQ(GetTempFolder(), "/tmp");
    for (int none : {CSIDL_SYSTEM, CSIDL_PROGRAM_FILESX86, CSIDL_STARTMENU, CSIDL_FAVORITES, CSIDL_DRIVES})
        EXPECT_EQ(GetSpecialFolderPath(none), "") << none;

    env.Set("XDG_CONFIG_DIRS", nullptr);
    EXPECT_EQ(GetCommonConfigDir(), "/etc/xdg");
    env.Set("TMPDIR", "/var/tmp/");
    EXPECT_EQ(GetTempFolder(), "/var/tmp");
}

TEST(SpecialFolders, UserDirsFileNamesDocumentsAndPictures)
{
    ScratchDir dir;
    EnvGuard env;
    env.Set("HOME", dir.File("home").c_str());
    env.Set("XDG_CONFIG_HOME", dir.File("").c_str());
    ScratchDir::Write(dir.File("user-dirs.dirs"),
                      "# written by xdg-user-dirs-update\n"
                      "XDG_DOCUMENTS_DIR=\"$HOME/Dok \\\"x\\\"\"\n"
                      "XDG_PICTURES_DIR=\"/srv/pics/\"\n");
    EXPECT_EQ(GetSpecialFolderPath(CSIDL_PERSONAL), dir.File("home") + "/Dok \"x\"");
    EXPECT_EQ(GetSpecialFolderPath(CSIDL_MYPICTURES), "/srv/pics");
    EXPECT_EQ(GetSpecialFolderPath(CSIDL_DESKTOPDIRECTORY), dir.File("home") + "/Desktop");
}

TEST(SpecialFolders, UserDirsParserIgnoresMalformedLines)
{
    const struct {
        const char* text;
        const char* value;
    } cases[] = {
        {"XDG_DOCUMENTS_DIR=\"$HOME/D\"", "/h/D"},
        {"  XDG_DOCUMENTS_DIR = \"$HOME\"", "/h"},
        {"#XDG_DOCUMENTS_DIR=\"/x\"", ""},
        {"XDG_DOCUMENTS_DIR=/unquoted", ""},
        {"XDG_DOCUMENTS_DIR=\"relative\"", ""},
        {"XDG_DOCUMENTS_DIR=\"$HOMEX/a\"", ""},
        {"XDG_DOCUMENTS_DIR=\"/open", ""},
        {"XDG_DOCUMENTS_DIRX=\"/a\"\nXDG_DOCUMENTS_DIR=\"/b\"", "/b"},
    };
    for (const auto& c : cases) EXPECT_EQ(ParseXdgUserDirs(c.text, "XDG_DOCUMENTS_DIR", "/h"), c.value) << c.text;
}

TEST(SpecialFolders, ProgramAndHost)
{
    const AnsiString exe = GetProgramPath();
    ASSERT_TRUE(exe.str().starts_with("/"));
    EXPECT_EQ(GetProgramFolder() + "/" + exe.SubString(exe.LastDelimiter("/") + 1, exe.Length()), exe);
    EXPECT_EQ(access(exe.c_str(), X_OK), 0);
    char host[256] = {};
    gethostname(host, sizeof host - 1);
    EXPECT_EQ(GetHostName(), host);
}

TEST(Environment, ExpandsLikeWindows)
{
    EnvGuard env;
    env.Set("PV_SET", "value");
    env.Set("PV_EMPTY", "");
    env.Set("PV_UNSET", nullptr);
    const struct {
        const char* text;
        const char* expanded;
    } cases[] = {
        {"a%PV_SET%b", "avalueb"},
        {"%PV_UNSET%", "%PV_UNSET%"},
        {"%PV_UNSET%PV_SET%", "%PV_UNSETvalue"},  // the closing "%" opens the next pair
        {"%PV_EMPTY%x", "x"},
        {"%pv_set%", "%pv_set%"},                 // names compare exactly
        {"100%", "100%"},
        {"%%", "%%"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(ExpandEnvironmentStrings(c.text), c.expanded) << c.text;

    AnsiString v = "stale";
    EXPECT_TRUE(GetEnvironmentVariable("PV_EMPTY", v));
    EXPECT_EQ(v, "");
    EXPECT_FALSE(GetEnvironmentVariable("PV_UNSET", v));
    EXPECT_EQ(GetEnvironmentVariable("PV_UNSET", "def"), "def");
    EXPECT_FALSE(SetEnvironmentVariable("A=B", "x"));
}

}  // namespace
