#include "platform/system/WavReader.h"

#include <cstring>

namespace {

uint16_t U16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }
uint32_t U32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }

constexpr uint16_t kTagPcm = 1;
constexpr uint16_t kTagFloat = 3;
constexpr uint16_t kTagExtensible = 0xFFFE;
// What follows the format tag in the sub-format GUID of an extensible header.
constexpr uint8_t kGuidTail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

struct Format {
    uint16_t tag = 0, channels = 0, blockAlign = 0, bits = 0;
    uint32_t rate = 0;
};

std::optional<Format> ReadFormat(const uint8_t* p, size_t size) {
    if (size < 16) return std::nullopt;
    Format f{U16(p), U16(p + 2), U16(p + 12), U16(p + 14), U32(p + 4)};
    if (f.tag == kTagExtensible) {
        if (size < 40 || std::memcmp(p + 26, kGuidTail, sizeof kGuidTail) != 0) return std::nullopt;
        f.tag = U16(p + 24);
    }
    return f;
}

std::optional<TWavSampleType> SampleType(const Format& f) {
    if (f.tag == kTagFloat) return f.bits == 32 ? std::optional(TWavSampleType::Float32) : std::nullopt;
    if (f.tag != kTagPcm) return std::nullopt;
    switch (f.bits) {
    case 8: return TWavSampleType::UInt8;
    case 16: return TWavSampleType::Int16;
    case 24: return TWavSampleType::Int24;
    case 32: return TWavSampleType::Int32;
    default: return std::nullopt;
    }
}

}  // namespace

bool LooksLikeWav(const uint8_t* bytes, size_t size) {
    return size >= 12 && std::memcmp(bytes, "RIFF", 4) == 0 && std::memcmp(bytes + 8, "WAVE", 4) == 0;
}

std::optional<TWavPcm> ReadWavPcm(const uint8_t* bytes, size_t size) {
    if (!LooksLikeWav(bytes, size)) return std::nullopt;
    std::optional<Format> format;
    const uint8_t* data = nullptr;
    size_t dataSize = 0;
    for (size_t at = 12; size - at >= 8;) {
        const uint8_t* head = bytes + at;
        const size_t claimed = U32(head + 4);
        const size_t left = size - at - 8;
        if (std::memcmp(head, "fmt ", 4) == 0 && !format) {
            if (claimed > left) return std::nullopt;
            if (!(format = ReadFormat(head + 8, claimed))) return std::nullopt;
        } else if (std::memcmp(head, "data", 4) == 0 && !data) {
            data = head + 8;
            dataSize = claimed < left ? claimed : left;
        }
        if (claimed >= left) break;
        at += 8 + claimed + (claimed & 1);
    }
    if (!format || !data) return std::nullopt;
    const std::optional<TWavSampleType> type = SampleType(*format);
    if (!type || format->channels == 0 || format->channels > kWavMaxChannels || format->rate == 0 ||
        format->rate > kWavMaxRate || format->blockAlign != format->channels * (format->bits / 8))
        return std::nullopt;
    TWavPcm pcm;
    pcm.type = *type;
    pcm.channels = format->channels;
    pcm.rate = format->rate;
    pcm.frameBytes = format->blockAlign;
    pcm.samples = data;
    pcm.size = dataSize - dataSize % pcm.frameBytes;
    if (pcm.size == 0) return std::nullopt;
    return pcm;
}
