// The end of a failed or cancelled grab, the program-folder service and the monitor report.
#include "app/MainForm.h"
#include "app/OptionsForm.h"
#include "capture/Pixelformatfix.h"
#include "capture/ZIDCapture.h"
#include "platform/core/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/Screen.h"
#include "platform/ui/StatusBar.h"
#include "util/ui/RtColorPicker.h"
#include "vector/TImageEnVideoView.h"
#include "vector/ievect.h"

#include <unistd.h>

// A cancel only beeps and leaves its note in the status bar; a failure says why. A helper
// form that still shows (a picker, the scrolling capture) ends the capture itself.
void TMainForm::ZIDScreenCaptureCaptureError(TObject*) {
    AnsiString reason = ZIDScreenCapture->LastCaptureError();
    if (reason == "cancel") {
        reason = "Capture aborted.";
    } else {
        if (reason.IsEmpty()) reason = "Reason unknown.";
        ShowMessageGuarded("Capture Error :" + reason);
    }
    MessageBeep(0);
    const bool restore = !(OptionsForm->OnCaptureRadio->ItemIndex() != 0 && MainHiddenAtCaptureStart);
    if (!IsCaptureHelperFormVisible()) CaptureFinishesOneWayOrAnother(restore);
    if (IsMainWindowHidden() && restore) RestoreMainWindow(true);
    StatusBar->Panels()->Items(0)->SetText(reason);
}

bool TMainForm::ChangeToProgramFolder() { return ::chdir(ProgramFolder.c_str()) == 0; }

AnsiString TMainForm::MonitorReportText() {
    const auto size = [](int w, int h) { return IntToStr(w) + "x" + IntToStr(h); };
    AnsiString text;
    text += "Screen Size: " + size(Screen->Width(), Screen->Height()) + "\r\n";
    text += "Desktop Size: " + size(Screen->DesktopWidth(), Screen->DesktopHeight()) + "\r\n";
    text += "Work Area: " + size(Screen->WorkAreaWidth(), Screen->WorkAreaHeight()) + "\r\n";
    text += "Pixels Per Inch: " + IntToStr(Screen->PixelsPerInch()) + "\r\n";
    text += "Monitor Count: " + IntToStr(Screen->MonitorCount()) + "\r\n";
    for (int i = 0; i < Screen->MonitorCount(); ++i) {
        const TMonitor* m = Screen->Monitors(i);
        const TRect work = m->WorkareaRect();
        text += "  " + IntToStr(i) + ". size: " + size(m->Width(), m->Height()) +
                " workarea: " + size(work.Width(), work.Height()) + " left: " + IntToStr(work.Left) +
                " top: " + IntToStr(work.Top) + " SCALE = " + FloatToStr(HxGetDpiForMonitorByIndex(i)) + "\r\n";
    }
    const TRect desk = Screen->DesktopRect();
    text += "Desktop Rect: " + IntToStr(desk.Left) + "," + IntToStr(desk.Top) + " to " + IntToStr(desk.Right) + "," +
            IntToStr(desk.Bottom) + "\r\n";
    return text;
}

void TMainForm::TBXItemDebugInfoClick(TObject*) { ShowMessageGuarded(MonitorReportText()); }

// The editor's frame playback, looped: a multi-frame image steps through its frames again and
// again.
void TMainForm::TBItemDebugPlayImageEnViewClick(TObject*) {
    ImageEnWin->PlayLoop = true;
    ImageEnWin->SetPlaying(true);
}

// Shows in place what a save would write: no undo step, and the image stays unmodified.
void TMainForm::TBItemDebugTestAlphaMergeClick(TObject*) {
    TImageEnVect* rendered = RenderFlattenedView(OptionsForm->ColorBackgroundSave->ActiveColor(), false, false, false);
    ImageEnWin->IEBitmap()->Assign(rendered->IEBitmap());
    rendered->IEBitmap()->FreeImage();
    ImageEnWin->Update();
    MessageBeep(0);
}
