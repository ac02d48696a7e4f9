#include "app/CommandMap.h"
#include "app/MainForm.h"

void RegisterCaptureCommands(TCommandRegistry& r) {
    r.Add("ItemCaptureSelfClick", &TMainForm::ItemCaptureSelfClick);
    r.Add("UseTimerItemMClick", &TMainForm::UseTimerItemMClick);
    r.Add("CaptureCursorItemMClick", &TMainForm::CaptureCursorItemMClick);
    r.Add("UseTimerItemClick", &TMainForm::UseTimerItemClick);
    r.Add("CaptureCursorItemClick", &TMainForm::CaptureCursorItemClick);
    r.Add("ItemAutoTimerClick", &TMainForm::ItemAutoTimerClick);
    r.Add("ItemDisableAllHotkeysClick", &TMainForm::ItemDisableAllHotkeysClick);
    r.Add("ShowMainwindowItemClick", &TMainForm::ShowMainwindowItemClick);
    r.Add("PostCapZuploadClick", &TMainForm::PostCapZuploadClick);
    r.Add("ItemPostCap_RestoreMainFormClick", &TMainForm::ItemPostCap_RestoreMainFormClick);
    r.Add("ItemPostCap_HideMainFormClick", &TMainForm::ItemPostCap_HideMainFormClick);
    r.Add("ItemPostCap_ShowPostCapturePopUpOptionsClick", &TMainForm::ItemPostCap_ShowPostCapturePopUpOptionsClick);
}
