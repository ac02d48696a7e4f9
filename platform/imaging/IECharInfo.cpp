#include "platform/imaging/IECharInfo.h"

TFontStyles TIECharInfo::FontStyles() const {
    TFontStyles s;
    if (style & 1) s << fsBold;
    if (style & 2) s << fsItalic;
    if (style & 4) s << fsUnderline;
    if (style & 8) s << fsStrikeOut;
    return s;
}

void TIECharInfo::SetFontStyles(TFontStyles s) {
    style = uint8_t((s.Contains(fsBold) ? 1 : 0) | (s.Contains(fsItalic) ? 2 : 0) | (s.Contains(fsUnderline) ? 4 : 0) |
                    (s.Contains(fsStrikeOut) ? 8 : 0));
}

bool TIECharInfo::SameFormat(const TIECharInfo& o) const {
    return name[0] == o.name[0] && std::memcmp(name + 1, o.name + 1, name[0]) == 0 && height == o.height && style == o.style && color == o.color &&
           brushColor == o.brushColor && brushStyle == o.brushStyle && align == o.align;
}
