#include "platform/ui/SpinEdit.h"

#include "platform/ui/qt/QtText.h"
#include "platform/ui/qt/UiState.h"

#include <QtWidgets/QLineEdit>
#include <QtWidgets/QSpinBox>

#include <limits>

using namespace ui_detail;

PICTAVO_BEGIN_PROPS(TSpinEdit, TWinControl)
    PICTAVO_PROP_DEFAULT(EditorEnabled, true)
    PICTAVO_PROP_DEFAULT(Increment, 1)
    PICTAVO_PROP_DEFAULT(MaxValue, 0)
    PICTAVO_PROP_DEFAULT(MinValue, 0)
    PICTAVO_PROP_DEFAULT(TabStop, true)
    PICTAVO_PROP(Value)
    PICTAVO_EVENT(OnChange)
PICTAVO_END_PROPS

namespace {
QSpinBox* Spin(const TSpinEdit* e) { return static_cast<QSpinBox*>(e->Widget()); }
}  // namespace

TSpinEdit::TSpinEdit(TComponent* AOwner) : TWinControl(AOwner, new QSpinBox) {
    SetTabStop(true);
    SetColor(clWindow);
    SetBounds(0, 0, 121, 22);
    QSpinBox* s = Spin(this);
    s->setFocusPolicy(Qt::StrongFocus);
    ApplyRange();
    QObject::connect(s, &QSpinBox::valueChanged, s, [this](int v) {
        if (syncing_ || v == value_) return;
        value_ = v;
        TextFromWidget(AnsiString(v));
        CallProgram(this, [this] { Change(); });
    });
    TextFromWidget("0");
}

int TSpinEdit::CheckValue(int v) const {
    if (maxValue_ != minValue_) v = std::clamp(v, std::min(minValue_, maxValue_), std::max(minValue_, maxValue_));
    return v;
}

void TSpinEdit::ApplyRange() {
    QSpinBox* s = Spin(this);
    ++syncing_;
    if (maxValue_ != minValue_) s->setRange(std::min(minValue_, maxValue_), std::max(minValue_, maxValue_));
    else s->setRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    s->setSingleStep(increment_);
    s->setValue(value_);
    --syncing_;
}

void TSpinEdit::SetValue(int v) {
    v = CheckValue(v);
    if (v == value_) return;
    value_ = v;
    ++syncing_;
    Spin(this)->setValue(v);
    --syncing_;
    TextFromWidget(AnsiString(v));
    Change();
}

void TSpinEdit::SetMinValue(int v) {
    minValue_ = v;
    ApplyRange();
    SetValue(value_);
}

void TSpinEdit::SetMaxValue(int v) {
    maxValue_ = v;
    ApplyRange();
    SetValue(value_);
}

void TSpinEdit::SetIncrement(int v) {
    increment_ = v;
    ApplyRange();
}

void TSpinEdit::SetEditorEnabled(bool v) {
    editorEnabled_ = v;
    // Typing is off, the arrows still step.
    if (auto* e = Spin(this)->findChild<QLineEdit*>()) e->setReadOnly(!v);
}

void TSpinEdit::Change() { FireEvent(this, OnChange, this); }
