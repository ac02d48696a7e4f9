#include "platform/ui/CheckBox.h"

#include "platform/ui/qt/QtText.h"
#include "platform/ui/qt/UiState.h"

#include <QtWidgets/QCheckBox>

using namespace ui_detail;

PICTAVO_BEGIN_PROPS(TCheckBox, TWinControl)
    PICTAVO_PROP_DEFAULT(Alignment, taRightJustify)
    PICTAVO_PROP_DEFAULT(AllowGrayed, false)
    PICTAVO_PROP_DEFAULT(Checked, false)
    PICTAVO_PROP_DEFAULT(State, cbUnchecked)
    PICTAVO_PROP_DEFAULT(TabStop, true)
PICTAVO_END_PROPS

namespace {

// The class library's order of a click: unchecked, checked, grayed (when allowed).
class CheckBoxWidget : public QCheckBox {
protected:
    void nextCheckState() override {
        switch (checkState()) {
            case Qt::Unchecked: setCheckState(Qt::Checked); break;
            case Qt::Checked: setCheckState(isTristate() ? Qt::PartiallyChecked : Qt::Unchecked); break;
            default: setCheckState(Qt::Unchecked); break;
        }
    }
};

QCheckBox* Box(const TCheckBox* c) { return static_cast<QCheckBox*>(c->Widget()); }

TCheckBoxState FromQt(Qt::CheckState s) {
    return s == Qt::Checked ? cbChecked : s == Qt::PartiallyChecked ? cbGrayed : cbUnchecked;
}

}  // namespace

TCheckBox::TCheckBox(TComponent* AOwner) : TWinControl(AOwner, new CheckBoxWidget) {
    SetControlStyle(ControlStyle() - TControlStyle{csClickEvents});
    SetTabStop(true);
    SetBounds(0, 0, 97, 17);
    QCheckBox* b = Box(this);
    b->setFocusPolicy(Qt::StrongFocus);
    QObject::connect(b, &QCheckBox::clicked, b, [this] {
        const TCheckBoxState now = FromQt(Box(this)->checkState());
        if (now == state_) return;
        state_ = now;
        CallProgram(this, [this] { Click(); });
    });
}

void TCheckBox::SetState(TCheckBoxState v) {
    if (v == state_) return;
    state_ = v;
    ApplyState();
    Click();
}

void TCheckBox::ApplyState() {
    QCheckBox* b = Box(this);
    if (state_ == cbGrayed) b->setTristate(true);
    b->setCheckState(state_ == cbChecked ? Qt::Checked : state_ == cbGrayed ? Qt::PartiallyChecked : Qt::Unchecked);
}

void TCheckBox::SetAllowGrayed(bool v) {
    allowGrayed_ = v;
    Box(this)->setTristate(v || state_ == cbGrayed);
}

void TCheckBox::SetAlignment(TAlignment v) {
    alignment_ = v;
    Widget()->setLayoutDirection(v == taLeftJustify ? Qt::RightToLeft : Qt::LeftToRight);
}

void TCheckBox::TextChanged() { Box(this)->setText(QStr(Caption())); }
