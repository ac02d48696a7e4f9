#include "platform/ui/qt/MemoStrings.h"

#include "platform/ui/CustomMemo.h"
#include "platform/ui/qt/QtText.h"

#include <QtGui/QTextBlock>
#include <QtGui/QTextCursor>
#include <QtGui/QTextDocument>
#include <QtWidgets/QPlainTextEdit>

namespace ui_detail {

QPlainTextEdit* MemoStrings::Edit() const { return static_cast<QPlainTextEdit*>(memo_->Widget()); }

// The document always has a block; an empty last block (after a final line break, or of an
// empty text) is no line.
int MemoStrings::GetCount() const {
    QTextDocument* doc = Edit()->document();
    int count = doc->blockCount();
    if (doc->lastBlock().length() <= 1) --count;
    return count;
}

AnsiString MemoStrings::Get(int index) const {
    if (index < 0 || index >= GetCount()) IndexError(index);
    return Ansi(Edit()->document()->findBlockByNumber(index).text());
}

// As the system's edit control: a line that exists (the empty last one too) gets the new
// text and a line break in front of it; past the end the text goes after a line break.
void MemoStrings::Insert(int index, const AnsiString& s) {
    if (index < 0 || index > GetCount()) IndexError(index);
    QTextDocument* doc = Edit()->document();
    QTextCursor c(doc);
    const QTextBlock block = doc->findBlockByNumber(index);
    if (block.isValid()) {
        c.setPosition(block.position());
        c.insertText(QStr(s) + u'\n');
    } else {
        c.movePosition(QTextCursor::End);
        c.insertText(u'\n' + QStr(s));
    }
}

void MemoStrings::Delete(int index) {
    if (index < 0 || index >= GetCount()) IndexError(index);
    QTextDocument* doc = Edit()->document();
    const QTextBlock block = doc->findBlockByNumber(index);
    QTextCursor c(doc);
    if (block.next().isValid()) {
        c.setPosition(block.position());
        c.setPosition(block.next().position(), QTextCursor::KeepAnchor);
    } else {
        // The last line without a break after it takes the break before it along.
        c.setPosition(std::max(block.position() - 1, 0));
        c.setPosition(block.position() + block.length() - 1, QTextCursor::KeepAnchor);
    }
    c.removeSelectedText();
}

void MemoStrings::Put(int index, const AnsiString& s) {
    if (index < 0 || index >= GetCount()) IndexError(index);
    const QTextBlock block = Edit()->document()->findBlockByNumber(index);
    QTextCursor c(block);
    c.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    c.insertText(QStr(s));
}

void MemoStrings::Clear() { memo_->SetText(""); }

// As the lines added one by one would leave it: each line followed by a line break.
void MemoStrings::SetTextStr(const AnsiString& text) {
    const std::string& t = text.str();
    std::string lines;
    lines.reserve(t.size() + 2);
    for (size_t p = 0; p < t.size();) {
        const size_t end = t.find_first_of("\r\n", p);
        lines.append(t, p, end == std::string::npos ? std::string::npos : end - p);
        lines += "\r\n";
        if (end == std::string::npos) break;
        p = end + 1;
        if (t[end] == '\r' && p < t.size() && t[p] == '\n') ++p;
    }
    memo_->SetText(AnsiString(std::move(lines)));
}

// One insertion at the end, the same text as adding each line would give.
void MemoStrings::AddStrings(const TStrings* strings) {
    const int n = strings->Count();
    if (n == 0) return;
    QTextDocument* doc = Edit()->document();
    const bool openLine = doc->lastBlock().length() <= 1;
    QString text;
    for (int i = 0; i < n; ++i) {
        if (!openLine) text += u'\n';
        text += QStr(strings->Strings(i));
        if (openLine) text += u'\n';
    }
    QTextCursor c(doc);
    c.movePosition(QTextCursor::End);
    c.insertText(text);
}

void MemoStrings::SetUpdateState(bool updating) {
    if (updating) memo_->BeginLinesUpdate();
    else memo_->EndLinesUpdate();
}

}  // namespace ui_detail
