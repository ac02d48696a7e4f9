#include "platform/imaging/IEQtPaint.h"

#include "platform/graphics/CanvasTarget.h"
#include "platform/graphics/qt/GraphicsQt.h"

#include <QtGui/QPainter>

#include <algorithm>
#include <cstdint>
#include <cstring>

void IEPaintOnCanvas(TCanvas* canvas, const TRect& changed, const std::function<void(QPainter&)>& paint) {
    if (!canvas || !canvas->Target()) return;
    TCanvasTarget* target = canvas->Target();
    // Asked first: the canvas opens its own drawing call on the target for it.
    const TRect clip = canvas->ClipRect();
    QImage* image = target->BeginDraw();
    if (!image) return;
    TRect touched;
    IntersectRect(touched, changed, clip);
    const QImage::Format f = image->format();
    if (f == QImage::Format_RGB32 || f == QImage::Format_ARGB32 || f == QImage::Format_ARGB32_Premultiplied) {
        QPainter p(image);
        p.setClipRect(ToQRect(clip));
        paint(p);
    } else if (!IsRectEmpty(touched)) {
        // Qt paints 24- and 8-bit images through slow generic paths: the touched part goes
        // through a 32-bit buffer (kept between calls) and back.
        const QRect area = ToQRect(touched) & image->rect();
        thread_local QImage work;
        if (work.width() < area.width() || work.height() < area.height())
            work = QImage(std::max(work.width(), area.width()), std::max(work.height(), area.height()),
                          QImage::Format_RGB32);
        const bool bgr = f == QImage::Format_BGR888;
        for (int y = 0; y < area.height(); ++y) {
            auto* dst = reinterpret_cast<uint32_t*>(work.scanLine(y));
            if (bgr) {
                // Four bytes read per pixel; the last pixel of the row is read by bytes.
                const uint8_t* src = image->constScanLine(area.top() + y) + area.left() * 3;
                const int last = area.width() - 1;
                for (int x = 0; x < last; ++x) {
                    uint32_t v;
                    std::memcpy(&v, src + x * 3, 4);
                    dst[x] = v | 0xFF000000u;
                }
                dst[last] = 0xFF000000u | uint32_t(src[last * 3 + 2]) << 16 | uint32_t(src[last * 3 + 1]) << 8 | src[last * 3];
            } else {
                for (int x = 0; x < area.width(); ++x) dst[x] = image->pixel(area.left() + x, area.top() + y);
            }
        }
        {
            QPainter p(&work);
            p.setClipRect(QRect(0, 0, area.width(), area.height()));
            p.translate(-area.topLeft());
            p.setClipRect(ToQRect(clip), Qt::IntersectClip);
            paint(p);
        }
        for (int y = 0; y < area.height(); ++y) {
            const auto* src = reinterpret_cast<const uint32_t*>(work.constScanLine(y));
            if (bgr) {
                // Four bytes written per pixel, each overlapping the next pixel's first byte.
                uint8_t* dst = image->scanLine(area.top() + y) + area.left() * 3;
                const int last = area.width() - 1;
                for (int x = 0; x < last; ++x) std::memcpy(dst + x * 3, &src[x], 4);
                dst[last * 3] = uint8_t(src[last]), dst[last * 3 + 1] = uint8_t(src[last] >> 8);
                dst[last * 3 + 2] = uint8_t(src[last] >> 16);
            } else {
                for (int x = 0; x < area.width(); ++x) image->setPixel(area.left() + x, area.top() + y, src[x]);
            }
        }
    }
    target->EndDraw(touched);
}
