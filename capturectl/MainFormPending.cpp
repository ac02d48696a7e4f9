// Members of capture control, not built yet: each records its call and takes its "nothing
// happened" path (app/PendingJournal.h). A capture step that cannot run yet ends the capture
// state and beeps, so no capture leaves the tray in its capture picture.
#include "app/MainForm.h"

#include "app/OptionsForm.h"
#include "app/PendingJournal.h"
#include "capture/ZIDCapture.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/RadioGroup.h"

void TMainForm::ItemAutoTimerClick(TObject* Sender) { pending::Record("TMainForm::ItemAutoTimerClick", Sender); }

void TMainForm::StopAutoCaptureTimer() { pending::Record("TMainForm::StopAutoCaptureTimer"); }

bool TMainForm::IsAutoCaptureActive() {
    pending::Record("TMainForm::IsAutoCaptureActive");
    return pending::Answer("TMainForm::IsAutoCaptureActive", false);
}

void TMainForm::ZIDScreenCaptureCapture(TObject* Sender) {
    pending::Record("TMainForm::ZIDScreenCaptureCapture", Sender);
    ProcessNewImage(ZIDScreenCapture->Bitmap(), "ZIDScreenCapture", false, -1, -1);
}

// Every image is refused: the capture ends, and the main window comes back when the
// after-capture choice would bring it back.
void TMainForm::ProcessNewImage(TBitmap* bitmap, const AnsiString& source, bool stayHidden, int dpiX, int dpiY) {
    pending::Record("TMainForm::ProcessNewImage", bitmap != nullptr, source, stayHidden, dpiX, dpiY);
    const int showIndex = OptionsForm->OnCaptureRadio->ItemIndex();
    const bool restoreApp =
        !stayHidden && !(showIndex != 0 && (MainHiddenAtCaptureStart ||
                                            (showIndex == 1 && OptionsForm->CheckBoxHideOurselves->Checked())));
    CaptureFinishesOneWayOrAnother(restoreApp);
    if (IsMainWindowHidden() && restoreApp) RestoreMainWindow(restoreApp);
}

TBitmap* TMainForm::StartRedBoxPicker(bool objectMode, int width, int height) {
    pending::Record("TMainForm::StartRedBoxPicker", objectMode, width, height);
    RestorePostCaptureNormalness();
    MessageBeep(0);
    return nullptr;
}

bool TMainForm::StartObjectCaptureWizard() {
    pending::Record("TMainForm::StartObjectCaptureWizard");
    RestorePostCaptureNormalness();
    MessageBeep(0);
    return false;
}

void TMainForm::AcquireFromScanner(bool invertDialog) {
    pending::Record("TMainForm::AcquireFromScanner", invertDialog);
    MessageBeep(0);
}

TBitmap* TMainForm::CaptureWithDirectXAddon(HWND window) {
    pending::Record("TMainForm::CaptureWithDirectXAddon", int(window));
    RestorePostCaptureNormalness();
    MessageBeep(0);
    return nullptr;
}

void TMainForm::ShowWebcamCapture(bool show) {
    pending::Record("TMainForm::ShowWebcamCapture", show);
    MessageBeep(0);
}

void TMainForm::RegisterStillImageLaunch() { pending::Record("TMainForm::RegisterStillImageLaunch"); }

void TMainForm::SyncCaptureOptionMenus(bool refresh) { pending::Record("TMainForm::SyncCaptureOptionMenus", refresh); }

void TMainForm::RegisterHotkeys() { pending::Record("TMainForm::RegisterHotkeys"); }

void TMainForm::BindWebcamView() { pending::Record("TMainForm::BindWebcamView"); }

void TMainForm::UnregisterHotkeys() { pending::Record("TMainForm::UnregisterHotkeys"); }

void TMainForm::StopVideoPlayback() { pending::Record("TMainForm::StopVideoPlayback"); }

void TMainForm::UpdateVideoControlsVisibility() { pending::Record("TMainForm::UpdateVideoControlsVisibility"); }
