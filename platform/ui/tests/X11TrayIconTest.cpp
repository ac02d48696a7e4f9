// With a tray on the desktop (trayer, started by the test) the icon shows there, its
// balloon shows and hides, and it leaves the tray with Visible off.
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"
#include "platform/ui/Application.h"
#include "platform/ui/TrayIcon.h"
#include "platform/ui/testing/GuiTest.h"
#include "platform/ui/testing/TestTray.h"

#include <gtest/gtest.h>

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

}  // namespace
