#include "vector/IEVFont.h"

#include <algorithm>
#include <cstring>

void SetLogFontFaceName(LOGFONTA& lf, const AnsiString& name) {
    int n = std::min(name.Length(), 31);
    // Never end inside a multi-byte character: back up over continuation bytes.
    if (n < name.Length())
        while (n > 0 && (static_cast<unsigned char>(name.data()[n]) & 0xC0) == 0x80) --n;
    std::memset(lf.lfFaceName, 0, sizeof(lf.lfFaceName));
    std::memcpy(lf.lfFaceName, name.data(), size_t(n));
}

AnsiString LogFontFaceName(const LOGFONTA& lf) {
    return AnsiString(lf.lfFaceName, int(strnlen(lf.lfFaceName, sizeof(lf.lfFaceName))));
}

LOGFONTA LogFontFromFont(const TFont& font) {
    LOGFONTA lf;
    lf.lfHeight = font.Height();
    lf.lfWidth = 0;
    lf.lfEscapement = font.Orientation();
    lf.lfOrientation = font.Orientation();
    lf.lfWeight = font.Style().Contains(fsBold) ? 700 : 400;
    lf.lfItalic = font.Style().Contains(fsItalic) ? 1 : 0;
    lf.lfUnderline = font.Style().Contains(fsUnderline) ? 1 : 0;
    lf.lfStrikeOut = font.Style().Contains(fsStrikeOut) ? 1 : 0;
    lf.lfCharSet = font.Charset();
    lf.lfOutPrecision = 0;
    lf.lfClipPrecision = 0;
    lf.lfQuality = uint8_t(font.Quality());  // the TFontQuality ordinals are the lfQuality values
    switch (font.Pitch()) {
        case fpFixed: lf.lfPitchAndFamily = 1; break;
        case fpVariable: lf.lfPitchAndFamily = 2; break;
        default: lf.lfPitchAndFamily = 0; break;
    }
    SetLogFontFaceName(lf, font.Name());
    return lf;
}

void FontFromLogFont(const LOGFONTA& lf, int height, TFont& font) {
    const AnsiString face = LogFontFaceName(lf);
    if (!face.IsEmpty()) font.SetName(face);
    font.SetHeight(height);
    TFontStyles styles;
    if (lf.lfWeight >= 700) styles << fsBold;
    if (lf.lfItalic) styles << fsItalic;
    if (lf.lfUnderline) styles << fsUnderline;
    if (lf.lfStrikeOut) styles << fsStrikeOut;
    font.SetStyle(styles);
    font.SetOrientation(lf.lfEscapement);
    font.SetCharset(lf.lfCharSet);
    font.SetQuality(lf.lfQuality <= fqClearTypeNatural ? TFontQuality(lf.lfQuality) : fqDefault);
    font.SetPitch((lf.lfPitchAndFamily & 3) == 1 ? fpFixed : (lf.lfPitchAndFamily & 3) == 2 ? fpVariable : fpDefault);
}

uint8_t LogFontQuality(TIEFontQuality quality) {
    static constexpr uint8_t table[] = {4, 5, 6, 0, 1, 3, 2};
    return quality < std::size(table) ? table[quality] : 0;
}
