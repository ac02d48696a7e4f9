// Undo and redo of the editor through the processor's two lists. Each step keeps the canvas
// change its command made (the follower of the objects adds to it), so undo moves objects,
// active region and paint layer back by exactly that change and redo moves them forward
// again; the entry saved on the other list takes the record and the kind of the one used,
// so a step can go back and forth any number of times.
#include "app/MainForm.h"

#include "app/AutoUndoOff.h"
#include "platform/core/SysUtils.h"
#include "platform/imaging/ImageEnProc.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/StatusBar.h"
#include "platform/ui/StatusPanels.h"
#include "vector/TImageEnVideoView.h"

namespace {

bool HoldsObjects(TIEUndoSource source) { return source == ieuObject || source == ieuObjectsAndLayers; }

TRect Negated(const TRect& r) { return Rect(-r.Left, -r.Top, -r.Right, -r.Bottom); }

// At either end of its list a command beeps and says so; true when it stopped there.
bool StopAtEnd(TMainForm* form, int count, const char* text) {
    if (count > 0) return false;
    Beep();
    form->SetStatusText(text, 0);
    return true;
}

// After a restore: the frame's object is looked up again, since the object list may have been
// replaced, and the step's record is replayed without being recorded again. A step that holds
// the objects has put them back itself, so only the active region and the paint layer follow.
// Following stores no step: an undo or redo moves along the lists and never adds to them.
void FinishStep(TMainForm* form, const TRect& change, TIEUndoSource source) {
    form->FindBackgroundObject();
    if (change != TRect()) {
        AutoUndoOff following(form->ImageEnWin->Proc());
        form->OffsetObjectsForCanvasChange(change.Left, change.Top, change.Right, change.Bottom, true, false,
                                           !HoldsObjects(source));
    }
    form->RefreshCloseupView();
    form->UpdateObjectSelectButton();
    form->ClearDirtyIfBackToClean();
}

}  // namespace

void TMainForm::DoUndo() {
    TImageEnProc* proc = ImageEnWin->Proc();
    if (StopAtEnd(this, proc->UndoCount(), "Reached end of undo buffer.")) return;
    const AnsiString caption = proc->UndoCaptions(0);
    const TIEUndoSource source = proc->UndoPeekAt(0);
    const TRect change = proc->UndoCanvasChange(0);
    proc->SaveRedoCaptioned(caption, source);
    proc->SetRedoCanvasChange(0, change);
    proc->Undo();
    proc->ClearUndo();
    SetDirty(true);
    UndoStatusReport = "Undoing " + caption + " [" + IntToStr(proc->UndoCount()) + "].";
    SetStatusText(UndoStatusReport, 0);
    FinishStep(this, Negated(change), source);
}

void TMainForm::DoRedo() {
    TImageEnProc* proc = ImageEnWin->Proc();
    if (StopAtEnd(this, proc->RedoCount(), "Reached end of redo buffer.")) return;
    const AnsiString caption = proc->RedoCaptions(0);
    const TIEUndoSource source = proc->RedoPeekAt(0);
    const TRect change = proc->RedoCanvasChange(0);
    SetDirty(true);
    UndoStatusReport = "Redoing " + caption + " [" + IntToStr(proc->RedoCount()) + "]";
    SetStatusText(UndoStatusReport, 0);
    proc->SaveUndoCaptioned(caption, source, true);
    proc->SetUndoCanvasChange(0, change);
    proc->Redo();
    proc->ClearRedo();
    FinishStep(this, change, source);
}

void TMainForm::DropUndoStatusReport() {
    if (UndoStatusReport.IsEmpty()) return;
    TStatusPanel* panel = StatusBar->Panels()->Items(0);
    if (panel->Text() == UndoStatusReport) panel->SetText("");
    UndoStatusReport = "";
}
