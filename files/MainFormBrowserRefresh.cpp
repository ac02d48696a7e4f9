// Keeping the browser in step with the screenshot folder: refresh requests gathered into one
// delayed, rate-limited refresh, the folder watch, the re-selection of the open file (and its
// reload when it changed on disk), and the selection after a delete.
#include "app/MainForm.h"

#include "app/OptionsForm.h"
#include "platform/core/Clock.h"
#include "platform/system/OxygenDirectorySpy.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/JamShellList.h"
#include "platform/ui/Timer.h"
#include "util/Hxutils_mini.h"

namespace {

constexpr unsigned kRedrawDelayMs = 500;
constexpr int kRedrawMinSeconds = 2;

int RefreshClockSeconds() { return int(Hxb_DateTimeToUnix(ClockNow())); }

// Selected paths compare exactly: names that differ in letter case are different files.
bool IsSelected(TJamShellList* list, const AnsiString& path) {
    TStrings* selected = list->SelectedFiles();
    for (int i = 0; i < selected->Count(); ++i)
        if (selected->Strings(i) == path) return true;
    return false;
}

}  // namespace

void TMainForm::RequestRefresh(bool full) {
    if (RefreshRequestsBlocked) return;
    if (full) FullRefreshPending = true;
    if (FullRefreshPending) {
        RedrawTimer->SetEnabled(false);
        RedrawTimer->SetEnabled(true);
    }
    RedrawTimer->SetInterval(kRedrawDelayMs);
}

void TMainForm::DoRedrawTimer() {
    if (RedrawRunning) return;
    const int now = RefreshClockSeconds();
    // Bursts of changes (an image and its object file, a move of many files) give one refresh.
    if (now - LastRedrawTime < kRedrawMinSeconds) return;
    LastRedrawTime = now;
    RedrawTimer->SetEnabled(false);
    RedrawRunning = true;
    // A refresh that raises must not leave the refresh blocked for good.
    struct TEndRun {
        TMainForm* form;
        ~TEndRun() {
            form->RedrawTimer->SetEnabled(false);
            form->FullRefreshPending = false;
            form->RedrawRunning = false;
        }
    };
    {
        TEndRun end{this};
        if (FullRefreshPending) RememberFocusedControl();
        MyRefreshShellList(FullRefreshPending);
        if (!HighlightPendingFileInBrowser() && !CurrentFile.IsEmpty() && !IsFileWaitingForSelection())
            ReSelectCurrentItem();
    }
    CheckIfImageShouldBeBlanked(false);
}

void TMainForm::MyRefreshShellList(bool full) {
    ++BrowserRefreshCount;
    if (full) DoJamShellList_FullRefresh();
    else DoJamShellList_Refresh();
}

void TMainForm::ShellChangeNotifier_Engage(bool on) {
    OxygenDirectorySpy->OnChangeDirectory =
        TDirectoryChangeEvent(this, &TMainForm::OxygenDirectorySpyChangeDirectory);
    OxygenDirectorySpy->SetEnabled(on);
    JamShellList->SetAutomaticRefresh(on);
}

void TMainForm::OxygenDirectorySpyChangeDirectory(TObject*, const TDirectoryChangeRecord& ChangeRecord) {
    // While a load or save runs (BrowserSelectLoads clear) changes are dropped, not queued:
    // those roads ask for their own refresh and selection.
    if (FolderWatchBlocked || IsQuitRequested() || !IsInitialized() || !BrowserSelectLoads) return;
    switch (ChangeRecord.ChangeType) {
        case ctRemove:
            DoCheckIfImageShouldBeBlanked();
            break;
        case ctCreate:
            if (IsExtensionInLoadableList(ChangeRecord.Name.LowerCase())) {
                LastCreatedFile = ChangeRecord.Name;
                LastCreatedTime = RefreshClockSeconds();
            }
            RequestRefresh(true);
            break;
        case ctAttributes:
        case ctCreationTime:
        case ctLastModificationTime:
            RequestRefresh(true);
            break;
        default:
            break;
    }
}

void TMainForm::ReSelectCurrentItem() {
    const AnsiString name = CurrentFile;
    const AnsiString memo = GetFileMemoText();
    if (name.IsEmpty()) return;
    if (!IsSelected(JamShellList, name)) {
        JamShellList->SelectedFiles()->Clear();
        JamShellList->SelectedFiles()->Add(name);
    }
    if (Modified) {
        static const char* const kDirty = "File change detected, but not reloading file since it is dirty.";
        // Panel 2 is drawn as the colour swatch; panel 0 is where the user reads notices.
        SetStatusText(kDirty, 2);
        SetStatusText(kDirty, 0);
        Beep();
        return;
    }
    LoadAnImageFile(name, false);
    if (GetFileMemoText().IsEmpty() && !memo.IsEmpty()) {
        SetFileMemoText(memo);
        SetDirty(false);
        PendingSave = true;
    }
}

void TMainForm::DoCheckIfImageShouldBeBlanked() { CheckIfImageShouldBeBlanked(false); }

void TMainForm::RememberFirstSelectedIndex() {
    AfterDeleteIndex = -1;
    // The selection reads in list order: its first path is the first selected item's.
    TStrings* selected = JamShellList->SelectedFiles();
    if (selected->Count() == 0) return;
    const AnsiString first = selected->Strings(0);
    for (int i = 0; i < JamShellList->ItemCount(); ++i) {
        if (JamShellList->Items(i)->Path() == first) {
            AfterDeleteIndex = i;
            return;
        }
    }
}

bool TMainForm::SelectAfterDelete() {
    if (!OptionsForm->CheckBoxSelectAfterDelete->Checked() || AfterDeleteIndex == -1) return false;
    PendingFileForceLoad = true;
    return DoSelectJamShellItemByIndex(AfterDeleteIndex, 1) || DoSelectJamShellItemByIndex(AfterDeleteIndex, -1);
}

void TMainForm::JamShellListPopulated(TObject*) {
    if (!IsQuitRequested()) ShellBrowserChangedInSomeWay();
}

void TMainForm::JamShellListEdited(TObject*, const TJamShellListItem*, AnsiString& S) {
    RequestFileHighlight_Select(S, true);
}
