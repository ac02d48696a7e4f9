// The pending selection: one file the browser list should select (and maybe open) once it
// lists it. File names here are case-sensitive, so "Shot.png" and "shot.png" can stand side
// by side: an exact match wins, and a match that ignores letter case counts only when it is
// the only one.
#include "app/MainForm.h"

#include "platform/core/Clock.h"
#include "platform/core/StrUtils.h"
#include "platform/ui/JamShellList.h"
#include "platform/ui/Timer.h"
#include "util/Hxutils_mini.h"

namespace {

const char* const kLastFile = "__lastfile__";

int NowSeconds() { return int(Hxb_DateTimeToUnix(ClockNow())); }

// Whether s in lower case is lower; plain ASCII is compared where it stands, the rest
// through the full case mapping. The list is searched at every try of a request.
bool LowersTo(const AnsiString& s, const AnsiString& lower) {
    const std::string& a = s.str();
    const std::string& b = lower.str();
    bool ascii = true;
    for (char c : a)
        if (static_cast<unsigned char>(c) >= 0x80) ascii = false;
    if (!ascii) return AnsiLowerCase(s) == lower;
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        const char c = a[i] >= 'A' && a[i] <= 'Z' ? char(a[i] - 'A' + 'a') : a[i];
        if (c != b[i]) return false;
    }
    return true;
}

// The item the request names, or -1.
int FindRequestedItem(const TJamShellList* list, const AnsiString& asGiven, const AnsiString& lower) {
    const int n = list->ItemCount();
    int caseless = -1;
    int caselessCount = 0;
    for (int i = 0; i < n; ++i) {
        const TJamShellListItem* item = list->Items(i);
        if (item->Path() == asGiven || item->Caption() == asGiven) return i;
        if (LowersTo(item->Path(), lower) || LowersTo(item->Caption(), lower)) {
            if (caselessCount++ == 0) caseless = i;
        }
    }
    return caselessCount == 1 ? caseless : -1;
}

}  // namespace

void TMainForm::RequestFileHighlight(const AnsiString& name, bool forceLoad, bool refreshNow, bool noImmediateTry) {
    PendingFileAsGiven = name;
    PendingFile = AnsiLowerCase(name);
    PendingFileForceLoad = forceLoad;
    PendingFileTime = NowSeconds();
    if (PendingFile.IsEmpty()) {
        RestartPendingSelectTimer(false);  // nothing left to wait for
        return;
    }
    if (!noImmediateTry && PendingFile != kLastFile && HighlightPendingFileInBrowser()) return;
    RestartPendingSelectTimer(false);
    // A full refresh tries the selection once the list is filled again.
    if (refreshNow) MyRefreshShellList(true);
    else RestartPendingSelectTimer(true);
}

bool TMainForm::HighlightPendingFileInBrowser() {
    if (PendingFile.IsEmpty()) return false;
    const int n = JamShellList->ItemCount();
    if (PendingFile == kLastFile) {
        // The file at the end of the ascending order, wherever the list shows it.
        if (n > 0) {
            if (IsBrowserSortAscending()) DoSelectJamShellItemByIndex(n - 1, -1);
            else DoSelectJamShellItemByIndex(0, 1);
        }
        ClearPendingFileForBrowser();
        return true;
    }
    const int index = FindRequestedItem(JamShellList, PendingFileAsGiven, PendingFile);
    if (index >= 0) {
        DoSelectJamShellItemByIndex(index, 0);  // opens the file when PendingFileForceLoad is set
        ClearPendingFileForBrowser();
        return true;
    }
    DropPendingFileIfOld();
    return false;
}

void TMainForm::ShellBrowserChangedInSomeWay() { HighlightPendingFileInBrowser(); }

void TMainForm::TimerSays_HighlightPendingFileInBrowser() { HighlightPendingFileInBrowser(); }

void TMainForm::ClearPendingFileForBrowser() {
    PendingFile = "";
    PendingFileAsGiven = "";
    PendingFileForceLoad = false;
    TimerPendingFileSelect->SetEnabled(false);
}

bool TMainForm::IsFileWaitingForSelection() { return !PendingFile.IsEmpty(); }

void TMainForm::DropPendingFileIfOld() {
    if (!PendingFile.IsEmpty() && NowSeconds() - PendingFileTime > 5) ClearPendingFileForBrowser();
}

void TMainForm::RestartPendingSelectTimer(bool start) {
    TimerPendingFileSelect->SetEnabled(false);
    if (start) TimerPendingFileSelect->SetEnabled(true);
}

void TMainForm::DoSelectCurrentOrPendingFileOrLastOneInDirectory() {
    CheckIfImageShouldBeBlanked(false);
    if (IsFileWaitingForSelection()) return;  // the earlier request wins
    // The file the program was started with follows once its command line runs. The folder's
    // last file asked for now would come first when the start takes over the timer's second,
    // open in its place, and keep the browser from opening the named file while it loads.
    if (CurrentFile.IsEmpty() && OwnCommandLineNamesFile()) return;
    // The open file is only selected: opening it again would ask about its unsaved changes
    // (and drop them) whenever the options are applied.
    if (CurrentFile.IsEmpty()) RequestFileHighlight(kLastFile, true, false, false);
    else RequestFileHighlight(CurrentFile, false, false, false);
}
