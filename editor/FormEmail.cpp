#include "editor/FormEmail.h"

#include "app/OptionsForm.h"
#include "capturectl/PostCapture2Form.h"
#include "editor/DialogControls.h"
#include "platform/ui/AcEdit.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Memo.h"
#include "platform/ui/RadioGroup.h"
#include "util/ui/Dpifix.h"
#include "util/ui/Hxutils_mini_ui.h"

PICTAVO_CLASS_INFO(TFormEmail, TForm)

TFormEmail* FormEmail = nullptr;

namespace {

// The send method that lets the desktop's mail client ask for a missing address.
constexpr int kMailClientMethod = 1;

}  // namespace

TFormEmail::TFormEmail(TComponent* AOwner) : TForm(AOwner) {
    SetName("FormEmail");
    SetCaption("Send Email To..");
    SetBorderStyle(bsDialog);
    SetPosition(poScreenCenter);
    SetOwnerWindow(owMainForm);
    // The frame's size, with room for the window manager's frame around the controls.
    SetWidth(416);
    SetHeight(350);
    OnShow = TNotifyEvent(this, &TFormEmail::FormShow);
    // A mail being written is the user's work: an end that cannot wait keeps it.
    HoldsTypedInput = [this] { return Modal() && FieldTexts() != shownWith_; };

    const struct {
        TacEdit** field;
        const char* name;
        const char* caption;
    } edits[] = {
        {&acEditSendToName, "acEditSendToName", "TO (name):"},
        {&acEditSendToEmail, "acEditSendToEmail", "TO (email):"},
        {&acEditSendToBCC, "acEditSendToBCC", "BCC (email):"},
        {&acEditSendToSubject, "acEditSendToSubject", "Subject:"},
    };
    int top = 8;
    for (const auto& e : edits) {
        PlaceLabel(this, this, e.caption, 8, top + 4);
        *e.field = PlaceControl<TacEdit>(this, this, e.name, 96, top, 300, 21);
        top += 28;
    }
    PlaceLabel(this, this, "Message:", 8, top + 4);
    PlaceLabel(this, this, "(leave blank if email program won't send)", 96, top + 4);
    MemoSendToMessage = PlaceControl<TMemo>(this, this, "MemoSendToMessage", 8, top + 22, 388, 120);
    MemoSendToMessage->SetScrollBars(ssVertical);
    MemoSendToMessage->Lines()->SetText("--\n%comments%");
    LabelInfo = PlaceLabel(this, this, "Use %comments% to insert bottom comments from screenshot.", 8, top + 150);
    LabelInfo->SetName("LabelInfo");

    ButtonHelp = PlaceControl<TButton>(this, this, "ButtonHelp", 8, top + 174, 75, 25);
    ButtonHelp->SetCaption("&Help");
    ButtonHelp->SetVisible(false);
    // OK checks the address before it closes the dialog.
    ButtonOk = PlaceControl<TButton>(this, this, "ButtonOk", 240, top + 174, 75, 25);
    ButtonOk->SetCaption("&OK");
    ButtonOk->SetDefault(true);
    ButtonOk->OnClick = TNotifyEvent(this, &TFormEmail::ButtonOkClick);
    ButtonCancel = PlaceCloseButton(this, this, "ButtonCancel", "&Cancel", mrCancel, 321, top + 174, 75);

    ResizeControlsforHighDPI(this);
}

TModalResult TFormEmail::Execute() {
    accepted_ = false;
    shownWith_ = FieldTexts();
    return ShowModal();
}

std::vector<AnsiString> TFormEmail::FieldTexts() const {
    return {acEditSendToName->Text(), acEditSendToEmail->Text(), acEditSendToBCC->Text(),
            acEditSendToSubject->Text(), MemoSendToMessage->Lines()->Text()};
}

void TFormEmail::FormShow(TObject*) {
    if (!acEditSendToEmail->Text().IsEmpty())
        SetActiveControl(acEditSendToSubject);
    else
        SetActiveControl(acEditSendToName);
    // The post-capture dialog stays above other windows; this one must not open behind it.
    if (PostCapture2Form && PostCapture2Form->Visible()) {
        Hxb_SetFormTopmost(PostCapture2Form, false);
        PostCapture2Form->SendToBack();
    }
}

void TFormEmail::ButtonOkClick(TObject*) {
    if (acEditSendToEmail->Text().Trim().IsEmpty() && OptionsForm &&
        OptionsForm->RadioGroupEmailMethod->ItemIndex() != kMailClientMethod) {
        ShowMessage("To (email) cannot be blank; please edit or Cancel.");
        return;
    }
    accepted_ = true;
    SetModalResult(mrOk);
}
