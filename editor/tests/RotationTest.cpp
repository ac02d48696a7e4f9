// Rotation with and without crop (objects and paint go along, one undo step), deskew of a
// synthetic page with the standard and the fine detection, the hourglass after a failure,
// patching a region with its background, and erasing exactly the selected pixels.
#include "editor/tests/EditorFixture.h"
#include "editor/tests/SkewedPage.h"

#include "app/OptionsForm.h"
#include "platform/core/Exceptions.h"
#include "platform/desktop/VirtualKeys.h"
#include "platform/imaging/IEMask.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/Screen.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

class Rotation : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        StartForCommands();
        OptionsForm->CheckBoxSelectForeground->SetChecked(false);
        OptionsForm->CheckBoxMergeTransparencyWhenApplyingEffect->SetChecked(false);
    }
    void TearDown() override {
        fake_->HoldKey(desktop::VK_CONTROL, false);
        Editor()->OnImageChange = TNotifyEvent();
        EditorTest::TearDown();
    }
    TImageEnProc* Proc() { return Editor()->Proc(); }
    TRect BoxRect(int hobj) {
        TRect r;
        Editor()->GetObjRect(hobj, r);
        return r;
    }
    // The skew left in the editor's image, by the standard detection over +-45 degrees.
    double SkewLeft() { return Editor()->Proc()->SkewDetection(0, 90, 0.1, true); }
};

TEST_F(Rotation, CropKeepsTheSizeAndDropsTheSelection) {
    ShowImage(40, 30, 0xFFFFFF);
    Image()->FillRect(10, 10, 20, 15, 0);
    Editor()->Select(2, 2, 8, 8);
    MainForm->RotateImage(10, true);
    EXPECT_EQ(Editor()->ImageWidth(), 40);
    EXPECT_EQ(Editor()->ImageHeight(), 30);
    EXPECT_FALSE(Editor()->Selected());
    EXPECT_TRUE(MainForm->Modified);

    MainForm->Modified = false;
    MainForm->RotateImage(10, false);
    EXPECT_GT(Editor()->ImageWidth(), 40) << "the canvas holds the turned picture";
    EXPECT_GT(Editor()->ImageHeight(), 30);
    EXPECT_TRUE(MainForm->Modified);
}

// A quarter turn takes the objects' points and the paint layer exactly where the pixels go
// (the frame is fitted to the turned image); a text box keeps its upright size around its
// turned centre, on the image where it fits. One undo step, that undo and redo replay.
TEST_F(Rotation, QuarterTurnsTakeObjectsAndPaintAlong) {
    struct Case {
        double angle;
        TRect box, line, memo;  // the line as (x1, y1) - (x2, y2)
        TPoint paint;
        int width, height;
    } cases[] = {
        {90, Rect(5, 24, 15, 34), Rect(3, 37, 10, 19), Rect(1, 20, 29, 26), TPoint(12, 32), 30, 40},
        {-90, Rect(14, 5, 24, 15), Rect(26, 2, 19, 20), Rect(0, 13, 28, 19), TPoint(17, 7), 30, 40},
        {180, Rect(24, 14, 34, 24), Rect(37, 26, 19, 19), Rect(9, 3, 37, 9), TPoint(32, 17), 40, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        ShowImage(40, 30, 0xFFFFFF);
        Proc()->ClearAllUndo();
        const int box = AddBox(5, 5, 15, 15, clBlue);
        const int line = Editor()->AddNewObject(iekLINELABEL, Rect(2, 3, 20, 10), clRed);
        const int memo = AddMemo(2, 20, 30, 26);
        const int frame = AddBox(0, 0, 39, 29, clBlack);
        MainForm->BackgroundObjectIndex = frame;
        TIEBitmap* paint = AddPaintLayer()->Bitmap();
        paint->SetPixels(7, 12, TRGB{0, 0, 255});
        paint->SetAlpha(7, 12, 255);

        MainForm->RotateImage(c.angle, false);
        EXPECT_EQ(Editor()->ImageWidth(), c.width);
        EXPECT_EQ(Editor()->ImageHeight(), c.height);
        EXPECT_EQ(BoxRect(box), c.box);
        EXPECT_EQ(BoxRect(line), c.line);
        EXPECT_EQ(BoxRect(memo), c.memo);
        EXPECT_EQ(BoxRect(frame), Rect(0, 0, c.width - 1, c.height - 1));
        paint = Editor()->Layers(MainForm->PaintLayerIndex)->Bitmap();
        EXPECT_EQ(paint->Width(), c.width);
        EXPECT_EQ(paint->GetAlpha(c.paint.x, c.paint.y), 255);
        ASSERT_EQ(Proc()->UndoCount(), 1);

        MainForm->DoUndo();
        EXPECT_EQ(Editor()->ImageWidth(), 40);
        EXPECT_EQ(BoxRect(box), Rect(5, 5, 15, 15));
        EXPECT_EQ(BoxRect(line), Rect(2, 3, 20, 10));
        EXPECT_EQ(BoxRect(memo), Rect(2, 20, 30, 26));
        EXPECT_EQ(Editor()->Layers(MainForm->PaintLayerIndex)->Bitmap()->GetAlpha(7, 12), 255);
        EXPECT_EQ(Proc()->UndoCount(), 0);
        MainForm->DoRedo();
        EXPECT_EQ(BoxRect(box), c.box);
        EXPECT_EQ(Proc()->UndoCount(), 1);
        MainForm->BackgroundObjectIndex = -1;
    }
}

// At any other angle, with or without crop, an arrow's end and a box's centre stay on the
// content they marked; the box keeps its upright size. Undo puts them back.
TEST_F(Rotation, OtherAnglesKeepObjectsOnTheirContent) {
    for (const bool crop : {false, true}) {
        SCOPED_TRACE(crop ? "crop" : "grow");
        ShowImage(60, 40, 0xFFFFFF);
        Proc()->ClearAllUndo();
        Image()->FillRect(38, 23, 42, 27, 0);  // a black mark centred on (40, 25)
        const int line = Editor()->AddNewObject(iekLINELABEL, Rect(5, 5, 40, 25), clRed);
        const int box = AddBox(36, 21, 44, 29, clBlue);
        MainForm->RotateImage(10, crop);

        double sx = 0, sy = 0;
        int n = 0;
        for (int y = 0; y < Image()->Height(); ++y)
            for (int x = 0; x < Image()->Width(); ++x)
                if (Image()->GetPixels(x, y).r < 128 && Image()->GetAlpha(x, y) > 200) sx += x, sy += y, ++n;
        ASSERT_GT(n, 0);
        const double mx = sx / n, my = sy / n;
        const TRect l = BoxRect(line), b = BoxRect(box);
        EXPECT_NEAR(l.Right, mx, 1.5);
        EXPECT_NEAR(l.Bottom, my, 1.5);
        EXPECT_NEAR((b.Left + b.Right) / 2.0, mx, 1.5);
        EXPECT_NEAR((b.Top + b.Bottom) / 2.0, my, 1.5);
        EXPECT_EQ(b.Right - b.Left, 8);
        EXPECT_EQ(b.Bottom - b.Top, 8);

        MainForm->DoUndo();
        EXPECT_EQ(BoxRect(line), Rect(5, 5, 40, 25));
        EXPECT_EQ(BoxRect(box), Rect(36, 21, 44, 29));
    }
}

// A page whose lines rise by 3 degrees is straightened by either detection; one turned by 20
// degrees lies outside the fine detection's +-15.
TEST_F(Rotation, DeskewStraightensAPageAndCtrlAsksForTheFineDetection) {
    struct Case {
        double skew;
        bool ctrl, straight;
    };
    for (const Case& c : {Case{3.0, false, true}, Case{3.0, true, true}, Case{20.0, false, true},
                          Case{20.0, true, false}}) {
        SCOPED_TRACE(::testing::Message() << c.skew << (c.ctrl ? " with Ctrl" : ""));
        ShowImage(10, 10, 0);
        DrawSkewedPage(Image(), 260, 180, c.skew);
        fake_->HoldKey(desktop::VK_CONTROL, c.ctrl);
        MainForm->Modified = false;
        MainForm->AutoDeskew();
        fake_->HoldKey(desktop::VK_CONTROL, false);
        EXPECT_TRUE(MainForm->Modified);
        if (c.straight)
            EXPECT_NEAR(SkewLeft(), 0, 0.2);
        else
            EXPECT_GT(std::abs(SkewLeft()), 2);
    }
}

// A failure in the rotation reaches the caller, and the hourglass does not stay behind.
TEST_F(Rotation, AFailedDeskewLeavesTheNormalCursor) {
    ShowImage(10, 10, 0);
    DrawSkewedPage(Image(), 120, 90, 4.0);
    Editor()->OnImageChange =
        TNotifyEvent::FromFunction([](TObject*) { throw Exception("no memory for the turned image"); });
    ::Screen->SetCursor(crDefault);
    EXPECT_THROW(MainForm->AutoDeskew(), Exception);
    EXPECT_EQ(::Screen->Cursor(), crDefault);
}

TEST_F(Rotation, RemoveDetailsRepeatsTheLeftColumnOrTheTopRow) {
    struct Case {
        int x1, y1, x2, y2;  // inclusive
        bool rows;           // taller than wide: every row repeats the top row
    };
    for (const Case& c : {Case{5, 5, 54, 14, false}, Case{5, 5, 14, 54, true}}) {
        SCOPED_TRACE(c.rows);
        ShowImage(70, 70, 0);
        PaintPattern(0, 0, 69, 69);
        Editor()->Select(c.x1, c.y1, c.x2 + 1, c.y2 + 1);
        MainForm->RemoveDetailsInSelection();
        for (int y = c.y1; y <= c.y2; ++y)
            for (int x = c.x1; x <= c.x2; ++x)
                ASSERT_EQ(Image()->GetPixels(x, y), c.rows ? Pattern(x, c.y1) : Pattern(c.x1, y)) << x << "," << y;
        EXPECT_EQ(Image()->GetPixels(c.x2 + 1, c.y2 + 1), Pattern(c.x2 + 1, c.y2 + 1)) << "outside";
        EXPECT_EQ(Editor()->SelX2(), c.x2) << "the selection stays";
        EXPECT_EQ(Editor()->Proc()->UndoCaptions(0), "Applying effect: Remove details");
    }
}

// The erased pixels count as a change to save.
TEST_F(Rotation, EraseClearsTheAlphaExactlyUnderTheMask) {
    ShowImage(33, 21, 0x3080C0);
    Editor()->SelectEllipse(16, 10, 24, 14);
    MainForm->Modified = false;
    MainForm->EraseSelectionRegion();
    const TIEMask* mask = Editor()->SelectionMask();
    for (int y = 0; y < 21; ++y)
        for (int x = 0; x < 33; ++x)
            ASSERT_EQ(Image()->GetAlpha(x, y), mask->GetPixel(x, y) ? 0 : 255) << x << "," << y;
    EXPECT_EQ(Image()->GetPixels(16, 10), (TRGB{0x30, 0x80, 0xC0})) << "the colour stays";
    EXPECT_TRUE(MainForm->Modified);
    EXPECT_EQ(Editor()->Proc()->UndoCaptions(0), "Deleting selection region");
}

}  // namespace
