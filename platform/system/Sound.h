#pragma once
// Sounds that play while the program goes on: each file plays on a worker thread of its own
// to the desktop's audio output. A WAV is read here and handed to the sound server (PulseAudio
// or PipeWire's pulse server) through libpulse-simple; with no server answering it plays
// through GStreamer only when a sound card is there, else stays silent. Other formats play
// through GStreamer, whatever it decodes.

#include "platform/core/AnsiString.h"

#include <functional>

// Starts the file and returns at once; false when the file does not exist or no player
// could be started. A failure while playing is ignored, and so is a WAV of a layout not
// read here (see platform/system/WavReader.h).
bool PlaySoundAsync(const AnsiString& fileName);

// What PlaySoundAsync hands the file to; tests install a recorder. Null: the desktop's
// output as above. Returns the previous one.
using TSoundPlayer = std::function<bool(const AnsiString& fileName)>;
TSoundPlayer SetSoundPlayer(TSoundPlayer player);

// GStreamer's player with the output element sinkName ("fakesink"; null: the desktop's).
bool PlaySoundWithGStreamer(const AnsiString& fileName, const char* sinkName);
// Waits until every sound started so far has ended (a stop cuts them short); answers how
// many of them played to their end.
int WaitForSounds(bool stop = false);
