#include "editor/SaveOverwriteForm.h"

#include "app/MainForm.h"
#include "app/OptionsForm.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/Font.h"
#include "platform/ui/Button.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Memo.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Session.h"
#include "storage/rsPropSaver.h"
#include "storage/rsProperty.h"
#include "util/ui/Dpifix.h"

#include <algorithm>
#include <type_traits>

PICTAVO_CLASS_INFO(TSaveOverwriteForm, TForm)

TSaveOverwriteForm* SaveOverwriteForm = nullptr;

namespace {

template <class T>
T* Make(TComponent* owner, TWinControl* parent, const char* name) {
    T* c = CreateComponent<T>(owner);
    c->SetName(name);
    if constexpr (std::is_base_of_v<TControl, T>) c->SetParent(parent);
    return c;
}

}  // namespace

TSaveOverwriteForm::TSaveOverwriteForm(TComponent* AOwner) : TForm(AOwner) {
    SetName("SaveOverwriteForm");
    SetCaption("Confirmation Dialog");
    SetBorderStyle(bsDialog);
    // No close box: the question is answered, never dismissed.
    SetBorderIcons(TBorderIcons{});
    SetPosition(poMainFormCenter);
    SetOwnerWindow(owMainForm);
    SetWidth(475);
    SetHeight(248);
    Font()->SetName("Microsoft Sans Serif");
    Font()->SetSize(8);
    OnShow = TNotifyEvent(this, &TSaveOverwriteForm::FormShow);
    OnCloseQuery = TCloseQueryEvent(this, &TSaveOverwriteForm::FormCloseQuery);
    OnClose = TCloseEvent(this, &TSaveOverwriteForm::FormClose);

    const int clientWidth = ClientWidth(), clientHeight = ClientHeight();

    SaveOverwriteMemo = Make<TMemo>(this, this, "SaveOverwriteMemo");
    SaveOverwriteMemo->SetBounds(8, 8, clientWidth - 16, 64);
    SaveOverwriteMemo->SetAnchors(TAnchors{akLeft, akTop, akRight, akBottom});
    SaveOverwriteMemo->SetReadOnly(true);
    SaveOverwriteMemo->SetTabStop(false);
    SaveOverwriteMemo->SetParentColor(true);
    SaveOverwriteMemo->SetText("Save changes to FILENAME?");

    OverwriteRadioGroup = Make<TRadioGroup>(this, this, "OverwriteRadioGroup");
    OverwriteRadioGroup->SetCaption(" Options ");
    OverwriteRadioGroup->SetBounds(8, 76, clientWidth - 16, clientHeight - 76 - 40);
    OverwriteRadioGroup->SetAnchors(TAnchors{akLeft, akRight, akBottom});
    for (const char* item : {"&Abandon Changes", "&Cancel Operation / Don't Save Yet",
                             "Save Changes as &New File (autoname with version number)",
                             "Save Changes and &Overwrite Existing File"})
        OverwriteRadioGroup->Items()->Add(item);
    OverwriteRadioGroup->SetItemIndex(1);
    OverwriteRadioGroup->SetTabOrder(0);

    OkButton = Make<TButton>(this, this, "OkButton");
    OkButton->SetCaption("&OK");
    OkButton->SetDefault(true);
    OkButton->SetModalResult(mrOk);
    OkButton->SetBounds(clientWidth - 8 - 75, clientHeight - 8 - 25, 75, 25);
    OkButton->SetAnchors(TAnchors{akRight, akBottom});
    OkButton->SetTabOrder(1);

    ConfirmComboBox = Make<TComboBox>(this, this, "ConfirmComboBox");
    ConfirmComboBox->SetStyle(csDropDownList);
    ConfirmComboBox->SetBounds(8, clientHeight - 8 - 23, 180, 21);
    ConfirmComboBox->SetAnchors(TAnchors{akLeft, akBottom});
    ConfirmComboBox->SetTabStop(false);
    for (const char* item : {"Always ask", "Always overwrite", "Always autoname"}) ConfirmComboBox->Items()->Add(item);
    ConfirmComboBox->SetItemIndex(0);
    ConfirmComboBox->OnChange = TNotifyEvent(this, &TSaveOverwriteForm::ConfirmComboBoxChange);

    rsPropSaver = Make<TrsPropSaver>(this, nullptr, "rsPropSaver");
    if (MainForm) rsPropSaver->SetStorage(MainForm->rsStorage1);
    rsPropSaver->SetRootSection("SaveOverwriteForm");
    rsPropSaver->SetFormPlacementOptions(TrsPropSaverFormPlacements{});
    rsPropSaver->SetOptions(rsPropSaver->Options() << poStoreDefValues);
    TrsProperty answer;
    answer.Name = "OverwriteRadioGroup.ItemIndex";
    answer.Default = "1";
    rsPropSaver->Properties()->Add(answer.GetAsString());

    ResizeControlsforHighDPI(this);
    baseHeight_ = Height();
}

// The question names the file's whole path, which can take several lines: the form grows
// (the memo with it) until every line shows, up to most of the screen.
void TSaveOverwriteForm::FitToText() {
    SetHeight(baseHeight_);
    TBitmap measure(1, 1);
    measure.Canvas()->Font()->Assign(SaveOverwriteMemo->Font());
    constexpr int kFrame = 12;  // the memo's border and inner margins, both sides
    TRect text(0, 0, std::max(1, SaveOverwriteMemo->ClientWidth() - kFrame), 0);
    measure.Canvas()->TextRect(text, SaveOverwriteMemo->Text(), TTextFormat{tfCalcRect, tfWordBreak, tfEditControl});
    const int missing = text.Height() + kFrame - SaveOverwriteMemo->ClientHeight();
    if (missing > 0) SetHeight(std::min(baseHeight_ + missing, std::max(baseHeight_, Screen->Height() * 3 / 4)));
}

TModalResult TSaveOverwriteForm::Execute() {
    ++Executions;
    if (!SessionInteractionAllowed()) return mrCancel;
    if (MainForm && MainForm->IsMainWindowHidden()) MainForm->RestoreMainWindow(true);
    if (AnswerWithoutShowing >= 0) {
        OverwriteRadioGroup->SetItemIndex(AnswerWithoutShowing);
        return mrOk;
    }
    return ShowModal();
}

void TSaveOverwriteForm::FormShow(TObject*) {
    FitToText();
    if (OptionsForm) ConfirmComboBox->SetItemIndex(OptionsForm->SaveRadioGroup->ItemIndex());
}

// Only the OK button sets a modal result before the close; every other close (the window
// manager's, Alt+F4, another program's request) is refused, so the question gets an answer.
void TSaveOverwriteForm::FormCloseQuery(TObject*, bool& CanClose) { CanClose = ModalResult() == mrOk; }

void TSaveOverwriteForm::FormClose(TObject*, TCloseAction&) {}

void TSaveOverwriteForm::ConfirmComboBoxChange(TObject*) {
    if (OptionsForm && ConfirmComboBox->ItemIndex() >= 0)
        OptionsForm->SaveRadioGroup->SetItemIndex(ConfirmComboBox->ItemIndex());
}
