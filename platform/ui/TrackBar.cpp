#include "platform/ui/TrackBar.h"

#include "platform/ui/qt/UiState.h"

#include <QtWidgets/QSlider>
#include <QtWidgets/QStyleOptionSlider>
#include <QtWidgets/QStylePainter>
#include <QtWidgets/QToolTip>

using namespace ui_detail;

PICTAVO_BEGIN_PROPS(TTrackBar, TWinControl)
    PICTAVO_PROP_DEFAULT(Frequency, 1)
    PICTAVO_PROP_DEFAULT(LineSize, 1)
    PICTAVO_PROP_DEFAULT(Max, 10)
    PICTAVO_PROP_DEFAULT(Min, 0)
    PICTAVO_PROP_DEFAULT(Orientation, trHorizontal)
    PICTAVO_PROP_DEFAULT(PageSize, 2)
    PICTAVO_PROP_DEFAULT(Position, 0)
    PICTAVO_PROP_DEFAULT(PositionToolTip, ptNone)
    PICTAVO_PROP_DEFAULT(TabStop, true)
    PICTAVO_PROP_DEFAULT(TickMarks, tmBottomRight)
    PICTAVO_PROP_DEFAULT(TickStyle, tsAuto)
    PICTAVO_EVENT(OnChange)
PICTAVO_END_PROPS

namespace {

// Draws the tick marks itself, as short lines beside the channel at every Frequency, longer
// at both ends: the style's own marks stand apart from the channel in a light colour and
// read as dashes of text.
class TickedSlider : public QSlider {
public:
    TickedSlider() : QSlider(Qt::Horizontal, NurseryWidget()) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QStylePainter p(this);
        QStyleOptionSlider opt;
        initStyleOption(&opt);
        opt.subControls = QStyle::SC_SliderGroove | QStyle::SC_SliderHandle;
        p.drawComplexControl(QStyle::CC_Slider, opt);
        if (tickPosition() == NoTicks || tickInterval() <= 0 || maximum() <= minimum()) return;
        const QRect groove = style()->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderGroove, this);
        const QRect handle = style()->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderHandle, this);
        const bool vertical = orientation() == Qt::Vertical;
        const int handleLength = vertical ? handle.height() : handle.width();
        const int span = (vertical ? groove.height() : groove.width()) - handleLength;
        const int start = (vertical ? groove.top() : groove.left()) + handleLength / 2;
        // Beside the handle, not the thinner channel: the marks clear the thumb.
        const int before = (vertical ? handle.left() : handle.top()) - 2;
        const int after = (vertical ? handle.right() : handle.bottom()) + 2;
        QColor ink = palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText);
        p.setPen(ink);
        for (long v = minimum(); v <= maximum(); v += tickInterval()) {
            const bool end = v == minimum() || v + tickInterval() > maximum();
            const int length = end ? 5 : 3;
            const int at =
                start + QStyle::sliderPositionFromValue(minimum(), maximum(), int(v), span, opt.upsideDown);
            for (int side : {1, 2}) {
                if (!(tickPosition() & side)) continue;
                const int from = side == 1 ? before - length + 1 : after;  // 1: above or left
                if (vertical) p.drawLine(from, at, from + length - 1, at);
                else p.drawLine(at, from, at, from + length - 1);
            }
        }
    }
};

QSlider* Slider(const TTrackBar* t) { return static_cast<QSlider*>(t->Widget()); }

}  // namespace

TTrackBar::TTrackBar(TComponent* AOwner) : TWinControl(AOwner, new TickedSlider) {
    SetTabStop(true);
    SetBounds(0, 0, 150, 45);
    QSlider* s = Slider(this);
    s->setFocusPolicy(Qt::StrongFocus);
    ApplyRange();
    ApplyTicks();
    QObject::connect(s, &QSlider::valueChanged, s, [this](int v) {
        if (syncing_ || v == position_) return;
        position_ = v;
        CallProgram(this, [this] { Changed(); });
    });
    QObject::connect(s, &QSlider::sliderMoved, s, [this](int) { ShowPositionTip(); });
    QObject::connect(s, &QSlider::sliderPressed, s, [this] { ShowPositionTip(); });
}

void TTrackBar::ShowPositionTip() {
    if (positionToolTip_ == ptNone) return;
    QSlider* s = Slider(this);
    QStyleOptionSlider opt;
    opt.initFrom(s);
    opt.orientation = s->orientation();
    opt.minimum = s->minimum();
    opt.maximum = s->maximum();
    opt.sliderPosition = s->sliderPosition();
    opt.sliderValue = s->sliderPosition();
    opt.upsideDown = s->invertedAppearance();
    const QRect handle = s->style()->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderHandle, s);
    QPoint at;
    switch (positionToolTip_) {
    case ptTop: at = QPoint(handle.left(), handle.top() - 24); break;
    case ptLeft: at = QPoint(handle.left() - 40, handle.top()); break;
    case ptRight: at = QPoint(handle.right() + 4, handle.top()); break;
    default: at = QPoint(handle.left(), handle.bottom() + 4); break;
    }
    QToolTip::showText(s->mapToGlobal(at), QString::number(s->sliderPosition()), s);
}

void TTrackBar::ApplyRange() {
    QSlider* s = Slider(this);
    ++syncing_;
    s->setRange(min_, max_);
    s->setValue(position_);
    s->setPageStep(pageSize_);
    s->setSingleStep(lineSize_);
    --syncing_;
}

void TTrackBar::ApplyTicks() {
    QSlider* s = Slider(this);
    s->setOrientation(orientation_ == trVertical ? Qt::Vertical : Qt::Horizontal);
    s->setInvertedAppearance(orientation_ == trVertical);
    s->setTickInterval(frequency_);
    if (tickStyle_ == tsNone) {
        s->setTickPosition(QSlider::NoTicks);
        return;
    }
    // Bottom/right for horizontal sliders is Qt's "below", for vertical ones "right".
    s->setTickPosition(tickMarks_ == tmBoth      ? QSlider::TicksBothSides
                       : tickMarks_ == tmTopLeft ? QSlider::TicksAbove
                                                 : QSlider::TicksBelow);
}

void TTrackBar::SetMin(int v) {
    min_ = v;
    if (max_ < min_) max_ = min_;
    SetPosition(std::clamp(position_, min_, max_));
    ApplyRange();
}

void TTrackBar::SetMax(int v) {
    max_ = v;
    if (min_ > max_) min_ = max_;
    SetPosition(std::clamp(position_, min_, max_));
    ApplyRange();
}

void TTrackBar::SetPosition(int v) {
    v = std::clamp(v, min_, max_);
    if (v == position_) return;
    position_ = v;
    ++syncing_;
    Slider(this)->setValue(v);
    --syncing_;
    Changed();
}

void TTrackBar::SetFrequency(int v) {
    frequency_ = std::max(v, 1);
    ApplyTicks();
}

void TTrackBar::SetPageSize(int v) {
    pageSize_ = v;
    ApplyRange();
}

void TTrackBar::SetLineSize(int v) {
    lineSize_ = v;
    ApplyRange();
}

void TTrackBar::SetOrientation(TTrackBarOrientation v) {
    if (v == orientation_) return;
    orientation_ = v;
    ApplyTicks();
}

void TTrackBar::SetTickMarks(TTickMark v) {
    tickMarks_ = v;
    ApplyTicks();
}

void TTrackBar::SetTickStyle(TTickStyle v) {
    tickStyle_ = v;
    ApplyTicks();
}

void TTrackBar::Changed() { FireEvent(this, OnChange, this); }
