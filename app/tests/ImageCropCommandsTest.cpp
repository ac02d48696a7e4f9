// The image commands of the main window: crop to the selection (shapes, the label's "~",
// object mode, the paint layer, undo before the canvas follower), AutoCrop and the background
// selection with its spin item, the scanner toolbar's rotations and corrections, and the
// entries that hand over to the editor, each run through its registered handler.
#include "editor/tests/EditorFixture.h"

#include "app/CommandMap.h"
#include "app/OptionsForm.h"
#include "editor/ResizeForm.h"
#include "editor/SpliceForm.h"
#include "platform/ui/GroupBox.h"
#include "platform/core/Exceptions.h"
#include "platform/desktop/VirtualKeys.h"
#include "platform/imaging/IEMask.h"
#include "platform/imaging/IEPreviews.h"
#include "platform/imaging/ImageEnProc.h"
#include "platform/ui/AcNumberEdit.h"
#include "platform/ui/Button.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/MenuItem.h"
#include "platform/ui/StatusBar.h"
#include "platform/ui/StatusPanel.h"
#include "platform/ui/TBXSpinEditItem.h"
#include "platform/ui/testing/GuiTest.h"
#include "util/ui/RtColorPicker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

namespace {

constexpr int32_t kPaper = 0xFFFFFF, kInk = 0x0000FF;

class ImageCommands : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        Proc()->SetUndoLimit(10);
        Proc()->AutoUndo = true;
    }
    void TearDown() override {
        fake_->HoldKey(desktop::VK_CONTROL, false);
        EditorTest::TearDown();
    }

    TImageEnProc* Proc() { return Editor()->Proc(); }
    // Runs the entry's handler as the command map bound it.
    static void Run(const char* handler, TObject* sender = nullptr) {
        const TCommandHandler* h = CommandRegistry().FindClick(handler);
        ASSERT_NE(h, nullptr) << handler << " is not registered";
        (*h)(MainForm, sender);
    }
    // Paper with an ink block from (x1, y1) to (x2, y2), inclusive.
    void ShowBlock(int width, int height, int x1, int y1, int x2, int y2) {
        ShowImage(width, height, kPaper);
        Image()->FillRect(x1, y1, x2, y2, kInk);
        Editor()->Update();
    }
    // Right and bottom one past, as the view takes them.
    void SelectRect(int x1, int y1, int x2, int y2) {
        Editor()->SetSelectionBase(iesbBitmap);
        Editor()->Select(x1, y1, x2, y2);
    }
    std::array<int, 4> Region() {
        return {MainForm->ActiveRegion[0], MainForm->ActiveRegion[1], MainForm->ActiveRegion[2],
                MainForm->ActiveRegion[3]};
    }
    static AnsiString Status0() { return MainForm->StatusBar->Panels()->Items(0)->Text(); }
    // The canvas change the newest step holds: what the objects followed.
    TRect Record() { return Proc()->UndoCount() > 0 ? Proc()->UndoCanvasChange(0) : TRect(); }
};

// ---- crop to the selection ----------------------------------------------------------------

TEST_F(ImageCommands, CropAfterACircleSelectionKeepsTheBoundingBoxAndSelectsTheCorners) {
    ShowImage(41, 31, kPaper);
    MainForm->TBXItemSelectCircleClick(nullptr);
    Editor()->SetSelectionBase(iesbBitmap);
    Editor()->SelectEllipse(20, 15, 20, 14);
    const int x1 = Editor()->SelX1(), y1 = Editor()->SelY1();
    const int width = Editor()->SelX2() - x1 + 1, height = Editor()->SelY2() - y1 + 1;
    ASSERT_LT(width, 41);

    Run("CroptoSelectionItemClick");
    EXPECT_EQ(Editor()->ImageWidth(), width);
    EXPECT_EQ(Editor()->ImageHeight(), height);
    ASSERT_TRUE(Editor()->Selected());
    const TIEMask* mask = Editor()->SelectionMask();
    EXPECT_NE(mask->GetPixel(0, 0), 0) << "the corner outside the circle";
    EXPECT_NE(mask->GetPixel(width - 1, height - 1), 0);
    EXPECT_EQ(mask->GetPixel(width / 2, height / 2), 0) << "the circle's middle";
    EXPECT_TRUE(MainForm->Modified);
    EXPECT_EQ(Record(), Rect(x1, y1, 0, 0)) << "the crop's step holds the follower's change";
}

TEST_F(ImageCommands, ARectangleCropLeavesNothingSelectedAndTheLabelGetsOneTilde) {
    ShowBlock(30, 20, 5, 4, 14, 11);
    MainForm->TBXItemSelectNormalClick(nullptr);
    MainForm->FileSizeText = "workspace";
    SelectRect(5, 4, 15, 12);
    Run("CroptoSelectionItemClick");
    EXPECT_EQ(Editor()->ImageWidth(), 10);
    EXPECT_EQ(Editor()->ImageHeight(), 8);
    EXPECT_EQ(Image()->GetPixels(0, 0), (TRGB{0, 0, 255})) << "the block is what is left";
    EXPECT_FALSE(Editor()->Selected());
    EXPECT_EQ(MainForm->FileSizeText, "~workspace");

    SelectRect(1, 1, 5, 5);
    Run("CroptoSelectionItemClick");
    EXPECT_EQ(Editor()->ImageWidth(), 4);
    EXPECT_EQ(MainForm->FileSizeText, "~workspace");

    MainForm->FileSizeText = "";
    SelectRect(0, 0, 2, 2);
    Run("CroptoSelectionItemClick");
    EXPECT_EQ(MainForm->FileSizeText, "") << "no label, nothing to mark";
}

// The step is stored before the objects follow, they follow once (the step's record holds
// the change once), and undo brings the whole image and the objects back.
TEST_F(ImageCommands, CropStoresItsUndoStepBeforeTheFollowerRunsOnce) {
    ShowBlock(30, 20, 5, 4, 14, 11);
    Proc()->ClearAllUndo();
    const int box = AddBox(8, 9, 12, 14, clRed);
    SelectRect(5, 4, 15, 12);
    Run("CroptoSelectionItemClick");
    EXPECT_EQ(Proc()->UndoCount(), 1) << "one step for the crop";
    EXPECT_EQ(Proc()->UndoCaptions(0), "Crop");
    EXPECT_EQ(Record(), Rect(5, 4, 0, 0));
    TRect r;
    Editor()->GetObjRect(box, r);
    EXPECT_EQ(r, Rect(3, 5, 7, 10));

    Run("UndoItemClick");
    EXPECT_EQ(Editor()->ImageWidth(), 30);
    EXPECT_EQ(Editor()->ImageHeight(), 20);
    EXPECT_EQ(Image()->GetPixels(0, 0), (TRGB{255, 255, 255}));
    Editor()->GetObjRect(box, r);
    EXPECT_EQ(r, Rect(8, 9, 12, 14)) << "the object is back where it was";
}

TEST_F(ImageCommands, ThePaintLayerIsCutLikeTheImageAndUndoneWithIt) {
    ShowImage(30, 20, kPaper);
    TIELayer* paint = AddPaintLayer();
    paint->Bitmap()->SetPixels(7, 6, TRGB{0, 255, 0});
    paint->Bitmap()->SetAlpha(7, 6, 255);
    SelectRect(5, 4, 15, 12);
    const bool sync = Editor()->LayersSync;
    Run("CroptoSelectionItemClick");
    ASSERT_EQ(Editor()->LayersCount(), 2);
    TIELayer* cut = Editor()->Layers(MainForm->PaintLayerIndex);
    EXPECT_EQ(cut->Bitmap()->Width(), 10);
    EXPECT_EQ(cut->Bitmap()->Height(), 8);
    EXPECT_EQ(cut->Width(), 10);
    EXPECT_EQ(cut->Bitmap()->GetPixels(2, 2), (TRGB{0, 255, 0}));
    EXPECT_EQ(cut->Bitmap()->GetAlpha(2, 2), 255);
    EXPECT_EQ(cut->Bitmap()->GetAlpha(0, 0), 0);
    EXPECT_EQ(Editor()->LayersCurrent(), 0);
    EXPECT_EQ(Editor()->LayersSync, sync) << "synchronisation is as it was";

    Run("UndoItemClick");
    EXPECT_EQ(Editor()->ImageWidth(), 30);
    EXPECT_EQ(Editor()->Layers(MainForm->PaintLayerIndex)->Bitmap()->Width(), 30);
}

TEST_F(ImageCommands, CropInObjectModeWarnsAndCrops) {
    ShowImage(30, 20, kPaper);
    SelectRect(2, 3, 12, 13);
    MainForm->CurrentTool = 2;
    Run("CroptoSelectionItemClick");
    MainForm->CurrentTool = 0;
    EXPECT_EQ(Status0(), "WARNING: Cannot crop in Object Selection mode (click Object Mode button first).");
    EXPECT_EQ(Editor()->ImageWidth(), 10);
    EXPECT_EQ(Editor()->ImageHeight(), 10);
}

TEST_F(ImageCommands, CropWithoutASelectionSaysSoAndChangesNothing) {
    ShowImage(30, 20, kPaper);
    uitest::ScriptMessageBoxes({mrOk});
    Run("CroptoSelectionItemClick");
    ASSERT_FALSE(uitest::ShownMessageBoxes().empty());
    EXPECT_EQ(uitest::ShownMessageBoxes().back().Text, "You need to make a selection first.");
    EXPECT_EQ(Editor()->ImageWidth(), 30);
    EXPECT_EQ(Proc()->UndoCount(), 0);
    EXPECT_FALSE(MainForm->Modified);
}

// ---- AutoCrop and the background selection ---------------------------------------------------

TEST_F(ImageCommands, AutoCropCutsTheBorderAtTheToleranceOrCropsToTheSelection) {
    OptionsForm->ColorPickComboScanBed->SetActiveColor(TColor(0xF0F0F0));
    OptionsForm->acNumberEditScanBedColorTolerance->SetValue(20);
    ShowBlock(30, 20, 5, 4, 14, 11);
    Run("TBItemAutoCropClick");
    EXPECT_EQ(Editor()->ImageWidth(), 10);
    EXPECT_EQ(Editor()->ImageHeight(), 8);
    EXPECT_EQ(Proc()->UndoCount(), 1);
    EXPECT_EQ(Record(), Rect(5, 4, 0, 0));
    EXPECT_TRUE(MainForm->Modified);

    // Paper farther from the bed colour than the tolerance is content: nothing is cut.
    OptionsForm->acNumberEditScanBedColorTolerance->SetValue(10);
    ShowBlock(30, 20, 5, 4, 14, 11);
    Proc()->ClearAllUndo();
    Run("TBItemAutoCropClick");
    EXPECT_EQ(Editor()->ImageWidth(), 30);
    EXPECT_EQ(Proc()->UndoCount(), 0) << "nothing cut, nothing followed";

    // With a selection it is the crop to the selection.
    ShowBlock(30, 20, 5, 4, 14, 11);
    SelectRect(1, 2, 4, 9);
    Run("TBItemAutoCropClick");
    EXPECT_EQ(Editor()->ImageWidth(), 3);
    EXPECT_EQ(Editor()->ImageHeight(), 7);
}

TEST_F(ImageCommands, TheBackgroundSelectionStoresTheContentOnePastAndDropsAWholeImage) {
    struct Case {
        const char* name;
        int x1, y1, x2, y2;  // the ink block, inclusive
        std::array<int, 4> region;
    };
    const Case cases[] = {
        {"a block inside", 5, 4, 14, 11, {5, 4, 15, 12}},
        {"a single pixel at the corner", 29, 19, 29, 19, {29, 19, 30, 20}},
        {"ink everywhere", 0, 0, 29, 19, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShowBlock(30, 20, c.x1, c.y1, c.x2, c.y2);
        std::fill(std::begin(MainForm->ActiveRegion), std::end(MainForm->ActiveRegion), 1);
        MainForm->SelectAutoCropRect(30, TColor(kPaper));
        EXPECT_EQ(Region(), c.region);
        EXPECT_EQ(Editor()->ImageWidth(), 30) << "nothing is cut";
    }
    // Nothing but paper: no content, no region.
    ShowImage(30, 20, kPaper);
    MainForm->SelectAutoCropRect(30, TColor(kPaper));
    EXPECT_EQ(Region(), (std::array<int, 4>{0, 0, 0, 0}));
}

TEST_F(ImageCommands, TheSpinItemSelectsTheForegroundExceptAtTheFirstEditAt20) {
    TTBXSpinEditItem* spin = MainForm->TBXSpinEditItemQuickBackgroundRemove;
    EXPECT_EQ(spin->MinValue(), 20);
    EXPECT_EQ(spin->MaxValue(), 220);
    EXPECT_EQ(spin->Increment(), 2);
    EXPECT_EQ(spin->EditWidth(), 60);
    EXPECT_EQ(spin->MaxLength(), 3);
    EXPECT_EQ(spin->Hint(), "Background removal threshold");
    OptionsForm->ColorPickComboScanBed->SetActiveColor(TColor(kPaper));
    OptionsForm->acNumberEditScanBedColorTolerance->SetValue(75);
    ShowBlock(30, 20, 5, 4, 14, 11);

    const TTBXSpinValueChangeEvent handler = spin->OnValueChange;
    spin->OnValueChange = nullptr;
    spin->SetValue(20);
    spin->OnValueChange = handler;
    spin->OnBeginEdit(spin);
    EXPECT_EQ(OptionsForm->acNumberEditScanBedColorTolerance->Value(), 75);
    EXPECT_FALSE(Editor()->Selected());
    EXPECT_EQ(Region(), (std::array<int, 4>{0, 0, 0, 0}));

    spin->SetValue(41);
    EXPECT_EQ(OptionsForm->acNumberEditScanBedColorTolerance->Value(), 41);
    EXPECT_EQ(Region(), (std::array<int, 4>{5, 4, 15, 12}));
    ASSERT_TRUE(Editor()->Selected());
    EXPECT_EQ(Editor()->SelX1(), 5);
    EXPECT_EQ(Editor()->SelX2(), 14);
    EXPECT_EQ(Editor()->SelY2(), 11);
    EXPECT_EQ(MainForm->CurrentTool, 0) << "object mode is left";

    // Away from 20 an edit runs it again, without touching the option.
    MainForm->DeselectAll();
    OptionsForm->acNumberEditScanBedColorTolerance->SetValue(75);
    spin->OnBeginEdit(spin);
    EXPECT_TRUE(Editor()->Selected());
    EXPECT_EQ(OptionsForm->acNumberEditScanBedColorTolerance->Value(), 75);
}

// ---- the scanner toolbar --------------------------------------------------------------------

TEST_F(ImageCommands, RotationButtonsReadCtrlAtTheClick) {
    struct Case {
        const char* handler;
        double plain, withCtrl;
        bool crop;
    };
    const Case cases[] = {
        {"TBItemRotateLeft90Click", 90, 18, false},      {"TBItemRotateLeftBigClick", 5, 1, true},
        {"TBItemRotateLeftSmallClick", 0.1, 0.4, true},   {"TBItemRotateRightSmallClick", -0.1, -0.4, true},
        {"TBItemRotateRightBigClick", -5, -1, true},     {"TBItemRotateRight90Click", -90, -18, false},
    };
    // The entry's result equals the processor's own rotation by the expected angle.
    const auto turnsBy = [&](const char* handler, double angle, bool crop) {
        ShowBlock(21, 13, 3, 2, 9, 5);
        Run(handler);
        TIEBitmap turned;
        turned.Assign(Image());
        ShowBlock(21, 13, 3, 2, 9, 5);
        if (crop)
            Proc()->RotateAndCrop(angle, true, ierBilinear);
        else
            Proc()->Rotate(angle, true, ierBilinear, -1);
        return BitmapCompareXEx(&turned, Image());
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.handler);
        fake_->HoldKey(desktop::VK_CONTROL, false);
        EXPECT_TRUE(turnsBy(c.handler, c.plain, c.crop));
        ASSERT_TRUE(fake_->HoldKey(desktop::VK_CONTROL, true));
        EXPECT_TRUE(turnsBy(c.handler, c.withCtrl, c.crop));
    }
}

TEST_F(ImageCommands, OneClickCorrectionsStoreTheirStepAndMarkModified) {
    struct Case {
        const char* handler;
        const char* caption;
    };
    const Case cases[] = {
        {"TBItemAutoGainOffsetClick", "Gain"},
        {"TBItemAutoEnhance1Click", "Enhance"},
        {"TBItemAutoEnhance2Click", "Enhance"},
        {"TBItemAutoWhiteBalanceClick", "White balance"},
        {"TBItemInvertColorsClick", "Negative"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.handler);
        ShowBlock(9, 7, 2, 2, 5, 4);
        Image()->SetPixels(0, 0, TRGB{40, 90, 200});
        Proc()->ClearAllUndo();
        MainForm->Modified = false;
        Run(c.handler);
        EXPECT_EQ(Proc()->UndoCount(), 1);
        EXPECT_EQ(Proc()->UndoCaptions(0), c.caption);
        EXPECT_TRUE(MainForm->Modified);
    }
    ShowBlock(9, 7, 2, 2, 5, 4);
    Run("TBItemInvertColorsClick");
    EXPECT_EQ(Image()->GetPixels(0, 0), (TRGB{0, 0, 0}));
    EXPECT_EQ(Image()->GetPixels(3, 3), (TRGB{255, 255, 0}));
}

TEST_F(ImageCommands, FineRotationSelectsTheForegroundWhenAskedOrSelected) {
    OptionsForm->ColorPickComboScanBed->SetActiveColor(TColor(kPaper));
    struct Case {
        bool selectForeground, selected, runs;
    };
    for (const Case& c : {Case{false, false, false}, Case{true, false, true}, Case{false, true, true}}) {
        SCOPED_TRACE(std::to_string(c.selectForeground) + std::to_string(c.selected));
        ShowBlock(30, 20, 5, 4, 14, 11);
        MainForm->DeselectAll();
        if (c.selected) SelectRect(0, 0, 3, 3);
        OptionsForm->CheckBoxSelectForeground->SetChecked(c.selectForeground);
        AnsiString dialog;
        uitest::WhenModal([&](TCustomForm* form) {
            dialog = form->Caption();
            form->Close();
        });
        Run("TBItemDoFineRotationClick");
        EXPECT_EQ(dialog, "Rotate and Align Preview") << "the dialog came first";
        if (!c.runs) {
            EXPECT_FALSE(Editor()->Selected()) << "nothing selected the foreground";
        }
        if (c.runs) {
            EXPECT_EQ(Editor()->SelX1(), 5);
        }
    }
}

class ScriptedPreviews : public IEPreviewsDialog {
public:
    bool Execute(TImageEnProc* proc, TPreviewEffects effects, const TRect& bounds) override {
        this->proc = proc;
        this->effects = effects;
        this->bounds = bounds;
        return answer;
    }
    bool answer = false;
    TImageEnProc* proc = nullptr;
    TPreviewEffects effects;
    TRect bounds;
};

TEST_F(ImageCommands, TheImageCorrectionToolWorksOnTheEditorOverItsView) {
    ShowImage(9, 7, kPaper);
    ScriptedPreviews dialog;
    IEPreviewsDialog* previous = IESetPreviewsDialog(&dialog);
    Run("TBItemImageCorrectionToolClick");
    EXPECT_EQ(dialog.proc, Proc());
    EXPECT_FALSE(dialog.effects.Contains(peAll));
    EXPECT_TRUE(dialog.effects.Contains(peSharpen));
    const TPoint origin = Editor()->ClientToScreen(TPoint{0, 0});
    EXPECT_EQ(dialog.bounds, Rect(origin.x, origin.y, origin.x + Editor()->Width() - 3,
                                  origin.y + Editor()->Height() - 3));
    EXPECT_FALSE(MainForm->Modified) << "cancelled";
    dialog.answer = true;
    Run("TBItemImageCorrectionToolClick");
    EXPECT_TRUE(MainForm->Modified);

    // The side panel's entry opens the same tool.
    auto* adjust = dynamic_cast<TMenuItem*>(MainForm->FindComponent("TBItem_ColorAdjustGo"));
    ASSERT_NE(adjust, nullptr);
    EXPECT_EQ(adjust->Caption(), "Adjust colors and more..");
    EXPECT_TRUE(adjust->Enabled());
    dialog.proc = nullptr;
    adjust->Click();
    EXPECT_EQ(dialog.proc, Proc());
    IESetPreviewsDialog(previous);
}

// ---- entries that hand over ---------------------------------------------------------------

TEST_F(ImageCommands, ForwardingEntriesReachTheirEditorService) {
    struct Case {
        const char* handler;
        bool allSides;  // the sides the edge-effect dialog offers checked
    };
    const Case cases[] = {
        {"CroptoSelectionItemWithEffectsClick", false},
        {"ItemBorder_SpliceStyleClick", true},
    };
    ShowImage(23, 11, kPaper);
    // The resize dialog comes up with the image's size.
    uitest::WhenModal([](TCustomForm* form) {
        EXPECT_EQ(form, ResizeForm);
        EXPECT_EQ(ResizeForm->acNumberEdit_x->Value(), 23);
        EXPECT_EQ(ResizeForm->acNumberEdit_y->Value(), 11);
        ResizeForm->ButtonCancel->Click();
    });
    Run("ItemResizeImageClick");
    EXPECT_EQ(Editor()->ImageWidth(), 23);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.handler);
        Editor()->DeSelect();
        bool shown = false;
        uitest::WhenModal([&](TCustomForm* form) {
            shown = form == SpliceForm && SpliceForm->GroupBoxWhichSides->Visible();
            for (TCheckBox* side : {SpliceForm->CheckBoxEffectTopSide, SpliceForm->CheckBoxEffectBottomSide,
                                    SpliceForm->CheckBoxEffectLeftSide, SpliceForm->CheckBoxEffectRightSide})
                EXPECT_EQ(side->Checked(), c.allSides) << side->Name().str();
            SpliceForm->ButtonCancel->Click();
        });
        Run(c.handler);
        EXPECT_TRUE(shown) << "the edge-effect dialog";
        EXPECT_EQ(Editor()->ImageWidth(), 23);
    }
    // The splice border works on the whole image.
    ASSERT_TRUE(Editor()->Selected());
    EXPECT_EQ(Editor()->SelX2(), 22);

    // The editor's commands, each known by its undo step (a deskew of a straight image turns by
    // nothing, so only the mark tells).
    struct Step {
        const char* handler;
        const char* caption;
    };
    const Step steps[] = {
        {"TBItemAutoSkewClick", ""},
        {"TBItemScanEnhanceSharpenClick", "Sharpen"},
        {"TBItemScanHighPassFilterClick", "Filter"},
        {"TBItemEraseSelectionClick", "Deleting selection region"},
        {"TBItemRemoveDetailsSelectedRegionClick", "Applying effect: Remove details"},
    };
    OptionsForm->CheckBoxSelectForeground->SetChecked(false);
    for (const Step& c : steps) {
        SCOPED_TRACE(c.handler);
        ShowBlock(23, 11, 4, 3, 9, 6);
        SelectRect(2, 2, 12, 8);
        Proc()->ClearAllUndo();
        MainForm->Modified = false;
        Run(c.handler);
        if (*c.caption) {
            EXPECT_EQ(Proc()->UndoCaptions(0), c.caption);
        }
        EXPECT_TRUE(MainForm->Modified);
    }

    RecordingLauncher launcher;
    Run("TBItemBrowseWatermarkFolderClick");
    EXPECT_EQ(launcher.started, std::vector<std::string>{(MainForm->ConfigFolder + "MyClipart/").str()});

    const std::string mark = dir_.File("mark.png");
    WritePng(mark);
    MainForm->WatermarkFiles = {"a", "b", "c", mark.c_str()};
    TComponent watermark(nullptr);
    watermark.SetTag(3);
    Run("TBItem_WatermarkItemClick", &watermark);
    EXPECT_EQ(Status0(), AnsiString("Applying watermark to image: " + mark + "."));

    Run("UnselectItemClick");
    EXPECT_FALSE(Editor()->Selected());
    ShowImage(23, 11, kPaper);
    Proc()->ClearAllUndo();
    Proc()->ClearAllRedo();
    Proc()->Negative();
    Run("UndoItemClick");
    EXPECT_EQ(Image()->GetPixels(0, 0), (TRGB{255, 255, 255}));
    Run("TBItem_RedoClick");
    EXPECT_EQ(Image()->GetPixels(0, 0), (TRGB{0, 0, 0}));
}

}  // namespace
