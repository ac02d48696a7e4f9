// Program-level entries of the menus: the options dialog's entries, the toggles that mirror
// options, the outside image editor, the web pages and the exit.
#include "app/MainForm.h"
#include "app/OptionsForm.h"
#include "files/SaveCallers.h"
#include "platform/core/IniFiles.h"
#include "platform/imaging/ImageEnProc.h"
#include "platform/imaging/ImageEnView.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Edit.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/TBXItem.h"
#include "platform/ui/TabSheet.h"
#include "storage/rsIniData.h"
#include "util/Hxutils_shell.h"
#include "util/Hxutils_vtuwebcheck.h"
#include "output/UploaderForm.h"
#include "vector/TImageEnVideoView.h"

namespace {
TTabSheet* OptionsPage(const char* name) { return static_cast<TTabSheet*>(OptionsForm->FindComponent(name)); }
}  // namespace

void TMainForm::PreferencesItemClick(TObject*) { OptionsForm->DoShowTheForm(); }

// The tree beside the pages marks the page shown.
void TMainForm::TBItemScannerOptionsClick(TObject*) { ShowOptionsPage(OptionsPage("TabSheetScannerOptions")); }

void TMainForm::ShowUploadingOptions() { ShowOptionsPage(OptionsPage("TabSheetUploading")); }

bool TMainForm::AutoUploadNewScreenshot() { return UploadFile(CurrentFile, "Automatic upload of new screenshot"); }

// The toggles keep no state of their own: the entry's new check mark goes into the option,
// and the option's followers copy it back into every entry.
void TMainForm::TBItemShowQuickCaptureClick(TObject*) {
    OptionsForm->CheckBoxEnableQuickCaptureBar->SetChecked(TBItemShowQuickCapture->Checked());
    UpdateQuickCaptureBarVisibility(false);
}

void TMainForm::MenuItemTrayShowQuickCaptureBarClick(TObject*) {
    OptionsForm->CheckBoxEnableQuickCaptureBar->SetChecked(MenuItemTrayShowQuickCaptureBar->Checked());
    UpdateQuickCaptureBarVisibility(false);
}

void TMainForm::PopMenuPrintItemClick(TObject*) {
    if (!IsReady()) return;
    OptionsForm->CheckBoxAutoPrint->SetChecked(PopMenuPrintItem->Checked());
    SyncCaptureOptionMenus(true);
}

void TMainForm::TBItemToggleShotFormClick(TObject*) { UpdateShotFormPlacement(); }

void TMainForm::TBItemToggleShotFormTrayClick(TObject* Sender) {
    TBItemToggleShotForm->SetChecked(!TBItemToggleShotForm->Checked());
    TBItemToggleShotFormClick(Sender);
}

// The image is saved plainly first (even when unchanged), so the editor opens what the
// user sees; the undo step lets the user go back to it after the editor wrote the file.
void TMainForm::ImageEditorButtonClick(TObject*) {
    const AnsiString command = OptionsForm->ImageEditorEdit->Text();
    if (command.IsEmpty()) {
        MessageBeep(0);
        ShowTrayBalloon("Pictavo Error", "You need to configure an external graphics editor in options.", 10, false);
        return;
    }
    MarkModifiedForSave();
    if (!ConditionallySaveCurrentFile(savecallers::ExternalImageEditor)) return;
    ImageEnWin->Proc()->SaveUndoCaptioned("Launching external image editor", ieuImage);
    LaunchFileBrowser(command, CurrentFile, "");
}

// Read at each use, so that an edited file counts at once. Only web addresses go to the
// desktop.
void TMainForm::OpenLinkSetting(const char* key) {
    const AnsiString url = TIniFile(rsIniData1->GetFileName()).ReadString("Links", key, "");
    if (url.IsEmpty() || !HX_IsWebAddress(url.str())) {
        MessageBeep(0);
        return;
    }
    Hxb_OpenUrl(url);
}

void TMainForm::TBItemScreencastsClick(TObject*) { OpenLinkSetting("TutorialsUrl"); }
void TMainForm::VisitWebsiteItemClick(TObject*) { OpenLinkSetting("WebsiteUrl"); }
void TMainForm::VisitForumItemClick(TObject*) { OpenLinkSetting("ForumUrl"); }

// The request comes first, so the close query ends the program even where closing the
// window would only put it into the tray.
void TMainForm::ExitItemClick(TObject*) {
    QuitRequested = true;
    CloseUnlessClosing();
}

void TMainForm::TBItemShowInternalUploaderClick(TObject*) { UploaderForm->SetWindowShown(!UploaderForm->IsWindowShown()); }

void TMainForm::ItemOpenLastInViewerClick(TObject*) { SaveAndOpenInDefaultViewer(); }

void TMainForm::ItemUploadlastimagewithZUploaderClick(TObject*) { UploadFile(CurrentFile, "Upload screenshot"); }

void TMainForm::ItemPrintlastcaptureClick(TObject*) { PrintScreenshot(true); }

void TMainForm::MainPopupMenuPopup(TObject*, bool) { UpdateQuickPrintCaption(); }
