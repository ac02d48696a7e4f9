// The image view: coordinate conversions, what a paint shows, the order of the paint hooks,
// drawing outside a paint, and layers.
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"
#include "platform/imaging/IOParams.h"
#include "platform/imaging/ImageEnView.h"
#include "platform/ui/qt/UiPrivate.h"
#include "platform/ui/testing/GuiTest.h"
#include "ViewTestUtil.h"

#include <gtest/gtest.h>

#include <QtCore/QTimer>

#include <cstdlib>
#include <malloc.h>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

using viewtest::FillPattern;
using viewtest::ViewHost;

namespace {

// ---- conversions ----------------------------------------------------------------------------

struct GeometryCase {
    const char* name;
    double zoom;
    int imageW, imageH;
    int viewX, viewY;
    int layerX, layerY;       // layer 1's position
    int layerW, layerShownW;  // its bitmap width and shown width
};

void PrintTo(const GeometryCase& c, std::ostream* os) { *os << c.name; }

class Geometry : public ::testing::TestWithParam<GeometryCase> {};

// A screen pixel shows the bitmap pixel whose screen span holds it, and at zoom 100 % or more
// a bitmap pixel's first screen pixel converts back to that bitmap pixel.
TEST_P(Geometry, ConversionsAgreeWithEachOther) {
    const GeometryCase& c = GetParam();
    ViewHost<> host(80, 60);
    TImageEnView* v = host.view;
    FillPattern(v->IEBitmap(), c.imageW, c.imageH);
    v->ImageChange();
    v->SetZoom(c.zoom);
    v->SetViewXY(c.viewX, c.viewY);
    auto* overlay = new TIEBitmap(c.layerW, c.layerW);
    v->LayersAdd(overlay);
    TIELayer* l = v->Layers(1);
    l->PosX = c.layerX, l->PosY = c.layerY;
    l->SetWidth(c.layerShownW), l->SetHeight(c.layerShownW);

    for (int s = -5; s < 90; ++s) {
        const int bx = v->XScr2Bmp(s), by = v->YScr2Bmp(s);
        EXPECT_LE(v->XBmp2Scr(bx), s) << "screen x " << s;
        EXPECT_GT(v->XBmp2Scr(bx + 1), s) << "screen x " << s;
        EXPECT_LE(v->YBmp2Scr(by), s) << "screen y " << s;
        EXPECT_GT(v->YBmp2Scr(by + 1), s) << "screen y " << s;
        const int lx = l->ConvXScr2Bmp(s);
        EXPECT_LE(l->ConvXBmp2Scr(lx), s) << "layer, screen x " << s;
        EXPECT_GT(l->ConvXBmp2Scr(lx + 1), s) << "layer, screen x " << s;
    }
    const bool magnified = c.zoom * c.layerShownW / c.layerW >= 100;
    for (int b = -3; b < 40; ++b) {
        if (c.zoom >= 100) {
            EXPECT_EQ(v->XScr2Bmp(v->XBmp2Scr(b)), b);
            EXPECT_EQ(v->YScr2Bmp(v->YBmp2Scr(b)), b);
        }
        if (magnified) {
            EXPECT_EQ(l->ConvXScr2Bmp(l->ConvXBmp2Scr(b)), b);
            EXPECT_EQ(l->ConvYScr2Bmp(l->ConvYBmp2Scr(b)), b);
        }
    }
    // The layer's origin sits on layer 0's pixel grid where its position says.
    EXPECT_EQ(l->ConvXBmp2Scr(0), v->XBmp2Scr(c.layerX));
    EXPECT_EQ(l->ClientAreaBox().Left, v->XBmp2Scr(c.layerX));
    EXPECT_EQ(l->ClientAreaBox().Right, v->XBmp2Scr(c.layerX + c.layerShownW));
}

INSTANTIATE_TEST_SUITE_P(
    View, Geometry,
    ::testing::Values(GeometryCase{"actual_size", 100, 200, 150, 0, 0, 5, 7, 20, 20},
                      GeometryCase{"scrolled", 100, 200, 150, 37, 11, 5, 7, 20, 20},
                      GeometryCase{"double", 200, 200, 150, 13, 9, 3, 4, 9, 9},
                      GeometryCase{"odd_zoom", 137, 120, 90, 21, 5, 11, 2, 33, 33},
                      GeometryCase{"third", 33, 600, 400, 7, 3, 40, 30, 90, 90},
                      GeometryCase{"centred_small", 150, 20, 10, 0, 0, 2, 1, 7, 7},
                      GeometryCase{"resized_layer", 100, 200, 150, 0, 0, 10, 10, 9, 27},
                      GeometryCase{"shrunk_layer", 250, 200, 150, 30, 30, 7, 3, 33, 11}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ViewGeometry, SmallImageIsCentredAndScrollingIsClamped) {
    ViewHost<> host(80, 60);
    TImageEnView* v = host.view;
    FillPattern(v->IEBitmap(), 20, 10);
    v->ImageChange();
    EXPECT_EQ(v->XBmp2Scr(0), 30);
    EXPECT_EQ(v->YBmp2Scr(0), 25);
    v->SetViewXY(5, 5);
    EXPECT_EQ(v->ViewX(), 0) << "nothing to scroll";

    FillPattern(v->IEBitmap(), 200, 100);
    v->ImageChange();
    v->SetViewXY(1000, -4);
    EXPECT_EQ(v->ViewX(), 120);
    EXPECT_EQ(v->ViewY(), 0);
    EXPECT_EQ(v->XBmp2Scr(120), 0);
}

TEST(ViewGeometry, ScrollBarsAppearWhenTheImageOverflowsAndTakeTheirRoom) {
    ViewHost<> host(80, 60, true, ssBoth);
    TImageEnView* v = host.view;
    FillPattern(v->IEBitmap(), 70, 50);
    v->ImageChange();
    EXPECT_EQ(v->ClientWidth(), 80) << "it fits: no bars";
    FillPattern(v->IEBitmap(), 200, 40);
    v->ImageChange();
    EXPECT_EQ(v->ClientWidth(), 80);
    const int bar = 60 - v->ClientHeight();
    EXPECT_GT(bar, 5) << "a horizontal bar only";
    v->SetViewXY(500, 0);
    EXPECT_EQ(v->ViewX(), 200 - 80);
    ASSERT_LT(40, 60 - bar);
    FillPattern(v->IEBitmap(), 200, 60 - bar + 4);
    v->ImageChange();
    EXPECT_EQ(v->ClientWidth(), 80 - bar) << "the horizontal bar made the height overflow: both bars";
    EXPECT_EQ(v->MaxViewX(), 200 - v->ClientWidth());
    v->SetScrollBars(ssNone);
    EXPECT_EQ(v->ClientHeight(), 60);
}

TEST(ViewGeometry, FitsToOneSideToTheSelectionAndDrawsAtTheZoom) {
    ViewHost<> host(80, 60);
    TImageEnView* v = host.view;
    FillPattern(v->IEBitmap(), 20, 10);
    v->ImageChange();
    v->FitToWidth();
    EXPECT_DOUBLE_EQ(v->Zoom(), 400);
    v->FitToHeight();
    EXPECT_DOUBLE_EQ(v->Zoom(), 600);

    v->ZoomSelection();
    EXPECT_DOUBLE_EQ(v->Zoom(), 600) << "nothing selected";
    v->SetSelectionBase(iesbBitmap);
    v->Select(10, 2, 14, 5);  // 4 x 3 pixels
    v->ZoomSelection();
    EXPECT_DOUBLE_EQ(v->Zoom(), 2000);
    EXPECT_EQ(v->XBmp2Scr(12), 40) << "scrolled to the selection's middle";

    v->SetZoom(250);
    TIEBitmap zoomed;
    v->DrawZoomedImage(&zoomed);
    EXPECT_EQ(zoomed.Width(), v->ExtentX());
    EXPECT_EQ(zoomed.Width(), 50);
    EXPECT_EQ(zoomed.Height(), 25);
    EXPECT_EQ(v->IEBitmap()->Width(), 20) << "the image itself stays";
}

TEST(ViewGeometry, ZoomAtKeepsThePointUnderTheMouse) {
    ViewHost<> host(80, 60);
    TImageEnView* v = host.view;
    FillPattern(v->IEBitmap(), 400, 300);
    v->ImageChange();
    v->SetViewXY(100, 50);
    std::vector<int> changes;
    v->OnViewChange = TIEViewChangeEvent::FromFunction([&](TObject*, int c) { changes.push_back(c); });
    const int bx = v->XScr2Bmp(30), by = v->YScr2Bmp(20);
    v->ZoomAt(30, 20, 250);
    EXPECT_DOUBLE_EQ(v->Zoom(), 250);
    EXPECT_NEAR(v->XScr2Bmp(30), bx, 1);
    EXPECT_NEAR(v->YScr2Bmp(20), by, 1);
    EXPECT_EQ(changes, std::vector<int>{ievcZoom});
}

// ---- painting -------------------------------------------------------------------------------

TColor ColorOf(TRGB p) { return TColor(RGB(p.r, p.g, p.b)); }

struct ShownView : ::testing::Test {
    // The host's view placed at (left, top), width x height, showing a 90 x 70 pattern.
    static TImageEnView* PatternView(ViewHost<>& host, int left, int top, int width, int height) {
        TImageEnView* v = host.view;
        v->SetBounds(left, top, width, height);
        FillPattern(v->IEBitmap(), 90, 70);
        v->ImageChange();
        return v;
    }
    // The picture's pixel under screen pixel (x, y) of the view.
    static TColor PictureAt(TImageEnView* v, int x, int y) {
        return ColorOf(v->IEBitmap()->GetPixels(v->XScr2Bmp(x), v->YScr2Bmp(y)));
    }
    void Show(TImageEnView* v) {
        v->Parent()->Show();
        v->Update();
        uitest::ProcessEvents();
    }
    static TColor Shown(TImageEnView* v, int x, int y) {
        TBitmap shot;
        uitest::GrabControl(v, &shot);
        return shot.GetPixel(x, y);
    }
};

int Channel(TColor c, int shift) { return (ColorToRGB(c) >> shift) & 0xFF; }

// Bitmaps whose rows need no padding (width a multiple of 4) end with their last pixel at
// the end of the allocation: a copy that reads past a row's last pixel reads past the block.
struct PaintZoomCase {
    double zoom;
    int viewX, viewY;
    int bitmapWidth = 90, bitmapHeight = 70;
};
void PrintTo(const PaintZoomCase& c, std::ostream* os) {
    *os << c.bitmapWidth << "x" << c.bitmapHeight << " at " << c.zoom << "% from " << c.viewX << "," << c.viewY;
}

class PaintAtZoom : public ShownView, public ::testing::WithParamInterface<PaintZoomCase> {};

// Every screen pixel over the image shows the bitmap pixel the conversions name.
TEST_P(PaintAtZoom, ScreenPixelsShowTheConvertedBitmapPixels) {
    const PaintZoomCase& c = GetParam();
    ViewHost<> host(61, 47);
    TImageEnView* v = host.view;
    FillPattern(v->IEBitmap(), c.bitmapWidth, c.bitmapHeight);
    v->ImageChange();
    v->SetBackground(clFuchsia);
    v->SetZoom(c.zoom);
    v->SetViewXY(c.viewX, c.viewY);
    Show(v);
    TBitmap shot;
    uitest::GrabControl(v, &shot);
    for (int y = 0; y < 47; ++y)
        for (int x = 0; x < 61; ++x) {
            const int bx = v->XScr2Bmp(x), by = v->YScr2Bmp(y);
            const bool inside = bx >= 0 && by >= 0 && bx < c.bitmapWidth && by < c.bitmapHeight;
            const TColor want = inside ? ColorOf(v->IEBitmap()->GetPixels(bx, by)) : clFuchsia;
            ASSERT_EQ(shot.GetPixel(x, y), want) << "screen (" << x << ", " << y << ")";
        }
}

INSTANTIATE_TEST_SUITE_P(View, PaintAtZoom,
                         ::testing::Values(PaintZoomCase{100, 7, 9}, PaintZoomCase{300, 40, 33},
                                           PaintZoomCase{33, 0, 0}, PaintZoomCase{175, 3, 100},
                                           PaintZoomCase{300, 0, 0, 4, 3}, PaintZoomCase{700, 0, 0, 8, 5},
                                           PaintZoomCase{250, 0, 0, 1, 1}));

// A fine checkerboard shrunk to half: the zoom filter averages it to grey, and with the
// delayed filter the first paints after a zoom pick pixels until the delay has run out.
TEST_F(ShownView, ZoomFilterSmoothsAndTheDelayedOneWaits) {
    ViewHost<> host(40, 40);
    TImageEnView* v = host.view;
    TIEBitmap* b = v->IEBitmap();
    b->Allocate(60, 60);
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 60; ++x) b->SetPixels(x, y, (x + y) % 2 ? TRGB{255, 255, 255} : TRGB{0, 0, 0});
    v->ImageChange();
    v->SetZoom(50);
    v->SetZoomFilter(rfBilinear);
    Show(v);
    const TColor smooth = Shown(v, 20, 20);
    EXPECT_NEAR(Channel(smooth, 0), 128, 40) << "averaged";

    v->SetDelayZoomFilter(true);
    v->SetZoom(51);
    EXPECT_TRUE(v->DelayZoomRunning());
    v->Update();
    uitest::ProcessEvents();
    const int picked = Channel(Shown(v, 20, 20), 0);
    EXPECT_TRUE(picked == 0 || picked == 255) << "picked while the delay runs: " << picked;
    ASSERT_TRUE(uitest::WaitUntil([&] { return !v->DelayZoomRunning(); }));
    ASSERT_TRUE(uitest::WaitUntil([&] {
        const int c = Channel(Shown(v, 20, 20), 0);
        return c > 40 && c < 215;
    })) << "smoothed once the delay ran out";
}

// Records the paint pipeline: each layer reaches the back buffer before its hook, all hooks
// run inside PaintToEx, and what PaintToEx leaves in the buffer is what the window shows.
class TRecordingView : public TImageEnView {
public:
    using TImageEnView::TImageEnView;
    std::vector<std::string> calls;
    std::vector<TRGB> seenAtHook;
    void PaintToEx(TIEBitmap* bitmap, uint8_t** rows, const TRect* r, bool bg, bool gadgets) override {
        calls.push_back("PaintToEx begin");
        TImageEnView::PaintToEx(bitmap, rows, r, bg, gadgets);
        bitmap->SetPixels(1, 1, TRGB{0, 255, 0});  // drawn after every layer
        calls.push_back("PaintToEx end");
    }

protected:
    void Paint() override {
        calls.push_back("Paint");
        TImageEnView::Paint();
    }
    void AfterDrawLayer(int layer, TIEBitmap* bitmap, const TRect& rect) override {
        calls.push_back("AfterDrawLayer " + std::to_string(layer) + " at " + std::to_string(rect.Left));
        seenAtHook.push_back(bitmap->GetPixels(rect.Left, rect.Top));
    }
};

TEST_F(ShownView, HooksRunInPaintOrderAndTheBufferIsShown) {
    ViewHost<TRecordingView> host(40, 30);
    TRecordingView* v = host.view;
    v->IEBitmap()->Allocate(40, 30);
    v->IEBitmap()->Fill(clBlue);
    auto* top = new TIEBitmap(5, 5);
    top->Fill(clRed);
    v->LayersAdd(top);
    v->Layers(1)->PosX = 10;
    v->ImageChange();
    Show(v);
    v->calls.clear();
    v->seenAtHook.clear();
    v->Update();
    uitest::ProcessEvents();
    EXPECT_EQ(v->calls, (std::vector<std::string>{"Paint", "PaintToEx begin", "AfterDrawLayer 0 at 0",
                                                  "AfterDrawLayer 1 at 10", "PaintToEx end"}));
    ASSERT_EQ(v->seenAtHook.size(), 2u);
    EXPECT_EQ(v->seenAtHook[0], (TRGB{255, 0, 0})) << "layer 0 (blue) was in the buffer at its hook";
    EXPECT_EQ(v->seenAtHook[1], (TRGB{0, 0, 255})) << "layer 1 (red) was in the buffer at its hook";
    EXPECT_EQ(Shown(v, 1, 1), clLime);
    EXPECT_EQ(Shown(v, 10, 0), clRed);
}

TEST_F(ShownView, NotDrawnTwiceOutsidePaintRestoresAndAPaintComposesAgain) {
    ViewHost<> host(40, 30);
    TImageEnView* v = host.view;
    FillPattern(v->IEBitmap(), 40, 30);
    v->ImageChange();
    Show(v);
    TBitmap before, once, twice, repainted;
    uitest::GrabControl(v, &before);
    TCanvas* c = v->Canvas();
    c->Pen()->SetMode(pmNot);
    c->Brush()->SetStyle(bsClear);
    c->Rectangle(5, 5, 20, 15);
    uitest::ProcessEvents();
    uitest::GrabControl(v, &once);
    const TColor was = before.GetPixel(5, 5);
    EXPECT_EQ(once.GetPixel(5, 5), TColor(ColorToRGB(was) ^ 0xFFFFFF)) << "the rubber band shows";
    c->Rectangle(5, 5, 20, 15);
    uitest::ProcessEvents();
    uitest::GrabControl(v, &twice);
    EXPECT_EQ(twice.GetPixel(5, 5), was) << "drawn again, it is gone";

    c->Rectangle(5, 5, 20, 15);
    v->Update();
    uitest::ProcessEvents();
    uitest::GrabControl(v, &repainted);
    EXPECT_EQ(repainted.GetPixel(5, 5), was) << "a paint composes the picture from the buffer";
}

// The window takes each frame straight from the back buffer: what it holds is the picture,
// a drawing outside a paint starts from that picture, and a paint of one part leaves the rest
// of the window as it was.
TEST_F(ShownView, TheWindowShowsEachFrameAndDrawingsOutsidePaintStartFromIt) {
    ViewHost<> host(90, 70);
    TImageEnView* v = PatternView(host, 13, 7, 61, 47);
    v->SetViewXY(7, 9);
    Show(v);
    auto pictureAt = [&](int x, int y) { return PictureAt(v, x, y); };
    TBitmap window;
    ASSERT_TRUE(uitest::WindowPixels(v, &window)) << "the offscreen window keeps its picture";
    for (int y = 0; y < 47; ++y)
        for (int x = 0; x < 61; ++x) ASSERT_EQ(window.GetPixel(x, y), pictureAt(x, y)) << x << "," << y;

    TCanvas* c = v->Canvas();
    c->Pen()->SetMode(pmNot);
    c->Brush()->SetStyle(bsClear);
    c->Rectangle(5, 5, 50, 40);
    uitest::ProcessEvents();
    ASSERT_TRUE(uitest::WindowPixels(v, &window));
    const TColor inverted = TColor(ColorToRGB(pictureAt(5, 5)) ^ 0xFFFFFF);
    EXPECT_EQ(window.GetPixel(5, 5), inverted) << "drawn on the picture shown";
    EXPECT_EQ(window.GetPixel(20, 20), pictureAt(20, 20));

    v->UpdateRect(Rect(0, 0, 30, 30));
    uitest::ProcessEvents();
    ASSERT_TRUE(uitest::WindowPixels(v, &window));
    EXPECT_EQ(window.GetPixel(5, 5), pictureAt(5, 5)) << "composed again where painted";
    EXPECT_EQ(window.GetPixel(49, 39), TColor(ColorToRGB(pictureAt(49, 39)) ^ 0xFFFFFF)) << "kept elsewhere";
    c->Rectangle(5, 5, 50, 40);  // drawn again after a partial paint: the band goes where it was
    uitest::ProcessEvents();
    ASSERT_TRUE(uitest::WindowPixels(v, &window));
    EXPECT_EQ(window.GetPixel(5, 5), TColor(ColorToRGB(pictureAt(5, 5)) ^ 0xFFFFFF));
    EXPECT_EQ(window.GetPixel(49, 39), pictureAt(49, 39));
}

// The view shows its back buffer itself: until something draws on its canvas it holds no
// second, window-sized copy of the picture, and a resize still repaints the new part.
TEST_F(ShownView, NoKeptCopyOfThePictureUntilTheCanvasIsUsed) {
    ViewHost<> host(90, 70);
    TImageEnView* v = PatternView(host, 0, 0, 40, 30);
    Show(v);
    const ui_detail::PaintSurface* surface = ui_detail::ControlAccess::Surface(v);
    ASSERT_NE(surface, nullptr);
    EXPECT_TRUE(surface->Image.isNull());

    v->SetBounds(0, 0, 70, 50);
    uitest::ProcessEvents();
    EXPECT_TRUE(surface->Image.isNull());
    auto pictureAt = [&](int x, int y) { return PictureAt(v, x, y); };
    TBitmap window;
    ASSERT_TRUE(uitest::WindowPixels(v, &window));
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 70; ++x) ASSERT_EQ(window.GetPixel(x, y), pictureAt(x, y)) << x << "," << y;

    EXPECT_EQ(v->Canvas()->Pixels(60, 45), pictureAt(60, 45)) << "read from the picture shown";
    EXPECT_EQ(surface->Image.size(), QSize(70, 50));
}

// An idle view lets its back buffer go; whatever then paints, shows or reads the view gets
// the whole picture back, not only the part a paint asked for.
TEST_F(ShownView, AReleasedBackBufferComesBackWhole) {
    const auto idle = TImageEnView::BackBufferIdle;
    TImageEnView::BackBufferIdle = std::chrono::milliseconds(1);
    ViewHost<> host(90, 70);
    TImageEnView* v = PatternView(host, 0, 0, 61, 47);
    Show(v);
    auto pictureAt = [&](int x, int y) { return PictureAt(v, x, y); };
    auto waitForRelease = [&] { return uitest::WaitUntil([&] { return !v->BackBufferKept(); }); };
    ASSERT_TRUE(waitForRelease());

    v->UpdateRect(Rect(0, 0, 10, 10));  // a paint of one corner
    uitest::ProcessEvents();
    EXPECT_EQ(v->Canvas()->Pixels(50, 40), pictureAt(50, 40)) << "read outside the part painted";
    TBitmap window;
    ASSERT_TRUE(uitest::WindowPixels(v, &window));
    for (int y = 0; y < 47; ++y)
        for (int x = 0; x < 61; ++x) ASSERT_EQ(window.GetPixel(x, y), pictureAt(x, y)) << x << "," << y;

    ASSERT_TRUE(waitForRelease());
    TIEBitmap* buffer = v->BackBuffer();
    ASSERT_EQ(buffer->Width(), 61);
    EXPECT_EQ(ColorOf(buffer->GetPixels(33, 22)), pictureAt(33, 22)) << "asked for, it holds the picture";
    TImageEnView::BackBufferIdle = idle;
}

// A view freed inside a handler (a dialog's preview, freed while a message box waits) leaves
// its widget to be deleted when the handler ends; the wait goes on past the view's idle time.
TEST_F(ShownView, AViewFreedInsideAHandlerReleasesNothingAfterwards) {
    const auto idle = TImageEnView::BackBufferIdle;
    TImageEnView::BackBufferIdle = std::chrono::milliseconds(20);
    ViewHost<> host(90, 70);
    TImageEnView* v = PatternView(host, 0, 0, 61, 47);
    Show(v);
    ASSERT_TRUE(v->BackBufferKept()) << "painted, so its release is due";
    {
        ui_detail::HandlerScope handler(host.form);
        // Freed memory is overwritten, so that a call on the freed view fails at once.
        mallopt(M_PERTURB, 0xA5);
        v->Free();
        // The view's timer, started before and shorter, has run when this one runs.
        bool waited = false;
        QTimer::singleShot(TImageEnView::BackBufferIdle * 5, [&] { waited = true; });
        EXPECT_TRUE(uitest::WaitUntil([&] { return waited; }));
        mallopt(M_PERTURB, 0);
    }
    uitest::ProcessEvents();
    TImageEnView::BackBufferIdle = idle;
}

// A window-sized view goes to the window and gets its background in row parts on several
// threads: every pixel arrives, from the right row, the hatch around the image included.
TEST_F(ShownView, AWindowSizedViewIsShownWhole) {
    ViewHost<> host(1100, 700);
    TImageEnView* v = host.view;
    v->SetBounds(0, 0, 1100, 700);
    FillPattern(v->IEBitmap(), 300, 200);
    v->ImageChange();
    v->SetBackground(TColor(RGB(192, 220, 192)));
    v->SetBackgroundStyle(iebsCrossHatch);
    Show(v);
    TBitmap window;
    ASSERT_TRUE(uitest::WindowPixels(v, &window));
    ASSERT_EQ(window.Width(), 1100);
    const TRect image = v->Layers(0)->ClientAreaBox();
    const TColor plain = TColor(RGB(192, 220, 192)), line = TColor(RGB(144, 165, 144));
    for (int y = 0; y < 700; ++y)
        for (int x = 0; x < 1100; ++x) {
            const TColor want = PtInRect(image, Point(x, y))
                                    ? PictureAt(v, x, y)
                                    : (x % 8 == 0 || y % 8 == 0 ? line : plain);
            ASSERT_EQ(window.GetPixel(x, y), want) << x << "," << y;
        }
}

TEST_F(ShownView, LayersBlendWithTheirOperationAndTransparency) {
    ViewHost<> host(30, 10);
    TImageEnView* v = host.view;
    v->IEBitmap()->Allocate(30, 10);
    v->IEBitmap()->Fill(RGB(200, 100, 40));
    auto* half = new TIEBitmap(10, 10);
    half->Fill(RGB(0, 0, 240));
    auto* mul = new TIEBitmap(10, 10);
    mul->Fill(RGB(128, 255, 0));
    v->LayersAdd(half);
    v->Layers(1)->Transparency = 128;
    v->LayersAdd(mul);
    v->Layers(2)->PosX = 20;
    v->Layers(2)->Operation = ielMul;
    v->ImageChange();
    Show(v);
    EXPECT_EQ(Shown(v, 15, 5), TColor(RGB(200, 100, 40)));
    auto mix = [](int s, int d) { return (s * 128 + d * 127 + 127) / 255; };
    EXPECT_EQ(Shown(v, 5, 5), TColor(RGB(mix(0, 200), mix(0, 100), mix(240, 40))));
    EXPECT_EQ(Shown(v, 25, 5), TColor(RGB(200 * 128 / 255, 100, 0)));
}

// ---- the view's own mouse modes ---------------------------------------------------------------

struct InputFixture : ShownView {
    void SetUp() override {
        host = std::make_unique<ViewHost<>>(100, 80, true);
        v = host->view;
        FillPattern(v->IEBitmap(), 200, 160);
        v->ImageChange();
        v->SetZoom(200);
        v->SetViewXY(20, 40);  // screen (x, y) shows bitmap ((x + 20) / 2, (y + 40) / 2)
        uitest::ProcessEvents();
    }
    std::unique_ptr<ViewHost<>> host;
    TImageEnView* v = nullptr;
};

TEST_F(InputFixture, DraggingSelectsAndShiftAddsToTheSelection) {
    v->SetMouseInteract(TIEMouseInteract{miSelect});
    uitest::MouseDown(v, 10, 10);
    uitest::MouseMove(v, 30, 20);
    uitest::MouseUp(v, 30, 20);
    EXPECT_EQ(v->SelX1(), 15);
    EXPECT_EQ(v->SelY1(), 25);
    EXPECT_EQ(v->SelX2(), 25);
    EXPECT_EQ(v->SelY2(), 30);
    uitest::MouseDown(v, 60, 60, mbLeft, TShiftState{ssShift});
    uitest::MouseMove(v, 70, 70, TShiftState{ssShift});
    uitest::MouseUp(v, 70, 70, mbLeft, TShiftState{ssShift});
    EXPECT_EQ(v->SelX2(), 45);
    EXPECT_NE(v->SelectionMask()->GetPixel(16, 26), 0) << "the first rectangle stays";
    uitest::Click(v, 50, 50);
    EXPECT_FALSE(v->Selected()) << "a click without a drag deselects";
}

TEST_F(InputFixture, PolygonPointsEndWithADoubleClick) {
    v->SetMouseInteract(TIEMouseInteract{miSelectPolygon});
    uitest::Click(v, 2, 2);  // (0, 0) would be the centre for the test clicks
    uitest::Click(v, 40, 2);
    uitest::Click(v, 40, 40);
    EXPECT_TRUE(v->Selecting());
    uitest::DblClick(v, 2, 40);
    EXPECT_FALSE(v->Selecting());
    EXPECT_EQ(v->SelX1(), 11);
    EXPECT_EQ(v->SelY1(), 21);
    EXPECT_EQ(v->SelX2(), 29);
    EXPECT_GE(v->PolySelCount(), 4);
}

TEST_F(InputFixture, ScrollDragMovesTheViewAndTheWheelZoomsAtTheMouse) {
    v->SetMouseInteract(TIEMouseInteract{miScroll});
    uitest::MouseDown(v, 50, 50);
    uitest::MouseMove(v, 40, 30);
    uitest::MouseUp(v, 40, 30);
    EXPECT_EQ(v->ViewX(), 30);
    EXPECT_EQ(v->ViewY(), 60);
    EXPECT_FALSE(v->MouseButtonDown());

    v->MouseWheelZoomPercent = 25;
    const int bx = v->XScr2Bmp(v->Width() / 2);
    uitest::Wheel(v, 120);
    EXPECT_DOUBLE_EQ(v->Zoom(), 250);
    EXPECT_NEAR(v->XScr2Bmp(v->Width() / 2), bx, 1);
}

TEST(ViewLayers, FindLayerAtSkipsHiddenAndTransparentPixels) {
    ViewHost<> host(40, 30);
    TImageEnView* v = host.view;
    v->IEBitmap()->Allocate(40, 30);
    auto* top = new TIEBitmap(10, 10);
    top->SetAlpha(0, 0, 0);
    v->LayersAdd(top);
    v->Layers(1)->PosX = 5, v->Layers(1)->PosY = 5;
    v->ImageChange();
    const int ox = v->XBmp2Scr(0), oy = v->YBmp2Scr(0);
    EXPECT_EQ(v->FindLayerAt(ox + 6, oy + 6), 1);
    EXPECT_EQ(v->FindLayerAt(ox + 5, oy + 5, true), 0) << "a transparent pixel is not the layer's";
    EXPECT_EQ(v->FindLayerAt(ox + 1, oy + 1), 0);
    EXPECT_EQ(v->FindLayerAt(-3, -3), -1);
    v->Layers(1)->Visible = false;
    EXPECT_EQ(v->FindLayerAt(ox + 6, oy + 6), 0);
}

TEST(ViewLayers, StreamRoundTripKeepsEveryLayerAndABadStreamChangesNothing) {
    ViewHost<> host(40, 30);
    TImageEnView* v = host.view;
    FillPattern(v->IEBitmap(), 9, 7);
    auto* top = new TIEBitmap;
    FillPattern(top, 5, 3);
    top->SetAlpha(1, 1, 77);
    v->LayersAdd(top);
    TIELayer* l = v->Layers(1);
    l->PosX = -4, l->PosY = 6, l->Transparency = 99, l->Operation = ielLuminosity, l->Name = "paint";
    l->SetWidth(10), l->SetHeight(6);
    v->LayersAdd();
    v->Layers(2)->Visible = false;
    v->SetLayersCurrent(1);

    for (int format : {-1, int(ioBMP)}) {
        TMemoryStream m;
        v->LayersSaveToStream(&m, format);
        // The streams seed the layer-stream fuzz target.
        if (const char* seeds = std::getenv("PICTAVO_FUZZ_SEED_DIR")) {
            std::filesystem::create_directories(std::string(seeds) + "/layers");
            m.SaveToFile(AnsiString((std::string(seeds) + "/layers/seed" + std::to_string(format + 1) + ".lyr").c_str()));
        }
        m.SetPosition(0);
        EXPECT_TRUE(IETryLYR(&m));
        EXPECT_EQ(m.Position(), 0);
        ViewHost<> other(40, 30);
        ASSERT_TRUE(other.view->LayersLoadFromStream(&m));
        TImageEnView* o = other.view;
        ASSERT_EQ(o->LayersCount(), 3);
        EXPECT_EQ(o->LayersCurrent(), 1);
        for (int i = 0; i < 3; ++i)
            EXPECT_TRUE(BitmapCompareXEx(o->Layers(i)->Bitmap(), v->Layers(i)->Bitmap())) << "layer " << i;
        const TIELayer* r = o->Layers(1);
        EXPECT_EQ(r->PosX, -4);
        EXPECT_EQ(r->PosY, 6);
        EXPECT_EQ(r->Transparency, 99);
        EXPECT_EQ(r->Operation, ielLuminosity);
        EXPECT_EQ(r->Name, AnsiString("paint"));
        EXPECT_EQ(r->Width(), 10);
        EXPECT_FALSE(o->Layers(2)->Visible);

        // Cut anywhere, the stream is refused and the view keeps its layers.
        for (int64_t cut : {int64_t(3), int64_t(20), m.Size() / 2, m.Size() - 1}) {
            TMemoryStream part;
            part.WriteBuffer(m.Memory(), int32_t(cut));
            part.SetPosition(0);
            EXPECT_FALSE(o->LayersLoadFromStream(&part)) << "cut at " << cut;
            EXPECT_EQ(o->LayersCount(), 3);
        }
    }
}

}  // namespace
