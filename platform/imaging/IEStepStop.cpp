#include "platform/imaging/IEStepStop.h"

#include "platform/system/TerminationSignals.h"

#include <chrono>

thread_local int IEStepStopDepth = 0;

namespace {

thread_local bool tStopping = false;
thread_local std::chrono::steady_clock::time_point tLastLook{};
thread_local unsigned tRows = 0;

constexpr auto kLookEvery = std::chrono::milliseconds(50);

}  // namespace

TIEStepStopScope::TIEStepStopScope() {
    if (IEStepStopDepth++ == 0) {
        tStopping = false;
        tLastLook = {};
        tRows = 0;
    }
}

TIEStepStopScope::~TIEStepStopScope() { --IEStepStopDepth; }

bool IEStepStopping() { return tStopping; }

void IEStepStopPoint() {
    // Some loops take a row for each pixel: the clock is read at every 64th.
    if (tStopping || (tRows++ & 63) != 0) return;
    const auto now = std::chrono::steady_clock::now();
    if (tLastLook != std::chrono::steady_clock::time_point{} && now - tLastLook < kLookEvery) return;
    tLastLook = now;
    if (!WaitForTerminationSignal(0)) return;
    tStopping = true;
    throw EIEStepStopped("The step was stopped: the program is ending.");
}
