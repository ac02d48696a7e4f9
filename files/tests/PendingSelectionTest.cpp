// The pending selection on the real browser list over a fixture folder, with the settable
// clock and the timer driven by hand: at once or at a tick, dropped after five seconds, the
// newer request winning, opening or only selecting, "__lastfile__" in every order, and
// names that differ only in letter case.
#include "app/MainForm.h"
#include "app/OptionsForm.h"
#include "app/tests/ProgramFormsSupport.h"
#include "platform/core/Clock.h"
#include "platform/core/DateUtils.h"
#include "platform/ui/AcNumberEdit.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/JamShellList.h"
#include "platform/ui/Timer.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <utime.h>

namespace fs = std::filesystem;

namespace {

class PendingSelection : public ProgramFormsTest {
protected:
    void SetUp() override {
        ProgramFormsTest::SetUp();
        CreateForms();
        char pattern[] = "/tmp/pv_pending_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        fs::create_directories(dir + "/sub");
        SetTestClock(start);
        // The running program keeps the file-type mask from its options before listing.
        MainForm->BrowserFileMask = MainForm->GetBrowserFileMask();
        MainForm->JamShellList->SetPath(dir.c_str());
        MainForm->BrowserSelectLoads = true;
        SaveGate().Clear();
    }
    void TearDown() override {
        ClearTestClock();
        fs::remove_all(dir);
        ProgramFormsTest::TearDown();
    }
    // A file written secondsAgo before the test's start, then listed.
    std::string Add(const std::string& name, int secondsAgo = 0) {
        const std::string path = dir + "/" + name;
        WritePng(path);
        const utimbuf times{time_t(1700000000 - secondsAgo), time_t(1700000000 - secondsAgo)};
        utime(path.c_str(), &times);
        MainForm->JamShellList->FullRefresh();
        return path;
    }
    void At(int seconds) { SetTestClock(start + seconds / 86400.0); }
    std::string Selected() const {
        TStrings* s = MainForm->JamShellList->SelectedFiles();
        return s->Count() == 1 ? s->Strings(0).str() : std::to_string(s->Count()) + " selected";
    }
    bool Ticking() const { return MainForm->TimerPendingFileSelect->Enabled(); }

    const TDateTime start = EncodeDate(2026, 12, 15) + EncodeTime(9, 0, 0, 0);
    std::string dir;
};

TEST_F(PendingSelection, AListedFileIsSelectedAtOnceUnlessAskedToWait) {
    const std::string a = Add("a.png");
    MainForm->RequestFileHighlight(a.c_str(), false, false, false);
    EXPECT_EQ(Selected(), a);
    EXPECT_FALSE(Ticking());
    EXPECT_FALSE(MainForm->IsFileWaitingForSelection());
    EXPECT_EQ(MainForm->LastChosenFile.str(), "") << "selected, not opened";

    MainForm->JamShellList->SelectedFiles()->Clear();
    MainForm->RequestFileHighlight("A.PNG", false, false, true);  // a bare name, other letter case
    EXPECT_EQ(Selected(), "0 selected");
    EXPECT_TRUE(Ticking());
    MainForm->TimerPendingFileSelect->Tick();
    EXPECT_EQ(Selected(), a);
    EXPECT_FALSE(Ticking());
}

TEST_F(PendingSelection, AFileListedWithinFiveSecondsIsSelected) {
    const std::string late = dir + "/late.png";
    MainForm->RequestFileHighlight(late.c_str(), true, false, false);
    EXPECT_TRUE(Ticking());
    At(1);
    MainForm->TimerPendingFileSelect->Tick();
    EXPECT_TRUE(Ticking()) << "a tick does not stop the timer";
    At(3);
    Add("late.png");
    MainForm->TimerPendingFileSelect->Tick();
    EXPECT_EQ(Selected(), late);
    EXPECT_EQ(MainForm->LastChosenFile.str(), late) << "force load opens the file";
    EXPECT_FALSE(Ticking());

    // Too late: the request is gone at the first try after five seconds.
    const std::string never = dir + "/never.png";
    At(10);
    MainForm->RequestFileHighlight(never.c_str(), true, false, false);
    for (int s = 11; s <= 16; ++s) {
        At(s);
        MainForm->TimerPendingFileSelect->Tick();
    }
    EXPECT_FALSE(MainForm->IsFileWaitingForSelection());
    EXPECT_FALSE(Ticking());
    At(17);
    Add("never.png");
    MainForm->ShellBrowserChangedInSomeWay();
    EXPECT_NE(Selected(), dir + "/never.png");
}

TEST_F(PendingSelection, TheNewerRequestWinsAndOnlyForceLoadOpens) {
    const std::string one = dir + "/one.png", two = dir + "/two.png";
    MainForm->RequestFileHighlight(one.c_str(), true, false, false);
    MainForm->RequestFileHighlight(two.c_str(), false, false, false);
    Add("one.png");
    Add("two.png");
    MainForm->TimerPendingFileSelect->Tick();
    EXPECT_EQ(Selected(), two);
    EXPECT_EQ(MainForm->LastChosenFile.str(), "") << "the second request only selects";
    MainForm->TimerPendingFileSelect->Tick();
    EXPECT_EQ(Selected(), two);

    // The request of a shown window: selected after a full refresh, never opened.
    MainForm->RequestFileHighlight(one.c_str(), false, true, true);
    EXPECT_FALSE(Ticking()) << "the refresh tries the selection instead of the timer";
    MainForm->ShellBrowserChangedInSomeWay();
    EXPECT_EQ(Selected(), one);
    EXPECT_EQ(MainForm->LastChosenFile.str(), "");

    MainForm->RequestFileHighlight(two.c_str(), true, false, false);
    EXPECT_EQ(MainForm->LastChosenFile.str(), two);
}

// Both spellings exist: the exact name wins, and a caseless request that fits both opens
// neither.
TEST_F(PendingSelection, NamesThatDifferInLetterCase) {
    const std::string upper = Add("Shot.png"), lower = Add("shot.png"), other = Add("Other.png");
    for (const std::string& wanted : {lower, upper, lower}) {
        MainForm->RequestFileHighlight(wanted.c_str(), true, false, false);
        EXPECT_EQ(Selected(), wanted);
        EXPECT_EQ(MainForm->LastChosenFile.str(), wanted);
    }
    MainForm->RequestFileHighlight("shot.PNG", true, false, false);
    EXPECT_EQ(Selected(), lower) << "unchanged";
    EXPECT_TRUE(MainForm->IsFileWaitingForSelection());
    MainForm->RequestFileHighlight("other.png", false, false, false);
    EXPECT_EQ(Selected(), other) << "a unique caseless match still counts";
}

TEST_F(PendingSelection, LastFileInEveryOrder) {
    Add("c.png", 300);  // oldest, last by name
    Add("a.png", 200);
    Add("b.png", 100);  // newest
    struct Case {
        int view, sort, reverse;
        bool ascending;
        const char* expected;  // empty: the last (ascending) or first (descending) file listed
    } cases[] = {
        {0, 0, 0, true, "b.png"}, {0, 1, 0, true, ""},  {0, 2, 0, true, "c.png"}, {0, 3, 0, false, "b.png"},
        {0, 4, 0, false, ""},     {1, 2, 0, true, "c.png"}, {2, 0, 0, true, "c.png"}, {2, 0, 1, false, "c.png"},
    };
    TOptionsForm* o = OptionsForm;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.view) + "/" + std::to_string(c.sort) + "/" + std::to_string(c.reverse));
        o->ViewModeComboBox->SetItemIndex(c.view);
        o->ComboBoxSortThumbnailsBy->SetItemIndex(c.sort);
        o->NumberEdit_SortColumn->SetValue(0);
        o->NumberEdit_SortReverse->SetValue(c.reverse);
        MainForm->SetScreenshotPanelMode();
        ASSERT_EQ(MainForm->IsBrowserSortAscending(), c.ascending);
        TJamShellList* list = MainForm->JamShellList;
        if (c.view < 2) {
            ASSERT_TRUE(list->IsFolder(1)) << "folders first in the own order";
        }
        std::string expected = c.expected[0] ? dir + "/" + c.expected : "";
        if (expected.empty()) expected = list->GetPath(c.ascending ? list->ItemCount() - 1 : 2).str();
        list->SelectedFiles()->Clear();
        MainForm->RequestFileHighlight("__LastFile__", false, false, false);
        EXPECT_EQ(Selected(), "0 selected") << "no immediate try";
        MainForm->TimerPendingFileSelect->Tick();
        EXPECT_EQ(Selected(), expected);
        EXPECT_FALSE(MainForm->IsFileWaitingForSelection());
    }
}

TEST_F(PendingSelection, StartUpSelectsTheOpenOrTheLastFile) {
    fs::remove_all(dir + "/sub");
    MainForm->JamShellList->FullRefresh();
    MainForm->DoSelectCurrentOrPendingFileOrLastOneInDirectory();
    EXPECT_TRUE(MainForm->IsFileWaitingForSelection());
    MainForm->TimerPendingFileSelect->Tick();
    EXPECT_FALSE(MainForm->IsFileWaitingForSelection()) << "an empty folder clears the request";
    EXPECT_FALSE(Ticking());

    const std::string open = Add("open.png");
    Add("newer.png", -10);
    MainForm->CurrentFile = open.c_str();
    MainForm->DoSelectCurrentOrPendingFileOrLastOneInDirectory();
    EXPECT_EQ(Selected(), open);

    // The open file is only selected again, not opened again: applying the options (as the
    // options dialog's Cancel does) asks nothing about unsaved changes.
    MainForm->Initialized = true;
    MainForm->Modified = true;
    MainForm->JamShellList->SelectedFiles()->Clear();
    SaveGate().Clear();
    MainForm->DoSelectCurrentOrPendingFileOrLastOneInDirectory();
    EXPECT_EQ(Selected(), open);
    EXPECT_FALSE(SaveGate().Any());
    EXPECT_EQ(MainForm->LastChosenFile.str(), "") << "not opened";
    EXPECT_TRUE(MainForm->Modified);
    MainForm->Modified = false;

    // An earlier request wins.
    MainForm->RequestFileHighlight((dir + "/coming.png").c_str(), false, false, false);
    MainForm->DoSelectCurrentOrPendingFileOrLastOneInDirectory();
    EXPECT_EQ(MainForm->PendingFileAsGiven.str(), dir + "/coming.png");
}

}  // namespace
