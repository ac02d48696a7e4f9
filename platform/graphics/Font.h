#pragma once
// Fonts as the class library describes them. Height in pixels (negative: the character
// height without internal leading, as a LOGFONT gives it; positive: the cell height), Size
// in points at PixelsPerInch. Windows font names map to installed metric-compatible fonts
// through one substitution table (FontFamilyFor).

#include "platform/core/Sets.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/GraphicsObject.h"

enum TFontStyle { fsBold, fsItalic, fsUnderline, fsStrikeOut };
PICTAVO_ENUM_INFO(TFontStyle, "fsBold", "fsItalic", "fsUnderline", "fsStrikeOut")
using TFontStyles = Set<TFontStyle, fsBold, fsStrikeOut>;
PICTAVO_SET_INFO(TFontStyles)

enum TFontPitch { fpDefault, fpVariable, fpFixed };
PICTAVO_ENUM_INFO(TFontPitch, "fpDefault", "fpVariable", "fpFixed")

enum TFontQuality { fqDefault, fqDraft, fqProof, fqNonAntialiased, fqAntialiased, fqClearType, fqClearTypeNatural };
PICTAVO_ENUM_INFO(TFontQuality, "fqDefault", "fqDraft", "fqProof", "fqNonAntialiased", "fqAntialiased",
                  "fqClearType", "fqClearTypeNatural")

using TFontCharset = uint8_t;
inline constexpr TFontCharset ANSI_CHARSET = 0;
inline constexpr TFontCharset DEFAULT_CHARSET = 1;
inline constexpr TFontCharset SYMBOL_CHARSET = 2;

// The screen's pixels per inch that new fonts take (96 until the UI layer sets it).
int ScreenPixelsPerInch();
void SetScreenPixelsPerInch(int ppi);

// The installed family that stands in for a Windows font name ("Tahoma" -> "Liberation
// Sans"); other names come back unchanged for fontconfig to match.
AnsiString FontFamilyFor(const AnsiString& windowsName);

class TFont : public TGraphicsObject {
    PICTAVO_CLASS(TFont)
public:
    TFont();
    void Assign(TPersistent* Source) override;

    AnsiString Name() const { return name_; }
    void SetName(const AnsiString& v);  // an empty name is ignored
    int Height() const { return height_; }
    void SetHeight(int v);
    // -MulDiv(Height, 72, PixelsPerInch); setting it sets Height = -MulDiv(v, PixelsPerInch, 72).
    int Size() const;
    void SetSize(int v);
    TFontStyles Style() const { return style_; }
    void SetStyle(TFontStyles v);
    TColor Color() const { return color_; }
    void SetColor(TColor v);
    TFontCharset Charset() const { return charset_; }
    void SetCharset(TFontCharset v);
    TFontPitch Pitch() const { return pitch_; }
    void SetPitch(TFontPitch v);
    // Escapement in tenths of a degree, counter-clockwise.
    int Orientation() const { return orientation_; }
    void SetOrientation(int v);
    TFontQuality Quality() const { return quality_; }
    void SetQuality(TFontQuality v);
    // Size and Height convert through this; changing it keeps Height.
    int PixelsPerInch() const { return ppi_; }
    void SetPixelsPerInch(int v);

private:
    bool SizeStored() const { return false; }
    AnsiString name_ = "Tahoma";
    int height_;
    int ppi_;
    TFontStyles style_;
    TColor color_ = clWindowText;
    TFontCharset charset_ = DEFAULT_CHARSET;
    TFontPitch pitch_ = fpDefault;
    int orientation_ = 0;
    TFontQuality quality_ = fqDefault;
};
