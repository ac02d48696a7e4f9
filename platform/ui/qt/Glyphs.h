#pragma once
// Pictures of the class library's kind for Qt's widgets: button glyphs (cells side by side,
// the bottom-left pixel's colour transparent) and image-list entries; for the layer's own
// .cpp files.

#include <QtGui/QIcon>
#include <QtGui/QImage>

class TBitmap;
class TImageList;

namespace ui_detail {

// Cell index of a glyph of numGlyphs cells (0 up, 1 disabled, 2 pressed, 3 down); a null
// image when the glyph is empty or has no such cell.
QImage GlyphCell(const TBitmap* glyph, int numGlyphs, int index);
// The glyph's up cell, with the disabled cell for the disabled look when there is one.
QIcon GlyphIcon(const TBitmap* glyph, int numGlyphs);
// Entry index of the list with its mask as alpha; a null image outside the list.
QImage ImageListImage(TImageList* list, int index);

}  // namespace ui_detail
