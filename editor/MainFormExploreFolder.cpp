// Opening a folder for the user: in the configured file browser, else with the desktop's
// own choice for folders.
#include "app/MainForm.h"

#include "app/OptionsForm.h"
#include "platform/ui/Edit.h"
#include "util/Hxutils_shell.h"

void TMainForm::ExploreFolder(const AnsiString& folder) {
    const AnsiString browser = OptionsForm->FileBrowserEdit->Text();
    if (browser.IsEmpty()) Hxb_ShellExecEx("open", folder, "", "", 1, 0, "", false);
    else LaunchFileBrowser(browser, folder, "");
}
