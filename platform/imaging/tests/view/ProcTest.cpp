// The processor: the undo and redo lists shared with object snapshots, rotation, clipboard.
#include "platform/core/Streams.h"
#include "platform/graphics/Bitmap.h"
#include "platform/imaging/ImageEnProc.h"
#include "platform/ui/testing/GuiTest.h"
#include "ViewTestUtil.h"

#include <gtest/gtest.h>

#include <QtCore/QMimeData>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtGui/QImage>

#include <string>
#include <vector>

using viewtest::FillPattern;
using viewtest::ViewHost;

namespace {

// Objects of a view stand in as one number the snapshots write and read.
class TObjectsView : public TImageEnView {
public:
    using TImageEnView::TImageEnView;
    int32_t objects = 0;
    void SaveObjectsUndo(TStream* stream) override { stream->WriteBuffer(&objects, 4); }
    void LoadObjectsUndo(TStream* stream) override { stream->ReadBuffer(&objects, 4); }
};

TEST(ProcUndo, UndoRestoresTheNewestEntryAndRedoTheRedoEntry) {
    ViewHost<TObjectsView> host;
    TObjectsView* v = host.view;
    TImageEnProc* p = v->Proc();
    p->SetUndoLimit(100);
    std::vector<TIEUndoSource> saved;
    v->OnSaveUndo = TIESaveUndoEvent::FromFunction([&](TObject*, TIEUndoSource s) { saved.push_back(s); });

    v->IEBitmap()->Allocate(4, 4);
    v->IEBitmap()->Fill(clRed);
    p->SaveUndoCaptioned("Painting", ieuImage);
    v->IEBitmap()->Fill(clBlue);
    v->objects = 7;
    p->SaveUndoCaptioned("Moving objects", ieuObject);
    v->objects = 8;
    EXPECT_EQ(saved, (std::vector<TIEUndoSource>{ieuImage, ieuObject}));
    ASSERT_EQ(p->UndoCount(), 2);
    EXPECT_EQ(p->UndoCaptions(0), AnsiString("Moving objects"));
    EXPECT_EQ(p->UndoPeekAt(0), ieuObject);
    EXPECT_EQ(p->UndoPeekAt(1), ieuImage);
    EXPECT_EQ(p->UndoPeekAt(5), ieuUnknown);

    // The editor's order: save a redo entry like the undo entry, undo, drop the undo entry.
    p->SaveRedoCaptioned(p->UndoCaptions(0), p->UndoPeekAt(0));
    EXPECT_EQ(p->Undo(), AnsiString("Moving objects"));
    EXPECT_EQ(v->objects, 7);
    EXPECT_EQ(v->IEBitmap()->GetPixels(0, 0), (TRGB{255, 0, 0})) << "an object entry leaves the image alone";
    p->ClearUndo();
    EXPECT_EQ(p->Undo(), AnsiString("Painting"));
    EXPECT_EQ(v->IEBitmap()->GetPixels(0, 0), (TRGB{0, 0, 255}));
    p->ClearUndo();
    EXPECT_EQ(p->Undo(), AnsiString()) << "nothing left";

    EXPECT_EQ(p->Redo(), AnsiString("Moving objects"));
    EXPECT_EQ(v->objects, 8);
    EXPECT_EQ(p->RedoCount(), 1) << "redo keeps its entry until ClearRedo";
    p->ClearRedo();
    EXPECT_EQ(p->RedoCount(), 0);
}

TEST(ProcUndo, TheLimitDropsTheOldestAndObjectEntriesCanBeFoundAndRemoved) {
    ViewHost<TObjectsView> host;
    TImageEnProc* p = host.view->Proc();
    host.view->IEBitmap()->Allocate(2, 2);
    EXPECT_EQ(p->UndoLimit(), 1);
    p->SaveUndoCaptioned("a");
    p->SaveUndoCaptioned("b");
    EXPECT_EQ(p->UndoCount(), 1);
    EXPECT_EQ(p->UndoCaptions(0), AnsiString("b"));

    p->SetUndoLimit(100);
    for (int i = 0; i < 120; ++i) p->SaveUndoCaptioned(AnsiString(std::to_string(i).c_str()), i % 3 ? ieuImage : ieuObject);
    EXPECT_EQ(p->UndoCount(), 100);
    EXPECT_EQ(p->UndoCaptions(0), AnsiString("119"));
    EXPECT_EQ(p->UndoCaptions(99), AnsiString("20"));
    EXPECT_EQ(p->FindUndoSource(ieuObject), 2) << "117 is the newest object entry";
    p->ClearUndoAt(2);
    EXPECT_EQ(p->UndoCaptions(2), AnsiString("116"));
    p->SetUndoLimit(3);
    EXPECT_EQ(p->UndoCount(), 3);
    p->ClearAllUndo();
    EXPECT_EQ(p->UndoCount(), 0);
}

TEST(ProcUndo, LayerAndSelectionEntriesRestoreThem) {
    ViewHost<> host;
    TImageEnView* v = host.view;
    TImageEnProc* p = v->Proc();
    p->SetUndoLimit(10);
    FillPattern(v->IEBitmap(), 20, 20);
    v->SetSelectionBase(iesbBitmap);
    v->Select(2, 3, 9, 8);
    p->SaveUndo(ieuSelection);
    p->SaveUndo(ieuLayer);
    v->LayersAdd();
    v->DeSelect();
    p->UndoAt(0);
    EXPECT_EQ(v->LayersCount(), 1);
    p->UndoAt(1);
    EXPECT_EQ(v->SelX1(), 2);
    EXPECT_EQ(v->SelY2(), 7);
}

// Each kind of step, undone or redone, puts back what it holds and leaves the rest as it is:
// the picture (layer 0), the paint layer above it, the objects and the selection.
TEST(ProcUndo, EachSourceRestoresWhatItHoldsAndNothingElse) {
    struct Case {
        TIEUndoSource source;
        bool image, paint, objects, selection;
    };
    const Case cases[] = {
        {ieuImage, true, false, false, false},          {ieuLayer, true, true, false, false},
        {ieuFullLayer, true, true, false, false},       {ieuObject, false, false, true, false},
        {ieuObjectsAndLayers, true, true, true, false}, {ieuSelection, false, false, false, true},
    };
    for (const bool redo : {false, true})
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(redo ? "redo " : "undo ") + std::to_string(int(c.source)));
            ViewHost<TObjectsView> host;
            TObjectsView* v = host.view;
            TImageEnProc* p = v->Proc();
            p->SetUndoLimit(100);
            FillPattern(v->IEBitmap(), 9, 7);
            v->LayersAdd();
            TIELayer* paint = v->Layers(1);
            paint->Bitmap()->Fill(clLime);
            paint->Bitmap()->AlphaChannel()->Fill(100);
            paint->Operation = ielMul;
            v->SetLayersCurrent(0);
            v->objects = 1;
            v->SetSelectionBase(iesbBitmap);
            v->Select(1, 1, 4, 4);
            TIEBitmap image, paintPixels;
            image.Assign(v->IEBitmap());
            paintPixels.Assign(paint->Bitmap());

            if (redo) p->SaveRedoCaptioned("Step", c.source);
            else p->SaveUndoCaptioned("Step", c.source);
            v->IEBitmap()->Fill(clRed);
            paint->Bitmap()->Fill(clBlue);
            paint->Bitmap()->AlphaChannel()->Fill(255);
            paint->Operation = ielScreen;
            paint->PosX = 2;
            v->objects = 2;
            v->Select(2, 2, 6, 6);
            EXPECT_EQ(redo ? p->Redo() : p->Undo(), AnsiString("Step"));

            ASSERT_EQ(v->LayersCount(), 2);
            EXPECT_EQ(BitmapCompareXEx(v->Layers(0)->Bitmap(), &image), c.image);
            paint = v->Layers(1);
            EXPECT_EQ(BitmapCompareXEx(paint->Bitmap(), &paintPixels, true), c.paint);
            EXPECT_EQ(paint->Operation, c.paint ? ielMul : ielScreen);
            EXPECT_EQ(paint->PosX, c.paint ? 0 : 2);
            EXPECT_EQ(v->objects, c.objects ? 1 : 2);
            if (c.paint) {
                EXPECT_FALSE(v->Selected()) << "a layer step drops the selection";
            } else {
                EXPECT_EQ(v->SelX1(), c.selection ? 1 : 2);
                EXPECT_EQ(v->SelY2(), c.selection ? 3 : 5);
            }
        }
}

// ---- rotation -------------------------------------------------------------------------------

struct RightAngle {
    double angle;
    int w, h;
    // Where source pixel (x, y) of a w x h picture lands.
    int (*nx)(int x, int y, int w, int h);
    int (*ny)(int x, int y, int w, int h);
};

TEST(ProcRotate, RightAnglesMoveEveryPixelExactly) {
    const RightAngle cases[] = {
        {90, 7, 3, [](int, int y, int, int) { return y; }, [](int x, int, int w, int) { return w - 1 - x; }},
        {-90, 7, 3, [](int, int y, int, int h) { return h - 1 - y; }, [](int x, int, int, int) { return x; }},
        {180, 9, 1, [](int x, int, int w, int) { return w - 1 - x; }, [](int, int y, int, int h) { return h - 1 - y; }},
        {450, 1, 33, [](int, int y, int, int) { return y; }, [](int x, int, int w, int) { return w - 1 - x; }},
    };
    for (const RightAngle& c : cases) {
        TIEBitmap src, bmp;
        FillPattern(&src, c.w, c.h);
        src.SetAlpha(0, 0, 10);
        bmp.Assign(&src);
        TImageEnProc proc(nullptr);
        proc.SetAttachedIEBitmap(&bmp);
        proc.AutoUndo = false;
        proc.Rotate(c.angle, true, ierFast, -1);
        const bool quarter = int(c.angle) % 180 != 0;
        ASSERT_EQ(bmp.Width(), quarter ? c.h : c.w) << c.angle;
        ASSERT_EQ(bmp.Height(), quarter ? c.w : c.h) << c.angle;
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x) {
                const int tx = c.nx(x, y, c.w, c.h), ty = c.ny(x, y, c.w, c.h);
                ASSERT_EQ(bmp.GetPixels(tx, ty), src.GetPixels(x, y)) << c.angle << " at " << x << "," << y;
                ASSERT_EQ(bmp.GetAlpha(tx, ty), src.GetAlpha(x, y));
            }
    }
}

// A turned square: the picture grows to hold it, the new corners are transparent with -1 and
// filled with the colour otherwise; the look is checked against a reference picture.
TEST(ProcRotate, FreeAnglesGrowThePictureAndFillTheCorners) {
    TIEBitmap bmp;
    bmp.Allocate(24, 16);
    bmp.Fill(clWhite);
    bmp.FillRect(0, 0, 11, 15, clNavy);
    bmp.FillRect(3, 3, 20, 5, clRed);
    TImageEnProc proc(nullptr);
    proc.SetAttachedIEBitmap(&bmp);
    proc.AutoUndo = false;
    TIEBitmap coloured;
    coloured.Assign(&bmp);

    proc.Rotate(30, true, ierBilinear, -1);
    EXPECT_EQ(bmp.Width(), 29);   // ceil(24 cos 30 + 16 sin 30)
    EXPECT_EQ(bmp.Height(), 26);  // ceil(24 sin 30 + 16 cos 30)
    EXPECT_EQ(bmp.GetAlpha(0, 0), 0);
    EXPECT_EQ(bmp.GetAlpha(14, 13), 255);

    proc.SetAttachedIEBitmap(&coloured);
    proc.Rotate(30, true, ierBilinear, clLime);
    EXPECT_EQ(coloured.GetPixels(0, 0), (TRGB{0, 255, 0}));
    EXPECT_FALSE(coloured.HasAlphaChannel() && !coloured.AlphaChannel()->Full);
    TBitmap shown;
    coloured.CopyToTBitmap(&shown);
    shown.SetPixelFormat(pf32bit);
    EXPECT_TRUE(uitest::MatchesReferencePicture(shown, viewtest::Reference("rotate30.png"), 24, 4));
}

TEST(ProcRotate, AutoUndoSavesTheImageFirst) {
    ViewHost<> host;
    TImageEnView* v = host.view;
    FillPattern(v->IEBitmap(), 5, 3);
    v->Proc()->Rotate(90);
    EXPECT_EQ(v->IEBitmap()->Width(), 3);
    ASSERT_EQ(v->Proc()->UndoCount(), 1);
    v->Proc()->Undo();
    EXPECT_EQ(v->IEBitmap()->Width(), 5);
}

// ---- clipboard ------------------------------------------------------------------------------

TEST(ProcClipboard, ImagesGoThroughTheClipboardWithTheirAlpha) {
    ViewHost<> host;
    TImageEnView* v = host.view;
    FillPattern(v->IEBitmap(), 6, 5);
    v->IEBitmap()->SetAlpha(2, 2, 40);
    ASSERT_TRUE(v->Proc()->CopyToClipboard(true));
    EXPECT_TRUE(TImageEnProc::IsClipboardAvailable());
    TIEBitmap original;
    original.Assign(v->IEBitmap());
    v->IEBitmap()->Allocate(1, 1);
    ASSERT_TRUE(v->Proc()->PasteFromClipboard());
    EXPECT_TRUE(BitmapCompareXEx(v->IEBitmap(), &original));
    EXPECT_EQ(v->Proc()->UndoCount(), 1) << "the paste can be undone";

    v->SetSelectionBase(iesbBitmap);
    v->Select(1, 1, 4, 3);
    ASSERT_TRUE(v->Proc()->SelCopyToClip(false));
    TIEBitmap part;
    ASSERT_TRUE(IEGetClipboardImage(&part));
    EXPECT_EQ(part.Width(), 3);
    EXPECT_EQ(part.Height(), 2);
    EXPECT_EQ(part.GetPixels(0, 0), original.GetPixels(1, 1));
}

// The formats without alpha take the opaque picture given beside the image (cut to the
// selection for a region); the image itself keeps its colours and alpha.
TEST(ProcClipboard, FormatsWithoutAlphaCarryTheOpaquePicture) {
    ViewHost<> host;
    TImageEnView* v = host.view;
    FillPattern(v->IEBitmap(), 6, 5);
    v->IEBitmap()->SetAlpha(3, 2, 128);
    TIEBitmap opaque;
    opaque.Allocate(6, 5, ie24RGB);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 6; ++x) opaque.SetPixels(x, y, TRGB{uint8_t(10 * x), uint8_t(10 * y), 200});
    const auto bmpPixel = [](int x, int y) {
        const QImage bmp = QImage::fromData(QGuiApplication::clipboard()->mimeData()->data("image/bmp"), "BMP");
        return bmp.isNull() ? QRgb(0) : bmp.pixel(x, y);
    };

    ASSERT_TRUE(v->Proc()->CopyToClipboard(true, &opaque));
    EXPECT_EQ(bmpPixel(3, 2), qRgb(200, 20, 30));
    TIEBitmap pasted;
    ASSERT_TRUE(IEGetClipboardImage(&pasted));
    EXPECT_EQ(pasted.GetPixels(3, 2), v->IEBitmap()->GetPixels(3, 2));
    EXPECT_EQ(pasted.GetAlpha(3, 2), 128);

    v->SetSelectionBase(iesbBitmap);
    v->Select(2, 1, 5, 4);
    ASSERT_TRUE(v->Proc()->SelCopyToClip(true, &opaque));
    EXPECT_EQ(bmpPixel(1, 1), qRgb(200, 20, 30)) << "the same pixel, cut with the selection";
}

TEST(ProcClipboard, ASelectionCopiedWithAlphaIsTransparentOutsideTheEllipse) {
    ViewHost<> host;
    TImageEnView* v = host.view;
    FillPattern(v->IEBitmap(), 33, 9);
    v->SetSelectionBase(iesbBitmap);
    v->SelectEllipse(16, 4, 31, 9);
    const TIEMask* mask = v->SelectionMask();
    const int x1 = v->SelX1(), y1 = v->SelY1();
    ASSERT_TRUE(v->Proc()->SelCopyToClip(true));
    TIEBitmap part;
    ASSERT_TRUE(IEGetClipboardImage(&part));
    ASSERT_EQ(part.Width(), v->SelX2() - x1 + 1);
    ASSERT_EQ(part.Height(), v->SelY2() - y1 + 1);
    int outside = 0;
    for (int y = 0; y < part.Height(); ++y)
        for (int x = 0; x < part.Width(); ++x) {
            const bool in = mask->GetPixel(x1 + x, y1 + y) != 0;
            outside += !in;
            ASSERT_EQ(part.GetAlpha(x, y), in ? 255 : 0) << x << "," << y;
            if (in) {
                ASSERT_EQ(part.GetPixels(x, y), v->IEBitmap()->GetPixels(x1 + x, y1 + y));
            }
        }
    EXPECT_GT(outside, 0) << "the corners of the box lie outside the ellipse";
}

}  // namespace
