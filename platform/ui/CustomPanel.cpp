#include "platform/ui/CustomPanel.h"

#include "platform/graphics/Canvas.h"
#include "platform/ui/Frame3D.h"
#include "platform/ui/qt/UiPrivate.h"

PICTAVO_BEGIN_PROPS(TCustomPanel, TCustomControl)
    PICTAVO_PROP_DEFAULT(Alignment, taCenter)
    PICTAVO_PROP_DEFAULT(BevelInner, bvNone)
    PICTAVO_PROP_DEFAULT(BevelOuter, bvRaised)
    PICTAVO_PROP_DEFAULT(BevelWidth, 1)
    PICTAVO_PROP_DEFAULT(BorderStyle, bsNone)
    PICTAVO_PROP_DEFAULT(BorderWidth, 0)
    PICTAVO_PROP_DEFAULT(ShowCaption, true)
    PICTAVO_PROP_DEFAULT(VerticalAlignment, taVerticalCenter)
PICTAVO_END_PROPS

TCustomPanel::TCustomPanel(TComponent* AOwner) : TCustomPanel(AOwner, nullptr) {}

TCustomPanel::TCustomPanel(TComponent* AOwner, QWidget* widget) : TCustomControl(AOwner, widget) {
    SetControlStyle(ControlStyle() + TControlStyle{csAcceptsControls, csOpaque});
    SetColor(clBtnFace);
    SetBounds(0, 0, 185, 41);
    // Paint fills the whole client area with frames and colour before the caption.
    ui_detail::ControlAccess::Surface(this)->ReleaseAfterPaint = true;
}

void TCustomPanel::Changed() {
    Invalidate();
    Realign();
}

void TCustomPanel::SetAlignment(TAlignment v) {
    alignment_ = v;
    Invalidate();
}

void TCustomPanel::SetVerticalAlignment(TVerticalAlignment v) {
    verticalAlignment_ = v;
    Invalidate();
}

void TCustomPanel::SetBevelInner(TBevelCut v) {
    bevelInner_ = v;
    Changed();
}

void TCustomPanel::SetBevelOuter(TBevelCut v) {
    bevelOuter_ = v;
    Changed();
}

void TCustomPanel::SetBevelWidth(int v) {
    bevelWidth_ = std::max(v, 1);
    Changed();
}

void TCustomPanel::SetBorderWidth(int v) {
    borderWidth_ = std::max(v, 0);
    Changed();
}

void TCustomPanel::SetBorderStyle(TBorderStyle v) {
    borderStyle_ = v == bsNone ? bsNone : bsSingle;
    Changed();
}

void TCustomPanel::SetShowCaption(bool v) {
    showCaption_ = v;
    Invalidate();
}

void TCustomPanel::FontChanged() {
    TCustomControl::FontChanged();
    Invalidate();
}

void TCustomPanel::EnabledChanged() {
    TCustomControl::EnabledChanged();
    Invalidate();
}

void TCustomPanel::AdjustClientRect(TRect& Rect) {
    TCustomControl::AdjustClientRect(Rect);
    int inset = borderWidth_ + (borderStyle_ == bsSingle ? 1 : 0);
    if (bevelOuter_ != bvNone) inset += bevelWidth_;
    if (bevelInner_ != bvNone) inset += bevelWidth_;
    InflateRect(Rect, -inset, -inset);
}

namespace {
void BevelColors(TBevelCut cut, TColor& top, TColor& bottom) {
    top = cut == bvLowered ? clBtnShadow : clBtnHighlight;
    bottom = cut == bvLowered ? clBtnHighlight : clBtnShadow;
    if (cut == bvSpace) top = bottom = clBtnFace;
}
}  // namespace

void TCustomPanel::Paint() {
    TCanvas* c = Canvas();
    TRect r = ClientRect();
    TColor top, bottom;
    if (borderStyle_ == bsSingle) Frame3D(c, r, clWindowFrame, clWindowFrame, 1);
    if (bevelOuter_ != bvNone) {
        BevelColors(bevelOuter_, top, bottom);
        Frame3D(c, r, top, bottom, bevelWidth_);
    }
    Frame3D(c, r, Color(), Color(), borderWidth_);
    if (bevelInner_ != bvNone) {
        BevelColors(bevelInner_, top, bottom);
        Frame3D(c, r, top, bottom, bevelWidth_);
    }
    c->Brush()->SetStyle(bsSolid);
    c->Brush()->SetColor(Color());
    c->FillRect(r);
    if (!showCaption_ || Caption().IsEmpty()) return;
    c->Brush()->SetStyle(bsClear);
    c->Font()->Assign(Font());
    if (!Enabled()) c->Font()->SetColor(clGrayText);
    TTextFormat f{tfSingleLine, tfExpandTabs};
    f << (alignment_ == taCenter ? tfCenter : alignment_ == taRightJustify ? tfRight : tfLeft);
    f << (verticalAlignment_ == taVerticalCenter ? tfVerticalCenter : verticalAlignment_ == taAlignBottom ? tfBottom : tfTop);
    c->TextRect(r, Caption(), f);
}
