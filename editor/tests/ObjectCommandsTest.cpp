// Commands on the selected objects and the followers of canvas changes, on the real object
// layer: deletion and drawing order, the highlight and polygons around a selection, flips,
// recolouring, rotation and sizes of clip-art, growing the canvas, nudges, pasting, and the
// objects, active region and paint layer following a canvas change.
#include "editor/tests/EditorFixture.h"

#include "app/OptionsForm.h"
#include "editor/ResizeForm.h"
#include "platform/imaging/IEPreviews.h"
#include "platform/imaging/ImageEnProc.h"
#include "platform/ui/AcCheckGroupBox.h"
#include "platform/ui/AcNumberEdit.h"
#include "platform/ui/BMSpinEdit.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/TBXItem.h"
#include "util/ui/RtColorPicker.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>

namespace {

class ObjectCommands : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        StartWithEmptyUndo();
        for (int& side : MainForm->ActiveRegion) side = 0;
        ShowImage(100, 80, 0xFFFFFF);
    }
    void TearDown() override {
        for (int& side : MainForm->ActiveRegion) side = 0;
        MainForm->BackgroundObjectIndex = -1;
        MainForm->Modified = false;
        EditorTest::TearDown();
    }
    TImageEnProc* Proc() { return Editor()->Proc(); }
    TRect ObjRect(int hobj) {
        TRect r;
        Editor()->GetObjRect(hobj, r);
        return r;
    }
    void SelectOnly(std::initializer_list<int> objects) {
        Editor()->UnSelAllObjects();
        for (int h : objects) Editor()->AddSelObject(h);
    }
    // A bitmap object showing a width x height picture whose left column is red, the rest blue.
    int AddClipart(const TRect& r, int width, int height) {
        const int hobj = Editor()->AddNewObject(iekBITMAP, r, clBlack);
        TIEBitmap picture(width, height);
        picture.Fill(0xFF0000);
        picture.FillRect(0, 0, 0, height - 1, 0x0000FF);
        Editor()->SetObjBitmap(hobj, &picture);
        return hobj;
    }
    std::array<int, 4> Region() {
        const int* r = MainForm->ActiveRegion;
        return {r[0], r[1], r[2], r[3]};
    }
};

TEST_F(ObjectCommands, DeletingThreeSelectedObjectsStoresOneStep) {
    const int a = AddBox(1, 1, 5, 5, clRed), b = AddBox(6, 6, 9, 9, clRed), c = AddBox(10, 10, 15, 15, clRed);
    const int kept = AddBox(20, 20, 25, 25, clRed);
    SelectOnly({a, b, c});
    MainForm->TBItemDeleteObjectClick(nullptr);
    EXPECT_EQ(Editor()->ObjectsCount(), 1);
    EXPECT_EQ(Editor()->GetObjFromIndex(0), kept);
    ASSERT_EQ(Proc()->UndoCount(), 1);
    EXPECT_EQ(Proc()->UndoCaptions(0), "Object Deletion");
    EXPECT_TRUE(MainForm->Modified);
}

// Opening the Edit menu enables its hidden "Delete object" entry only while the editor holds
// an object, selected or not.
TEST_F(ObjectCommands, TheEditMenuEnablesDeleteObjectOnlyWithObjects) {
    auto* edit = dynamic_cast<TTBCustomItem*>(MainForm->FindComponent("Edit1"));
    auto* remove = dynamic_cast<TTBCustomItem*>(MainForm->FindComponent("TBItemDeleteObject"));
    ASSERT_TRUE(edit && remove);
    ASSERT_TRUE(Assigned(edit->OnPopup)) << "the menu's opening handler is bound";
    EXPECT_FALSE(remove->Visible());
    const auto open = [&] { edit->OnPopup(edit, false); };
    open();
    EXPECT_FALSE(remove->Enabled()) << "no object";
    const int box = AddBox(1, 1, 5, 5, clRed);
    Editor()->UnSelAllObjects();
    open();
    EXPECT_TRUE(remove->Enabled()) << "an object, none selected";
    Editor()->RemoveObject(box);
    open();
    EXPECT_FALSE(remove->Enabled());
}

// Both go behind all others; the second in selection order ends at the very back. No step.
TEST_F(ObjectCommands, DrawingOrderFollowsTheSelectionOrder) {
    const int a = AddBox(1, 1, 5, 5, clRed), b = AddBox(1, 1, 5, 5, clRed);
    const int c = AddBox(1, 1, 5, 5, clRed), d = AddBox(1, 1, 5, 5, clRed);
    SelectOnly({c, d});
    MainForm->TBItemObjectBackwardClick(nullptr);
    EXPECT_EQ(Editor()->GetObjFromIndex(0), d);
    EXPECT_EQ(Editor()->GetObjFromIndex(1), c);
    SelectOnly({a, b});
    MainForm->TBItemObjectForwardClick(nullptr);
    EXPECT_EQ(Editor()->GetObjFromIndex(3), b);
    EXPECT_EQ(Editor()->GetObjFromIndex(2), a);
    EXPECT_EQ(Proc()->UndoCount(), 0);
    EXPECT_TRUE(MainForm->Modified);
}

TEST_F(ObjectCommands, AHighlightAroundARectangleEndsInTheSelectTool) {
    MainForm->TBXItemSelectNormalClick(nullptr);
    Editor()->SetSelectionBase(iesbBitmap);
    Editor()->Select(10, 10, 21, 31);  // last column 20, last row 30
    MainForm->BorderSelectionItemClick(nullptr);
    ASSERT_EQ(Editor()->ObjectsCount(), 1);
    const int box = Editor()->GetObjFromIndex(0);
    EXPECT_EQ(Editor()->GetObjKind(box), iekBOX);
    EXPECT_EQ(Editor()->GetObjLeft(box), 10);
    EXPECT_EQ(Editor()->GetObjTop(box), 10);
    EXPECT_EQ(Editor()->GetObjWidth(box), 13);
    EXPECT_EQ(Editor()->GetObjHeight(box), 23);
    EXPECT_EQ(MainForm->CurrentTool, 1);
    EXPECT_TRUE(Editor()->IsSelObject(box));
    EXPECT_EQ(Proc()->UndoCaptions(0), "Object Manipulation - hightlight box");
    MainForm->LeaveObjectMode();
}

TEST_F(ObjectCommands, AShapedSelectionGivesPolylines) {
    MainForm->TBXItemSelectCircleClick(nullptr);
    Editor()->SetSelectionBase(iesbBitmap);
    Editor()->SelectEllipse(50, 40, 20, 15);
    MainForm->BorderSelectionItemClick(nullptr);
    ASSERT_GE(Editor()->ObjectsCount(), 1);
    EXPECT_EQ(Editor()->GetObjKind(Editor()->GetObjFromIndex(0)), iekPOLYLINE);
    EXPECT_EQ(Proc()->UndoCaptions(0), "Creating object from selection");
    MainForm->TBXItemSelectNormalClick(nullptr);
}

class ScriptedPreviews : public IEPreviewsDialog {
public:
    bool Execute(TImageEnProc* proc, TPreviewEffects, const TRect&) override {
        if (answer) proc->Negative();
        ++shown;
        return answer;
    }
    bool answer = false;
    int shown = 0;
};

// Flips and colours work on the selected clip-art, never on the frame; only an accepted
// colour dialog stores a step.
TEST_F(ObjectCommands, FlipAndRecolourChangeClipartButNeverTheFrame) {
    const int clip = AddClipart(TRect(10, 10, 14, 12), 4, 2);
    SelectOnly({clip});
    MainForm->ButtonFlipHorizontalClick(nullptr);
    EXPECT_EQ(Editor()->GetObjBitmap(clip)->GetPixels(3, 0), (TRGB{0, 0, 255})) << "the red column went right";
    MainForm->ButtonFlipVerticalClick(nullptr);
    EXPECT_EQ(Editor()->GetObjBitmap(clip)->GetPixels(3, 1), (TRGB{0, 0, 255}));
    EXPECT_EQ(Proc()->UndoCount(), 0) << "flips store no step";
    EXPECT_TRUE(MainForm->Modified);

    ScriptedPreviews dialog;
    IEPreviewsDialog* previous = IESetPreviewsDialog(&dialog);
    MainForm->AdjustBitmapObjectColors();
    EXPECT_EQ(Proc()->UndoCount(), 0) << "cancelled";
    EXPECT_EQ(Editor()->GetObjBitmap(clip)->GetPixels(3, 1), (TRGB{0, 0, 255}));
    dialog.answer = true;
    MainForm->AdjustBitmapObjectColors();
    EXPECT_EQ(Proc()->UndoCaptions(0), "Modifying bitmap colors");
    EXPECT_EQ(Editor()->GetObjBitmap(clip)->GetPixels(3, 1), (TRGB{255, 255, 0})) << "the negative came back";

    MainForm->BackgroundObjectIndex = clip;
    const int shown = dialog.shown;
    MainForm->ButtonFlipHorizontalClick(nullptr);
    MainForm->AdjustBitmapObjectColors();
    EXPECT_EQ(dialog.shown, shown) << "no dialog for the frame";
    EXPECT_EQ(Editor()->GetObjBitmap(clip)->GetPixels(3, 1), (TRGB{255, 255, 0})) << "the frame is untouched";
    IESetPreviewsDialog(previous);
}

// Rotation keeps the object's centre and, though it stores no step, marks the document.
TEST_F(ObjectCommands, RotationKeepsTheCentreAndMarksTheDocument) {
    for (double angle : {90.0, -90.0}) {
        SCOPED_TRACE(angle);
        ShowImage(100, 80, 0xFFFFFF);
        MainForm->Modified = false;
        const int line = Editor()->AddNewObject(iekLINE, TRect(10, 20, 50, 20), clRed);
        SelectOnly({line});
        MainForm->RotateFirstSelectedObject(angle);
        const TRect r = ObjRect(line);
        EXPECT_EQ((r.Left + r.Right) / 2, 30);
        EXPECT_EQ((r.Top + r.Bottom) / 2, 20);
        EXPECT_LT(std::abs(r.Right - r.Left), std::abs(r.Bottom - r.Top)) << "it stands upright";
        EXPECT_TRUE(MainForm->Modified);
        EXPECT_EQ(Proc()->UndoCount(), 0);
    }
}

TEST_F(ObjectCommands, ClipartSizeScalesTheOwnPictureAroundTheCentre) {
    const int clip = AddClipart(TRect(100, 100, 201, 160), 101, 60);
    Editor()->SetObjWidth(clip, 101);
    Editor()->SetObjHeight(clip, 60);
    const int box = AddBox(0, 0, 10, 10, clRed);
    SelectOnly({clip, box});
    MainForm->BMSpinEditClipartSize->SetValue(50);
    MainForm->ButtonSetClipartSizeClick(nullptr);
    EXPECT_EQ(Editor()->GetObjWidth(clip), 50);
    EXPECT_EQ(Editor()->GetObjHeight(clip), 30);
    EXPECT_EQ(Editor()->GetObjLeft(clip), 125);
    EXPECT_EQ(Editor()->GetObjTop(clip), 115);
    EXPECT_EQ(ObjRect(box), TRect(0, 0, 10, 10)) << "only bitmap objects";
    EXPECT_TRUE(MainForm->Modified);
}

// Nothing outside: nothing changes. Otherwise the resize dialog gets the four borders and the
// save colour and applies them without showing: the canvas grows, the pixels stay, and the
// objects move by the left and top borders.
TEST_F(ObjectCommands, GrowingTheCanvasFillsTheResizeDialog) {
    const int inside = AddBox(5, 5, 90, 70, clRed);
    MainForm->ExpandCanvasToFitObjects();
    EXPECT_EQ(Editor()->ImageWidth(), 100);
    EXPECT_FALSE(ResizeForm->acCheckGroupBox_Resize->Checked());

    const int outside = AddBox(-5, -6, 20, 20, clRed);
    Editor()->AddNewObject(iekLINE, TRect(110, 100, 90, 60), clRed);
    OptionsForm->ColorBackgroundSave->SetActiveColor(clYellow);
    OptionsForm->CheckBoxDontWarnResizeWithObjects->SetChecked(true);
    Image()->SetPixels(0, 0, TRGB{1, 2, 3});
    MainForm->ExpandCanvasToFitObjects();
    EXPECT_TRUE(ResizeForm->acCheckGroupBox_Resize->Checked());
    EXPECT_EQ(ResizeForm->NumberEdit_BorderPlusLeft->Value(), 5);
    EXPECT_EQ(ResizeForm->NumberEdit_BorderPlusTop->Value(), 6);
    EXPECT_EQ(ResizeForm->NumberEdit_BorderPlusRight->Value(), 10);
    EXPECT_EQ(ResizeForm->NumberEdit_BorderPlusBottom->Value(), 20);
    EXPECT_EQ(ResizeForm->ColorPickCombo_ResizeColor->ActiveColor(), clYellow);
    EXPECT_EQ(Editor()->ImageWidth(), 115);
    EXPECT_EQ(Editor()->ImageHeight(), 106);
    EXPECT_EQ(Image()->GetPixels(5, 6), (TRGB{1, 2, 3}));
    EXPECT_EQ(Image()->GetPixels(0, 0), (TRGB{0, 255, 255})) << "the save colour";
    EXPECT_EQ(ObjRect(inside), TRect(10, 11, 95, 76));
    EXPECT_EQ(ObjRect(outside), TRect(0, 0, 25, 26));
    EXPECT_TRUE(MainForm->Modified);
    OptionsForm->ColorBackgroundSave->SetActiveColor(clWhite);
    OptionsForm->CheckBoxDontWarnResizeWithObjects->SetChecked(false);
}

TEST_F(ObjectCommands, NudgesMoveObjectsOrTheRegion) {
    struct Case {
        const char* what;
        int dx, dy;
        bool shift, ctrl, alt;
        TRect object;                 // from (20, 30, 40, 50)
        TRect backwardsLine;          // from (50, 20, 10, 30): drawn right to left
        std::array<int, 4> region;    // from the selection (10, 10)-(20, 20) inclusive
    } cases[] = {
        {"move", 1, -1, false, false, false, TRect(21, 29, 41, 49), TRect(51, 19, 11, 29), {11, 9, 21, 19}},
        {"alt: the smaller edges", -1, 1, false, false, true, TRect(19, 31, 40, 50), TRect(50, 21, 9, 30),
         {9, 11, 20, 20}},
        {"shift: the larger edges", -1, 1, true, false, false, TRect(20, 30, 39, 51), TRect(49, 20, 10, 31),
         {10, 10, 19, 21}},
        {"ctrl: grow", 1, 1, false, true, false, TRect(19, 29, 41, 51), TRect(51, 19, 9, 31), {9, 9, 21, 21}},
        {"alt wins over shift", -1, 0, true, false, true, TRect(19, 30, 40, 50), TRect(50, 20, 9, 30),
         {9, 10, 20, 20}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ShowImage(100, 80, 0xFFFFFF);
        const int box = AddBox(20, 30, 40, 50, clRed);
        const int line = Editor()->AddNewObject(iekLINE, TRect(50, 20, 10, 30), clRed);
        SelectOnly({box, line});
        MainForm->NudgeSelection(c.dx, c.dy, c.shift, c.ctrl, c.alt);
        EXPECT_EQ(ObjRect(box), c.object);
        EXPECT_EQ(ObjRect(line), c.backwardsLine);

        Editor()->UnSelAllObjects();
        Editor()->SetSelectionBase(iesbBitmap);
        Editor()->Select(10, 10, 21, 21);
        MainForm->NudgeSelection(c.dx, c.dy, c.shift, c.ctrl, c.alt);
        EXPECT_EQ((std::array<int, 4>{Editor()->SelX1(), Editor()->SelY1(), Editor()->SelX2(), Editor()->SelY2()}),
                  c.region);
    }
    EXPECT_EQ(Proc()->UndoCount(), 0) << "nudges store no step";
}

TEST_F(ObjectCommands, PastedObjectsLandNineAndSixFurther) {
    const int box = AddBox(10, 10, 30, 20, clRed);
    SelectOnly({box});
    Editor()->ObjCopyToClipboard();
    Editor()->UnSelAllObjects();
    MainForm->PasteObjects(Editor());
    ASSERT_EQ(Editor()->ObjectsCount(), 2);
    EXPECT_EQ(ObjRect(Editor()->GetObjFromIndex(1)), TRect(19, 16, 39, 26));
}

// ---- the followers ------------------------------------------------------------------------

// A border of 10 added all round: every object but the frame moves by 10, the region grows
// on the right and bottom only by dRight and dBottom, and the step holds the change.
TEST_F(ObjectCommands, ABorderMovesAllButTheFrameAndTheStepHoldsIt) {
    const int box = AddBox(20, 30, 40, 50, clRed);
    const int frame = AddClipart(TRect(0, 0, 100, 80), 2, 2);
    MainForm->BackgroundObjectIndex = frame;
    for (auto [i, v] : {std::pair{0, 5}, std::pair{1, 6}, std::pair{2, 50}, std::pair{3, 60}})
        MainForm->ActiveRegion[i] = v;
    Proc()->SaveUndoCaptioned("Adding Border", ieuImage);
    MainForm->OffsetObjectsForCanvasChange(-10, -10, 10, 10, true);
    EXPECT_EQ(ObjRect(box), TRect(30, 40, 50, 60));
    EXPECT_EQ(ObjRect(frame), TRect(0, 0, 99, 79)) << "refitted, never moved";
    EXPECT_EQ(Region(), (std::array<int, 4>{15, 16, 70, 80}));
    EXPECT_EQ(Proc()->UndoCanvasChange(0), TRect(-10, -10, 10, 10));

    // Without record (undo and redo replay) nothing is added; dRight and dBottom move
    // neither objects nor the region's left and top.
    MainForm->OffsetObjectsForCanvasChange(0, 0, 5, -5, false, false);
    EXPECT_EQ(ObjRect(box), TRect(30, 40, 50, 60));
    EXPECT_EQ(Region(), (std::array<int, 4>{15, 16, 75, 75}));
    EXPECT_EQ(Proc()->UndoCanvasChange(0), TRect(-10, -10, 10, 10));
}

TEST_F(ObjectCommands, TheRegionIsClampedAtZeroAndClearedWhenInverted) {
    for (auto [i, v] : {std::pair{0, 5}, std::pair{1, 6}, std::pair{2, 50}, std::pair{3, 60}})
        MainForm->ActiveRegion[i] = v;
    MainForm->OffsetObjectsForCanvasChange(10, 8, 0, 0, false, false);
    EXPECT_EQ(Region(), (std::array<int, 4>{0, 0, 40, 52}));
    MainForm->OffsetObjectsForCanvasChange(0, 0, -45, 0, false, false);
    EXPECT_EQ(Region(), (std::array<int, 4>{0, 0, 0, 0})) << "a right edge left of the left one";
}

// A paint layer of another size than the image is resized by the crop's amounts; the
// command's record stays on the command's step, not on the layer's own step.
TEST_F(ObjectCommands, ThePaintLayerFollowsAndTheRecordStaysOnTheCommandsStep) {
    TIELayer* paint = AddPaintLayer();
    paint->Bitmap()->SetPixels(20, 20, TRGB{0, 255, 0});
    paint->Bitmap()->SetAlpha(20, 20, 255);
    Proc()->SaveUndoCaptioned("Crop", ieuImage);
    Proc()->AutoUndo = false;
    Proc()->ImageResize(90, 70, iehRight, ievBottom);  // 10 gone at the left and the top
    Proc()->AutoUndo = true;
    MainForm->OffsetObjectsForCanvasChange(10, 10, 0, 0, false);
    paint = Editor()->Layers(MainForm->PaintLayerIndex);
    EXPECT_EQ(paint->Bitmap()->Width(), 90);
    EXPECT_EQ(paint->Bitmap()->Height(), 70);
    EXPECT_EQ(paint->Bitmap()->GetAlpha(10, 10), 255) << "the paint moved with the image";
    ASSERT_EQ(Proc()->UndoCount(), 2);
    EXPECT_EQ(Proc()->UndoCaptions(0), "Resizing Paint Layer");
    EXPECT_EQ(Proc()->UndoCanvasChange(0), TRect());
    EXPECT_EQ(Proc()->UndoCanvasChange(1), TRect(10, 10, 0, 0));
}

TEST_F(ObjectCommands, AResizeScalesObjectsAndRegionButNotTheFrame) {
    const int box = AddBox(20, 30, 40, 50, clRed);
    const int frame = AddClipart(TRect(0, 0, 100, 80), 2, 2);
    MainForm->BackgroundObjectIndex = frame;
    for (auto [i, v] : {std::pair{0, 10}, std::pair{1, 20}, std::pair{2, 51}, std::pair{3, 61}})
        MainForm->ActiveRegion[i] = v;
    Proc()->AutoUndo = false;
    Proc()->Resample(50, 40, rfFastLinear);
    Proc()->AutoUndo = true;
    MainForm->ScaleObjectsForResize(0.5, 0.5);
    EXPECT_EQ(ObjRect(box), TRect(10, 15, 20, 25));
    EXPECT_EQ(Region(), (std::array<int, 4>{5, 10, 25, 30}));
    EXPECT_EQ(ObjRect(frame), TRect(0, 0, 49, 39)) << "refitted to the image";
    EXPECT_EQ(Proc()->UndoCount(), 0) << "the resample's own step holds the objects";
}

}  // namespace
