// Members of the screenshot files and the browser, not built yet: each records its call and
// takes its "nothing happened" path (app/PendingJournal.h).
#include "app/MainForm.h"

#include "app/PendingJournal.h"

void TMainForm::DoAutoFileScreenshotsIfAppropriate() {
    pending::Record("TMainForm::DoAutoFileScreenshotsIfAppropriate");
}

void TMainForm::FillMoveToMenu() { pending::Record("TMainForm::FillMoveToMenu"); }

// Nothing is moved or deleted.
int TMainForm::MoveScreenshotsToFolder(const AnsiString& target, bool allWhenNoneSelected, bool oneSelectedIsNone,
                                       bool createTarget, int minAgeDays, const AnsiString& datedPattern,
                                       bool furtherFlag, bool alwaysAll, bool includeFolders, bool recycle) {
    pending::Record("TMainForm::MoveScreenshotsToFolder", target, allWhenNoneSelected, oneSelectedIsNone, createTarget,
                    minAgeDays, datedPattern, furtherFlag, alwaysAll, includeFolders, recycle);
    return 0;
}
