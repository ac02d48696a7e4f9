#pragma once
// The samples of a WAV file held in memory and how to play them: integer PCM of 8, 16, 24
// or 32 bits and 32-bit float, any number of channels the sound server takes, any rate it
// takes. The samples stay where they are; the sound server plays these layouts as stored.

#include <cstddef>
#include <cstdint>
#include <optional>

enum class TWavSampleType { UInt8, Int16, Int24, Int32, Float32 };

struct TWavPcm {
    TWavSampleType type = TWavSampleType::Int16;
    unsigned channels = 0;
    unsigned rate = 0;
    unsigned frameBytes = 0;
    const uint8_t* samples = nullptr;  // into the bytes given to ReadWavPcm
    size_t size = 0;                   // whole frames only, never zero
};

// Largest sound file read for playing: a minute of 8-channel 96 kHz 32-bit samples fits.
constexpr size_t kWavMaxFileBytes = 256u << 20;
constexpr unsigned kWavMaxChannels = 32;
constexpr unsigned kWavMaxRate = 384000;

// Whether the bytes begin like a WAV file; they need not be readable by ReadWavPcm.
bool LooksLikeWav(const uint8_t* bytes, size_t size);

// Empty for anything but a WAV of the layouts above with at least one whole frame. A data
// chunk that claims more than the file holds plays what is there; chunks may come in any
// order, unknown ones are skipped.
std::optional<TWavPcm> ReadWavPcm(const uint8_t* bytes, size_t size);
