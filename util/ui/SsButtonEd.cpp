#include "util/ui/SsButtonEd.h"

#include "platform/desktop/VirtualKeys.h"
#include "platform/graphics/Bitmap.h"
#include "platform/ui/Application.h"
#include "platform/ui/BitBtn.h"
#include "util/ui/ButtonMemoFormUnit.h"

PICTAVO_BEGIN_PROPS(TssCustomButtonEdit, TCustomEdit)
PICTAVO_END_PROPS

PICTAVO_BEGIN_PROPS(TssButtonEdit, TssCustomButtonEdit)
    PICTAVO_PROP_DEFAULT(Enabled, true)
    PICTAVO_PROP(Glyph)
    PICTAVO_PROP_DEFAULT(NumGlyphs, 1)
    PICTAVO_PROP_DEFAULT(BorderStyle, bsSingle)
    PICTAVO_PROP_DEFAULT(Ctl3D, true)
    PICTAVO_EVENT(OnButtonClick)
    PICTAVO_PROP(MemoTitle)
    PICTAVO_PROP(MemoInstructions)
    PICTAVO_PROP_DEFAULT(MemoWidth, 0)
    PICTAVO_PROP_DEFAULT(MemoHeight, 0)
    PICTAVO_PROP_DEFAULT(FlagConvertNewlines, false)
    PICTAVO_PROP_DEFAULT(FlagAutoMemoEdit, false)
PICTAVO_END_PROPS

TssCustomButtonEdit::TssCustomButtonEdit(TComponent* AOwner) : TCustomEdit(AOwner) {
    button_ = CreateComponent<TBitBtn>(this);
    button_->SetParent(this);
    button_->SetTabStop(false);
    button_->SetCaption("");
    button_->OnClick = TNotifyEvent(this, &TssCustomButtonEdit::ButtonClick);
    OnKeyDown = TKeyEvent(this, &TssCustomButtonEdit::DefaultOnKeyDown);
    SetBounds(Left(), Top(), 121, 21);
    UpdateButton();
}

void TssCustomButtonEdit::SetEnabled(bool v) {
    TCustomEdit::SetEnabled(v);
    button_->SetEnabled(v);
}

TBitmap* TssCustomButtonEdit::Glyph() const { return button_->Glyph(); }
void TssCustomButtonEdit::SetGlyph(TBitmap* v) { button_->SetGlyph(v); }
int TssCustomButtonEdit::NumGlyphs() const { return button_->NumGlyphs(); }
void TssCustomButtonEdit::SetNumGlyphs(int v) { button_->SetNumGlyphs(v); }

void TssCustomButtonEdit::SetBorderStyle(TBorderStyle v) {
    borderStyle_ = v;
    UpdateButton();
}

void TssCustomButtonEdit::SetCtl3D(bool v) {
    ctl3D_ = v;
    UpdateButton();
}

void TssCustomButtonEdit::DefaultOnKeyDown(TObject*, Word& Key, TShiftState Shift) {
    if (Key == 'A' && Shift == TShiftState{ssCtrl}) {
        SelectAll();
        Key = 0;
    }
}

void TssCustomButtonEdit::ButtonClick(TObject*) {
    DoButtonClick();
    if (!IsDestroying() && CanFocus()) SetFocus();
}

void TssCustomButtonEdit::Resize() {
    UpdateButton();
    TCustomEdit::Resize();
}

void TssCustomButtonEdit::UpdateButton() {
    if (!button_) return;
    const int inset = borderStyle_ == bsSingle && !ctl3D_ ? 1 : 0;
    const int h = ClientHeight() - 2 * inset;
    button_->SetBounds(ClientWidth() - h - inset, inset, h, h);
    UpdateEditRect();
}

void TssCustomButtonEdit::UpdateEditRect() { SetMargins(0, button_->Width()); }

TssButtonEdit::TssButtonEdit(TComponent* AOwner) : TssCustomButtonEdit(AOwner) {}

void TssButtonEdit::DoButtonClick() {
    if (OnButtonClick) OnButtonClick(this);
    if (flagAutoMemoEdit_) DoPresentMemoEditModal();
}

void TssButtonEdit::DoPresentMemoEditModal() {
    AnsiString text = Text();
    auto* dialog = CreateComponent<TButtonMemoForm>(nullptr);
    struct Free {
        TButtonMemoForm* f;
        ~Free() { f->Free(); }
    } release{dialog};
    if (dialog->DoPresentModal(memoWidth_, memoHeight_, memoTitle_, memoInstructions_, text, flagConvertNewlines_) ==
        mrOk)
        SetText(text);
}
