#include "platform/core/Exceptions.h"
#include "platform/core/IniFiles.h"
#include "platform/core/Strings.h"
#include "platform/core/SysUtils.h"
#include "platform/core/tests/ScratchDir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <utility>
#include <vector>

namespace {

const char kFixture[] =
    "; settings\r\n"
    "[General]\r\n"
    "Name = \"Quoted value\"  \r\n"
    "Count=0x1F\r\n"
    "Flag=yes\r\n"
    " Spaced Key =  v  \r\n"
    "Single='one'\r\n"
    "Odd=\"half\r\n"
    "Empty=\r\n"
    "no equals sign\r\n"
    "\r\n"
    "[general]\r\n"
    "Name=hidden by the first section\r\n"
    "[Other]\r\n"
    "a=1\r\n";

class IniFileTest : public testing::Test {
protected:
    void SetUp() override { ScratchDir::Write(path, kFixture); }
    std::string Text() const { return ScratchDir::Read(path); }

    ScratchDir dir;
    std::string path = dir.File("test.ini");
    TIniFile ini{path};
};

TEST_F(IniFileTest, ReadsLikeProfileFiles)
{
    struct {
        const char* section;
        const char* key;
        const char* value;
    } cases[] = {
        {"General", "name", "Quoted value"},  // trimmed, quotes dropped, names case-blind
        {"GENERAL", "COUNT", "0x1F"},
        {"General", "Spaced Key", "v"},
        {"General", "Single", "one"},
        {"General", "Odd", "\"half"},
        {"General", "Empty", ""},
        {"General", "no equals sign", "(default)"},
        {"General", "Missing", "(default)"},
        {" other ", "A", "1"},
        {"Nowhere", "a", "(default)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ini.ReadString(c.section, c.key, "(default)"), c.value) << c.section << "/" << c.key;

    EXPECT_EQ(ini.ReadInteger("General", "Count", 0), 31);
    EXPECT_EQ(ini.ReadInteger("General", "Name", -7), -7);
    EXPECT_TRUE(ini.ReadBool("General", "Flag", true));  // not a number: the default
    EXPECT_FALSE(ini.ReadBool("General", "Flag", false));
    EXPECT_TRUE(ini.ReadBool("Other", "a", false));
    EXPECT_TRUE(ini.ValueExists("general", "EMPTY"));
    EXPECT_FALSE(ini.ValueExists("General", "Missing"));
}

TEST_F(IniFileTest, ListsSectionsKeysAndValues)
{
    TStringList list;
    ini.ReadSections(&list);
    EXPECT_EQ(list.CommaText(), "General,Other");
    ini.ReadSection("general", &list);
    EXPECT_EQ(list.CommaText(), "Name,Count,Flag,\"Spaced Key\",Single,Odd,Empty");
    ini.ReadSectionValues("Other", &list);
    EXPECT_EQ(list.Text(), "a=1\r\n");
    ini.ReadSectionValues("Missing", &list);
    EXPECT_EQ(list.Count(), 0);

    // Every key with the value a read by name gives, from one read of the file.
    std::vector<std::string> names;
    for (const auto& [name, value] : ini.ReadSectionEntries("GENERAL")) {
        names.push_back(name.str());
        EXPECT_EQ(value, ini.ReadString("General", name, "(default)")) << name.str();
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Name", "Count", "Flag", "Spaced Key", "Single", "Odd", "Empty"}));
    EXPECT_TRUE(ini.ReadSectionEntries("Missing").empty());
}

TEST_F(IniFileTest, WritesTouchOnlyTheirLines)
{
    ini.WriteString("general", "count", "42");
    ini.WriteInteger("General", "New", 7);
    ini.WriteBool("Fresh", "On", true);
    ini.DeleteKey("General", "Flag");
    EXPECT_EQ(Text(),
              "; settings\r\n"
              "[General]\r\n"
              "Name = \"Quoted value\"  \r\n"
              "Count=42\r\n"
              " Spaced Key =  v  \r\n"
              "Single='one'\r\n"
              "Odd=\"half\r\n"
              "Empty=\r\n"
              "no equals sign\r\n"
              "New=7\r\n"
              "\r\n"
              "[general]\r\n"
              "Name=hidden by the first section\r\n"
              "[Other]\r\n"
              "a=1\r\n"
              "[Fresh]\r\n"
              "On=1\r\n");

    ini.EraseSection("GENERAL");  // every copy, or the hidden one would surface
    EXPECT_EQ(Text(), "; settings\r\n[Other]\r\na=1\r\n[Fresh]\r\nOn=1\r\n");
}

// Many values in one write leave the file as the writes one by one do: names of any case
// found where they stand (the first of two), new ones after the section's last entry in
// their order, a name given twice keeping its last value, a new section at the end; a value
// that cannot be stored leaves the file as it was.
TEST_F(IniFileTest, ManyValuesInOneWriteAsOneByOne)
{
    const std::vector<std::pair<AnsiString, AnsiString>> values{
        {"COUNT", "42"}, {"New", "1"}, {"name", "first section"}, {"Later", "x"}, {"new", "2"}, {"Empty", ""}};
    for (const char* section : {"General", "other", "Fresh"}) {
        ScratchDir::Write(path, kFixture);
        for (const auto& [name, value] : values) ini.WriteString(section, name, value);
        const std::string oneByOne = Text();
        ScratchDir::Write(path, kFixture);
        ini.WriteStrings(section, values);
        EXPECT_EQ(Text(), oneByOne) << section;
    }
    ScratchDir::Write(path, kFixture);
    EXPECT_THROW(ini.WriteStrings("General", {{"a", "1"}, {"b", "two\r\nlines"}}), EIniFileException);
    EXPECT_EQ(Text(), kFixture);
}

TEST_F(IniFileTest, SectionExistsOnlyWithKeys)
{
    ScratchDir::Write(path, "[Empty]\n[Full]\nk=v\n");
    EXPECT_FALSE(ini.SectionExists("Empty"));
    EXPECT_TRUE(ini.SectionExists("full"));
    ini.WriteString("Empty", "k", "v");
    EXPECT_TRUE(ini.SectionExists("Empty"));
    EXPECT_EQ(Text(), "[Empty]\nk=v\n[Full]\nk=v\n");  // the file's own line ends stay
}

TEST_F(IniFileTest, MissingFileGivesDefaultsAndWriteCreatesIt)
{
    TIniFile fresh(dir.File("new.ini"));
    EXPECT_EQ(fresh.ReadString("S", "k", "def"), "def");
    EXPECT_FALSE(fresh.SectionExists("S"));
    fresh.WriteString("S", "k", "v");
    EXPECT_EQ(ScratchDir::Read(dir.File("new.ini")), "[S]\r\nk=v\r\n");
}

TEST_F(IniFileTest, FloatsFollowFormatSettings)
{
    TFormatSettings saved = FormatSettings;
    FormatSettings.DecimalSeparator = ',';
    ini.WriteFloat("Other", "f", 1.5);
    EXPECT_EQ(ini.ReadString("Other", "f", ""), "1,5");
    EXPECT_EQ(ini.ReadFloat("Other", "f", 0), 1.5);
    EXPECT_EQ(ini.ReadFloat("General", "Name", 2.5), 2.5);
    FormatSettings = saved;
}

TEST_F(IniFileTest, UnwritableTargetsRaiseAndLoseNothing)
{
    ScratchDir::Write(dir.File("plain"), "x");
    TIniFile blocked(dir.File("plain/settings.ini"));  // parent is a file: fails even as root
    try {
        blocked.WriteString("S", "k", "v");
        FAIL() << "no exception";
    } catch (const EIniFileException& e) {
        EXPECT_EQ(e.Message, "Unable to write to " + dir.File("plain/settings.ini"));
    }

    // Line breaks would turn one value into several entries.
    EXPECT_THROW(ini.WriteString("General", "k", "a\r\n[Injected]"), EIniFileException);
    EXPECT_THROW(ini.WriteString("Gen]eral", "k", "v"), EIniFileException);
    EXPECT_THROW(ini.WriteString("General", "a=b", "v"), EIniFileException);
    EXPECT_EQ(Text(), kFixture);
}

TEST_F(IniFileTest, RewritesKeepLinksAndPermissions)
{
    std::string link = dir.File("link.ini");
    ASSERT_EQ(symlink(path.c_str(), link.c_str()), 0);
    ASSERT_EQ(chmod(path.c_str(), 0640), 0);
    TIniFile viaLink(link);
    viaLink.WriteString("Other", "a", "2");
    struct stat st{};
    ASSERT_EQ(lstat(link.c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(ini.ReadInteger("Other", "a", 0), 2);
}

}  // namespace

namespace {

// A side copy neither reads nor writes through a link planted at its name: the link's
// file keeps its bytes, and the copy starts from nothing with the mode it is given.
TEST_F(IniFileTest, ASideCopyNeverFollowsALink)
{
    const std::string copy = dir.File("test.ini.new");
    ASSERT_EQ(symlink(path.c_str(), copy.c_str()), 0);
    TIniFile side(copy, ReplaceRules{false, 0600});
    EXPECT_EQ(side.ReadString("Other", "a", "none"), "none") << "the link's file is not read";
    side.WriteString("Tools", "Count", "1");
    EXPECT_EQ(Text(), kFixture);
    struct stat st{};
    ASSERT_EQ(lstat(copy.c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(ScratchDir::Read(copy), "[Tools]\r\nCount=1\r\n");
}

}  // namespace
