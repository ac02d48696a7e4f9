#include "platform/system/WavReader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

void Put16(Bytes& b, unsigned v) { b.insert(b.end(), {uint8_t(v), uint8_t(v >> 8)}); }
void Put32(Bytes& b, uint32_t v) { b.insert(b.end(), {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)}); }

Bytes Chunk(const char* id, const Bytes& body, uint32_t claimed = UINT32_MAX) {
    Bytes b(id, id + 4);
    Put32(b, claimed == UINT32_MAX ? uint32_t(body.size()) : claimed);
    b.insert(b.end(), body.begin(), body.end());
    if (body.size() & 1) b.push_back(0);
    return b;
}

Bytes Fmt(unsigned tag, unsigned channels, uint32_t rate, unsigned bits, unsigned blockAlign = 0) {
    if (!blockAlign) blockAlign = channels * bits / 8;
    Bytes b;
    Put16(b, tag);
    Put16(b, channels);
    Put32(b, rate);
    Put32(b, rate * blockAlign);
    Put16(b, blockAlign);
    Put16(b, bits);
    return b;
}

// The extensible header with the sub-format's tag in the standard GUID.
Bytes FmtExtensible(unsigned subTag, unsigned channels, uint32_t rate, unsigned bits, bool standardGuid = true) {
    Bytes b = Fmt(0xFFFE, channels, rate, bits);
    Put16(b, 22);
    Put16(b, bits);
    Put32(b, 0);
    Put16(b, subTag);
    const uint8_t tail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
    b.insert(b.end(), tail, tail + 14);
    if (!standardGuid) b.back() ^= 1;
    return b;
}

Bytes Riff(const std::vector<Bytes>& chunks) {
    Bytes body{'W', 'A', 'V', 'E'};
    for (const Bytes& c : chunks) body.insert(body.end(), c.begin(), c.end());
    Bytes b{'R', 'I', 'F', 'F'};
    Put32(b, uint32_t(body.size()));
    b.insert(b.end(), body.begin(), body.end());
    return b;
}

Bytes Samples(size_t n) {
    Bytes b(n);
    for (size_t i = 0; i < n; ++i) b[i] = uint8_t(i * 7 + 1);
    return b;
}

TEST(WavReader, ReadsTheLayoutsTheServerPlaysAndRejectsTheRest)
{
    const Bytes s = Samples(48);
    Bytes truncatedData = Riff({Chunk("fmt ", Fmt(1, 2, 44100, 16)), Chunk("data", s, 4000)});
    Bytes cutInFmt = Riff({Chunk("fmt ", Fmt(1, 1, 8000, 16))});
    cutInFmt.resize(12 + 8 + 10);
    Bytes cutInSamples = Riff({Chunk("fmt ", Fmt(1, 2, 8000, 16)), Chunk("data", Samples(40))});
    cutInSamples.resize(cutInSamples.size() - 7);  // 33 bytes: 8 whole frames
    const struct {
        const char* what;
        Bytes bytes;
        bool good;
        TWavSampleType type = TWavSampleType::Int16;
        unsigned channels = 0, rate = 0;
        size_t size = 0;  // of the samples played
    } cases[] = {
        {"16-bit mono", Riff({Chunk("fmt ", Fmt(1, 1, 8000, 16)), Chunk("data", s)}), true, TWavSampleType::Int16, 1, 8000, 48},
        {"8-bit stereo", Riff({Chunk("fmt ", Fmt(1, 2, 22050, 8)), Chunk("data", s)}), true, TWavSampleType::UInt8, 2, 22050, 48},
        {"24-bit six channels", Riff({Chunk("fmt ", Fmt(1, 6, 96000, 24)), Chunk("data", Samples(36))}), true, TWavSampleType::Int24, 6, 96000, 36},
        {"32-bit integer", Riff({Chunk("fmt ", Fmt(1, 2, 48000, 32)), Chunk("data", s)}), true, TWavSampleType::Int32, 2, 48000, 48},
        {"32-bit float", Riff({Chunk("fmt ", Fmt(3, 1, 11025, 32)), Chunk("data", s)}), true, TWavSampleType::Float32, 1, 11025, 48},
        {"extensible float", Riff({Chunk("fmt ", FmtExtensible(3, 4, 48000, 32)), Chunk("data", s)}), true, TWavSampleType::Float32, 4, 48000, 48},
        {"extensible 16-bit", Riff({Chunk("fmt ", FmtExtensible(1, 2, 44100, 16)), Chunk("data", s)}), true, TWavSampleType::Int16, 2, 44100, 48},
        {"data before fmt, other chunks around", Riff({Chunk("LIST", Bytes(5, 'x')), Chunk("data", s), Chunk("fact", Bytes(4)), Chunk("fmt ", Fmt(1, 1, 8000, 16))}), true, TWavSampleType::Int16, 1, 8000, 48},
        {"a part frame at the end is left out", Riff({Chunk("fmt ", Fmt(1, 2, 8000, 16)), Chunk("data", Samples(47))}), true, TWavSampleType::Int16, 2, 8000, 44},
        {"data claims more than is there", truncatedData, true, TWavSampleType::Int16, 2, 44100, 48},
        {"cut inside the samples", cutInSamples, true, TWavSampleType::Int16, 2, 8000, 32},
        {"empty", {}, false},
        {"not RIFF", Bytes{'R', 'I', 'F', 'X', 0, 0, 0, 0, 'W', 'A', 'V', 'E'}, false},
        {"RIFF but AVI", [] { Bytes b = Riff({}); b[8] = 'A'; return b; }(), false},
        {"only the RIFF header", Riff({}), false},
        {"cut inside fmt", cutInFmt, false},
        {"fmt too short", Riff({Chunk("fmt ", Bytes(14)), Chunk("data", s)}), false},
        {"no data", Riff({Chunk("fmt ", Fmt(1, 1, 8000, 16))}), false},
        {"no fmt", Riff({Chunk("data", s)}), false},
        {"no whole frame", Riff({Chunk("fmt ", Fmt(1, 2, 8000, 24)), Chunk("data", Samples(5))}), false},
        {"ADPCM", Riff({Chunk("fmt ", Fmt(2, 1, 8000, 4, 256)), Chunk("data", s)}), false},
        {"mu-law", Riff({Chunk("fmt ", Fmt(7, 1, 8000, 8)), Chunk("data", s)}), false},
        {"64-bit float", Riff({Chunk("fmt ", Fmt(3, 1, 8000, 64)), Chunk("data", s)}), false},
        {"12-bit", Riff({Chunk("fmt ", Fmt(1, 1, 8000, 12, 2)), Chunk("data", s)}), false},
        {"block size not channels times sample", Riff({Chunk("fmt ", Fmt(1, 2, 8000, 16, 6)), Chunk("data", s)}), false},
        {"no channels", Riff({Chunk("fmt ", Fmt(1, 0, 8000, 16, 2)), Chunk("data", s)}), false},
        {"too many channels", Riff({Chunk("fmt ", Fmt(1, 33, 8000, 8)), Chunk("data", Samples(66))}), false},
        {"rate zero", Riff({Chunk("fmt ", Fmt(1, 1, 0, 16)), Chunk("data", s)}), false},
        {"rate too high", Riff({Chunk("fmt ", Fmt(1, 1, 400000, 16)), Chunk("data", s)}), false},
        {"extensible, foreign GUID", Riff({Chunk("fmt ", FmtExtensible(1, 2, 44100, 16, false)), Chunk("data", s)}), false},
        {"extensible, header too short", Riff({Chunk("fmt ", Fmt(0xFFFE, 2, 44100, 16)), Chunk("data", s)}), false},
        {"chunk length past the end hides fmt", Riff({Chunk("junk", Bytes(4), 0xFFFFFFF0), Chunk("fmt ", Fmt(1, 1, 8000, 16)), Chunk("data", s)}), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<TWavPcm> pcm = ReadWavPcm(c.bytes.data(), c.bytes.size());
        ASSERT_EQ(pcm.has_value(), c.good);
        if (!pcm) continue;
        EXPECT_EQ(pcm->type, c.type);
        EXPECT_EQ(pcm->channels, c.channels);
        EXPECT_EQ(pcm->rate, c.rate);
        EXPECT_EQ(pcm->size, c.size);
        EXPECT_EQ(pcm->size % pcm->frameBytes, 0u);
        ASSERT_GE(pcm->samples, c.bytes.data());
        ASSERT_LE(pcm->samples + pcm->size, c.bytes.data() + c.bytes.size());
        EXPECT_EQ(pcm->samples[0], 1) << "the samples start at the data chunk's first byte";
    }
}

}  // namespace
