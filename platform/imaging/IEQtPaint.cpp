#include "platform/imaging/IEQtPaint.h"

#include "platform/imaging/IECanvas.h"

#include "platform/graphics/CanvasTarget.h"
#include "platform/graphics/qt/GraphicsQt.h"
#include "platform/imaging/IEPixelRows.h"

#include <QtGui/QPainter>

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {
// The band of TIEPaintBand on this thread; height -1: the canvas holds the whole picture.
thread_local int tBandTop = 0, tBandHeight = -1;
}  // namespace

TIEPaintBand::TIEPaintBand(int top, int pictureHeight) : top_(tBandTop), height_(tBandHeight) {
    tBandTop = top;
    tBandHeight = pictureHeight;
}

TIEPaintBand::~TIEPaintBand() {
    tBandTop = top_;
    tBandHeight = height_;
}

void IEPaintOnCanvas(TCanvas* canvas, const TRect& changed, const std::function<void(QPainter&)>& paint,
                     const TRect& untouched) {
    if (!canvas || !canvas->Target()) return;
    TCanvasTarget* target = canvas->Target();
    // Asked first: the canvas opens its own drawing call on the target for it.
    const TRect clip = canvas->ClipRect();
    QImage* image = target->BeginDraw();
    if (!image) return;
    TRect touched;
    IntersectRect(touched, changed, clip);
    const bool band = tBandHeight >= 0;
    const QImage::Format f = image->format();
    if (!band && (f == QImage::Format_RGB32 || f == QImage::Format_ARGB32 || f == QImage::Format_ARGB32_Premultiplied)) {
        QPainter p(image);
        p.setClipRect(ToQRect(clip));
        paint(p);
    } else if (!IsRectEmpty(touched)) {
        // Qt paints 24- and 8-bit images through slow generic paths: the touched part goes
        // through a 32-bit buffer (kept between calls) and back.
        const QRect area = ToQRect(touched) & image->rect();
        // What the painter takes for its image: area, and in a band the rows of the picture
        // the shape may touch above and below it. Qt cuts thin lines at the image's edges, and
        // where it cuts them moves their pixels: cut at the picture's edges, a band's pixels
        // are the picture's. Only area has memory; the painter's clip keeps it there.
        int deviceTop = area.top(), deviceBottom = area.bottom() + 1;
        if (band) {
            deviceTop = std::min(deviceTop, std::max(changed.Top, -tBandTop));
            deviceBottom = std::max(deviceBottom, std::min(changed.Bottom, tBandHeight - tBandTop));
        }
        const QRect device(area.left(), deviceTop, area.width(), deviceBottom - deviceTop);
        thread_local QImage work;
        if (work.width() < area.width() || work.height() < area.height())
            work = NewPictureImage(std::max(work.width(), area.width()), std::max(work.height(), area.height()),
                                   QImage::Format_RGB32);
        const bool bgr = f == QImage::Format_BGR888;
        // The columns of row y that go through the buffer: a frame's inside does not.
        TRect hole;
        if (!IntersectRect(hole, untouched, Rect(area.left(), area.top(), area.right() + 1, area.bottom() + 1)))
            hole = TRect();
        const auto spans = [&](int y, auto&& each) {
            const int left = area.left(), right = area.right() + 1;
            if (IsRectEmpty(hole) || y < hole.Top || y >= hole.Bottom) return each(left, right);
            if (hole.Left > left) each(left, hole.Left);
            if (hole.Right < right) each(hole.Right, right);
        };
        // Rows by address: scanLine() asks whether to detach on every call.
        uchar* const pixels = image->bits();
        const qsizetype pitch = image->bytesPerLine();
        uchar* const workPixels = work.bits();
        const qsizetype workPitch = work.bytesPerLine();
        for (int y = 0; y < area.height(); ++y) {
            auto* dst = reinterpret_cast<uint32_t*>(workPixels + y * workPitch);
            const uchar* row = pixels + (area.top() + y) * pitch;
            spans(area.top() + y, [&](int x0, int x1) {
                uint32_t* to = dst + (x0 - area.left());
                if (bgr) {
                    IEBgrToXrgb(row + x0 * 3, to, x1 - x0);
                } else {
                    for (int x = x0; x < x1; ++x) to[x - x0] = image->pixel(x, area.top() + y);
                }
            });
        }
        {
            // The buffer's rows seen as those of device: area lies at its place in it.
            const qsizetype offset = qsizetype(area.top() - device.top()) * workPitch;
            QImage view(workPixels - offset, device.width(), device.height(), workPitch, QImage::Format_RGB32);
            QPainter p(&view);
            p.setClipRect(area.translated(-device.topLeft()));
            p.translate(-device.topLeft());
            paint(p);
        }
        for (int y = 0; y < area.height(); ++y) {
            const auto* src = reinterpret_cast<const uint32_t*>(workPixels + y * workPitch);
            uchar* row = pixels + (area.top() + y) * pitch;
            spans(area.top() + y, [&](int x0, int x1) {
                const uint32_t* from = src + (x0 - area.left());
                if (bgr) {
                    IEXrgbToBgr(from, row + x0 * 3, x1 - x0);
                } else {
                    for (int x = x0; x < x1; ++x) image->setPixel(x, area.top() + y, from[x - x0]);
                }
            });
        }
    }
    target->EndDraw(touched);
}

bool IEFillOpaqueRects(TCanvas* canvas, std::initializer_list<TRect> rects, TColor colour) {
    if (!canvas || !canvas->Target()) return false;
    TCanvasTarget* target = canvas->Target();
    const TRect clip = canvas->ClipRect();
    QImage* image = target->BeginDraw();
    if (!image) return false;
    const QImage::Format f = image->format();
    const bool bgr = f == QImage::Format_BGR888;
    if (!bgr && f != QImage::Format_RGB32 && f != QImage::Format_ARGB32 && f != QImage::Format_ARGB32_Premultiplied) {
        target->EndDraw(TRect());
        return false;
    }
    const QRgb rgb = ToQColor(colour).rgb() | 0xFF000000u;
    const uint8_t bytes[3] = {uint8_t(qBlue(rgb)), uint8_t(qGreen(rgb)), uint8_t(qRed(rgb))};
    const TRect bounds = Rect(0, 0, image->width(), image->height());
    uchar* const pixels = image->bits();
    const qsizetype pitch = image->bytesPerLine();
    TRect touched;
    for (const TRect& r : rects) {
        TRect t;
        if (!IntersectRect(t, r, clip) || !IntersectRect(t, t, bounds)) continue;
        UnionRect(touched, touched, t);
        for (int y = t.Top; y < t.Bottom; ++y) {
            uchar* row = pixels + y * pitch;
            if (bgr) {
                for (int x = t.Left; x < t.Right; ++x) std::memcpy(row + x * 3, bytes, 3);
            } else {
                std::fill_n(reinterpret_cast<QRgb*>(row) + t.Left, t.Width(), rgb);
            }
        }
    }
    target->EndDraw(touched);
    return true;
}
