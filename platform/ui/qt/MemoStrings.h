#pragma once
// The lines of a memo, read from and written to its text document.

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

protected:
    AnsiString Get(int index) const override;
    int GetCount() const override;
    void Put(int index, const AnsiString& s) override;

private:
    QPlainTextEdit* Edit() const;
    TCustomMemo* memo_;
};

}  // namespace ui_detail
