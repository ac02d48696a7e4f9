// The magnifier and the navigator: the selection mirror (one per burst, 250 ms after the
// last change; a one-pixel selection), the crosshair only on the "Zoom" page, the
// navigator attached only while "Nav." shows, and the editor's delayed repaint.
#include "editor/tests/EditorFixture.h"

#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/TabSheet.h"
#include "platform/ui/Timer.h"
#include "platform/ui/testing/GuiTest.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

class Magnifier : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        ShowImage(64, 48, 0x808080);
        Editor()->ImageChange();
        MainForm->SetupCloseupView();
    }
    void TearDown() override {
        MainForm->PageControlNavigator->SetActivePage(MainForm->TabSheetCloseUp);
        MainForm->Initialized = false;
        EditorTest::TearDown();
    }
    static TImageEnView* Closeup() { return MainForm->ImageEnViewCloseup; }
};

TEST_F(Magnifier, ShowsTheEditorsOwnBitmapAtTenfold) {
    EXPECT_EQ(Closeup()->IEBitmapShared(), Editor()->IEBitmapShared());
    EXPECT_DOUBLE_EQ(Closeup()->Zoom(), 1000);
    EXPECT_EQ(Closeup()->MouseWheelParams.Action, iemwNone);
}

TEST_F(Magnifier, TenSelectionChangesGiveOneMirrorAfterTheLast) {
    int mirrors = 0;
    Closeup()->OnSelectionChange = TNotifyEvent::FromFunction([&](TObject*) { ++mirrors; });
    std::chrono::steady_clock::time_point last;
    for (int i = 0; i < 10; ++i) {
        Editor()->Select(i, i, i + 10, i + 8);
        last = std::chrono::steady_clock::now();
    }
    EXPECT_EQ(mirrors, 0);
    EXPECT_TRUE(MainForm->TimerUpdateCloseupSelection->Enabled());
    ASSERT_TRUE(uitest::WaitUntil([&] { return mirrors > 0; }, 5000));
    EXPECT_GE(std::chrono::steady_clock::now() - last, std::chrono::milliseconds(250));
    EXPECT_FALSE(MainForm->TimerUpdateCloseupSelection->Enabled()) << "one-shot";
    uitest::ProcessEvents();
    EXPECT_EQ(mirrors, 1);
    EXPECT_EQ(Closeup()->SelX1(), 9);
    EXPECT_EQ(Closeup()->SelY2(), 16);
    Closeup()->OnSelectionChange = TNotifyEvent();
}

TEST_F(Magnifier, OnePixelIsMirroredAsOnePixelAndNoSelectionAsNone) {
    Editor()->Select(5, 6, 6, 7);
    ASSERT_EQ(Editor()->SelX1(), Editor()->SelX2());
    MainForm->UpdateCloseupSelection();
    ASSERT_TRUE(Closeup()->Selected());
    EXPECT_EQ(Closeup()->SelX1(), 5);
    EXPECT_EQ(Closeup()->SelX2(), 5);
    EXPECT_EQ(Closeup()->SelY1(), 6);
    EXPECT_EQ(Closeup()->SelY2(), 6);

    Editor()->DeSelect();
    MainForm->UpdateCloseupSelection();
    EXPECT_FALSE(Closeup()->Selected());
}

TEST_F(Magnifier, CrosshairOnlyOnTheZoomPage) {
    TBitmap picture;
    picture.SetSize(60, 60);
    const auto redInColumn = [&](int x) {
        for (int y = 0; y < 60; ++y)
            if (picture.Canvas()->Pixels(x, y) == clRed) return true;
        return false;
    };
    const TRect all(0, 0, 60, 60);
    MainForm->CloseupCrossX = 20;
    MainForm->CloseupCrossY = 30;
    MainForm->CloseupDrawnX = MainForm->CloseupDrawnY = -1;

    MainForm->PageControlNavigator->SetActivePage(MainForm->TabSheetNavigator);
    for (TImageEnView* view : {Closeup(), MainForm->ImageEnViewNav}) {
        picture.Canvas()->Brush()->SetColor(clWhite);
        picture.Canvas()->FillRect(all);
        MainForm->ImageEnViewCloseupDrawCanvas(view, picture.Canvas(), all);
        EXPECT_FALSE(redInColumn(20));
        EXPECT_EQ(MainForm->CloseupDrawnX, -1);
    }

    MainForm->PageControlNavigator->SetActivePage(MainForm->TabSheetCloseUp);
    MainForm->ImageEnViewCloseupDrawCanvas(Closeup(), picture.Canvas(), all);
    EXPECT_TRUE(redInColumn(20));
    EXPECT_EQ(MainForm->CloseupDrawnX, 20);
    EXPECT_EQ(MainForm->CloseupDrawnY, 30);

    MainForm->CloseupCrossX = -1;
    MainForm->ImageEnViewCloseupDrawCanvas(Closeup(), picture.Canvas(), all);
    EXPECT_FALSE(Closeup()->Visible()) << "no pixel to mark";
    MainForm->CloseupCrossX = 20;
    MainForm->ImageEnViewCloseupDrawCanvas(Closeup(), picture.Canvas(), all);
    EXPECT_TRUE(Closeup()->Visible());
}

TEST_F(Magnifier, TheNavigatorIsAttachedOnlyWhileItsPageShows) {
    MainForm->PageControlNavigator->SetActivePage(MainForm->TabSheetNavigator);
    MainForm->PageControlNavigatorChange(nullptr);
    EXPECT_EQ(Editor()->Navigator(), nullptr) << "not before start-up has finished";

    MainForm->Initialized = true;
    MainForm->PageControlNavigatorChange(nullptr);
    EXPECT_EQ(Editor()->Navigator(), MainForm->ImageEnViewNav);
    MainForm->PageControlNavigator->SetActivePage(MainForm->TabSheetCloseUp);
    MainForm->PageControlNavigatorChange(nullptr);
    EXPECT_EQ(Editor()->Navigator(), nullptr);
}

TEST_F(Magnifier, PositionScrollsTheMagnifierAroundThePointer) {
    ASSERT_GT(Closeup()->ClientWidth(), 2);
    ASSERT_GT(Closeup()->ClientHeight(), 2);
    MainForm->CloseupViewX = MainForm->CloseupViewY = -1;
    Editor()->SetZoom(100);
    MainForm->UpdateCloseupPosition(Editor()->XBmp2Scr(0), Editor()->YBmp2Scr(0));
    EXPECT_EQ(MainForm->CloseupViewX, 9) << "clamped to -1, then one zoom step on";
    EXPECT_EQ(MainForm->CloseupViewY, 9);
    EXPECT_EQ(MainForm->CloseupCrossX, 0);
}

TEST_F(Magnifier, EditorRepaintWaitsForTheFirstRequestOnly) {
    MainForm->TimerDoImageEnWinUpdate->SetEnabled(false);
    MainForm->ScheduleEditorUpdate();
    EXPECT_TRUE(MainForm->TimerDoImageEnWinUpdate->Enabled());
    MainForm->ScheduleEditorUpdate();
    MainForm->TimerDoImageEnWinUpdate->Tick();
    EXPECT_FALSE(MainForm->TimerDoImageEnWinUpdate->Enabled());
}

}  // namespace
