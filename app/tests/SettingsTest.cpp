// Loading the settings on the program's own forms: the repairs of older files, the values
// the main form answers itself, the print texts, the restore from another file, and a file
// that cannot be read at start-up.
#include "app/MainForm.h"
#include "app/OptionsForm.h"
#include "app/PrintPreviewText.h"
#include "app/SettingsFileCheck.h"
#include "app/tests/ProgramFormsSupport.h"
#include "output/INIMenuStorage.h"
#include "output/ToolsManager.h"
#include "platform/core/Exceptions.h"
#include "platform/imaging/IOPrintPreviewParams.h"
#include "platform/ui/AcNumberEdit.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Memo.h"
#include "platform/ui/Printer.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/testing/GuiTest.h"
#include "storage/rsPropSaver.h"
#include "storage/rsStorage.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <sys/stat.h>

namespace {

const std::string kShown =
    "[OptionsForm.rsPropSaver1]\nStartMinimizedCheckBox.Checked=False\nMinimizeTrayCheckBox.Checked=False\n";

class Settings : public ProgramFormsTest {
protected:
    void SetUp() override {
        ProgramFormsTest::SetUp();
        CreateForms();
    }
    std::string SettingsPath() { return (MainForm->ConfigFolder + "Pictavo.ini").str(); }
    // Loads text as the settings file, with the post-display settings.
    void Load(const std::string& text) {
        WriteSettings(text);
        MainForm->LoadSettings();
        MainForm->LoadPostDisplaySettings();
    }
    // The settings file after a safe save.
    std::string Save() {
        EXPECT_TRUE(MainForm->SaveSettings());
        return ReadFileText(SettingsPath());
    }
};

TEST_F(Settings, OlderFilesAreMigratedToTheCurrentLevel) {
    struct Case {
        const char* level;  // "" when the file names none
        int afterCapture;
        const char* disabled;
        int expectedAfterCapture;
        const char* expectedDisabled;
    };
    const char* const button = "'Copy current screenshot to clipboard as bitmap'";
    const Case cases[] = {
        {"0", 0, "", 1, button},   // "Show Main Form" becomes "Stay Minimized"
        {"0", 2, "", 2, button},   // "PopUp Choice Dialog" stays
        {"3", 0, "'Other'", 0, "'Other'|'Copy current screenshot to clipboard as bitmap'"},
        {"3", 1, "'Copy current screenshot to clipboard as bitmap'|'Other'", 1,
         "'Copy current screenshot to clipboard as bitmap'|'Other'"},
        {"4", 0, "", 0, ""},  // at the current level nothing changes
    };
    for (const Case& c : cases) {
        std::string text = kShown + "OnCaptureRadio.ItemIndex=" + std::to_string(c.afterCapture) +
                           "\n[OptionsForm.rsPropSaver2]\nacNumberEditLastMV.Value=" + c.level +
                           "\nEditDisabledToolbarButtonsChecklist.Text=\"" + c.disabled + "\"\n";
        Load(text);
        EXPECT_EQ(OptionsForm->OnCaptureRadio->ItemIndex(), c.expectedAfterCapture) << text;
        EXPECT_EQ(OptionsForm->EditDisabledToolbarButtonsChecklist->Text(), c.expectedDisabled) << text;
        EXPECT_EQ(OptionsForm->acNumberEditLastMV->Value(), 4);
    }
}

TEST_F(Settings, TheEmailCommandLineIsRepairedAndResetOnce) {
    const AnsiString legacy =
        "%APPDIR%ToolssendEmailsendEmail.exe -f \"%from%\" -t \"%to%\" -u \"%subject%\" -m \"%body%\" -s "
        "%host%:%port% -xu \"%username%\" -xp \"%password%\" -a %files%";
    const AnsiString first = OptionsForm->ComboBoxCommandlineEmail->Items()->Strings(0);
    struct Case {
        AnsiString stored;
        bool fix;  // CheckBoxNeedsSendmailComlineFix as stored
        AnsiString expected;
    };
    const Case cases[] = {
        {legacy, false,
         "%APPDIR%ToolssendEmailsendEmail.exe -f \"%from%\" -t \"%to%\" -u \"%subject%\" -m \"%body%\" -s "
         "%host%:%port% -xu \"%username%\" -xp \"%password%\" -a %file%"},
        {"mymailer %files%", false, "mymailer %files%"},  // a user's own line stays
        {"mymailer %files%", true, first},                // the one-time reset
    };
    Load(kShown);
    for (const Case& c : cases) {
        OptionsForm->ComboBoxCommandlineEmail->SetText(c.stored);
        OptionsForm->CheckBoxNeedsSendmailComlineFix->SetChecked(c.fix);
        Save();
        MainForm->LoadSettings();
        EXPECT_EQ(OptionsForm->ComboBoxCommandlineEmail->Text(), c.expected) << c.stored;
        EXPECT_FALSE(OptionsForm->CheckBoxNeedsSendmailComlineFix->Checked());
    }
    // A fresh file resets as well, to the mailer's own template.
    Load(kShown);
    EXPECT_EQ(OptionsForm->ComboBoxCommandlineEmail->Text(), first);
    EXPECT_EQ(first.Pos("sendemail -f "), 1);
    EXPECT_EQ(first.SubString(first.Length() - 6, 7), "%files%");
}

// A file written, loaded and written again differs only in the flipped sentinel; hand-written
// entries keep their values, print texts come back unchanged (one the views cannot read as
// their defaults), and the old window-size entries are dropped.
TEST_F(Settings, ALoadAndASaveKeepTheFile) {
    TIOPrintPreviewParams params;
    params.MarginLeft = 1.5;
    const std::string print1 = PrintPreviewParamsToText(params).c_str();
    params.Position = 0;
    const std::string print2 = PrintPreviewParamsToText(params).c_str(), print3 = "PRSETv1:0A0B0C",
                      print3Saved = PrintPreviewParamsToText(TIOPrintPreviewParams()).c_str();
    Load(kShown + "StartMinimizedCheckBox.Checked=False\n" +
         "[MainForm.rsPropSaver1]\nUserMainLeft=5\nUserMainTop=6\nUserMainWidth=700\nUserMainHeight=500\n"
         "AutoFitRadio.Checked=True\n"  // a control the program does not have
         "LastManualClipartDir=\"/home/me/clips\"\n"
         "[MainForm.rsPropSaverAfterDisplay]\nSaveAsClearMetaDataFlag=True\n"
         "[OptionsForm.rsPropSaver2]\nacNumberEditLastMV.Value=4\nCheckBoxNeedsSendmailComlineFix.Checked=False\n"
         "EditStreamedPrintSettings.Text=\"" + print1 + "\"\nEditStreamedPrintSettings2.Text=\"" + print2 +
         "\"\nEditStreamedPrintSettings3.Text=\"" + print3 + "\"\nRepeatRegion_X=11\nUserLastRegion_Height=22\n");
    EXPECT_EQ(MainForm->LastManualClipartDir, "/home/me/clips");
    EXPECT_TRUE(MainForm->SaveAsClearMetaDataFlag);
    EXPECT_EQ(MainForm->RepeatRegionX, 11);
    EXPECT_EQ(MainForm->LastManualRegionHeight, 22);
    EXPECT_FALSE(OptionsForm->StartMinimizedCheckBox->Checked());
    const int sentinel = OptionsForm->ComboBoxShutdownBugTest->ItemIndex();

    const std::string first = Save();
    EXPECT_NE(OptionsForm->ComboBoxShutdownBugTest->ItemIndex(), sentinel) << "a save flips the sentinel";
    EXPECT_EQ(first.find("UserMain"), std::string::npos) << first;
    for (const std::string& kept :
         std::vector<std::string>{"StartMinimizedCheckBox.Checked=\"False\"", "LastManualClipartDir=\"/home/me/clips\"",
                                  "AutoFitRadio.Checked=True", "SaveAsClearMetaDataFlag=True", "RepeatRegion_X=11",
                                  "UserLastRegion_Height=22", "=\"" + print1 + "\"", "=\"" + print2 + "\"",
                                  "EditStreamedPrintSettings3.Text=\"" + print3Saved + "\""})
        EXPECT_NE(first.find(kept), std::string::npos) << kept << " in\n" << first;

    MainForm->LoadSettings();
    MainForm->LoadPostDisplaySettings();
    const std::string second = Save();
    // A sealed value takes a fresh nonce at every save.
    const auto withoutSentinel = [](std::string text) {
        for (const char* key :
             {"ComboBoxShutdownBugTest.ItemIndex=", "acEditSmtpPassword.Text=", "ValueListEditor.Strings="}) {
            const size_t at = text.find(key);
            if (at != std::string::npos) text.erase(at, text.find('\n', at) - at);
        }
        return text;
    };
    EXPECT_NE(first, second);
    EXPECT_EQ(withoutSentinel(first), withoutSentinel(second));
}

// The printer chosen and the file of the PDF destination are kept beside the print
// parameters, so that a print after a restart goes where the last one went.
TEST_F(Settings, ThePrinterAndItsFileOutlastARun) {
    Load(kShown);
    Printer()->SetChosenPrinter(FilePrinterName);
    Printer()->SetOutputFileName("/home/me/prints/shot.pdf");
    const std::string saved = Save();
    EXPECT_NE(saved.find("PrinterName=\"Print to File (PDF)\""), std::string::npos) << saved;
    EXPECT_NE(saved.find("PrinterOutputFileName=\"/home/me/prints/shot.pdf\""), std::string::npos);
    Printer()->SetChosenPrinter("");
    Printer()->SetOutputFileName("");
    MainForm->LoadSettings();
    EXPECT_EQ(Printer()->ChosenPrinter(), FilePrinterName);
    EXPECT_EQ(Printer()->OutputFileName(), "/home/me/prints/shot.pdf");
}

TEST_F(Settings, ARegionValueThatIsNoNumberLeavesItsMember) {
    MainForm->RepeatRegionX = 40;
    Load(kShown + "[OptionsForm.rsPropSaver2]\nRepeatRegion_X=\"left\"\nRepeatRegion_Y=7\n");
    EXPECT_EQ(MainForm->RepeatRegionX, 40);
    EXPECT_EQ(MainForm->RepeatRegionY, 7);
    const AnsiString skipped = OptionsForm->rsPropSaver2->SkippedKeys()->Text();
    EXPECT_EQ(skipped.Pos("RepeatRegion_X="), 1) << skipped;
}

TEST_F(Settings, ARestoreReadsAnotherFileAndPointsBackAtTheOwnOne) {
    const std::string other = (MainForm->ConfigFolder + "Other.ini").str();
    WriteFileText(other, kShown + "[MainForm.rsPropSaver1]\nLastManualClipartDir=\"/restored\"\n");
    ASSERT_FALSE(std::filesystem::exists(other + "tools.ini"));
    MainForm->Initialized = true;
    EXPECT_TRUE(MainForm->LoadSettingsFromFile(other.c_str()));
    EXPECT_EQ(MainForm->LastManualClipartDir, "/restored");
    EXPECT_TRUE(MainForm->flag_didloadpostdisplaysettings);
    EXPECT_EQ(MainForm->SaveSettingsToFile(SettingsPath().c_str()), true);
    EXPECT_NE(ReadFileText(SettingsPath()).find("/restored"), std::string::npos)
        << "the restored values reach the own file at the next save";

    // A restore that raises part-way answers false and leaves the form ready: here the tools
    // list's storage fails.
    class FailingStorage : public TMenuStorage {
    public:
        using TMenuStorage::TMenuStorage;
        int ReadInteger(const AnsiString&, int, int, int) override { throw Exception("tools file damaged"); }
    } failing(nullptr);
    MainForm->ToolsManager->SetMenuStorage(&failing);
    EXPECT_FALSE(MainForm->LoadSettingsFromFile(other.c_str()));
    MainForm->ToolsManager->SetMenuStorage(MainForm->ToolsINIMenuStorage);
    EXPECT_FALSE(MainForm->LoadingSettings);
    EXPECT_TRUE(MainForm->IsReady());
    EXPECT_EQ(MainForm->ToolsINIMenuStorage != nullptr, true);
    MainForm->LoadSettings();  // back on the own file
    EXPECT_EQ(MainForm->LastManualClipartDir, "/restored");
}

TEST_F(Settings, AFileThatCannotBeReadIsReportedOnceAndKept) {
    const std::string path = SettingsPath();
    std::filesystem::remove(path);
    std::filesystem::create_directory(path);
    struct stat before{};
    stat(path.c_str(), &before);
    uitest::ScriptMessageBoxes({mrOk});
    MainForm->DoInitialize();
    MainForm->DoPreRun();
    EXPECT_TRUE(MainForm->Initialized) << "start-up went on";
    EXPECT_TRUE(MainForm->IsReady());
    ASSERT_EQ(uitest::ShownMessageBoxes().size(), 1u);
    // Plain words in short lines: what is there, and what the program does about it.
    EXPECT_EQ(uitest::ShownMessageBoxes()[0].Text,
              ("In place of the settings file there is a folder:\n    " + path +
               "\nPictavo runs with its default settings and leaves the folder as it is."
               "\nSettings you change now are not saved when Pictavo ends."
               "\nMove or rename the folder, then start Pictavo again.")
                  .c_str());

    EXPECT_FALSE(MainForm->SaveSettings()) << "no save replaces the file";
    struct stat after{};
    stat(path.c_str(), &after);
    EXPECT_TRUE(std::filesystem::is_directory(path));
    EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
    EXPECT_TRUE(std::filesystem::is_empty(path));
    EXPECT_EQ(uitest::ShownMessageBoxes().size(), 1u);
}

// A damaged settings file (bytes, no settings text) is kept aside under a name that says so;
// the newest sound copy the safe save left takes its place (or the defaults, when there is
// none), and the user is told once.
TEST_F(Settings, ADamagedFileIsKeptAsideAndTheNewestGoodCopyTakesItsPlace) {
    namespace fs = std::filesystem;
    const std::string path = SettingsPath();
    std::string junk(3000, '\0');
    std::mt19937 rng(7);
    for (char& c : junk) c = char(rng());
    const auto write = [](const std::string& file, const std::string& text, int ageSeconds) {
        std::ofstream(file, std::ios::binary) << text;
        fs::last_write_time(file, fs::file_time_type::clock::now() - std::chrono::seconds(ageSeconds));
    };
    for (const bool backups : {true, false}) {
        SCOPED_TRACE(backups ? "with copies" : "without copies");
        for (const fs::directory_entry& e : fs::directory_iterator(fs::path(path).parent_path()))
            fs::remove_all(e.path());
        write(path, junk, 0);
        chmod(path.c_str(), 0644);
        if (backups) {
            write(path + ".bak", "[MainForm.rsPropSaver1]\n" + kShown, 60);
            write(path + ".bak_20260101000000.recovery",
                  "[MainForm.rsPropSaver1]\n[OptionsForm.rsPropSaver1]\nStartMinimizedCheckBox.Checked=True\n", 3600);
            write(path + ".new", "half written", 10);
        }
        uitest::ScriptMessageBoxes({mrOk});
        const size_t shown = uitest::ShownMessageBoxes().size();
        MainForm->DoInitialize();
        MainForm->DoPreRun();

        int aside = 0;
        for (const fs::directory_entry& e : fs::directory_iterator(fs::path(path).parent_path())) {
            const std::string name = e.path().filename().string();
            if (name.rfind("Pictavo.ini_", 0) != 0 || name.size() < 8 || name.substr(name.size() - 8) != ".damaged")
                continue;
            ++aside;
            EXPECT_EQ(ReadFileText(e.path().string()), junk) << "kept as it was";
        }
        EXPECT_EQ(aside, 1);
        ASSERT_EQ(uitest::ShownMessageBoxes().size(), shown + 1);
        const AnsiString text = uitest::ShownMessageBoxes().back().Text;
        EXPECT_NE(text.Pos("was cut short or damaged"), 0) << text;
        const std::string tail = backups ? path + ".bak" : "default settings.";
        EXPECT_EQ(text.str().substr(text.Length() - tail.size()), tail) << text;
        EXPECT_EQ(OptionsForm->StartMinimizedCheckBox->Checked(), !backups) << "the newest good copy, or the default";
        if (backups) {
            struct stat st{};
            ASSERT_EQ(lstat(path.c_str(), &st), 0);
            EXPECT_EQ(st.st_mode & 0777, 0600u) << "the copy that took the damaged file's place is its owner's only";
        }
        EXPECT_TRUE(MainForm->SaveSettings()) << "the program saves again";
        FreeProgramForms();
        CreateForms();
    }
}

// The settings file or the tools file cut short (at a line end, inside a line) or emptied
// beside the good copies the safe save keeps: the cut file is kept aside under a name that
// says so, the last good copy takes its place, the user is told once in short lines, and
// the next save leaves every copy good.
TEST_F(Settings, ACutFileIsKeptAsideAndTheLastGoodCopyTakesItsPlace) {
    namespace fs = std::filesystem;
    const std::string target = "toname=Ann | toemail=ann@example.org";
    enum TCut { kAtLineEnd, kInLine, kEmptied };
    for (const bool tools : {false, true}) {
        for (const TCut cut : {kAtLineEnd, kInLine, kEmptied}) {
            SCOPED_TRACE(std::string(tools ? "tools file " : "settings file ") +
                         (cut == kAtLineEnd ? "cut at a line end" : cut == kInLine ? "cut in a line" : "emptied"));
            const fs::path folder = MainForm->ConfigFolder.str();
            for (const fs::directory_entry& e : fs::directory_iterator(folder))
                if (e.is_regular_file()) fs::remove(e.path());
            const std::string file = (folder / (tools ? "PictavoTools.ini" : "Pictavo.ini")).string();
            const auto holdsGood = [&](const std::string& path) {
                const std::string text = ReadFileText(path);
                return text.find(tools ? "ProgramFile0=/bin/true" : target) != std::string::npos;
            };

            // A run that ended normally, twice: the file, its backup and its side file are good.
            Load(kShown);
            OptionsForm->MemoSendTo->Lines()->SetText(target.c_str());
            MainForm->ToolsManager->Add("True", "/bin/true", "", "", "", "");
            Save();
            Save();
            for (const char* side : {"", ".bak", ".new"}) ASSERT_TRUE(holdsGood(file + side)) << side;

            const std::string good = ReadFileText(file);
            const std::string key = tools ? "ProgramFile0=" : "MemoSendTo.";
            const size_t at = good.find(key);
            ASSERT_NE(at, std::string::npos) << good;
            const std::string damaged = cut == kEmptied ? "" : good.substr(0, cut == kAtLineEnd ? at : at + key.size() + 2);
            WriteFileText(file, damaged);

            FreeProgramForms();
            CreateForms();
            uitest::ScriptMessageBoxes({mrOk});
            const size_t shown = uitest::ShownMessageBoxes().size();
            MainForm->DoInitialize();
            MainForm->DoPreRun();

            if (tools) {
                ASSERT_GE(MainForm->ToolsManager->GetCount(), 1);
                EXPECT_EQ(MainForm->ToolsManager->Get2(0), "/bin/true");
            } else {
                EXPECT_EQ(OptionsForm->MemoSendTo->Lines()->Text().Trim(), target.c_str());
            }
            int aside = 0;
            for (const fs::directory_entry& e : fs::directory_iterator(folder)) {
                const std::string name = e.path().filename().string();
                if (name.rfind(fs::path(file).filename().string() + "_", 0) != 0 ||
                    name.substr(name.size() - 8) != ".damaged")
                    continue;
                ++aside;
                EXPECT_EQ(ReadFileText(e.path().string()), damaged) << "kept as it was";
            }
            EXPECT_EQ(aside, 1);
            ASSERT_EQ(uitest::ShownMessageBoxes().size(), shown + 1) << "told once";
            const std::string text = uitest::ShownMessageBoxes().back().Text.str();
            EXPECT_NE(text.find(file + "\n"), std::string::npos) << text;
            EXPECT_NE(text.find(".damaged"), std::string::npos) << text;
            EXPECT_NE(text.find(file + ".new"), std::string::npos) << "the copy taken: " << text;
            // The box is as wide as its longest line: sentences stay short, paths stand alone.
            std::istringstream lines(text);
            for (std::string line; std::getline(lines, line);)
                EXPECT_TRUE(line.size() <= 80 || line.find_first_not_of(' ') == line.find('/')) << line;

            EXPECT_TRUE(MainForm->SaveSettings());
            for (const char* side : {"", ".bak", ".new"}) EXPECT_TRUE(holdsGood(file + side)) << side;
            FreeProgramForms();
            CreateForms();
        }
    }
}

// Every copy cut short at the same place, so no copy is good: the cut file is kept aside,
// what it holds whole is kept (the settings before the cut), and the user is told which
// settings went back to their defaults. The next save leaves a whole file.
TEST_F(Settings, EveryCopyCutShortKeepsWhatTheFileHoldsAndNamesWhatWasLost) {
    namespace fs = std::filesystem;
    const std::string target = "toname=Ann | toemail=ann@example.org";
    const fs::path folder = MainForm->ConfigFolder.str();
    const std::string file = SettingsPath();
    for (const bool inLine : {true, false}) {
        SCOPED_TRACE(inLine ? "cut in a line" : "cut at a line end");
        for (const fs::directory_entry& e : fs::directory_iterator(folder))
            if (e.is_regular_file()) fs::remove(e.path());
        Load(kShown);
        OptionsForm->MemoSendTo->Lines()->SetText(target.c_str());
        Save();
        Save();
        const std::string good = ReadFileText(file);
        const size_t at = good.find("MemoSendTo.");
        ASSERT_NE(at, std::string::npos);
        const size_t cut = inLine ? at + 5 : at;
        for (const char* side : {"", ".bak", ".new"}) {
            const std::string copy = ReadFileText(file + side);
            ASSERT_GT(copy.size(), cut) << side;
            WriteFileText(file + side, copy.substr(0, cut));
        }
        const std::string damaged = good.substr(0, cut);

        FreeProgramForms();
        CreateForms();
        uitest::ScriptMessageBoxes({mrOk});
        const size_t shown = uitest::ShownMessageBoxes().size();
        MainForm->DoInitialize();
        MainForm->DoPreRun();

        EXPECT_FALSE(OptionsForm->StartMinimizedCheckBox->Checked()) << "a setting before the cut is kept";
        EXPECT_EQ(OptionsForm->MemoSendTo->Lines()->Text().Trim(), "") << "the cut one has its default";
        int aside = 0;
        for (const fs::directory_entry& e : fs::directory_iterator(folder)) {
            const std::string name = e.path().filename().string();
            if (name.rfind("Pictavo.ini_", 0) != 0 || name.substr(name.size() - 8) != ".damaged") continue;
            ++aside;
            EXPECT_EQ(ReadFileText(e.path().string()), damaged) << "kept as it was";
        }
        EXPECT_EQ(aside, 1);
        ASSERT_EQ(uitest::ShownMessageBoxes().size(), shown + 1) << "told once";
        const std::string text = uitest::ShownMessageBoxes().back().Text.str();
        EXPECT_NE(text.find("was cut short or damaged:\n    " + file + "\n"), std::string::npos) << text;
        EXPECT_NE(text.find("\nNo good copy of it was found, so Pictavo keeps the settings it holds.\n"
                            "These settings were lost and went back to their defaults:\n"),
                  std::string::npos)
            << text;
        EXPECT_NE(text.find("Email SendTo List"), std::string::npos) << text;
        EXPECT_NE(text.find("\n    [QuickCaptureForm.rsPropSaver]"), std::string::npos) << text;
        EXPECT_EQ(text.find("[AddCaptionForm.rsPropSaver1]"), std::string::npos) << "before the cut: " << text;
        std::istringstream lines(text);
        for (std::string line; std::getline(lines, line);)
            EXPECT_TRUE(line.size() <= 80 || line.find_first_not_of(' ') == line.find('/')) << line;

        EXPECT_TRUE(MainForm->SaveSettings());
        const std::string saved = ReadFileText(file);
        EXPECT_NE(saved.find(settingsfile::kCompleteMark), std::string::npos);
        EXPECT_EQ(saved, ReadFileText(file + ".new"));
        FreeProgramForms();
        CreateForms();
        const size_t again = uitest::ShownMessageBoxes().size();
        uitest::ScriptMessageBoxes({});
        MainForm->DoInitialize();
        MainForm->DoPreRun();
        EXPECT_EQ(uitest::ShownMessageBoxes().size(), again) << "a whole file next time";
        FreeProgramForms();
        CreateForms();
    }
}

// A settings file that cannot be read (here a folder in its place, which stops root too)
// beside good copies: it is kept aside and the newest good copy takes its place.
TEST_F(Settings, AFileThatCannotBeReadGivesWayToItsNewestGoodCopy) {
    namespace fs = std::filesystem;
    const std::string target = "toname=Ann | toemail=ann@example.org";
    const std::string file = SettingsPath();
    Load(kShown);
    OptionsForm->MemoSendTo->Lines()->SetText(target.c_str());
    Save();
    Save();
    fs::remove(file);
    fs::create_directory(file);
    WriteFileText(file + "/inside", "the user's");

    FreeProgramForms();
    CreateForms();
    uitest::ScriptMessageBoxes({mrOk});
    const size_t shown = uitest::ShownMessageBoxes().size();
    MainForm->DoInitialize();
    MainForm->DoPreRun();

    EXPECT_EQ(OptionsForm->MemoSendTo->Lines()->Text().Trim(), target.c_str());
    ASSERT_EQ(uitest::ShownMessageBoxes().size(), shown + 1);
    const std::string text = uitest::ShownMessageBoxes().back().Text.str();
    const std::string head = "The settings file could not be read:\n    " + file + "\nIt was kept as:\n    " + file + "_";
    EXPECT_EQ(text.rfind(head, 0), 0u) << text;
    EXPECT_NE(text.find(".damaged\nIts last good copy took its place:\n    " + file + ".new"), std::string::npos)
        << text;
    int aside = 0;
    for (const fs::directory_entry& e : fs::directory_iterator(fs::path(file).parent_path())) {
        const std::string name = e.path().filename().string();
        if (name.rfind("Pictavo.ini_", 0) != 0 || name.substr(name.size() - 8) != ".damaged") continue;
        ++aside;
        EXPECT_EQ(ReadFileText(e.path().string() + "/inside"), "the user's") << "kept as it was";
    }
    EXPECT_EQ(aside, 1);
    EXPECT_TRUE(fs::is_regular_file(file));
    EXPECT_TRUE(MainForm->SaveSettings());
    EXPECT_NE(ReadFileText(file).find(target), std::string::npos);
}

TEST_F(Settings, SkippedKeysAreReportedOnceAfterStartUp) {
    WriteSettings(kShown + "[OptionsForm.rsPropSaver2]\nRepeatRegion_Y=\"top\"\n");
    uitest::ScriptMessageBoxes({mrOk});
    MainForm->DoInitialize();
    MainForm->DoPreRun();
    ASSERT_EQ(uitest::ShownMessageBoxes().size(), 1u);
    const AnsiString text = uitest::ShownMessageBoxes()[0].Text;
    EXPECT_NE(text.Pos("[OptionsForm.rsPropSaver2] RepeatRegion_Y="), 0) << text;
}

TEST_F(Settings, AFreshStartReportsNothing) {
    uitest::ScriptMessageBoxes({});
    MainForm->DoInitialize();
    MainForm->DoPreRun();
    EXPECT_TRUE(uitest::ShownMessageBoxes().empty());
}

}  // namespace
