// Repainting the image view: a 3840 x 2160 picture in a 1920 x 1080 view at 100 % and 33 %,
// with 50 annotation-sized rectangles drawn in AfterDrawLayer, through the whole paint path
// (back buffer, hook, window). Baseline in the same run: one bare QPainter drawImage of the
// same visible area. "ratio" is the view's time per frame over the baseline's; "median_ratio"
// the same of their medians.

#include "ViewBench.h"
#include "platform/graphics/Bitmap.h"
#include "platform/imaging/IECanvas.h"

#include <QtGui/QImage>
#include <QtGui/QPainter>

namespace {

using namespace viewbench;

class TAnnotatedView : public TCountingView {
public:
    using TCountingView::TCountingView;

protected:
    // Fifty boxes of the size annotations have, spread over the visible image, with the
    // mitred corners the editor's box objects have.
    void AfterDrawLayer(int, TIEBitmap* bitmap, const TRect& rect) override {
        TIECanvas c(bitmap->VclBitmap()->Canvas());
        c.Pen.Color = clRed;
        c.Pen.Width = 3;
        c.Pen.LineJoin = ieljMiter;
        c.Brush.Style = bsClear;
        for (int i = 0; i < 50; ++i) {
            const int x = rect.Left + (i % 10) * std::max(rect.Width(), 10) / 10 + 10;
            const int y = rect.Top + (i / 10) * std::max(rect.Height(), 5) / 5 + 10;
            c.Rectangle(x, y, x + 120, y + 80);
        }
    }
};

void FillPicture(TIEBitmap* b, QImage& q) {
    b->Allocate(kImageW, kImageH);
    q = QImage(kImageW, kImageH, QImage::Format_RGB32);
    for (int y = 0; y < kImageH; ++y) {
        uint8_t* row = b->Scanline(y);
        auto* qrow = reinterpret_cast<uint32_t*>(q.scanLine(y));
        for (int x = 0; x < kImageW; ++x) {
            const uint8_t r = uint8_t(x * 7), g = uint8_t(y * 3), bl = uint8_t(x ^ y);
            row[x * 3] = bl, row[x * 3 + 1] = g, row[x * 3 + 2] = r;
            qrow[x] = 0xFF000000u | uint32_t(r) << 16 | uint32_t(g) << 8 | bl;
        }
    }
}

void Repaint(benchmark::State& state, double zoom) {
    TForm* form = nullptr;
    auto* view = MakeView<TAnnotatedView>(form);
    QImage picture;
    FillPicture(view->IEBitmap(), picture);
    view->ImageChange();
    view->SetZoom(zoom);
    view->SetViewXY(400, 300);
    form->Show();
    Application->ProcessMessages();
    view->Update();
    if (view->paints == 0) {
        state.SkipWithError("the view did not paint");
        form->Free();
        return;
    }
    const int paintsBefore = view->paints;

    // The same visible part of the picture, at the same size, onto a window-sized image.
    QImage target(kViewW, kViewH, QImage::Format_RGB32);
    const int bx = view->XScr2Bmp(0), by = view->YScr2Bmp(0);
    const QRect dest(view->XBmp2Scr(bx), view->YBmp2Scr(by), std::min(view->ExtentX(), kViewW),
                     std::min(view->ExtentY(), kViewH));
    const QRect source(bx, by, int(dest.width() * 100 / zoom), int(dest.height() * 100 / zoom));
    double base = 0, work = 0;
    TCallTimes calls;
    for (auto _ : state) {
        calls.base.push_back(Seconds([&] {
            QPainter p(&target);
            p.drawImage(dest, picture, source);
        }));
        calls.work.push_back(Seconds([&] { view->Update(); }));
        base += calls.base.back(), work += calls.work.back();
    }
    if (view->paints - paintsBefore != int(state.iterations())) state.SkipWithError("a frame did not paint");
    ReportRatio(state, work, base, "frame");
    calls.Report(state);
    form->Hide();
    form->Free();
}

void BM_Repaint100(benchmark::State& state) { Repaint(state, 100); }
void BM_Repaint33(benchmark::State& state) { Repaint(state, 33); }
BENCHMARK(BM_Repaint100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Repaint33)->Unit(benchmark::kMillisecond);

}  // namespace
