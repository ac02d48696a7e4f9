#include "platform/ui/RadioButton.h"

#include "platform/ui/qt/QtText.h"
#include "platform/ui/qt/UiState.h"

#include <QtWidgets/QRadioButton>

using namespace ui_detail;

PICTAVO_BEGIN_PROPS(TRadioButton, TWinControl)
    PICTAVO_PROP_DEFAULT(Alignment, taRightJustify)
    PICTAVO_PROP_DEFAULT(Checked, false)
PICTAVO_END_PROPS

namespace {
QRadioButton* Radio(const TRadioButton* r) { return static_cast<QRadioButton*>(r->Widget()); }
}  // namespace

TRadioButton::TRadioButton(TComponent* AOwner) : TWinControl(AOwner, new QRadioButton(NurseryWidget())) {
    SetControlStyle(ControlStyle() - TControlStyle{csClickEvents});
    SetBounds(0, 0, 113, 17);
    QRadioButton* r = Radio(this);
    r->setFocusPolicy(Qt::StrongFocus);
    // The group is kept here: Qt's own exclusivity refuses to uncheck from code.
    r->setAutoExclusive(false);
    QObject::connect(r, &QRadioButton::clicked, r, [this] {
        if (checked_) {
            Radio(this)->setChecked(true);  // a radio button is not unchecked by a click
            return;
        }
        CallProgram(this, [this] { SetChecked(true); });
    });
}

void TRadioButton::SetChecked(bool v) {
    if (v == checked_) return;
    checked_ = v;
    Radio(this)->setChecked(v);
    SetTabStop(v);
    if (!v) return;
    TurnSiblingsOff();
    Click();
}

void TRadioButton::TurnSiblingsOff() {
    if (!Parent()) return;
    for (int i = 0; i < Parent()->ControlCount(); ++i)
        if (auto* other = dynamic_cast<TRadioButton*>(Parent()->Controls(i)); other && other != this)
            other->SetChecked(false);
}

void TRadioButton::SetAlignment(TAlignment v) {
    alignment_ = v;
    Widget()->setLayoutDirection(v == taLeftJustify ? Qt::RightToLeft : Qt::LeftToRight);
}

void TRadioButton::TextChanged() { Radio(this)->setText(QStr(Caption())); }
