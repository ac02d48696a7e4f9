#pragma once
// TssButtonEdit: a one-line edit with a small square button inside its right edge. The
// button fires OnButtonClick and, with FlagAutoMemoEdit, opens the memo dialog on the text.

#include "platform/ui/CustomEdit.h"
#include "platform/ui/ControlTypes.h"

class TBitBtn;
class TBitmap;

class TssCustomButtonEdit : public TCustomEdit {
    PICTAVO_CLASS(TssCustomButtonEdit)
public:
    explicit TssCustomButtonEdit(TComponent* AOwner);

    // The edit and its button together.
    bool GetEnabled() const { return Enabled(); }
    void SetEnabled(bool v) override;
    TBitmap* Glyph() const;
    void SetGlyph(TBitmap* v);
    int NumGlyphs() const;
    void SetNumGlyphs(int v);
    TBorderStyle BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(TBorderStyle v);
    bool Ctl3D() const { return ctl3D_; }
    void SetCtl3D(bool v);
    TBitBtn* Button() const { return button_; }

    // Ctrl+A selects the whole text; the key goes no further.
    void DefaultOnKeyDown(TObject* Sender, Word& Key, TShiftState Shift);

protected:
    virtual void DoButtonClick() = 0;
    void ButtonClick(TObject* Sender);
    void Resize() override;
    // The button: a square at the right edge, the text kept clear of it.
    void UpdateButton();
    void UpdateEditRect();

private:
    TBitBtn* button_ = nullptr;
    TBorderStyle borderStyle_ = bsSingle;
    bool ctl3D_ = true;
};

class TssButtonEdit : public TssCustomButtonEdit {
    PICTAVO_CLASS(TssButtonEdit)
public:
    explicit TssButtonEdit(TComponent* AOwner);

    AnsiString MemoTitle() const { return memoTitle_; }
    void SetMemoTitle(const AnsiString& v) { memoTitle_ = v; }
    AnsiString MemoInstructions() const { return memoInstructions_; }
    void SetMemoInstructions(const AnsiString& v) { memoInstructions_ = v; }
    int MemoWidth() const { return memoWidth_; }
    void SetMemoWidth(int v) { memoWidth_ = v; }
    int MemoHeight() const { return memoHeight_; }
    void SetMemoHeight(int v) { memoHeight_ = v; }
    bool FlagConvertNewlines() const { return flagConvertNewlines_; }
    void SetFlagConvertNewlines(bool v) { flagConvertNewlines_ = v; }
    bool FlagAutoMemoEdit() const { return flagAutoMemoEdit_; }
    void SetFlagAutoMemoEdit(bool v) { flagAutoMemoEdit_ = v; }

    // Edits the text in the memo dialog; Cancel keeps it.
    void DoPresentMemoEditModal();

    TNotifyEvent OnButtonClick;

protected:
    void DoButtonClick() override;

private:
    AnsiString memoTitle_, memoInstructions_;
    int memoWidth_ = 0, memoHeight_ = 0;
    bool flagConvertNewlines_ = false;
    bool flagAutoMemoEdit_ = false;
};
