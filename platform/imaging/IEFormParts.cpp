#include "platform/imaging/IEFormParts.h"

#include "platform/ui/Button.h"
#include "platform/ui/CheckBox.h"

TCheckBox* IEAddLockPreviewCheck(TForm* form, TNotifyEvent onClick) {
    auto* check = CreateComponent<TCheckBox>(form);
    check->SetParent(form);
    check->SetCaption("Lock preview");
    check->OnClick = onClick;
    return check;
}

TButton* IEAddButton(TForm* form, const AnsiString& caption, TModalResult result, TNotifyEvent onClick) {
    auto* b = CreateComponent<TButton>(form);
    b->SetParent(form);
    b->SetCaption(caption);
    b->SetModalResult(result);
    b->OnClick = onClick;
    return b;
}

void IEAddOkCancel(TForm* form, TButton*& ok, TButton*& cancel) {
    ok = IEAddButton(form, "OK", mrOk);
    ok->SetDefault(true);
    cancel = IEAddButton(form, "Cancel", mrCancel);
    cancel->SetCancel(true);
}
