#include "platform/graphics/Font.h"

#include "platform/graphics/Geometry.h"

#include <iterator>

PICTAVO_BEGIN_PROPS(TFont, TGraphicsObject)
    PICTAVO_PROP_DEFAULT(Charset, DEFAULT_CHARSET)
    PICTAVO_PROP_DEFAULT(Color, clWindowText)
    PICTAVO_PROP(Height)
    PICTAVO_PROP(Name)
    PICTAVO_PROP_DEFAULT(Orientation, 0)
    PICTAVO_PROP_DEFAULT(Pitch, fpDefault)
    PICTAVO_PROP_STORED(Size, SizeStored)
    PICTAVO_PROP(Style)
    PICTAVO_PROP_DEFAULT(Quality, fqDefault)
PICTAVO_END_PROPS

namespace {

int gScreenPpi = 96;

struct FontSubstitute {
    const char* windowsName;
    const char* family;
};

// Metric-compatible stand-ins: plain fontconfig matching picks wider faces, and texts then
// overflow the controls that were laid out for these fonts.
const FontSubstitute kSubstitutes[] = {
    {"Arial", "Liberation Sans"},
    {"Helvetica", "Liberation Sans"},
    {"MS Sans Serif", "Liberation Sans"},
    {"Microsoft Sans Serif", "Liberation Sans"},
    {"MS Shell Dlg", "Liberation Sans"},
    {"MS Shell Dlg 2", "Liberation Sans"},
    {"Tahoma", "Liberation Sans"},
    {"Segoe UI", "Liberation Sans"},
    {"Verdana", "Liberation Sans"},
    {"Times New Roman", "Liberation Serif"},
    {"Times", "Liberation Serif"},
    {"MS Serif", "Liberation Serif"},
    {"Courier New", "Liberation Mono"},
    {"Courier", "Liberation Mono"},
};

}  // namespace

int ScreenPixelsPerInch() { return gScreenPpi; }
void SetScreenPixelsPerInch(int ppi) { gScreenPpi = ppi > 0 ? ppi : 96; }

AnsiString FontFamilyFor(const AnsiString& windowsName) {
    const AnsiString name = windowsName.Trim();
    for (const FontSubstitute& s : kSubstitutes)
        if (name.AnsiCompareIC(s.windowsName) == 0) return s.family;
    return name;
}

TFont::TFont() : ppi_(gScreenPpi) { height_ = -MulDiv(8, ppi_, 72); }

void TFont::Assign(TPersistent* Source) {
    if (auto* f = dynamic_cast<TFont*>(Source)) {
        name_ = f->name_;
        // Keeps the character size in points when the resolutions differ.
        height_ = f->ppi_ == ppi_ ? f->height_ : -MulDiv(f->Size(), ppi_, 72);
        style_ = f->style_;
        color_ = f->color_;
        charset_ = f->charset_;
        pitch_ = f->pitch_;
        orientation_ = f->orientation_;
        quality_ = f->quality_;
        Changed();
        return;
    }
    TGraphicsObject::Assign(Source);
}

void TFont::SetName(const AnsiString& v) {
    if (v.IsEmpty() || v == name_) return;
    name_ = v;
    Changed();
}

void TFont::SetHeight(int v) { Update(height_, v); }

int TFont::Size() const { return -MulDiv(height_, 72, ppi_); }
void TFont::SetSize(int v) { SetHeight(-MulDiv(v, ppi_, 72)); }

void TFont::SetStyle(TFontStyles v) { Update(style_, v); }

void TFont::SetColor(TColor v) { Update(color_, v); }

void TFont::SetCharset(TFontCharset v) { Update(charset_, v); }

void TFont::SetPitch(TFontPitch v) { Update(pitch_, v); }

void TFont::SetOrientation(int v) { Update(orientation_, v); }

void TFont::SetQuality(TFontQuality v) { Update(quality_, v); }

void TFont::SetPixelsPerInch(int v) {
    if (v > 0) ppi_ = v;
}
