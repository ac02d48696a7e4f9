#include "platform/ui/Button.h"

#include "platform/ui/qt/QtText.h"
#include "platform/ui/qt/UiState.h"

#include <QtWidgets/QPushButton>

using namespace ui_detail;

PICTAVO_BEGIN_PROPS(TButton, TWinControl)
    PICTAVO_PROP_DEFAULT(Cancel, false)
    PICTAVO_PROP_DEFAULT(Default, false)
    PICTAVO_PROP_DEFAULT(ModalResult, mrNone)
    PICTAVO_PROP_DEFAULT(TabStop, true)
PICTAVO_END_PROPS

namespace {
QPushButton* Push(const TButton* b) { return static_cast<QPushButton*>(b->Widget()); }

// The widget with the keyboard focus in the button's window (also while another window is
// active).
QWidget* FocusIn(const TButton* b) { return b->Widget()->window()->focusWidget(); }

// The keyboard focus is on a button: Enter belongs to that one.
bool ButtonHasFocus(const TButton* b) {
    QWidget* f = FocusIn(b);
    return f && dynamic_cast<TButton*>(FindControlOfWidget(f));
}
}  // namespace

TButton::TButton(TComponent* AOwner) : TButton(AOwner, new QPushButton(NurseryWidget())) {}

TButton::TButton(TComponent* AOwner, QWidget* widget) : TWinControl(AOwner, widget) {
    // The push button reports its own clicks (mouse and Space).
    SetControlStyle(ControlStyle() - TControlStyle{csClickEvents});
    SetTabStop(true);
    SetBounds(0, 0, 75, 25);
    QPushButton* b = Push(this);
    b->setFocusPolicy(Qt::StrongFocus);
    b->setAutoDefault(false);
    QObject::connect(b, &QPushButton::clicked, b, [this] { CallProgram(this, [this] { Click(); }); });
}

void TButton::SetDefault(bool v) {
    default_ = v;
    Push(this)->setDefault(v);
}

void TButton::Click() {
    if (!CanFire(this)) return;
    if (modalResult_ != mrNone)
        if (TCustomForm* form = GetParentForm(this)) form->SetModalResult(modalResult_);
    TWinControl::Click();
}

void TButton::TextChanged() { Push(this)->setText(QStr(Caption())); }

bool TButton::DialogKey(Word Key, TShiftState Shift) {
    if (!Shift.Empty() || !Visible() || !Enabled()) return false;
    const bool focused = FocusIn(this) == Widget();
    const bool enter = Key == 0x0D && (focused || (default_ && !ButtonHasFocus(this)));
    const bool esc = Key == 0x1B && cancel_;
    if (!enter && !esc) return false;
    Click();
    return true;
}
