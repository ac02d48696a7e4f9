// The last stage of the new-image pipeline: save the new image or leave it unsaved, hand it
// on (print, end of the capture, e-mail, thumbnail, clipboard, balloon, command lines,
// viewer, upload, editor), blank a discarded one, and bring the main window back or keep
// it behind the window the user works in.
#include "capturectl/NewImageRun.h"

#include "app/OptionsForm.h"
#include "editor/ThumbnailerForm.h"
#include "platform/core/StrUtils.h"
#include "platform/desktop/Desktop.h"
#include "platform/imaging/ImageEnView.h"
#include "platform/ui/AcNumberEdit.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/TBXItem.h"
#include "vector/TImageEnVideoView.h"

#include <chrono>
#include <thread>

namespace {

// The thumbnail dialog's own clipboard choice; "Copy path to clipboard" until it has one.
int ThumbnailCopyChoice() {
    auto* box = ThumbnailerForm ? dynamic_cast<TComboBox*>(ThumbnailerForm->FindComponent("ComboBoxPostThumbCopy"))
                                : nullptr;
    return box ? box->ItemIndex() : 1;
}

// A window manager activates the windows it maps: the window the user works in gets the
// foreground back once the main window is there (bounded wait).
void GiveForegroundBackAfterMap(HWND front) {
    desktop::IDesktop& desk = desktop::Desktop::Current();
    MainForm->ApplicationProcessMessages();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
    while (!desk.IsWindowVisible(MainForm->Handle()) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    desk.SetForegroundWindow(front);
}

}  // namespace

AnsiString newimage::SavedBalloonTitle(bool timerEngaged, int count, int stopAfter) {
    if (!timerEngaged) return "Pictavo Saved:";
    std::string title = "Pictavo Timed-AutoCapture (#" + std::to_string(count);
    if (stopAfter != 0) title += " of " + std::to_string(stopAfter);
    return AnsiString(title + ") Saved:");
}

newimage::TClipboardAction newimage::PostCaptureClipboardAction(bool saveimage, int option, bool popcopypath,
                                                                bool popcopyfile, bool popthumbnail,
                                                                int thumbnailCopy, bool popcopiedimage,
                                                                bool discarded) {
    if (!saveimage)
        return !popcopiedimage && option == 1 && !discarded ? TClipboardAction::Image : TClipboardAction::None;
    // The thumbnail has put its own on the clipboard.
    if (popthumbnail && thumbnailCopy != 0 && !popcopypath && !popcopyfile) return TClipboardAction::None;
    if ((!popcopiedimage && option == 3) || popcopyfile) return TClipboardAction::FileObjects;
    if ((!popcopiedimage && option == 2) || popcopypath) return TClipboardAction::Path;
    if (!popcopiedimage && option == 1) return TClipboardAction::Image;
    return TClipboardAction::None;
}

void TMainForm::NewImageSaveAndHandOn(TNewImageRun& run) {
    TOptionsForm* o = OptionsForm;
    const bool kept = !NewCaptureDiscarded;
    // An autosave that failed has told the user so: the steps that hand the file
    // on would each try the same save again, so they are left out and the image stays modified.
    bool unsaved = false;

    // Step 30: saved, or left without unsaved changes so the next capture replaces it.
    if (run.saveimage) {
        SetDirty(true);
        unsaved = !ConditionallySaveCurrentFile(true, true, false, false, run.Source, true, true, "");
    } else {
        SetNameEditText("");
        SetDirty(false);
    }
    ShadowAdded = false;

    // Step 31: "-printnext" is used up by every run that gets here.
    if ((o->CheckBoxAutoPrint->Checked() || PrintNextCapture) && kept) {
        PrintNextCapture = false;
        PrintScreenshot(false);
    }
    PrintNextCapture = false;

    // Step 32.
    if (!IsCaptureHelperFormVisible()) CaptureFinishesOneWayOrAnother(run.restoreapp);

    // Step 33: an e-mail chosen in the dialog takes the current file; tried once.
    if ((run.saveimage || run.restoreapp) && !PendingEmailTarget.IsEmpty() && !unsaved) {
        ClearBrowserSelection();
        SendEmail(PendingEmailTarget);
        PendingEmailTarget = "";
    }

    // Steps 34 and 35: thumbnail and clipboard.
    if (run.popthumbnail && kept && !unsaved) {
        ImageEnWin->DeSelect();
        MakeThumbnail();
    }
    switch (newimage::PostCaptureClipboardAction(run.saveimage, o->ComboBoxPostCapCopyClipboard->ItemIndex(),
                                                 run.popcopypath, run.popcopyfile, run.popthumbnail,
                                                 ThumbnailCopyChoice(), run.popcopiedimage, !kept)) {
    case newimage::TClipboardAction::FileObjects:
        if (!unsaved) SaveAndCopyFileObjectsToClipboard(CurrentFile);
        break;
    case newimage::TClipboardAction::Path:
        if (!unsaved) ButtonCopyPathClipboardClick(this);
        break;
    case newimage::TClipboardAction::Image: CopyEntireImageToClipboard(); break;
    case newimage::TClipboardAction::None: break;
    }

    // Step 36: the balloon names the saved file.
    if (o->CheckBoxBalloonFilename->Checked() && kept) {
        const bool timer = ItemAutoTimer && ItemAutoTimer->Checked();
        ShowTrayBalloon(newimage::SavedBalloonTitle(timer, AutoCaptureCount,
                                                    o->acNumberEditAutoCaptureStopAfter->Value()),
                        ExtractFileName(CurrentFile), 4, true);
    }

    // Steps 37 to 40: the tools may have written the file, so it is selected afterwards.
    const bool handOn = kept && !unsaved;
    if (o->CheckBoxRunPostCapCommandLineTools->Checked() && handOn && RunPostCaptureCommandLines() && !run.saveimage)
        run.saveimage = true;
    if (o->CheckBoxOpenPostCapture->Checked() && handOn) OpenCaptureExternally();
    if ((run.popupload || o->CheckBoxAutoZuploaderQueue->Checked()) && handOn && AutoUploadNewScreenshot() &&
        !run.saveimage)
        run.saveimage = true;
    if (o->LaunchEditOnCaptureCheckBox->Checked() && handOn) ImageEditorButtonClick(this);

    // Step 41.
    if (NewCaptureDiscarded) {
        UpdateWindowCaption();
        CheckIfImageShouldBeBlanked(true);
    }

    // Step 42: "Stay Minimized" of a window that was shown: back, behind the user's window.
    if (!MainHiddenAtCaptureStart && !run.stayhidden && IsMainWindowHidden()) {
        const HWND front = lastcap ? lastcap : run.hforeewin;
        RestoreMainWindow(run.restoreapp);
        if (!run.restoreapp) {
            SendToBack();
            if (front) GiveForegroundBackAfterMap(front);
        }
    }

    // Steps 43 to 45.
    if (run.saveimage) RequestFileHighlight_Select(CurrentFile, true);
    ImageEnWin->SetSelectionBase(iesbBitmap);
    ImageEnWin->Invalidate();
    TrimWorkingSetIfHidden();
    if (run.restoreapp && Visible() && MainForegroundAtCaptureStart)
        desktop::Desktop::Current().SetForegroundWindow(Handle());
}
