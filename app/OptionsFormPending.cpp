// Members of the options dialog, not built yet: each records its call and takes its
// "nothing happened" path (app/PendingJournal.h).
#include "app/OptionsForm.h"

#include "app/PendingJournal.h"

// Cancelled: no new target.
AnsiString TOptionsForm::PromptForEmailSendTo() {
    pending::Record("TOptionsForm::PromptForEmailSendTo");
    return pending::TextAnswer("TOptionsForm::PromptForEmailSendTo", AnsiString());
}
