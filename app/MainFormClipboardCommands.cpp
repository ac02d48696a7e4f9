// The clipboard commands of the main window: both "Copy to clipboard" menus, the tray's
// copies of the last screenshot, and pasting the clipboard's objects or image into the
// editor as objects at the mouse.
#include "app/MainForm.h"

#include "files/SaveCallers.h"
#include "platform/core/SysUtils.h"
#include "platform/imaging/ImageEnProc.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TBCustomItem.h"
#include "platform/ui/TBXItem.h"
#include "vector/TImageEnVideoView.h"

// ---- copying ---------------------------------------------------------------------------

// A failed save does not stop it: the path as it is (perhaps empty) is copied.
void TMainForm::ButtonCopyPathClipboardClick(TObject*) {
    RefreshDirtyStateBeforeSave(true);
    ConditionallySaveCurrentFile(savecallers::SendOrCopyFile);
    Clipboard()->SetAsText(CurrentFile);
}

void TMainForm::CopyPathToClipboardPopMenuClick(TObject* Sender) { ButtonCopyPathClipboardClick(Sender); }

void TMainForm::TBItemCopyScreenshotToClipboardClick(TObject*) { CopyEntireImageToClipboard(); }

void TMainForm::CopyItemToClipboardItemClick(TObject*) { CopyToClipboard(); }

void TMainForm::TBItemCopyFileObjectsToClipboardClick(TObject*) { CopyFileObjectsToClipboard(true); }

void TMainForm::CopyTexttoClipboard1Click(TObject*) { Clipboard()->SetAsText(GetFileMemoText()); }

void TMainForm::TBSubmenuItem6Popup(TObject*, bool) { UpdateCopyMenuItem(); }

void TMainForm::TBSubmenuItem7Popup(TObject*, bool) { UpdateCopyMenuItem(); }

void TMainForm::CopyBitmapToClipboardPopMenuClick(TObject*) {
    if (!CurrentFile.IsEmpty()) CopyToClipboard();
}

void TMainForm::CopyFileToClipboardPopMenuClick(TObject*) {
    RefreshDirtyStateBeforeSave(true);
    if (!ConditionallySaveCurrentFile(savecallers::SendOrCopyFile)) return;
    if (!CurrentFile.IsEmpty()) ReportFileObjectsCopied(1, CurrentFile);
}

// ---- pasting ---------------------------------------------------------------------------

// The annotation layer's objects when the clipboard holds them (offset as pasted objects
// are), else its image as a bitmap object; the last object then sits centred at the mouse.
// Nothing to paste, no image to paste on, or objects that cannot be read add nothing.
void TMainForm::TBItemPasteClipboardImageClick(TObject*) {
    TImageEnVect* v = ImageEnWin;
    const bool objects = v->ObjIsClipboardAvailable(false);
    if ((!objects && !TImageEnProc::IsClipboardAvailable()) || v->ImageWidth() < 1 || v->ImageHeight() < 1) {
        Beep();
        return;
    }
    const TPoint mouse = v->ScreenToClient(Mouse->CursorPos());
    int x = 0, y = 0;
    ScreenToBitmapClamped(mouse.x, mouse.y, x, y);
    v->UnSelAllObjects();
    if (objects) {
        const int before = v->ObjectsCount();
        PasteObjects(v);
        if (v->ObjectsCount() == before) {
            Beep();
            return;
        }
        TBItem_CursorObject->SetChecked(true);
        TBItem_CursorObjectClick(TBItem_CursorObject);
        SetDirty(true);
        const int hobj = v->GetObjFromIndex(v->ObjectsCount() - 1);
        v->SetObjLeft(hobj, x - v->GetObjWidth(hobj) / 2);
        v->SetObjTop(hobj, y - v->GetObjHeight(hobj) / 2);
        v->Update();
    } else {
        // Read once, here: a picture that cannot be read says why and adds nothing, rather
        // than an object without a picture or with the one pasted before.
        TIEBitmap pasted;
        try {
            if (!IEGetClipboardImage(&pasted)) {
                Beep();
                return;
            }
        } catch (const Exception& e) {
            MessageBoxGuarded("The picture on the clipboard could not be pasted. " + e.Message, "Paste",
                              MB_OK | MB_ICONERROR);
            return;
        }
        PastedClipboardPicture = &pasted;
        try {
            InsertClipartObject("_clipboard", x, y, true);
        } catch (...) {
            PastedClipboardPicture = nullptr;
            throw;
        }
        PastedClipboardPicture = nullptr;
        const int hobj = v->GetObjFromIndex(v->ObjectsCount() - 1);
        // The editor image's size, not the pasted one's.
        v->SetObjName(hobj, "_clipboard" + IntToStr(v->ImageWidth()) + "," + IntToStr(v->ImageHeight()));
    }
    UpdateObjectSelectButton();
}
