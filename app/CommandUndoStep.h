#pragma once
// One command, one undo step. The outermost command stores its step with its own caption and
// suspends the processor's automatic undo until it ends, so that the processing calls and the
// commands it runs store none: one undo takes the whole command back and never leaves a
// picture half done. Within another command's scope it stores nothing: that step covers it.
// Canvas changes recorded meanwhile (OffsetObjectsForCanvasChange) add up on that one step.

#include "app/AutoUndoOff.h"
#include "platform/core/AnsiString.h"
#include "platform/imaging/ImageEnProc.h"

class CommandUndoStep {
public:
    CommandUndoStep(TImageEnProc* proc, const AnsiString& caption, TIEUndoSource source)
        : off_(StoreIfOutermost(proc, caption, source)) {}
    CommandUndoStep(const CommandUndoStep&) = delete;
    CommandUndoStep& operator=(const CommandUndoStep&) = delete;

private:
    // Stores the step before the automatic undo is suspended, when it is still on.
    static TImageEnProc* StoreIfOutermost(TImageEnProc* proc, const AnsiString& caption, TIEUndoSource source) {
        if (proc->AutoUndo) proc->SaveUndoCaptioned(caption, source);
        return proc;
    }
    AutoUndoOff off_;
};
