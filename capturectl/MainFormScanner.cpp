// Images from a scanner or camera (SANE, through the hidden scanner view): one acquisition
// into the new-image pipeline with the scan's resolution, the scanner steps after it, and the
// still-image registration.
#include "app/MainForm.h"
#include "app/OptionsForm.h"
#include "capturectl/CaptureModes.h"
#include "editor/FormFineRotate.h"
#include "files/SaveCallers.h"
#include "platform/imaging/ImageEnIO.h"
#include "platform/imaging/ImageEnProc.h"
#include "platform/imaging/ImageEnView.h"
#include "platform/ui/AcCheckGroupBox.h"
#include "platform/ui/AcNumberEdit.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TBXSpinEditItem.h"
#include "util/FlagScope.h"
#include "util/Hxutils.h"

// The acquisition's own dialog (the scanner's options) runs inside Acquire, and its boxes (no
// scanner chosen) wait in loops of their own; the read lets the GUI thread handle events, so
// other commands arrive meanwhile: ScanRunning turns a second scan away, and any capture
// while one runs (IsCaptureUnderWay).
void TMainForm::AcquireFromScanner(bool invertDialog) {
    if (ModalMessageShowing || IsCaptureUnderWay()) {
        MessageBeep(0);
        return;
    }
    FlagScope running(ScanRunning);
    if (!ConditionallySaveCurrentFile(savecallers::FinishOpenFile)) return;
    ApplyDefaultCommentToMemo("");
    const bool useDialog = OptionsForm->CheckBoxScannerUseDialog->Checked() != invertDialog;

    SetStatusText("Initializing scanner parameters..", 0);
    ApplicationProcessMessages();
    const bool ready = OptionsForm->ApplyScannerSettings();
    const AnsiString label = OptionsForm->ScannerDeviceLabelInternalEdit->Text();
    if (!ready) {
        SetStatusText("Connection to " + label + " failed, scan aborted.", 0);
        return;
    }

    MainHiddenAtCaptureStart = IsMainWindowHidden();
    const TCursor cursor = Screen->Cursor();
    Screen->SetCursor(crHourGlass);
    bool acquired = false;
    AnsiString failure;
    try {
        TImageEnIO* io = ImageEnViewScanner->IO();
        io->AcquireParams.VisibleDialog = useDialog;
        SetStatusText(useDialog ? "Scanning image from " + label + " using native scanner dialog, please wait.."
                                : "Scanning image from " + label + ", please wait..",
                      0);
        ApplicationProcessMessages();
        acquired = io->Acquire(false);
    } catch (const Exception& e) {
        failure = "ERROR: Exception while trying to setup scanner (" + label + "): " + e.Message;
    }
    Screen->SetCursor(cursor);
    // The failure stays in the status bar: it is the only place it is reported.
    SetStatusText(failure, 0);

    if (acquired) {
        int dpiX = ImageEnViewScanner->DPIX(), dpiY = ImageEnViewScanner->DPIY();
        if (!OptionsForm->CheckBoxGetScanDPI->Checked() || dpiX < 1 || dpiY < 1)
            dpiX = dpiY = HX_StrToIntSafe(OptionsForm->ScannerDPICombo->Text().c_str());
        SetCaptureSourceInfo("Captured from " + label + ".");
        if (OptionsForm->CheckBoxRotateScan90->Checked()) ImageEnViewScanner->Proc()->Rotate(-90, false);
        SetLastCaptureMode(capmode::scanner);
        ProcessNewImage(ImageEnViewScanner->Bitmap(), "Scanner", false, dpiX, dpiY);
        ImageEnViewScanner->Clear();
        if (!NewCaptureDiscarded) {
            TBXSpinEditItemQuickBackgroundRemove->SetValue(OptionsForm->acNumberEditScanBedColorTolerance->Value());
            if (OptionsForm->CheckBoxAutoLaunchRotationDialog->Checked()) {
                if (OptionsForm->CheckBoxScanAutoDeskew->Checked()) FormFineRotate->AutoSkewOnOpen = true;
                TBItemDoFineRotationClick(nullptr);
            }
            if (OptionsForm->CheckBoxScanAutoSavePdf->Checked())
                ExportFilesToMultiImage(true, "pdfout", "pdf", true, OptionsForm->CheckBoxOpenAutoSavedPdf->Checked());
        }
    } else {
        OptionsForm->ForgetSelectedScanner();
    }
    PrintNextCapture = false;
}

void TMainForm::EnhanceScannedImage() {
    TBItemAutoWhiteBalanceClick(nullptr);
    TBItemScanEnhanceSharpenClick(nullptr);
}

// Tried once a run, never in a portable installation or with the scanner features off.
void TMainForm::RegisterStillImageLaunch() {
    if (StillImageLaunchRegistered) return;
    StillImageLaunchRegistered = true;
    if (PortableMode || !OptionsForm->acCheckGroupBoxScannerFeatures->Checked()) return;
    // This is where the program would become the handler of the scanners' own buttons, to be
    // started with "-scan". Linux has no per-user registration for that (the button daemons
    // are set up for the whole system), so nothing is registered.
}
