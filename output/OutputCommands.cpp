#include "app/CommandMap.h"
#include "app/MainForm.h"

void RegisterOutputCommands(TCommandRegistry& r) {
    // Printing.
    r.Add("PrintScreenshotItemClick", &TMainForm::PrintScreenshotItemClick);
    r.Add("PrintScreenshotQuickItemClick", &TMainForm::PrintScreenshotQuickItemClick);
    r.Add("MenuItemSetupPrinterClick", &TMainForm::MenuItemSetupPrinterClick);
}
