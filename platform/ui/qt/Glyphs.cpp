#include "platform/ui/qt/Glyphs.h"

#include "platform/graphics/Bitmap.h"
#include "platform/graphics/ImageList.h"
#include "platform/graphics/qt/GraphicsQt.h"

#include <QtGui/QPixmap>

#include <cstring>

namespace ui_detail {

QImage GlyphCell(const TBitmap* glyph, int numGlyphs, int index) {
    if (!glyph || glyph->Empty()) return QImage();
    numGlyphs = std::clamp(numGlyphs, 1, 4);
    if (index < 0 || index >= numGlyphs) return QImage();
    const int cell = glyph->Width() / numGlyphs;
    if (cell <= 0) return QImage();
    if (glyph->AlphaFormat() == afDefined && glyph->PixelFormat() == pf32bit) {
        QImage all(glyph->Width(), glyph->Height(), QImage::Format_ARGB32);
        for (int y = 0; y < all.height(); ++y)
            std::memcpy(all.scanLine(y), glyph->ScanLine(y), size_t(all.width()) * 4);
        return all.copy(cell * index, 0, cell, all.height());
    }
    QImage all = BitmapToQImage(*glyph).convertToFormat(QImage::Format_ARGB32);
    const QRgb key = all.pixel(0, all.height() - 1) & 0x00FFFFFFu;
    QImage out = all.copy(cell * index, 0, cell, all.height());
    for (int y = 0; y < out.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x)
            if ((row[x] & 0x00FFFFFFu) == key) row[x] = 0;
    }
    return out;
}

QIcon GlyphIcon(const TBitmap* glyph, int numGlyphs) {
    const QImage up = GlyphCell(glyph, numGlyphs, 0);
    if (up.isNull()) return QIcon();
    QIcon icon(QPixmap::fromImage(up));
    const QImage disabled = GlyphCell(glyph, numGlyphs, 1);
    if (!disabled.isNull()) icon.addPixmap(QPixmap::fromImage(disabled), QIcon::Disabled);
    return icon;
}

// The list's own drawn picture: one image shared by every icon that shows it.
QImage ImageListImage(TImageList* list, int index) { return list ? list->Picture(index) : QImage(); }

}  // namespace ui_detail
