#pragma once
// The sounds built into the program, made as WAV bytes the first time each is asked for: the
// capture sound, a short camera shutter (two clicks of decaying noise), and the clipboard
// sound, a short rising blip.

#include "platform/system/WavPlayer.h"

const TSoundData& BuiltInCaptureSound();
const TSoundData& BuiltInClipboardSound();
