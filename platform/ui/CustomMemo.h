#pragma once
// The base of multi-line text boxes. Lines are the text's lines (a trailing line break
// makes no empty last line); Text joins them with CR LF, as the system's edit control
// does. A change by the user or the program fires OnChange. With WantReturns the box keeps
// Enter and Esc for itself; with WantTabs it keeps Tab. Lines changed between
// Lines()->BeginUpdate and EndUpdate fire OnChange once, at the end.

#include "platform/core/Strings.h"
#include "platform/ui/ControlTypes.h"
#include "platform/ui/WinControl.h"

#include <memory>

namespace ui_detail {
class MemoStrings;
}

class TCustomMemo : public TWinControl {
    PICTAVO_CLASS(TCustomMemo)
public:
    explicit TCustomMemo(TComponent* AOwner);
    ~TCustomMemo() override;

    TStrings* Lines() const;
    void SetLines(TStrings* v);  // copies through Assign
    TScrollStyle ScrollBars() const { return scrollBars_; }
    void SetScrollBars(TScrollStyle v);
    bool WordWrap() const { return wordWrap_; }
    void SetWordWrap(bool v);
    bool WantReturns() const { return wantReturns_; }
    void SetWantReturns(bool v);
    bool WantTabs() const { return wantTabs_; }
    void SetWantTabs(bool v);
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool v);
    int MaxLength() const { return maxLength_; }
    void SetMaxLength(int v);  // 0: no limit
    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment v);
    bool Modified() const { return modified_; }
    void SetModified(bool v) { modified_ = v; }

    // Positions count bytes of Text (line breaks as CR LF), as the class library's do.
    int SelStart() const;
    void SetSelStart(int v);
    int SelLength() const;
    void SetSelLength(int v);
    AnsiString SelText() const;
    void SetSelText(const AnsiString& v);
    void SelectAll();
    void Clear() { SetText(""); }
    // The box's own undo of the user's edits, the system clipboard for the selection, and
    // removing the selected text; a read-only box changes nothing.
    void Undo();
    void CutToClipboard();
    void CopyToClipboard();
    void PasteFromClipboard();
    void ClearSelection();
    // The caret: X the byte in the line, Y the line.
    TPoint CaretPos() const;

    TNotifyEvent OnChange;

protected:
    TCustomMemo(TComponent* AOwner, QWidget* widget);
    virtual void Change();
    void TextChanged() override;
    AnsiString OwedText() const override;
    void ColorChanged() override;
    bool WantsKey(Word Key) const override;

private:
    friend class ui_detail::MemoStrings;
    void Wire();
    void SyncFromWidget();
    void Changed();
    void BeginLinesUpdate() { ++linesUpdate_; }
    void EndLinesUpdate();
    std::unique_ptr<ui_detail::MemoStrings> lines_;
    TScrollStyle scrollBars_ = ssNone;
    bool wordWrap_ = true;
    bool wantReturns_ = true;
    bool wantTabs_ = false;
    bool readOnly_ = false;
    int maxLength_ = 0;
    TAlignment alignment_ = taLeftJustify;
    bool modified_ = false;
    int settingText_ = 0;
    int linesUpdate_ = 0;
    bool changedInUpdate_ = false;
};
