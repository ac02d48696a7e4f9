#pragma once
// One command, one undo step. The outermost command stores its step with its own caption and
// suspends the processor's automatic undo until it ends, so that the processing calls and the
// commands it runs store none: one undo takes the whole command back and never leaves a
// picture half done. Within another command's scope it stores nothing: that step covers it.
// Canvas changes recorded meanwhile (OffsetObjectsForCanvasChange) add up on that one step.
// A command on the picture that stored its step may give way to a termination signal: its
// copy puts the picture back before the program ends (platform/imaging/IEStepStop.h).

#include "app/AutoUndoOff.h"
#include "platform/core/AnsiString.h"
#include "platform/imaging/IEStepStop.h"
#include "platform/imaging/ImageEnProc.h"

#include <exception>
#include <optional>

class CommandUndoStep {
public:
    CommandUndoStep(TImageEnProc* proc, const AnsiString& caption, TIEUndoSource source)
        : proc_(proc),
          exceptions_(std::uncaught_exceptions()),
          stored_(proc->AutoUndo && source == ieuImage),
          off_(StoreIfOutermost(proc, caption, source)) {
        if (stored_) stop_.emplace();
    }
    ~CommandUndoStep() {
        if (!stored_ || std::uncaught_exceptions() <= exceptions_ || !IEStepStopping()) return;
        try {
            proc_->Undo();
        } catch (...) {
        }
        proc_->ClearUndo();
    }
    CommandUndoStep(const CommandUndoStep&) = delete;
    CommandUndoStep& operator=(const CommandUndoStep&) = delete;

private:
    // Stores the step before the automatic undo is suspended, when it is still on.
    static TImageEnProc* StoreIfOutermost(TImageEnProc* proc, const AnsiString& caption, TIEUndoSource source) {
        if (proc->AutoUndo) proc->SaveUndoCaptioned(caption, source);
        return proc;
    }
    TImageEnProc* proc_;
    int exceptions_;
    bool stored_;
    AutoUndoOff off_;
    std::optional<TIEStepStopScope> stop_;
};
