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
    s->setDecimals(decimals_);
    if (Limited()) s->setRange(Low(), High());
    else s->setRange(-DBL_MAX, DBL_MAX);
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
