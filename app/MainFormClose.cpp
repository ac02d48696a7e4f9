// Close, quit and shutdown. Closing the main window only hides it with "Close to Tray";
// the program ends on a quit (the exit command, a quit message, the end of the session),
// after the unsaved image and the settings are saved as the quit allows, and shuts its
// machinery down exactly once.
#include "app/MainForm.h"

#include "app/OptionsForm.h"
#include "capturectl/PostCapture2Form.h"
#include "platform/system/OneInstance.h"
#include "platform/ui/Application.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/JamShellList.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Session.h"
#include "platform/ui/Timer.h"
#include "storage/rsStorage.h"
#include "util/ui/Hxutils_mini_ui.h"

void TMainForm::FormCloseQuery(TObject*, bool& CanClose) {
    // Entered again from inside itself (a message pumped by a save question).
    if (InsideCloseQuery) {
        CanClose = ForcedQuit || QuitRequested;
        return;
    }
    InsideCloseQuery = true;
    struct Leave {
        bool& flag;
        ~Leave() { flag = false; }
    } leave{InsideCloseQuery};
    if (didshutdown) {
        CanClose = true;
        return;
    }
    // Before start-up has begun, only a quit closes the program.
    if (!InitializeStarted && !IsQuitRequested()) {
        CanClose = false;
        return;
    }
    if (!QuitRequested && OptionsForm->MinimizeTrayCheckBox->Checked()) {
        if (!IsMainWindowHidden()) MinimizeMainWindow();
        CanClose = false;
        return;
    }
    RememberMaximizedState();
    PostCapture2Form->ForceCloseIfVisible();
    if (SaveAndShutdownOnExit()) {
        CanClose = true;
    } else {
        CanClose = false;
        QuitRequested = false;  // the user stays; a later close starts over
    }
}

bool TMainForm::SaveAndShutdownOnExit() {
    if (didshutdown) return true;
    if (ShouldSaveOnExit) {
        // A save that raised is one that failed: it may stop an ordinary quit, and never
        // keeps a forced one from keeping the image and saving the settings.
        bool saved = false;
        try {
            saved = !SaveDeclinedAtEnd && SaveChangesOnExit();
        } catch (...) {
            Application->HandleException(this);
        }
        if (!saved && !ForcedQuit) return false;
        if (ForcedQuit) {
            try {
                KeepUnsavedWork();
            } catch (...) {
                Application->HandleException(this);
            }
            try {
                KeepBuiltScrollingCapture();
            } catch (...) {
                Application->HandleException(this);
            }
            try {
                KeepTypedInput();
            } catch (...) {
                Application->HandleException(this);
            }
        }
        // Options the user has not accepted are not the settings: those of the dialog's
        // opening are saved, as its Cancel would leave them.
        if (OptionsForm->Visible()) LoadOptionsFormSettings();
        SaveSettings();  // reports its own failures; the exit goes on
        NoteUnfinishedUploads();
        NoteUnsentMails();
        WriteEndNote();
    }
    DoShutdown();
    return true;
}

// While the session manager allows no questions, the question counts as cancelled.
bool TMainForm::SaveChangesOnExit() {
    if (!SessionInteractionAllowed()) return false;
    return ConditionallySaveCurrentFile(true, false, false, false, AnsiString(), false, false, AnsiString());
}

void TMainForm::DoShutdown() {
    if (didshutdown) return;
    StopTakingStarts();
    Hxb_UnloadDwmApi();
    JamShellList->SetEnabled(false);
    didshutdown = true;
    QuitRequested = true;
    // The settings were saved above when they were to be saved at all: closing the store
    // writes nothing.
    rsStorage1->SetOptions(rsStorage1->Options() - TrsStorageOptions{soSaveOnClose});
    rsStorage1->SetActive(false);
    UnregisterHotkeys();
    // The list's scroll-bar rule goes; whatever handler the list had before comes back.
    if (JamShellList->OnLayoutChange == TNotifyEvent(this, &TMainForm::ShellListWindowProc))
        JamShellList->OnLayoutChange = SavedShellListWindowProc;
    SavedShellListWindowProc = nullptr;
    delete HandedOverParameters;
    HandedOverParameters = nullptr;
    HandOverPending = false;
    // What waits on a timer is lost with the end: a tick in the same pass as the end's signal
    // would otherwise open a file (saving the open picture's changes, which the end kept, as a
    // new version), capture, or run a command line after it.
    ClearPendingFileForBrowser();
    TimerAutoCapture->SetEnabled(false);
    TimerDeferredCommandlineProcess->SetEnabled(false);
}

void TMainForm::WMQueryEndSession(TMessage& Message) {
    if (OptionsForm->CheckBoxSkipSaveSettingsOnShutdown->Checked()) ShouldSaveOnExit = false;
    // An end that asks nobody (a termination signal) takes no further start in: one would run
    // its commands, with their boxes, inside the end.
    if (!SessionInteractionAllowed()) StopTakingStarts();
    if (ShouldSaveOnExit) {
        bool saved = false;
        try {
            saved = SaveChangesOnExit();
        } catch (...) {
            Application->HandleException(this);
        }
        // Declined ("Cancel Operation / Don't Save Yet"), or the save failed before the user's
        // eyes: the forced close neither asks nor writes again; it keeps the changes as a copy
        // for the next start, as any end that nobody answers does.
        if (!saved) SaveDeclinedAtEnd = true;
    }
    QuitRequested = true;
    ForcedQuit = true;
    Message.Result = 1;  // the program never vetoes
}

// A further start that comes from now on waits for this end (the launcher sees the instance
// ending) and then starts a program of its own.
void TMainForm::StopTakingStarts() {
    if (OneInstance) OneInstance->StopTakingStarts();
}

// Whether the session really ends is not looked at: the program quits either way.
void TMainForm::WMEndSession(TMessage& Message) {
    ForcedQuit = true;
    QuitRequested = true;
    Message.Result = 1;
    CloseUnlessClosing();
}
