#pragma once
// Helpers of the video strip under the editor (capturectl/MainFormVideo.cpp).

#include "platform/core/AnsiString.h"

#include <cstdint>

class TTrackBar;

// "59.99 secs.", "1.00 mins.", "2.00 hours.": seconds below a minute, minutes below two hours,
// else hours; always with a point, whatever the user's number format.
AnsiString VideoDurationText(int64_t milliseconds);

// The bar over frames 0 to frames - 1, a tick every hundredth of them (at least every frame).
void SetUpVideoTrackBar(TTrackBar* bar, int64_t frames);
