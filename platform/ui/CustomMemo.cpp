#include "platform/ui/CustomMemo.h"

#include "platform/ui/qt/MemoStrings.h"
#include "platform/ui/qt/QtText.h"
#include "platform/ui/qt/UiState.h"

#include <QtGui/QContextMenuEvent>
#include <QtGui/QKeyEvent>
#include <QtGui/QPalette>
#include <QtGui/QTextBlock>
#include <QtGui/QTextCursor>
#include <QtGui/QTextDocument>
#include <QtGui/QTextDocumentFragment>
#include <QtGui/QTextOption>
#include <QtWidgets/QPlainTextEdit>

#include <utility>

using namespace ui_detail;

PICTAVO_BEGIN_PROPS(TCustomMemo, TWinControl)
    PICTAVO_PROP_DEFAULT(Alignment, taLeftJustify)
    PICTAVO_PROP(Lines)
    PICTAVO_PROP_DEFAULT(MaxLength, 0)
    PICTAVO_PROP_DEFAULT(ReadOnly, false)
    PICTAVO_PROP_DEFAULT(ScrollBars, ssNone)
    PICTAVO_PROP_DEFAULT(TabStop, true)
    PICTAVO_PROP_DEFAULT(WantReturns, true)
    PICTAVO_PROP_DEFAULT(WantTabs, false)
    PICTAVO_PROP_DEFAULT(WordWrap, true)
    PICTAVO_EVENT(OnChange)
PICTAVO_END_PROPS

namespace {

// Enter makes a line only when the memo wants it (Ctrl+Enter always does).
class MemoWidget : public QPlainTextEdit {
public:
    MemoWidget() : QPlainTextEdit(NurseryWidget()) {}
    bool wantReturns = true;

protected:
    void keyPressEvent(QKeyEvent* e) override {
        const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
        if (enter && !wantReturns && !(e->modifiers() & Qt::ControlModifier)) {
            e->ignore();
            return;
        }
        if (enter && (e->modifiers() & Qt::ControlModifier)) {
            insertPlainText(QStringLiteral("\n"));
            return;
        }
        QPlainTextEdit::keyPressEvent(e);
    }
    // A memo with a popup menu of the program's leaves the right click to it: ignored here,
    // the click goes on to the memo's control.
    void contextMenuEvent(QContextMenuEvent* e) override {
        const TControl* c = ControlOfWidget(this);
        if (c && (c->PopupMenu() || c->OnContextPopup)) {
            e->ignore();
            return;
        }
        QPlainTextEdit::contextMenuEvent(e);
    }
};

MemoWidget* Edit(const TCustomMemo* m) { return static_cast<MemoWidget*>(m->Widget()); }

// The document's text with CR LF line breaks, the form the class library's memo gives.
AnsiString WithCrLf(const QString& text) {
    QString t = text;
    t.replace(u'\n', QStringLiteral("\r\n"));
    return Ansi(t);
}

QString WithoutCrLf(const AnsiString& text) {
    QString t = QStr(text);
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(u'\r', u'\n');
    return t;
}

// Byte offsets in the CR LF text against positions in the document.
int ByteOffset(const QString& plain, int pos) {
    const QString left = plain.left(pos);
    return int(left.toUtf8().size() + left.count(u'\n'));
}

int DocPosition(const QString& plain, int bytes) {
    int used = 0;
    for (qsizetype i = 0; i < plain.size(); ++i) {
        if (used >= bytes) return int(i);
        const QChar ch = plain[i];
        if (ch == u'\n') used += 2;
        else if (ch.isHighSurrogate() && i + 1 < plain.size()) {
            used += 4;
            ++i;
        } else used += int(QString(ch).toUtf8().size());
    }
    return int(plain.size());
}

}  // namespace

TCustomMemo::TCustomMemo(TComponent* AOwner) : TCustomMemo(AOwner, new MemoWidget) {}

TCustomMemo::TCustomMemo(TComponent* AOwner, QWidget* widget) : TWinControl(AOwner, widget) {
    lines_ = std::make_unique<MemoStrings>(this);
    SetTabStop(true);
    SetColor(clWindow);
    SetBounds(0, 0, 185, 89);
    Wire();
    SetScrollBars(ssNone);
    SetWordWrap(true);
    SetWantTabs(false);
}

TCustomMemo::~TCustomMemo() = default;

void TCustomMemo::Wire() {
    QPlainTextEdit* e = Edit(this);
    e->setFocusPolicy(Qt::StrongFocus);
    e->setUndoRedoEnabled(true);
    QObject::connect(e, &QPlainTextEdit::textChanged, e, [this] {
        // The text is taken from the document when it is read: copying all of it at every
        // change made a list filled line by line cost the square of its length.
        if (maxLength_ > 0) SyncFromWidget();
        else OweText();
        if (settingText_) return;
        if (linesUpdate_) changedInUpdate_ = true;
        else CallProgram(this, [this] { Change(); });
    });
    QObject::connect(e->document(), &QTextDocument::contentsChange, e, [this](int, int, int) {
        if (!settingText_) modified_ = true;
    });
}

AnsiString TCustomMemo::OwedText() const { return WithCrLf(Edit(this)->toPlainText()); }

void TCustomMemo::SyncFromWidget() {
    QPlainTextEdit* e = Edit(this);
    AnsiString text = WithCrLf(e->toPlainText());
    if (maxLength_ > 0 && text.Length() > maxLength_) {
        // Text beyond the limit is refused, as the system's edit control refuses it.
        ++settingText_;
        QTextCursor c = e->textCursor();
        const int keep = DocPosition(e->toPlainText(), maxLength_);
        c.setPosition(keep);
        c.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
        c.removeSelectedText();
        --settingText_;
        text = WithCrLf(e->toPlainText());
    }
    TextFromWidget(text);
}

TStrings* TCustomMemo::Lines() const { return lines_.get(); }

void TCustomMemo::SetLines(TStrings* v) {
    if (v) lines_->Assign(v);
}

void TCustomMemo::TextChanged() {
    QPlainTextEdit* e = Edit(this);
    const QString t = WithoutCrLf(Text());
    if (e->toPlainText() != t) {
        ++settingText_;
        e->setPlainText(t);
        --settingText_;
        SyncFromWidget();
    }
    Changed();
}

void TCustomMemo::Changed() {
    if (linesUpdate_) changedInUpdate_ = true;
    else Change();
}

void TCustomMemo::EndLinesUpdate() {
    if (linesUpdate_ == 0 || --linesUpdate_ > 0 || !std::exchange(changedInUpdate_, false)) return;
    Change();
}

void TCustomMemo::Change() { FireEvent(this, OnChange, this); }

void TCustomMemo::ColorChanged() {
    TWinControl::ColorChanged();
    QPalette pal = Widget()->palette();
    pal.setColor(QPalette::Base, ToQColor(Color()));
    Widget()->setPalette(pal);
}

bool TCustomMemo::WantsKey(Word Key) const {
    if (Key == 0x0D || Key == 0x1B) return wantReturns_;
    return false;
}

void TCustomMemo::SetScrollBars(TScrollStyle v) {
    scrollBars_ = v;
    QPlainTextEdit* e = Edit(this);
    const bool vertical = v == ssVertical || v == ssBoth;
    const bool horizontal = (v == ssHorizontal || v == ssBoth) && !wordWrap_;
    e->setVerticalScrollBarPolicy(vertical ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    e->setHorizontalScrollBarPolicy(horizontal ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
}

void TCustomMemo::SetWordWrap(bool v) {
    wordWrap_ = v;
    Edit(this)->setLineWrapMode(v ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
    SetScrollBars(scrollBars_);
}

void TCustomMemo::SetWantReturns(bool v) {
    wantReturns_ = v;
    Edit(this)->wantReturns = v;
}

void TCustomMemo::SetWantTabs(bool v) {
    wantTabs_ = v;
    Edit(this)->setTabChangesFocus(!v);
}

void TCustomMemo::SetReadOnly(bool v) {
    readOnly_ = v;
    Edit(this)->setReadOnly(v);
}

void TCustomMemo::SetMaxLength(int v) {
    maxLength_ = std::max(v, 0);
    SyncFromWidget();
}

void TCustomMemo::SetAlignment(TAlignment v) {
    alignment_ = v;
    QTextOption option = Edit(this)->document()->defaultTextOption();
    option.setAlignment(v == taCenter ? Qt::AlignHCenter : v == taRightJustify ? Qt::AlignRight : Qt::AlignLeft);
    Edit(this)->document()->setDefaultTextOption(option);
}

int TCustomMemo::SelStart() const {
    const QTextCursor c = Edit(this)->textCursor();
    return ByteOffset(Edit(this)->toPlainText(), c.selectionStart());
}

void TCustomMemo::SetSelStart(int v) {
    QPlainTextEdit* e = Edit(this);
    QTextCursor c = e->textCursor();
    c.setPosition(DocPosition(e->toPlainText(), v));
    e->setTextCursor(c);
}

int TCustomMemo::SelLength() const {
    const QTextCursor c = Edit(this)->textCursor();
    const QString plain = Edit(this)->toPlainText();
    return ByteOffset(plain, c.selectionEnd()) - ByteOffset(plain, c.selectionStart());
}

void TCustomMemo::SetSelLength(int v) {
    QPlainTextEdit* e = Edit(this);
    QTextCursor c = e->textCursor();
    const QString plain = e->toPlainText();
    const int start = c.selectionStart();
    c.setPosition(start);
    c.setPosition(DocPosition(plain, ByteOffset(plain, start) + std::max(v, 0)), QTextCursor::KeepAnchor);
    e->setTextCursor(c);
}

AnsiString TCustomMemo::SelText() const {
    QString t = Edit(this)->textCursor().selection().toPlainText();
    return WithCrLf(t);
}

void TCustomMemo::SetSelText(const AnsiString& v) { Edit(this)->textCursor().insertText(WithoutCrLf(v)); }

void TCustomMemo::SelectAll() { Edit(this)->selectAll(); }

void TCustomMemo::Undo() {
    if (!readOnly_) Edit(this)->undo();
}

void TCustomMemo::CutToClipboard() { Edit(this)->cut(); }

void TCustomMemo::CopyToClipboard() { Edit(this)->copy(); }

void TCustomMemo::PasteFromClipboard() { Edit(this)->paste(); }

void TCustomMemo::ClearSelection() {
    if (!readOnly_) Edit(this)->textCursor().removeSelectedText();
}

TPoint TCustomMemo::CaretPos() const {
    const QTextCursor c = Edit(this)->textCursor();
    const QTextBlock block = c.block();
    const int x = int(block.text().left(c.positionInBlock()).toUtf8().size());
    return Point(x, block.blockNumber());
}
