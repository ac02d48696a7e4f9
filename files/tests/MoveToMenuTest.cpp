// The Move-to and Go-to menus: favourite lines resolved into entries in the place of the
// template rows beside the command table's fixed entries, what a click does with the keys
// held (a table over both kinds of entry), "Create new folder here" and the configure entry.
#include "app/OptionsForm.h"
#include "files/tests/ShotsFolderFixture.h"
#include "platform/core/Paths.h"
#include "platform/desktop/VirtualKeys.h"
#include "platform/ui/Button.h"
#include "platform/ui/Memo.h"
#include "platform/ui/MenuItem.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/TabSheet.h"
#include "platform/ui/JamShellList.h"
#include "platform/ui/testing/GuiTest.h"
#include "util/ui/BrowseForFolderForm.h"
#include "util/ui/BrwsFldr.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <utility>

namespace {

namespace fs = std::filesystem;

class MoveToMenu : public ShotsFolderTest {
protected:
    void SetUp() override {
        ShotsFolderTest::SetUp();
        MainForm->Initialized = true;
        MainForm->BrowserFileMask = MainForm->GetBrowserFileMask();
        target_ = dir_.Path() + "/target";
        fs::create_directories(target_);
    }
    void TearDown() override {
        for (uint8_t key : {desktop::VK_CONTROL, desktop::VK_SHIFT}) fake_->HoldKey(key, false);
        ShotsFolderTest::TearDown();
    }
    static TMenuItem* Item(const char* name) { return dynamic_cast<TMenuItem*>(MainForm->FindComponent(name)); }
    // The captions a user sees in a menu, in order.
    static std::vector<std::string> Shown(const char* menu) {
        std::vector<std::string> captions;
        TMenuItem* m = Item(menu);
        for (int i = 0; m && i < m->Count(); ++i)
            if (m->Items(i)->Visible()) captions.push_back(m->Items(i)->Caption().str());
        return captions;
    }
    static TMenuItem* Favourite(const char* menu, int index) {
        TMenuItem* m = Item(menu);
        for (int i = 0; i < m->Count(); ++i)
            if (m->Items(i)->Tag() == 1 && index-- == 0) return m->Items(i);
        return nullptr;
    }
    void Favourites(const std::string& text) {
        OptionsForm->MemoFavoriteFolders->Lines()->SetText(text.c_str());
        MainForm->FillMoveToMenu();
    }
    // a.png and b.png in the screenshot folder, listed, with selected chosen.
    void Shots(const std::vector<const char*>& selected) {
        fs::remove_all(shots_);
        fs::remove_all(target_);
        fs::create_directories(target_);
        fs::create_directories(shots_);
        for (const char* name : {"a.png", "b.png"}) std::ofstream(shots_ + name) << name;
        MainForm->ScreenshotPath = shots_.c_str();
        MainForm->JamShellList->SetPath(ExcludeTrailingSlash(shots_.c_str()));
        MainForm->JamShellList->SelectedFiles()->Clear();  // the same folder again keeps the last case's
        for (const char* name : selected) MainForm->JamShellList->SelectedFiles()->Add((shots_ + name).c_str());
    }
    static std::vector<std::string> Files(const std::string& folder) {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(folder))
            if (e.is_regular_file()) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    std::string target_;
};

TEST_F(MoveToMenu, FavouriteLinesTakeTheTemplatesPlaces) {
    MainForm->ProgramFolder = "/opt/pv/";
    Favourites("MyJunk\r\n%APPDIR%pics\r\n/abs/path/\r\n\r\n  //server/share  \r\n");
    MainForm->AddFavoriteFolder("/abs/path", -1);
    MainForm->AddFavoriteFolder("//server/other", -1);
    const std::vector<std::string> favourites = {"/opt/pv/pics", "/abs/path", "//server/share"};
    std::vector<std::string> goTo = {"&Change screenshot directory", "&Explore at screenshot directory", "-",
                                     "&Configure GoTo folder list..", "-"};
    goTo.insert(goTo.end(), favourites.begin(), favourites.end());
    EXPECT_EQ(Shown("TBSubmenuItem_Goto"), goTo) << "a duplicate and a network path are not added";
    std::vector<std::string> moveTo = favourites;
    for (const char* fixed : {"-", "Move to..", "-", "Move all to dated folder",
                              "Move old screenshots to \"OLDER/FILEDATE\"", "Move all screenshots to archive sub-folder",
                              "-", "&Configure MoveTo folder list.."})
        moveTo.push_back(fixed);
    EXPECT_EQ(Shown("TBSubmenuItem_MoveTo"), moveTo);

    fs::create_directories(shots_ + "My & Junk");
    Favourites("My & Junk\r\n/abs/path\r\n");
    MainForm->FillMoveToMenu();  // rebuilt, not added to
    EXPECT_EQ(Shown("TBSubmenuItem_Goto").size(), 7u);
    EXPECT_EQ(StripHotkey(Favourite("TBSubmenuItem_Goto", 0)->Caption()).str(), shots_ + "My & Junk");
    EXPECT_TRUE(Favourite("TBSubmenuItem_MoveTo", 1)->Enabled());
    // The folder entries show the pictures of their commands.
    for (const auto& [menu, handler] : {std::pair{"TBSubmenuItem_Goto", "TBItem_AGotoToItemClick"},
                                        std::pair{"TBSubmenuItem_MoveTo", "TBItem_AMoveToItemClick"}})
        for (int i = 0; i < 2; ++i) {
            EXPECT_GE(Favourite(menu, i)->ImageIndex(), 0) << menu;
            EXPECT_EQ(Favourite(menu, i)->ImageIndex(), MainForm->CommandImageIndex(handler)) << menu;
        }
}

// The keys held at the click decide: a table over the favourite entry and "Move to..".
TEST_F(MoveToMenu, TheKeysHeldDecideWhatAClickDoes) {
    struct Case {
        bool custom;
        bool ctrl, shift;
        std::vector<const char*> selected;
        std::vector<std::string> inTarget;
        std::vector<std::string> leftInShots;
        bool switched;
    };
    const std::vector<std::string> both = {"a.png", "b.png"}, none, onlyA = {"a.png"}, onlyB = {"b.png"};
    const Case cases[] = {
        {false, false, false, {}, both, none, false},
        {false, false, false, {"a.png"}, onlyA, onlyB, false},
        {false, true, false, {}, none, both, false},  // Ctrl with nothing selected copies nothing
        {false, true, false, {"a.png"}, onlyA, both, false},
        {false, false, true, {"a.png"}, none, both, true},
        {false, true, true, {}, none, both, true},
        {false, true, true, {"a.png"}, onlyA, onlyB, true},
        {true, false, false, {}, both, none, false},
        {true, true, false, {}, both, both, false},  // "Move to.." copies everything
        {true, false, true, {}, both, none, true},
        {true, true, true, {"a.png"}, onlyA, onlyB, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.custom ? "Move to.." : "favourite") + (c.ctrl ? " Ctrl" : "") +
                     (c.shift ? " Shift" : "") + " selected " + std::to_string(c.selected.size()));
        Shots(c.selected);
        Favourites(target_);
        fake_->HoldKey(desktop::VK_CONTROL, c.ctrl);
        fake_->HoldKey(desktop::VK_SHIFT, c.shift);
        AnsiString title;
        if (c.custom) {
            uitest::WhenModal([&](TCustomForm*) {
                TBrowseForFolderForm* d = OptionsForm->BrowseForFolder->Dialog();
                ASSERT_NE(d, nullptr);
                title = OptionsForm->BrowseForFolder->Title();
                ASSERT_TRUE(d->SelectFolder(target_.c_str()));
                uitest::Click(d->OkButton);
            });
            Item("TBItem_MoveToCustom")->Click();
            EXPECT_EQ(title, c.ctrl && !c.shift ? "Select folder to *copy* images to:"
                                                : "Select folder to *move* images to:");
        } else {
            Favourite("TBSubmenuItem_MoveTo", 0)->Click();
        }
        fake_->HoldKey(desktop::VK_CONTROL, false);
        fake_->HoldKey(desktop::VK_SHIFT, false);
        EXPECT_EQ(Files(target_), c.inTarget);
        EXPECT_EQ(Files(shots_), c.leftInShots);
        EXPECT_EQ(MainForm->GetScreenshotPath().str(), c.switched ? target_ + "/" : shots_);
    }
    EXPECT_EQ(OptionsForm->MemoFavoriteFolders->Lines()->Text().str(), target_ + "\r\n")
        << "the folder chosen for \"Move to..\" is a favourite";
}

TEST_F(MoveToMenu, AGoToEntryOnlySwitches) {
    Shots({});
    fs::create_directories(shots_ + "sub");
    Favourites("sub");
    Favourite("TBSubmenuItem_Goto", 0)->Click();
    EXPECT_EQ(MainForm->GetScreenshotPath().str(), shots_ + "sub/");
    EXPECT_EQ(Files(shots_), (std::vector<std::string>{"a.png", "b.png"}));
}

TEST_F(MoveToMenu, NewFoldersTakeTheFirstFreeNameOfFifty) {
    Shots({});
    for (int n = 1; n <= 50; ++n)
        if (n != 2 && n != 7) fs::create_directories(shots_ + "NewFolder" + (n == 1 ? "" : std::to_string(n)));
    std::ofstream(shots_ + "NewFolder2") << "";  // a file takes the name as well
    Item("TBItem_FolderNew")->Click();
    EXPECT_TRUE(fs::is_directory(shots_ + "NewFolder7"));
    MainForm->FullRefreshPending = false;
    const auto count = std::distance(fs::directory_iterator(shots_), fs::directory_iterator());
    Item("TBItem_FolderNew")->Click();
    EXPECT_EQ(std::distance(fs::directory_iterator(shots_), fs::directory_iterator()), count) << "all fifty taken";
    EXPECT_TRUE(MainForm->FullRefreshPending) << "the browser is refreshed all the same";
}

TEST_F(MoveToMenu, TheConfigureEntriesOpenTheFavouritesPage) {
    Item("TBItem_MoveToFolderConfig")->Click();
    EXPECT_TRUE(OptionsForm->Visible());
    EXPECT_EQ(OptionsForm->OptionTreePageControl->ActivePage(), OptionsForm->FindComponent("TabSheetFavorites"));
    OptionsForm->Hide();
}

}  // namespace
