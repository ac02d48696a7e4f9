#pragma once
// Between the objects' Windows font description (LOGFONTA) and the class library's TFont.

#include "platform/core/AnsiString.h"
#include "platform/graphics/Font.h"
#include "vector/IEVObject.h"

// Height, weight, styles, escapement, charset, quality, pitch and face of font.
LOGFONTA LogFontFromFont(const TFont& font);
// The font a LOGFONTA describes, at the given height (the record's own is not changed).
void FontFromLogFont(const LOGFONTA& lf, int height, TFont& font);
// Stores at most 31 bytes of name, cut at a UTF-8 character boundary, and zeroes the rest.
void SetLogFontFaceName(LOGFONTA& lf, const AnsiString& name);
AnsiString LogFontFaceName(const LOGFONTA& lf);
// The Windows lfQuality byte for a font quality.
uint8_t LogFontQuality(TIEFontQuality quality);
