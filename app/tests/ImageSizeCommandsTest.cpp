// The image commands that change size, canvas and colour depth: preset sizes to select and to
// resize to (with the refusal of sizes the image cannot take), the quick canvas expansion and
// its one undo step, the canvas service with every alignment on the image and the paint
// layer, the colour-depth dialog's choices, and merge-and-flatten's question.
#include "editor/tests/EditorFixture.h"

#include "app/OptionsForm.h"
#include "editor/ImagePropertiesForm.h"
#include "editor/ResizeForm.h"
#include "platform/imaging/IOParams.h"
#include "platform/imaging/ImageEnIO.h"
#include "platform/imaging/ImageEnProc.h"
#include "platform/ui/AcNumberEdit.h"
#include "platform/ui/Button.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/ColorBox.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Label.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/StatusBar.h"
#include "platform/ui/StatusPanels.h"
#include "platform/ui/TBXItem.h"
#include "platform/ui/testing/GuiTest.h"
#include "util/ui/RtColorPicker.h"
#include "util/ui/UserDlg.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>

namespace {

constexpr TRGB kRed{0, 0, 255}, kGreen{0, 255, 0}, kBlue{255, 0, 0}, kWhite{255, 255, 255};

class ImageSizeCommands : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        Editor()->Proc()->SetUndoLimit(20);
        OptionsForm->CheckBoxDontWarnResizeWithObjects->SetChecked(true);
        ResizeForm->ColorPickCombo_ResizeColor->SetActiveColor(clRed);
        ResizeForm->CheckBoxUseTransparentBackground->SetChecked(false);
    }
    // The image-properties dialog, once shown: choose runs in it, then its button closes it.
    static void AnswerProperties(bool ok, std::function<void(TImagePropertiesForm*)> choose = {}) {
        uitest::WhenModal([ok, choose](TCustomForm* form) {
            EXPECT_EQ(form, ImagePropertiesForm);
            if (choose) choose(ImagePropertiesForm);
            (ok ? ImagePropertiesForm->ButtonOk : ImagePropertiesForm->ButtonCancel)->Click();
        });
    }
    // A menu entry with that caption, as the favourite sizes' sections make them.
    TTBXItem* Entry(const char* caption) {
        item_ = std::make_unique<TTBXItem>(nullptr);
        item_->SetCaption(caption);
        return item_.get();
    }
    std::unique_ptr<TTBXItem> item_;
};

// The size is centred, truncating; a side that does not fit becomes the image's side.
TEST_F(ImageSizeCommands, APresetSelectsACentredRegion) {
    struct Case {
        const char* caption;
        int width, height, x1, y1, x2, y2;
    };
    const Case cases[] = {
        {"1024x768", 800, 600, 0, 0, 799, 599},
        {"50%", 801, 601, 200, 150, 599, 449},
        {"Select 20 x 10", 41, 31, 10, 10, 29, 19},
        {"300x20", 100, 50, 0, 15, 99, 34},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        ShowImage(c.width, c.height, 0xFFFFFF);
        MainForm->ToggleObjectSelectMode();
        ASSERT_EQ(MainForm->CurrentTool, 1);
        MainForm->SelectPresetSizeRegion(Entry(c.caption));
        EXPECT_EQ(MainForm->CurrentTool, 0) << "a preset leaves object mode";
        ASSERT_TRUE(Editor()->Selected());
        EXPECT_EQ(Editor()->SelX1(), c.x1);
        EXPECT_EQ(Editor()->SelY1(), c.y1);
        EXPECT_EQ(Editor()->SelX2(), c.x2);
        EXPECT_EQ(Editor()->SelY2(), c.y2);
    }
    Editor()->DeSelect();
    MainForm->SelectPresetSizeRegion(nullptr);
    EXPECT_FALSE(Editor()->Selected()) << "no entry, no selection";
}

TEST_F(ImageSizeCommands, APresetResizeScalesImageAndObjects) {
    ShowImage(80, 60, 0x0000FF);
    const int box = AddBox(10, 10, 20, 20, clBlue);
    MainForm->ResizePresetSizeRegion(Entry("50%"));
    EXPECT_EQ(Editor()->ImageWidth(), 40);
    EXPECT_EQ(Editor()->ImageHeight(), 30);
    EXPECT_EQ(Image()->GetPixels(20, 15), kRed);
    TRect r;
    Editor()->GetObjRect(box, r);
    EXPECT_EQ(r, TRect(5, 5, 10, 10)) << "the objects scaled with the image";
    EXPECT_EQ(Editor()->Proc()->UndoCaptions(1), "Resizing objects") << "the objects' step comes first";
    EXPECT_EQ(Editor()->Proc()->UndoPeekAt(1), ieuObject);
    EXPECT_TRUE(MainForm->Modified);

    ShowImage(80, 60, 0x0000FF);
    MainForm->ResizePresetSizeRegion(Entry("100x50"));
    EXPECT_EQ(Editor()->ImageWidth(), 100);
    EXPECT_EQ(Editor()->ImageHeight(), 50);
}

// A size below one pixel is refused with a beep, one beyond what an image may hold with a box
// that says so, before anything changes and without the question about objects; a caption
// without a size parses to 0 x 0 and is refused the same way.
TEST_F(ImageSizeCommands, AnImpossiblePresetSizeChangesNothing) {
    OptionsForm->CheckBoxDontWarnResizeWithObjects->SetChecked(false);
    for (const char* caption : {"0x480", "x", "0%", "5000%", "Resize dialog.."}) {
        SCOPED_TRACE(caption);
        const bool tooLarge = std::string(caption) == "5000%";
        if (tooLarge) uitest::ScriptMessageBoxes({mrOk});
        ShowImage(800, 600, 0x00FF00);
        const int box = AddBox(100, 100, 200, 150, clBlue);
        MainForm->ActiveRegion[0] = 10, MainForm->ActiveRegion[1] = 20;
        MainForm->ActiveRegion[2] = 300, MainForm->ActiveRegion[3] = 400;
        Editor()->Proc()->ClearAllUndo();
        const int beeps = BeepCount();
        MainForm->ResizePresetSizeRegion(Entry(caption));
        EXPECT_EQ(BeepCount(), beeps + (tooLarge ? 0 : 1));
        if (tooLarge) {
            ASSERT_FALSE(uitest::ShownMessageBoxes().empty());
            EXPECT_EQ(uitest::ShownMessageBoxes().back().Text.str().rfind(
                          "The picture was not resized: the picture would be 40000 x 30000 pixels", 0),
                      0u);
        }
        EXPECT_EQ(Editor()->ImageWidth(), 800);
        EXPECT_EQ(Editor()->ImageHeight(), 600);
        EXPECT_EQ(Image()->GetPixels(400, 300), kGreen);
        TRect r;
        Editor()->GetObjRect(box, r);
        EXPECT_EQ(r, TRect(100, 100, 200, 150));
        EXPECT_EQ(MainForm->ActiveRegion[2], 300);
        EXPECT_EQ(MainForm->ActiveRegion[3], 400);
        EXPECT_EQ(Editor()->Proc()->UndoCount(), 0);
    }
}

// 100 x 50 grows by a third of each side: 166 x 82 with the picture at (33, 16), the new
// border in the resize colour, opaque or transparent as the resize dialog says.
TEST_F(ImageSizeCommands, QuickExpandAddsAThirdAroundTheImage) {
    for (bool transparent : {false, true}) {
        SCOPED_TRACE(transparent ? "transparent" : "opaque");
        ShowImage(100, 50, 0xFF0000);
        Image()->SetPixels(0, 0, kGreen);
        Editor()->Proc()->ClearAllUndo();
        ResizeForm->CheckBoxUseTransparentBackground->SetChecked(transparent);
        MainForm->TBItemQuickExpandCanvasClick(nullptr);
        EXPECT_EQ(Editor()->ImageWidth(), 166);
        EXPECT_EQ(Editor()->ImageHeight(), 82);
        EXPECT_EQ(Image()->GetPixels(33, 16), kGreen);
        EXPECT_EQ(Image()->GetPixels(132, 65), kBlue);
        EXPECT_EQ(Image()->GetPixels(0, 0), kRed);
        EXPECT_EQ(Image()->GetAlpha(0, 0), transparent ? 0 : 255);
        EXPECT_EQ(Image()->GetAlpha(33, 16), 255);
        EXPECT_EQ(Editor()->Proc()->UndoCount(), 1) << "one step for the command";
        EXPECT_EQ(Editor()->Proc()->UndoCaptions(0), "Expanding canvas");
        EXPECT_EQ(Editor()->Proc()->UndoCanvasChange(0), TRect(-33, -16, 0, 0)) << "the objects followed once";
        EXPECT_EQ(Editor()->Background(), OptionsForm->ColorBackgroundView->Selected());
        EXPECT_TRUE(MainForm->Modified);
        EXPECT_EQ(MainForm->StatusBar->Panels()->Items(1)->Text().SubString(1, 7), "166x82 ") << "the size panel";
    }
    MainForm->DoUndo();
    EXPECT_EQ(Editor()->ImageWidth(), 100);
    EXPECT_EQ(Editor()->ImageHeight(), 50);
    EXPECT_EQ(Image()->GetPixels(0, 0), kGreen);
    EXPECT_EQ(MainForm->StatusBar->Panels()->Items(1)->Text().SubString(1, 7), "100x50 ");
}

// The objects follow after the step is stored, so that their record lands in that step and
// undo and redo move them back and forth with the canvas.
TEST_F(ImageSizeCommands, QuickExpandStoresItsStepBeforeTheObjectsFollow) {
    ShowImage(30, 30, 0xFFFFFF);
    Editor()->Proc()->ClearAllUndo();
    const int box = AddBox(2, 3, 12, 13, clBlue);
    MainForm->TBItemQuickExpandCanvasClick(nullptr);
    EXPECT_EQ(Editor()->Proc()->UndoCount(), 1);
    EXPECT_EQ(Editor()->Proc()->UndoCaptions(0), "Expanding canvas");
    EXPECT_EQ(Editor()->ImageWidth(), 50);
    TRect r;
    Editor()->GetObjRect(box, r);
    EXPECT_EQ(r, TRect(12, 13, 22, 23));
    MainForm->DoUndo();
    Editor()->GetObjRect(box, r);
    EXPECT_EQ(r, TRect(2, 3, 12, 13));
    MainForm->DoRedo();
    Editor()->GetObjRect(box, r);
    EXPECT_EQ(r, TRect(12, 13, 22, 23));
}

// With a paint layer and objects the command is still one step, and its undo puts the image,
// the paint layer and the objects back together.
TEST_F(ImageSizeCommands, QuickExpandIsOneStepThatUndoesEverything) {
    for (bool withPaint : {false, true}) {
        SCOPED_TRACE(withPaint ? "with a paint layer" : "without a paint layer");
        ShowImage(30, 15, 0xFF0000);
        Image()->SetPixels(0, 0, kGreen);
        const int box = AddBox(2, 2, 10, 8, clBlue);
        if (withPaint) {
            TIEBitmap* paint = AddPaintLayer()->Bitmap();
            paint->SetPixels(1, 1, kRed);
            paint->SetAlpha(1, 1, 200);
        }
        Editor()->Proc()->ClearAllUndo();
        MainForm->TBItemQuickExpandCanvasClick(nullptr);
        ASSERT_EQ(Editor()->Proc()->UndoCount(), 1) << "one step for the command";
        EXPECT_EQ(Editor()->Proc()->UndoCaptions(0), "Expanding canvas");
        if (withPaint) {
            EXPECT_EQ(Editor()->Layers(MainForm->PaintLayerIndex)->Bitmap()->Width(), 50);
        }
        // Where the objects' follower moves the box.
        Editor()->SetObjRect(box, TRect(12, 7, 20, 13));

        MainForm->DoUndo();
        EXPECT_EQ(Editor()->ImageWidth(), 30);
        EXPECT_EQ(Editor()->ImageHeight(), 15);
        EXPECT_EQ(Image()->GetPixels(0, 0), kGreen);
        TRect r;
        Editor()->GetObjRect(box, r);
        EXPECT_EQ(r, TRect(2, 2, 10, 8)) << "the objects are back with the image";
        if (withPaint) {
            ASSERT_LT(MainForm->PaintLayerIndex, Editor()->LayersCount());
            const TIEBitmap* paint = Editor()->Layers(MainForm->PaintLayerIndex)->Bitmap();
            EXPECT_EQ(paint->Width(), 30);
            EXPECT_EQ(paint->Height(), 15);
            EXPECT_EQ(paint->GetPixels(1, 1), kRed);
            EXPECT_EQ(paint->GetAlpha(1, 1), 200);
        }
        EXPECT_EQ(Editor()->Proc()->UndoCount(), 0) << "nothing else left to undo";
    }
}

// Every alignment places the image and the paint layer alike, in one undo step that holds
// both; the paint layer stays transparent outside its old content and is cut where the canvas
// shrinks.
TEST_F(ImageSizeCommands, CanvasAndPaintLayerFollowTheAlignment) {
    struct Case {
        TIEHAlign h;
        TIEVAlign v;
        int x, y;  // where the old top-left pixel lands in 9 x 6
    };
    const Case cases[] = {
        {iehLeft, ievTop, 0, 0},   {iehCenter, ievTop, 2, 0},   {iehRight, ievTop, 5, 0},
        {iehLeft, ievCenter, 0, 1}, {iehCenter, ievCenter, 2, 1}, {iehRight, ievCenter, 5, 1},
        {iehLeft, ievBottom, 0, 3}, {iehCenter, ievBottom, 2, 3}, {iehRight, ievBottom, 5, 3},
    };
    for (const Case& c : cases) {
        for (bool transparent : {false, true}) {
            SCOPED_TRACE(testing::Message() << int(c.h) << "/" << int(c.v) << (transparent ? " transparent" : ""));
            ShowImage(4, 3, 0xFF0000);
            Image()->SetPixels(0, 0, kGreen);
            TIEBitmap* paint = AddPaintLayer()->Bitmap();
            paint->SetPixels(3, 2, kRed);
            paint->SetAlpha(3, 2, 200);
            const int steps = Editor()->Proc()->UndoCount();
            MainForm->ResizeCanvasOfView(Editor(), 9, 6, c.h, c.v, clWhite, transparent);
            EXPECT_EQ(Editor()->ImageWidth(), 9);
            EXPECT_EQ(Image()->GetPixels(c.x, c.y), kGreen);
            EXPECT_EQ(Image()->GetPixels(c.x + 3, c.y + 2), kBlue);
            const int outsideX = c.x == 0 ? 8 : 0;
            EXPECT_EQ(Image()->GetPixels(outsideX, c.y), kWhite);
            EXPECT_EQ(Image()->GetAlpha(outsideX, c.y), transparent ? 0 : 255);
            paint = Editor()->Layers(MainForm->PaintLayerIndex)->Bitmap();
            EXPECT_EQ(paint->Width(), 9);
            EXPECT_EQ(paint->Height(), 6);
            EXPECT_EQ(paint->GetPixels(c.x + 3, c.y + 2), kRed);
            EXPECT_EQ(paint->GetAlpha(c.x + 3, c.y + 2), 200);
            EXPECT_EQ(paint->GetAlpha(c.x, c.y), 0);
            EXPECT_EQ(paint->GetAlpha(outsideX, c.y), 0);
            // One step holds both layers.
            EXPECT_EQ(Editor()->Proc()->UndoCount(), steps + 1);
            EXPECT_EQ(Editor()->Proc()->UndoCaptions(0), "Resize canvas");
            EXPECT_EQ(Editor()->Proc()->UndoPeekAt(0), ieuLayer);
            EXPECT_EQ(Editor()->LayersCurrent(), 0);
            EXPECT_EQ(Editor()->Background(), OptionsForm->ColorBackgroundView->Selected());
        }
    }

    // Shrinking right and bottom aligned keeps the bottom-right corner.
    ShowImage(4, 3, 0xFF0000);
    TIEBitmap* paint = AddPaintLayer()->Bitmap();
    paint->SetPixels(3, 2, kRed);
    paint->SetAlpha(3, 2, 255);
    paint->SetAlpha(0, 0, 255);
    MainForm->ResizePaintLayer(2, 1, iehRight, ievBottom, false);
    paint = Editor()->Layers(MainForm->PaintLayerIndex)->Bitmap();
    EXPECT_EQ(paint->Width(), 2);
    EXPECT_EQ(paint->Height(), 1);
    EXPECT_EQ(paint->GetPixels(1, 0), kRed);
    EXPECT_EQ(paint->GetAlpha(0, 0), 0);
    // Asked to fit, it is laid again at the image's size, top left.
    MainForm->ResizePaintLayer(2, 1, iehRight, ievBottom, true);
    paint = Editor()->Layers(MainForm->PaintLayerIndex)->Bitmap();
    EXPECT_EQ(paint->Width(), 4);
    EXPECT_EQ(paint->Height(), 3);
    EXPECT_EQ(paint->GetPixels(1, 0), kRed);

    // Another view changes alone and keeps the colour it was given.
    TImageEnView* scratch = MainForm->ImageEnView_Temp2;
    scratch->IEBitmap()->Allocate(2, 2);
    scratch->IEBitmap()->Fill(0x000000);
    scratch->ImageChange();
    MainForm->ResizeCanvasOfView(scratch, 4, 4, iehLeft, ievTop, clBlue, false);
    EXPECT_EQ(scratch->IEBitmap()->Width(), 4);
    EXPECT_EQ(scratch->IEBitmap()->GetPixels(3, 3), kBlue);
    EXPECT_EQ(scratch->Background(), clBlue);
    EXPECT_EQ(Editor()->Layers(MainForm->PaintLayerIndex)->Bitmap()->Width(), 4) << "the editor's paint stays";
}

// A 16 x 16 picture of 256 colours.
void ShowManyColours(TIEBitmap* image) {
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) image->SetPixels(x, y, TRGB{uint8_t(x * 16), uint8_t(y * 16), uint8_t(x * y)});
}

TEST_F(ImageSizeCommands, ColourDepthCancelledChangesNothing) {
    ShowImage(16, 16, 0);
    ShowManyColours(Image());
    MainForm->SetViewDpi(Editor(), 96, 72);
    Editor()->IO()->Params.SamplesPerPixel = 1;
    TIEBitmap before;
    before.Assign(Image());
    Editor()->Proc()->ClearAllUndo();
    AnswerProperties(false);
    MainForm->TBItemColorDepthClick(nullptr);
    const TImagePropertiesForm* dialog = ImagePropertiesForm;
    EXPECT_EQ(dialog->RadioGroupColorDepth->ItemIndex(), 0);
    EXPECT_EQ(dialog->acNumberEditDPIX->Value(), 96);
    EXPECT_EQ(dialog->acNumberEditDPIY->Value(), 72);
    EXPECT_EQ(dialog->LabelColorsUsed->Caption(), "256");
    EXPECT_EQ(dialog->RadioGroupSamplesPer->ItemIndex(), 0) << "one sample: colour mapped";
    EXPECT_TRUE(BitmapCompareXEx(Image(), &before));
    EXPECT_EQ(Editor()->Proc()->UndoCount(), 0);
    EXPECT_EQ(Editor()->DPIX(), 96);
    EXPECT_FALSE(MainForm->Modified);
}

TEST_F(ImageSizeCommands, ColourDepthChoicesConvertInOneStep) {
    struct Case {
        int choice;
        const char* name;
        std::function<void(const std::set<int>& levels, int colours, bool grey)> check;
    };
    const auto bw = [](const std::set<int>& levels, int, bool) {
        EXPECT_EQ(levels, (std::set<int>{0, 255}));
    };
    const Case cases[] = {
        {0, "No Change", [](const std::set<int>&, int colours, bool) { EXPECT_EQ(colours, 256); }},
        {1, "24 bit", [](const std::set<int>&, int colours, bool) { EXPECT_EQ(colours, 256); }},
        {2, "Specifc Color Count", [](const std::set<int>&, int colours, bool) { EXPECT_LE(colours, 4); }},
        {3, "Grayscale", [](const std::set<int>&, int, bool grey) { EXPECT_TRUE(grey); }},
        {4, "Black&White (FloydSteinberg)", bw},
        {5, "Black&White (Ordered)", bw},
        {6, "Black&White (Threshold)", bw},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShowImage(16, 16, 0);
        ShowManyColours(Image());
        Editor()->IO()->Params.SamplesPerPixel = 3;
        MainForm->SetDirty(false);
        TIEBitmap before;
        before.Assign(Image());
        Editor()->Proc()->ClearAllUndo();
        AnswerProperties(true, [&](TImagePropertiesForm* dialog) {
            EXPECT_EQ(dialog->RadioGroupSamplesPer->ItemIndex(), 1);
            EXPECT_EQ(dialog->RadioGroupColorDepth->Items()->Strings(c.choice), c.name);
            dialog->RadioGroupColorDepth->SetItemIndex(c.choice);
            dialog->acNumberEditImageColorCount->SetValue(4);
            dialog->acNumberEditDPIX->SetValue(150);
            dialog->acNumberEditDPIY->SetValue(120);
            dialog->RadioGroupSamplesPer->SetItemIndex(0);
        });
        MainForm->TBItemColorDepthClick(nullptr);
        std::set<int> levels;
        std::set<int32_t> colours;
        bool grey = true;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                const TRGB p = Image()->GetPixels(x, y);
                levels.insert({p.r, p.g, p.b});
                colours.insert(p.r | p.g << 8 | p.b << 16);
                grey = grey && p.r == p.g && p.g == p.b;
            }
        c.check(levels, int(colours.size()), grey);
        EXPECT_EQ(Image()->PixelFormat(), ie24RGB);
        EXPECT_EQ(Editor()->DPIX(), 150);
        EXPECT_EQ(Editor()->DPIY(), 120);
        EXPECT_EQ(Editor()->IO()->Params.SamplesPerPixel, 1);
        EXPECT_TRUE(MainForm->Modified);
        EXPECT_EQ(Editor()->Proc()->UndoCount(), 1);
        EXPECT_EQ(Editor()->Proc()->UndoCaptions(0), "Modifying color depth+DPI");
        MainForm->DoUndo();
        EXPECT_TRUE(BitmapCompareXEx(Image(), &before));
    }
}

// "24 bit" brings an 8-bit grey bitmap back to full colour.
TEST_F(ImageSizeCommands, TwentyFourBitsTurnsAGreyBitmapToFullColour) {
    ShowImage(4, 4, 0);
    Image()->Allocate(4, 4, ie8g);
    AnswerProperties(true, [](TImagePropertiesForm* dialog) { dialog->RadioGroupColorDepth->SetItemIndex(1); });
    MainForm->TBItemColorDepthClick(nullptr);
    EXPECT_EQ(Image()->PixelFormat(), ie24RGB);
}

// The question names what cannot be undone; "Cancel" keeps everything, and the option skips
// the question. Then the transparency is merged and the objects flattened, in that order.
TEST_F(ImageSizeCommands, MergeAndFlattenAsksFirst) {
    OptionsForm->ColorBackgroundSave->SetActiveColor(clWhite);
    ShowImage(20, 20, 0xFFFFFF);
    Image()->SetAlpha(15, 15, 0);
    AddBox(2, 2, 8, 8, clBlue);
    OptionsForm->CheckBoxDontWarnNoUndoMergeObjects->SetChecked(false);
    AnsiString title, message;
    uitest::WhenModal([&](TCustomForm* form) {
        title = form->Caption();
        message = MainForm->UserDlgMisc->Message()->Text();
        form->Close();
    });
    MainForm->TBItemMergeAlphaAndFlattenObjectsClick(nullptr);
    EXPECT_EQ(title, "Confirmation Request");
    EXPECT_EQ(message.Trim(),
              AnsiString("This action will flatten all objects into the image background,\r\n and any current objects "
                         "will become uneditable.\r\n\r\nThis action cannot be undone.  Are you sure you want to "
                         "continue?")
                  .Trim());
    EXPECT_EQ(Editor()->ObjectsCount(), 1);
    EXPECT_EQ(Image()->GetAlpha(15, 15), 0) << "the transparency stays";

    OptionsForm->CheckBoxDontWarnNoUndoMergeObjects->SetChecked(true);
    MainForm->ToggleObjectSelectMode();
    MainForm->TBItemMergeAlphaAndFlattenObjectsClick(nullptr);
    EXPECT_EQ(MainForm->CurrentTool, 0) << "the merge leaves object mode";
    EXPECT_EQ(Editor()->ObjectsCount(), 0);
    EXPECT_EQ(Image()->GetAlpha(15, 15), 255) << "the transparency was merged";
    EXPECT_TRUE(MainForm->Modified);
}

}  // namespace
