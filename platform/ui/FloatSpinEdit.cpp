#include "platform/ui/FloatSpinEdit.h"

#include "platform/ui/qt/UiState.h"

#include <QtCore/QLocale>
#include <QtWidgets/QDoubleSpinBox>

#include <cfloat>
#include <functional>

PICTAVO_BEGIN_PROPS(TFloatSpinEdit, TCustomSpinEdit)
    PICTAVO_PROP_DEFAULT(Decimals, 2)
    PICTAVO_PROP(Increment)
    PICTAVO_PROP(MaxValue)
    PICTAVO_PROP(MinValue)
    PICTAVO_PROP(Value)
PICTAVO_END_PROPS

namespace {

// Takes the range it owes before it is first shown: only then can anyone type in it.
class SpinWidget : public QDoubleSpinBox {
public:
    using QDoubleSpinBox::QDoubleSpinBox;
    std::function<void()> beforeShow;

protected:
    void showEvent(QShowEvent* e) override {
        if (beforeShow) beforeShow();
        QDoubleSpinBox::showEvent(e);
    }
};

QDoubleSpinBox* Spin(const TFloatSpinEdit* e) { return static_cast<QDoubleSpinBox*>(e->Widget()); }

}  // namespace

TFloatSpinEdit::TFloatSpinEdit(TComponent* AOwner) : TCustomSpinEdit(AOwner, new SpinWidget(ui_detail::NurseryWidget())) {
    // The number's look does not follow the user's locale: settings and tests read it.
    Spin(this)->setLocale(QLocale::c());
    static_cast<SpinWidget*>(Spin(this))->beforeShow = [this] { SettleOpenRange(); };
    ApplyRange();
    QObject::connect(Spin(this), &QDoubleSpinBox::valueChanged, Spin(this), [this](double v) { ValueFromWidget(v); });
}

void TFloatSpinEdit::ApplyRange() {
    QDoubleSpinBox* s = Spin(this);
    // Qt rounds both ends of the range to the decimals on each of these calls, and writing
    // out the open range's ends digit by digit is slow: only what changed is passed on.
    if (s->decimals() != decimals_) s->setDecimals(decimals_);
    // Most boxes get their limits right after they are made: the open range is owed until a
    // value needs it or the box shows.
    openRangeOwed_ = !Limited();
    if (!openRangeOwed_ && (s->minimum() != Low() || s->maximum() != High())) s->setRange(Low(), High());
    s->setSingleStep(Increment());
    if (s->isVisible()) SettleOpenRange();
    ApplyValue();
}

void TFloatSpinEdit::ApplyValue() {
    QDoubleSpinBox* s = Spin(this);
    if (openRangeOwed_ && (Value() < s->minimum() || Value() > s->maximum())) SettleOpenRange();
    s->setValue(Value());
}

void TFloatSpinEdit::SettleOpenRange() {
    if (!openRangeOwed_) return;
    openRangeOwed_ = false;
    QDoubleSpinBox* s = Spin(this);
    ++syncing_;
    if (s->minimum() != -DBL_MAX || s->maximum() != DBL_MAX) s->setRange(-DBL_MAX, DBL_MAX);
    s->setValue(Value());
    --syncing_;
}

void TFloatSpinEdit::SetDecimals(int v) {
    decimals_ = std::clamp(v, 0, 10);
    ++syncing_;
    ApplyRange();
    --syncing_;
}
