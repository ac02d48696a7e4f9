// Members of output and external tools, not built yet: each records its call and takes its
// "nothing happened" path (app/PendingJournal.h).
#include "app/MainForm.h"

#include "app/PendingJournal.h"
#include "platform/imaging/ImageEnView.h"

void TMainForm::BuildSendToMenu() { pending::Record("TMainForm::BuildSendToMenu"); }

void TMainForm::SendEmail(const AnsiString& target) { pending::Record("TMainForm::SendEmail", target); }
