// Refresh, folder watch and re-selection on the started program, with the settable clock and
// the redraw timer driven by hand: bursts give one refresh, the two-second rule, what the
// watch remembers and drops, the reload of a changed open file, the selection after a delete.
#include "app/MainForm.h"
#include "platform/ui/StatusBar.h"
#include "app/OptionsForm.h"
#include "app/tests/ProgramFormsSupport.h"
#include "platform/core/Clock.h"
#include "platform/core/DateUtils.h"
#include "platform/system/FileTime.h"
#include "platform/system/OxygenDirectorySpy.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/JamShellList.h"
#include "platform/ui/Timer.h"
#include "platform/ui/testing/GuiTest.h"
#include "util/Hxutils_mini.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

class BrowserRefresh : public ProgramFormsTest {
protected:
    void SetUp() override {
        ProgramFormsTest::SetUp();
        StartProgram(kShownSettings);
        char pattern[] = "/tmp/pv_refresh_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        list = MainForm->JamShellList;
        OptionsForm->ViewModeComboBox->SetItemIndex(0);
        OptionsForm->ComboBoxSortThumbnailsBy->SetItemIndex(2);
        MainForm->SetScreenshotPanelMode();
        a = Touch("a.png");
        b = Touch("b.png");
        c = Touch("c.png");
        MainForm->ClearPendingFileForBrowser();  // start-up's request for the last file
        list->SetPath(dir.c_str());
        now = EncodeDate(2026, 12, 15) + EncodeTime(10, 0, 0, 0);
        SetTestClock(now);
        // The previous run lies well back.
        MainForm->LastRedrawTime = 0;
    }
    void TearDown() override {
        ClearTestClock();
        fs::remove_all(dir);
        ProgramFormsTest::TearDown();
    }
    std::string Touch(const std::string& name) {
        WritePng(dir + "/" + name);
        return dir + "/" + name;
    }
    void Advance(int ms) {
        now += ms / 86400000.0;
        SetTestClock(now);
    }
    void Change(const std::string& path, TChangeType type) {
        TDirectoryChangeRecord r;
        r.Directory = dir.c_str();
        r.Name = path.c_str();
        r.ChangeType = type;
        MainForm->OxygenDirectorySpyChangeDirectory(MainForm->OxygenDirectorySpy, r);
    }
    std::vector<std::string> Selected() const {
        std::vector<std::string> out;
        for (int i = 0; i < list->SelectedFiles()->Count(); ++i) out.push_back(list->SelectedFiles()->Strings(i).str());
        return out;
    }

    std::string dir, a, b, c;
    TJamShellList* list = nullptr;
    TDateTime now = 0;
};

TEST_F(BrowserRefresh, ABurstOfCreatedFilesGivesOneFullRefresh) {
    TTimer* timer = MainForm->RedrawTimer;
    const int refreshes = MainForm->BrowserRefreshCount;
    for (int i = 0; i < 10; ++i) {
        Advance(100);
        Change(Touch("shot" + std::to_string(i) + ".png"), ctCreate);
        EXPECT_TRUE(timer->Enabled()) << i;
        EXPECT_EQ(timer->Interval(), 500u) << "each request starts the countdown again";
    }
    EXPECT_EQ(MainForm->LastCreatedFile.str(), dir + "/shot9.png");
    EXPECT_EQ(MainForm->LastCreatedTime, int(Hxb_DateTimeToUnix(now)));
    EXPECT_EQ(MainForm->BrowserRefreshCount, refreshes) << "nothing before the tick";

    Advance(500);
    timer->Tick();
    EXPECT_EQ(MainForm->BrowserRefreshCount, refreshes + 1);
    EXPECT_FALSE(timer->Enabled());
    EXPECT_FALSE(MainForm->FullRefreshPending);
    EXPECT_EQ(list->ItemCount(), 14) << "'..', three files and the ten new ones";

    // One clock second later a tick does nothing and the timer keeps running.
    MainForm->RequestRefresh(true);
    Advance(1000);
    timer->Tick();
    EXPECT_EQ(MainForm->BrowserRefreshCount, refreshes + 1);
    EXPECT_TRUE(timer->Enabled());
    EXPECT_TRUE(MainForm->FullRefreshPending);
    Advance(1000);
    timer->Tick();
    EXPECT_EQ(MainForm->BrowserRefreshCount, refreshes + 2);
    EXPECT_FALSE(timer->Enabled());
}

TEST_F(BrowserRefresh, WhatTheWatchRemembersAndWhatItDrops) {
    const std::string objects = Touch("a.png.objects");
    MainForm->LastCreatedFile = "";
    Change(objects, ctCreate);
    EXPECT_TRUE(MainForm->FullRefreshPending) << "an object file still refreshes";
    EXPECT_EQ(MainForm->LastCreatedFile, "") << "but is no loadable file";
    Change(dir + "/UPPER.PNG", ctCreate);
    EXPECT_EQ(MainForm->LastCreatedFile.str(), dir + "/UPPER.PNG") << "as reported";

    struct Case {
        TChangeType type;
        bool refresh;
    };
    for (const Case& k : {Case{ctSize, false}, Case{ctLastAccessTime, false}, Case{ctNone, false},
                          Case{ctAttributes, true}, Case{ctLastModificationTime, true}, Case{ctCreationTime, true},
                          Case{ctRemove, false}}) {
        MainForm->FullRefreshPending = false;
        Change(a, k.type);
        EXPECT_EQ(MainForm->FullRefreshPending, k.refresh) << k.type;
    }

    // Dropped while a load or save runs, while files are moved, before start-up ended.
    for (bool* flag : {&MainForm->BrowserSelectLoads, &MainForm->Initialized}) {
        *flag = false;
        MainForm->FullRefreshPending = false;
        Change(Touch("late.png"), ctCreate);
        EXPECT_FALSE(MainForm->FullRefreshPending);
        EXPECT_EQ(MainForm->LastCreatedFile.str(), dir + "/UPPER.PNG");
        *flag = true;
    }
    MainForm->FolderWatchBlocked = true;
    Change(a, ctAttributes);
    EXPECT_FALSE(MainForm->FullRefreshPending);
    MainForm->FolderWatchBlocked = false;
    MainForm->RefreshRequestsBlocked = true;
    Change(a, ctAttributes);
    EXPECT_FALSE(MainForm->FullRefreshPending);
    MainForm->RefreshRequestsBlocked = false;

    // The open file removed behind the editor's back: it is blanked.
    MainForm->CurrentFile = b.c_str();
    fs::remove(b);
    Change(b, ctRemove);
    EXPECT_EQ(MainForm->CurrentFile, "");
}

TEST_F(BrowserRefresh, TheRealWatcherReachesTheMainForm) {
    MainForm->OxygenDirectorySpy->Directories()->Clear();
    MainForm->OxygenDirectorySpy->Directories()->Add(dir.c_str());
    MainForm->ShellChangeNotifier_Engage(true);
    EXPECT_TRUE(list->AutomaticRefresh());
    MainForm->FullRefreshPending = false;
    Touch("new.png");
    EXPECT_TRUE(uitest::WaitUntil([] { return MainForm->FullRefreshPending; }));
    EXPECT_EQ(MainForm->LastCreatedFile.str(), dir + "/new.png");
    MainForm->ShellChangeNotifier_Engage(false);
    EXPECT_FALSE(MainForm->OxygenDirectorySpy->Enabled());
    EXPECT_FALSE(list->AutomaticRefresh());
}

TEST_F(BrowserRefresh, TheOpenFileIsSelectedAgainAndReloadedUnlessItIsDirty) {
    ASSERT_TRUE(MainForm->LoadAnImageFile(b.c_str(), true));
    const auto loadedTime = [] { return FileTimeToUInt64(MainForm->CurrentFileTime); };
    const uint64_t first = loadedTime();
    fs::last_write_time(b, fs::last_write_time(b) + std::chrono::seconds(30));  // rewritten outside
    MainForm->Modified = false;
    MainForm->RequestRefresh(true);
    MainForm->RedrawTimer->Tick();
    EXPECT_EQ(Selected(), std::vector<std::string>{b});
    EXPECT_NE(loadedTime(), first) << "reloaded";

    MainForm->Modified = true;
    const uint64_t second = loadedTime();
    fs::last_write_time(b, fs::last_write_time(b) + std::chrono::seconds(30));
    const int beeps = BeepCount();
    list->SelectedFiles()->Clear();
    Advance(2000);
    MainForm->RequestRefresh(true);
    MainForm->RedrawTimer->Tick();
    EXPECT_EQ(Selected(), std::vector<std::string>{b});
    EXPECT_EQ(loadedTime(), second) << "not reloaded";
    EXPECT_EQ(BeepCount(), beeps + 1);
    const std::string text = "File change detected, but not reloading file since it is dirty.";
    EXPECT_EQ(MainForm->StatusBar->Panels()->Items(2)->Text().str(), text);
    EXPECT_EQ(MainForm->StatusBar->Panels()->Items(0)->Text().str(), text);

    // A file waiting for selection keeps the open one from being selected again.
    MainForm->Modified = false;
    list->SelectedFiles()->Clear();
    MainForm->RequestFileHighlight((dir + "/coming.png").c_str(), false, false, true);
    Advance(2000);
    MainForm->RequestRefresh(true);
    MainForm->RedrawTimer->Tick();
    EXPECT_TRUE(Selected().empty());
}

TEST_F(BrowserRefresh, AfterADeleteTheNearestFileIsSelectedAndLoaded) {
    MainForm->DoSelectJamShellItemByIndex(3, 0);  // c.png, the last one
    ASSERT_EQ(Selected(), std::vector<std::string>{c});
    MainForm->RememberFirstSelectedIndex();
    EXPECT_EQ(MainForm->AfterDeleteIndex, 3);
    fs::remove(c);
    MainForm->MyRefreshShellList(true);
    EXPECT_TRUE(MainForm->SelectAfterDelete());
    EXPECT_EQ(Selected(), std::vector<std::string>{b});
    EXPECT_TRUE(MainForm->PendingFileForceLoad);
    EXPECT_EQ(MainForm->CurrentFile.str(), b);

    MainForm->AfterDeleteIndex = 1;
    list->SelectedFiles()->Clear();
    OptionsForm->CheckBoxSelectAfterDelete->SetChecked(false);
    EXPECT_FALSE(MainForm->SelectAfterDelete());
    EXPECT_TRUE(Selected().empty());
    list->SelectedFiles()->Clear();
    MainForm->RememberFirstSelectedIndex();
    EXPECT_EQ(MainForm->AfterDeleteIndex, -1);
}

}  // namespace
