// Placeholder of the shell list: an empty list that records what start-up asks of it.
#include "files/JamShellListPending.h"

#include "app/PendingJournal.h"

PICTAVO_CLASS_INFO(TJamShellList, TCustomPanel)

TJamShellList::TJamShellList(TComponent* AOwner) : TCustomPanel(AOwner) {
    SetBevelOuter(bvNone);
    SetColor(clWindow);
}

void TJamShellList::SetEnabled(bool v) {
    pending::Record("TJamShellList::SetEnabled", v);
    TCustomPanel::SetEnabled(v);
}

void TJamShellList::SetSortColumn(int v) {
    pending::Record("TJamShellList::SetSortColumn", v);
    sortColumn_ = v;
}

void TJamShellList::SetOnLayoutChange(const TNotifyEvent& v) {
    pending::Record("TJamShellList::SetOnLayoutChange", v ? "handler" : "none");
    onLayoutChange_ = v;
}
