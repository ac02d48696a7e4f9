#include "app/CommandMap.h"
#include "app/MainForm.h"

void RegisterCaptureCommands(TCommandRegistry& r) {
    r.Add("ItemCaptureSelfClick", &TMainForm::ItemCaptureSelfClick);
}
