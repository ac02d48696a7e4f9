// Sound files chosen by the user: whatever the bytes, the reader answers nothing or samples
// that lie inside them in whole frames of a layout the sound server takes.
#include "platform/system/WavReader.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // A copy of exactly the input's size, so that a read past it is caught by the sanitizers.
    const std::vector<uint8_t> bytes(data, data + size);
    const std::optional<TWavPcm> pcm = ReadWavPcm(bytes.data(), bytes.size());
    if (!pcm) return 0;
    const uint8_t* end = bytes.data() + bytes.size();
    if (pcm->samples < bytes.data() + 12 || pcm->samples > end || pcm->size > size_t(end - pcm->samples)) std::abort();
    if (pcm->size == 0 || pcm->frameBytes == 0 || pcm->size % pcm->frameBytes != 0) std::abort();
    if (pcm->channels == 0 || pcm->channels > kWavMaxChannels || pcm->rate == 0 || pcm->rate > kWavMaxRate) std::abort();
    unsigned sample = 0;
    switch (pcm->type) {
    case TWavSampleType::UInt8: sample = 1; break;
    case TWavSampleType::Int16: sample = 2; break;
    case TWavSampleType::Int24: sample = 3; break;
    case TWavSampleType::Int32:
    case TWavSampleType::Float32: sample = 4; break;
    }
    if (pcm->frameBytes != sample * pcm->channels) std::abort();
    volatile uint8_t sink = pcm->samples[pcm->size - 1];
    (void)sink;
    return 0;
}
