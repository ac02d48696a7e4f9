// The paint layer on the real editor view: strokes without gaps, thin lines, opacity and
// erasing, the flood fill inside a stroke, the layer's blend mode in the rendered view, the
// refit to a resampled image, one undo step per command with a paint layer, and the clear
// command.
#include "editor/tests/EditorFixture.h"

#include "platform/imaging/ImageEnProc.h"
#include "platform/ui/AcNumberEdit.h"
#include "platform/ui/BMSpinEdit.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/SpeedButton.h"
#include "platform/ui/StatusBar.h"
#include "platform/ui/StatusPanels.h"
#include "platform/ui/Timer.h"
#include "platform/ui/testing/GuiTest.h"
#include "util/ui/RtColorPicker.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class PaintLayer : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        StartWithEmptyUndo();
        ShowImage(120, 80, 0xFFFFFF);
        Editor()->SetZoom(100);
        MainForm->SpeedButtonPaintModePaint->SetDown(true);
        MainForm->ColorPickCombo_Brush->SetActiveColor(clRed);
        MainForm->BMSpinEdit_Brush_Transparency->SetValue(255);
        MainForm->NumberEdit_Width_Brush->SetValue(10);
        MainForm->ComboBox_PaintMode->SetItemIndex(0);
        MainForm->PreparePaintLayer();
    }
    void TearDown() override {
        MainForm->PaintPrepared = false;
        MainForm->PaintStrokeInProgress = false;
        MainForm->Modified = false;
        EditorTest::TearDown();
    }
    TImageEnProc* Proc() { return Editor()->Proc(); }
    TIEBitmap* Paint() { return Editor()->Layers(MainForm->PaintLayerIndex)->Bitmap(); }
    // Mouse positions in image pixels, the left button held, then released.
    void Stroke(std::initializer_list<TPoint> points) {
        for (const TPoint& p : points)
            MainForm->PaintAtMouse(TShiftState{ssLeft}, Editor()->XBmp2Scr(p.x), Editor()->YBmp2Scr(p.y));
        MainForm->PaintAtMouse(TShiftState{}, Editor()->XBmp2Scr(0), Editor()->YBmp2Scr(0));
    }
};

TEST_F(PaintLayer, AFastMoveLeavesABandWithoutGapsAndOneStep) {
    ASSERT_GE(MainForm->PaintLayerIndex, 1);
    Stroke({{20, 40}, {70, 40}});
    for (int x = 20; x <= 70; ++x) {
        EXPECT_EQ(Paint()->GetAlpha(x, 37), 255) << x;
        EXPECT_EQ(Paint()->GetPixels(x, 40), (TRGB{0, 0, 255})) << x;
    }
    EXPECT_EQ(Paint()->GetAlpha(40, 30), 0) << "outside the band";
    EXPECT_EQ(Image()->GetPixels(40, 40), (TRGB{255, 255, 255})) << "the image itself is untouched";
    ASSERT_EQ(Proc()->UndoCount(), 1);
    EXPECT_EQ(Proc()->UndoCaptions(0), "Freehand Painting Stroke");
    EXPECT_TRUE(MainForm->Modified);
    // The repaint waits for the timer and covers only what was drawn.
    EXPECT_TRUE(MainForm->TimerDoImageEnWinUpdate->Enabled());
    EXPECT_LE(MainForm->EditorUpdateBox.Right - MainForm->EditorUpdateBox.Left, 64);
    MainForm->DoDelayedEditorUpdate();
    EXPECT_FALSE(MainForm->TimerDoImageEnWinUpdate->Enabled());
}

TEST_F(PaintLayer, WidthOneDrawsThinLinesBetweenPositions) {
    MainForm->NumberEdit_Width_Brush->SetValue(1);
    Stroke({{10, 10}, {30, 10}, {30, 20}});
    EXPECT_EQ(Paint()->GetAlpha(10, 10), 255);
    EXPECT_EQ(Paint()->GetAlpha(29, 10), 255);
    EXPECT_EQ(Paint()->GetAlpha(30, 15), 255);
    EXPECT_EQ(Paint()->GetAlpha(20, 11), 0) << "one pixel thin";
    EXPECT_EQ(Paint()->GetAlpha(30, 20), 0) << "the last point ends the line";
}

TEST_F(PaintLayer, OpacityIsWrittenAndErasingClearsBoth) {
    MainForm->BMSpinEdit_Brush_Transparency->SetValue(128);
    MainForm->PreparePaintLayer();
    Stroke({{50, 40}});
    EXPECT_EQ(Paint()->GetAlpha(50, 40), 128);
    EXPECT_EQ(Paint()->GetPixels(50, 40), (TRGB{0, 0, 255}));

    MainForm->SpeedButtonPaintModeErase->SetDown(true);
    MainForm->PropBrushChange(nullptr);
    EXPECT_FALSE(MainForm->ColorPickCombo_Brush->Enabled());
    EXPECT_TRUE(MainForm->NumberEdit_Width_Brush->Enabled());
    Stroke({{50, 40}});
    EXPECT_EQ(Paint()->GetAlpha(50, 40), 0);
    EXPECT_EQ(Paint()->GetPixels(50, 40), (TRGB{0, 0, 0}));
}

// A closed red outline: one click inside fills the inside up to it, once per press.
TEST_F(PaintLayer, AFloodFillStaysInsideTheOutlineOncePerPress) {
    Paint()->FillRect(30, 20, 60, 50, 0x0000FF);
    Paint()->FillRect(32, 22, 58, 48, 0);
    for (int y = 20; y <= 50; ++y)
        for (int x = 30; x <= 60; ++x) Paint()->SetAlpha(x, y, x < 32 || x > 58 || y < 22 || y > 48 ? 255 : 0);
    MainForm->SpeedButtonPaintModeFill->SetDown(true);
    MainForm->ColorPickCombo_Brush->SetActiveColor(clLime);
    MainForm->BMSpinEdit_Brush_Transparency->SetValue(200);
    MainForm->PropBrushChange(nullptr);
    EXPECT_FALSE(MainForm->NumberEdit_Width_Brush->Enabled());
    Stroke({{45, 35}, {46, 36}});
    EXPECT_EQ(Paint()->GetPixels(45, 35), (TRGB{0, 255, 0}));
    EXPECT_EQ(Paint()->GetAlpha(57, 47), 200);
    EXPECT_EQ(Paint()->GetAlpha(31, 21), 255) << "the outline stays";
    EXPECT_EQ(Paint()->GetAlpha(10, 10), 0) << "outside stays empty";
    ASSERT_EQ(Proc()->UndoCount(), 1) << "one fill for the press";
    EXPECT_EQ(Proc()->UndoCaptions(0), "Freehand Painting -- Flood Fill");
}

// The blend combo sets the operation of the whole layer: what the view shows changes.
TEST_F(PaintLayer, TheBlendModeChangesHowAllStrokesShow) {
    Image()->Fill(0x808080);
    Stroke({{50, 40}});
    Editor()->SetBounds(0, 0, 200, 150);
    auto shown = [&] {
        TIEBitmap view(Editor()->ClientWidth(), Editor()->ClientHeight());
        Editor()->PaintToEx(&view, nullptr, nullptr, true, false);
        return view.GetPixels(Editor()->XBmp2Scr(50), Editor()->YBmp2Scr(40));
    };
    EXPECT_EQ(shown(), (TRGB{0, 0, 255}));
    MainForm->ComboBox_PaintMode->SetItemIndex(4);
    MainForm->PropBrushChange(MainForm->ComboBox_PaintMode);
    EXPECT_EQ(Editor()->Layers(MainForm->PaintLayerIndex)->Operation, ielMul);
    const TRGB multiplied = shown();
    EXPECT_LT(multiplied.r, 200) << "red times grey";
    EXPECT_EQ(multiplied.g, 0);
}

TEST_F(PaintLayer, RefittingHalvesTheLayerWithTheImage) {
    Stroke({{60, 40}});
    Editor()->SetLayersCurrent(0);
    Proc()->AutoUndo = false;
    Proc()->Resample(60, 40, rfFastLinear);
    Proc()->AutoUndo = true;
    MainForm->FitPaintLayerToImage(false);
    EXPECT_EQ(Paint()->Width(), 60);
    EXPECT_EQ(Paint()->Height(), 40);
    EXPECT_GT(Paint()->GetAlpha(30, 20), 0) << "the stroke is resampled along";
    EXPECT_EQ(Proc()->UndoCaptions(0), "Resizing Paint Layer");
    EXPECT_EQ(Editor()->LayersCurrent(), 0);
}

// With a paint layer (left by an undone stroke) every command is as many undo steps as
// without one, and undo and redo only move along the lists. Undoing the only stroke comes
// back to the clean state: an empty paint layer is saved as none.
TEST_F(PaintLayer, APaintLayerAddsNoUndoSteps) {
    const auto status = [] { return MainForm->StatusBar->Panels()->Items(0)->Text().str(); };
    const auto sizes = [&] {
        return std::vector<int>{Image()->Width(), Image()->Height(), Paint()->Width(), Paint()->Height()};
    };
    Proc()->AutoUndo = true;
    MainForm->RemovePaintLayersAndObjects();
    MainForm->SetDirty(false);  // as a load leaves it, without a paint layer
    MainForm->PreparePaintLayer();  // the brush tool makes one
    Stroke({{60, 40}});
    ASSERT_TRUE(MainForm->Modified);
    MainForm->DoUndo();
    EXPECT_EQ(Proc()->UndoCount(), 0);
    EXPECT_FALSE(MainForm->Modified) << "the only stroke undone";

    MainForm->AddShadowItemClick(nullptr);
    ASSERT_EQ(Proc()->UndoCount(), 1);
    EXPECT_EQ(Proc()->UndoCaptions(0), "Shadow");
    const std::vector<int> grown = sizes();
    EXPECT_EQ(grown[0], grown[2]);
    EXPECT_EQ(grown[1], grown[3]);
    for (int round = 0; round < 2; ++round) {
        MainForm->DoUndo();
        EXPECT_EQ(status(), "Undoing Shadow [0].");
        EXPECT_EQ(Proc()->UndoCount(), 0);
        EXPECT_EQ(sizes(), (std::vector<int>{120, 80, 120, 80}));
        EXPECT_FALSE(MainForm->Modified);
        MainForm->DoRedo();
        EXPECT_EQ(Proc()->UndoCount(), 1);
        EXPECT_EQ(sizes(), grown);
    }
    MainForm->DoUndo();

    // The deluxe border adds three rings in one step, which holds the paint layer too.
    MainForm->AddBorderByType(3);
    ASSERT_EQ(Proc()->UndoCount(), 1);
    EXPECT_EQ(Proc()->UndoPeekAt(0), ieuLayer);
    EXPECT_EQ(sizes(), (std::vector<int>{140, 100, 140, 100}));
    MainForm->DoUndo();
    EXPECT_EQ(Proc()->UndoCount(), 0);
    EXPECT_EQ(sizes(), (std::vector<int>{120, 80, 120, 80}));
    EXPECT_EQ(Proc()->RedoCount(), 1);
    EXPECT_FALSE(MainForm->Modified);

    // A step stored before the paint layer was made: undo lays the layer anew, storing nothing.
    MainForm->RemovePaintLayersAndObjects();
    Proc()->ClearAllUndo();
    MainForm->AddBorderByType(2);
    MainForm->PreparePaintLayer();
    ASSERT_EQ(Proc()->UndoCount(), 1);
    MainForm->DoUndo();
    EXPECT_EQ(Proc()->UndoCount(), 0);
    EXPECT_EQ(sizes(), (std::vector<int>{120, 80, 120, 80}));
}

TEST_F(PaintLayer, ClearingAsksAndStoresItsStep) {
    Stroke({{60, 40}});
    const int steps = Proc()->UndoCount();
    uitest::ScriptMessageBoxes({IDNO});
    MainForm->ButtonClearPaintClick(nullptr);
    ASSERT_FALSE(uitest::ShownMessageBoxes().empty());
    EXPECT_EQ(uitest::ShownMessageBoxes().back().Text, "Clear all freehand painting on this image?");
    EXPECT_EQ(uitest::ShownMessageBoxes().back().Caption, "Confirmation Request..");
    EXPECT_EQ(Paint()->GetAlpha(60, 40), 255) << "No changes nothing";
    EXPECT_EQ(Proc()->UndoCount(), steps);

    uitest::ScriptMessageBoxes({IDYES});
    MainForm->ButtonClearPaintClick(nullptr);
    EXPECT_EQ(Paint()->GetAlpha(60, 40), 0);
    EXPECT_EQ(Proc()->UndoCaptions(0), "Clear Freehand Painting");
    EXPECT_GE(MainForm->PaintLayerIndex, 1) << "the empty layer stays";
}

}  // namespace
