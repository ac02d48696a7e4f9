#include "platform/graphics/qt/GraphicsQt.h"

#include "platform/graphics/PictureMemory.h"

#include <QFontMetricsF>
#include <QHash>

#include <cstring>

namespace {

// Cell height (ascent + descent) per pixel of character height, by family and style.
double CellRatio(const QFont& font) {
    static QHash<QString, double> cache;
    const QString key = font.family() + QChar(u'/') + QString::number(font.weight()) + (font.italic() ? QStringLiteral("i") : QString());
    auto it = cache.find(key);
    if (it != cache.end()) return *it;
    QFont probe(font);
    probe.setPixelSize(1000);
    const QFontMetricsF m(probe);
    double ratio = (m.ascent() + m.descent()) / 1000.0;
    if (ratio <= 0) ratio = 1.0;
    cache.insert(key, ratio);
    return ratio;
}

}  // namespace

QFont ToQFont(const TFont& f) {
    QFont q(QString::fromUtf8(FontFamilyFor(f.Name()).c_str()));
    q.setBold(f.Style().Contains(fsBold));
    q.setItalic(f.Style().Contains(fsItalic));
    q.setUnderline(f.Style().Contains(fsUnderline));
    q.setStrikeOut(f.Style().Contains(fsStrikeOut));
    q.setKerning(false);
    if (f.Pitch() == fpFixed) {
        q.setFixedPitch(true);
        q.setStyleHint(QFont::Monospace);
    }
    if (f.Quality() == fqNonAntialiased || f.Quality() == fqDraft) q.setStyleStrategy(QFont::NoAntialias);
    int h = f.Height();
    if (h == 0) h = -MulDiv(8, f.PixelsPerInch(), 72);
    // Negative: the character height; positive: the whole cell.
    const int px = h < 0 ? -h : int(h / CellRatio(q) + 0.5);
    q.setPixelSize(std::max(px, 1));
    return q;
}

QImage::Format QtFormatOf(TPixelFormat format) {
    switch (format) {
    case pf8bit: return QImage::Format_Grayscale8;
    case pf15bit: return QImage::Format_RGB555;
    case pf16bit: return QImage::Format_RGB16;
    case pf24bit: return QImage::Format_BGR888;
    case pfDevice:
    case pf32bit: return QImage::Format_RGB32;
    default: return QImage::Format_Invalid;
    }
}

QImage BitmapView(TBitmap& bitmap) {
    const QImage::Format f = QtFormatOf(bitmap.PixelFormat());
    if (f == QImage::Format_Invalid || bitmap.Empty()) return QImage();
    return QImage(bitmap.Bits(), bitmap.Width(), bitmap.Height(), bitmap.Stride(), f);
}

QImage BitmapView(const TBitmap& bitmap) {
    const QImage::Format f = QtFormatOf(bitmap.PixelFormat());
    if (f == QImage::Format_Invalid || bitmap.Empty()) return QImage();
    return QImage(bitmap.Bits(), bitmap.Width(), bitmap.Height(), bitmap.Stride(), f);
}

QImage PaintView(QImage& image) {
    if (image.isNull()) return QImage();
    uchar* bits = image.bits();
    QImage view(bits, image.width(), image.height(), image.bytesPerLine(), image.format());
    view.setDevicePixelRatio(image.devicePixelRatio());
    view.setDotsPerMeterX(image.dotsPerMeterX());
    view.setDotsPerMeterY(image.dotsPerMeterY());
    if (image.colorCount() > 0) view.setColorTable(image.colorTable());
    return view;
}

QImage NewPictureImage(int width, int height, QImage::Format format) {
    const int depth = QImage::toPixelFormat(format).bitsPerPixel();
    if (width <= 0 || height <= 0 || depth <= 0) return QImage(width, height, format);
    const size_t bytes = size_t((qsizetype(width) * depth + 31) / 32 * 4) * size_t(height);
    PictureMemoryClaim(bytes, width, height);
    QImage image(width, height, format);
    if (image.isNull()) throw EPictureMemory(width, height, bytes);
    return image;
}

QImage CheckedPictureImage(QImage image, int width, int height) {
    if (width <= 0 || height <= 0) return image;
    if (image.isNull()) throw EPictureMemory(width, height);
    PictureMemoryClaim(size_t(image.sizeInBytes()), width, height);
    return image;
}

QImage BitmapToQImage(const TBitmap& bitmap) {
    if (bitmap.Empty()) return QImage();
    const QImage view = BitmapView(bitmap);
    const int w = bitmap.Width(), h = bitmap.Height();
    // copy() detaches from the bitmap's memory before the fourth byte is overwritten.
    QImage out = view.isNull() ? NewPictureImage(w, h, QImage::Format_RGB32)
                 : view.format() == QImage::Format_RGB32 ? CheckedPictureImage(view.copy(), w, h)
                                                          : CheckedPictureImage(view.convertToFormat(QImage::Format_RGB32), w, h);
    for (int y = 0; y < bitmap.Height(); ++y) {
        auto* dst = reinterpret_cast<uint32_t*>(out.scanLine(y));
        if (view.isNull()) {
            for (int x = 0; x < bitmap.Width(); ++x) dst[x] = 0xFF000000u | bitmap.PixelRGB(x, y);
        } else {
            for (int x = 0; x < bitmap.Width(); ++x) dst[x] |= 0xFF000000u;
        }
    }
    return out;
}

void QImageToBitmap(const QImage& image, TBitmap* bitmap, TPixelFormat format) {
    if (!bitmap) return;
    if (image.isNull()) {
        bitmap->Assign(nullptr);
        return;
    }
    const QImage argb = CheckedPictureImage(image.convertToFormat(QImage::Format_ARGB32), image.width(), image.height());
    TBitmap tmp(argb.width(), argb.height(), pf32bit);
    for (int y = 0; y < argb.height(); ++y) std::memcpy(tmp.ScanLine(y), argb.constScanLine(y), size_t(argb.width()) * 4);
    if (format != pf32bit && format != pfDevice) tmp.SetPixelFormat(format);
    bitmap->Assign(&tmp);
}
