#pragma once
// A long step on a picture gives way to the end of the program. While a processing step runs on
// a thread (TIEStepStopScope, which the processor's undo step holds), each row it reads or
// writes (TIEBitmap::Scanline) looks, at most every 50 ms, whether a termination signal waits
// for the program (SIGTERM, SIGHUP, SIGINT); then the step stops by raising EIEStepStopped, an
// EAbort that the event loop passes over in silence, and the signal stays for the program's
// end. A step stopped part way has written pixels: whoever stored the step's undo copy puts
// the picture back from it while the stop unwinds (IEStepStopping tells it why).
//
// A step that runs an event loop or delivers an event (a box, a paint) is not stopped from the
// first event on: rows read while an event is handled must not raise. A step whose undo copy
// alone no longer puts it back (objects that followed the canvas) holds the stops likewise.
//
// Outside such a scope, and on other threads, rows never stop: saving and the end's own copy
// of the picture run to their end. Once a step stopped, rows go on again until the next step,
// so that putting the picture back is not stopped in turn.

#include "platform/core/Exceptions.h"

PICTAVO_EXCEPTION(EIEStepStopped, EAbort);

class TIEStepStopScope {
public:
    TIEStepStopScope();
    ~TIEStepStopScope();
    TIEStepStopScope(const TIEStepStopScope&) = delete;
    TIEStepStopScope& operator=(const TIEStepStopScope&) = delete;
};

// The step that runs on this thread cannot be stopped from here on.
void IEStepStopHold();

// True from a stop until the next step begins on this thread.
bool IEStepStopping();

// The check of a row; raises EIEStepStopped. Call only where a scope may be open.
void IEStepStopPoint();
// Open scopes on this thread: the cheap test before the check.
extern thread_local int IEStepStopDepth;
