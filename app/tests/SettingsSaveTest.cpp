// The safe settings save in a folder of its own: the first save, the backups and recovery
// copies, the refusals that touch nothing, a failed stage and a failed write, a backup to
// another file, and a save killed after each of its steps.
#include "app/MainForm.h"
#include "app/OptionsForm.h"
#include "app/SettingsFileCheck.h"
#include "app/tests/ProgramFormsSupport.h"
#include "output/INIMenuStorage.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FakeTrayHost.h"
#include "platform/ui/Timer.h"
#include "platform/ui/TrayIcon.h"
#include "platform/ui/testing/GuiTest.h"
#include "files/tests/SmallDisk.h"
#include "storage/rsIniData.h"
#include "storage/rsStorage.h"
#include "storage/rsUserEncryptor.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <linux/fs.h>
#include <map>
#include <set>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

mode_t ModeOf(const std::string& path) {
    struct stat st{};
    return lstat(path.c_str(), &st) == 0 ? st.st_mode : 0;
}

// A folder in which nothing may be made, renamed or removed, not even by root (chattr +i);
// false where the file system does not allow it.
bool SetImmutable(const std::string& folder, bool on) {
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    int flags = 0;
    bool ok = ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
    ok = ok && ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    close(fd);
    return ok;
}

class SafeSave : public ProgramFormsTest {
protected:
    void SetUp() override {
        ProgramFormsTest::SetUp();
        CreateForms();
        WriteSettings("[OptionsForm.rsPropSaver1]\nStartMinimizedCheckBox.Checked=False\n");
        MainForm->DoInitialize();
        MainForm->DoPreRun();
        dir_ = fs::path(MainForm->ConfigFolder.str()) / "safe";
        fs::create_directories(dir_);
        S = (dir_ / "Pictavo.ini").string();
        T = S + "tools.ini";
        MainForm->SetSettingsFileNamesTo(S.c_str());
    }
    // Every file of the folder with its content and modification time.
    std::map<std::string, std::pair<std::string, long>> Listing() {
        std::map<std::string, std::pair<std::string, long>> files;
        for (const auto& e : fs::directory_iterator(dir_)) {
            struct stat st{};
            stat(e.path().c_str(), &st);
            files[e.path().filename().string()] = {ReadFileText(e.path().string()), long(st.st_mtim.tv_nsec)};
        }
        return files;
    }
    std::set<std::string> Names() {
        std::set<std::string> names;
        for (const auto& e : fs::directory_iterator(dir_)) names.insert(e.path().filename().string());
        return names;
    }
    const std::vector<ui::FakeTrayBalloon>& Balloons() { return tray_->Entry(MainForm->CoolTrayIcon)->Balloons; }

    fs::path dir_;
    std::string S, T;
};

TEST_F(SafeSave, TheFirstSaveWritesSideFilesAndTheFile) {
    EXPECT_TRUE(MainForm->SaveSettings());
    EXPECT_EQ(Names(), (std::set<std::string>{"Pictavo.ini", "Pictavo.ini.new", "Pictavo.initools.ini",
                                              "Pictavo.initools.ini.new"}))
        << "no backup of nothing";
    const std::string written = ReadFileText(S);
    EXPECT_NE(written.find("[MainForm.rsPropSaver1]"), std::string::npos);
    EXPECT_EQ(ReadFileText(S + ".new"), written);
    EXPECT_EQ(MainForm->rsIniData1->FileName(), S.c_str()) << "the store points at the file again";
    EXPECT_EQ(MainForm->ToolsINIMenuStorage->FileName(), T.c_str());

    // The next save keeps the previous version beside, and the tools the list holds.
    const std::string tools = "[MainTools]\nTool_Count=1\nTitle0=Shell\nProgramFile0=/bin/sh\n";
    WriteFileText(T, tools);
    MainForm->LoadToolsFile();
    EXPECT_TRUE(MainForm->SaveSettings());
    EXPECT_EQ(ReadFileText(S + ".bak"), written);
    EXPECT_EQ(ReadFileText(T + ".bak"), tools);
    EXPECT_NE(ReadFileText(T).find("Title0=Shell"), std::string::npos) << ReadFileText(T);
}

TEST_F(SafeSave, ADamagedFileKeepsARecoveryCopyOfItsGoodBackup) {
    WriteFileText(S, "");
    WriteFileText(S + ".bak", "[MainForm.rsPropSaver1]\ngood=1\n");
    WriteFileText(T, "garbage");
    WriteFileText(T + ".bak", "[MainTools]\ngood=1\n");
    EXPECT_TRUE(MainForm->SaveSettings());
    std::vector<std::string> recovery;
    for (const std::string& name : Names())
        if (name.find(".recovery") != std::string::npos) recovery.push_back(name);
    ASSERT_EQ(recovery.size(), 2u);
    for (const std::string& name : recovery) {
        const bool tools = name.rfind("Pictavo.initools.ini.bak_", 0) == 0;
        EXPECT_TRUE(tools || name.rfind("Pictavo.ini.bak_", 0) == 0) << name;
        const std::string stamp = name.substr(name.find("bak_") + 4, name.size() - name.find("bak_") - 4 - 9);
        EXPECT_EQ(stamp.size(), 14u) << name;
        EXPECT_EQ(stamp.find_first_not_of("0123456789"), std::string::npos) << name;
        EXPECT_EQ(ReadFileText((dir_ / name).string()),
                  tools ? "[MainTools]\ngood=1\n" : "[MainForm.rsPropSaver1]\ngood=1\n");
    }
    EXPECT_EQ(ReadFileText(S + ".bak"), "[MainForm.rsPropSaver1]\ngood=1\n") << "a damaged file is no backup";
    EXPECT_EQ(ReadFileText(T + ".bak"), "[MainTools]\ngood=1\n");
}

// Each written file ends with the completeness mark; one cut short while the program runs
// does not become the backup, which stays the last good copy.
TEST_F(SafeSave, ACutFileNeverReplacesItsBackup) {
    EXPECT_TRUE(MainForm->SaveSettings());
    EXPECT_TRUE(MainForm->SaveSettings());
    for (const std::string& file : {S, T}) {
        const std::string written = ReadFileText(file);
        const std::string mark = std::string(settingsfile::kCompleteMark) + "\r\n";
        ASSERT_GE(written.size(), mark.size());
        EXPECT_EQ(written.substr(written.size() - mark.size()), mark) << file;
    }
    const std::string backup = ReadFileText(S + ".bak"), toolsBackup = ReadFileText(T + ".bak");
    const std::string good = ReadFileText(S), goodTools = ReadFileText(T);
    WriteFileText(S, good.substr(0, good.size() / 2));
    WriteFileText(T, goodTools.substr(0, goodTools.size() / 2));
    EXPECT_TRUE(MainForm->SaveSettings());
    EXPECT_TRUE(ReadFileText(S + ".bak") == backup);
    EXPECT_TRUE(ReadFileText(T + ".bak") == toolsBackup);
    EXPECT_TRUE(ReadFileText(S) == ReadFileText(S + ".new")) << "the save itself goes on";
}

TEST_F(SafeSave, EachRefusalTouchesNothing) {
    WriteFileText(S, "[MainForm.rsPropSaver1]\nold=1\n");
    WriteFileText(T, "[MainTools]\n");
    const auto before = Listing();
    struct Case {
        const char* what;
        int sentinel, kludge;
        bool postDisplayLoaded, result;
    };
    for (const Case c : {Case{"sentinel lost", -1, 1, true, true}, Case{"start-up unfinished", 0, 1, false, false},
                         Case{"dialog in a bad state", 0, 0, true, true}, Case{"no state", 0, -1, true, true}}) {
        OptionsForm->ComboBoxShutdownBugTest->SetItemIndex(c.sentinel);
        OptionsForm->ComboBoxSafetyKludge->SetItemIndex(c.kludge);
        MainForm->flag_didloadpostdisplaysettings = c.postDisplayLoaded;
        EXPECT_EQ(MainForm->SaveSettings(), c.result) << c.what;
        EXPECT_EQ(Listing(), before) << c.what;
        EXPECT_EQ(OptionsForm->ComboBoxShutdownBugTest->ItemIndex(), c.sentinel) << c.what;
    }
}

TEST_F(SafeSave, AFailedStageIsReportedAndTheFinalWriteTriedOnceMore) {
    WriteFileText(S, "[MainForm.rsPropSaver1]\nold=1\n");
    WriteFileText(T, "[MainTools]\nold=1\n");
    fs::create_directory(T + ".new");  // the tools file's writer cannot write there
    const int beeps = BeepCount();
    const auto started = std::chrono::steady_clock::now();
    uitest::ScriptMessageBoxes({mrOk});
    EXPECT_TRUE(MainForm->SaveSettings());
    EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(1000));
    EXPECT_EQ(BeepCount() - beeps, 3);
    ASSERT_EQ(Balloons().size(), 1u);
    EXPECT_EQ(Balloons()[0].Title, "PV error");
    EXPECT_EQ(Balloons()[0].TimeoutMs, 10000);
    const std::string text = "ERROR: settings could not be saved (Saving stage10 via " + T + ".new) - to file " + S +
                             ".new -- will try once more; exception: Unable to write to " + T + ".new";
    EXPECT_EQ(Balloons()[0].Text, text.substr(0, 255).c_str());
    EXPECT_FALSE(MainForm->TimerBalloonKiller->Enabled());
    EXPECT_NE(ReadFileText(S).find("[MainForm.rsPropSaver1]"), std::string::npos);
    EXPECT_EQ(ReadFileText(S).find("old=1"), std::string::npos) << "the retry wrote the settings";
    EXPECT_EQ(ReadFileText(T), "[MainTools]\nold=1\n") << "an unfinished tools file replaces nothing";
    ASSERT_EQ(uitest::ShownMessageBoxes().size(), 1u) << "the user is told which file kept its old settings";
    EXPECT_EQ(uitest::ShownMessageBoxes()[0].Text, ("The settings could not be saved:\n    " + T +
                                                    "\nThe write failed: Unable to write to " + T +
                                                    ".new\nThe file keeps the settings saved before.")
                                                       .c_str());
}

TEST_F(SafeSave, TwoFailedWritesKeepTheFiles) {
    WriteFileText(S, "[MainForm.rsPropSaver1]\nold=1\n");
    WriteFileText(T, "[MainTools]\nold=1\n");
    fs::create_directory(S + ".new");  // no file can be written there
    uitest::ScriptMessageBoxes({mrOk});
    EXPECT_TRUE(MainForm->SaveSettings());
    ASSERT_EQ(Balloons().size(), 2u);
    EXPECT_EQ(Balloons()[0].Text.Pos("ERROR: settings could not be saved (Saving final) - to file "), 1);
    const std::string second =
        "ERROR: settings could not be saved (Saving final, really trying) - to file " + S + ".new";
    EXPECT_EQ(Balloons()[1].Text.Pos(second.substr(0, 200).c_str()), 1) << Balloons()[1].Text.str();
    EXPECT_EQ(ReadFileText(S), "[MainForm.rsPropSaver1]\nold=1\n");
    EXPECT_EQ(ReadFileText(T), "[MainTools]\nold=1\n");
    EXPECT_EQ(MainForm->rsIniData1->FileName(), S.c_str());
    ASSERT_EQ(uitest::ShownMessageBoxes().size(), 1u);
    const AnsiString text = uitest::ShownMessageBoxes()[0].Text;
    EXPECT_EQ(text.Pos("The settings could not be saved:\n"), 1) << text;
    EXPECT_NE(text.Pos(("\n    " + S + "\n").c_str()), 0) << text;
    EXPECT_NE(text.Pos(("\n    " + T + "\n").c_str()), 0) << text;
    EXPECT_NE(text.Pos(("Cannot create file \"" + S + ".new\". Is a directory").c_str()), 0) << text;
}

TEST_F(SafeSave, ABackupToAnotherFileLeavesItsSideFiles) {
    const std::string backup = (dir_ / "Pictavo_Backup.ini").string();
    WriteFileText(backup, "[MainForm.rsPropSaver1]\nold=1\n");
    const std::string own = (MainForm->ConfigFolder + "Pictavo.ini").str();
    MainForm->SetSettingsFileNames();
    const std::string ownBefore = ReadFileText(own);
    EXPECT_TRUE(MainForm->SaveSettingsToFile(backup.c_str()));
    EXPECT_EQ(Names(), (std::set<std::string>{"Pictavo_Backup.ini", "Pictavo_Backup.ini.bak", "Pictavo_Backup.ini.new",
                                              "Pictavo_Backup.initools.ini", "Pictavo_Backup.initools.ini.new"}));
    EXPECT_EQ(ReadFileText(backup + ".bak"), "[MainForm.rsPropSaver1]\nold=1\n");
    EXPECT_NE(ReadFileText(backup).find("[OptionsForm.rsPropSaver2]"), std::string::npos);
    EXPECT_EQ(ReadFileText(own), ownBefore);
    EXPECT_EQ(MainForm->rsIniData1->FileName(), own.c_str());
}

// A save stopped by SIGKILL after any of its steps leaves each file complete: the old
// version or the new one.
TEST_F(SafeSave, AKilledSaveLeavesCompleteFiles) {
    const std::string oldSettings = "[MainForm.rsPropSaver1]\nold=1\n";
    const std::string oldTools = "[MainTools]\nold=1\n";
    EXPECT_TRUE(MainForm->SaveSettings());
    const std::string newSettings = ReadFileText(S);
    const std::string newTools = ReadFileText(T);
    for (int step = 1; step <= 14; ++step) {
        WriteFileText(S, oldSettings);
        WriteFileText(T, oldTools);
        static int stopAt;
        stopAt = step;
        MainForm->SaveStepHook = [](int at) {
            if (at == stopAt) raise(SIGKILL);
        };
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            MainForm->SaveSettings();
            _exit(0);
        }
        MainForm->SaveStepHook = nullptr;
        int status = 0;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (waitpid(child, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > deadline) {
                kill(child, SIGKILL);
                waitpid(child, &status, 0);
                FAIL() << "the save after step " << step << " did not end";
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << step;
        const std::string s = ReadFileText(S);
        EXPECT_TRUE(s == oldSettings || s.find("[MainForm.rsPropSaver1]") != std::string::npos) << step << ": " << s;
        EXPECT_TRUE(s == oldSettings || s.size() + 64 > newSettings.size()) << step;
        EXPECT_EQ(ReadFileText(T), step >= 11 ? newTools : oldTools) << step;
        for (const std::string& name : Names()) EXPECT_EQ(name.find(".tmp"), std::string::npos) << name;
        if (step >= 12) EXPECT_NE(s, oldSettings) << "replaced by step " << step;
        else EXPECT_EQ(s, oldSettings) << step;
    }
}

// Files that cannot be replaced, in a folder that takes no change or on a full disk: the
// files keep their settings, no side file is written into, and the user is told once which
// files and why; the same problem again is not told twice, until a save succeeds.
TEST_F(SafeSave, FilesThatCannotBeReplacedAreReportedOnceWithTheReason) {
    struct Case {
        const char* what;
        bool immutable;  // else a full disk
        const char* cause;
    };
    for (const Case c : {Case{"a folder that takes no change", true,
                              "The folder does not let Pictavo change its files (Operation not permitted)."},
                         Case{"a full disk", false, "The disk is full."}}) {
        SCOPED_TRACE(c.what);
        const bool immutable = c.immutable;
        std::unique_ptr<SmallDisk> disk;
        if (!immutable) {
            disk = std::make_unique<SmallDisk>(dir_.string(), 160 * 1024);
            if (!disk->Mounted()) {
                std::cerr << "no tmpfs can be mounted here: the full disk is not tried\n";
                continue;
            }
        }
        for (const auto& e : fs::directory_iterator(dir_)) fs::remove_all(e.path());
        ASSERT_TRUE(MainForm->SaveSettings());
        ASSERT_TRUE(MainForm->SaveSettings());
        const auto before = Listing();
        const auto fault = [&] {
            if (immutable) return SetImmutable(dir_.string(), true);
            disk->Fill(2048);
            return true;
        };
        const auto heal = [&] {
            if (immutable) SetImmutable(dir_.string(), false);
            else fs::remove(dir_ / ".filler");
        };
        if (!fault()) {
            std::cerr << "the file system takes no immutable flag: the read-only folder is not tried\n";
            continue;
        }
        struct Healing {
            std::function<void()> heal;
            ~Healing() { heal(); }
        } healing{heal};

        const size_t shown = uitest::ShownMessageBoxes().size();
        uitest::ScriptMessageBoxes({mrOk});
        EXPECT_TRUE(MainForm->SaveSettings());
        ASSERT_EQ(uitest::ShownMessageBoxes().size(), shown + 1);
        const std::string text = uitest::ShownMessageBoxes().back().Text.str();
        EXPECT_EQ(text.rfind("The settings could not be saved:\n", 0), 0u) << text;
        EXPECT_NE(text.find("\n    " + S + "\n"), std::string::npos) << text;
        EXPECT_NE(text.find("\n" + std::string(c.cause) + "\n"), std::string::npos) << text;
        EXPECT_EQ(ReadFileText(S), before.at("Pictavo.ini").first) << "the file keeps its settings";
        if (immutable) {
            // Nothing stale is written into: the side files stay as the last save left them.
            EXPECT_EQ(ReadFileText(S + ".new"), before.at("Pictavo.ini.new").first);
            EXPECT_EQ(ReadFileText(T + ".new"), before.at("Pictavo.initools.ini.new").first);
            EXPECT_NE(text.find("\n    " + T + "\n"), std::string::npos) << text;
        }

        uitest::ScriptMessageBoxes({});
        EXPECT_TRUE(MainForm->SaveSettings());
        EXPECT_EQ(uitest::ShownMessageBoxes().size(), shown + 1) << "told once";
        if (immutable) {
            EXPECT_EQ(ReadFileText(T + ".new"), before.at("Pictavo.initools.ini.new").first);
        }

        heal();
        EXPECT_TRUE(MainForm->SaveSettings());
        EXPECT_EQ(uitest::ShownMessageBoxes().size(), shown + 1);
        EXPECT_NE(ReadFileText(S), before.at("Pictavo.ini").first) << "saved again";
        ASSERT_TRUE(fault());
        uitest::ScriptMessageBoxes({mrOk});
        EXPECT_TRUE(MainForm->SaveSettings());
        EXPECT_EQ(uitest::ShownMessageBoxes().size(), shown + 2) << "a new failure after a good save is told";
    }
}

// The files and their side files are for their owner only, whatever rights the files had and
// whatever the umask. A secret still clear in the file (typed in by hand, or from an older
// file) is sealed in every copy kept beside it, also in copies kept before.
TEST_F(SafeSave, FilesAndCopiesAreTheOwnersOnlyAndHoldNoClearSecret) {
    const mode_t mask = umask(022);
    const std::string clear = "[OptionsForm.rsPropSaver2]\r\nacEditSmtpPassword.Text=\"clear-password\"\r\n\r\n"
                              "[SpliceForm.rsPropSaver]\r\nDefaultApiKey=\"clear-api-key\"\r\n\r\n";
    const std::string settings = "[MainForm.rsPropSaver1]\r\nNameEdit.Text=\"shot\"\r\n\r\n" + clear;
    for (const mode_t mode : {mode_t(0600), mode_t(0644)}) {
        SCOPED_TRACE(mode);
        for (const auto& e : fs::directory_iterator(dir_)) fs::remove_all(e.path());
        WriteFileText(S, settings);
        WriteFileText(T, "[MainTools]\r\nTool_Count=0\r\n");
        const std::string recovery = S + ".bak_20250101000000.recovery", damaged = S + "_20250101000000.damaged";
        WriteFileText(recovery, settings);
        WriteFileText(damaged, clear.substr(0, clear.size() - 9));
        for (const std::string& file : {S, T, recovery, damaged}) chmod(file.c_str(), mode);
        EXPECT_TRUE(MainForm->SaveSettings());
        EXPECT_TRUE(MainForm->SaveSettings());  // the backup is now a file the save wrote

        for (const std::string& file : {S, T, T + ".new", T + ".bak"}) EXPECT_EQ(ModeOf(file) & 0777, 0600u) << file;
        for (const std::string& copy : {S + ".new", S + ".bak", recovery, damaged}) {
            EXPECT_EQ(ModeOf(copy) & 0777, 0600u) << copy;
            const std::string text = ReadFileText(copy);
            EXPECT_EQ(text.find("clear-"), std::string::npos) << copy << ":\n" << text;
        }
    }

    // The first save of all.
    for (const auto& e : fs::directory_iterator(dir_)) fs::remove_all(e.path());
    EXPECT_TRUE(MainForm->SaveSettings());
    for (const auto& e : fs::directory_iterator(dir_)) {
        EXPECT_EQ(ModeOf(e.path().string()) & 077, 0u) << e.path();
    }
    umask(mask);

    // The first backup is the file as it was, sealed: it opens to the same secrets.
    for (const auto& e : fs::directory_iterator(dir_)) fs::remove_all(e.path());
    WriteFileText(S, settings);
    EXPECT_TRUE(MainForm->SaveSettings());
    const std::string backup = ReadFileText(S + ".bak");
    EXPECT_EQ(backup.find("clear-"), std::string::npos) << backup;
    EXPECT_EQ(backup.substr(0, 50), settings.substr(0, 50));
    TrsIniData ini(nullptr);
    ini.SetOptions(TrsStreamDataOptions());
    ini.SetFileDir(fdCustom);
    ini.SetFileName((S + ".bak").c_str());
    TrsUserEncryptor crypt(nullptr);
    crypt.SetEncryptKeys(MainForm->rsUserEncryptor1->EncryptKeys());
    TrsStorage store(nullptr);
    store.SetStorageData(&ini);
    store.SetEncryptor(&crypt);
    store.Load();
    EXPECT_EQ(store.ReadString("\\OptionsForm.rsPropSaver2\\acEditSmtpPassword.Text", ""), "clear-password");
    EXPECT_EQ(store.ReadString("\\SpliceForm.rsPropSaver\\DefaultApiKey", ""), "clear-api-key");
}

// A link planted at a side file's name (by someone who may write in the folder) is replaced
// by the side file: the file it names is never written.
TEST_F(SafeSave, SideFilesAreNeverWrittenThroughALink) {
    WriteFileText(S, "[MainForm.rsPropSaver1]\r\nNameEdit.Text=\"shot\"\r\n\r\n");
    WriteFileText(T, "[MainTools]\r\nTool_Count=0\r\n");
    const fs::path elsewhere = dir_.parent_path() / "elsewhere";
    fs::create_directories(elsewhere);
    std::map<std::string, std::string> victims;
    for (const std::string& side : {S + ".bak", S + ".new", T + ".bak", T + ".new"}) {
        const std::string victim = (elsewhere / fs::path(side).filename()).string() + ".victim";
        WriteFileText(victim, "a file of someone's");
        ASSERT_EQ(symlink(victim.c_str(), side.c_str()), 0);
        victims[side] = victim;
    }
    EXPECT_TRUE(MainForm->SaveSettings());
    for (const auto& [side, victim] : victims) {
        EXPECT_EQ(ReadFileText(victim), "a file of someone's") << side;
        EXPECT_TRUE(S_ISREG(ModeOf(side))) << side;
    }
    EXPECT_NE(ReadFileText(S + ".bak").find("NameEdit.Text=\"shot\""), std::string::npos);
    EXPECT_EQ(ReadFileText(S), ReadFileText(S + ".new"));
}

// The files themselves replaced by links while the program runs (by another user who may
// write in the folder, where the test can make one): a save, and a change of the tools list,
// put the files in the links' places; the files the links name keep their bytes and rights.
TEST_F(SafeSave, TheFilesAreNeverWrittenThroughALink) {
    WriteFileText(S, "[MainForm.rsPropSaver1]\r\nNameEdit.Text=\"shot\"\r\n\r\n");
    WriteFileText(T, "[MainTools]\r\nTool_Count=0\r\n");
    EXPECT_TRUE(MainForm->SaveSettings());
    const fs::path elsewhere = dir_.parent_path() / "elsewhere";
    fs::create_directories(elsewhere);
    const auto plant = [&](const std::string& file) {
        const std::string victim = (elsewhere / fs::path(file).filename()).string() + ".victim";
        WriteFileText(victim, "a file of the user's");
        chmod(victim.c_str(), 0644);
        fs::remove(file);
        EXPECT_EQ(symlink(victim.c_str(), file.c_str()), 0);
        if (geteuid() == 0) {
            EXPECT_EQ(lchown(file.c_str(), 65534, 65534), 0);
        }
        return victim;
    };
    const auto intact = [&](const std::string& file, const std::string& victim) {
        EXPECT_EQ(ReadFileText(victim), "a file of the user's") << file;
        EXPECT_EQ(ModeOf(victim) & 0777, 0644u) << file;
        EXPECT_TRUE(S_ISREG(ModeOf(file))) << file;
        EXPECT_EQ(ModeOf(file) & 0777, 0600u) << file;
    };

    const std::string settingsVictim = plant(S), toolsVictim = plant(T);
    EXPECT_TRUE(MainForm->SaveSettings());
    intact(S, settingsVictim);
    intact(T, toolsVictim);
    EXPECT_EQ(ReadFileText(S), ReadFileText(S + ".new"));
    EXPECT_NE(ReadFileText(T).find("[MainTools]"), std::string::npos);
    EXPECT_TRUE(uitest::ShownMessageBoxes().empty());

    // The tools editor writes the tools file itself.
    const std::string victim = plant(T);
    MainForm->SaveToolsFile();
    intact(T, victim);
    EXPECT_NE(ReadFileText(T).find("Tool_Count=0"), std::string::npos);
}

}  // namespace
