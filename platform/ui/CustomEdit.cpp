#include "platform/ui/CustomEdit.h"

#include "platform/ui/qt/UiState.h"

#include <QtWidgets/QLineEdit>

using namespace ui_detail;

PICTAVO_BEGIN_PROPS(TCustomEdit, TWinControl)
    PICTAVO_PROP_DEFAULT(MaxLength, 0)
    PICTAVO_PROP_DEFAULT(PasswordChar, 0)
    PICTAVO_PROP_DEFAULT(ReadOnly, false)
    PICTAVO_PROP(Text)
    PICTAVO_EVENT(OnChange)
PICTAVO_END_PROPS

namespace {
QLineEdit* Edit(const TCustomEdit* e) { return static_cast<QLineEdit*>(e->Widget()); }
}  // namespace

TCustomEdit::TCustomEdit(TComponent* AOwner) : TCustomEdit(AOwner, new QLineEdit(NurseryWidget())) {}

TCustomEdit::TCustomEdit(TComponent* AOwner, QWidget* widget) : TWinControl(AOwner, widget) {
    SetTabStop(true);
    SetColor(clWindow);
    Wire();
}

void TCustomEdit::Wire() {
    QLineEdit* e = Edit(this);
    e->setFocusPolicy(Qt::StrongFocus);
    QObject::connect(e, &QLineEdit::textChanged, e, [this](const QString& t) {
        if (settingText_) return;
        TextFromWidget(AnsiString(t.toUtf8().toStdString()));
        CallProgram(this, [this] { Change(); });
    });
    QObject::connect(e, &QLineEdit::textEdited, e, [this](const QString&) { modified_ = true; });
}

void TCustomEdit::TextChanged() {
    QLineEdit* e = Edit(this);
    const QString t = QString::fromUtf8(Text().c_str());
    if (e->text() == t) return;
    settingText_ = true;
    e->setText(t);
    // A text the program sets shows from its start, the caret before it (Qt puts it at the
    // end and scrolls a long name to its tail).
    e->setCursorPosition(0);
    settingText_ = false;
    Change();
}

void TCustomEdit::Change() { FireEvent(this, OnChange, this); }

void TCustomEdit::SetReadOnly(bool v) {
    readOnly_ = v;
    Edit(this)->setReadOnly(v);
}

void TCustomEdit::SetMaxLength(int v) {
    maxLength_ = v < 0 ? 0 : v;
    Edit(this)->setMaxLength(maxLength_ ? maxLength_ : 32767);
}

void TCustomEdit::SetPasswordChar(char v) {
    passwordChar_ = v;
    Edit(this)->setEchoMode(v ? QLineEdit::Password : QLineEdit::Normal);
}

// Qt counts characters; the class library counts bytes of the text.
namespace {
int ByteOffset(const QString& s, int chars) { return int(s.left(chars).toUtf8().size()); }
int CharOffset(const QString& s, int bytes) {
    const QByteArray utf8 = s.toUtf8();
    return int(QString::fromUtf8(utf8.left(bytes)).size());
}
}  // namespace

int TCustomEdit::SelStart() const {
    QLineEdit* e = Edit(this);
    const int start = e->hasSelectedText() ? e->selectionStart() : e->cursorPosition();
    return ByteOffset(e->text(), start);
}

void TCustomEdit::SetSelStart(int v) {
    QLineEdit* e = Edit(this);
    e->setCursorPosition(CharOffset(e->text(), v));
}

int TCustomEdit::SelLength() const {
    QLineEdit* e = Edit(this);
    if (!e->hasSelectedText()) return 0;
    return int(e->selectedText().toUtf8().size());
}

void TCustomEdit::SetSelLength(int v) {
    QLineEdit* e = Edit(this);
    const int start = e->hasSelectedText() ? e->selectionStart() : e->cursorPosition();
    const int startBytes = ByteOffset(e->text(), start);
    e->setSelection(start, CharOffset(e->text(), startBytes + v) - start);
}

AnsiString TCustomEdit::SelText() const { return AnsiString(Edit(this)->selectedText().toUtf8().toStdString()); }

void TCustomEdit::SetSelText(const AnsiString& v) { Edit(this)->insert(QString::fromUtf8(v.c_str())); }

void TCustomEdit::SelectAll() { Edit(this)->selectAll(); }

void TCustomEdit::SetMargins(int left, int right) {
    const QMargins m = Edit(this)->textMargins();
    Edit(this)->setTextMargins(left, m.top(), right, m.bottom());
}
