#include "platform/ui/FloatSpinEdit.h"

#include "platform/ui/qt/UiState.h"

#include <QtCore/QLocale>
#include <QtWidgets/QDoubleSpinBox>

#include <cfloat>

using namespace ui_detail;

PICTAVO_BEGIN_PROPS(TFloatSpinEdit, TWinControl)
    PICTAVO_PROP_DEFAULT(Decimals, 2)
    PICTAVO_PROP(Increment)
    PICTAVO_PROP(MaxValue)
    PICTAVO_PROP(MinValue)
    PICTAVO_PROP_DEFAULT(TabStop, true)
    PICTAVO_PROP(Value)
    PICTAVO_EVENT(OnChange)
PICTAVO_END_PROPS

namespace {
QDoubleSpinBox* Spin(const TFloatSpinEdit* e) { return static_cast<QDoubleSpinBox*>(e->Widget()); }
}  // namespace

TFloatSpinEdit::TFloatSpinEdit(TComponent* AOwner) : TWinControl(AOwner, new QDoubleSpinBox) {
    SetTabStop(true);
    SetColor(clWindow);
    SetBounds(0, 0, 121, 22);
    QDoubleSpinBox* s = Spin(this);
    s->setFocusPolicy(Qt::StrongFocus);
    // The number's look does not follow the user's locale: settings and tests read it.
    s->setLocale(QLocale::c());
    ApplyRange();
    QObject::connect(s, &QDoubleSpinBox::valueChanged, s, [this](double v) {
        if (syncing_ || v == value_) return;
        value_ = v;
        CallProgram(this, [this] { Change(); });
    });
}

double TFloatSpinEdit::CheckValue(double v) const {
    if (maxValue_ != minValue_) v = std::clamp(v, std::min(minValue_, maxValue_), std::max(minValue_, maxValue_));
    return v;
}

void TFloatSpinEdit::ApplyRange() {
    QDoubleSpinBox* s = Spin(this);
    ++syncing_;
    s->setDecimals(decimals_);
    if (maxValue_ != minValue_) s->setRange(std::min(minValue_, maxValue_), std::max(minValue_, maxValue_));
    else s->setRange(-DBL_MAX, DBL_MAX);
    s->setSingleStep(increment_);
    s->setValue(value_);
    --syncing_;
}

void TFloatSpinEdit::SetValue(double v) {
    v = CheckValue(v);
    if (v == value_) return;
    value_ = v;
    ++syncing_;
    Spin(this)->setValue(v);
    --syncing_;
    Change();
}

void TFloatSpinEdit::SetMinValue(double v) {
    minValue_ = v;
    ApplyRange();
    SetValue(value_);
}

void TFloatSpinEdit::SetMaxValue(double v) {
    maxValue_ = v;
    ApplyRange();
    SetValue(value_);
}

void TFloatSpinEdit::SetIncrement(double v) {
    increment_ = v;
    ApplyRange();
}

void TFloatSpinEdit::SetDecimals(int v) {
    decimals_ = std::clamp(v, 0, 10);
    ApplyRange();
}

void TFloatSpinEdit::Change() { FireEvent(this, OnChange, this); }
