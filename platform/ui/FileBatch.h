#pragma once
// A batch of file steps (move, copy or delete one file, with whatever goes with it) run on the
// window's thread in short slices, so that the window goes on answering between them and no
// step is ever seen half done: whatever runs between two slices (a refresh, the end of the
// session) finds each file and what goes with it together. A batch that is not done within a
// moment shows a window with its progress and a Cancel button; Cancel, the owner's wish to
// stop (StopWanted) or the end of the program (a termination signal among them) stops it
// before the next step.

#include "platform/core/AnsiString.h"

#include <functional>

class TCustomForm;

namespace filebatch {

enum class TStep { Done, Failed, Skipped, Stop };

struct TOutcome {
    int Done = 0;
    int Failed = 0;
    int Handled = 0;         // steps run, whatever their result
    bool Cancelled = false;  // by the user, a quit or the end of the program
    bool Stopped = false;    // a step said Stop
};

struct TBatch {
    int Count = 0;
    // "Moving", "Copying", "Deleting": the progress reads "Moving 3 of 40: name".
    AnsiString Verb;
    AnsiString Title;  // of the progress window
    // The name the progress shows for step i.
    std::function<AnsiString(int)> NameOf;
    std::function<TStep(int)> Step;
    std::function<bool()> StopWanted;  // may be empty
};

TOutcome Run(const TBatch& batch, TCustomForm* owner);

// Runs before each step: lets a test make steps slow enough for the window to show.
void SetStepHook(std::function<void()> hook);

}  // namespace filebatch
