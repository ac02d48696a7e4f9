// Printing of TImageEnIO: the page layout of its bitmap on a canvas.
#include "platform/graphics/Canvas.h"
#include "platform/graphics/CanvasTarget.h"
#include "platform/graphics/qt/GraphicsQt.h"
#include "platform/imaging/ImageEnIO.h"
#include "platform/imaging/codecs/Codec.h"

#include <QtGui/QImage>
#include <QtGui/QPainter>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <optional>

namespace {

// The part of the bitmap as Qt sees it, gamma applied through a table on the copy.
QImage PrintCopy(const TIEBitmap& bitmap, const QRect& part, double gamma) {
    const bool grey = bitmap.PixelFormat() == ie8g;
    const size_t pixelBytes = grey ? 1 : 3;
    QImage out = NewPictureImage(part.width(), part.height(), grey ? QImage::Format_Grayscale8 : QImage::Format_BGR888);
    const size_t rowBytes = size_t(part.width()) * pixelBytes;
    for (int y = 0; y < part.height(); ++y)
        std::memcpy(out.scanLine(y), static_cast<const uint8_t*>(bitmap.Scanline(part.top() + y)) + part.left() * pixelBytes,
                    rowBytes);
    if (gamma > 0 && std::isfinite(gamma) && gamma != 1.0) {
        std::array<uint8_t, 256> table{};
        for (int i = 0; i < 256; ++i)
            table[size_t(i)] = uint8_t(std::lround(255.0 * std::pow(i / 255.0, 1.0 / gamma)));
        for (int y = 0; y < out.height(); ++y) {
            uint8_t* p = out.scanLine(y);
            for (size_t i = 0; i < rowBytes; ++i) p[i] = table[p[i]];
        }
    }
    return out;
}

}  // namespace

void TImageEnIO::PrintImage(TCanvas* canvas, double marginLeft, double marginTop, double marginRight,
                            double marginBottom, TIEVerticalPos vertical, TIEHorizontalPos horizontal, TIESize size,
                            double width, double height, double gamma) {
    if (!canvas || !canvas->Target() || !bitmap_ || bitmap_->IsEmpty()) return;
    TCanvasTarget* target = canvas->Target();
    QPainter* painter = nullptr;
    QImage* image = target->BeginDraw();
    std::optional<QPainter> own;
    if (image) painter = &own.emplace(image);
    else painter = target->Painter();
    if (!painter || !painter->device()) {
        if (image) target->EndDraw(TRect());
        return;
    }
    QPaintDevice* device = painter->device();
    const TRect r = IEPrintLayout(device->width(), device->height(), device->logicalDpiX(), device->logicalDpiY(),
                                  marginLeft, marginTop, marginRight, marginBottom, vertical, horizontal, size, width,
                                  height, bitmap_->Width(), bitmap_->Height(), Params.DPIX, Params.DPIY);
    // The device gets the part of the picture the page shows, at no more pixels than the page
    // gives it: a tall picture fitted to a page needs far fewer than it has, and a PDF writer
    // leaves an image of more than 65500 pixels a side blank.
    const QRect placeOn(r.Left, r.Top, r.Width(), r.Height());
    const QRect visible = placeOn & QRect(0, 0, device->width(), device->height());
    if (!visible.isEmpty()) {
        const double sx = double(bitmap_->Width()) / placeOn.width(), sy = double(bitmap_->Height()) / placeOn.height();
        const QRect part = QRectF((visible.left() - placeOn.left()) * sx, (visible.top() - placeOn.top()) * sy,
                                  visible.width() * sx, visible.height() * sy)
                               .toAlignedRect() &
                           QRect(0, 0, bitmap_->Width(), bitmap_->Height());
        QImage copy;
        try {
            copy = PrintCopy(*bitmap_, part, gamma);
        } catch (...) {
            if (image) {
                own->end();
                target->EndDraw(TRect());
            }
            throw;
        }
        const QRectF placed(placeOn.left() + part.left() / sx, placeOn.top() + part.top() / sy, part.width() / sx,
                            part.height() / sy);
        const QSize needed(std::min(copy.width(), int(std::ceil(placed.width()))),
                           std::min(copy.height(), int(std::ceil(placed.height()))));
        if (needed != copy.size())
            copy = copy.scaled(needed, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        painter->save();
        painter->setRenderHint(QPainter::SmoothPixmapTransform, true);
        painter->drawImage(placed, copy);
        painter->restore();
    }
    if (image) {
        own->end();
        target->EndDraw(r);
    }
}

void TImageEnIO::PrintImage(TCanvas* canvas) {
    const TIOPrintPreviewParams& p = PrintPreviewParams;
    PrintImage(canvas, p.MarginLeft, p.MarginTop, p.MarginRight, p.MarginBottom, p.VerticalPos(), p.HorizontalPos(),
               p.Size, p.Width, p.Height, p.Gamma);
}
