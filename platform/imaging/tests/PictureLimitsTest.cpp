// Pictures the layer cannot take: a file refused for its size names the size and the limit
// in every format, and memory that cannot be had for a load or a step leaves the picture,
// and the undo list, as they were.
#include "platform/core/Streams.h"
#include "platform/graphics/PictureMemory.h"
#include "platform/imaging/IEBitmap.h"
#include "platform/imaging/ImageEnIO.h"
#include "platform/imaging/ImageEnProc.h"
#include "platform/imaging/tests/ImageTestUtil.h"
#include "platform/testsupport/AddressSpaceLimit.h"

#include <gtest/gtest.h>

#include <zlib.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace picturelimits {

using Bytes = std::vector<uint8_t>;

void Put16LE(Bytes& b, uint32_t v) { b.push_back(uint8_t(v)), b.push_back(uint8_t(v >> 8)); }
void Put32LE(Bytes& b, uint32_t v) { Put16LE(b, v & 0xFFFF), Put16LE(b, v >> 16); }
void Put16BE(Bytes& b, uint32_t v) { b.push_back(uint8_t(v >> 8)), b.push_back(uint8_t(v)); }
void Put32BE(Bytes& b, uint32_t v) { Put16BE(b, v >> 16), Put16BE(b, v & 0xFFFF); }

void PngChunk(Bytes& out, const char* type, const Bytes& data) {
    Put32BE(out, uint32_t(data.size()));
    Bytes body(type, type + 4);
    body.insert(body.end(), data.begin(), data.end());
    out.insert(out.end(), body.begin(), body.end());
    Put32BE(out, uint32_t(crc32(0, body.data(), uInt(body.size()))));
}

// The header of an RGB picture and a few bytes of data: the size is all a reader sees first.
Bytes Png(uint32_t w, uint32_t h) {
    Bytes out{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Bytes ihdr;
    Put32BE(ihdr, w), Put32BE(ihdr, h);
    ihdr.insert(ihdr.end(), {8, 2, 0, 0, 0});
    PngChunk(out, "IHDR", ihdr);
    PngChunk(out, "IDAT", {0x78, 0x9C, 0x63, 0x00, 0x00, 0x00, 0x01, 0x00, 0x01});
    PngChunk(out, "IEND", {});
    return out;
}

Bytes Gif(uint32_t w, uint32_t h) {
    Bytes out{'G', 'I', 'F', '8', '9', 'a'};
    Put16LE(out, w), Put16LE(out, h);
    out.insert(out.end(), {0, 0, 0, ','});
    Put32LE(out, 0);
    Put16LE(out, w), Put16LE(out, h);
    out.insert(out.end(), {0, 2, 2, 0x44, 0x01, 0, ';'});
    return out;
}

Bytes Bmp(uint32_t w, uint32_t h) {
    Bytes out{'B', 'M'};
    Put32LE(out, 54), Put32LE(out, 0), Put32LE(out, 54);
    Put32LE(out, 40), Put32LE(out, w), Put32LE(out, h);
    Put16LE(out, 1), Put16LE(out, 24);
    for (int i = 0; i < 6; ++i) Put32LE(out, 0);
    return out;
}

Bytes Pcx(uint32_t w, uint32_t h) {
    Bytes out(128, 0);
    out[0] = 0x0A, out[1] = 5, out[2] = 1, out[3] = 8;
    out[8] = uint8_t(w - 1), out[9] = uint8_t((w - 1) >> 8);
    out[10] = uint8_t(h - 1), out[11] = uint8_t((h - 1) >> 8);
    out[65] = 3;
    out[66] = uint8_t(w), out[67] = uint8_t(w >> 8);
    out[68] = 1;
    out.insert(out.end(), 16, 0);
    return out;
}

Bytes Jpeg(uint32_t w, uint32_t h) {
    Bytes out{0xFF, 0xD8, 0xFF, 0xC0, 0, 17, 8};
    Put16BE(out, h), Put16BE(out, w);
    out.insert(out.end(), {3, 1, 0x22, 0, 2, 0x11, 0, 3, 0x11, 0});
    out.insert(out.end(), {0xFF, 0xDA, 0, 12, 3, 1, 0x00, 2, 0x00, 3, 0x00, 0, 63, 0});
    out.insert(out.end(), 64, 0);
    out.insert(out.end(), {0xFF, 0xD9});
    return out;
}

Bytes Tiff(uint32_t w, uint32_t h) {
    Bytes out{'I', 'I', 42, 0};
    Put32LE(out, 8);
    struct Entry {
        uint16_t tag, type;
        uint32_t count, value;
    } const entries[] = {{256, 4, 1, w},      {257, 4, 1, h},   {258, 3, 1, 8},       {259, 3, 1, 1}, {262, 3, 1, 1},
                         {273, 4, 1, 200},    {277, 3, 1, 1},   {278, 4, 1, h},       {279, 4, 1, 16}};
    Put16LE(out, uint16_t(std::size(entries)));
    for (const Entry& e : entries) {
        Put16LE(out, e.tag), Put16LE(out, e.type), Put32LE(out, e.count);
        if (e.type == 3) Put16LE(out, e.value), Put16LE(out, 0);
        else Put32LE(out, e.value);
    }
    Put32LE(out, 0);
    out.resize(216, 0);
    return out;
}

Bytes Tga(uint32_t w, uint32_t h) {
    Bytes out{0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    Put16LE(out, w), Put16LE(out, h);
    out.insert(out.end(), {24, 0});
    out.insert(out.end(), 64, 0);
    return out;
}

// Loads bytes as type into a view's picture that is there before.
struct Loaded {
    bool ok;
    TIELoadFailure failure;
    std::string error;
};
Loaded Load(const Bytes& bytes, TIOFileType type, TIEBitmap& into) {
    TMemoryStream stream;
    stream.Write(bytes.data(), int32_t(bytes.size()));
    stream.SetPosition(0);
    TImageEnIO io(&into);
    const bool ok = io.LoadFromStreamFormat(&stream, type);
    return {ok, io.LastFailure(), io.LastError().str()};
}

}  // namespace picturelimits
namespace pl = picturelimits;


TEST(PictureLimits, APictureTooLargeIsNamedWithItsSizeAndTheLimitInEveryFormat) {
    struct Case {
        const char* what;
        pl::Bytes bytes;
        TIOFileType type;
        const char* size;
    } const cases[] = {
        {"PNG", pl::Png(40000, 40000), ioPNG, "40000 x 40000"},
        {"PNG of the largest size", pl::Png(0x7FFFFFFF, 0x7FFFFFFF), ioPNG, "2147483647 x 2147483647"},
        {"GIF", pl::Gif(65535, 65535), ioGIF, "65535 x 65535"},
        {"BMP", pl::Bmp(40000, 40000), ioBMP, "40000 x 40000"},
        {"PCX", pl::Pcx(65535, 65535), ioPCX, "65535 x 65535"},
        {"JPEG", pl::Jpeg(65500, 65500), ioJPEG, "65500 x 65500"},
        {"TIFF", pl::Tiff(20000, 20000), ioTIFF, "20000 x 20000"},
        {"TGA", pl::Tga(65535, 65535), ioTGA, "65535 x 65535"},
    };
    for (const Case& c : cases) {
        TIEBitmap kept(3, 2);
        kept.Fill(0x0000FF);
        const pl::Loaded got = pl::Load(c.bytes, c.type, kept);
        EXPECT_FALSE(got.ok) << c.what;
        EXPECT_EQ(got.failure, ielfTooLarge) << c.what << ": " << got.error;
        EXPECT_EQ(got.error, "The picture is " + std::string(c.size) +
                                 " pixels, more than the limit of 268,435,456 pixels (16384 x 16384).")
            << c.what;
        EXPECT_EQ(kept.Width(), 3) << c.what;
    }
    TIEBitmap any;
    EXPECT_EQ(pl::Load(pl::Png(16, 16), ioPNG, any).failure, ielfData) << "a damaged picture of a good size";
}

TEST(PictureLimits, ALoadShortOfMemoryNamesThePictureAndKeepsTheOneBefore) {
    TIEBitmap picture;
    imgtest::MakePattern(picture, 400, 300, true);
    TMemoryStream png;
    TImageEnIO(&picture).SaveToStream(&png, ioPNG);
    const pl::Bytes bytes(static_cast<const uint8_t*>(png.Memory()), static_cast<const uint8_t*>(png.Memory()) + png.Size());

    TIEBitmap kept(3, 2);
    kept.Fill(0x00FF00);
    const TPictureMemoryBudget budget(100 * 1024);
    const pl::Loaded got = pl::Load(bytes, ioPNG, kept);
    EXPECT_FALSE(got.ok);
    EXPECT_EQ(got.failure, ielfMemory);
    EXPECT_NE(got.error.find("Not enough memory for a picture of 400 x 300 pixels"), std::string::npos) << got.error;
    ASSERT_EQ(kept.Width(), 3);
    EXPECT_EQ(kept.GetPixels(1, 1), (TRGB{0, 255, 0}));
}

// Each step asks for its picture before it writes one: refused, it changed nothing and left
// no undo step for a change that did not happen.
TEST(PictureLimits, AStepShortOfMemoryLeavesThePictureAndTheUndoList) {
    struct Case {
        const char* what;
        std::function<void(TImageEnProc&)> step;
    } const cases[] = {
        {"a quarter turn", [](TImageEnProc& p) { p.Rotate(90); }},
        {"a free turn", [](TImageEnProc& p) { p.Rotate(30, true, ierBicubic, 0); }},
        {"a turn cut back to the size", [](TImageEnProc& p) { p.RotateAndCrop(30); }},
        {"a resample", [](TImageEnProc& p) { p.Resample(500, 400, rfLanczos3); }},
        {"a larger canvas", [](TImageEnProc& p) { p.ImageResize(500, 400); }},
        {"a crop", [](TImageEnProc& p) { p.Crop(10, 10, 190, 140); }},
        {"a shadow that grows the canvas", [](TImageEnProc& p) { p.AddSoftShadow(8, 5, 5, true); }},
    };
    for (const Case& c : cases) {
        TIEBitmap bmp, before;
        imgtest::MakePattern(bmp, 200, 150, true);
        before.Assign(&bmp);
        TImageEnProc proc(nullptr);
        proc.SetAttachedIEBitmap(&bmp);
        proc.AutoUndo = true;
        proc.SetUndoLimit(5);
        proc.SaveUndo();
        const int steps = proc.UndoCount();
        bool raised = false;
        {
            // Smaller than any picture the steps make.
            const TPictureMemoryBudget budget(16 * 1024);
            try {
                c.step(proc);
            } catch (const EPictureMemory&) {
                raised = true;
            }
        }
        EXPECT_TRUE(raised) << c.what;
        EXPECT_TRUE(BitmapCompareXEx(&bmp, &before)) << c.what;
        EXPECT_EQ(proc.UndoCount(), steps) << c.what;
    }
}

// The view shows a large picture smaller through a smoothing filter: straight from its rows,
// without a copy of the whole picture first (which, short of memory, failed every paint).
TEST(PictureLimits, APictureShownSmallerNeedsNoCopyOfItself) {
    if (!testsupport::kAddressSpaceLimitsWork) GTEST_SKIP() << testsupport::kNoAddressSpaceLimits;
    EXPECT_EXIT(
        {
            TIEBitmap picture(8000, 8000);  // 192 MB
            picture.Fill(0x204080);
            TIEBitmap shown(640, 640);
            if (!testsupport::LimitAddressSpace(size_t(96) << 20)) std::exit(2);
            try {
                picture.StretchRectTo(&shown, 0, 0, 640, 640, 0, 0, 8000, 8000, rfLanczos3);
            } catch (const std::bad_alloc&) {
                std::exit(1);
            }
            std::exit(shown.GetPixels(320, 320) == TRGB{0x20, 0x40, 0x80} ? 0 : 3);
        },
        ::testing::ExitedWithCode(0), "");
}
