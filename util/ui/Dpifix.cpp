#include "util/ui/Dpifix.h"

#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"
#include "platform/ui/BitBtn.h"
#include "platform/ui/ColorBox.h"
#include "platform/ui/Screen.h"
#include "platform/ui/SpeedButton.h"

namespace {

// The glyph as cells of 16 x 16 pixels at 96 DPI, stretched to the cell size of this DPI
// on a white ground; an empty glyph stays empty.
template <class Button>
void RescaleGlyph(Button* button, int dpi) {
    const int cell = MulDiv(16, dpi, 96);
    TBitmap scaled(button->NumGlyphs() * cell, cell, pf32bit);
    scaled.Canvas()->Brush()->SetColor(clWhite);
    scaled.Canvas()->FillRect(Rect(0, 0, scaled.Width(), scaled.Height()));
    TBitmap* glyph = button->Glyph();
    if (!glyph || glyph->Empty()) return;
    scaled.Canvas()->StretchDraw(Rect(0, 0, scaled.Width(), scaled.Height()), glyph);
    button->SetGlyph(&scaled);
}

}  // namespace

void ResizeControlsforHighDPI(TWinControl* control) {
    if (!control || !Screen) return;
    const int dpi = Screen->PixelsPerInch();
    if (dpi == 96 || dpi * 100.0 / 96.0 <= 150) return;
    for (int i = 0; i < control->ControlCount(); ++i) {
        TControl* c = control->Controls(i);
        // Every rule whose class test holds applies, in this order.
        if (auto* b = dynamic_cast<TBitBtn*>(c)) RescaleGlyph(b, dpi);
        if (auto* s = dynamic_cast<TSpeedButton*>(c)) RescaleGlyph(s, dpi);
        if (auto* box = dynamic_cast<TColorBox*>(c)) {
            box->SetHeight(MulDiv(box->Height(), dpi, 96));
            box->SetItemHeight(MulDiv(box->ItemHeight(), dpi, 96));
        }
        if (auto* w = dynamic_cast<TWinControl*>(c)) ResizeControlsforHighDPI(w);
    }
}
