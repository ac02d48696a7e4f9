// Without a tray on the desktop (offscreen) the tray icon keeps its settings and shows
// nothing; its events and popup menu work as the tray would drive them.
#include "platform/graphics/Bitmap.h"
#include "platform/ui/Application.h"
#include "platform/ui/PopupMenu.h"
#include "platform/ui/TrayIcon.h"
#include "platform/ui/testing/GuiTest.h"

#include <gtest/gtest.h>

namespace {

TEST(TrayIcon, WithoutATrayNothingShowsAndNothingFails) {
    ASSERT_FALSE(TTrayIcon::IsTrayAvailable()) << "the offscreen desktop has no tray";
    TForm* form = CreateComponent<TForm>(Application);
    auto* tray = new TTrayIcon(form);
    TBitmap icon(16, 16);
    tray->SetIcon(&icon);
    tray->SetHint("Pictavo");
    tray->SetVisible(true);
    EXPECT_TRUE(tray->Visible());
    EXPECT_FALSE(tray->Shown());
    tray->ShowBalloonHint("Hello it's me, Pictavo!", "I'm down here in your system tray.", bfInfo, 10);
    EXPECT_FALSE(tray->BalloonShowing());
    EXPECT_EQ(tray->BalloonTimeout(), 10000);
    tray->HideBalloonHint();
    tray->SetVisible(false);
    form->Free();
}

TEST(TrayIcon, ClicksReachTheProgram) {
    TForm* form = CreateComponent<TForm>(Application);
    auto* tray = new TTrayIcon(form);
    auto* menu = new TPopupMenu(form);
    tray->SetPopupMenu(menu);
    std::vector<std::string> log;
    tray->OnClick = TNotifyEvent::FromFunction([&](TObject*) { log.push_back("click"); });
    tray->OnDblClick = TNotifyEvent::FromFunction([&](TObject*) { log.push_back("dblclick"); });
    tray->OnMouseUp = TMouseEvent::FromFunction(
        [&](TObject*, TMouseButton b, TShiftState, int, int) { log.push_back("up " + std::to_string(b)); });
    tray->OnBalloonClick = TNotifyEvent::FromFunction([&](TObject*) { log.push_back("balloon"); });
    tray->Clicked(mbLeft);
    tray->DblClicked();
    tray->Clicked(mbRight);
    tray->BalloonClicked();
    EXPECT_EQ(log, (std::vector<std::string>{"click", "up 0", "dblclick", "up 1", "balloon"}));
    menu->Free();
    EXPECT_EQ(tray->PopupMenu(), nullptr) << "a freed menu is forgotten";
    form->Free();
}

}  // namespace
