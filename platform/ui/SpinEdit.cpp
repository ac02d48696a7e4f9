#include "platform/ui/SpinEdit.h"

#include "platform/ui/qt/UiState.h"

#include <QtWidgets/QLineEdit>
#include <QtWidgets/QSpinBox>

#include <limits>

PICTAVO_BEGIN_PROPS(TSpinEdit, TCustomSpinEdit)
    PICTAVO_PROP_DEFAULT(EditorEnabled, true)
    PICTAVO_PROP_DEFAULT(Increment, 1)
    PICTAVO_PROP_DEFAULT(MaxValue, 0)
    PICTAVO_PROP_DEFAULT(MinValue, 0)
    PICTAVO_PROP(Value)
PICTAVO_END_PROPS

namespace {
QSpinBox* Spin(const TSpinEdit* e) { return static_cast<QSpinBox*>(e->Widget()); }
}  // namespace

TSpinEdit::TSpinEdit(TComponent* AOwner) : TCustomSpinEdit(AOwner, new QSpinBox(ui_detail::NurseryWidget())) {
    // Open, as MinValue equals MaxValue. The widget's value is the 0 it starts with, and it
    // lays its text out when it first shows: nothing more to pass on.
    Spin(this)->setRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    QObject::connect(Spin(this), &QSpinBox::valueChanged, Spin(this), [this](int v) { ValueFromWidget(v); });
    TextFromWidget("0");
}

// Qt lays the box's text out anew on each of these calls: only what changed is passed on.
void TSpinEdit::ApplyRange() {
    QSpinBox* s = Spin(this);
    const int low = Limited() ? int(Low()) : std::numeric_limits<int>::min();
    const int high = Limited() ? int(High()) : std::numeric_limits<int>::max();
    if (s->minimum() != low || s->maximum() != high) s->setRange(low, high);
    if (s->singleStep() != Increment()) s->setSingleStep(Increment());
    // A hidden box that already holds the value lays its text out when it shows.
    if (s->isVisible() || s->value() != Value()) s->setValue(Value());
}

void TSpinEdit::ApplyValue() { Spin(this)->setValue(Value()); }

void TSpinEdit::Change() {
    TextFromWidget(AnsiString(Value()));
    TCustomSpinEdit::Change();
}

void TSpinEdit::SetEditorEnabled(bool v) {
    editorEnabled_ = v;
    // Typing is off, the arrows still step.
    if (auto* e = Spin(this)->findChild<QLineEdit*>()) e->setReadOnly(!v);
}
