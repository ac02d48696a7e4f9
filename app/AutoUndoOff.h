#pragma once
// Suspends a processor's automatic undo step for one scope: the command stored a captioned
// step of its own first, so the processing calls it covers leave that one step.

#include "platform/imaging/ImageEnProc.h"

class AutoUndoOff {
public:
    explicit AutoUndoOff(TImageEnProc* proc) : proc_(proc), was_(proc->AutoUndo) { proc_->AutoUndo = false; }
    ~AutoUndoOff() { proc_->AutoUndo = was_; }
    AutoUndoOff(const AutoUndoOff&) = delete;
    AutoUndoOff& operator=(const AutoUndoOff&) = delete;

private:
    TImageEnProc* proc_;
    bool was_;
};
