#include "platform/ui/SpeedButton.h"

#include "platform/graphics/Bitmap.h"
#include "platform/ui/WinControl.h"
#include "platform/ui/qt/Glyphs.h"
#include "platform/ui/qt/QtText.h"
#include "platform/ui/qt/UiState.h"

#include <QtGui/QPainter>
#include <QtGui/QPixmap>
#include <QtWidgets/QStyle>
#include <QtWidgets/QStyleOption>
#include <QtWidgets/QWidget>

using namespace ui_detail;

PICTAVO_BEGIN_PROPS(TSpeedButton, TGraphicControl)
    PICTAVO_PROP_DEFAULT(AllowAllUp, false)
    PICTAVO_PROP_DEFAULT(Down, false)
    PICTAVO_PROP_DEFAULT(Flat, false)
    PICTAVO_PROP(Glyph)
    PICTAVO_PROP_DEFAULT(GroupIndex, 0)
    PICTAVO_PROP_DEFAULT(Layout, blGlyphLeft)
    PICTAVO_PROP_DEFAULT(Margin, -1)
    PICTAVO_PROP_DEFAULT(NumGlyphs, 1)
    PICTAVO_PROP_DEFAULT(Spacing, 4)
    PICTAVO_PROP_DEFAULT(Transparent, true)
PICTAVO_END_PROPS

TSpeedButton::TSpeedButton(TComponent* AOwner) : TGraphicControl(AOwner) {
    glyph_ = std::make_unique<TBitmap>();
    glyph_->OnChange = TNotifyEvent(this, &TSpeedButton::GlyphChanged);
    SetBounds(0, 0, 23, 22);
    SetParentFont(true);
}

TSpeedButton::~TSpeedButton() { glyph_->OnChange = nullptr; }

void TSpeedButton::SetGlyph(TBitmap* v) { glyph_->Assign(v); }
void TSpeedButton::GlyphChanged(TObject*) { Invalidate(); }

void TSpeedButton::SetNumGlyphs(TNumGlyphs v) {
    numGlyphs_ = std::clamp(v, 1, 4);
    Invalidate();
}

void TSpeedButton::SetLayout(TButtonLayout v) {
    layout_ = v;
    Invalidate();
}

void TSpeedButton::SetMargin(int v) {
    margin_ = v;
    Invalidate();
}

void TSpeedButton::SetSpacing(int v) {
    spacing_ = v;
    Invalidate();
}

void TSpeedButton::SetFlat(bool v) {
    flat_ = v;
    Invalidate();
}

void TSpeedButton::SetTransparent(bool v) {
    transparent_ = v;
    Invalidate();
}

void TSpeedButton::EnabledChanged() {
    TGraphicControl::EnabledChanged();
    Invalidate();
}

void TSpeedButton::SetGroupIndex(int v) {
    if (v == groupIndex_) return;
    groupIndex_ = v;
    UpdateExclusive();
}

void TSpeedButton::SetAllowAllUp(bool v) {
    if (v == allowAllUp_) return;
    allowAllUp_ = v;
    UpdateExclusive();
}

void TSpeedButton::SetDown(bool v) {
    if (groupIndex_ == 0) v = false;
    if (v == down_) return;
    if (down_ && !allowAllUp_) return;  // the group keeps one button down
    down_ = v;
    Invalidate();
    if (v) UpdateExclusive();
}

void TSpeedButton::UpdateExclusive() {
    if (groupIndex_ == 0 || !Parent()) return;
    for (int i = 0; i < Parent()->ControlCount(); ++i) {
        auto* other = dynamic_cast<TSpeedButton*>(Parent()->Controls(i));
        if (!other || other == this || other->groupIndex_ != groupIndex_) continue;
        if (down_ && other->down_) {
            other->down_ = false;
            other->Invalidate();
        }
        other->allowAllUp_ = allowAllUp_;
    }
}

void TSpeedButton::Click() {
    // A click by the mouse moves a grouped button down (or, with AllowAllUp, up again)
    // before the handler runs; a click from code only fires the event.
    if (pressed_ && groupIndex_ != 0) SetDown(!down_);
    TGraphicControl::Click();
}

void TSpeedButton::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (Button == mbLeft && Enabled()) {
        pressed_ = true;
        Invalidate();
    }
    TGraphicControl::MouseDown(Button, Shift, X, Y);
}

void TSpeedButton::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (Button == mbLeft && pressed_) {
        pressed_ = false;
        Invalidate();
    }
    TGraphicControl::MouseUp(Button, Shift, X, Y);
}

void TSpeedButton::MouseEnter() {
    hot_ = true;
    if (flat_) Invalidate();
    TGraphicControl::MouseEnter();
}

void TSpeedButton::MouseLeave() {
    hot_ = false;
    if (flat_) Invalidate();
    TGraphicControl::MouseLeave();
}

void TSpeedButton::Paint() {
    PaintSurface* surface = ControlAccess::Surface(this);
    if (!surface || surface->Image.isNull()) return;
    QWidget* w = Widget();
    QPainter p(&surface->Image);
    if (!transparent_) p.fillRect(surface->Image.rect(), ToQColor(Color()));
    QStyleOptionToolButton opt;
    opt.initFrom(w);
    opt.rect = QRect(0, 0, Width(), Height());
    opt.font = ToQFont(*Font());
    opt.fontMetrics = QFontMetrics(opt.font);
    opt.state &= ~(QStyle::State_MouseOver | QStyle::State_HasFocus);
    if (Enabled()) opt.state |= QStyle::State_Enabled;
    else opt.state &= ~QStyle::State_Enabled;
    if (hot_ && Enabled()) opt.state |= QStyle::State_MouseOver;
    if (pressed_ || down_) opt.state |= QStyle::State_Sunken;
    if (down_) opt.state |= QStyle::State_On;
    if (flat_) opt.state |= QStyle::State_AutoRaise;
    else opt.state |= QStyle::State_Raised;
    opt.subControls = QStyle::SC_ToolButton;
    opt.activeSubControls = pressed_ ? QStyle::SC_ToolButton : QStyle::SC_None;
    opt.text = QStr(Caption());
    const QImage cell = GlyphCell(glyph_.get(), numGlyphs_, !Enabled() && numGlyphs_ > 1 ? 1 : down_ && numGlyphs_ > 3 ? 3 : 0);
    if (!cell.isNull()) {
        opt.icon = QIcon(QPixmap::fromImage(cell));
        opt.iconSize = cell.size();
    }
    const bool hasText = !opt.text.isEmpty(), hasIcon = !cell.isNull();
    opt.toolButtonStyle = hasText && hasIcon ? (layout_ == blGlyphTop || layout_ == blGlyphBottom ? Qt::ToolButtonTextUnderIcon
                                                                                                 : Qt::ToolButtonTextBesideIcon)
                          : hasIcon           ? Qt::ToolButtonIconOnly
                                              : Qt::ToolButtonTextOnly;
    if (layout_ == blGlyphRight) opt.direction = Qt::RightToLeft;
    w->style()->drawComplexControl(QStyle::CC_ToolButton, &opt, &p, w);
}
