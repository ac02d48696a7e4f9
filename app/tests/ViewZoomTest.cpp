// The view and zoom commands: the zoom arithmetic, the quick labels, the track bar and its
// drag panel (with position 0), zoom to a selection, turning the magnification into the
// image, the debounce timers and the pixel colour on the clipboard.
#include "app/MainForm.h"
#include "app/OptionsForm.h"
#include "app/ViewZoomRules.h"
#include "app/tests/ProgramFormsSupport.h"
#include "platform/imaging/IELayer.h"
#include "platform/imaging/ImageEnProc.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/Label.h"
#include "platform/ui/Panel.h"
#include "platform/ui/StatusBar.h"
#include "platform/ui/Timer.h"
#include "platform/ui/TrackBar.h"
#include "platform/ui/testing/GuiTest.h"
#include "vector/TImageEnVideoView.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

TEST(ZoomRules, RelativeStepsStayInLimitsAndStopAt100) {
    struct Case {
        double zoom, factor, expected;
    };
    for (const Case& c : {Case{95, 0.02, 96.9}, Case{99, 0.02, 100}, Case{101, -0.02, 100}, Case{100, 0.02, 102},
                          Case{100, -0.02, 98}, Case{10000, 0.02, 10000}, Case{9900, 0.02, 10000},
                          Case{0.001, -1.5, 0.01}, Case{50, -1, 0.01}})
        EXPECT_NEAR(zoomrules::StepZoom(c.zoom, c.factor), c.expected, 1e-9) << c.zoom << " by " << c.factor;
}

TEST(ZoomRules, FitAndStretchLeaveAMargin) {
    EXPECT_DOUBLE_EQ(zoomrules::AfterFit(42), 37);
    EXPECT_DOUBLE_EQ(zoomrules::AfterFit(100), 100);
    EXPECT_DOUBLE_EQ(zoomrules::AfterFit(5), 5);
    EXPECT_DOUBLE_EQ(zoomrules::AfterFit(3), 3);
    EXPECT_NEAR(zoomrules::AfterStretch(320), 304.76, 0.005);
    EXPECT_DOUBLE_EQ(zoomrules::AfterStretch(5), 5);
    EXPECT_DOUBLE_EQ(zoomrules::AfterSelectionZoom(200), 190);
}

TEST(ZoomRules, DragPositionAndTheBarsFloor) {
    EXPECT_EQ(zoomrules::DragPosition(999, 50, 100), 499);
    EXPECT_EQ(zoomrules::DragPosition(999, 1, 300), 3);  // truncated
    EXPECT_EQ(zoomrules::DragPosition(999, -30, 300), -99);  // the bar clamps it
    EXPECT_EQ(zoomrules::DragPosition(999, 10, 0), 0);
    EXPECT_DOUBLE_EQ(zoomrules::ZoomOfBarPosition(0), 0.01);
    EXPECT_DOUBLE_EQ(zoomrules::ZoomOfBarPosition(250), 250);
}

TEST(ZoomRules, PixelText) {
    EXPECT_EQ(zoomrules::PixelText(0x0A, 0xFF, 0x3c, 255), "#0AFF3C");
    const AnsiString half = zoomrules::PixelText(1, 2, 3, 128);
    EXPECT_EQ(half, "#010203  (128)");
}

class ViewZoom : public ProgramFormsTest {
protected:
    void Start() {
        StartProgram();
        view()->IEBitmap()->Allocate(40, 30);
        view()->ImageChange();
        view()->SetZoom(100);
    }
    static TImageEnVideoView* view() { return MainForm->ImageEnWin; }
    static void Press(TControl* c, int y) { c->OnMouseDown(c, mbLeft, TShiftState(), 5, y); }
    static void Move(TControl* c, int y) { c->OnMouseMove(c, TShiftState(), 5, y); }
};

TEST_F(ViewZoom, QuickLabelsByCaption) {
    Start();
    MainForm->acLabel_Zoom200->OnClick(MainForm->acLabel_Zoom200);
    EXPECT_DOUBLE_EQ(view()->Zoom(), 200);
    EXPECT_EQ(MainForm->ZoomTrackBar->Position(), 200);
    EXPECT_EQ(MainForm->ZoomLevelLabel->Caption(), "200%");
    MainForm->acLabel_Zoom50->OnClick(MainForm->acLabel_Zoom50);
    EXPECT_DOUBLE_EQ(view()->Zoom(), 50);

    // Any other caption only unticks "AutoFit" (ticking it refitted the image).
    MainForm->AutoFitCheckBox->SetChecked(true);
    const double fitted = view()->Zoom();
    MainForm->acLabel_Zoom50->SetCaption("75%");
    MainForm->acLabel_Zoom50->OnClick(MainForm->acLabel_Zoom50);
    EXPECT_FALSE(MainForm->AutoFitCheckBox->Checked());
    EXPECT_FALSE(view()->AutoShrink());
    EXPECT_DOUBLE_EQ(view()->Zoom(), fitted);

    // A click from no label changes nothing, "AutoFit" included.
    MainForm->AutoFitCheckBox->SetChecked(true);
    const double refitted = view()->Zoom();
    MainForm->acLabelViewQuickClick(nullptr);
    EXPECT_TRUE(MainForm->AutoFitCheckBox->Checked());
    EXPECT_DOUBLE_EQ(view()->Zoom(), refitted);
}

// STRETCH fits a large picture as FIT does and also enlarges a small one, each with its own
// margin; the whole picture stays in sight.
TEST_F(ViewZoom, StretchAndFitShowTheWholePicture) {
    Start();
    MainForm->SetBounds(0, 0, 2100, 1150);
    struct Case {
        int width, height;
        TLabel* TMainForm::* label;
        double (*margin)(double);
    };
    for (const Case& c : {Case{4000, 3000, &TMainForm::acLabel_Stretch, zoomrules::AfterStretch},
                          Case{640, 480, &TMainForm::acLabel_Stretch, zoomrules::AfterStretch},
                          Case{4000, 3000, &TMainForm::acLabel_Fit, zoomrules::AfterFit}}) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " " +
                     (MainForm->*c.label)->Caption().str());
        MainForm->AutoFitCheckBox->SetChecked(true);
        view()->IEBitmap()->Allocate(c.width, c.height);
        view()->ImageChange();
        ASSERT_GT(view()->Width(), 1800);
        ASSERT_GT(view()->Height(), 900);
        TLabel* label = MainForm->*c.label;
        label->OnClick(label);
        const double fit = std::min(100.0 * view()->Width() / c.width, 100.0 * view()->Height() / c.height);
        EXPECT_NEAR(view()->Zoom(), c.margin(fit), 1e-6);
        EXPECT_LE(view()->ExtentX(), view()->ClientWidth());
        EXPECT_LE(view()->ExtentY(), view()->ClientHeight());
        EXPECT_FALSE(MainForm->AutoFitCheckBox->Checked());
        EXPECT_FALSE(view()->AutoShrink());
        EXPECT_FALSE(view()->AutoStretch());
    }
}

TEST_F(ViewZoom, TrackBarIsIgnoredWhileTheProgramMovesItAndBeforeStartUpEnds) {
    CreateForms();
    MainForm->ZoomTrackBarFollows = true;
    MainForm->ZoomTrackBar->SetPosition(300);
    EXPECT_DOUBLE_EQ(view()->Zoom(), 100) << "not initialised yet";

    MainForm->DoInitialize();
    MainForm->DoPreRun();
    view()->IEBitmap()->Allocate(40, 30);
    view()->ImageChange();
    view()->SetZoom(150.4);
    MainForm->SyncZoomControls(true);
    EXPECT_EQ(MainForm->ZoomTrackBar->Position(), 150);
    EXPECT_DOUBLE_EQ(view()->Zoom(), 150.4) << "the program's own move is no user zoom";
    EXPECT_TRUE(MainForm->ZoomTrackBarFollows);

    MainForm->ZoomTrackBar->SetPosition(420);
    EXPECT_DOUBLE_EQ(view()->Zoom(), 420);
    EXPECT_EQ(MainForm->ZoomLevelLabel->Caption(), "420%");
}

TEST_F(ViewZoom, DragOnThePanelZoomsUntilReleaseOrLeave) {
    Start();
    MainForm->SyncZoomControls(true);
    TPanel* panel = MainForm->ZoomLevelPanel;
    panel->SetHeight(333);
    const int h = panel->Height();
    Press(panel, h / 3);
    EXPECT_EQ(MainForm->ZoomTrackBar->Position(), 999 * (h / 3) / h);
    EXPECT_DOUBLE_EQ(view()->Zoom(), 999 * (h / 3) / h);
    Move(panel, h / 2);
    EXPECT_DOUBLE_EQ(view()->Zoom(), 999 * (h / 2) / h);

    panel->OnMouseLeave(panel);
    EXPECT_FALSE(MainForm->ZoomPanelDragging);
    Move(panel, h / 4);
    EXPECT_DOUBLE_EQ(view()->Zoom(), 999 * (h / 2) / h) << "leaving ended the drag";

    Press(panel, 10);
    panel->OnMouseUp(panel, mbLeft, TShiftState(), 5, 10);
    Move(panel, h / 2);
    EXPECT_EQ(MainForm->ZoomTrackBar->Position(), 999 * 10 / h);

    MainForm->ZoomLevelLabel->OnDblClick(MainForm->ZoomLevelLabel);
    EXPECT_DOUBLE_EQ(view()->Zoom(), 100);
}

TEST_F(ViewZoom, PositionZeroLeavesTheViewAtItsFloor) {
    Start();
    MainForm->SyncZoomControls(true);
    Press(MainForm->ZoomLevelPanel, 0);
    EXPECT_LE(MainForm->ZoomTrackBar->Position(), 1) << "the bar follows the view to its floor";
    EXPECT_GT(view()->Zoom(), 0);
    EXPECT_LE(view()->Zoom(), 0.5);
    Move(MainForm->ZoomLevelPanel, -40);  // above the panel during the drag
    EXPECT_GT(view()->Zoom(), 0);
    EXPECT_GE(view()->ExtentX(), 0);
    view()->Update();  // paints and converts coordinates at the floor
}

TEST_F(ViewZoom, ZoomToSelection) {
    Start();
    uitest::ScriptMessageBoxes({mrOk});
    MainForm->ZoomtoSelectionItemClick(nullptr);
    ASSERT_EQ(uitest::ShownMessageBoxes().size(), 1u);
    EXPECT_EQ(uitest::ShownMessageBoxes()[0].Text, "You need to make a selection first.");
    EXPECT_DOUBLE_EQ(view()->Zoom(), 100);

    view()->SetSelectionBase(iesbBitmap);  // as the editor has it
    view()->Select(10, 10, 20, 15);
    MainForm->ZoomtoSelectionItemClick(nullptr);
    const double fit = std::min(100.0 * view()->ClientWidth() / 10, 100.0 * view()->ClientHeight() / 5);
    EXPECT_NEAR(view()->Zoom(), 0.95 * fit, 1e-6);
    EXPECT_EQ(view()->SelX1(), 10);
    EXPECT_EQ(view()->SelY1(), 10);
    EXPECT_EQ(view()->SelX2(), 19);
    EXPECT_EQ(view()->SelY2(), 14);
    const std::string sizes = MainForm->StatusBar->Panels()->Items(1)->Text().str();
    EXPECT_EQ(sizes.substr(sizes.size() - 6), "  10x5") << sizes;
}

TEST_F(ViewZoom, MatchViewResizesTheImageToItsSizeOnScreen) {
    Start();
    view()->SetZoom(250);
    MainForm->ItemAdjustToViewClick(nullptr);
    EXPECT_EQ(view()->IEBitmap()->Width(), 100);
    EXPECT_EQ(view()->IEBitmap()->Height(), 75);
    EXPECT_DOUBLE_EQ(view()->Zoom(), 100);
    EXPECT_TRUE(MainForm->Modified);
    EXPECT_EQ(MainForm->StatusBar->Panels()->Items(1)->Text().SubString(1, 7), "100x75 ") << "the size panel";
}

// The picture shrinks and the objects and the paint layer shrink with it, in one undo step.
TEST_F(ViewZoom, MatchViewScalesObjectsAndPaintLayerAndOneUndoPutsThemBack) {
    Start();
    view()->IEBitmap()->Allocate(60, 40);
    view()->ImageChange();
    view()->Proc()->SetUndoLimit(100);
    view()->Proc()->ClearAllUndo();
    const int arrow = view()->AddNewObject(iekLINE, TRect(40, 20, 56, 36), clRed);
    const int paint = view()->LayersAdd();
    view()->SetLayersCurrent(0);
    MainForm->PaintLayerIndex = paint;
    TIEBitmap* marks = view()->Layers(paint)->Bitmap();
    marks->Fill(0);
    marks->AlphaChannel()->Fill(0);
    for (int y = 28; y < 32; ++y)
        for (int x = 48; x < 52; ++x) marks->SetAlpha(x, y, 255);
    view()->SetZoom(50);

    MainForm->ItemAdjustToViewClick(nullptr);
    ASSERT_EQ(view()->ImageWidth(), 30);
    ASSERT_EQ(view()->ImageHeight(), 20);
    TRect r;
    view()->GetObjRect(arrow, r);
    EXPECT_EQ(r, TRect(20, 10, 28, 18)) << "the arrow stays on its part of the picture";
    marks = view()->Layers(MainForm->PaintLayerIndex)->Bitmap();
    ASSERT_EQ(marks->Width(), 30);
    ASSERT_EQ(marks->Height(), 20);
    EXPECT_GT(marks->GetAlpha(25, 15), 0) << "the paint follows";
    EXPECT_EQ(view()->Proc()->UndoCount(), 1);

    MainForm->DoUndo();
    EXPECT_EQ(view()->ImageWidth(), 60);
    EXPECT_EQ(view()->ImageHeight(), 40);
    view()->GetObjRect(arrow, r);
    EXPECT_EQ(r, TRect(40, 20, 56, 36));
    marks = view()->Layers(MainForm->PaintLayerIndex)->Bitmap();
    ASSERT_EQ(marks->Width(), 60);
    EXPECT_EQ(marks->GetAlpha(50, 30), 255);
    EXPECT_EQ(marks->GetAlpha(25, 15), 0);
}

TEST_F(ViewZoom, PixelTimerWaitsOutAQuitAndTheColourGoesToTheClipboard) {
    Start();
    view()->IEBitmap()->Fill(0x0000FF);
    MainForm->LastEditorMouseX = view()->XBmp2Scr(7);
    MainForm->LastEditorMouseY = view()->YBmp2Scr(9);
    const auto readout = [] { return MainForm->StatusBar->Panels()->Items(3)->Text(); };
    MainForm->QuitRequested = true;
    MainForm->TimerUpdatePixel->SetEnabled(true);
    MainForm->TimerUpdatePixelTimer(nullptr);
    EXPECT_TRUE(MainForm->TimerUpdatePixel->Enabled());
    EXPECT_EQ(readout(), "");
    EXPECT_EQ(MainForm->CloseupViewX, -1) << "the magnifier stayed";
    MainForm->QuitRequested = false;
    MainForm->TimerUpdatePixelTimer(nullptr);
    EXPECT_FALSE(MainForm->TimerUpdatePixel->Enabled());
    EXPECT_EQ(readout(), "#FF0000");
    EXPECT_NE(MainForm->CloseupViewX, -1) << "the magnifier followed";

    MainForm->LastPixelText = zoomrules::PixelText(255, 0, 16, 128);
    MainForm->TBItemCopyPixelColorToClipboardClick(nullptr);
    EXPECT_EQ(Clipboard()->AsText(), "#FF0010  (128)");
}

}  // namespace
