// The outside tools' rules without a window: command-line switches, the temporary-copy
// placeholders, the tools file through its storage (an ini file or a registry key), the
// tool-file grammar and the icon size.
#include "output/INIMenuStorage.h"
#include "output/MenuStorage.h"
#include "output/ToolList.h"
#include "output/ToolRules.h"
#include "platform/core/tests/ScratchDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

std::vector<std::string> Strings(const std::vector<AnsiString>& list) {
    std::vector<std::string> out;
    for (const AnsiString& s : list) out.push_back(s.str());
    return out;
}

}  // namespace

TEST(CommandLineSwitches, OnlyTrailingSwitchesCountAndTheLeftmostOfAKindWins) {
    const struct {
        const char* line;
        const char* rest;
        int show;
        bool wait;
    } cases[] = {
        {"tool %file% /wait /winmin", "tool %file%", 7, true},
        {"tool /wait %file%", "tool /wait %file%", 1, false},      // inside the line: an argument
        {"tool %file% /WinMax /NOWAIT", "tool %file%", 3, false},  // any letter case
        {"tool /winhid /winmax", "tool", 0, false},                // the leftmost wins
        {"tool /nowait /wait", "tool", 1, false},
        {"tool /x /wait", "tool /x", 1, true},                     // stops at a word that is no switch
        {"tool   a  ", "tool   a  ", 1, false},                    // no "/": untouched
        {"/wait", "", 1, true},
    };
    for (const auto& c : cases) {
        AnsiString line = c.line;
        int show = 1;
        bool wait = false;
        tools::ParseCommandLineSwitches(line, show, wait);
        EXPECT_EQ(line, c.rest) << c.line;
        EXPECT_EQ(show, c.show) << c.line;
        EXPECT_EQ(wait, c.wait) << c.line;
    }
}

TEST(CommandLineSwitches, FirstWordAndPathLookUp) {
    AnsiString word, rest;
    tools::SplitFirstWord("  \"my tool\" a b ", word, rest);
    EXPECT_EQ(word, "my tool");
    EXPECT_EQ(rest, "a b");
    tools::SplitFirstWord("sh -c x", word, rest);
    EXPECT_EQ(word, "sh");
    EXPECT_EQ(rest, "-c x");
    EXPECT_FALSE(tools::FindProgramInPath("sh").IsEmpty());
    EXPECT_TRUE(tools::FindProgramInPath("no-such-program-anywhere").IsEmpty());
    EXPECT_TRUE(tools::FindProgramInPath("/bin/sh").IsEmpty()) << "a path is no bare name";
}

// Every occurrence names a copy that is written: its own extension, or ".png" when none follows.
TEST(TempFilePlaceholder, ExtensionsAndExpansion) {
    const struct {
        std::vector<AnsiString> args;
        std::vector<std::string> exts;
        std::vector<std::string> expanded;
    } cases[] = {
        {{"%tmpfile%"}, {".png"}, {"/c/temp_img.png"}},
        {{"-o", "%tmpfile%.bmp"}, {".bmp"}, {"-o", "/c/temp_img.bmp"}},
        {{"x%tmpfile%.tar.gz,y"}, {".tar.gz"}, {"x/c/temp_img.tar.gz,y"}},
        {{"%tmpfile%", "%tmpfile%.jpg"}, {".png", ".jpg"}, {"/c/temp_img.png", "/c/temp_img.jpg"}},
        {{"%tmpfile%.jpg:%tmpfile%.jpg", "%tmpfile%"}, {".jpg", ".png"}, {"/c/temp_img.jpg:/c/temp_img.jpg", "/c/temp_img.png"}},
        {{"%tmpfile%-x"}, {".png"}, {"/c/temp_img.png-x"}},
        {{"%tmpfileplain%"}, {}, {"%tmpfileplain%"}},
    };
    const auto expand = [](const AnsiString& t) { return t; };
    for (const auto& c : cases) {
        EXPECT_EQ(Strings(tools::TempFileExtensions(c.args, tools::kTmpFile)), c.exts) << c.args[0].str();
        tools::TPlaceholderValues values;
        values.TmpFile = "/c/temp_img";
        std::vector<AnsiString> out;
        for (const AnsiString& a : c.args) out.push_back(tools::ExpandLaunchArgument(a, values, expand));
        EXPECT_EQ(Strings(out), c.expanded) << c.args[0].str();
    }
}

TEST(TempFilePlaceholder, InsertedValuesAreNeverExpandedAgain) {
    // The expander stands for the template language: "%file%" becomes a name with a field in it.
    const auto expand = [](const AnsiString& t) {
        AnsiString s = t;
        const int at = s.Pos("%file%");
        if (at) s = s.SubString(1, at - 1) + "/shots/%tmpfile%.png" + s.SubString(at + 6, s.Length());
        return s;
    };
    tools::TPlaceholderValues values;
    values.FilePlain = "/shots/%file%.png";
    values.TmpFilePlain = "/c/temp_imgp";
    EXPECT_EQ(tools::ExpandLaunchArgument("%file%|%fileplain%|%tmpfileplain%.jpg", values, expand),
              "/shots/%tmpfile%.png|/shots/%file%.png|/c/temp_imgp.jpg");
    EXPECT_EQ(tools::ExpandLaunchArgument("%fileplain%", tools::TPlaceholderValues(), expand), "%fileplain%")
        << "a placeholder without value stays";
}

class ToolsFile : public ::testing::Test {
protected:
    void SetUp() override {
        storage = std::make_unique<TINIMenuStorage>(nullptr);
        storage->SetFileName(dir.File("PictavoTools.ini").c_str());
        storage->SetSection("MainTools");
    }
    void Write(const std::string& text) { std::ofstream(dir.File("PictavoTools.ini")) << text; }
    std::string Text() { return ScratchDir::Read(dir.File("PictavoTools.ini")); }

    ScratchDir dir;
    std::unique_ptr<TINIMenuStorage> storage;
};

TEST_F(ToolsFile, LoadKeepsToolsWithAProgramAndSeparators) {
    Write("[MainTools]\nTool_Count=4\nTitle0=Gimp\nProgramFile0=/usr/bin/gimp\nParameters0=&Quote;%file%&Quote;\n"
          "Title1=Empty\nProgramFile1=\nTitle2=-\nProgramFile2=\nTitle3=\nProgramFile3=/opt/x/viewer\n"
          "Title4=Stale\nProgramFile4=/bin/stale\n");
    TToolList list;
    list.Load(storage.get());
    EXPECT_EQ(Strings(list.titles), (std::vector<std::string>{"Gimp", "-", "viewer"}));
    EXPECT_EQ(list.parameters[0], "\"%file%\"");
}

// "Tool_Count" says how many numbers to look at; a number without any value gives no tool, so
// what a load gives depends only on the values there are, read by name as ever: numbers in
// order, the first of a name, names in any letter case, numbers as IntToStr writes them.
TEST_F(ToolsFile, LoadTakesTheNumberedValuesBelowTheCount) {
    const struct {
        const char* file;
        std::vector<std::string> titles;
    } cases[] = {
        {"Tool_Count=6\nTitle0=A\nProgramFile0=/a\nTitle4=E\nProgramFile4=/e\n", {"A", "E"}},
        {"Tool_Count=3\nTitle2=C\nProgramFile2=/c\nProgramFile0=/opt/a\n", {"a", "C"}},
        {"Tool_Count=1\nTitle0=A\nProgramFile0=/a\nTitle1=B\nProgramFile1=/b\n", {"A"}},
        {"Tool_Count=2\nTITLE1=first\ntitle1=second\nprogramfile1=/b\nTitle0=-\n", {"-", "first"}},
        {"Tool_Count=3\nTitle01=x\nProgramFile01=/x\nTitle=y\nProgramFile=/y\nTitle2=z\nProgramFile2=/z\n", {"z"}},
        {"Tool_Count=100000\n-\n=Mn0=&ote;\nTitle0=A\nProgramFile0=/a\nProgramFile99999999999=/b\n", {"A"}},
        {"Tool_Count=-4\nTitle0=A\nProgramFile0=/a\n", {}},
        {"Tool_Count=x\nTitle0=A\nProgramFile0=/a\n", {}},
    };
    for (const auto& c : cases) {
        Write(std::string("[Other]\nTitle1=O\nProgramFile1=/o\n[MainTools]\n") + c.file);
        TToolList list;
        list.Load(storage.get());
        EXPECT_EQ(Strings(list.titles), c.titles) << c.file;
    }
}

// A damaged count costs only the values there are: the file is read for the count and once
// for the values, not once per announced number.
TEST_F(ToolsFile, ADamagedCountCostsOnlyTheValuesThereAre) {
    struct Counting : TINIMenuStorage {
        Counting() : TINIMenuStorage(nullptr) {}
        AnsiString ReadString(const AnsiString& name, const AnsiString& def) override {
            ++reads;
            return TINIMenuStorage::ReadString(name, def);
        }
        int reads = 0;
    } counting;
    counting.SetFileName(dir.File("PictavoTools.ini").c_str());
    counting.SetSection("MainTools");
    Write("[MainTools]\nTool_Count=100000\nTitle0=A\nProgramFile0=/a\nParameters0=&Quote;%file%&Quote;\n");
    TToolList list;
    list.Load(&counting);
    EXPECT_EQ(Strings(list.titles), (std::vector<std::string>{"A"}));
    EXPECT_EQ(list.parameters[0], "\"%file%\"");
    EXPECT_LE(counting.reads, 1) << "only the count is read by name";
}

TEST_F(ToolsFile, SaveWritesOnlyManualToolsWithoutGapsAndQuotesSurvive) {
    Write("[MainTools]\nTool_Count=9\nTitle8=Old\nProgramFile8=/bin/old\n");
    TToolList list;
    list.Append({"A", "/bin/a", "/w", "-x \"quoted value\"", "", ""});
    list.Append({"From file", "/bin/f", "", "", "", "/p/Tools/x.pvtool"});
    list.Append({"-", "", "", "", "", ""});
    list.Append({"B", "/bin/b", "", "", "", ""});
    list.Save(storage.get());
    const std::string text = Text();
    EXPECT_NE(text.find("Tool_Count=3"), std::string::npos) << text;
    EXPECT_NE(text.find("Parameters0=-x &Quote;quoted value&Quote;"), std::string::npos) << text;
    EXPECT_NE(text.find("Title2=B"), std::string::npos) << "numbered without gaps: " << text;
    EXPECT_EQ(text.find("From file"), std::string::npos) << text;

    TToolList back;
    back.Load(storage.get());
    EXPECT_EQ(Strings(back.titles), (std::vector<std::string>{"A", "-", "B"})) << "the stale key 8 is ignored";
    EXPECT_EQ(back.parameters[0], "-x \"quoted value\"");
    EXPECT_EQ(back.workingDirs[0], "/w");
}

TEST_F(ToolsFile, StorageReadsCutLongValuesAndClampsOnlyWithBothLimits) {
    storage->WriteString("Long", std::string(3000, 'p').c_str());
    EXPECT_EQ(storage->ReadString("Long", "").Length(), TINIMenuStorage::kMaxValueLength);
    storage->WriteInteger("N", 50);
    storage->WriteString("Word", "fifty");
    const struct {
        const char* name;
        int def, max, min, expected;
    } cases[] = {{"N", 0, 10, 1, 10}, {"N", 0, 100, 60, 60}, {"N", 0, 10, 0, 50}, {"N", 0, 0, 60, 50},
                 {"Word", 7, 0, 0, 7}, {"Missing", 3, 0, 0, 3}};
    for (const auto& c : cases)
        EXPECT_EQ(storage->ReadInteger(c.name, c.def, c.max, c.min), c.expected) << c.name << " " << c.max << " " << c.min;

    TINIMenuStorage unnamed(nullptr);
    unnamed.WriteString("X", "y");  // no file: nothing
    EXPECT_EQ(unnamed.ReadString("X", "def"), "def");
    TMenuStorage none(nullptr);
    EXPECT_EQ(none.ReadInteger("N", 5, 0, 0), 0);
    EXPECT_EQ(none.ReadString("N", "def"), "");
}

// A registry key of the user's: its file lies below the test's own configuration folder.
class RegistryMenu : public ::testing::Test {
protected:
    void SetUp() override {
        const char* v = std::getenv("XDG_CONFIG_HOME");
        saved_ = v ? v : "";
        hadValue_ = v != nullptr;
        setenv("XDG_CONFIG_HOME", dir.Path().c_str(), 1);
        storage.SetSubKey("Software\\Maker\\Pictavo\\MainTools");
    }
    void TearDown() override {
        if (hadValue_) setenv("XDG_CONFIG_HOME", saved_.c_str(), 1);
        else unsetenv("XDG_CONFIG_HOME");
    }
    std::string KeyFile() const { return dir.File("Software/Maker/Pictavo/MainTools.conf"); }

    ScratchDir dir;
    TREGMenuStorage storage{nullptr};

private:
    std::string saved_;
    bool hadValue_ = false;
};

TEST_F(RegistryMenu, AMenuWrittenThereReadsBackAsItWas) {
    EXPECT_EQ(storage.Root(), HKEY_CURRENT_USER);
    TToolList list;
    list.Append({"Gimp", "/usr/bin/gimp", "/tmp", "\"%file%\" -n", "", ""});
    list.Append({"-", "", "", "", "", ""});
    list.Append({" Spaced ", "/opt/viewer", "", "  ", "", ""});
    list.Save(&storage);
    const std::string text = ScratchDir::Read(KeyFile());
    EXPECT_NE(text.find("Tool_Count=\"3\""), std::string::npos) << "every value is a string: " << text;

    storage.WriteInteger("Tool_Count", 100000);  // damaged: the values there are count
    TToolList back;
    back.Load(&storage);
    EXPECT_EQ(Strings(back.titles), (std::vector<std::string>{"Gimp", "-", " Spaced "}));
    EXPECT_EQ(back.parameters[0], "\"%file%\" -n") << "quotes need no stand-in there";
    EXPECT_EQ(back.workingDirs[0], "/tmp");
    EXPECT_EQ(back.parameters[2], "  ");
}

TEST_F(RegistryMenu, EmptyOrMissingValuesReadAsTheDefaultAndNumbersClampWithBothLimits) {
    storage.WriteString("Empty", "");
    storage.WriteInteger("N", 50);
    storage.WriteString("Word", "fifty");
    EXPECT_EQ(storage.ReadString("Empty", "def"), "def");
    EXPECT_EQ(storage.ReadString("Missing", "def"), "def");
    const struct {
        const char* name;
        int def, max, min, expected;
    } cases[] = {{"N", 0, 10, 1, 10}, {"N", 0, 0, 60, 50}, {"Word", 7, 0, 0, 7}, {"Missing", 3, 9, 5, 5}};
    for (const auto& c : cases)
        EXPECT_EQ(storage.ReadInteger(c.name, c.def, c.max, c.min), c.expected) << c.name;

    // A key that cannot be made (its folder's place is a file) fails quietly.
    ScratchDir::Write(dir.File("Blocked"), "");
    TREGMenuStorage blocked(nullptr);
    blocked.SetSubKey("Blocked\\Tools");
    blocked.WriteString("X", "y");
    EXPECT_EQ(blocked.ReadString("X", "def"), "def");
    TREGMenuStorage noKey(nullptr);
    noKey.WriteString("X", "y");
    EXPECT_EQ(noKey.ReadInteger("X", 4, 0, 0), 4);
}

namespace {

struct Parsed {
    std::vector<tools::TToolFileTool> tools;
    std::vector<std::string> errors;
};

Parsed Parse(const std::string& text) {
    Parsed p;
    tools::ParseToolFileText(
        text.c_str(), "/t/Tools/a.pvtool", [&](const tools::TToolFileTool& t) { p.tools.push_back(t); },
        [&](const AnsiString& e) { p.errors.push_back(e.str()); });
    return p;
}

}  // namespace

TEST(ToolFile, GrammarOfTheFixtureFile) {
    const Parsed p = Parse(
        "// comment\r\n"
        "  Title = Viewer  \r\n"
        "APP=%THISDIR%/viewer\r\n"
        "params=\"%file%\"\r\n"
        "@\r\n"
        "# not a comment\n"
        "x\n"
        "colour=red\n"
        "params=carried\n"
        "@\n"
        "title=-\n"
        "@\n"
        "title=Web\n"
        "app=https://example.org/?q=a=b\n"
        "workingdir=/w\n");  // no closing "@"
    ASSERT_EQ(p.tools.size(), 3u);
    EXPECT_EQ(p.tools[0].Title, "Viewer");
    EXPECT_EQ(p.tools[0].App, "%THISDIR%/viewer");
    EXPECT_EQ(p.tools[0].Params, "\"%file%\"");
    EXPECT_EQ(p.tools[1].Title, "-");
    EXPECT_EQ(p.tools[1].Params, "carried") << "params without title or app wait for the next tool";
    EXPECT_EQ(p.tools[2].App, "https://example.org/?q=a=b") << "split at the first \"=\"";
    EXPECT_EQ(p.tools[2].Params, "");
    EXPECT_EQ(p.tools[2].WorkingDir, "/w");
    EXPECT_EQ(p.errors,
              (std::vector<std::string>{
                  "SYNTAX ERROR: On line 6 in .pvtool autotool file /t/Tools/a.pvtool: # not a comment\r\n\r\nLines "
                  "should be varname=value",
                  "ERROR: On line 8 in .pvtool autotool file /t/Tools/a.pvtool, unknown variable: colour\r\n\r\n"
                  "Allowed variables are [title,app,iconfile,params]"}));
}

TEST(ToolFile, EmptyAndDegenerateTexts) {
    EXPECT_TRUE(Parse("").tools.empty());
    EXPECT_TRUE(Parse("@\n@\n\n").tools.empty());
    EXPECT_TRUE(Parse("iconfile=x\n@").tools.empty());
    EXPECT_EQ(Parse("=\n").errors.size(), 0u) << "one character: ignored";
    EXPECT_EQ(Parse("=x\n").errors.size(), 1u) << "an empty name is unknown";
}

TEST(ToolbarIconSize, OptionAndScreenResolution) {
    const struct {
        const char* option;
        int ppi, size;
    } cases[] = {{"Auto (default)", 96, 16}, {"Auto (default)", 120, 16}, {"Auto (default)", 144, 24},
                 {"Auto (default)", 192, 32}, {"Auto (default)", 72, 16},  {"24x24", 96, 24},
                 {"16x16 (original)", 192, 16}, {"64x64", 96, 64},         {"nonsense", 144, 24},
                 {"4x4", 96, 16},             {"", 300, 48}};
    for (const auto& c : cases) EXPECT_EQ(tools::ToolbarIconSizeFor(c.option, c.ppi), c.size) << c.option << " " << c.ppi;
}
