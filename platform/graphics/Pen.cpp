#include "platform/graphics/Pen.h"

PICTAVO_BEGIN_PROPS(TPen, TGraphicsObject)
    PICTAVO_PROP_DEFAULT(Color, clBlack)
    PICTAVO_PROP_DEFAULT(Mode, pmCopy)
    PICTAVO_PROP_DEFAULT(Style, psSolid)
    PICTAVO_PROP_DEFAULT(Width, 1)
PICTAVO_END_PROPS

void TPen::Assign(TPersistent* Source) {
    if (auto* p = dynamic_cast<TPen*>(Source)) {
        color_ = p->color_;
        mode_ = p->mode_;
        style_ = p->style_;
        width_ = p->width_;
        Changed();
        return;
    }
    TGraphicsObject::Assign(Source);
}

void TPen::SetColor(TColor v) { Update(color_, v); }

void TPen::SetMode(TPenMode v) { Update(mode_, v); }

void TPen::SetStyle(TPenStyle v) { Update(style_, v); }

void TPen::SetWidth(int v) {
    if (v < 1) v = 1;
    if (v == width_) return;
    width_ = v;
    Changed();
}
