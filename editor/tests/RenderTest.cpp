// The flattened render and what stands around it: the three flags on an image with
// transparent corners and an object across one, a paint layer in "Mul", flattening into the
// image, the slow-render tip with the tick count pinned, the orphan sweep of a screenshot
// folder, and the caption object found, removed and undone.
#include "editor/OrphanObjectFiles.h"
#include "editor/tests/EditorFixture.h"

#include "app/OptionsForm.h"
#include "platform/core/Clock.h"
#include "platform/imaging/IERowSource.h"
#include "platform/imaging/ImageEnIO.h"
#include "platform/imaging/ImageEnProc.h"
#include "platform/system/Trash.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/Form.h"
#include "platform/ui/TBXItem.h"
#include "platform/ui/Timer.h"
#include "platform/ui/testing/GuiTest.h"
#include "util/ui/RtColorPicker.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <utility>

namespace {

constexpr TRGB kRed{0, 0, 255}, kBlue{255, 0, 0}, kGreen{0, 255, 0}, kWhite{255, 255, 255};

class Render : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        OptionsForm->ColorBackgroundSave->SetActiveColor(clWhite);
        OptionsForm->CheckBoxUseGdiPlus->SetChecked(false);
        OptionsForm->CheckBoxDontWarnSlowNonGdiSave->SetChecked(false);
    }
    void TearDown() override {
        ClearTestClock();
        EditorTest::TearDown();
    }
    // 40 x 30 red with transparent 8 x 8 corners top left and bottom right, a blue box across
    // the top rows (through the top-left corner) and a green dot of paint in the middle.
    void ShowCornersFixture() {
        ShowImage(40, 30, 0x0000FF);
        TIEBitmap* alpha = Image()->AlphaChannel();
        alpha->Fill(255);
        alpha->FillRect(0, 0, 7, 7, 0);
        alpha->FillRect(32, 22, 39, 29, 0);
        alpha->Full = false;
        const int box = AddBox(0, 2, 39, 5, clBlue);
        Editor()->SetObjPenColor(box, clBlue);
        Editor()->SetObjBrushColor(box, clBlue);
        Editor()->SetObjBrushStyle(box, bsSolid);
        TIELayer* paint = AddPaintLayer();
        paint->Bitmap()->FillRect(18, 18, 21, 21, 0x00FF00);
        paint->Bitmap()->AlphaChannel()->FillRect(18, 18, 21, 21, 255);
    }
    TIEBitmap* RenderWith(bool noObjects, bool flattenFirst, bool alphaFromObjects) {
        return MainForm->RenderFlattenedView(clWhite, noObjects, flattenFirst, alphaFromObjects)->IEBitmap();
    }
};

TEST_F(Render, TheFlagsDecideObjectsPaintAndTransparency) {
    struct Case {
        const char* name;
        bool noObjects, flattenFirst, alphaFromObjects;
        TRGB boxInCorner;
        uint8_t boxInCornerAlpha;
        TRGB cornerBelowBox;
        uint8_t cornerAlpha;
        TRGB paintDot;
    };
    const Case cases[] = {
        {"plain", false, false, false, kBlue, 255, kRed, 0, kGreen},
        {"flattenFirst", false, true, false, kBlue, 255, kWhite, 255, kGreen},
        {"alphaFromObjects", false, false, true, kBlue, 255, kRed, 0, kGreen},
        {"noObjects", true, false, false, kRed, 0, kRed, 0, kRed},
    };
    Editor()->IO()->Params.DPIX = Editor()->IO()->Params.DPIY = 150;
    MainForm->ImageEnVectVect->LayerAnchored = true;
    OptionsForm->CheckBoxObjAntialias->SetChecked(true);
    Editor()->SetObjAntialias(false);
    Editor()->SetDrawsWithoutAntialias(false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShowCornersFixture();
        TIEBitmap* r = RenderWith(c.noObjects, c.flattenFirst, c.alphaFromObjects);
        ASSERT_EQ(r->Width(), 40);
        ASSERT_EQ(r->Height(), 30);
        EXPECT_EQ(r->GetPixels(3, 3), c.boxInCorner);
        EXPECT_EQ(r->GetAlpha(3, 3), c.boxInCornerAlpha);
        EXPECT_EQ(r->GetPixels(3, 7), c.cornerBelowBox);
        EXPECT_EQ(r->GetAlpha(3, 7), c.cornerAlpha);
        EXPECT_EQ(r->GetAlpha(36, 26), c.cornerAlpha) << "the other corner";
        EXPECT_EQ(r->GetPixels(20, 3), c.noObjects ? kRed : kBlue);
        EXPECT_EQ(r->GetPixels(19, 19), c.paintDot);
        EXPECT_EQ(r->GetAlpha(19, 19), 255);
        EXPECT_EQ(r->GetPixels(10, 12), kRed);
        // The editor keeps its layers and objects.
        EXPECT_EQ(Editor()->ObjectsCount(), 1);
        EXPECT_EQ(Editor()->LayersCount(), 2);
        EXPECT_EQ(Image()->GetAlpha(3, 3), 0);
    }
    EXPECT_EQ(MainForm->ImageEnVectVect->DPIY(), 150);  // the editor's save parameters came along
    EXPECT_FALSE(MainForm->ImageEnVectVect->LayerAnchored) << "the objects lie on the image";
    EXPECT_TRUE(MainForm->ImageEnVectVect->ObjAntialias()) << "the saving quality";
    EXPECT_FALSE(Editor()->ObjAntialias()) << "an editor drawing at full quality is left as it is";

    // An editor that draws without anti-aliasing gets the saving quality first and its fast
    // drawing back later; the target never keeps the mark.
    MainForm->ImageEnVectVect->SetDrawsWithoutAntialias(true);
    Editor()->SetDrawsWithoutAntialias(true);
    MainForm->TimerUpdateSmoothing->SetEnabled(false);
    RenderWith(false, false, false);
    EXPECT_TRUE(Editor()->ObjAntialias());
    EXPECT_FALSE(Editor()->DrawsWithoutAntialias());
    EXPECT_TRUE(MainForm->TimerUpdateSmoothing->Enabled()) << "the fast drawing comes back with the smoothing";
    EXPECT_FALSE(MainForm->ImageEnVectVect->DrawsWithoutAntialias());
    // The paint layer current (the paint tool) is set aside and the tool restored after.
    MainForm->CurrentTool = 7;
    MainForm->PaintLayerIndex = 1;
    Editor()->SetLayersCurrent(1);
    MainForm->PaintPrepared = false;
    RenderWith(false, false, false);
    EXPECT_EQ(Editor()->LayersCurrent(), 1);
    EXPECT_TRUE(MainForm->PaintPrepared) << "the brush is loaded again";
    MainForm->CurrentTool = 0;
}

// A file is written from the picture made a band of rows at a time: every row of every band
// is the row of the picture rendered whole, whatever the objects that cross the bands (a
// shadow reaching into the next band, a highlight, a bitmap zoomed far past the picture, a
// line whose ends lie far outside, text, a blend) and whatever the band's height.
TEST_F(Render, APictureMadeInBandsIsThePictureRenderedWhole) {
    const int w = 97, h = 83;
    ShowImage(w, h, 0);
    PaintPattern(0, 0, w - 1, h - 1);
    TIEBitmap* alpha = Image()->AlphaChannel();
    alpha->Fill(255);
    alpha->FillRect(60, 10, 96, 40, 90);
    alpha->Full = false;
    OptionsForm->CheckBoxObjAntialias->SetChecked(true);

    const int shadowed = AddBox(10, 5, 40, 31, clBlue);
    Editor()->SetObjBrushStyle(shadowed, bsSolid);
    Editor()->SetObjBrushColor(shadowed, clYellow);
    TIEVSoftShadow* shadow = Editor()->GetObjSoftShadow(shadowed);
    shadow->Enabled = true;
    shadow->Radius = 4;
    shadow->OffsetX = 3;
    shadow->OffsetY = 6;
    const int ellipse = Editor()->AddNewObject(iekELLIPSE, TRect(50, 20, 90, 70), clRed);
    Editor()->SetObjPenWidth(ellipse, 3);
    const int line = Editor()->AddNewObject(iekLINE, TRect(-4000, -3000, 96, 82), clGreen);
    Editor()->SetObjEndShape(line, iesOUTARROW);
    const int highlight = AddBox(5, 40, 60, 60, clYellow);
    Editor()->SetObjBoxHighLight(highlight, true);
    const int memo = AddMemo(20, 45, 80, 78);
    Editor()->SetObjTransparency(memo, 160);
    Editor()->SetObjFontHeight(memo, 19);
    const int blend = AddBox(30, 30, 70, 50, clFuchsia);
    Editor()->SetObjBrushStyle(blend, bsSolid);
    Editor()->SetObjBrushColor(blend, clFuchsia);
    Editor()->SetObjBlendOperation(blend, ielMul);
    TIEBitmap small;
    small.Allocate(5, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 5; ++x) small.SetPixels(x, y, Pattern(x * 40, y * 50));
    const int zoomed = Editor()->AddNewObject(iekBITMAP, TRect(84, -500, 200, 700), clBlack);
    Editor()->SetObjBitmap(zoomed, &small);
    const int framed = Editor()->AddNewObject(iekBITMAP, TRect(70, 3, 90, 17), clBlack);
    Editor()->SetObjBitmap(framed, &small);
    Editor()->SetObjBitmapBorder(framed, true);
    const int poly = Editor()->AddNewObject(iekPOLYLINE, TRect(0, 0, 90, 80), clNavy);
    const TPoint points[] = {{0, 0}, {90, 20}, {10, 50}, {80, 80}};
    Editor()->SetObjPolylinePoints(poly, points);
    TIELayer* paint = AddPaintLayer();
    paint->Bitmap()->FillRect(3, 60, 50, 75, 0x00FF00);
    paint->Bitmap()->AlphaChannel()->FillRect(3, 60, 50, 75, 128);
    paint->Operation = ielMul;

    for (bool flattenFirst : {false, true}) {
        TIEBitmap whole;
        whole.Assign(MainForm->RenderFlattenedView(clWhite, false, flattenFirst, false)->IEBitmap());
        const bool transparent = !flattenFirst;
        for (int bandRows : {1, 7, 33, h}) {
            SCOPED_TRACE(std::string(flattenFirst ? "flattened" : "translucent") + ", bands of " +
                         std::to_string(bandRows));
            MainForm->RenderBandBytes = size_t(bandRows) * size_t(w) * 4;
            std::unique_ptr<TIERowSource> rows = MainForm->FlattenedRows(clWhite, false, flattenFirst);
            ASSERT_EQ(rows->BandRows(), bandRows);
            ASSERT_EQ(rows->Transparent(), transparent);
            int wrong = 0;
            for (int top = 0; top < h; top += bandRows) {
                const int bottom = std::min(h, top + bandRows);
                rows->Band(top, bottom);
                for (int y = top; y < bottom; ++y) {
                    if (std::memcmp(rows->Row(y), whole.Scanline(y), size_t(w) * 3) != 0) ++wrong;
                    if (transparent &&
                        std::memcmp(rows->AlphaRow(y), whole.AlphaChannel()->Scanline(y), size_t(w)) != 0)
                        ++wrong;
                }
            }
            EXPECT_EQ(wrong, 0);
        }
    }
    MainForm->RenderBandBytes = size_t(32) << 20;
    EXPECT_EQ(Editor()->ObjectsCount(), 9);
}

// Nothing to draw and nothing to flatten: the rows are the editor's own, nothing is copied.
TEST_F(Render, AnImageWithoutObjectsIsWrittenFromItsOwnRows) {
    ShowImage(21, 13, 0x336699);
    std::unique_ptr<TIERowSource> rows = MainForm->FlattenedRows(clWhite, false, false);
    rows->Band(0, 13);
    EXPECT_EQ(rows->Row(5), std::as_const(*Image()).Scanline(5));
    EXPECT_FALSE(rows->Transparent());
}

TEST_F(Render, APaintLayerInMulMultipliesOntoTheImage) {
    ShowImage(16, 12, 0);
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 16; ++x) Image()->SetPixels(x, y, TRGB{uint8_t(x * 16), uint8_t(y * 20), 200});
    TIELayer* paint = AddPaintLayer();
    paint->Bitmap()->Fill(0x3264C8);  // B 50, G 100, R 200 in 0x00BBGGRR
    paint->Bitmap()->AlphaChannel()->Fill(255);
    paint->Operation = ielMul;
    TIEBitmap* r = RenderWith(false, false, false);
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 16; ++x) {
            const TRGB s = paint->Bitmap()->GetPixels(x, y), d = Image()->GetPixels(x, y);
            const TRGB want{uint8_t(s.b * d.b / 255), uint8_t(s.g * d.g / 255), uint8_t(s.r * d.r / 255)};
            ASSERT_EQ(r->GetPixels(x, y), want) << x << "," << y;
        }
}

// The hidden alpha-merge test shows the render in place without touching undo or the
// modified mark; the layers stay.
TEST_F(Render, TheAlphaMergeTestShowsTheRenderInPlace) {
    ShowImage(16, 12, 0x808080);
    TIELayer* paint = AddPaintLayer();
    paint->Bitmap()->Fill(0x3264C8);
    paint->Bitmap()->AlphaChannel()->Fill(255);
    paint->Operation = ielMul;
    const TRGB want = RenderWith(false, false, false)->GetPixels(5, 5);
    const int undo = Editor()->Proc()->UndoCount();
    MainForm->Modified = false;
    MainForm->TBItemDebugTestAlphaMergeClick(nullptr);
    EXPECT_EQ(Image()->GetPixels(5, 5), want);
    EXPECT_NE(Image()->GetPixels(5, 5), (TRGB{128, 128, 128}));
    EXPECT_EQ(Editor()->Proc()->UndoCount(), undo);
    EXPECT_FALSE(MainForm->Modified);
    EXPECT_EQ(Editor()->LayersCount(), 2);
}

TEST_F(Render, FlatteningBurnsObjectsAndPaintIntoTheImage) {
    ShowCornersFixture();
    MainForm->FlattenObjects();
    EXPECT_EQ(Editor()->ObjectsCount(), 0);
    EXPECT_EQ(MainForm->PaintLayerIndex, -1);
    EXPECT_EQ(MainForm->BackgroundObjectIndex, -1);
    EXPECT_EQ(Editor()->LayersCount(), 1);
    EXPECT_FALSE(MainForm->HasObjectsOrPaint());
    EXPECT_EQ(Image()->GetPixels(20, 3), kBlue);
    EXPECT_EQ(Image()->GetPixels(19, 19), kGreen);
    EXPECT_EQ(Image()->GetAlpha(3, 3), 255);
    EXPECT_EQ(Image()->GetAlpha(3, 7), 0) << "transparency stays";
    EXPECT_TRUE(MainForm->Modified);
    EXPECT_EQ(MainForm->TBItem_CursorObject->ImageIndex(), MainForm->CommandImageIndex("TBItem_CursorObjectClick")) << "the select button shows no objects";
}

// The menu command asks first (the answer "no" keeps everything) unless told not to ask; the
// alpha merge stores one step of its own.
TEST_F(Render, TheFlattenCommandAsksFirst) {
    ShowCornersFixture();
    OptionsForm->CheckBoxDontWarnNoUndoMergeObjects->SetChecked(false);
    AnsiString text;
    uitest::WhenModal([&](TCustomForm* form) {
        text = form->Caption();
        form->Close();
    });
    MainForm->TBItemFlattenObjectsClick(nullptr);
    EXPECT_EQ(text, "Confirmation Request");
    EXPECT_EQ(Editor()->ObjectsCount(), 1);
    EXPECT_EQ(MainForm->PaintLayerIndex, 1);

    OptionsForm->CheckBoxDontWarnNoUndoMergeObjects->SetChecked(true);
    MainForm->TBItemFlattenObjectsClick(nullptr);
    EXPECT_EQ(Editor()->ObjectsCount(), 0);
    EXPECT_EQ(MainForm->PaintLayerIndex, -1);

    // The merge leaves the command's one step, which brings the transparency back.
    Editor()->Proc()->SetUndoLimit(10);
    Editor()->Proc()->ClearAllUndo();
    MainForm->ShadowAdded = true;
    MainForm->TBItemMergeAlphaClick(nullptr);
    EXPECT_EQ(Editor()->Proc()->UndoCount(), 1);
    EXPECT_EQ(Editor()->Proc()->UndoCaptions(0), "Merging alpha transparency");
    EXPECT_FALSE(Image()->HasAlphaChannel());
    EXPECT_FALSE(MainForm->ShadowAdded);
    MainForm->DoUndo();
    EXPECT_EQ(Image()->GetAlpha(3, 7), 0);
}

// The tip follows a render of more than 3 seconds on a translucent image only, unless the
// option or the not-again box says no.
TEST_F(Render, ASlowRenderOfATranslucentImageShowsTheTip) {
    struct Case {
        const char* name;
        bool translucent, gdiPlus, dontWarn, shown;
        uint64_t ms;
    };
    const Case cases[] = {
        {"opaque", false, false, false, false, 4000}, {"translucent", true, false, false, true, 4000},
        {"fast", true, false, false, false, 3000},    {"gdiPlus", true, true, false, false, 4000},
        {"dontWarn", true, false, true, false, 4000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShowImage(20, 10, 0x0000FF);
        if (c.translucent) Image()->SetAlpha(1, 1, 100);
        AddBox(2, 2, 8, 6, clBlue);
        OptionsForm->CheckBoxUseGdiPlus->SetChecked(c.gdiPlus);
        OptionsForm->CheckBoxDontWarnSlowNonGdiSave->SetChecked(c.dontWarn);
        SetTestTicks(1000);
        Editor()->OnBeforeDrawObject = TIEDrawObjectEvent::FromFunction(
            [&](TObject*, int, TBitmap*, TRect, bool, bool&) { SetTestTicks(1000 + c.ms); });
        AnsiString title;
        if (c.shown)
            uitest::WhenModal([&](TCustomForm* form) {
                title = form->Caption();
                form->Close();
            });
        RenderWith(false, false, false);
        Editor()->OnBeforeDrawObject = nullptr;
        EXPECT_EQ(title, c.shown ? "Pictavo Slow File Save Tip" : "");
    }
}

TEST_F(Render, OnlyObjectFilesWithoutTheirImageGoToTheTrash) {
    namespace fs = std::filesystem;
    const std::string folder = dir_.Path();
    for (const char* name : {"a.png", "a.png.objects", "b.png.objects", "c.JPG", "c.JPG.objects", "d.png.OBJECTS"})
        ScratchDir::Write(dir_.File(name), "x");
    fs::create_directory(dir_.File("x.objects"));
    RemoveOrphanObjectFilesIn((folder + "/").c_str());
    for (const char* kept : {"a.png", "a.png.objects", "c.JPG.objects", "d.png.OBJECTS", "x.objects"})
        EXPECT_TRUE(fs::exists(dir_.File(kept))) << kept;
    EXPECT_FALSE(fs::exists(dir_.File("b.png.objects")));
    EXPECT_TRUE(fs::exists(std::string(GetTrashFolder().c_str()) + "/files/b.png.objects"));

    ScratchDir::Write(dir_.File("e.png.objects"), "x");
    MainForm->ScreenshotPath = (folder + "/").c_str();
    MainForm->RemoveOrphanObjectFiles();
    EXPECT_FALSE(fs::exists(dir_.File("e.png.objects"))) << "the screenshot folder's";
}

class Caption : public EditorTest {
protected:
    // 30 x 20 grey with a white band from row 14 down, a caption over it and a box above.
    int ShowCaptioned(int top = 14) {
        ShowImage(30, 20, 0x808080);
        Image()->FillRect(0, top, 29, 19, 0xFFFFFF);
        box_ = AddBox(3, 3, 9, 9, clRed);
        const int caption = Editor()->AddNewObject(iekMEMO, TRect(0, top, 29, 19), clBlack);
        Editor()->SetObjText(caption, "the caption");
        Editor()->SetObjName(caption, "caption");
        Editor()->Proc()->ClearAllUndo();
        Editor()->ObjUndoMode = ieumShared;  // as the program sets it up
        Editor()->Proc()->SetUndoLimit(100);
        Editor()->ObjAutoUndo = true;
        return caption;
    }
    int box_ = -1;
};

TEST_F(Caption, ABottomCaptionIsFoundAndRemovedWithItsUniformBand) {
    const int caption = ShowCaptioned();
    EXPECT_EQ(MainForm->FindCaptionObject(), caption);
    EXPECT_EQ(MainForm->GetCaptionObjectText(-1), "the caption");
    EXPECT_EQ(MainForm->GetCaptionObjectText(box_), "");

    ASSERT_TRUE(MainForm->RemoveCaptionObject(-1));
    EXPECT_EQ(Editor()->ObjectsCount(), 1);
    EXPECT_EQ(Image()->Height(), 14) << "rows 0 to top - 1 stay";
    EXPECT_EQ(Image()->Width(), 30);
    EXPECT_EQ(Editor()->Proc()->UndoCanvasChange(0), Rect(0, 0, 0, -5)) << "the objects followed the cut";
    EXPECT_TRUE(MainForm->Modified);
    EXPECT_EQ(MainForm->FindCaptionObject(), -1);
    EXPECT_FALSE(MainForm->RemoveCaptionObject(-1));

    // Undo brings back the rows first, then the text box; the other object stays put.
    TRect before;
    Editor()->GetObjRect(box_, before);
    ASSERT_EQ(Editor()->Proc()->UndoCount(), 2);
    EXPECT_EQ(Editor()->Proc()->Undo(), "Crop");
    Editor()->Proc()->ClearUndo();
    EXPECT_EQ(Image()->Height(), 20);
    EXPECT_EQ(Image()->GetPixels(5, 17), (TRGB{255, 255, 255}));
    EXPECT_EQ(Editor()->ObjectsCount(), 1);
    EXPECT_EQ(Editor()->Proc()->Undo(), "Caption object removal");
    EXPECT_EQ(Editor()->ObjectsCount(), 2);
    TRect after;
    Editor()->GetObjRect(box_, after);
    EXPECT_EQ(after, before);
}

TEST_F(Caption, ABandWithAnOddPixelKeepsTheImageSize) {
    ShowCaptioned();
    Image()->SetPixels(25, 18, TRGB{0, 0, 0});
    ASSERT_TRUE(MainForm->RemoveCaptionObject(-1));
    EXPECT_EQ(Image()->Height(), 20);
    EXPECT_EQ(Editor()->ObjectsCount(), 1);
    for (int i = 0; i < Editor()->Proc()->UndoCount(); ++i)
        EXPECT_EQ(Editor()->Proc()->UndoCanvasChange(i), TRect()) << "nothing followed";
}

TEST_F(Caption, OnlyAFullWidthTextBoxReachingTheBottomIsACaption) {
    ShowImage(30, 20, 0x808080);
    const int top = Editor()->AddNewObject(iekMEMO, TRect(0, 0, 29, 5), clBlack);
    EXPECT_EQ(MainForm->FindCaptionObject(), -1) << "a caption at the top";
    Editor()->AddNewObject(iekMEMO, TRect(1, 14, 29, 19), clBlack);
    Editor()->AddNewObject(iekBOX, TRect(0, 14, 29, 19), clBlack);
    EXPECT_EQ(MainForm->FindCaptionObject(), -1) << "not full width, or not a text box";
    const int low = Editor()->AddNewObject(iekMEMO, TRect(29, 19, -2, 12), clBlack);
    const int high = Editor()->AddNewObject(iekMEMO, TRect(0, 10, 35, 25), clBlack);
    EXPECT_EQ(MainForm->FindCaptionObject(), std::max(low, high)) << "the highest handle";
    (void)top;
}

}  // namespace
