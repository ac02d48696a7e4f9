// Members of capture control, not built yet: each records its call and takes its "nothing
// happened" path (app/PendingJournal.h).
#include "app/MainForm.h"

#include "app/PendingJournal.h"
#include "platform/ui/Dialogs.h"

// No capture can start yet: refused with a beep.
void TMainForm::ScreenShot(int mode) {
    pending::Record("TMainForm::ScreenShot", mode);
    MessageBeep(0);
}

void TMainForm::SetLastCaptureMode(int mode) { pending::Record("TMainForm::SetLastCaptureMode", mode); }

void TMainForm::ItemAutoTimerClick(TObject* Sender) { pending::Record("TMainForm::ItemAutoTimerClick", Sender); }

void TMainForm::StopAutoCaptureTimer() { pending::Record("TMainForm::StopAutoCaptureTimer"); }

void TMainForm::RegisterStillImageLaunch() { pending::Record("TMainForm::RegisterStillImageLaunch"); }

void TMainForm::SyncCaptureOptionMenus(bool refresh) { pending::Record("TMainForm::SyncCaptureOptionMenus", refresh); }

void TMainForm::RegisterHotkeys() { pending::Record("TMainForm::RegisterHotkeys"); }

void TMainForm::BindWebcamView() { pending::Record("TMainForm::BindWebcamView"); }
