// The SendTo menu, not built yet: each member records its call and takes its "nothing
// happened" path (app/PendingJournal.h).
#include "app/MainForm.h"

#include "app/PendingJournal.h"

void TMainForm::BuildSendToMenu() { pending::Record("TMainForm::BuildSendToMenu"); }

void TMainForm::AddShortcutMenuItems(TTBCustomItem*, const AnsiString& folder) {
    pending::Record("TMainForm::AddShortcutMenuItems", folder);
}

void TMainForm::TBItem_ASendToItemClick(TObject*) { pending::Record("TMainForm::TBItem_ASendToItemClick"); }

void TMainForm::TBItem_SendToCustomClick(TObject*) { pending::Record("TMainForm::TBItem_SendToCustomClick"); }

void TMainForm::TBItem_SendToConfigClick(TObject*) { pending::Record("TMainForm::TBItem_SendToConfigClick"); }

void TMainForm::TBItemSendToItemShortcutLaunch(TObject*) { pending::Record("TMainForm::TBItemSendToItemShortcutLaunch"); }
