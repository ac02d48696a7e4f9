#include "platform/ui/Bevel.h"

#include "platform/graphics/Canvas.h"
#include "platform/ui/Frame3D.h"

PICTAVO_BEGIN_PROPS(TBevel, TGraphicControl)
    PICTAVO_PROP_DEFAULT(Shape, bsBox)
    PICTAVO_PROP_DEFAULT(Style, bsLowered)
PICTAVO_END_PROPS

TBevel::TBevel(TComponent* AOwner) : TGraphicControl(AOwner) { SetBounds(0, 0, 50, 50); }

void TBevel::SetShape(TBevelShape v) {
    shape_ = v;
    Invalidate();
}

void TBevel::SetStyle(TBevelStyle v) {
    style_ = v;
    Invalidate();
}

void TBevel::Paint() {
    TCanvas* c = Canvas();
    const TColor first = style_ == bsLowered ? clBtnShadow : clBtnHighlight;
    const TColor second = style_ == bsLowered ? clBtnHighlight : clBtnShadow;
    const int w = Width(), h = Height();
    auto line = [&](TColor color, int x1, int y1, int x2, int y2) {
        c->Pen()->SetColor(color);
        c->MoveTo(x1, y1);
        c->LineTo(x2, y2);
    };
    TRect r = ClientRect();
    switch (shape_) {
        case bsBox: Frame3D(c, r, first, second, 1); break;
        case bsFrame: {
            TRect outer = Rect(0, 0, w - 1, h - 1);
            Frame3D(c, outer, first, first, 1);
            TRect inner = Rect(1, 1, w, h);
            Frame3D(c, inner, second, second, 1);
            break;
        }
        case bsTopLine:
            line(first, 0, 0, w, 0);
            line(second, 0, 1, w, 1);
            break;
        case bsBottomLine:
            line(first, 0, h - 2, w, h - 2);
            line(second, 0, h - 1, w, h - 1);
            break;
        case bsLeftLine:
            line(first, 0, 0, 0, h);
            line(second, 1, 0, 1, h);
            break;
        case bsRightLine:
            line(first, w - 2, 0, w - 2, h);
            line(second, w - 1, 0, w - 1, h);
            break;
        case bsSpacer: break;
    }
}
