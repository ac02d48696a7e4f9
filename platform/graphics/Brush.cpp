#include "platform/graphics/Brush.h"

#include "platform/graphics/Bitmap.h"

PICTAVO_BEGIN_PROPS(TBrush, TGraphicsObject)
    PICTAVO_PROP_DEFAULT(Color, clWhite)
    PICTAVO_PROP_DEFAULT(Style, bsSolid)
PICTAVO_END_PROPS

TBrush::~TBrush() { delete bitmap_; }

void TBrush::Assign(TPersistent* Source) {
    if (auto* b = dynamic_cast<TBrush*>(Source)) {
        color_ = b->color_;
        style_ = b->style_;
        SetBitmap(b->bitmap_);
        Changed();
        return;
    }
    TGraphicsObject::Assign(Source);
}

void TBrush::SetColor(TColor v) {
    if (v == color_ && style_ != bsClear) return;
    color_ = v;
    if (style_ == bsClear) style_ = bsSolid;
    Changed();
}

void TBrush::SetStyle(TBrushStyle v) { Update(style_, v); }

void TBrush::SetBitmap(TBitmap* v) {
    if (v == bitmap_) return;
    TBitmap* copy = nullptr;
    if (v) {
        copy = new TBitmap();
        copy->Assign(v);
    }
    delete bitmap_;
    bitmap_ = copy;
    Changed();
}
