#include "platform/imaging/IEEdit.h"

#include "platform/desktop/VirtualKeys.h"
#include "platform/graphics/qt/GraphicsQt.h"

#include <QtGui/QPalette>
#include <QtWidgets/QLineEdit>

PICTAVO_CLASS_INFO(TIEEdit, TCustomEdit)

namespace {
constexpr UINT kUndoMessage = 0x0304;  // the platform's WM_UNDO
QLineEdit* Line(const TIEEdit* e) { return static_cast<QLineEdit*>(e->Widget()); }
}  // namespace

TIEEdit::TIEEdit(TComponent* AOwner) : TCustomEdit(AOwner) {}

void TIEEdit::SetBorder(bool v) {
    border_ = v;
    Line(this)->setFrame(v);
}

TColor TIEEdit::FontColor() const { return Font()->Color(); }

void TIEEdit::SetFontColor(TColor v) {
    Font()->SetColor(v);
    QPalette pal = Line(this)->palette();
    pal.setColor(QPalette::Text, ToQColor(v));
    Line(this)->setPalette(pal);
}

void TIEEdit::Undo() {
    if (Text() != original_) SetText(original_);
}

bool TIEEdit::CanUndo() const { return Text() != original_; }

void TIEEdit::TextChanged() {
    TCustomEdit::TextChanged();
    // Text set by the program is what Undo goes back to.
    original_ = Text();
}

void TIEEdit::Dispatch(TMessage& Message) {
    if (Message.Msg == kUndoMessage) {
        Undo();
        Message.Result = 1;
        return;
    }
    TCustomEdit::Dispatch(Message);
}

void TIEEdit::KeyDown(Word& Key, TShiftState Shift) { TCustomEdit::KeyDown(Key, Shift); }

// Enter and Esc end or cancel the edit: they never reach the form's default buttons.
bool TIEEdit::WantsKey(Word Key) const { return Key == desktop::VK_RETURN || Key == desktop::VK_ESCAPE; }
