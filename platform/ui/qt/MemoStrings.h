#pragma once
// The lines of a memo, read from and written to its text document. A whole text, or many
// lines added at once, go into the document in one step; inside BeginUpdate / EndUpdate the
// memo takes its text from the document once, at the end, not after every line.

#include "platform/core/Strings.h"

class QPlainTextEdit;
class TCustomMemo;

namespace ui_detail {

class MemoStrings : public TStrings {
public:
    explicit MemoStrings(TCustomMemo* memo) : memo_(memo) {}

    void Insert(int index, const AnsiString& s) override;
    void Delete(int index) override;
    void Clear() override;
    void AddStrings(const TStrings* strings) override;

protected:
    AnsiString Get(int index) const override;
    int GetCount() const override;
    void Put(int index, const AnsiString& s) override;
    void SetUpdateState(bool updating) override;
    void SetTextStr(const AnsiString& text) override;

private:
    QPlainTextEdit* Edit() const;
    TCustomMemo* memo_;
};

}  // namespace ui_detail
