// Opening, accepting, cancelling and applying the options dialog, the refresh of the shown
// page, backup and restore of all settings, and the swallowed close request.
#include "app/MainForm.h"
#include "app/OptionsForm.h"
#include "platform/desktop/Desktop.h"
#include "platform/ui/Messages.h"
#include "platform/ui/OpenDialog.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/SaveDialog.h"
#include "platform/ui/TabSheet.h"
#include "util/ui/Hxutils_mini_ui.h"
#include "util/ui/VtOptionsTreeUnit.h"

namespace {
constexpr WPARAM kQuitW = 98;  // the quit protocol's wParam

constexpr char kBackupName[] = "Pictavo_Backup.ini";
constexpr char kIniFilter[] = "Ini Settings Files (*.ini)|*.ini|All Files (*.*)|*.*";

// Both file dialogs propose the backup file of the configuration folder; neither asks
// before an existing file is chosen.
void ProposeBackupFile(TOpenDialog* dialog, const char* title) {
    dialog->SetFileName(MainForm->ConfigFolder + kBackupName);
    dialog->SetFilter(kIniFilter);
    dialog->SetTitle(title);
    dialog->SetDefaultExt(".ini");
    dialog->SetOptions(dialog->Options() >> ofOverwritePrompt);
}

bool IsShownPage(TPageControl* pages, const char* name) {
    const TTabSheet* page = pages->ActivePage();
    return page && page->Name() == name;
}
}  // namespace

void TOptionsForm::DoShowTheForm() {
    if (Visible()) return;
    MainForm->SaveOptionsFormSettings();
    RefreshAeroOptionsVisibility();
    Show();
    RefreshShownPage();
    Hxb_EnsureFormOnScreen(this);
    if (Visible()) desktop::Desktop::Current().SetForegroundWindow(Handle());
}

void TOptionsForm::FormShow(TObject*) { Hxb_EnsureFormOnScreen(this); }

// The buttons close through here; nothing stops them.
void TOptionsForm::FormCloseQuery(TObject*, bool& CanClose) { CanClose = true; }

void TOptionsForm::OkButtonClick(TObject*) {
    Close();
    MainForm->ApplyOptionsToUI();
    MainForm->SaveSettings();
}

// The window takes back what Apply gave it; a Cancel opens no file.
void TOptionsForm::ButtonCancelClick(TObject*) {
    MainForm->LoadOptionsFormSettings();
    Close();
    MainForm->ApplyOptionsToUI(false);
}

// Nothing reaches the disk or the store: a later Cancel takes this back as well.
void TOptionsForm::ButtonApplyClick(TObject*) {
    Hide();
    MainForm->ApplyOptionsToUI();
    Show();
    RefreshShownPage();
    Hxb_EnsureFormOnScreen(this);
}

void TOptionsForm::TreeConnectorChange(TObject*, TTreeNode*) { RefreshShownPage(); }

void TOptionsForm::RefreshShownPage() {
    if (IsShownPage(OptionTreePageControl, "TabSheetHotKeys")) {
        MainForm->UnregisterHotkeys();
    } else if (!MainForm->HasRegisteredHotkeys()) {
        MainForm->RegisterHotkeys();
    }
    if (IsShownPage(OptionTreePageControl, "TabSheetScannerOptions")) RefreshScannerList();
}

// The backup overwrites without a question; the safe save keeps the previous content as
// its ".bak".
void TOptionsForm::MenuItem_SaveSettingsClick(TObject*) {
    ProposeBackupFile(SaveDialog, "Backup settings file as..");
    if (SaveDialog->Execute()) MainForm->SaveSettingsToFile(SaveDialog->FileName());
}

void TOptionsForm::MenuItem_RestoreSettingsClick(TObject*) {
    ProposeBackupFile(OpenDialog, "Restore settings file from..");
    if (!OpenDialog->Execute()) return;
    MainForm->LoadSettingsFromFile(OpenDialog->FileName());
    RefreshShownPage();
}

// The dialog has no close box; a window manager that offers one anyway (or Alt+F4) sends
// its request here and the dialog stays. An outside program ending this one through the
// quit protocol's wParam also tells it not to save at exit.
void TOptionsForm::Dispatch(TMessage& Message) {
    if (Message.Msg != WM_CLOSE) {
        TForm::Dispatch(Message);
        return;
    }
    Message.Result = 0;
    if (Message.WParam == kQuitW && MainForm) MainForm->ShouldSaveOnExit = false;
}

void ShowOptionsPage(TTabSheet* page) {
    OptionsForm->TreeConnector->OptionTree_PageControlChangeForce(page);
    OptionsForm->DoShowTheForm();
}
