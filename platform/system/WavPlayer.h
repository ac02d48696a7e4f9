#pragma once
// TacWavPlayer: a sound held in memory that plays while the program goes on. Its data is set
// once (a sound built into the program) or read whole from a file; Play hands a shared copy
// of the bytes to a player on a worker thread of its own and returns at once, so
// a later load never disturbs a sound that still plays. Not looped. GUI thread only; the
// players run beside it.
//
// Tests install a recorder with SetSoundDataPlayer and need no sound device.

#include "platform/core/Component.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

using TSoundData = std::vector<uint8_t>;

class TacWavPlayer : public TComponent {
    PICTAVO_CLASS(TacWavPlayer)
public:
    explicit TacWavPlayer(TComponent* AOwner);

    const TSoundData& Data() const { return *data_; }
    void SetData(TSoundData data);
    // Reads the whole file. A file that cannot be read keeps the previous data and answers
    // false with the reason in LastError.
    bool LoadFromFile(const AnsiString& fileName);
    AnsiString LastError() const { return lastError_; }
    // Starts the sound and returns at once; false when there is none or no player started.
    bool Play();

private:
    std::shared_ptr<const TSoundData> data_;
    AnsiString lastError_;
};

// Plays sound data (a WAV file's bytes, or anything GStreamer decodes) and returns at once,
// the same way PlaySoundAsync (platform/system/Sound.h) plays a file.
bool PlaySoundDataAsync(std::shared_ptr<const TSoundData> data);

// What PlaySoundDataAsync hands the data to; tests install a recorder. Null: the desktop's
// output. Returns the previous one.
using TSoundDataPlayer = std::function<bool(const TSoundData& data)>;
TSoundDataPlayer SetSoundDataPlayer(TSoundDataPlayer player);

// GStreamer's player fed from memory, with the output element sinkName ("fakesink"; null:
// the desktop's). WaitForSounds (platform/system/Sound.h) waits for these too.
bool PlaySoundDataWithGStreamer(std::shared_ptr<const TSoundData> data, const char* sinkName);
