// The command line: the program's own arguments and those a second start hands over, both
// interpreted by one routine from a one-shot timer once the message loop runs.
#include "app/MainForm.h"

#include "app/OptionsForm.h"
#include "platform/system/OneInstance.h"
#include "platform/ui/Application.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Timer.h"

#include <iterator>
#include <sys/stat.h>

namespace {

// Index = capture mode; the empty name ends the table.
const char* const kCaptureModeNames[] = {"workspace",   "screen", "activewindow", "region",  "object",
                                          "fixedregion", "unknown", "repeatregion", "self",  "scanner",
                                          "directx",     "webcam", "external",     ""};

// The own command line waits for the start to settle; a hand-over only for its event to end.
constexpr unsigned kOwnCommandLineDelayMs = 30;
constexpr unsigned kHandOverDelayMs = 1;

// Index = the default image format's index.
const char* const kFormatNames[] = {"jpg", "png", "gif", "tif", "bmp"};

// The entry after the first that matches sw (case-insensitive); false when none follows.
bool ValueOf(TStrings* args, const char* sw, AnsiString& value) {
    const int at = args->IndexOf(sw);
    if (at < 0 || at + 1 >= args->Count()) return false;
    value = args->Strings(at + 1);
    return true;
}

bool Has(TStrings* args, const char* sw) { return args->IndexOf(sw) >= 0; }

// The folder of a file: the path up to and including its last "/".
AnsiString FolderOf(const AnsiString& file) {
    const size_t slash = file.str().rfind('/');
    return slash == std::string::npos ? AnsiString() : AnsiString(file.str().substr(0, slash + 1));
}

bool IsFile(const AnsiString& path) {
    struct stat st{};
    return !path.IsEmpty() && stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

// The capture mode of a name (exact), -1 for none.
int CaptureModeNamed(const AnsiString& name) {
    for (int i = 0; *kCaptureModeNames[i]; ++i)
        if (name.str() == kCaptureModeNames[i]) return i;
    return -1;
}

// A hand-over's capture while a capture (or a box of one) is under way meets the rule of a
// capture key pressed then: the entry refuses it at once (or a second object capture accepts
// the pick). Left to the hand-over's tick, it would wait for that capture to end (the running
// one may be the tick of an earlier hand-over) and then start another. The request leaves the list; true when
// nothing else was asked for. A bad mode name stays for the tick to report.
bool MeetRunningCapture(TMainForm& form, TStrings& args) {
    const int at = args.IndexOf("-capture");
    if (at < 0 || at + 1 >= args.Count()) return false;
    const int mode = CaptureModeNamed(args.Strings(at + 1));
    if (mode < 0) return false;
    args.Delete(at + 1);
    args.Delete(at);
    form.ScreenShot(mode);
    return args.Count() == 0;
}

}  // namespace

bool TMainForm::HasCommandlineSwitch(const AnsiString& sw) {
    for (int i = 1; i <= ParamCount(); ++i)
        if (ParamStr(i).str() == sw.str()) return true;
    return false;
}

void TMainForm::DeferCommandlineProcessing() {
    OwnCommandLinePending = true;
    TimerDeferredCommandlineProcess->SetInterval(kOwnCommandLineDelayMs);
    TimerDeferredCommandlineProcess->SetEnabled(true);
}

// A later hand-over replaces an earlier one that has not been interpreted yet. Once the own
// line ran, the window, the tray and the settings are in place: the list only has to wait
// until the instance component's event is over, which the next turn of the loop sees.
void TMainForm::OneInstanceInstanceStarted(TObject*, TStrings* Params) {
    TStringList args;
    args.Assign(Params);
    if (IsCaptureUnderWay() && args.Count() > 0 && MeetRunningCapture(*this, args)) return;
    if (!HandedOverParameters) HandedOverParameters = new TStringList;
    HandedOverParameters->Assign(&args);
    HandOverPending = true;
    if (!OwnCommandLinePending) TimerDeferredCommandlineProcess->SetInterval(kHandOverDelayMs);
    TimerDeferredCommandlineProcess->SetEnabled(true);
}

void TMainForm::TimerDeferredCommandlineProcessTimer(TObject*) {
    TimerDeferredCommandlineProcess->SetEnabled(false);
    // A box of the start-up runs the timers in its own loop: a capture asked for then would
    // be refused while the box is open. The end of the start-up starts the timer again.
    if (!StartupFinished) return;
    if (OwnCommandLinePending) {
        // The tray may not have been ready when the program started.
        RecreateTrayIcon();
        ProcessOwnCommandline();
        // A second start that came while the own line waited (the user minimised the new
        // window and started again at once) has its answer already: it runs on the next tick.
        if (HandOverPending && !didshutdown && !TimerDeferredCommandlineProcess->Enabled()) {
            TimerDeferredCommandlineProcess->SetInterval(kHandOverDelayMs);
            TimerDeferredCommandlineProcess->SetEnabled(true);
        }
        return;
    }
    if (!HandOverPending) return;
    HandOverPending = false;
    if (!HandedOverParameters || HandedOverParameters->Count() == 0) {
        // A second start without arguments: the running one comes forward.
        MessageBeep(0);
        if (!Visible()) RestoreMainWindow(true);
        else BringMainWindowToFront();
        return;
    }
    // Interpreted from a copy: a capture or scan runs the loop, and a session ending inside it
    // deletes the list; a hand-over that arrives meanwhile replaces the list and has its own tick.
    TStringList args;
    args.Assign(HandedOverParameters);
    HandedOverParameters->Clear();
    ProcessCommandlineArgs(&args, false);
}

bool TMainForm::ProcessOwnCommandline() {
    OwnCommandLinePending = false;
    TStringList args;
    for (int i = 1; i <= ParamCount(); ++i) args.Add(ParamStr(i));
    ProcessCommandlineArgs(&args, true);
    return true;
}

// As the interpretation takes them: the file of "-dir" (or "-file"), or the first argument.
bool TMainForm::OwnCommandLineNamesFile() {
    if (!OwnCommandLinePending) return false;
    TStringList args;
    for (int i = 1; i <= ParamCount(); ++i) args.Add(ParamStr(i));
    if (args.Count() == 0) return false;
    AnsiString path;
    if ((ValueOf(&args, "-dir", path) || (!Has(&args, "-dir") && ValueOf(&args, "-file", path))) && IsFile(path))
        return true;
    const AnsiString first = args.Strings(0);
    return !first.IsEmpty() && first[1] != '-' && IsFile(first);
}

bool TMainForm::ProcessCommandlineArgs(TStrings* args, bool ownStart) {
    if (args->Count() == 0) return true;
    // The own start's window state was settled before the window showed.
    if (!ownStart) {
        if (Has(args, "-maximize")) RestoreMaximized();
        else if (Has(args, "-show")) RestoreOrBringToFront();
        else if (Has(args, "-minimize")) MinimizeMainWindow();
    }
    if (Has(args, "-printnext")) PrintNextCapture = true;
    if (Has(args, "-scan")) AcquireFromScanner(false);
    if (Has(args, "-scandialog")) AcquireFromScanner(true);
    if (didshutdown) return false;
    if (Has(args, "-capture")) {
        // A list handed over by a second start is refused by the instance that goes on running:
        // its message says so rather than that the program exits.
        const AnsiString started = ownStart ? "Pictavo started" : "Pictavo was started again";
        const AnsiString outcome = ownStart ? "Exiting." : "No capture was made; Pictavo goes on running.";
        AnsiString name;
        if (!ValueOf(args, "-capture", name)) {
            ShowMessageGuarded("Error: " + started + " with commandline -capture but no capture mode specified.  " +
                               outcome);
            return false;
        }
        const int mode = CaptureModeNamed(name);
        if (mode < 0) {
            ShowMessageGuarded("Error: " + started + " with commandline -capture but bad capture mode passed(" + name +
                               ").  " + outcome);
            return false;
        }
        ScreenShot(mode);
    }
    // A shut-down program does no more.
    if (didshutdown) return false;
    AnsiString path;
    if (ValueOf(args, "-dir", path) || (!Has(args, "-dir") && ValueOf(args, "-file", path))) {
        if (FolderExistsOrUnc(path, false)) {
            SetInitialScreenshotPath(path);
        } else if (IsFile(path)) {
            SetInitialScreenshotPath(FolderOf(path));
            RequestFileHighlight(path, true, false, false);
        }
    }
    // "/autorun" (the start at login) asks for nothing more.
    if (Has(args, "-ccpath")) CopyPathToClipboardPopMenuClick(this);
    if (Has(args, "-ccbitmap")) CopyBitmapToClipboardPopMenuClick(this);
    if (Has(args, "-ccfile")) CopyFileToClipboardPopMenuClick(this);
    AnsiString format;
    if (ValueOf(args, "-format", format))
        for (int i = 0; i < int(std::size(kFormatNames)); ++i)
            if (format.str() == kFormatNames[i]) OptionsForm->ComboBoxDefaultImageFormat->SetItemIndex(i);
    // "/" starts a switch ("/autorun") unless it starts an existing absolute path.
    const AnsiString first = args->Strings(0);
    if (first.IsEmpty() || first[1] == '-') return true;
    if (first[1] == '/' && !FolderExistsOrUnc(first, false) && !IsFile(first)) return true;
    AnsiString folder;
    if (FolderExistsOrUnc(first, false)) {
        folder = first;
    } else if (IsFile(first)) {
        folder = FolderOf(first);
        RequestFileHighlight_Select(first, true);
    }
    if (!folder.IsEmpty()) {
        SetInitialScreenshotPath(folder);
        if (IsMainWindowHidden()) RestoreMainWindow(true);
        else BringMainWindowToFront();
    }
    return true;
}
