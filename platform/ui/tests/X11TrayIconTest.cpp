// With a tray on the desktop (trayer, started by the test) the icon shows there, its
// balloon shows and hides beside it, and it leaves the tray with Visible off.
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"
#include "platform/ui/Application.h"
#include "platform/ui/TrayIcon.h"
#include "platform/ui/testing/GuiTest.h"
#include "platform/ui/testing/TestTray.h"

#include <gtest/gtest.h>

#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>

namespace {

class X11TrayFixture : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(tray.Start()); }
    uitest::TestTray tray;
};

TEST_F(X11TrayFixture, TheIconShowsInTheTray) {
    TForm* form = CreateComponent<TForm>(Application);
    auto* icon = new TTrayIcon(form);
    TBitmap picture(16, 16);
    picture.Canvas()->Brush()->SetColor(clRed);
    picture.Canvas()->FillRect(Rect(0, 0, 16, 16));
    icon->SetIcon(&picture);
    icon->SetHint("Pictavo");
    icon->SetVisible(true);
    EXPECT_TRUE(uitest::WaitUntil([&] { return icon->Shown(); }));
    icon->ShowBalloonHint("Pictavo Uploader", "UPLOADED: a.png", bfInfo, 5);
    EXPECT_TRUE(icon->BalloonShowing());
    icon->HideBalloonHint();
    EXPECT_FALSE(icon->BalloonShowing());
    icon->SetVisible(false);
    EXPECT_FALSE(icon->Shown());
    form->Free();
}

// An icon made visible before there is a tray (the program started before the panel) goes
// into the tray that comes later, and says so once.
TEST(X11TrayLater, AnIconMadeVisibleBeforeTheTrayGoesInWhenItComes) {
    if (TTrayIcon::IsTrayAvailable()) GTEST_SKIP() << "another tray runs on this display";
    TForm* form = CreateComponent<TForm>(Application);
    auto* icon = new TTrayIcon(form);
    int created = 0;
    icon->OnTrayCreated = TNotifyEvent::FromFunction([&](TObject*) { ++created; });
    icon->SetHint("Pictavo");
    icon->SetVisible(true);
    EXPECT_FALSE(icon->Shown());
    uitest::TestTray tray;
    ASSERT_NO_FATAL_FAILURE(tray.Start());
    if (::testing::Test::IsSkipped()) return;
    EXPECT_TRUE(uitest::WaitUntil([&] { return icon->Shown() && created == 1; }, 15000)) << "created " << created;
    form->Free();
}

// The balloon Qt draws for the tray icon, when it shows.
QWidget* ShownBalloon() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->inherits("QBalloonTip") && w->isVisible()) return w;
    return nullptr;
}

// A balloon asked for at once, before the tray has taken the icon in (the start's greeting),
// waits for the icon's place and points at it: the tray is at the top right.
TEST_F(X11TrayFixture, ABalloonShowsAtTheIconOnceTheTrayHasPlacedIt) {
    TForm* form = CreateComponent<TForm>(Application);
    auto* icon = new TTrayIcon(form);
    TBitmap picture(16, 16);
    picture.Canvas()->Brush()->SetColor(clBlue);
    picture.Canvas()->FillRect(Rect(0, 0, 16, 16));
    icon->SetIcon(&picture);
    icon->SetVisible(true);
    icon->ShowBalloonHint("Hello", "I'm down here in your system tray.", bfInfo, 10);
    EXPECT_EQ(ShownBalloon(), nullptr) << "not before the icon has its place";
    ASSERT_TRUE(uitest::WaitUntil([] { return ShownBalloon() != nullptr; }, 15000));
    const QRect balloon = ShownBalloon()->geometry();
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    EXPECT_GE(balloon.right(), screen.right() - 80) << balloon.x() << "," << balloon.y();
    EXPECT_LE(balloon.top(), 80) << balloon.x() << "," << balloon.y();
    icon->HideBalloonHint();
    form->Free();
}

}  // namespace
