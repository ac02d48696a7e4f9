#pragma once
// Sounds that play while the program goes on: each file plays on a worker thread of its own
// through GStreamer (WAV and whatever else it decodes) to the desktop's audio output.

#include "platform/core/AnsiString.h"

#include <functional>

// Starts the file and returns at once; false when the file does not exist or no player
// could be started. A failure while playing is ignored.
bool PlaySoundAsync(const AnsiString& fileName);

// What PlaySoundAsync hands the file to; tests install a recorder. Null: GStreamer to the
// desktop's output. Returns the previous one.
using TSoundPlayer = std::function<bool(const AnsiString& fileName)>;
TSoundPlayer SetSoundPlayer(TSoundPlayer player);

// GStreamer's player with the output element sinkName ("fakesink"; null: the desktop's).
bool PlaySoundWithGStreamer(const AnsiString& fileName, const char* sinkName);
// Waits until every sound started so far has ended (a stop cuts them short); answers how
// many of them played to their end.
int WaitForSounds(bool stop = false);
