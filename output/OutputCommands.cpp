#include "app/CommandMap.h"
#include "app/MainForm.h"

void RegisterOutputCommands(TCommandRegistry& r) {
    // Printing.
    r.Add("PrintScreenshotItemClick", &TMainForm::PrintScreenshotItemClick);
    r.Add("PrintScreenshotQuickItemClick", &TMainForm::PrintScreenshotQuickItemClick);
    r.Add("MenuItemSetupPrinterClick", &TMainForm::MenuItemSetupPrinterClick);
    // The tools menu.
    r.Add("ConfigureToolsItemClick", &TMainForm::ConfigureToolsItemClick);
    // The SendTo menu's run-time entries.
    r.Add("TBItem_ASendToItemClick", &TMainForm::TBItem_ASendToItemClick);
    r.Add("TBItem_SendToCustomClick", &TMainForm::TBItem_SendToCustomClick);
    r.Add("TBItem_SendToConfigClick", &TMainForm::TBItem_SendToConfigClick);
    r.Add("TBItemSendToItemShortcutLaunch", &TMainForm::TBItemSendToItemShortcutLaunch);
}
