#include "platform/ui/StatusBar.h"

#include "platform/graphics/Canvas.h"
#include "platform/ui/Frame3D.h"
#include "platform/ui/qt/UiState.h"

#include <QtGui/QPainter>
#include <QtWidgets/QStyle>
#include <QtWidgets/QStyleOption>
#include <QtWidgets/QWidget>

using namespace ui_detail;

PICTAVO_BEGIN_PROPS(TStatusBar, TCustomControl)
    PICTAVO_PROP(Panels)
    PICTAVO_PROP_DEFAULT(SimplePanel, false)
    PICTAVO_PROP(SimpleText)
    PICTAVO_PROP_DEFAULT(SizeGrip, true)
    PICTAVO_EVENT(OnDrawPanel)
PICTAVO_END_PROPS

namespace {
constexpr int kGripSize = 13;
}

TStatusBar::TStatusBar(TComponent* AOwner) : TCustomControl(AOwner) {
    panels_ = std::make_unique<TStatusPanels>(this);
    SetColor(clBtnFace);
    SetBounds(0, 0, 200, 19);
    SetAlign(alBottom);
}

TStatusBar::~TStatusBar() = default;

void TStatusBar::SetPanels(TStatusPanels* v) {
    if (v) panels_->Assign(v);
}

void TStatusBar::SetSimplePanel(bool v) {
    simplePanel_ = v;
    Invalidate();
}

void TStatusBar::SetSimpleText(const AnsiString& v) {
    simpleText_ = v;
    if (simplePanel_) Invalidate();
}

void TStatusBar::SetSizeGrip(bool v) {
    sizeGrip_ = v;
    Invalidate();
}

TRect TStatusBar::PanelRect(int Index) const {
    if (Index < 0 || Index >= panels_->Count()) return TRect();
    int left = 0;
    for (int i = 0; i < Index; ++i) left += panels_->Items(i)->Width();
    const bool last = Index == panels_->Count() - 1;
    const int right = last ? ClientWidth() : left + panels_->Items(Index)->Width();
    return Rect(left, 2, std::min(right, ClientWidth()), ClientHeight());
}

void TStatusBar::PaintPanel(TRect r, TStatusPanelBevel bevel, TStatusPanel* panel, const AnsiString& text,
                            TAlignment align) {
    TCanvas* c = Canvas();
    r.Right -= 2;  // the gap before the next panel
    if (bevel == pbLowered) Frame3D(c, r, clBtnShadow, clBtnHighlight, 1);
    else if (bevel == pbRaised) Frame3D(c, r, clBtnHighlight, clBtnShadow, 1);
    else InflateRect(r, -1, -1);
    c->Brush()->SetStyle(bsSolid);
    c->Brush()->SetColor(Color());
    c->Font()->Assign(Font());
    if (panel && panel->Style() == psOwnerDraw) {
        DrawPanel(panel, r);
        return;
    }
    TRect t = r;
    InflateRect(t, -2, 0);
    TTextFormat f{tfSingleLine, tfVerticalCenter, tfNoPrefix, tfEndEllipsis};
    f << (align == taCenter ? tfCenter : align == taRightJustify ? tfRight : tfLeft);
    c->Brush()->SetStyle(bsClear);
    c->TextRect(t, text, f);
}

void TStatusBar::Paint() {
    TCanvas* c = Canvas();
    c->Brush()->SetStyle(bsSolid);
    c->Brush()->SetColor(Color());
    c->FillRect(ClientRect());
    if (simplePanel_) {
        PaintPanel(Rect(0, 2, ClientWidth(), ClientHeight()), pbLowered, nullptr, simpleText_, taLeftJustify);
    } else {
        for (int i = 0; i < panels_->Count(); ++i) {
            TStatusPanel* p = panels_->Items(i);
            const TRect r = PanelRect(i);
            if (r.Left >= ClientWidth()) break;
            PaintPanel(r, p->Bevel(), p, p->Text(), p->Alignment());
        }
    }
    if (!sizeGrip_) return;
    PaintSurface* surface = ControlAccess::Surface(this);
    if (!surface || surface->Image.isNull()) return;
    QPainter p(&surface->Image);
    QStyleOptionSizeGrip opt;
    opt.initFrom(Widget());
    opt.corner = Qt::BottomRightCorner;
    opt.rect = QRect(ClientWidth() - kGripSize, ClientHeight() - kGripSize, kGripSize, kGripSize);
    Widget()->style()->drawControl(QStyle::CE_SizeGrip, &opt, &p, Widget());
}

void TStatusBar::DrawPanel(TStatusPanel* Panel, const TRect& Rect) {
    if (OnDrawPanel) FireEvent(this, OnDrawPanel, this, Panel, Rect);
    else Canvas()->FillRect(Rect);
}
