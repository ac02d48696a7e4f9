// The editor view and the status bar: the size text with its note and the selection, the
// smoothing filter by option and zoom (and off while objects move fast), the filter list's
// indexes, view-to-image coordinates at several zooms and scroll positions, the pixel
// readout, a view's resolution, and the right-button pan in object mode.
#include "editor/tests/EditorFixture.h"

#include "app/OptionsForm.h"
#include "platform/imaging/IERender.h"
#include "platform/imaging/ImageEnIO.h"
#include "platform/ui/AcLabeledComboBox.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/StatusBar.h"
#include "platform/ui/Timer.h"
#include "platform/ui/testing/GuiTest.h"

#include <gtest/gtest.h>

namespace {

class EditorView : public EditorTest {
protected:
    void TearDown() override {
        MainForm->CurrentTool = 0;
        EditorTest::TearDown();
    }
    static std::string Panel(int index) { return MainForm->StatusBar->Panels()->Items(index)->Text().str(); }
};

TEST_F(EditorView, SizeTextShowsTheImageItsNoteAndTheSelection) {
    MainForm->FileSizeText = "12 KB";
    MainForm->ResolutionText = "9x9";
    ShowImage(1, 1, 0);
    MainForm->UpdateImageSizeStatus(true);
    EXPECT_EQ(Panel(1), "") << "one pixel is no image";
    EXPECT_EQ(MainForm->FileSizeText, "");
    EXPECT_EQ(MainForm->ResolutionText, "");

    ShowImage(640, 480, 0);
    MainForm->UpdateImageSizeStatus(true);
    EXPECT_EQ(Panel(1), "640x480  []") << "the brackets stand without a note";

    MainForm->FileSizeText = "unknown";
    Editor()->Select(3, 4, 13, 9);
    EXPECT_EQ(Panel(1), "640x480  [unknown]  10x5") << "the selection change refreshed the panel";

    // In object mode without a region the selected object speaks; none adds nothing.
    Editor()->DeSelect();
    MainForm->CurrentTool = 1;
    MainForm->UpdateImageSizeStatus(false);
    EXPECT_EQ(Panel(1), "640x480  [unknown]");
    Editor()->AddSelObject(AddBox(10, 20, 39, 59, clRed));
    MainForm->UpdateImageSizeStatus(false);
    EXPECT_EQ(Panel(1), "640x480  [unknown]  @10,20:30x40");
}

TEST_F(EditorView, SmoothingFollowsTheOptionTheZoomAndFastObjectMoving) {
    ShowImage(64, 48, 0);
    OptionsForm->acLabeledComboBoxFilter->SetItemIndex(5);
    const double zooms[] = {99, 100, 399, 450, 498, 499};
    // Per choice ("Never", "Always", "Below 100%", "Below 200%", "Below 400%"), '+' where the
    // zoom above is filtered: "Below 400%" filters up to 498 %.
    const char* const filtered[] = {"------", "++++++", "+-----", "++----", "+++++-"};
    for (int choice = 0; choice < 5; ++choice) {
        OptionsForm->ComboBoxSmoothing->SetItemIndex(choice);
        for (int z = 0; z < 6; ++z) {
            Editor()->SetZoom(zooms[z]);
            MainForm->DoUpdateSmoothing();
            EXPECT_EQ(Editor()->ZoomFilter(), filtered[choice][z] == '+' ? rfLanczos3 : rfNone)
                << "choice " << choice << " at " << zooms[z] << " %";
        }
    }

    // "Always", in object mode: a selected object or a paint layer turns it off while
    // "Fast Object Moving" is on.
    OptionsForm->ComboBoxSmoothing->SetItemIndex(1);
    Editor()->SetZoom(100);
    MainForm->CurrentTool = 1;
    const int box = AddBox(2, 2, 20, 20, clRed);
    struct Case {
        const char* name;
        bool fast, selected, paint;
        TResampleFilter expected;
    };
    for (const Case& c : {Case{"nothing selected", true, false, false, rfLanczos3},
                          Case{"selected object", true, true, false, rfNone},
                          Case{"paint layer", true, false, true, rfNone},
                          Case{"fast moving off", false, true, true, rfLanczos3}}) {
        SCOPED_TRACE(c.name);
        OptionsForm->CheckBoxFastObjMove->SetChecked(c.fast);
        OptionsForm->ComboBoxAntiAliasWhen->SetItemIndex(0);  // "Always"
        Editor()->SetObjAntialias(false);
        Editor()->UnSelAllObjects();
        if (c.selected) Editor()->AddSelObject(box);
        MainForm->PaintLayerIndex = c.paint ? 1 : -1;
        MainForm->DoUpdateSmoothing();
        EXPECT_EQ(Editor()->ZoomFilter(), c.expected);
        EXPECT_TRUE(Editor()->ObjAntialias()) << "the objects' smoothing is decided, not forced off";
    }
    MainForm->PaintLayerIndex = -1;
}

TEST_F(EditorView, FilterIndexesOutsideTheListAreNone) {
    struct Case {
        int index;
        TResampleFilter filter;
    };
    for (const Case& c : {Case{-1, rfNone}, Case{0, rfNone}, Case{1, rfTriangle}, Case{13, rfProjectWB}, Case{14, rfNone}})
        EXPECT_EQ(MainForm->ResampleFilterFromIndex(c.index), c.filter) << c.index;
}

TEST_F(EditorView, ScreenToBitmapTruncatesThenClamps) {
    struct Probe {
        int x, y;  // client point, relative to the image's offset
        int bx, by;
        bool inside;
    };
    struct Case {
        const char* name;
        int width, height;
        double zoom;
        int viewX, viewY;
        std::vector<Probe> probes;
    };
    const Case cases[] = {
        {"small at 200 %, centred", 50, 40, 200, 0, 0,
         {{21, 9, 10, 4, true},
          {-1, 2, 0, 1, true},  // -0.5 cuts to 0: inside
          {-2, 2, 0, 1, false},
          {100, 80, 49, 39, false},
          {99, 79, 49, 39, true}}},
        {"small at 100 %", 50, 40, 100, 0, 0, {{-1, 5, 0, 5, false}, {49, 39, 49, 39, true}}},
        {"large at 50 %, scrolled", 4000, 3000, 50, 300, 100, {{10, 20, 620, 240, true}, {11, 21, 622, 242, true}}},
        {"large at 100 %, scrolled", 3000, 2000, 100, 500, 250, {{7, 3, 507, 253, true}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShowImage(c.width, c.height, 0);
        Editor()->ImageChange();
        Editor()->SetZoom(c.zoom);
        Editor()->SetViewXY(c.viewX, c.viewY);
        ASSERT_EQ(Editor()->ViewX(), c.viewX);
        ASSERT_EQ(Editor()->ViewY(), c.viewY);
        if (c.viewX == 0) {
            ASSERT_GT(Editor()->OffsetX(), 2) << "the image sits inside the client area";
        }
        for (const Probe& p : c.probes) {
            int bx = -7, by = -7;
            EXPECT_EQ(MainForm->ScreenToBitmapClamped(Editor()->OffsetX() + p.x, Editor()->OffsetY() + p.y, bx, by),
                      p.inside)
                << p.x << "," << p.y;
            EXPECT_EQ(bx, p.bx) << p.x << "," << p.y;
            EXPECT_EQ(by, p.by) << p.x << "," << p.y;
        }
    }
}

TEST_F(EditorView, PixelReadoutReadsTheImageWithItsAlpha) {
    ShowImage(8, 6, 0x0000FF);
    Editor()->ImageChange();
    Editor()->SetZoom(100);
    const int x = Editor()->XBmp2Scr(3), y = Editor()->YBmp2Scr(2);
    MainForm->UpdatePixelUnderCursor(x, y);
    EXPECT_EQ(Panel(3), "#FF0000");
    EXPECT_EQ(MainForm->LastPixelColor, clRed);

    Image()->SetAlpha(3, 2, 128);
    MainForm->UpdatePixelUnderCursor(x, y);
    EXPECT_EQ(Panel(3), "#FF0000  (128)");

    MainForm->UpdatePixelUnderCursor(Editor()->XBmp2Scr(8), y);
    EXPECT_EQ(Panel(3), "") << "right of the image";
    EXPECT_EQ(MainForm->LastPixelColor, clBtnFace);

    // Moves only store the position while the timer waits; the timer reads it. (A hover
    // move cannot be synthesised on a window that is not shown: the handler takes it.)
    const auto hover = [this](int hx, int hy) { Editor()->OnMouseMove(Editor(), TShiftState{}, hx, hy); };
    MainForm->TimerUpdatePixel->SetEnabled(false);
    hover(x + 1, y);
    EXPECT_TRUE(MainForm->TimerUpdatePixel->Enabled());
    hover(x, y);
    EXPECT_EQ(MainForm->LastEditorMouseX, x);
    MainForm->TimerUpdatePixel->Tick();
    EXPECT_FALSE(MainForm->TimerUpdatePixel->Enabled());
    EXPECT_EQ(Panel(3), "#FF0000  (128)");

    // A one-pixel image is no image: moves are ignored.
    ShowImage(1, 1, 0);
    Editor()->ImageChange();
    MainForm->TimerUpdatePixel->SetEnabled(false);
    hover(Editor()->XBmp2Scr(0), Editor()->YBmp2Scr(0));
    EXPECT_FALSE(MainForm->TimerUpdatePixel->Enabled());
}

TEST_F(EditorView, ViewDpiReplacesNonPositiveValuesBy80) {
    struct Case {
        int x, y, expectedX, expectedY;
    };
    for (const Case& c : {Case{0, -5, 80, 80}, Case{-5, 0, 80, 80}, Case{150, 200, 150, 200}}) {
        MainForm->SetViewDpi(MainForm->ImageEnView_Temp2, c.x, c.y);
        EXPECT_EQ(MainForm->ImageEnView_Temp2->DPIX(), c.expectedX);
        EXPECT_EQ(MainForm->ImageEnView_Temp2->DPIY(), c.expectedY);
        EXPECT_EQ(MainForm->ImageEnView_Temp2->IO()->Params.DPIX, c.expectedX) << "a saved file carries it";
        EXPECT_EQ(MainForm->ImageEnView_Temp2->IO()->Params.DPIY, c.expectedY);
    }
}

TEST_F(EditorView, RightButtonPansInObjectModeAndLeavesObjectsAlone) {
    ShowImage(3000, 2000, 0x808080);
    Editor()->ImageChange();
    MainForm->AutoFitCheckBox->SetChecked(false);
    MainForm->ApplyAutoFitMode();
    Editor()->SetZoom(100);
    Editor()->SetViewXY(100, 100);
    const int box = AddBox(150, 150, 400, 400, clRed);
    Editor()->AddSelObject(box);
    TRect before, after;
    Editor()->GetObjRect(box, before);
    MainForm->CurrentTool = 1;
    Editor()->SetMouseInteractVt(TIEMouseInteractVt{miObjectSelect});

    // The press lands on the selected object: only the view moves.
    uitest::MouseDown(Editor(), 200, 200, mbRight);
    EXPECT_TRUE(MainForm->ObjectInteractionSuspended);
    EXPECT_EQ(Editor()->MouseInteractVt(), TIEMouseInteractVt{});
    uitest::MouseMove(Editor(), 150, 170);
    EXPECT_EQ(Editor()->ViewX(), 150);
    EXPECT_EQ(Editor()->ViewY(), 130);
    uitest::MouseUp(Editor(), 150, 170, mbRight);
    Editor()->GetObjRect(box, after);
    EXPECT_EQ(after, before);
    EXPECT_EQ(Editor()->Cursor(), crIEViewArrow);
    EXPECT_FALSE(Editor()->MouseCapture());
    EXPECT_EQ(Editor()->MouseInteractVt(), TIEMouseInteractVt{miObjectSelect}) << "the tools come back";
}

}  // namespace
