// Where the program's files live, for a program folder the test lays out: copies of the
// shipped settings, the sub-folders, the updater's note, and the stores' file names.
#include "app/MainForm.h"
#include "app/tests/ProgramFormsSupport.h"
#include "platform/ui/testing/GuiTest.h"
#include "output/INIMenuStorage.h"
#include "storage/rsIniData.h"
#include "util/Hxutils.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class ConfigFolders : public ProgramFormsTest {
protected:
    void SetUp() override {
        ProgramFormsTest::SetUp();
        std::string pattern = std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") + "/cfg.XXXXXX";
        ASSERT_TRUE(mkdtemp(pattern.data()));
        root_ = pattern;
        program_ = root_ + "/program/";
        config_ = root_ + "/config/";
        mkdir(program_.c_str(), 0755);
        CreateForms();
    }
    void Ship(const std::string& name, const std::string& text) { WriteFileText(program_ + name, text); }
    std::string RedirectFile() const {
        std::string dirs = std::getenv("XDG_CONFIG_DIRS") ? std::getenv("XDG_CONFIG_DIRS") : "/etc/xdg";
        return dirs.substr(0, dirs.find(':')) + "/Vantrell/VtUpdater/RedirectFiles/Pictavo.vtupdateredirect";
    }
    static bool Exists(const std::string& path) {
        struct stat st {};
        return stat(path.c_str(), &st) == 0;
    }

    std::string root_, program_, config_;
};

TEST_F(ConfigFolders, AFreshFolderGetsTheShippedSettingsItsFoldersAndTheUpdatersNote) {
    Ship("ConfigDir.ini", "CONFIGDIR=" + config_ + "\n");
    Ship("Pictavo.ini", "[shipped]\n");
    Ship("PictavoTools.ini", "[MainTools]\n");
    MainForm->SetupConfigFoldersFor(program_.c_str());

    EXPECT_EQ(MainForm->ProgramFolder, program_.c_str());
    EXPECT_EQ(MainForm->ProgramDrive, "") << "an absolute path has no drive";
    EXPECT_EQ(MainForm->ConfigFolder, config_.c_str());
    EXPECT_FALSE(MainForm->PortableMode);
    EXPECT_EQ(MainForm->TempFolder, (config_ + "Temp").c_str());
    EXPECT_EQ(MainForm->ObjectPresetsFolder, (config_ + "ObjectPresets").c_str());
    EXPECT_EQ(ReadFileText(config_ + "Pictavo.ini"), "[shipped]\n");
    EXPECT_EQ(ReadFileText(config_ + "PictavoTools.ini"), "[MainTools]\n");
    for (const char* folder : {"Screenshots", "Temp", "MyClipart", "MyFrames", "MyFrames/frames", "MyFrames/masks",
                               "MyClipart/Watermarks", "ObjectPresets"})
        EXPECT_TRUE(HX_FolderExists(config_ + folder)) << folder;
    EXPECT_EQ(MainForm->rsIniData1->GetFileName(), (config_ + "Pictavo.ini").c_str());
    EXPECT_EQ(MainForm->ToolsINIMenuStorage->FileName(), (config_ + "PictavoTools.ini").c_str());
    EXPECT_EQ(ReadFileText(RedirectFile()), root_ + "/program") << "one line, no trailing separator";
    char cwd[4096];
    ASSERT_TRUE(getcwd(cwd, sizeof cwd));
    EXPECT_EQ(std::string(cwd) + "/", program_) << "the program folder is the current one";
}

TEST_F(ConfigFolders, SettingsAlreadyThereAreKept) {
    Ship("ConfigDir.ini", "CONFIGDIR=" + config_ + "\n");
    Ship("Pictavo.ini", "[shipped]\n");
    mkdir(config_.c_str(), 0755);
    WriteFileText(config_ + "Pictavo.ini", "[mine]\n");
    MainForm->SetupConfigFoldersFor(program_.c_str());
    EXPECT_EQ(ReadFileText(config_ + "Pictavo.ini"), "[mine]\n");
}

TEST_F(ConfigFolders, APortableCopyKeepsEverythingBesideTheProgram) {
    Ship("ConfigDir.ini", "PORTABLE=true\n");
    Ship("Pictavo.ini", "[shipped]\n");
    std::remove(RedirectFile().c_str());
    MainForm->SetupConfigFoldersFor(program_.c_str());
    EXPECT_TRUE(MainForm->PortableMode);
    EXPECT_EQ(MainForm->ConfigFolder, program_.c_str());
    EXPECT_EQ(ReadFileText(program_ + "Pictavo.ini"), "[shipped]\n");
    EXPECT_FALSE(Exists(program_ + "PictavoTools.ini")) << "nothing copied onto itself";
    EXPECT_TRUE(HX_FolderExists(program_ + "Screenshots"));
    EXPECT_FALSE(Exists(RedirectFile())) << "no note for the updater";
}

// A sub-folder below a regular file cannot be made; start-up goes on without it.
TEST_F(ConfigFolders, AFolderThatCannotBeMadeIsSkipped) {
    Ship("ConfigDir.ini", "CONFIGDIR=" + config_ + "\n");
    mkdir(config_.c_str(), 0755);
    WriteFileText(config_ + "MyClipart", "a file");
    MainForm->SetupConfigFoldersFor(program_.c_str());
    EXPECT_EQ(MainForm->ConfigFolder, config_.c_str());
    EXPECT_FALSE(HX_FolderExists(config_ + "MyClipart/Watermarks"));
    for (const char* folder : {"Screenshots", "Temp", "MyFrames", "ObjectPresets"})
        EXPECT_TRUE(HX_FolderExists(config_ + folder)) << folder;
    EXPECT_EQ(MainForm->rsIniData1->GetFileName(), (config_ + "Pictavo.ini").c_str());
}

// A backup or restore points both stores at another file; they come back afterwards.
TEST_F(ConfigFolders, TheStoresFollowAnotherFileAndComeBack) {
    Ship("ConfigDir.ini", "CONFIGDIR=" + config_ + "\n");
    MainForm->SetupConfigFoldersFor(program_.c_str());
    MainForm->SetSettingsFileNamesTo((root_ + "/Pictavo_Backup.ini").c_str());
    EXPECT_EQ(MainForm->rsIniData1->GetFileName(), (root_ + "/Pictavo_Backup.ini").c_str());
    EXPECT_EQ(MainForm->ToolsINIMenuStorage->FileName(), (root_ + "/Pictavo_Backup.initools.ini").c_str());
    MainForm->SetSettingsFileNames();
    EXPECT_EQ(MainForm->rsIniData1->GetFileName(), (config_ + "Pictavo.ini").c_str());
    EXPECT_EQ(MainForm->ToolsINIMenuStorage->FileName(), (config_ + "PictavoTools.ini").c_str());
}

// Another user may change the configuration folder or its Temp folder: the start says so, with
// each folder and why; a folder of the user's alone is not named.
TEST_F(ConfigFolders, TheStartSaysWhenOthersMayChangeTheFolders) {
    Ship("ConfigDir.ini", "CONFIGDIR=" + config_ + "\n");
    MainForm->SetupConfigFoldersFor(program_.c_str());
    const std::string temp = config_ + "Temp";
    const struct {
        mode_t config, temp;
        bool otherUser;
        std::vector<std::string> named;
    } cases[] = {
        {0700, 0700, false, {}},
        {0755, 01777, false, {temp + " (everyone may change it)"}},
        {0757, 0700, true, {config_ + " (everyone may change it)", temp + " (it belongs to "}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.config) + " " + std::to_string(c.temp));
        ASSERT_EQ(chmod(config_.c_str(), c.config), 0);
        ASSERT_EQ(chmod(temp.c_str(), c.temp), 0);
        ASSERT_EQ(chown(temp.c_str(), c.otherUser ? 65534 : geteuid(), gid_t(-1)), 0);
        const size_t before = uitest::ShownMessageBoxes().size();
        if (!c.named.empty()) uitest::ScriptMessageBoxes({mrOk});
        MainForm->ReportConfigFoldersOpenToOthers();
        const auto& shown = uitest::ShownMessageBoxes();
        ASSERT_EQ(shown.size() - before, c.named.empty() ? 0u : 1u);
        if (c.named.empty()) continue;
        const std::string text = shown.back().Text.str();
        for (const std::string& folder : c.named) EXPECT_NE(text.find("\n    " + folder), std::string::npos) << text;
    }
}

}  // namespace
