// The tray icon on the tray made of data that offscreen tests get: what it shows there, its
// balloons, its events as the tray drives them, and the main form it hides and shows;
// without a tray it keeps its settings and shows nothing.
#include "platform/core/Threads.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/ImageList.h"
#include "platform/ui/Application.h"
#include "platform/ui/FakeTrayHost.h"
#include "platform/ui/PopupMenu.h"
#include "platform/ui/TrayIcon.h"
#include "platform/ui/testing/GuiTest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class TrayIconFixture : public ::testing::Test {
protected:
    void SetUp() override {
        auto host = std::make_unique<ui::FakeTrayHost>();
        tray = host.get();
        previous = ui::TrayHost::Replace(std::move(host));
        form = CreateComponent<TForm>(Application);
        icon = new TTrayIcon(form);
    }
    void TearDown() override {
        form->Free();
        ui::TrayHost::Replace(std::move(previous));
    }
    ui::FakeTrayHost* tray = nullptr;
    std::unique_ptr<ui::ITrayHost> previous;
    TForm* form = nullptr;
    TTrayIcon* icon = nullptr;
};

// A fake tray, and an icon on a main form of the application's.
class TrayIconMainForm : public ::testing::Test {
protected:
    void SetUp() override {
        auto host = std::make_unique<ui::FakeTrayHost>();
        tray = host.get();
        previous = ui::TrayHost::Replace(std::move(host));
        savedMain = Application->MainForm();
        main = CreateComponent<TForm>(Application);
        Application->SetMainFormForLayer(main);
        icon = new TTrayIcon(main);
    }
    void TearDown() override {
        Application->SetMainFormForLayer(savedMain);
        main->Free();
        ui::TrayHost::Replace(std::move(previous));
    }
    ui::FakeTrayHost* tray = nullptr;
    std::unique_ptr<ui::ITrayHost> previous;
    TCustomForm* savedMain = nullptr;
    TForm* main = nullptr;
    TTrayIcon* icon = nullptr;
};

TEST(TrayHost, OffscreenTestsGetTheFakeTray) { EXPECT_STREQ(ui::TrayHost::Current().BackendName(), "fake"); }

TEST_F(TrayIconFixture, TheTrayShowsWhatTheIconHolds) {
    auto* list = new TImageList(form);
    auto* menu = new TPopupMenu(form);
    icon->SetIcons(list);
    icon->SetIconIndex(0);
    icon->SetHint("Pictavo");
    icon->SetPopupMenu(menu);
    EXPECT_EQ(tray->Entry(icon), nullptr) << "not in the tray before it is visible";
    icon->SetVisible(true);
    ASSERT_TRUE(icon->Shown());
    const ui::FakeTrayEntry* e = tray->Entry(icon);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->Icons, list);
    EXPECT_EQ(e->Hint, "Pictavo");
    EXPECT_EQ(e->Menu, menu);
    icon->SetIconIndex(1);
    EXPECT_EQ(e->IconIndex, 1) << "a shown icon follows its picture";
    menu->Free();
    EXPECT_EQ(e->Menu, nullptr) << "a freed menu leaves the tray too";
    icon->SetVisible(false);
    EXPECT_FALSE(e->Shown);
    icon->SetVisible(true);
    EXPECT_EQ(e->ShowCount, 2);
}

TEST_F(TrayIconFixture, WithoutATrayNothingShowsAndNothingFails) {
    tray->SetAvailable(false);
    EXPECT_FALSE(TTrayIcon::IsTrayAvailable());
    TBitmap picture(16, 16);
    icon->SetIcon(&picture);
    icon->SetVisible(true);
    EXPECT_TRUE(icon->Visible());
    EXPECT_FALSE(icon->Shown());
    icon->ShowBalloonHint("Hello it's me, Pictavo!", "I'm down here in your system tray.", bfInfo, 10);
    EXPECT_FALSE(icon->BalloonShowing());
    EXPECT_EQ(icon->BalloonTimeout(), 10000);
    icon->HideBalloonHint();
    tray->SetAvailable(true);
    icon->SetVisible(true);
    EXPECT_TRUE(icon->Shown()) << "a tray that comes up takes the icon at its next update";
}

TEST_F(TrayIconFixture, BalloonsShowAndHide) {
    icon->SetVisible(true);
    icon->ShowBalloonHint("Pictavo Uploader", "UPLOADED: a.png", bfInfo, 10);
    EXPECT_TRUE(icon->BalloonShowing());
    const ui::FakeTrayEntry* e = tray->Entry(icon);
    ASSERT_EQ(e->Balloons.size(), 1u);
    EXPECT_EQ(e->Balloons[0].Title, "Pictavo Uploader");
    EXPECT_EQ(e->Balloons[0].Text, "UPLOADED: a.png");
    EXPECT_EQ(e->Balloons[0].Flags, bfInfo);
    EXPECT_EQ(e->Balloons[0].TimeoutMs, 10000);
    icon->HideBalloonHint();
    EXPECT_FALSE(icon->BalloonShowing());
    EXPECT_TRUE(e->Balloons[0].Hidden);
    icon->SetVisible(false);
    icon->ShowBalloonHint("x", "y", bfInfo, 1);
    EXPECT_EQ(e->Balloons.size(), 1u) << "a hidden icon shows no balloon";
}

// A double-click delivers its first click first, as the tray does.
TEST_F(TrayIconFixture, ClicksReachTheProgram) {
    auto* menu = new TPopupMenu(form);
    icon->SetPopupMenu(menu);
    std::vector<std::string> log;
    icon->OnClick = TNotifyEvent::FromFunction([&](TObject*) { log.push_back("click"); });
    icon->OnDblClick = TNotifyEvent::FromFunction([&](TObject*) { log.push_back("dblclick"); });
    icon->OnMouseUp = TMouseEvent::FromFunction(
        [&](TObject*, TMouseButton b, TShiftState, int, int) { log.push_back("up " + std::to_string(b)); });
    icon->OnBalloonClick = TNotifyEvent::FromFunction([&](TObject*) { log.push_back("balloon"); });
    EXPECT_FALSE(tray->Click(icon)) << "not in the tray";
    icon->SetVisible(true);
    EXPECT_TRUE(tray->DoubleClick(icon));
    EXPECT_TRUE(tray->Click(icon, mbRight));
    icon->BalloonClicked();
    EXPECT_EQ(log, (std::vector<std::string>{"click", "up 0", "dblclick", "up 1", "balloon"}));
}

// The main form hides when the application minimises (with MinimizeToTray only) and comes
// back, restored, through ShowMainForm.
// Without a tray to come back by, the iconified window stays.
TEST_F(TrayIconMainForm, MinimiseToTrayHidesTheMainFormAndShowMainFormBringsItBack) {
    struct Case {
        bool toTray, trayPresent, hidden;
    };
    for (const Case c : {Case{false, true, false}, Case{true, true, true}, Case{true, false, false}}) {
        tray->SetAvailable(c.trayPresent);
        icon->SetVisible(false);
        icon->SetVisible(true);
        icon->SetMinimizeToTray(c.toTray);
        main->Show();
        Application->Minimize();
        EXPECT_EQ(main->Visible(), !c.hidden) << c.toTray << c.trayPresent;
        EXPECT_EQ(main->WindowState(), wsMinimized);
        icon->ShowMainForm();
        EXPECT_FALSE(Application->IsMinimized());
        EXPECT_TRUE(main->Visible());
        EXPECT_EQ(main->WindowState(), wsNormal);
    }
    tray->SetAvailable(true);
    icon->HideMainForm();
    EXPECT_FALSE(main->Visible());
    EXPECT_FALSE(Application->IsMinimized()) << "hiding does not minimise the application";
}

// A tray that comes after the icon was made visible takes it in, and with it a main form that
// waited iconified for want of a tray; an icon not wanted, or a main form the user brought
// back, stays as it is.
TEST_F(TrayIconMainForm, ATrayThatComesTakesTheWaitingIconAndTheIconifiedMainForm) {
    auto* unwanted = new TTrayIcon(main);
    std::vector<std::string> log;
    icon->OnTrayCreated = TNotifyEvent::FromFunction([&](TObject*) { log.push_back("icon"); });
    unwanted->OnTrayCreated = TNotifyEvent::FromFunction([&](TObject*) { log.push_back("unwanted"); });
    icon->SetMinimizeToTray(true);

    tray->SetAvailable(false);
    icon->SetVisible(true);
    main->Show();
    tray->SetAvailable(true);
    EXPECT_TRUE(icon->Shown());
    EXPECT_FALSE(unwanted->Shown());
    EXPECT_TRUE(main->Visible()) << "a shown window stays";
    EXPECT_EQ(log, std::vector<std::string>{"icon"});

    tray->SetAvailable(false);
    icon->SetVisible(false);
    icon->SetVisible(true);
    Application->Minimize();
    EXPECT_TRUE(main->Visible()) << "iconified: no tray to come back by";
    tray->SetAvailable(true);
    EXPECT_TRUE(icon->Shown());
    EXPECT_FALSE(main->Visible()) << "into the tray";
    EXPECT_TRUE(Application->IsMinimized());
    EXPECT_EQ(log.size(), 2u);
    tray->SetAvailable(true);
    CheckSynchronize();
    EXPECT_EQ(log.size(), 2u) << "a tray that was there already is no news";
    icon->ShowMainForm();
}

// A tray that ends takes the icon with it: a main form the icon put away there (the
// application minimised, or HideMainForm) waits iconified on the task bar, and the next tray
// takes both in again; a main form hidden otherwise stays hidden.
TEST_F(TrayIconMainForm, ATrayThatEndsLeavesTheMainFormItHeldIconifiedOnTheTaskBar) {
    icon->SetMinimizeToTray(true);
    icon->SetVisible(true);
    enum Away { minimised, hiddenByIcon, hiddenOtherwise };
    for (const Away away : {minimised, hiddenByIcon, hiddenOtherwise}) {
        main->Show();
        main->SetSkipTaskbar(true);
        if (away == minimised) Application->Minimize();
        else if (away == hiddenByIcon) icon->HideMainForm();
        else main->SetVisible(false);
        ASSERT_FALSE(main->Visible()) << away;
        tray->SetAvailable(false);
        EXPECT_FALSE(icon->Shown()) << away;
        if (away == hiddenOtherwise) {
            EXPECT_FALSE(main->Visible());
            tray->SetAvailable(true);
            EXPECT_FALSE(main->Visible());
            continue;
        }
        EXPECT_TRUE(main->Visible()) << away;
        EXPECT_EQ(main->WindowState(), wsMinimized) << away;
        EXPECT_FALSE(main->SkipTaskbar()) << away;
        tray->SetAvailable(true);
        EXPECT_TRUE(icon->Shown()) << away;
        EXPECT_FALSE(main->Visible()) << away << ": into the next tray";
        icon->ShowMainForm();
        EXPECT_TRUE(main->Visible()) << away;
        EXPECT_EQ(main->WindowState(), wsNormal) << away;
        EXPECT_FALSE(Application->IsMinimized()) << away;
    }
}

}  // namespace
