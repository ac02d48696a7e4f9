// The editor view's object events as the main window answers them: undo steps for new and
// edited objects, a drag that caught no object becoming a region, and the keys of the
// in-place text editors, the name field, the arrow-label field and the frames grid, where
// Ctrl+C copies as the option says unless the field has text selected to copy.
#include "app/MainForm.h"

#include "platform/desktop/VirtualKeys.h"
#include "platform/imaging/IEEdit.h"
#include "platform/imaging/IETextControl.h"
#include "platform/imaging/ImageEnProc.h"
#include "platform/ui/Edit.h"
#include "vector/TImageEnVideoView.h"

#include <algorithm>

// ---- the view's object events -------------------------------------------------------------

void TMainForm::ImageEnWinBeforeVectorialChanged(TObject*) {}

void TMainForm::ImageEnWinVectorialChanged(TObject*) { UpdateStatusForObjects(false); }

void TMainForm::ImageEnWinNewObjectPre(TObject*, int) {
    if (!ObjectUndoSuppressed(true)) ImageEnWin->Proc()->SaveUndoCaptioned("Adding object", ieuObject);
}

void TMainForm::ImageEnWinTextEdit(TObject*, int, TObject*) {
    ImageEnWin->Proc()->SaveUndoCaptioned("Changing object text", ieuObject);
}

// A right-button drag only borrows region selection for its own duration.
void TMainForm::ImageEnWinObjectRegionSelectFail(int x1, int y1, int x2, int y2) {
    if (ObjectInteractionSuspended) return;
    ImageEnWin->SetSelectionBase(iesbBitmap);
    ImageEnWin->Select(std::min(x1, x2), std::min(y1, y2), std::max(x1, x2) + 1, std::max(y1, y2) + 1, iespReplace);
    LeaveObjectMode();
}

// ---- keys -------------------------------------------------------------------------------

void TMainForm::ImageEnWinTextKeyDown(TObject* Sender, Word& Key, TShiftState Shift) {
    bool nothingSelected = false;
    if (auto* memo = dynamic_cast<TIETextControl*>(Sender))
        nothingSelected = memo == ImageEnWin->MemoEditor() && memo->SelLength() == 0;
    else if (auto* edit = dynamic_cast<TIEEdit*>(Sender))
        nothingSelected = edit == ImageEnWin->TextEditor() && edit->SelLength() == 0;
    if (nothingSelected && HandleCtrlC(Key, Shift)) Key = 0;
}

void TMainForm::ImageEnMViewFramesKeyDown(TObject*, Word& Key, TShiftState Shift) {
    if (HandleCtrlC(Key, Shift)) Key = 0;
}

void TMainForm::NameEditKeyDown(TObject*, Word& Key, TShiftState Shift) {
    if (NameEdit->SelLength() == 0 && HandleCtrlC(Key, Shift)) Key = 0;
}

// Ctrl+Z in the empty field undoes the image: there is nothing of its own to undo. Letters
// arrive as their upper-case key, so Shift+Ctrl+Z is the same key.
void TMainForm::Edit_Label_LineKeyDown(TObject*, Word& Key, TShiftState Shift) {
    if (Edit_Label_Line->SelLength() == 0 && HandleCtrlC(Key, Shift)) {
        Key = 0;
        return;
    }
    if (Edit_Label_Line->Text().IsEmpty() && Key == desktop::VK_Z && Shift.Contains(ssCtrl) &&
        ImageEnWin->Proc()->UndoCount() > 0) {
        DoUndo();
        Key = 0;
    }
}
