// Printing of TImageEnIO: the page layout of its bitmap on a canvas.
#include "platform/graphics/Canvas.h"
#include "platform/graphics/CanvasTarget.h"
#include "platform/graphics/qt/GraphicsQt.h"
#include "platform/imaging/ImageEnIO.h"

#include <QtGui/QImage>
#include <QtGui/QPainter>

#include <array>
#include <cmath>
#include <cstring>
#include <optional>

namespace {

// The bitmap as Qt sees it, gamma applied through a table on the copy.
QImage PrintCopy(const TIEBitmap& bitmap, double gamma) {
    const bool grey = bitmap.PixelFormat() == ie8g;
    QImage out = NewPictureImage(bitmap.Width(), bitmap.Height(), grey ? QImage::Format_Grayscale8 : QImage::Format_BGR888);
    const size_t rowBytes = size_t(bitmap.Width()) * (grey ? 1 : 3);
    for (int y = 0; y < bitmap.Height(); ++y) std::memcpy(out.scanLine(y), bitmap.Scanline(y), rowBytes);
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
    if (r.Width() > 0 && r.Height() > 0) {
        painter->save();
        painter->setRenderHint(QPainter::SmoothPixmapTransform, true);
        painter->drawImage(QRect(r.Left, r.Top, r.Width(), r.Height()), PrintCopy(*bitmap_, gamma));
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
