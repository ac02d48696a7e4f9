#include "capturectl/CaptureSound.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

constexpr uint32_t kRate = 22050;

void Put16(TSoundData& out, uint16_t v) {
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}
void Put32(TSoundData& out, uint32_t v) {
    Put16(out, uint16_t(v));
    Put16(out, uint16_t(v >> 16));
}
void PutTag(TSoundData& out, const char* tag) {
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(tag[i]));  // byte by byte: GCC 12 misreads a range insert
}

// The shutter opening and closing: a loud click, a quieter one 70 ms later.
std::vector<int16_t> ShutterSamples() {
    std::vector<int16_t> samples(kRate * 160 / 1000);
    uint32_t noise = 0x1234567u;  // fixed seed: the same sound on every run
    const struct {
        double start, level, decayMs;
    } clicks[] = {{0.0, 0.9, 9.0}, {0.070, 0.55, 14.0}};
    for (size_t i = 0; i < samples.size(); ++i) {
        const double t = double(i) / kRate;
        noise = noise * 1664525u + 1013904223u;
        const double white = double(int32_t(noise >> 8) - (1 << 23)) / double(1 << 23);
        double v = 0;
        for (const auto& c : clicks)
            if (t >= c.start) v += c.level * white * std::exp(-(t - c.start) * 1000.0 / c.decayMs);
        samples[i] = int16_t(std::lround(std::clamp(v, -1.0, 1.0) * 32000.0));
    }
    return samples;
}

// A short rising blip: two tones of 40 ms each, softly faded in and out.
std::vector<int16_t> ClipSamples() {
    std::vector<int16_t> samples(kRate * 80 / 1000);
    const double pi = std::acos(-1.0);
    for (size_t i = 0; i < samples.size(); ++i) {
        const double t = double(i) / kRate;
        const double freq = t < 0.040 ? 1320.0 : 1760.0;
        const double edge = std::min({1.0, t / 0.005, (0.080 - t) / 0.010});
        samples[i] = int16_t(std::lround(0.45 * std::max(edge, 0.0) * std::sin(2 * pi * freq * t) * 32000.0));
    }
    return samples;
}

TSoundData MakeWav(const std::vector<int16_t>& samples) {
    const uint32_t dataBytes = uint32_t(samples.size() * 2);
    TSoundData out;
    out.reserve(44 + dataBytes);
    PutTag(out, "RIFF");
    Put32(out, 36 + dataBytes);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    Put32(out, 16);
    Put16(out, 1);  // PCM
    Put16(out, 1);  // mono
    Put32(out, kRate);
    Put32(out, kRate * 2);
    Put16(out, 2);
    Put16(out, 16);
    PutTag(out, "data");
    Put32(out, dataBytes);
    for (int16_t s : samples) Put16(out, uint16_t(s));
    return out;
}

}  // namespace

const TSoundData& BuiltInCaptureSound() {
    static const TSoundData wav = MakeWav(ShutterSamples());
    return wav;
}

const TSoundData& BuiltInClipboardSound() {
    static const TSoundData wav = MakeWav(ClipSamples());
    return wav;
}
