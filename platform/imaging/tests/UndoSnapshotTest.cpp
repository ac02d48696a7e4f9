// The processor's undo entries on a bitmap of its own: compact snapshots that come back byte
// for byte, and the canvas change kept with each entry.
#include "platform/imaging/ImageEnProc.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

enum class Alpha { none, opaque, stored };

// Rows from top to bottom: noise (which deflate cannot shrink) for the first noisyRows,
// then flat runs.
void FillMixed(TIEBitmap& b, int w, int h, TIEPixelFormat pf, int noisyRows, Alpha alpha, unsigned seed) {
    b.Allocate(w, h, pf);
    b.RemoveAlphaChannel();
    std::mt19937 rng(seed);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const bool noisy = y < noisyRows;
            b.SetPixels(x, y, noisy ? TRGB{uint8_t(rng()), uint8_t(rng()), uint8_t(rng())}
                                    : TRGB{uint8_t(x / 5), 200, uint8_t(y)});
            if (alpha == Alpha::stored) b.SetAlpha(x, y, noisy ? uint8_t(rng()) : uint8_t(x * 7));
        }
    if (alpha == Alpha::opaque) b.AlphaChannel();
}

TEST(UndoSnapshot, RestoresTheImageByteForByte) {
    struct Case {
        int w, h;
        TIEPixelFormat pf;
        int noisyRows;
        Alpha alpha;
    };
    const Case cases[] = {
        {1, 1, ie24RGB, 1, Alpha::none},     {7, 9, ie24RGB, 9, Alpha::stored},  {9, 7, ie8g, 3, Alpha::none},
        {33, 33, ie24RGB, 0, Alpha::opaque}, {33, 40, ie24RGB, 17, Alpha::stored}, {33, 1, ie8g, 0, Alpha::stored},
        {1, 33, ie24RGB, 20, Alpha::none},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h) + (c.pf == ie8g ? " grey" : " colour") +
                     " alpha " + std::to_string(int(c.alpha)));
        TIEBitmap bmp, original;
        FillMixed(bmp, c.w, c.h, c.pf, c.noisyRows, c.alpha, unsigned(c.w * 100 + c.h));
        original.Assign(&bmp);
        TImageEnProc p(nullptr);
        p.SetAttachedIEBitmap(&bmp);
        p.SaveUndoCaptioned("Painting");

        // Anything else in its place: another size, format and alpha.
        FillMixed(bmp, c.w + 3, c.h + 2, c.pf == ie8g ? ie24RGB : ie8g, 2,
                  c.alpha == Alpha::none ? Alpha::stored : Alpha::none, 1);
        EXPECT_EQ(p.Undo(), AnsiString("Painting"));
        ASSERT_EQ(bmp.Width(), c.w);
        ASSERT_EQ(bmp.Height(), c.h);
        ASSERT_EQ(bmp.PixelFormat(), c.pf);
        EXPECT_TRUE(BitmapCompareXEx(&bmp, &original, true));
        ASSERT_EQ(bmp.HasAlphaChannel(), c.alpha != Alpha::none);
        if (c.alpha != Alpha::none) {
            EXPECT_EQ(bmp.AlphaChannelOrNull()->Full, c.alpha == Alpha::opaque);
        }

        // A redo entry holds the same kind of snapshot.
        p.SaveRedoCaptioned("Painting");
        bmp.Fill(0);
        EXPECT_EQ(p.Redo(), AnsiString("Painting"));
        EXPECT_TRUE(BitmapCompareXEx(&bmp, &original, true));
    }
}

TEST(UndoSnapshot, AnEmptyImageComesBackEmpty) {
    TIEBitmap bmp;
    TImageEnProc p(nullptr);
    p.SetAttachedIEBitmap(&bmp);
    p.SaveUndo();
    bmp.Allocate(5, 5);
    p.Undo();
    EXPECT_TRUE(bmp.IsEmpty());
}

TEST(UndoSnapshot, FlatPicturesAreKeptFarBelowTheirRawSize) {
    TIEBitmap bmp;
    FillMixed(bmp, 640, 480, ie24RGB, 0, Alpha::stored, 2);
    TImageEnProc p(nullptr);
    p.SetAttachedIEBitmap(&bmp);
    p.SetUndoLimit(10);
    for (int i = 0; i < 10; ++i) p.SaveUndo();
    EXPECT_LT(p.UndoBytes(), size_t(640 * 480 * 4) * 10 / 10) << "ten steps in less than one raw picture";
}

// A new step forks the history: what could be redone goes. A redo's own save keeps the rest.
TEST(UndoSnapshot, ANewStepDropsTheRedoListButARedoKeepsIt) {
    TIEBitmap bmp(3, 3);
    TImageEnProc p(nullptr);
    p.SetAttachedIEBitmap(&bmp);
    p.SetUndoLimit(10);
    p.SaveRedoCaptioned("first");
    p.SaveRedoCaptioned("second");
    p.SaveUndoCaptioned("second", ieuImage, true);
    EXPECT_EQ(p.RedoCount(), 2) << "a redo saves its step and keeps the list";
    p.SaveUndoCaptioned("Adding Border");
    EXPECT_EQ(p.RedoCount(), 0);
    EXPECT_EQ(p.UndoCount(), 2);
}

TEST(UndoCanvasChange, AddsUpOnEntryZeroAndGoesWithItsEntry) {
    TIEBitmap bmp(3, 3);
    TImageEnProc p(nullptr);
    p.SetAttachedIEBitmap(&bmp);
    p.SetUndoLimit(3);
    EXPECT_EQ(p.UndoCanvasChange(0), TRect()) << "no entry";
    p.AddUndoCanvasChange(Rect(1, 1, 1, 1));
    EXPECT_EQ(p.UndoCount(), 0) << "adding without an entry does nothing";

    p.SaveUndoCaptioned("a");
    EXPECT_EQ(p.UndoCanvasChange(0), TRect()) << "all 0 by default";
    // A deluxe border: each ring records its own growth on the same step.
    p.AddUndoCanvasChange(Rect(-10, -10, 10, 10));
    p.AddUndoCanvasChange(Rect(-2, -3, 4, 5));
    EXPECT_EQ(p.UndoCanvasChange(0), Rect(-12, -13, 14, 15));

    p.SaveUndoCaptioned("b");
    p.SetUndoCanvasChange(0, Rect(5, 0, 0, -5));
    EXPECT_EQ(p.UndoCanvasChange(1), Rect(-12, -13, 14, 15)) << "a new snapshot leaves the older records alone";
    bmp.Allocate(8, 8);
    p.Undo();
    p.UndoAt(1);
    EXPECT_EQ(p.UndoCanvasChange(0), Rect(5, 0, 0, -5)) << "restores leave the records alone";
    EXPECT_EQ(p.UndoCanvasChange(1), Rect(-12, -13, 14, 15));

    p.SaveUndoCaptioned("c");
    p.SaveUndoCaptioned("d");
    ASSERT_EQ(p.UndoCount(), 3) << "the limit dropped a";
    EXPECT_EQ(p.UndoCaptions(2), AnsiString("b"));
    EXPECT_EQ(p.UndoCanvasChange(2), Rect(5, 0, 0, -5));
    p.ClearUndo();
    p.ClearUndo();
    EXPECT_EQ(p.UndoCaptions(0), AnsiString("b"));
    EXPECT_EQ(p.UndoCanvasChange(0), Rect(5, 0, 0, -5));
    p.ClearUndo();
    EXPECT_EQ(p.UndoCanvasChange(0), TRect()) << "it went with its entry";

    // The redo side: the entry an undo saves takes over the record of the entry it stands for.
    p.SaveUndoCaptioned("e");
    p.AddUndoCanvasChange(Rect(0, 0, 0, 40));
    p.SaveRedoCaptioned(p.UndoCaptions(0), p.UndoPeekAt(0));
    p.SetRedoCanvasChange(0, p.UndoCanvasChange(0));
    p.Undo();
    p.ClearUndo();
    EXPECT_EQ(p.RedoCanvasChange(0), Rect(0, 0, 0, 40));
    p.SetRedoCanvasChange(4, Rect(1, 1, 1, 1));
    EXPECT_EQ(p.RedoCanvasChange(4), TRect()) << "outside the list nothing is set";
    p.ClearRedo();
    EXPECT_EQ(p.RedoCanvasChange(0), TRect());
}

}  // namespace
