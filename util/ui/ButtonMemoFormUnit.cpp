#include "util/ui/ButtonMemoFormUnit.h"

#include "platform/core/StrUtils.h"
#include "platform/desktop/VirtualKeys.h"
#include "platform/graphics/Font.h"
#include "platform/ui/BitBtn.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/Label.h"
#include "platform/ui/Memo.h"
#include "platform/ui/Panel.h"
#include "platform/ui/SizeConstraints.h"
#include "util/ui/Dpifix.h"

PICTAVO_BEGIN_PROPS(TButtonMemoForm, TForm)
PICTAVO_END_PROPS

AnsiString ConvertSimpleStringToMemoTextNewlines(const AnsiString& text) {
    return StringReplace(text, "\\n", "\r\n", rfReplaceAll);
}

AnsiString ConvertMemoTextNewlinesToSimpleString(const AnsiString& text) {
    return StringReplace(text, "\r\n", "\\n", rfReplaceAll);
}

TButtonMemoForm::TButtonMemoForm(TComponent* AOwner) : TForm(AOwner) {
    SetBorderIcons(TBorderIcons{});
    SetCaption("ButtonMemoForm - set at runtime");
    SetClientSize(287, 146);
    Constraints()->SetMinWidth(273);
    Constraints()->SetMinHeight(120);
    Font()->SetName("Tahoma");
    Font()->SetSize(8);
    SetFormStyle(fsStayOnTop);
    SetPosition(poOwnerFormCenter);

    PanelTop = CreateComponent<TPanel>(this);
    PanelTop->SetParent(this);
    PanelTop->SetAlign(alTop);
    PanelTop->SetHeight(21);
    PanelTop->SetBevelOuter(bvNone);
    PanelTop->SetCaption("");
    LabelTop = CreateComponent<TLabel>(PanelTop);
    LabelTop->SetParent(PanelTop);
    LabelTop->SetAutoSize(false);
    LabelTop->SetWordWrap(true);
    LabelTop->SetBounds(3, 3, PanelTop->ClientWidth() - 6, PanelTop->ClientHeight() - 6);
    LabelTop->SetAnchors(TAnchors{akLeft, akTop, akRight, akBottom});
    LabelTop->SetCaption("LabelTop - set at runtime");

    PanelBottom = CreateComponent<TPanel>(this);
    PanelBottom->SetParent(this);
    PanelBottom->SetAlign(alBottom);
    PanelBottom->SetHeight(31);
    PanelBottom->SetBevelOuter(bvNone);
    PanelBottom->SetCaption("");
    ButtonCopyClipboard = CreateComponent<TBitBtn>(PanelBottom);
    ButtonCopyClipboard->SetParent(PanelBottom);
    ButtonCopyClipboard->SetBounds(3, 3, 94, 25);
    ButtonCopyClipboard->SetCaption("&To clipboard");
    ButtonCopyClipboard->OnClick = TNotifyEvent(this, &TButtonMemoForm::ButtonCopyClipboardClick);
    ButtonCancel = CreateComponent<TBitBtn>(PanelBottom);
    ButtonCancel->SetParent(PanelBottom);
    ButtonCancel->SetKind(bkCancel);
    ButtonCancel->SetCaption("&Cancel");
    ButtonOk = CreateComponent<TBitBtn>(PanelBottom);
    ButtonOk->SetParent(PanelBottom);
    ButtonOk->SetKind(bkOK);
    ButtonOk->SetCaption("&OK");
    const int w = PanelBottom->ClientWidth();
    ButtonCancel->SetBounds(w - 3 - 75, 3, 75, 25);
    ButtonOk->SetBounds(w - 3 - 75 - 6 - 75, 3, 75, 25);
    for (TBitBtn* b : {ButtonCancel, ButtonOk}) b->SetAnchors(TAnchors{akTop, akRight});

    Memo = CreateComponent<TMemo>(this);
    Memo->SetParent(this);
    Memo->SetAlign(alClient);
    Memo->SetScrollBars(ssVertical);
    Memo->OnKeyDown = TKeyEvent(this, &TButtonMemoForm::MemoKeyDown);
    ResizeControlsforHighDPI(this);
}

void TButtonMemoForm::SetSize(int w, int h) {
    SetWidth(w > 0 ? w : 320);
    SetHeight(h > 0 ? h : 180);
}

void TButtonMemoForm::SetTitleAndInstructions(const AnsiString& title, const AnsiString& instructions) {
    SetCaption(title.IsEmpty() ? AnsiString("Expanded Text Editor") : title);
    LabelTop->SetCaption(instructions.IsEmpty() ? AnsiString("Edit the text and click Ok to save.") : instructions);
}

void TButtonMemoForm::SetMemoText(const AnsiString& text, bool convert) {
    Memo->Lines()->SetText(convert ? ConvertSimpleStringToMemoTextNewlines(text) : text);
}

AnsiString TButtonMemoForm::GetMemoText(bool convert) const {
    AnsiString text;
    for (int i = 0; i < Memo->Lines()->Count(); ++i) text += Memo->Lines()->Strings(i) + "\r\n";
    return convert ? ConvertMemoTextNewlinesToSimpleString(text) : text;
}

bool TButtonMemoForm::HandleGenericKeypress(Word& Key, TShiftState Shift) {
    const bool ctrlOnly = Shift == TShiftState{ssCtrl};
    if (ctrlOnly && Key == 'A') {
        Memo->SelectAll();
    } else if (Key == desktop::VK_ESCAPE && Shift == TShiftState{}) {
        SetModalResult(mrCancel);
    } else if (ctrlOnly && Key == desktop::VK_RETURN) {
        SetModalResult(mrOk);
    } else {
        return false;
    }
    Key = 0;
    return true;
}

void TButtonMemoForm::MemoKeyDown(TObject*, Word& Key, TShiftState Shift) { HandleGenericKeypress(Key, Shift); }

void TButtonMemoForm::CopyAllTextToClipboard() { Clipboard()->SetAsText(GetMemoText(false)); }

void TButtonMemoForm::ButtonCopyClipboardClick(TObject*) { CopyAllTextToClipboard(); }

TModalResult TButtonMemoForm::DoPresentModal(int width, int height, const AnsiString& title,
                                             const AnsiString& instructions, AnsiString& text, bool convert) {
    SetSize(width, height);
    SetTitleAndInstructions(title, instructions);
    SetMemoText(text, convert);
    const TModalResult r = ShowModal();
    if (r == mrOk) text = GetMemoText(convert);
    return r;
}
