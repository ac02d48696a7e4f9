// The PNG writer filters, deflates and frames the chunks by itself: whatever the layout,
// filter, level and size, libpng must decode its files to exactly the pixels saved.
#include "platform/core/Streams.h"
#include "platform/imaging/ImageEnIO.h"
#include "platform/imaging/tests/ImageTestUtil.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <functional>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

uint32_t Get32(const uint8_t* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }

// What the file holds, read without libpng: chunk types in order (CRCs checked) and the
// filter type of every row.
struct PngLayout {
    std::vector<std::string> chunks;
    std::vector<int> filters;
};

PngLayout Inspect(const std::vector<uint8_t>& file)
{
    PngLayout out;
    std::vector<uint8_t> idat;
    uint32_t w = 0, h = 0, depth = 0, samples = 0;
    for (size_t at = 8; at + 12 <= file.size();) {
        uint32_t n = Get32(&file[at]);
        EXPECT_LE(at + 12 + n, file.size());
        if (at + 12 + n > file.size()) break;
        const uint8_t* type = &file[at + 4];
        const uint8_t* data = type + 4;
        EXPECT_EQ(Get32(data + n), uint32_t(crc32(crc32(0, type, 4), data, n))) << "chunk at " << at;
        out.chunks.emplace_back(reinterpret_cast<const char*>(type), 4);
        if (out.chunks.back() == "IHDR") {
            w = Get32(data);
            h = Get32(data + 4);
            depth = data[8];
            samples = data[9] == 6 ? 4 : data[9] == 2 ? 3 : data[9] == 4 ? 2 : 1;
        }
        if (out.chunks.back() == "IDAT") idat.insert(idat.end(), data, data + n);
        at += 12 + n;
    }
    size_t rowBytes = (size_t(w) * samples * depth + 7) / 8;
    std::vector<uint8_t> raw(h * (rowBytes + 1));
    uLongf rawSize = uLongf(raw.size());
    EXPECT_EQ(uncompress(raw.data(), &rawSize, idat.data(), uLong(idat.size())), Z_OK);
    EXPECT_EQ(rawSize, raw.size());
    for (uint32_t y = 0; y < h && rawSize == raw.size(); ++y) out.filters.push_back(raw[y * (rowBytes + 1)]);
    return out;
}

std::vector<uint8_t> SaveToBytes(TImageEnIO& io)
{
    TMemoryStream s;
    io.SaveToStream(&s, ioPNG);
    std::vector<uint8_t> bytes(size_t(s.Size()));
    s.SetPosition(0);
    s.ReadBuffer(bytes.data(), int32_t(bytes.size()));
    return bytes;
}

// Loads the file through libpng and compares every pixel and alpha value with the source.
void ExpectDecodesTo(const std::vector<uint8_t>& bytes, const TIEBitmap& expected, bool alpha)
{
    TMemoryStream s;
    s.WriteBuffer(bytes.data(), int32_t(bytes.size()));
    s.SetPosition(0);
    TIEBitmap back;
    TImageEnIO in(&back);
    ASSERT_TRUE(in.LoadFromStreamFormat(&s, ioPNG)) << in.LastError();
    EXPECT_EQ(s.Position(), s.Size());
    EXPECT_EQ(back.HasAlphaChannel(), alpha);
    EXPECT_EQ(imgtest::MaxDifference(back, expected, alpha), 0);
}

// Pictures that lead the writer to different filters. Channel values come from
// colour(x, y, channel); grey layouts get equal channels, so that grey is exact.
using Colour = std::function<uint8_t(int x, int y, int channel)>;

struct Picture {
    const char* name;
    Colour colour;
};

uint8_t Noise(int x, int y, int c) { return uint8_t((uint32_t(x) * 2654435761u ^ uint32_t(y) * 40503u ^ uint32_t(c) * 97u) >> 5); }

const Picture kPictures[] = {
    {"noise", Noise},
    {"stripes", [](int x, int, int c) { return Noise(x, 0, c); }},  // equal rows: Up
    {"bands", [](int, int y, int c) { return uint8_t(y * 40 + c); }},  // equal columns: Sub
    {"ramp", [](int x, int y, int c) { return uint8_t(x * 3 + y * 5 + c + (Noise(x, y, c) & 3)); }},
    {"smooth", [](int x, int y, int c) { return uint8_t((x * x + y * y) / 9 + c * 16); }},
};

struct Layout {
    const char* name;
    int samples, bits;
    bool alpha;
};

const Layout kLayouts[] = {
    {"rgb", 3, 8, false}, {"rgba", 3, 8, true}, {"grey", 1, 8, false}, {"grey_alpha", 1, 8, true}, {"bilevel", 1, 1, false},
};

void Paint(TIEBitmap& b, int w, int h, const Layout& layout, const Colour& colour, TIEPixelFormat pf = ie24RGB)
{
    b.Allocate(w, h, pf);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            TRGB p{colour(x, y, 2), colour(x, y, 1), colour(x, y, 0)};
            if (layout.samples == 1 || pf == ie8g) p.g = p.b = p.r;
            if (layout.bits == 1) p.r = p.g = p.b = p.r >= 128 ? 255 : 0;
            b.SetPixels(x, y, p);
            if (layout.alpha) b.SetAlpha(x, y, uint8_t(colour(y, x, 3) | 1));  // never all opaque
        }
}

TEST(PngWriter, EveryLayoutAndFilterDecodesExactly)
{
    const std::pair<int, int> sizes[] = {{1, 1}, {7, 9}, {9, 7}, {33, 33}, {1, 33}, {33, 1}};
    for (const Layout& layout : kLayouts) {
        std::set<int> filters;
        for (const Picture& picture : kPictures)
            for (auto [w, h] : sizes)
                for (TIEPixelFormat pf : {ie24RGB, ie8g}) {
                    if (pf == ie8g && layout.alpha) continue;
                    SCOPED_TRACE(std::string(layout.name) + " " + picture.name + " " + std::to_string(w) + "x" +
                                 std::to_string(h) + (pf == ie8g ? " from grey" : ""));
                    TIEBitmap b;
                    Paint(b, w, h, layout, picture.colour, pf);
                    TImageEnIO io(&b);
                    io.Params.SamplesPerPixel = layout.samples;
                    io.Params.BitsPerSample = layout.bits;
                    io.Params.PNG_Compression = 4;
                    std::vector<uint8_t> bytes = SaveToBytes(io);
                    PngLayout file = Inspect(bytes);
                    ASSERT_EQ(file.filters.size(), size_t(h));
                    filters.insert(file.filters.begin(), file.filters.end());
                    ExpectDecodesTo(bytes, b, layout.alpha);
                }
        // A filter that no picture chose is not tested here: pictures must be added then.
        if (layout.bits == 1) EXPECT_EQ(filters, std::set<int>({0})) << layout.name;
        else EXPECT_EQ(filters, std::set<int>({0, 1, 2, 3, 4})) << layout.name;
    }
}

TEST(PngWriter, EveryLevelDecodesExactly)
{
    for (const Picture& picture : kPictures)
        for (int level = 0; level <= 9; ++level) {
            SCOPED_TRACE(std::string(picture.name) + " level " + std::to_string(level));
            TIEBitmap b;
            Paint(b, 33, 40, kLayouts[1], picture.colour);
            TImageEnIO io(&b);
            io.Params.PNG_Compression = level;
            std::vector<uint8_t> bytes = SaveToBytes(io);
            PngLayout file = Inspect(bytes);
            if (level == 0) {
                EXPECT_EQ(std::set<int>(file.filters.begin(), file.filters.end()), std::set<int>({0}));
            }
            ExpectDecodesTo(bytes, b, true);
        }
}

// Compressed data beyond one IDAT chunk is split over several, in order, with text and
// resolution ahead of them.
TEST(PngWriter, LargeImageSpansSeveralDataChunks)
{
    TIEBitmap b(1024, 768);
    std::mt19937 rng(11);
    for (int y = 0; y < b.Height(); ++y) {
        uint8_t* row = b.Scanline(y);
        for (int i = 0; i < b.Width() * 3; ++i) row[i] = uint8_t(rng());
    }
    TImageEnIO io(&b);
    io.Params.PNG_Compression = 1;
    io.Params.DPIX = io.Params.DPIY = 96;
    io.Params.PNG_TextKeys.Add("Description");
    io.Params.PNG_TextValues.Add("noise");
    std::vector<uint8_t> bytes = SaveToBytes(io);
    PngLayout file = Inspect(bytes);
    std::vector<std::string> expected = {"IHDR", "pHYs", "tEXt"};
    size_t idats = file.chunks.size() - expected.size() - 1;
    EXPECT_GE(idats, 3u);
    expected.insert(expected.end(), idats, "IDAT");
    expected.push_back("IEND");
    EXPECT_EQ(file.chunks, expected);
    ExpectDecodesTo(bytes, b, false);
}

// A large picture is deflated in pieces on several threads and joined into one zlib stream:
// zlib and libpng must read every join, whatever blocks the pieces ended with (stored ones for
// noise at level 1, Huffman ones otherwise) and however many rows each got.
TEST(PngWriter, PiecesJoinIntoOneStream)
{
    struct Case {
        const char* picture;
        Colour colour;
        Layout layout;
        int w, h, level;
    };
    const Colour screen = [](int x, int y, int c) {
        return uint8_t(y < 30 ? 60 : (y / 14) % 3 == 1 && (x / 7) % 5 ? 30 + c : 240 - (x % 64) / 8);
    };
    const Case cases[] = {
        {"noise", Noise, kLayouts[0], 1100, 1001, 1},   {"noise", Noise, kLayouts[0], 1100, 1001, 4},
        {"smooth", kPictures[4].colour, kLayouts[0], 1920, 1080, 4},
        {"ramp", kPictures[3].colour, kLayouts[1], 1500, 701, 9},
        {"screen", screen, kLayouts[0], 1920, 1080, 4}, {"screen", screen, kLayouts[2], 3001, 1003, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.picture) + " " + c.layout.name + " level " + std::to_string(c.level));
        TIEBitmap b;
        Paint(b, c.w, c.h, c.layout, c.colour);
        TImageEnIO io(&b);
        io.Params.SamplesPerPixel = c.layout.samples;
        io.Params.BitsPerSample = c.layout.bits;
        io.Params.PNG_Compression = c.level;
        std::vector<uint8_t> bytes = SaveToBytes(io);
        EXPECT_EQ(Inspect(bytes).filters.size(), size_t(c.h));
        ExpectDecodesTo(bytes, b, c.layout.alpha);
    }
}

// Keywords are Latin-1 printable characters with single inner spaces; what cannot become
// one is left out rather than failing the save.
TEST(PngWriter, KeywordsAreMadeValid)
{
    TIEBitmap b(3, 3);
    TImageEnIO io(&b);
    const char* keys[] = {"  Two   words ", "\t\n", "", "Tab\there"};
    for (const char* k : keys) {
        io.Params.PNG_TextKeys.Add(k);
        io.Params.PNG_TextValues.Add("v");
    }
    std::vector<uint8_t> bytes = SaveToBytes(io);
    TMemoryStream s;
    s.WriteBuffer(bytes.data(), int32_t(bytes.size()));
    s.SetPosition(0);
    TImageEnIO in;
    ASSERT_TRUE(in.LoadFromStreamFormat(&s, ioPNG)) << in.LastError();
    ASSERT_EQ(in.Params.PNG_TextKeys.Count(), 2);
    EXPECT_EQ(in.Params.PNG_TextKeys[0], "Two words");
    EXPECT_EQ(in.Params.PNG_TextKeys[1], "Tab here");
}

}  // namespace
