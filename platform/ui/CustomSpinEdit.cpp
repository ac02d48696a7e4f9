#include "platform/ui/CustomSpinEdit.h"

#include "platform/ui/qt/UiState.h"

PICTAVO_BEGIN_PROPS(TCustomSpinEdit, TWinControl)
    PICTAVO_PROP_DEFAULT(TabStop, true)
    PICTAVO_EVENT(OnChange)
PICTAVO_END_PROPS

TCustomSpinEdit::TCustomSpinEdit(TComponent* AOwner, QWidget* widget) : TWinControl(AOwner, widget) {
    SetTabStop(true);
    SetColor(clWindow);
    SetBounds(0, 0, 121, 22);
    Widget()->setFocusPolicy(Qt::StrongFocus);
}

void TCustomSpinEdit::SetValueNumber(double v) {
    if (Limited()) v = std::clamp(v, Low(), High());
    if (v == value_) return;
    value_ = v;
    ++syncing_;
    ApplyValue();
    --syncing_;
    Change();
}

void TCustomSpinEdit::ValueFromWidget(double v) {
    if (syncing_ || v == value_) return;
    value_ = v;
    ui_detail::CallProgram(this, [this] { Change(); });
}

void TCustomSpinEdit::SetMinNumber(double v) {
    minValue_ = v;
    ++syncing_;
    ApplyRange();
    --syncing_;
    SetValueNumber(value_);
}

void TCustomSpinEdit::SetMaxNumber(double v) {
    maxValue_ = v;
    ++syncing_;
    ApplyRange();
    --syncing_;
    SetValueNumber(value_);
}

void TCustomSpinEdit::SetIncrementNumber(double v) {
    increment_ = v;
    ++syncing_;
    ApplyRange();
    --syncing_;
}

void TCustomSpinEdit::Change() { FireEvent(this, OnChange, this); }
