#include "platform/ui/Splitter.h"

#include "platform/graphics/Canvas.h"
#include "platform/ui/Frame3D.h"
#include "platform/ui/WinControl.h"

PICTAVO_BEGIN_PROPS(TSplitter, TGraphicControl)
    PICTAVO_PROP_DEFAULT(AutoSnap, true)
    PICTAVO_PROP_DEFAULT(Beveled, false)
    PICTAVO_PROP_DEFAULT(MinSize, 30)
    PICTAVO_PROP_DEFAULT(ResizeStyle, rsPattern)
    PICTAVO_EVENT(OnCanResize)
    PICTAVO_EVENT(OnMoved)
PICTAVO_END_PROPS

TSplitter::TSplitter(TComponent* AOwner) : TGraphicControl(AOwner) {
    SetBounds(0, 0, 3, 100);
    SetAlign(alLeft);
    SetCursor(crHSplit);
    SetParentColor(true);
}

void TSplitter::SetBeveled(bool v) {
    beveled_ = v;
    Invalidate();
}

TControl* TSplitter::ResizeControl() const {
    TWinControl* p = Parent();
    if (!p) return nullptr;
    for (int i = 0; i < p->ControlCount(); ++i) {
        TControl* c = p->Controls(i);
        if (c == this || !c->Visible() || c->Align() != Align()) continue;
        bool touches = false;
        switch (Align()) {
            case alLeft: touches = c->Left() + c->Width() == Left(); break;
            case alRight: touches = c->Left() == Left() + Width(); break;
            case alTop: touches = c->Top() + c->Height() == Top(); break;
            case alBottom: touches = c->Top() == Top() + Height(); break;
            default: break;
        }
        if (touches) return c;
    }
    return nullptr;
}

// The control may grow until what is left beyond the bar (up to the controls aligned to the
// far side) reaches MinSize.
int TSplitter::MaxSize(const TControl* control) const {
    TWinControl* p = Parent();
    const bool horizontal = Horizontal();
    int farSide = horizontal ? p->ClientHeight() : p->ClientWidth();
    const TAlign opposite = Align() == alLeft ? alRight : Align() == alRight ? alLeft : Align() == alTop ? alBottom : alTop;
    for (int i = 0; i < p->ControlCount(); ++i) {
        TControl* c = p->Controls(i);
        if (c->Visible() && c->Align() == opposite) farSide -= horizontal ? c->Height() : c->Width();
    }
    int used = 0;
    for (int i = 0; i < p->ControlCount(); ++i) {
        TControl* c = p->Controls(i);
        if (c->Visible() && c->Align() == Align()) used += horizontal ? c->Height() : c->Width();
    }
    const int own = horizontal ? control->Height() : control->Width();
    return std::max(own + farSide - used - minSize_, 0);
}

void TSplitter::ApplySize(TControl* control, int size) {
    if (autoSnap_ && size < minSize_) size = 0;
    else size = std::clamp(size, std::min(minSize_, MaxSize(control)), MaxSize(control));
    bool accept = true;
    FireEvent(this, OnCanResize, this, size, accept);
    if (!accept) return;
    switch (Align()) {
        case alLeft: control->SetWidth(size); break;
        case alRight: control->SetBounds(control->Left() + control->Width() - size, control->Top(), size, control->Height()); break;
        case alTop: control->SetHeight(size); break;
        case alBottom: control->SetBounds(control->Left(), control->Top() + control->Height() - size, control->Width(), size); break;
        default: break;
    }
}

void TSplitter::MoveBy(int Delta) {
    TControl* c = ResizeControl();
    if (!c) return;
    const int size = Horizontal() ? c->Height() : c->Width();
    const bool grows = Align() == alLeft || Align() == alTop;
    ApplySize(c, grows ? size + Delta : size - Delta);
    FireEvent(this, OnMoved, this);
}

void TSplitter::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TGraphicControl::MouseDown(Button, Shift, X, Y);
    if (Button != mbLeft) return;
    target_ = ResizeControl();
    if (!target_) return;
    dragging_ = true;
    downAt_ = ClientToScreen(Point(X, Y));
    startSize_ = Horizontal() ? target_->Height() : target_->Width();
}

void TSplitter::MouseMove(TShiftState Shift, int X, int Y) {
    TGraphicControl::MouseMove(Shift, X, Y);
    if (!dragging_ || !target_ || resizeStyle_ == rsNone) return;
    const TPoint at = ClientToScreen(Point(X, Y));
    const int delta = Horizontal() ? at.y - downAt_.y : at.x - downAt_.x;
    const bool grows = Align() == alLeft || Align() == alTop;
    ApplySize(target_, grows ? startSize_ + delta : startSize_ - delta);
}

void TSplitter::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    const bool wasDragging = dragging_ && Button == mbLeft;
    if (Button == mbLeft) dragging_ = false;
    TGraphicControl::MouseUp(Button, Shift, X, Y);
    if (wasDragging && target_) FireEvent(this, OnMoved, this);
    if (Button == mbLeft) target_ = nullptr;
}

void TSplitter::MouseEnter() {
    SetCursor(Horizontal() ? crVSplit : crHSplit);
    TGraphicControl::MouseEnter();
}

void TSplitter::Paint() {
    TCanvas* c = Canvas();
    c->Brush()->SetColor(Color());
    c->FillRect(ClientRect());
    if (!beveled_) return;
    TRect r = ClientRect();
    if (Horizontal()) InflateRect(r, -2, 0);
    else InflateRect(r, 0, -2);
    Frame3D(c, r, clBtnHighlight, clBtnShadow, 1);
}
