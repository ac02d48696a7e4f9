#pragma once
// The capture sound built into the program: a short camera shutter (two clicks of decaying
// noise), made as WAV bytes the first time it is asked for.

#include "platform/system/WavPlayer.h"

const TSoundData& BuiltInCaptureSound();
