#include "platform/ui/Shape.h"

#include "platform/graphics/Brush.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/Pen.h"

PICTAVO_BEGIN_PROPS(TShape, TGraphicControl)
    PICTAVO_PROP(Brush)
    PICTAVO_PROP(Pen)
    PICTAVO_PROP_DEFAULT(Shape, stRectangle)
PICTAVO_END_PROPS

TShape::TShape(TComponent* AOwner) : TGraphicControl(AOwner) {
    pen_ = std::make_unique<TPen>();
    brush_ = std::make_unique<TBrush>();
    pen_->OnChange = TNotifyEvent(this, &TShape::StyleChanged);
    brush_->OnChange = TNotifyEvent(this, &TShape::StyleChanged);
    SetBounds(0, 0, 65, 65);
}

TShape::~TShape() {
    pen_->OnChange = nullptr;
    brush_->OnChange = nullptr;
}

void TShape::SetShape(TShapeType v) {
    shape_ = v;
    Invalidate();
}

void TShape::SetPen(TPen* v) {
    if (v) pen_->Assign(v);
}

void TShape::SetBrush(TBrush* v) {
    if (v) brush_->Assign(v);
}

void TShape::StyleChanged(TObject*) { Invalidate(); }

void TShape::Paint() {
    TCanvas* c = Canvas();
    c->SetPen(pen_.get());
    c->SetBrush(brush_.get());
    const int pw = pen_->Width();
    int x = pw / 2, y = pw / 2;
    int w = Width() - pw + 1, h = Height() - pw + 1;
    if (pw == 0) {
        --w;
        --h;
    }
    if (w < h && (shape_ == stSquare || shape_ == stRoundSquare || shape_ == stCircle)) {
        y += (h - w) / 2;
        h = w;
    } else if (h < w && (shape_ == stSquare || shape_ == stRoundSquare || shape_ == stCircle)) {
        x += (w - h) / 2;
        w = h;
    }
    switch (shape_) {
        case stRectangle:
        case stSquare: c->Rectangle(x, y, x + w, y + h); break;
        case stRoundRect:
        case stRoundSquare: c->RoundRect(x, y, x + w, y + h, std::min(w, h) / 4, std::min(w, h) / 4); break;
        case stEllipse:
        case stCircle: c->Ellipse(x, y, x + w, y + h); break;
    }
}
