// Drawing annotation objects: 200 mixed objects (boxes, ellipses, arrows with labels, memos
// with soft shadows) over a 1920 x 1080 image at 100 %, repainted through the whole view
// (back buffer, layer hook, window). Baseline in the same run: a bare QPainter drawing the
// same visible image and the same shapes (the shadows as plain offset rectangles).
// "ratio" is the view's time per frame over the baseline's. Flattening the same objects into
// the image is timed on its own.

#include "platform/ui/Application.h"
#include "platform/ui/Form.h"
#include "vector/ievect.h"

#include <benchmark/benchmark.h>

#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>

#include <chrono>
#include <cstdlib>
#include <functional>

namespace {

constexpr int kW = 1920, kH = 1080, kCols = 20, kRows = 10;

double Seconds(const std::function<void()>& f) {
    const auto t0 = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

struct Cell {
    int x, y, w, h;
};
Cell CellOf(int i) {
    const int cw = kW / kCols, ch = kH / kRows;
    return {(i % kCols) * cw + 6, (i / kCols) * ch + 6, cw - 16, ch - 18};
}

void FillPicture(TIEBitmap* b, QImage& q) {
    b->Allocate(kW, kH);
    q = QImage(kW, kH, QImage::Format_RGB32);
    for (int y = 0; y < kH; ++y) {
        uint8_t* row = b->Scanline(y);
        auto* qrow = reinterpret_cast<uint32_t*>(q.scanLine(y));
        for (int x = 0; x < kW; ++x) {
            const uint8_t r = uint8_t(200 + x % 50), g = uint8_t(200 + y % 50), bl = uint8_t(220);
            row[x * 3] = bl, row[x * 3 + 1] = g, row[x * 3 + 2] = r;
            qrow[x] = 0xFF000000u | uint32_t(r) << 16 | uint32_t(g) << 8 | bl;
        }
    }
}

void AddObjects(TImageEnVect& v) {
    for (int i = 0; i < kCols * kRows; ++i) {
        const Cell c = CellOf(i);
        const TRect r(c.x, c.y, c.x + c.w, c.y + c.h);
        int h;
        switch (i % 4) {
            case 0:
                h = v.AddNewObject(iekBOX, r, clRed);
                v.SetObjPenWidth(h, 3);
                break;
            case 1:
                h = v.AddNewObject(iekELLIPSE, r, clBlue);
                v.SetObjPenWidth(h, 2);
                v.SetObjBrushStyle(h, bsSolid);
                v.SetObjBrushColor(h, clYellow);
                break;
            case 2:
                h = v.AddNewObject(iekLINELABEL, TRect(c.x + 30, c.y + c.h, c.x + c.w, c.y + 30), clGreen);
                v.SetObjPenWidth(h, 2);
                v.SetObjEndShape(h, iesOUTARROW);
                v.SetObjBrushStyle(h, bsSolid);
                v.SetObjBrushColor(h, clGreen);
                v.SetObjText(h, "label");
                v.SetObjFontHeight(h, -12);
                v.SetObjLabelPos(h, ielBegin);
                break;
            default:
                h = v.AddNewObject(iekMEMO, r, clBlack);
                v.SetObjText(h, "A memo with a shadow");
                v.SetObjFontHeight(h, -12);
                v.SetObjBrushStyle(h, bsSolid);
                v.SetObjBrushColor(h, clWhite);
                v.SetObjMemoBorderColor(h, clBlack);
                v.GetObjSoftShadow(h)->Enabled = true;
                v.GetObjSoftShadow(h)->OffsetX = 3;
                v.GetObjSoftShadow(h)->OffsetY = 3;
                break;
        }
    }
}

// The same shapes with a bare QPainter.
void PaintBaseline(QPainter& p) {
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    QFont font("Liberation Sans");
    font.setPixelSize(12);
    p.setFont(font);
    for (int i = 0; i < kCols * kRows; ++i) {
        const Cell c = CellOf(i);
        const QRectF r(c.x + 0.5, c.y + 0.5, c.w, c.h);
        switch (i % 4) {
            case 0:
                p.setPen(QPen(Qt::red, 3));
                p.setBrush(Qt::NoBrush);
                p.drawRect(r);
                break;
            case 1:
                p.setPen(QPen(Qt::blue, 2));
                p.setBrush(Qt::yellow);
                p.drawEllipse(r);
                break;
            case 2: {
                const QPointF a(c.x + 30, c.y + c.h), b(c.x + c.w, c.y + 30);
                p.setPen(QPen(Qt::darkGreen, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
                p.drawLine(a, b);
                const QPointF d = (b - a) / std::hypot(b.x() - a.x(), b.y() - a.y());
                const QPointF n(-d.y(), d.x());
                const QPointF base = b - d * 20;
                p.setBrush(Qt::darkGreen);
                p.drawPolygon(QPolygonF({b, base + n * 5, base - n * 5}));
                const QRectF box(a.x() - 32, a.y() - 12, 32, 24);
                p.setBrush(Qt::darkGreen);
                p.drawRect(box);
                p.setPen(Qt::darkGreen);
                p.drawText(box.adjusted(0, 4, 0, 0), "label");
                break;
            }
            default:
                p.setPen(Qt::NoPen);
                p.setBrush(QColor(0, 0, 0, 90));
                p.drawRect(r.translated(3, 3));
                p.setPen(QPen(Qt::black, 1));
                p.setBrush(Qt::white);
                p.drawRect(r);
                p.drawText(r, Qt::TextWordWrap, "A memo with a shadow");
                break;
        }
    }
}

TForm* MakeView(TImageEnVect*& view, QImage& picture) {
    TForm* form = CreateComponent<TForm>(Application);
    form->SetPosition(poDesigned);
    form->SetBorderStyle(bsNone);
    form->SetBounds(0, 0, kW, kH);
    view = new TImageEnVect(form);
    view->SetParent(form);
    view->SetBounds(0, 0, kW, kH);
    FillPicture(view->IEBitmap(), picture);
    view->ImageChange();
    AddObjects(*view);
    form->Show();
    Application->ProcessMessages();
    return form;
}

void BM_RepaintObjects(benchmark::State& state) {
    TImageEnVect* view = nullptr;
    QImage picture;
    TForm* form = MakeView(view, picture);
    QImage target(kW, kH, QImage::Format_RGB32);
    double base = 0, work = 0;
    for (auto _ : state) {
        base += Seconds([&] {
            QPainter p(&target);
            p.drawImage(0, 0, picture);
            PaintBaseline(p);
        });
        work += Seconds([&] { view->Update(); });
    }
    state.counters["ratio"] = base > 0 ? work / base : 0;
    state.counters["ms_per_frame"] = state.iterations() ? work * 1000 / double(state.iterations()) : 0;
    state.counters["baseline_ms"] = state.iterations() ? base * 1000 / double(state.iterations()) : 0;
    form->Hide();
    form->Free();
}
BENCHMARK(BM_RepaintObjects)->Unit(benchmark::kMillisecond);

void BM_FlattenObjects(benchmark::State& state) {
    TImageEnVect* view = nullptr;
    QImage picture;
    TForm* form = MakeView(view, picture);
    TIEBitmap image;
    for (auto _ : state) {
        state.PauseTiming();
        image.Assign(view->IEBitmap());
        state.ResumeTiming();
        view->DrawObjectsToBitmap(&image, true, false, true);
    }
    form->Hide();
    form->Free();
}
BENCHMARK(BM_FlattenObjects)->Unit(benchmark::kMillisecond);

}  // namespace
