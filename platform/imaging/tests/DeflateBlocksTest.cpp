// The walk over a deflate stream's blocks must find where the final block starts and ends
// in whatever libdeflate writes (stored, fixed and dynamic blocks, one or many), and must
// refuse a cut or damaged stream rather than read past it.
#include "platform/imaging/codecs/DeflateBlocks.h"

#include <gtest/gtest.h>
#include <libdeflate.h>

#include <random>
#include <string>
#include <vector>

namespace {

std::vector<uint8_t> Deflate(const std::vector<uint8_t>& in, int level)
{
    libdeflate_compressor* c = libdeflate_alloc_compressor(level);
    std::vector<uint8_t> out(libdeflate_deflate_compress_bound(c, in.size()));
    out.resize(libdeflate_deflate_compress(c, in.data(), in.size(), out.data(), out.size()));
    libdeflate_free_compressor(c);
    return out;
}

bool Bit(const std::vector<uint8_t>& data, size_t bit) { return (data[bit / 8] >> (bit % 8)) & 1; }

TEST(DeflateBlocks, FindsTheFinalBlockOfEveryKindOfStream)
{
    std::mt19937 rng(3);
    std::vector<uint8_t> noise(300000), text, empty;
    for (uint8_t& b : noise) b = uint8_t(rng());
    const std::string words = "the screenshot of a window is saved to a file in the folder ";
    while (text.size() < 900000) text.insert(text.end(), words.begin(), words.end() - int(rng() % 7));
    struct Case {
        const char* name;
        const std::vector<uint8_t>& data;
        int level;
    } cases[] = {
        {"empty", empty, 6},  {"noise stored", noise, 1}, {"noise", noise, 12},
        {"text fast", text, 1}, {"text", text, 6},          {"text thorough", text, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " level " + std::to_string(c.level));
        const std::vector<uint8_t> stream = Deflate(c.data, c.level);
        ASSERT_FALSE(stream.empty());
        size_t finalBit = 0, endBit = 0;
        ASSERT_TRUE(deflateblocks::FindFinalBlock(stream.data(), stream.size(), finalBit, endBit));
        EXPECT_TRUE(Bit(stream, finalBit)) << "the final flag";
        EXPECT_LT(finalBit, endBit);
        EXPECT_EQ((endBit + 7) / 8, stream.size()) << "the stream ends in its last byte";
        // Cut short, the walk runs out of bits.
        EXPECT_FALSE(deflateblocks::FindFinalBlock(stream.data(), stream.size() / 2, finalBit, endBit));
    }
}

TEST(DeflateBlocks, DamagedDataEndsTheWalkWithoutReadingPastIt)
{
    std::mt19937 rng(9);
    for (int i = 0; i < 2000; ++i) {
        std::vector<uint8_t> junk(1 + rng() % 300);
        for (uint8_t& b : junk) b = uint8_t(rng());
        size_t finalBit = 0, endBit = 0;
        if (deflateblocks::FindFinalBlock(junk.data(), junk.size(), finalBit, endBit)) {
            EXPECT_LE(endBit, junk.size() * 8);
        }
    }
}

}  // namespace
