#pragma once
// The single-line editor laid over a view to edit a text in place: borderless when asked,
// coloured text on a coloured background, and an undo of the changes since the text was set.

#include "platform/ui/CustomEdit.h"

class TIEEdit : public TCustomEdit {
    PICTAVO_CLASS(TIEEdit)
public:
    explicit TIEEdit(TComponent* AOwner);

    bool BorderStyleNone() const { return !border_; }
    void SetBorder(bool v);
    bool Ctl3D() const { return false; }
    void SetCtl3D(bool) {}
    bool AutoSize() const { return false; }
    void SetAutoSize(bool) {}
    // Text colour (the background is Color).
    TColor FontColor() const;
    void SetFontColor(TColor v);
    // Undoes the changes made since the text was last set by the program (WM_UNDO too).
    void Undo();
    bool CanUndo() const;

    void Dispatch(TMessage& Message) override;

protected:
    void KeyDown(Word& Key, TShiftState Shift) override;
    bool WantsKey(Word Key) const override;
    void TextChanged() override;

private:
    bool border_ = true;
    AnsiString original_;
};
