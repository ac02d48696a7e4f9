// Moving, archiving and deleting screenshots on real files with a fixed clock: the archive's
// age test and dated folders, clashes, object files that travel with their images (also
// over an orphan), failures that leave image and annotations together, the automatic archive
// that switches itself off, the delete question, and folder items.
#include "app/OptionsForm.h"
#include "files/tests/ShotsFolderFixture.h"
#include "platform/core/DateUtils.h"
#include "platform/core/Paths.h"
#include "platform/system/FileTime.h"
#include "platform/system/TerminationSignals.h"
#include "platform/system/Trash.h"
#include "platform/ui/AcCheckGroupBox.h"
#include "platform/ui/AcNumberEdit.h"
#include "platform/ui/Button.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/FakeTrayHost.h"
#include "platform/ui/FileBatch.h"
#include "platform/ui/JamShellList.h"
#include "platform/ui/Label.h"
#include "platform/ui/StatusBar.h"
#include "platform/ui/TrayIcon.h"
#include "platform/ui/testing/GuiTest.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <thread>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

const TDateTime kNow = EncodeDate(2026, 3, 15) + EncodeTime(12, 0, 0, 0);

class MoveScreenshots : public ShotsFolderTest {
protected:
    void SetUp() override {
        ShotsFolderTest::SetUp();
        SetTestClock(kNow);
        OptionsForm->ComboBoxArchiveFolderPattern->SetText("PV_%Y_%m_%d");
        MainForm->BrowserFileMask = MainForm->GetBrowserFileMask();  // what the browser lists
    }
    void TearDown() override {
        ClearTestClock();
        ShotsFolderTest::TearDown();
    }
    // shots/name with its content, last written at the local date.
    std::string Shot(const std::string& name, TDateTime written = kNow, const std::string& content = "img") {
        const std::string path = shots_ + name;
        fs::create_directories(fs::path(path).parent_path());
        std::ofstream(path) << content;
        WriteFileTimes(path, FILETIME{}, LocalDateTimeToFileTime(written));
        return path;
    }
    // The list shows the screenshot folder; selected: the names to select.
    void List(std::initializer_list<const char*> selected = {}) {
        MainForm->JamShellList->SetPath(ExcludeTrailingSlash(shots_.c_str()));
        for (const char* name : selected) MainForm->JamShellList->SelectedFiles()->Add((shots_ + name).c_str());
    }
    std::string Status() { return MainForm->StatusBar->Panels()->Items(0)->Text().str(); }
    static std::string Read(const std::string& path) {
        std::ifstream in(path);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    static bool InTrash(const std::string& name) { return fs::exists(GetTrashFolder().str() + "/files/" + name); }
    std::vector<std::string> Balloons() {
        std::vector<std::string> texts;
        if (const ui::FakeTrayEntry* e = tray_->Entry(MainForm->CoolTrayIcon))
            for (const ui::FakeTrayBalloon& b : e->Balloons) texts.push_back(b.Text.str());
        return texts;
    }
};

TEST_F(MoveScreenshots, TheArchiveTakesFilesByAgeIntoDatedFolders) {
    OptionsForm->ComboBoxArchiveFolderPattern->SetText("PV_%Y_%m");
    Shot("young.png", kNow - 6.5);
    const std::string week = Shot("week.png", kNow - 7);
    Shot("feb1.png", EncodeDate(2026, 2, 3) + EncodeTime(23, 30, 0, 0), "feb one");
    Shot("feb1.png.objects", kNow, "feb one's objects");
    Shot("feb2.png", EncodeDate(2026, 2, 20), "feb two");
    // A clash in the dated folder, and an orphan object file where feb1's goes.
    Shot("OLDER/PV_2026_02/feb2.png", kNow, "taken");
    Shot("OLDER/PV_2026_02/feb1.png.objects", kNow, "orphan");
    List({"young.png"});  // one selected item counts as none
    MainForm->CoolTrayIcon->SetVisible(true);
    TFileTimes before;
    ReadFileTimes(week.c_str(), before);

    EXPECT_EQ(MainForm->DoMoveOldScreenshots(7), 3);
    EXPECT_TRUE(fs::exists(shots_ + "young.png")) << "6.5 days are not 7";
    EXPECT_EQ(Read(shots_ + "OLDER/PV_2026_03/week.png"), "img");
    EXPECT_EQ(Read(shots_ + "OLDER/PV_2026_02/feb1.png"), "feb one") << "the local date names the folder";
    EXPECT_EQ(Read(shots_ + "OLDER/PV_2026_02/feb1.png.objects"), "feb one's objects");
    EXPECT_TRUE(InTrash("feb1.png.objects")) << "the orphan made way";
    EXPECT_EQ(Read(shots_ + "OLDER/copy 1 of feb2.png"), "feb two") << "a clash goes into OLDER itself";
    EXPECT_EQ(Read(shots_ + "OLDER/PV_2026_02/feb2.png"), "taken");
    TFileTimes after;
    ASSERT_TRUE(ReadFileTimes((shots_ + "OLDER/PV_2026_03/week.png").c_str(), after));
    EXPECT_EQ(FileTimeToUInt64(after.LastWrite), FileTimeToUInt64(before.LastWrite));
    EXPECT_EQ(Status(), "Moved 3 item(s) to " + shots_ + "OLDER.");
    EXPECT_EQ(Balloons(), std::vector<std::string>{"3 old image file(s) moved into the OLDER archive subdirectory."});
    EXPECT_TRUE(MainForm->FullRefreshPending);
    EXPECT_FALSE(MainForm->RefreshRequestsBlocked || MainForm->FolderWatchBlocked);
}

TEST_F(MoveScreenshots, InsideAnOlderFolderOnlyTheWholeArchiveRuns) {
    shots_ += "OLDER/inner/";
    MainForm->ScreenshotPath = shots_.c_str();
    Shot("old.png", kNow - 30);
    Shot("new.png", kNow);
    List();
    EXPECT_EQ(MainForm->DoMoveOldScreenshots(7), 0);
    EXPECT_TRUE(fs::exists(shots_ + "old.png"));
    List();
    EXPECT_EQ(MainForm->DoMoveOldScreenshots(0), 2);
    EXPECT_TRUE(fs::exists(shots_ + "OLDER/PV_2026_02_13/old.png"));
    EXPECT_TRUE(fs::exists(shots_ + "OLDER/PV_2026_03_15/new.png"));
}

// Bad input: an object file that cannot follow its image (a folder of its name waits at the
// target) keeps the image at home with it, and the status line counts it as failed.
TEST_F(MoveScreenshots, AnImageWhoseObjectsCannotFollowStaysWithThem) {
    Shot("a.png", kNow - 10, "a");
    Shot("a.png.objects", kNow, "a's objects");
    Shot("b.png", kNow - 10, "b");
    fs::create_directories(shots_ + "OLDER/PV_2026_03_05/a.png.objects");
    List();
    EXPECT_EQ(MainForm->DoMoveOldScreenshots(7), 1);
    EXPECT_EQ(Read(shots_ + "a.png"), "a");
    EXPECT_EQ(Read(shots_ + "a.png.objects"), "a's objects");
    EXPECT_FALSE(fs::exists(shots_ + "OLDER/PV_2026_03_05/a.png"));
    EXPECT_TRUE(fs::exists(shots_ + "OLDER/PV_2026_03_05/b.png"));
    EXPECT_EQ(Status(), "Moved 1 item(s) to " + shots_ + "OLDER; 1 item(s) could not be moved.");
}

TEST_F(MoveScreenshots, TheAutomaticArchiveSwitchesItselfOffWhenOlderCannotBeMade) {
    Shot("OLDER", kNow, "a regular file where the folder should be");
    Shot("old.png", kNow - 10);
    List();
    OptionsForm->acCheckGroupBoxAutoFile->SetChecked(false);
    EXPECT_EQ(MainForm->DoAutoFileScreenshotsIfAppropriate(), 0);
    OptionsForm->acCheckGroupBoxAutoFile->SetChecked(true);
    OptionsForm->acNumberEditAutoFileDays->SetValue(0);  // counts as 1
    uitest::ScriptMessageBoxes({mrOk, mrOk});
    const size_t boxes = uitest::ShownMessageBoxes().size();
    EXPECT_EQ(MainForm->DoAutoFileScreenshotsIfAppropriate(), -1);
    EXPECT_FALSE(OptionsForm->acCheckGroupBoxAutoFile->Checked());
    ASSERT_EQ(uitest::ShownMessageBoxes().size(), boxes + 2);
    EXPECT_EQ(uitest::ShownMessageBoxes()[boxes].Text.str(),
              "Error moving files: could not create directory " + shots_ + "OLDER");
    EXPECT_EQ(uitest::ShownMessageBoxes()[boxes + 1].Text.str(),
              "Disabling the auto-moving of old screenshots from now on.\r\nIf you wish to re-enable it, see the "
              "'Saving and Loading Files' tab in options.");
    EXPECT_TRUE(fs::exists(shots_ + "old.png"));
}

// "_delete_": the question only for every item of a list of three or more; the recycle flag
// picks the trash; annotations go only with their image.
TEST_F(MoveScreenshots, DeletingAsksOnlyForAllOfThreeOrMore) {
    struct Case {
        int files;
        std::vector<const char*> selected;
        int answer;  // 0: no question expected
        bool recycle;
        int result;
    } cases[] = {
        {2, {}, 0, true, 2},
        {3, {}, mrNo, true, 0},
        {3, {}, mrYes, true, 3},
        {3, {"f0.png", "f1.png"}, 0, false, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.files * 10 + int(c.selected.size()));
        fs::remove_all(shots_);
        fs::remove_all(GetTrashFolder().str());
        for (int i = 0; i < c.files; ++i) {
            Shot("f" + std::to_string(i) + ".png");
            Shot("f" + std::to_string(i) + ".png.objects");
        }
        List();
        for (const char* name : c.selected) MainForm->JamShellList->SelectedFiles()->Add((shots_ + name).c_str());
        const size_t boxes = uitest::ShownMessageBoxes().size();
        if (c.answer) uitest::ScriptMessageBoxes({c.answer});
        EXPECT_EQ(MainForm->MoveScreenshotsToFolder("_delete_", true, false, false, 0, "", false, false, false, c.recycle),
                  c.result);
        ASSERT_EQ(uitest::ShownMessageBoxes().size(), boxes + (c.answer ? 1 : 0));
        if (c.answer) {
            EXPECT_EQ(uitest::ShownMessageBoxes().back().Text.str(), "Are you sure you want to delete\r\n all of these items?");
            EXPECT_EQ(uitest::ShownMessageBoxes().back().Caption.str(), "WARNING: Confirm multiple item deletion?");
        }
        int left = 0;
        for (int i = 0; i < c.files; ++i) left += fs::exists(shots_ + "f" + std::to_string(i) + ".png");
        EXPECT_EQ(left, c.files - c.result);
        EXPECT_EQ(InTrash("f0.png") && InTrash("f0.png.objects"), c.result > 0 && c.recycle);
        if (c.result) {
            EXPECT_EQ(Status(), "Deleted " + std::to_string(c.result) + " item(s).");
        }
    }
}

TEST_F(MoveScreenshots, AFailedDeleteKeepsImageAndAnnotations) {
    Shot("keep.png");
    Shot("keep.png.objects");
    std::ofstream(dir_.Path() + "/blocker") << "x";
    const char* home = getenv("XDG_DATA_HOME");
    const std::string saved = home ? home : "";
    setenv("XDG_DATA_HOME", (dir_.Path() + "/blocker/data").c_str(), 1);
    List({"keep.png"});
    const int result = MainForm->MoveScreenshotsToFolder("_delete_", false, false, false, 0, "", false, false, false, true);
    setenv("XDG_DATA_HOME", saved.c_str(), 1);
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(fs::exists(shots_ + "keep.png"));
    EXPECT_TRUE(fs::exists(shots_ + "keep.png.objects"));
    EXPECT_EQ(Status(), "Deleted 0 item(s); 1 item(s) could not be deleted.");
}

// Folder items go only when asked for, whole, and renamed on a clash; copies replace nothing
// and take the object file along.
TEST_F(MoveScreenshots, CopiesTakeFoldersAndObjectFilesAndReplaceNothing) {
    const std::string target = dir_.Path() + "/target";
    Shot("sub/inner.png", kNow, "inner");
    Shot("a.png", kNow, "a");
    Shot("a.png.objects", kNow, "a's objects");
    fs::create_directories(target + "/sub");
    std::ofstream(target + "/a.png") << "theirs";
    List();
    const AnsiString t = target.c_str();
    EXPECT_EQ(MainForm->MoveScreenshotsToFolder(t, true, false, false, 0, "", true, false, false, true), 1);
    EXPECT_FALSE(fs::exists(target + "/copy 1 of sub")) << "folders only when asked for";
    EXPECT_EQ(Read(target + "/copy 1 of a.png"), "a");
    EXPECT_EQ(Read(target + "/copy 1 of a.png.objects"), "a's objects");
    EXPECT_EQ(Read(target + "/a.png"), "theirs");
    EXPECT_EQ(MainForm->MoveScreenshotsToFolder(t, true, false, false, 0, "", true, false, true, true), 2);
    EXPECT_EQ(Read(target + "/copy 1 of sub/inner.png"), "inner");
    EXPECT_EQ(Read(target + "/copy 2 of a.png"), "a");
    EXPECT_EQ(Read(shots_ + "a.png.objects"), "a's objects") << "a copy leaves the source";
    // Moved into its own folder an item stays as it is; a copy there is a copy.
    EXPECT_EQ(MainForm->MoveScreenshotsToFolder(shots_.c_str(), true, false, false, 0, "", false, false, true, true), 0);
    EXPECT_EQ(Read(shots_ + "a.png"), "a");
    EXPECT_FALSE(fs::exists(shots_ + "copy 1 of a.png"));
    EXPECT_EQ(MainForm->MoveScreenshotsToFolder(shots_.c_str(), true, false, false, 0, "", true, false, false, true), 1);
    EXPECT_EQ(Read(shots_ + "copy 1 of a.png"), "a");
    EXPECT_EQ(MainForm->MoveScreenshotsToFolder((target + "/new").c_str(), true, false, false, 0, "", true, false,
                                                false, true),
              0)
        << "a missing target is made only when asked for";
    EXPECT_FALSE(fs::exists(target + "/new"));
}

// A move that takes long shows its progress and stops before its next file at Cancel, or at
// a termination signal while the window waits for the end to be handled: what went went
// with its annotations, the rest stays, and the status line says so.
TEST_F(MoveScreenshots, ALongMoveShowsItsProgressAndStopsWhenCancelledOrEnding) {
    constexpr int kFiles = 60;
    const auto name = [](int i) { return "s" + std::to_string(100 + i) + ".png"; };
    const std::string target = dir_.Path() + "/elsewhere";
    // Each file takes a moment: the batch outlasts its quiet start.
    filebatch::SetStepHook([] { std::this_thread::sleep_for(std::chrono::milliseconds(20)); });
    for (const bool bySignal : {false, true}) {
        SCOPED_TRACE(bySignal ? "a signal" : "Cancel");
        fs::remove_all(shots_);
        fs::remove_all(target);
        for (int i = 0; i < kFiles; ++i) {
            Shot(name(i));
            Shot(name(i) + ".objects", kNow, "objects of " + name(i));
        }
        List();
        const auto moved = [&] {
            int n = 0;
            for (int i = 0; i < kFiles; ++i) n += fs::exists(target + "/" + name(i));
            return n;
        };
        if (bySignal) {
            ASSERT_GE(InstallTerminationSignals(), 0);
        }
        std::string caption, progress;
        uitest::WhenModal([&](TCustomForm* form) {
            caption = form->Caption().str();
            const int before = moved();
            ASSERT_TRUE(uitest::WaitUntil([&] { return moved() >= before + 2; }));
            progress = static_cast<TLabel*>(form->FindComponent("LabelProgress"))->Caption().str();
            if (bySignal) kill(getpid(), SIGTERM);
            else uitest::Click(static_cast<TButton*>(form->FindComponent("ButtonCancel")));
        });
        const int result =
            MainForm->MoveScreenshotsToFolder(target.c_str(), true, false, true, 0, "", false, false, false, true);
        if (bySignal) {
            DrainTerminationSignals();
            RemoveTerminationSignals();
        }
        EXPECT_EQ(caption, "Moving screenshots");
        EXPECT_EQ(progress.rfind("Moving ", 0), 0u) << progress;
        EXPECT_NE(progress.find(" of 60: s1"), std::string::npos) << progress;
        EXPECT_GT(result, 0);
        EXPECT_LT(result, kFiles) << "stopped before the end";
        EXPECT_EQ(moved(), result);
        for (int i = 0; i < kFiles; ++i) {
            const bool went = fs::exists(target + "/" + name(i));
            EXPECT_EQ(fs::exists(target + "/" + name(i) + ".objects"), went) << name(i);
            EXPECT_NE(fs::exists(shots_ + name(i)), went) << name(i);
        }
        EXPECT_EQ(Status(), "Moved " + std::to_string(result) + " item(s) to " + target + ". Cancelled: " +
                                std::to_string(kFiles - result) + " item(s) left as they were.");
        EXPECT_FALSE(MainForm->RefreshRequestsBlocked || MainForm->FolderWatchBlocked);
    }
    filebatch::SetStepHook(nullptr);
}

}  // namespace
