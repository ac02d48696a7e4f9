// The browser panel on the started program with the real list over a scratch folder: the
// own order, the layouts, thumbnail sizes, the sort key, choosing a file, the keys and the
// selection by index.
#include "app/MainForm.h"
#include "app/OptionsForm.h"
#include "app/tests/ProgramFormsSupport.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/StatusBar.h"
#include "editor/ShotForm.h"
#include "files/BrowserRules.h"
#include "platform/desktop/VirtualKeys.h"
#include "platform/ui/AcNumberEdit.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/JamShellList.h"
#include "platform/ui/Panel.h"
#include "platform/ui/SystemMetrics.h"
#include "platform/ui/TBXItem.h"
#include "platform/ui/Timer.h"
#include "platform/ui/testing/GuiTest.h"

#include <QtCore/QItemSelectionModel>
#include <QtWidgets/QAbstractItemView>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

TEST(BrowserRules, TheOwnOrderPutsFoldersFirstThenTimesOrNames) {
    using browser::TOrderItem;
    const TOrderItem folder{true, 9, "/s/zz"}, older{false, 5, "/s/b.png"}, newer{false, 7, "/t/A.png"},
        sameTime{false, 5, "/u/c.png"};
    struct Case {
        TOrderItem a, b;
        int mode, direction, sign;
        const char* what;
    };
    for (const Case& c : {
             Case{folder, older, 0, 1, -1, "folder first"},
             Case{folder, older, 0, -1, -1, "folder first, also reversed"},
             Case{older, folder, 2, -1, 1, "file after folder, also reversed"},
             Case{older, newer, 0, 1, -1, "older first"},
             Case{older, newer, 0, -1, 1, "newer first reversed"},
             Case{older, newer, 1, 1, -1, "creation time"},
             Case{older, sameTime, 0, 1, 0, "equal times"},
             Case{older, sameTime, 1, -1, 0, "equal times reversed"},
             Case{older, newer, 2, 1, 1, "b after A: the name after the last slash, case ignored"},
             Case{older, newer, 2, -1, -1, "names reversed"},
             Case{TOrderItem{false, 0, "/x/_a"}, TOrderItem{false, 0, "/a/A"}, 2, 1, -1, "'_' before letters"},
             Case{TOrderItem{false, 0, "ABC"}, TOrderItem{false, 0, "/q/abc"}, 2, 1, 0, "no slash: the whole path"},
         }) {
        const int r = browser::CompareForOrder(c.a, c.b, c.mode, c.direction);
        EXPECT_EQ((r > 0) - (r < 0), c.sign) << c.what;
    }
}

TEST(BrowserRules, AutoThumbnailSizes) {
    struct Case {
        int list, bar;
        bool fills;
        int w, h;
    };
    for (const Case& c : {Case{250, 17, false, 183, 137}, Case{900, 17, true, 119, 89}, Case{60, 17, false, 32, 24},
                          Case{1000, 17, false, 640, 480}, Case{300, 17, true, 96, 72}, Case{0, 17, true, 96, 72}}) {
        const browser::TThumbnailSize s = browser::AutoThumbnailSize(c.list, c.bar, c.fills);
        EXPECT_EQ(s.Width, c.w) << c.list;
        EXPECT_EQ(s.Height, c.h) << c.list;
    }
}

class BrowserPanel : public ProgramFormsTest {
protected:
    void SetUp() override {
        ProgramFormsTest::SetUp();
        StartProgram(kShownSettings);
        MainForm->ClearPendingFileForBrowser();  // start-up's wait for the last file
        char pattern[] = "/tmp/pv_browser_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        list = MainForm->JamShellList;
        MainForm->ClearPendingFileForBrowser();  // start-up's request for the last file
    }
    void TearDown() override {
        fs::remove_all(dir);
        ProgramFormsTest::TearDown();
    }
    // A file written with a modification time of base + seconds.
    std::string File(const std::string& name, int seconds) {
        const std::string p = dir + "/" + name;
        WritePng(p);
        fs::last_write_time(p, base + std::chrono::seconds(seconds));
        return p;
    }
    // a.png oldest, C.png, b.PNG newest, and the folder "sub".
    void Fixture() {
        a = File("a.png", 100);
        c = File("C.png", 200);
        b = File("b.PNG", 300);
        fs::create_directory(dir + "/sub");
        list->SetPath(dir.c_str());
    }
    void Layout(int view, int sort) {
        OptionsForm->ViewModeComboBox->SetItemIndex(view);
        OptionsForm->ComboBoxSortThumbnailsBy->SetItemIndex(sort);
        MainForm->SetScreenshotPanelMode();
    }
    std::vector<std::string> Files() const {
        std::vector<std::string> out;
        for (int i = 0; i < list->ItemCount(); ++i)
            if (!list->IsFolder(i)) out.push_back(list->GetCaption(i).str());
        return out;
    }
    std::vector<std::string> Selected() const {
        std::vector<std::string> out;
        for (int i = 0; i < list->SelectedFiles()->Count(); ++i) out.push_back(list->SelectedFiles()->Strings(i).str());
        return out;
    }
    // The file the editor opened since the last call; empty when none.
    std::string Loaded() {
        const std::string file = MainForm->CurrentFile.str();
        MainForm->CurrentFile = "";
        return file;
    }
    void SelectOnly(const std::string& path) {
        list->SelectedFiles()->Clear();
        list->SelectedFiles()->Add(path.c_str());
    }

    const fs::file_time_type base = fs::file_time_type::clock::now() - std::chrono::hours(1);
    std::string dir, a, b, c;
    TJamShellList* list = nullptr;
};

TEST_F(BrowserPanel, TheRealListFollowsTheSortOptionWithFoldersFirst) {
    Fixture();
    const std::vector<std::string> byDate{"a.png", "C.png", "b.PNG"}, byName{"a.png", "b.PNG", "C.png"};
    struct Case {
        int option;
        std::vector<std::string> files;
    };
    for (const Case& k : {Case{0, byDate}, Case{3, {byDate.rbegin(), byDate.rend()}}, Case{2, byName}}) {
        Layout(0, k.option);
        EXPECT_EQ(Files(), k.files) << k.option;
        ASSERT_GE(list->ItemCount(), 2);
        EXPECT_TRUE(list->IsFolder(0) && list->IsFolder(1)) << "'..' and the folder first, option " << k.option;
    }
}

// The order is that of the times the list read with the folder, as its date column shows
// them: a sort asks the disk nothing (in a folder of thousands it would ask n log n times),
// and a file written since moves once a refresh reads it.
TEST_F(BrowserPanel, TheOrderFollowsTheTimesReadWithTheFolder) {
    Fixture();
    Layout(0, 0);
    const std::vector<std::string> read{"a.png", "C.png", "b.PNG"};
    EXPECT_EQ(Files(), read);
    fs::last_write_time(a, base + std::chrono::seconds(400));  // the newest on disk now
    Layout(0, 2);
    Layout(0, 0);
    EXPECT_EQ(Files(), read) << "sorted by name and back by the times read";
    list->SmartRefresh();
    EXPECT_EQ(Files(), (std::vector<std::string>{"C.png", "b.PNG", "a.png"}));
}

TEST_F(BrowserPanel, LayoutsOverTheViewModeOption) {
    Fixture();
    OptionsForm->NumberEdit_SortColumn->SetValue(1);
    OptionsForm->NumberEdit_SortReverse->SetValue(1);
    struct Case {
        int view;
        TViewStyle style;
        bool ownCompare, sortMenu, detailsRestored;
        TAlign align;
    };
    for (const Case& k : {Case{0, vsIcon, true, true, false, alLeft}, Case{1, vsReport, true, true, false, alLeft},
                          Case{2, vsReport, false, false, true, alTop}, Case{3, vsReport, false, false, true, alLeft},
                          Case{-1, vsIcon, true, false, false, alLeft}}) {
        list->SetSortColumn(0);
        list->SetReverseSortOrder(true);
        list->SetThumbnails(false);
        Layout(k.view, 0);
        EXPECT_EQ(list->ViewStyle(), k.style) << k.view;
        EXPECT_EQ(bool(list->OnCompare), k.ownCompare) << k.view;
        EXPECT_EQ(MainForm->TBItemSortByDate->Enabled(), k.sortMenu) << k.view;
        EXPECT_EQ(MainForm->TBItemSortByNameC->Enabled(), k.sortMenu) << k.view;
        EXPECT_EQ(MainForm->acSplitterPanelFileSideBar->Align(), k.align) << k.view;
        EXPECT_EQ(MainForm->BrowserViewMode, k.view);
        if (k.style == vsIcon) {
            EXPECT_TRUE(list->Thumbnails()) << k.view;
        }
        if (k.view >= 1) {
            EXPECT_EQ(list->Details(), k.view != 1) << k.view;
        }
        if (k.ownCompare) {
            EXPECT_FALSE(list->ReverseSortOrder()) << k.view;
        }
        if (k.detailsRestored) {
            EXPECT_EQ(list->SortColumn(), 1) << k.view;
            EXPECT_TRUE(list->ReverseSortOrder()) << k.view;
        }
    }

    // A column out of range keeps the list's own.
    OptionsForm->NumberEdit_SortColumn->SetValue(7);
    list->SetSortColumn(2);
    Layout(3, 0);
    EXPECT_EQ(list->SortColumn(), 2);

    // The menu entries check the panel and set the option; hiding toggles the panel.
    MainForm->ListItemClick(nullptr);
    EXPECT_EQ(OptionsForm->ViewModeComboBox->ItemIndex(), 1);
    EXPECT_TRUE(MainForm->acSplitterPanelFileSideBar->Visible());
    MainForm->HideScreenshotsItemClick(nullptr);
    EXPECT_FALSE(MainForm->CheckBoxScreenshotPanel->Checked());
    EXPECT_FALSE(MainForm->acSplitterPanelFileSideBar->Visible());
    EXPECT_FALSE(list->Visible());
    MainForm->ThumbnailsItemClick(nullptr);
    EXPECT_TRUE(MainForm->CheckBoxScreenshotPanel->Checked());
    EXPECT_TRUE(list->Visible());
    EXPECT_EQ(OptionsForm->ViewModeComboBox->ItemIndex(), 0);
}

TEST_F(BrowserPanel, ColumnClicksAreTheListsOwnOnlyInTheDetailsModes) {
    Fixture();
    Layout(0, 0);
    const int beeps = BeepCount();
    OptionsForm->NumberEdit_SortColumn->SetValue(0);
    list->SetSortColumn(3);
    MainForm->JamShellListColumnClick(list, 3);
    EXPECT_EQ(BeepCount(), beeps + 1);
    EXPECT_EQ(OptionsForm->NumberEdit_SortColumn->Value(), 0);
    Layout(2, 0);
    list->SetSortColumn(3);
    list->SetReverseSortOrder(true);
    MainForm->JamShellListColumnClick(list, 3);
    EXPECT_EQ(OptionsForm->NumberEdit_SortColumn->Value(), 3);
    EXPECT_EQ(OptionsForm->NumberEdit_SortReverse->Value(), 1);
}

TEST_F(BrowserPanel, AutosizeFollowsTheListAndAsksForARefreshWhenItChanged) {
    Fixture();
    MainForm->TBItemToggleShotForm->SetChecked(false);
    const browser::TThumbnailSize expected =
        browser::AutoThumbnailSize(list->Width(), GetSystemMetrics(SM_CXVSCROLL), false);
    list->SetThumbnailWidth(expected.Width + 1);
    MainForm->FullRefreshPending = false;
    MainForm->AutoSizeThumbnails();
    EXPECT_EQ(list->ThumbnailWidth(), expected.Width);
    EXPECT_EQ(list->ThumbnailHeight(), expected.Height);
    EXPECT_TRUE(MainForm->FullRefreshPending) << "the width changed";
    EXPECT_TRUE(MainForm->RedrawTimer->Enabled());

    MainForm->FullRefreshPending = false;
    MainForm->RedrawTimer->SetEnabled(false);
    MainForm->AutoSizeThumbnails();
    EXPECT_FALSE(MainForm->FullRefreshPending);
    EXPECT_FALSE(MainForm->RedrawTimer->Enabled()) << "a request without the full flag starts nothing";

    OptionsForm->ThumbnailSizeComboBox->SetItemIndex(1);
    MainForm->ApplyThumbnailSize();
    EXPECT_EQ(list->ThumbnailWidth(), 320);
    EXPECT_EQ(list->ThumbnailHeight(), 240);
}

TEST_F(BrowserPanel, TheListIsSortedAgainOnlyWhenTheKeyChanged) {
    Fixture();
    Layout(0, 0);
    int sorts = 0;
    list->OnSort = TNotifyEvent::FromFunction([&](TObject*) { ++sorts; });
    Layout(0, 0);
    EXPECT_EQ(sorts, 0);
    Layout(0, 3);
    EXPECT_EQ(sorts, 1);
    EXPECT_EQ(Files(), (std::vector<std::string>{"b.PNG", "C.png", "a.png"}));
    EXPECT_EQ(MainForm->BrowserSortKey, "0-1000");
    Layout(2, 3);
    EXPECT_EQ(sorts, 2) << "the list's own order";
    EXPECT_EQ(MainForm->BrowserSortKey.str().back(), '1');
}

TEST_F(BrowserPanel, SelectingByIndexSkipsFoldersAndStopsAtTheEnds) {
    Fixture();
    Layout(0, 2);  // .., sub, a.png, b.PNG, C.png
    ASSERT_EQ(list->ItemCount(), 5);
    struct Case {
        int index, step;
        bool found;
        std::string selected;
    };
    for (const Case& k : {Case{0, 1, true, a}, Case{4, -1, true, c}, Case{99, -1, true, c}, Case{-5, 1, true, a},
                          Case{1, -1, false, a}, Case{1, 0, true, dir + "/sub"}}) {
        EXPECT_EQ(MainForm->DoSelectJamShellItemByIndex(k.index, k.step), k.found) << k.index << " " << k.step;
        EXPECT_EQ(Selected(), std::vector<std::string>{k.selected}) << k.index << " " << k.step;
    }
    EXPECT_EQ(Loaded(), "") << "no force load asked";
    MainForm->PendingFileForceLoad = true;
    EXPECT_TRUE(MainForm->DoSelectJamShellItemByIndex(3, 0));
    EXPECT_EQ(Loaded(), b);
}

TEST_F(BrowserPanel, ChoosingOpensTheFirstSelectedFileButNeverAFolder) {
    Fixture();
    Layout(0, 2);
    list->SelectedFiles()->Clear();
    MainForm->LastChosenFile = "old";
    MainForm->UserChoosesFile_DoIt(false);
    EXPECT_EQ(MainForm->LastChosenFile, "");
    SelectOnly(dir + "/sub");
    SaveGate().Clear();
    MainForm->UserChoosesFile_DoIt(false);
    EXPECT_EQ(MainForm->LastChosenFile.str(), dir + "/sub");
    EXPECT_EQ(Loaded(), "");
    SelectOnly(b);
    MainForm->UserChoosesFile_DoIt(true);
    EXPECT_EQ(Loaded(), b);

    // A click opens, a click with Ctrl or Shift held only selects.
    for (const Word key : {desktop::VK_CONTROL, desktop::VK_SHIFT}) {
        SaveGate().Clear();
        fake_->HoldKey(uint8_t(key), true);
        MainForm->JamShellListClick(list);
        fake_->HoldKey(uint8_t(key), false);
        EXPECT_EQ(Loaded(), "") << key;
    }
    MainForm->JamShellListClick(list);
    EXPECT_EQ(Loaded(), b);
    SaveGate().Clear();
    MainForm->SetBrowserSelectEnabled(false);
    MainForm->JamShellListClick(list);
    EXPECT_EQ(Loaded(), "") << "a load or save runs";
}

TEST_F(BrowserPanel, KeysOfTheList) {
    Fixture();
    Layout(0, 2);  // .., sub, a.png, b.PNG, C.png
    list->SetFocus();
    uitest::ProcessEvents();

    // Ctrl+A selects the files in one step of the list's selection, whatever their number.
    SelectOnly(b);
    QAbstractItemView* view = nullptr;
    for (QAbstractItemView* v : list->Widget()->findChildren<QAbstractItemView*>())
        if (v->isVisibleTo(list->Widget())) view = v;
    ASSERT_NE(view, nullptr);
    int changes = 0;
    const QMetaObject::Connection counting =
        QObject::connect(view->selectionModel(), &QItemSelectionModel::selectionChanged, [&] { ++changes; });
    uitest::KeyDown(list, 'A', TShiftState{ssCtrl});
    EXPECT_EQ(Selected(), (std::vector<std::string>{a, b, c})) << "files only";
    EXPECT_EQ(changes, 2) << "the clear and the one step";
    QObject::disconnect(counting);
    uitest::KeyUp(list, 'A', TShiftState{ssCtrl});

    // Ctrl+Z and Ctrl+Y with Ctrl alone reach undo and redo (nothing to undo: the end notice).
    struct Case {
        Word key;
        TShiftState shift;
        bool called;
    };
    for (const Case& k : {Case{'Z', TShiftState{ssCtrl}, true}, Case{'Z', TShiftState{ssCtrl, ssShift}, false},
                          Case{'Z', TShiftState{ssCtrl, ssLeft}, false}, Case{'Y', TShiftState{ssCtrl}, true},
                          Case{'Y', TShiftState{ssCtrl, ssAlt}, false}}) {
        MainForm->StatusBar->Panels()->Items(0)->SetText("");
        Word key = k.key;
        MainForm->JamShellListKeyDown(list, key, k.shift);
        const std::string notice = MainForm->StatusBar->Panels()->Items(0)->Text().str();
        EXPECT_EQ(notice.rfind("Reached end of ", 0) == 0, k.called) << char(k.key) << ": " << notice;
        EXPECT_EQ(key == 0, k.called) << "consumed";
    }

    // Ctrl+C: with "Always copy full screenshot" the copy option acts first; with the other
    // choice the open image is saved before the list copies the files.
    SelectOnly(a);
    SaveGate().Clear();
    OptionsForm->RadioGroupCtrlC->SetItemIndex(0);
    Word key = 'C';
    MainForm->JamShellListKeyDown(list, key, TShiftState{ssCtrl});
    EXPECT_EQ(key, 0);
    EXPECT_FALSE(SaveGate().Any());
    OptionsForm->RadioGroupCtrlC->SetItemIndex(1);
    SaveGate().Answer = false;
    key = 'C';
    MainForm->JamShellListKeyDown(list, key, TShiftState{ssCtrl});
    EXPECT_EQ(key, 0) << "the save refused";
    EXPECT_EQ(SaveGate().Last(),
              "true, false, false, false, \"\", false, true, \"\"");
    SaveGate().Answer = true;
    key = 'C';
    MainForm->JamShellListKeyDown(list, key, TShiftState{ssCtrl});
    EXPECT_EQ(key, 'C') << "left to the list";

    // Arrows move the selection; they open the file only while selections may load.
    MainForm->BrowserKeyNavigation = false;  // the handler calls above had no key-up
    SelectOnly(a);
    MainForm->SetBrowserSelectEnabled(false);
    Loaded();
    uitest::KeyDown(list, desktop::VK_DOWN);
    EXPECT_TRUE(MainForm->BrowserKeyNavigation);
    uitest::KeyUp(list, desktop::VK_DOWN);
    EXPECT_FALSE(MainForm->BrowserKeyNavigation);
    EXPECT_EQ(Selected(), std::vector<std::string>{b});
    EXPECT_EQ(Loaded(), "");
    MainForm->SetBrowserSelectEnabled(true);
    uitest::KeyDown(list, desktop::VK_DOWN);
    uitest::KeyUp(list, desktop::VK_DOWN);
    EXPECT_EQ(Selected(), std::vector<std::string>{c});
    EXPECT_EQ(Loaded(), c);
}

}  // namespace
