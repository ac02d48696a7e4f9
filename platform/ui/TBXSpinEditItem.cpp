#include "platform/ui/TBXSpinEditItem.h"

#include "platform/ui/qt/MenuQt.h"
#include "platform/ui/qt/TBPackQt.h"
#include "platform/ui/qt/UiState.h"

#include <QtWidgets/QDoubleSpinBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QWidgetAction>

#include <algorithm>

using namespace ui_detail;

PICTAVO_BEGIN_PROPS(TTBXSpinEditItem, TTBCustomItem)
    PICTAVO_PROP_DEFAULT(Decimal, 0)
    PICTAVO_PROP_DEFAULT(EditWidth, 64)
    PICTAVO_PROP(Increment)
    PICTAVO_PROP_DEFAULT(MaxLength, 0)
    PICTAVO_PROP(MaxValue)
    PICTAVO_PROP(MinValue)
    PICTAVO_PROP(Value)
    PICTAVO_EVENT(OnBeginEdit)
    PICTAVO_EVENT(OnValueChange)
PICTAVO_END_PROPS

namespace ui_detail {

class SpinItemBox : public QDoubleSpinBox {
public:
    SpinItemBox() {
        // The value changes when typing ends, not with every key.
        setKeyboardTracking(false);
        setFocusPolicy(Qt::StrongFocus);
        connect(this, &QDoubleSpinBox::valueChanged, this, [this](double v) {
            if (item) item->ValueFromBox(v);
        });
    }
    QLineEdit* Edit() const { return lineEdit(); }
    TTBXSpinEditItem* item = nullptr;

protected:
    void focusInEvent(QFocusEvent* e) override {
        if (item) item->BeginEdit();
        QDoubleSpinBox::focusInEvent(e);
    }
};

}  // namespace ui_detail

namespace {

// The range of a box without limits (one that also keeps its text short).
constexpr double kUnlimited = 1e9;

QWidgetAction* NewSpinAction() {
    auto* a = new QWidgetAction(nullptr);
    a->setDefaultWidget(new SpinItemBox);
    return a;
}
}  // namespace

TTBXSpinEditItem::TTBXSpinEditItem(TComponent* AOwner) : TTBCustomItem(AOwner, NewSpinAction()) {
    auto* box = static_cast<SpinItemBox*>(Box());
    box->item = this;
    box->setFixedWidth(editWidth_);
    ApplyRange();
}

QDoubleSpinBox* TTBXSpinEditItem::Box() const {
    return static_cast<QDoubleSpinBox*>(static_cast<QWidgetAction*>(Qt()->action)->defaultWidget());
}

void TTBXSpinEditItem::ApplyRange() {
    QDoubleSpinBox* box = Box();
    ++syncing_;
    box->setDecimals(decimal_);
    if (Limited()) box->setRange(std::min(minValue_, maxValue_), std::max(minValue_, maxValue_));
    else box->setRange(-kUnlimited, kUnlimited);
    box->setSingleStep(increment_);
    box->setValue(value_);
    --syncing_;
}

void TTBXSpinEditItem::SetValue(double v) {
    if (Limited()) v = std::clamp(v, std::min(minValue_, maxValue_), std::max(minValue_, maxValue_));
    if (v == value_) return;
    value_ = v;
    ++syncing_;
    Box()->setValue(v);
    --syncing_;
    FireEvent(this, OnValueChange, this, value_);
}

void TTBXSpinEditItem::ValueFromBox(double v) {
    if (syncing_ || v == value_) return;
    value_ = v;
    CallProgram(this, [this] { FireEvent(this, OnValueChange, this, value_); });
}

void TTBXSpinEditItem::BeginEdit() {
    CallProgram(this, [this] { FireEvent(this, OnBeginEdit, this); });
}

void TTBXSpinEditItem::SetMinValue(double v) {
    minValue_ = v;
    ApplyRange();
    SetValue(value_);
}

void TTBXSpinEditItem::SetMaxValue(double v) {
    maxValue_ = v;
    ApplyRange();
    SetValue(value_);
}

void TTBXSpinEditItem::SetIncrement(double v) {
    increment_ = v;
    ApplyRange();
}

void TTBXSpinEditItem::SetDecimal(int v) {
    decimal_ = std::max(0, v);
    ApplyRange();
}

void TTBXSpinEditItem::SetEditWidth(int v) {
    editWidth_ = std::max(0, v);
    Box()->setFixedWidth(editWidth_);
    NotifyActionWidgets(Qt()->action);  // the toolbar lays the box out again
}

void TTBXSpinEditItem::SetMaxLength(int v) {
    maxLength_ = std::max(0, v);
    static_cast<SpinItemBox*>(Box())->Edit()->setMaxLength(maxLength_ ? maxLength_ : 32767);
}
