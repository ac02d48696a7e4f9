// The screenshot folder on the program's forms, in a configuration folder of the test's own:
// the resolver's fall-backs, the writability warning, user and program switches, the list
// moving into a sub-folder, window titles in folder templates; the favourite folders and the
// outside file browser with a recording launcher.
#include "app/MainForm.h"
#include "app/OptionsForm.h"
#include "app/tests/ProgramFormsSupport.h"
#include "platform/ui/AcCheckGroupBox.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/Edit.h"
#include "platform/ui/JamShellList.h"
#include "platform/ui/Memo.h"
#include "platform/ui/MenuItem.h"
#include "platform/ui/testing/GuiTest.h"
#include "util/ui/BrowseForFolderForm.h"
#include "util/ui/BrwsFldr.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

class ScreenshotFolder : public ProgramFormsTest {
protected:
    void SetUp() override {
        ProgramFormsTest::SetUp();
        CreateForms();
        char pattern[] = "/tmp/pv_shots_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        base = std::string(pattern) + "/";
        UseConfigFolder(base + "config/");
        fs::create_directories(base + "config");
        MainForm->ProgramFolder = (base + "program/").c_str();
        SaveGate().Clear();
    }
    void TearDown() override {
        fs::remove_all(base);
        ProgramFormsTest::TearDown();
    }
    void UseConfigFolder(const std::string& folder) {
        MainForm->ConfigFolder = folder.c_str();
        MainForm->DefaultScreenshotFolder = (folder + "Screenshots").c_str();
    }
    // A regular file: nothing can be created below it, not even by root.
    std::string Blocker() {
        std::ofstream(base + "blocker") << "x";
        return base + "blocker/";
    }
    // The captions of the Go-to menu's favourite entries.
    static std::vector<std::string> GoToFavourites() {
        std::vector<std::string> captions;
        auto* menu = dynamic_cast<TMenuItem*>(MainForm->FindComponent("TBSubmenuItem_Goto"));
        for (int i = 0; menu && i < menu->Count(); ++i)
            if (menu->Items(i)->Tag() == 1) captions.push_back(menu->Items(i)->Caption().str());
        return captions;
    }
    std::string base;
};

TEST_F(ScreenshotFolder, ResolverStages) {
    const std::string config = base + "config/";
    struct Case {
        std::string request;
        std::string expected;  // ScreenshotPath afterwards
        int errorBoxes;        // "Error creating non-existing directory" shown
    } cases[] = {
        {"", config + "Screenshots/", 0},
        {"shots/2026", config + "shots/2026/", 0},  // relative to the configuration folder
        {"%CONFIGDIR%mine", config + "mine/", 0},
        {"%CURDIR%cur", config + "cur/", 0},
        {base + "abs/", base + "abs/", 0},
        {Blocker() + "x", config + "Screenshots/", 1},  // uncreatable: the default folder
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.request);
        const size_t boxes = uitest::ShownMessageBoxes().size();
        if (c.errorBoxes) uitest::ScriptMessageBoxes({mrOk});
        EXPECT_TRUE(MainForm->SwitchToScreenshotFolder(c.request.c_str(), true));
        EXPECT_EQ(MainForm->GetScreenshotPath().str(), c.expected);
        EXPECT_TRUE(fs::is_directory(c.expected));
        EXPECT_EQ(MainForm->JamShellList->Path().str() + "/", c.expected);
        EXPECT_EQ(OptionsForm->FolderPathEdit->Text().str(), c.request) << "the option keeps the request";
        EXPECT_EQ(uitest::ShownMessageBoxes().size() - boxes, size_t(c.errorBoxes));
    }
    EXPECT_FALSE(fs::exists(fs::current_path() / "shots")) << "never the process's current folder";

    // Nothing can be created at all: the current folder stays.
    const AnsiString before = MainForm->GetScreenshotPath();
    UseConfigFolder(Blocker() + "config/");
    uitest::ScriptMessageBoxes({mrOk});
    EXPECT_EQ(MainForm->FixScreenshotPath("elsewhere").str(), "");
    uitest::ScriptMessageBoxes({mrOk});
    EXPECT_TRUE(MainForm->SwitchToScreenshotFolder("elsewhere", true));
    EXPECT_EQ(MainForm->GetScreenshotPath(), before);
    EXPECT_EQ(OptionsForm->FolderPathEdit->Text().str(), "elsewhere");
}

TEST_F(ScreenshotFolder, AFolderThatCannotBeWrittenFallsBackWithAWarning) {
    // /proc exists and refuses new files, even to root. Only the program's own switch probes
    // an existing local folder.
    EXPECT_TRUE(MainForm->SwitchToScreenshotFolder("/proc", true));
    EXPECT_EQ(MainForm->GetScreenshotPath().str(), "/proc/");
    EXPECT_TRUE(uitest::ShownMessageBoxes().empty());

    // The warning names the folder that is used: the default one, which may be the very
    // folder it warns about, or one that cannot be written either.
    const std::string shots = base + "config/Screenshots";
    const struct {
        std::string fallback, used, outcome;
    } cases[] = {
        {shots, shots + "/", "Reverting to default screenshot directory '" + shots + "'."},
        {"/proc", "/proc/",
         "It is the default screenshot directory and stays in use: captures cannot be saved there until it can be "
         "written."},
        {Blocker() + "Screenshots", base + "blocker/Screenshots/",
         "Reverting to default screenshot directory '" + base + "blocker/Screenshots', which cannot be written "
         "either."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fallback);
        MainForm->DefaultScreenshotFolder = c.fallback.c_str();
        uitest::ScriptMessageBoxes({mrOk});
        const size_t before = uitest::ShownMessageBoxes().size();
        MainForm->SetInitialScreenshotPath("/proc");
        ASSERT_EQ(uitest::ShownMessageBoxes().size(), before + 1);
        EXPECT_EQ(uitest::ShownMessageBoxes().back().Text.str(),
                  "WARNING: Requested Screenshot directory '/proc' was found but is not writeable.\r\n " + c.outcome);
        EXPECT_EQ(MainForm->GetScreenshotPath().str(), c.used);
    }
    EXPECT_TRUE(fs::is_directory(shots));
}

// GoTo > "Change screenshot directory" refuses a folder that cannot be written, as the
// command line does and with its words: every capture would fail to be saved there. The
// current folder and the folder option stay; a folder that can be written is taken.
TEST_F(ScreenshotFolder, TheChooserRefusesAFolderThatCannotBeWritten) {
    fs::create_directories(base + "shots");
    fs::create_directories(base + "other");
    ASSERT_TRUE(MainForm->SwitchToScreenshotFolder((base + "shots").c_str(), true));
    const std::string shots = base + "shots/";
    const struct {
        std::string chosen, folder, option;
        const char* warning;  // null: none
    } cases[] = {
        // /proc exists and refuses new files, even to root.
        {"/proc", shots, base + "shots",
         "WARNING: Requested Screenshot directory '/proc' was found but is not writeable.\r\n The screenshot "
         "directory stays '"},
        {base + "other", base + "other/", base + "other", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.chosen);
        uitest::WhenModal([&](TCustomForm*) {
            TBrowseForFolderForm* d = MainForm->FolderDialog->Dialog();
            ASSERT_NE(d, nullptr);
            ASSERT_TRUE(d->SelectFolder(c.chosen));
            uitest::Click(d->OkButton);
        });
        if (c.warning) uitest::ScriptMessageBoxes({mrOk});
        const size_t boxes = uitest::ShownMessageBoxes().size();
        MainForm->BrowseforScreenshotDirectoryItemClick(nullptr);
        ASSERT_EQ(uitest::ShownMessageBoxes().size(), boxes + (c.warning ? 1 : 0));
        if (c.warning)
            EXPECT_EQ(uitest::ShownMessageBoxes().back().Text.str(), c.warning + base + "shots'.");
        EXPECT_EQ(MainForm->GetScreenshotPath().str(), c.folder);
        EXPECT_EQ(OptionsForm->FolderPathEdit->Text().str(), c.option);
    }
}

TEST_F(ScreenshotFolder, UserSwitchStopsAutoFilingProgramSwitchDoesNot) {
    TOptionsForm* o = OptionsForm;
    for (bool user : {false, true}) {
        SCOPED_TRACE(user);
        o->acCheckGroupBoxAutoFile->SetChecked(true);
        o->CheckBoxAutoCreateMyJunk->SetChecked(true);
        MainForm->ScreenshotFolderSwitched = false;
        EXPECT_TRUE(MainForm->SwitchToScreenshotFolder((base + "a/").c_str(), user));
        EXPECT_TRUE(MainForm->ScreenshotFolderSwitched);
        EXPECT_EQ(o->acCheckGroupBoxAutoFile->Checked(), !user);
        EXPECT_EQ(o->CheckBoxAutoCreateMyJunk->Checked(), !user);
    }
    EXPECT_TRUE(MainForm->IsCurrentScreenshotFolder((base + "a").c_str()));
    EXPECT_TRUE(MainForm->IsCurrentScreenshotFolder((base + "a/").c_str()));
    EXPECT_FALSE(MainForm->IsCurrentScreenshotFolder((base + "A/").c_str())) << "letter case counts";
    EXPECT_EQ(o->MemoFavoriteFolders->Lines()->IndexOf((base + "a").c_str()) >= 0, true)
        << "a new folder joins the favourites";

    // The menus' switch takes existing folders only.
    EXPECT_FALSE(MainForm->SwitchToScreenshotFolderIfExists((base + "missing").c_str()));
    EXPECT_FALSE(fs::exists(base + "missing"));
    fs::create_directories(base + "exists");
    EXPECT_TRUE(MainForm->SwitchToScreenshotFolderIfExists((base + "exists").c_str()));
    EXPECT_EQ(MainForm->GetScreenshotPath().str(), base + "exists/");

    // A refused save changes nothing.
    SaveGate().Answer = false;
    MainForm->Modified = true;
    EXPECT_FALSE(MainForm->SwitchToScreenshotFolder((base + "b/").c_str(), true));
    EXPECT_EQ(MainForm->GetScreenshotPath().str(), base + "exists/");
    EXPECT_FALSE(fs::exists(base + "b"));
}

// The option as the user wrote it ("Screenshots", relative to the configuration folder) names
// the current folder: applying the options leaves the folder, and unsaved changes, alone.
TEST_F(ScreenshotFolder, TheFolderOptionAsWrittenNamesTheCurrentFolder) {
    OptionsForm->FolderPathEdit->SetText("Screenshots");
    MainForm->SetInitialScreenshotPath("Screenshots");
    EXPECT_EQ(MainForm->GetScreenshotPath().str(), base + "config/Screenshots/");
    EXPECT_TRUE(MainForm->IsCurrentScreenshotFolder("Screenshots"));
    EXPECT_TRUE(MainForm->IsCurrentScreenshotFolder("%CONFIGDIR%Screenshots"));
    EXPECT_FALSE(MainForm->IsCurrentScreenshotFolder("Other"));
    EXPECT_FALSE(fs::exists(base + "config/Other")) << "asking creates nothing";

    // A save killed part-way left its temporary: switching to the folder removes it.
    std::ofstream(base + "config/Screenshots/.shot.png.a1B2c3.tmp") << "half";
    std::filesystem::last_write_time(base + "config/Screenshots/.shot.png.a1B2c3.tmp",
                                     std::filesystem::file_time_type::clock::now() - std::chrono::minutes(1));
    MainForm->SetInitialScreenshotPath("Screenshots");
    EXPECT_FALSE(fs::exists(base + "config/Screenshots/.shot.png.a1B2c3.tmp"));

    MainForm->Modified = true;
    SaveGate().Clear();
    MainForm->ApplyOptionsToUI();
    EXPECT_FALSE(SaveGate().Any());
    EXPECT_EQ(OptionsForm->FolderPathEdit->Text(), "Screenshots");
    MainForm->Modified = false;
}

TEST_F(ScreenshotFolder, NavigatingTheListIntoASubFolderSwitches) {
    fs::create_directories(base + "top/sub");
    ASSERT_TRUE(MainForm->SwitchToScreenshotFolder((base + "top").c_str(), false));
    MainForm->Initialized = true;
    OptionsForm->acCheckGroupBoxAutoFile->SetChecked(true);
    std::ofstream(base + "top/open.png") << "x";
    MainForm->CurrentFile = (base + "top/open.png").c_str();

    // Unsaved edits keep the image in the editor.
    MainForm->Modified = true;
    MainForm->JamShellList->SetPath((base + "top/sub").c_str());
    EXPECT_EQ(MainForm->GetScreenshotPath().str(), base + "top/sub/");
    EXPECT_FALSE(OptionsForm->acCheckGroupBoxAutoFile->Checked()) << "the list's move is the user's choice";
    EXPECT_EQ(MainForm->CurrentFile.str(), base + "top/open.png");

    MainForm->Modified = false;
    MainForm->JamShellList->SetPath((base + "top").c_str());
    EXPECT_EQ(MainForm->GetScreenshotPath().str(), base + "top/");
    EXPECT_EQ(MainForm->CurrentFile.str(), base + "top/open.png") << "the open file's own folder";
    MainForm->JamShellList->SetPath((base + "top/sub").c_str());
    EXPECT_EQ(MainForm->CurrentFile.str(), "") << "an unchanged image of another folder leaves the editor";
}

// A window title is one folder level at most, whatever it holds.
TEST_F(ScreenshotFolder, OutsideValuesInAFolderTemplateStayInside) {
    OptionsForm->SafeCharacterString->SetText("_");
    struct Case {
        const char* title;
        const char* level;
    } cases[] = {{"../../escaped", ".._.._escaped"}, {"..", "_"}, {"a/b\\c", "a_b_c"}, {"/", "_"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        MainForm->ActiveWindowTitle = c.title;
        const AnsiString request = "%CONFIGDIR%shots/%windowtitle%";
        EXPECT_TRUE(MainForm->SwitchToScreenshotFolder(request, true));
        EXPECT_EQ(MainForm->GetScreenshotPath().str(), base + "config/shots/" + c.level + "/");
    }
    EXPECT_FALSE(fs::exists(base + "escaped"));
    EXPECT_FALSE(fs::exists(base + "config/escaped"));
    // A file name keeps the title as it is; the name's own cleaning deals with it.
    MainForm->ActiveWindowTitle = "a/b";
    EXPECT_EQ(MainForm->ExpandFilenameTemplate("x %windowtitle%", false).str(), "x a/b");
}

TEST_F(ScreenshotFolder, FavouriteFolders) {
    TStrings* lines = OptionsForm->MemoFavoriteFolders->Lines();
    lines->SetText("MyJunk\r\n\r\n/keep/this/\r\n");
    MainForm->AddFavoriteFolder("relative/folder", -1);
    MainForm->AddFavoriteFolder("//server/share", -1);
    MainForm->AddFavoriteFolder("/pics/2026/", -1);
    MainForm->AddFavoriteFolder("/pics/2026", -1);
    MainForm->AddFavoriteFolder("/first", 0);
    EXPECT_EQ(lines->Text().str(), "/first\r\nMyJunk\r\n/keep/this\r\n/pics/2026\r\n");
    EXPECT_EQ(MainForm->FindFavoriteFolder("/keep/this/"), 2);
    EXPECT_EQ(MainForm->FindFavoriteFolder("/Keep/This"), -1) << "letter case counts";
    EXPECT_EQ(GoToFavourites(), std::vector<std::string>{}) << "the menus are filled once start-up ends";
    MainForm->Initialized = true;
    MainForm->AddFavoriteFolder("/later", -1);
    EXPECT_EQ(GoToFavourites(), (std::vector<std::string>{"/first", "/keep/this", "/pics/2026", "/later"}))
        << "\"MyJunk\" is not there";

    const std::string file = base + "file";
    std::ofstream(file) << "x";
    EXPECT_TRUE(MainForm->FolderExistsOrUnc("//server/share", true));
    EXPECT_FALSE(MainForm->FolderExistsOrUnc("//tmp", false)) << "a network path is never a local folder";
    EXPECT_FALSE(MainForm->FolderExistsOrUnc("", true));
    EXPECT_TRUE(MainForm->FolderExistsOrUnc(base.c_str(), false));
    EXPECT_FALSE(MainForm->FolderExistsOrUnc(file.c_str(), false));
}

// Programs with their argument lists, and documents, as the shell would get them.
class ArgumentsLauncher : public IShellLauncher {
public:
    ArgumentsLauncher() { previous_ = SetShellLauncher(this); }
    ~ArgumentsLauncher() override { SetShellLauncher(previous_); }
    int StartProgram(const AnsiString& program, const std::vector<AnsiString>& args, const AnsiString&) override {
        std::vector<std::string> line{program.str()};
        for (const AnsiString& a : args) line.push_back(a.str());
        started.push_back(line);
        return 0;
    }
    bool OpenDocument(const AnsiString& target) override {
        started.push_back({"open", target.str()});
        return true;
    }
    std::vector<std::vector<std::string>> started;

private:
    IShellLauncher* previous_ = nullptr;
};

TEST_F(ScreenshotFolder, FileBrowserGetsThePathAsOneArgument) {
    const std::string path = "/shots/my \"quoted\" name $$1.png";
    const std::string spaced = base + "my viewer";
    std::ofstream(spaced) << "x";
    struct Case {
        std::string command, extra;
        std::vector<std::string> expected;
    } cases[] = {
        {"/usr/bin/browser --new-window", "", {"/usr/bin/browser", "--new-window", path}},
        {"browser", "-nohotkeys \"a b\"", {"browser", path, "-nohotkeys", "a b"}},
        {"\"/opt/My App/edit\" --file=$$1 -x", "ignored", {"/opt/My App/edit", "--file=" + path, "-x"}},
        {"tool $$1 $$1", "", {"tool", path, path}},
        {spaced, "", {spaced, path}},  // an unquoted program path with a blank
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        ArgumentsLauncher launcher;
        MainForm->LaunchFileBrowser(c.command.c_str(), path.c_str(), c.extra.c_str());
        ASSERT_EQ(launcher.started.size(), 1u);
        EXPECT_EQ(launcher.started[0], c.expected);
    }

    ArgumentsLauncher launcher;
    MainForm->ShellOpenCommandLine("viewer -a \"b c\"");
    OptionsForm->FileBrowserEdit->SetText("");
    MainForm->ExploreFolders(" /a | /b c |");
    OptionsForm->FileBrowserEdit->SetText("fm --tab");
    MainForm->ExploreFolders("/a");
    const std::vector<std::vector<std::string>> expected = {
        {"viewer", "-a", "b c"}, {"open", "/a"}, {"open", "/b c"}, {"fm", "--tab", "/a"}};
    EXPECT_EQ(launcher.started, expected);
}

}  // namespace
