// The capture options' check marks in the menus and the timed auto-capture.
#include "app/MainForm.h"

#include "app/OptionsForm.h"
#include "capturectl/CaptureModes.h"
#include "capturectl/QuickCaptureForm.h"
#include "platform/ui/AcNumberEdit.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/TBCustomItem.h"
#include "platform/ui/TBXItem.h"
#include "platform/ui/Timer.h"

namespace {

TTBCustomItem* ItemOf(TComponent* owner, const char* name) {
    return dynamic_cast<TTBCustomItem*>(owner->FindComponent(name));
}

void SetItemChecked(TComponent* owner, const char* name, bool checked) {
    if (TTBCustomItem* item = ItemOf(owner, name)) item->SetChecked(checked);
}

bool ItemChecked(TComponent* owner, const char* name) {
    const TTBCustomItem* item = ItemOf(owner, name);
    return item && item->Checked();
}

}  // namespace

void TMainForm::SyncCaptureOptionMenus(bool refresh) {
    const TOptionsForm* o = OptionsForm;
    SetItemChecked(this, "CaptureCursorItemM", o->CursorCapCheckBox->Checked());
    SetItemChecked(this, "CaptureCursorItem", o->CursorCapCheckBox->Checked());
    SetItemChecked(this, "UseTimerItemM", o->UseDelayCheckBox->Checked());
    SetItemChecked(this, "UseTimerItem", o->UseDelayCheckBox->Checked());
    const int after = o->OnCaptureRadio->ItemIndex();
    SetItemChecked(this, "ItemPostCap_RestoreMainForm", after == 0);
    SetItemChecked(this, "ItemPostCap_HideMainForm", after == 1);
    SetItemChecked(this, "ItemPostCap_ShowPostCapturePopUpOptions", after == 2);
    SetItemChecked(this, "PopMenuPrintItem", o->CheckBoxAutoPrint->Checked());
    if (refresh && QuickCaptureForm) QuickCaptureForm->SyncWithOptions(false);
}

// The four toggles check themselves before they run; their mark becomes the option.
void TMainForm::UseTimerItemMClick(TObject* /*Sender*/) {
    if (!IsReady()) return;
    OptionsForm->UseDelayCheckBox->SetChecked(ItemChecked(this, "UseTimerItemM"));
    SyncCaptureOptionMenus(true);
}

void TMainForm::CaptureCursorItemMClick(TObject* /*Sender*/) {
    if (!IsReady()) return;
    OptionsForm->CursorCapCheckBox->SetChecked(ItemChecked(this, "CaptureCursorItemM"));
    SyncCaptureOptionMenus(true);
}

void TMainForm::UseTimerItemClick(TObject* /*Sender*/) {
    if (!IsReady()) return;
    OptionsForm->UseDelayCheckBox->SetChecked(ItemChecked(this, "UseTimerItem"));
    SyncCaptureOptionMenus(true);
}

void TMainForm::CaptureCursorItemClick(TObject* /*Sender*/) {
    if (!IsReady()) return;
    OptionsForm->CursorCapCheckBox->SetChecked(ItemChecked(this, "CaptureCursorItem"));
    SyncCaptureOptionMenus(true);
}

void TMainForm::TimerAutoCaptureTimer(TObject* /*Sender*/) {
    AutoCaptureTickRunning = true;
    // Off while the capture runs, so a long capture never queues a second tick.
    TimerAutoCapture->SetEnabled(false);
    const int type = OptionsForm->AutoCaputreTypeComboBoxNew->ItemIndex();
    // The type list's own entries stand at the choice list's places, so it reads through it;
    // entry 4 is the last capture type and keeps its mode name.
    int mode = type == 4 ? LastCaptureMode : CaptureModeFromChoiceIndex(type);
    // Nobody is there to pick a region or an object.
    if (mode == capmode::region || mode == capmode::object || mode == capmode::fixedregion) mode = capmode::repeatregion;
    ++AutoCaptureCount;
    ScreenShot(mode);
    const int stopAfter = OptionsForm->acNumberEditAutoCaptureStopAfter->Value();
    if (stopAfter > 0 && AutoCaptureCount >= stopAfter && ItemAutoTimer) ItemAutoTimer->SetChecked(false);
    AutoCaptureTickRunning = false;
    if (ItemAutoTimer && ItemAutoTimer->Checked())
        TimerAutoCapture->SetEnabled(true);  // the next tick one full interval after this capture
    else
        StopAutoCaptureTimer();
}

void TMainForm::ItemAutoTimerClick(TObject* /*Sender*/) {
    TimerAutoCapture->SetEnabled(ItemAutoTimer && ItemAutoTimer->Checked());
    if (!TimerAutoCapture->Enabled()) StopAutoCaptureTimer();
    AutoCaptureCount = 0;
}

void TMainForm::StopAutoCaptureTimer() {
    if (ItemAutoTimer) ItemAutoTimer->SetChecked(false);
    TimerAutoCapture->SetEnabled(false);
    if (OptionsForm->CheckBoxEnableQuickCaptureBar->Checked()) RestoreVisPostCaptureBar();
}

bool TMainForm::IsAutoCaptureActive() { return TimerAutoCapture->Enabled() || AutoCaptureTickRunning; }

void TMainForm::ShowMainwindowItemClick(TObject* /*Sender*/) {
    if (ItemAutoTimer && ItemAutoTimer->Checked()) StopAutoCaptureTimer();
    RestoreMainWindow(true);
}
