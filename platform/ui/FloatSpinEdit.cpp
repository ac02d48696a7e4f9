#include "platform/ui/FloatSpinEdit.h"

#include <QtCore/QLocale>
#include <QtWidgets/QDoubleSpinBox>

#include <cfloat>

PICTAVO_BEGIN_PROPS(TFloatSpinEdit, TCustomSpinEdit)
    PICTAVO_PROP_DEFAULT(Decimals, 2)
    PICTAVO_PROP(Increment)
    PICTAVO_PROP(MaxValue)
    PICTAVO_PROP(MinValue)
    PICTAVO_PROP(Value)
PICTAVO_END_PROPS

namespace {
QDoubleSpinBox* Spin(const TFloatSpinEdit* e) { return static_cast<QDoubleSpinBox*>(e->Widget()); }
}  // namespace

TFloatSpinEdit::TFloatSpinEdit(TComponent* AOwner) : TCustomSpinEdit(AOwner, new QDoubleSpinBox) {
    // The number's look does not follow the user's locale: settings and tests read it.
    Spin(this)->setLocale(QLocale::c());
    ApplyRange();
    QObject::connect(Spin(this), &QDoubleSpinBox::valueChanged, Spin(this), [this](double v) { ValueFromWidget(v); });
}

void TFloatSpinEdit::ApplyRange() {
    QDoubleSpinBox* s = Spin(this);
    // Qt rounds both ends of the range to the decimals on each of these calls, and writing
    // out the open range's ends digit by digit is slow: only what changed is passed on.
    if (s->decimals() != decimals_) s->setDecimals(decimals_);
    const double low = Limited() ? Low() : -DBL_MAX, high = Limited() ? High() : DBL_MAX;
    if (s->minimum() != low || s->maximum() != high) s->setRange(low, high);
    s->setSingleStep(Increment());
    s->setValue(Value());
}

void TFloatSpinEdit::ApplyValue() { Spin(this)->setValue(Value()); }

void TFloatSpinEdit::SetDecimals(int v) {
    decimals_ = std::clamp(v, 0, 10);
    ++syncing_;
    ApplyRange();
    --syncing_;
}
