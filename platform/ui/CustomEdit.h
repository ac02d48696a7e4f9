#pragma once
// The base of single-line text boxes: the text, selection, read-only and password state,
// and OnChange when the user or the program changes the text.

#include "platform/ui/WinControl.h"

class TCustomEdit : public TWinControl {
    PICTAVO_CLASS(TCustomEdit)
public:
    explicit TCustomEdit(TComponent* AOwner);

    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool v);
    int MaxLength() const { return maxLength_; }
    void SetMaxLength(int v);  // 0: no limit
    char PasswordChar() const { return passwordChar_; }
    void SetPasswordChar(char v);  // '\0': plain text
    bool Modified() const { return modified_; }
    void SetModified(bool v) { modified_ = v; }

    // Positions count bytes of the text, as the class library's do.
    int SelStart() const;
    void SetSelStart(int v);
    int SelLength() const;
    void SetSelLength(int v);
    AnsiString SelText() const;
    void SetSelText(const AnsiString& v);
    void SelectAll();
    void Clear() { SetText(""); }
    // Space kept free of text inside the left and right edges (for controls placed there).
    void SetMargins(int left, int right);

    TNotifyEvent OnChange;

protected:
    TCustomEdit(TComponent* AOwner, QWidget* widget);
    virtual void Change();
    void TextChanged() override;

private:
    void Wire();
    bool readOnly_ = false;
    int maxLength_ = 0;
    char passwordChar_ = 0;
    bool modified_ = false;
    bool settingText_ = false;
};
