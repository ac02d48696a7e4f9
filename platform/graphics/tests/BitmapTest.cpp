#include "platform/graphics/Bitmap.h"
#include "platform/graphics/BmpFile.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/qt/GraphicsQt.h"

#include "platform/core/Streams.h"

#include <gtest/gtest.h>

#include <QPainter>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <utility>

namespace {

struct FormatCase {
    TPixelFormat format;
    int bits;
};

const FormatCase kFormats[] = {{pf1bit, 1}, {pf4bit, 4},   {pf8bit, 8},   {pf15bit, 16},
                               {pf16bit, 16}, {pf24bit, 24}, {pf32bit, 32}};
const int kOddSizes[] = {1, 7, 9, 33};

void PrintTo(const FormatCase& fc, std::ostream* os) { *os << fc.bits << " bits (format " << int(fc.format) << ")"; }

// A colour that every format holds exactly.
TColor Representable(TPixelFormat f, int x, int y) {
    const bool on = ((x * 3 + y * 5) % 7) < 3;
    switch (f) {
    case pf1bit: return on ? clWhite : clBlack;
    case pf4bit: return on ? clTeal : clYellow;
    case pf8bit: return TColor(RGB(uint8_t(x * 7 + y), uint8_t(x * 7 + y), uint8_t(x * 7 + y)));
    case pf15bit:
    case pf16bit: return TColor(RGB(uint8_t((x & 31) << 3 | (x & 31) >> 2), 0, uint8_t((y & 31) << 3 | (y & 31) >> 2)));
    default: return TColor(RGB(uint8_t(x * 7), uint8_t(y * 5), uint8_t(x + y)));
    }
}

void Fill(TBitmap& b) {
    for (int y = 0; y < b.Height(); ++y)
        for (int x = 0; x < b.Width(); ++x) b.SetPixel(x, y, Representable(b.PixelFormat(), x, y));
}

::testing::AssertionResult SamePixels(const TBitmap& a, const TBitmap& b) {
    if (a.Width() != b.Width() || a.Height() != b.Height())
        return ::testing::AssertionFailure() << "sizes differ";
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x)
            if (a.GetPixel(x, y) != b.GetPixel(x, y))
                return ::testing::AssertionFailure() << "pixel " << x << "," << y << ": " << std::hex << a.GetPixel(x, y)
                                                     << " vs " << b.GetPixel(x, y);
    return ::testing::AssertionSuccess();
}

}  // namespace

// Each format at the odd widths where stride faults show.
class BitmapFormats : public ::testing::TestWithParam<FormatCase> {};

TEST_P(BitmapFormats, RowsHaveTheDwordAlignedStrideAndKeepTheirPixels) {
    const FormatCase fc = GetParam();
    for (int w : kOddSizes) {
        SCOPED_TRACE(w);
        const int h = w == 1 ? 3 : w;
        TBitmap b(w, h, fc.format);
        EXPECT_EQ(b.Stride(), ((w * fc.bits + 31) / 32) * 4);
        EXPECT_EQ(b.ScanLine(1) - b.ScanLine(0), b.Stride());
        EXPECT_EQ(b.ScanLine(h - 1) - b.Bits(), ptrdiff_t(b.Stride()) * (h - 1));
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) ASSERT_EQ(b.GetPixel(x, y), clBlack) << "new pixels are black";
        Fill(b);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) ASSERT_EQ(b.GetPixel(x, y), Representable(fc.format, x, y)) << x << "," << y;
        EXPECT_THROW(b.ScanLine(h), EInvalidGraphicOperation);
        EXPECT_THROW(b.ScanLine(-1), EInvalidGraphicOperation);
    }
}

TEST_P(BitmapFormats, BmpFilesRoundTrip) {
    const FormatCase fc = GetParam();
    for (int w : kOddSizes) {
        SCOPED_TRACE(w);
        TBitmap b(w, w + 2, fc.format);
        Fill(b);
        TMemoryStream stream;
        b.SaveToStream(&stream);
        stream.SetPosition(0);
        TBitmap loaded;
        loaded.LoadFromStream(&stream);
        EXPECT_EQ(loaded.PixelFormat(), fc.format);
        EXPECT_TRUE(SamePixels(b, loaded));
        EXPECT_EQ(std::memcmp(loaded.Bits(), b.Bits(), size_t(b.Stride()) * b.Height()), 0) << "padding stays zero";
    }
}

TEST_P(BitmapFormats, ConvertingTo32BitsKeepsColours) {
    const FormatCase fc = GetParam();
    for (int w : kOddSizes) {
        SCOPED_TRACE(w);
        TBitmap b(w, 5, fc.format);
        Fill(b);
        TBitmap wide;
        wide.Assign(&b);
        wide.SetPixelFormat(pf32bit);
        EXPECT_TRUE(SamePixels(b, wide));
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < w; ++x) EXPECT_EQ(wide.ScanLine(y)[4 * x + 3], 0) << "the fourth byte starts at 0";
        wide.SetPixelFormat(fc.format);
        EXPECT_TRUE(SamePixels(b, wide));
    }
}

INSTANTIATE_TEST_SUITE_P(Graphics, BitmapFormats, ::testing::ValuesIn(kFormats), [](const auto& info) {
    return "format" + std::to_string(int(info.param.format));
});

TEST(Bitmap, BytesAreBlueGreenRedInMemory) {
    TBitmap b24(7, 2, pf24bit);
    b24.SetPixel(6, 1, TColor(RGB(0x11, 0x22, 0x33)));
    const uint8_t* p = b24.ScanLine(1) + 18;
    EXPECT_EQ(p[0], 0x33);
    EXPECT_EQ(p[1], 0x22);
    EXPECT_EQ(p[2], 0x11);

    TBitmap b32(9, 2, pf32bit);
    b32.ScanLine(0)[4 * 8 + 3] = 0x7F;  // the fourth byte is data
    b32.SetPixel(8, 0, TColor(RGB(0x11, 0x22, 0x33)));
    const uint8_t* q = b32.ScanLine(0) + 32;
    EXPECT_EQ(q[0], 0x33);
    EXPECT_EQ(q[1], 0x22);
    EXPECT_EQ(q[2], 0x11);
    EXPECT_EQ(q[3], 0x7F);
    EXPECT_EQ(b32.GetPixel(8, 0), TColor(RGB(0x11, 0x22, 0x33)));
}

TEST(Bitmap, ResizingKeepsTheTopLeftAndBlackensNewPixels) {
    TBitmap b(3, 3, pf24bit);
    b.SetPixel(2, 2, clRed);
    b.SetPixel(0, 0, clLime);
    b.SetSize(5, 4);
    EXPECT_EQ(b.GetPixel(2, 2), clRed);
    EXPECT_EQ(b.GetPixel(0, 0), clLime);
    EXPECT_EQ(b.GetPixel(4, 3), clBlack);
    b.SetWidth(1);
    EXPECT_EQ(b.Width(), 1);
    EXPECT_EQ(b.GetPixel(0, 0), clLime);
    b.SetSize(-4, 2);
    EXPECT_TRUE(b.Empty());
    EXPECT_EQ(b.GetPixel(0, 0), -1);
}

// Screen-sized buffers are kept for the next bitmap (a capture empties and refills its
// bitmap on every grab); whoever gets one still sees black, never the last picture.
TEST(Bitmap, ReusedBuffersReadBlack) {
    struct Case {
        int width, height;
        TPixelFormat format;
    };
    for (const Case c : {Case{1025, 301, pf32bit}, Case{1283, 411, pf24bit}, Case{1921, 1081, pf32bit}}) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        const size_t bytes = size_t(TBitmap::BytesPerScanline(c.width, TBitmap::BitsPerPixel(c.format))) * c.height;
        const std::string black(bytes, '\0');
        auto isBlack = [&](const TBitmap& b) { return std::memcmp(b.Bits(), black.data(), bytes) == 0; };

        TBitmap a(c.width, c.height, c.format);
        const uint8_t* storage = a.Bits();
        std::memset(a.Bits(), 0xAB, bytes);
        a.SetSize(0, 0);
        a.SetSize(c.width, c.height);
        EXPECT_EQ(a.Bits(), storage) << "emptied and sized again, the bitmap keeps its buffer";
        EXPECT_TRUE(isBlack(a));

        std::memset(a.Bits(), 0xCD, bytes);
        a.SetSize(0, 0);
        a.SetSizeUncleared(c.width, c.height);
        EXPECT_EQ(a.Bits(), storage);
        std::memset(a.Bits(), 0x5A, bytes);

        {
            TBitmap gone(c.width, c.height, c.format);
            std::memset(gone.Bits(), 0xEF, bytes);
        }
        TBitmap fresh(c.width, c.height, c.format);
        EXPECT_TRUE(isBlack(fresh)) << "a new bitmap in a freed one's buffer";
        TBitmap copy;
        copy.Assign(&a);
        EXPECT_EQ(std::memcmp(copy.Bits(), a.Bits(), bytes), 0);
        copy.SetSize(c.width + 7, c.height + 1);
        EXPECT_EQ(copy.PixelRGB(c.width + 3, 0), 0u);
        EXPECT_EQ(copy.PixelRGB(0, c.height), 0u);
        EXPECT_EQ(copy.PixelRGB(c.width - 1, c.height - 1), a.PixelRGB(c.width - 1, c.height - 1));
    }
}

// Between captures no screen-sized memory waits for long: a kept buffer nobody took goes back
// to the system after the idle period.
TEST(Bitmap, KeptBuffersGoBackToTheSystemAfterTheIdlePeriod) {
    using namespace std::chrono_literals;
    SetSpareIdlePeriod(1h);
    constexpr int w = 1601, h = 901;
    { TBitmap gone(w, h, pf32bit); }
    EXPECT_GE(KeptSpareBytes(), size_t(TBitmap::BytesPerScanline(w, 32)) * h) << "kept for the next bitmap";
    SetSpareIdlePeriod(20ms);
    for (int i = 0; i < 500 && KeptSpareBytes() > 0; ++i) std::this_thread::sleep_for(10ms);
    EXPECT_EQ(KeptSpareBytes(), 0u);
    SetSpareIdlePeriod(2s);
}

TEST(Bitmap, PixelsLetGoForIdlenessSkipTheWait) {
    using namespace std::chrono_literals;
    auto drain = [] {
        SetSpareIdlePeriod(0ms);
        for (int i = 0; i < 500 && KeptSpareBytes() > 0; ++i) std::this_thread::sleep_for(10ms);
    };
    drain();
    SetSpareIdlePeriod(1h);
    const size_t before = KeptSpareBytes();
    {
        TBitmap gone(1601, 903, pf32bit);
        TPixelsToSystem direct;
        gone.SetSize(0, 0);
    }
    EXPECT_EQ(KeptSpareBytes(), before) << "nothing waits for a taker";
    { TBitmap kept(1601, 903, pf32bit); }
    EXPECT_GT(KeptSpareBytes(), before) << "without it the buffer waits as before";
    drain();
    SetSpareIdlePeriod(2s);
}

// Window images take the memory a freed screen-sized bitmap left and leave it for the
// next bitmap: no fresh memory to fault in for every overlay.
TEST(Bitmap, KeptImagesShareTheFreedBuffers) {
    constexpr int w = 1531, h = 907;  // a size no other test leaves behind
    TBitmap a(w, h, pf32bit);
    const uint8_t* buffer = std::as_const(a).Bits();
    a.SetSize(0, 0);
    {
        QImage image = KeptImage(w, h, QImage::Format_RGB32);
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.constBits(), buffer);
        EXPECT_EQ(image.bytesPerLine(), TBitmap::BytesPerScanline(w, 32));
        image.fill(Qt::red);
        QImage copy = image;  // the buffer goes back with the last copy
        image = QImage();
    }
    TBitmap b(w, h, pf32bit);
    EXPECT_EQ(std::as_const(b).Bits(), buffer);
    EXPECT_EQ(b.PixelRGB(w - 1, h - 1), 0u) << "a bitmap in a kept buffer still starts black";
    EXPECT_FALSE(KeptImage(3, 2, QImage::Format_RGB32).isNull()) << "small ones are Qt's own";
}

// Painting through a view lands in the image itself, and a copy that shared its pixels keeps
// the old ones, as when painting on the image directly.
TEST(Bitmap, PaintViewWritesTheImageAndLeavesItsCopiesAlone) {
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(Qt::red);
    image.setDotsPerMeterX(5000);
    const QImage copy = image;
    {
        QImage view = PaintView(image);
        EXPECT_EQ(view.dotsPerMeterX(), 5000);
        QPainter p(&view);
        p.fillRect(0, 0, 2, 2, Qt::blue);
    }
    EXPECT_EQ(image.pixel(1, 1), qRgb(0, 0, 255));
    EXPECT_EQ(image.pixel(3, 2), qRgb(255, 0, 0));
    EXPECT_EQ(copy.pixel(1, 1), qRgb(255, 0, 0));
    QImage none;
    EXPECT_TRUE(PaintView(none).isNull());
}

TEST(Bitmap, AssignCopiesDeeplyAndNullEmpties) {
    TBitmap a(4, 4, pf32bit);
    a.SetPixel(1, 1, clBlue);
    a.SetTransparent(true);
    a.SetTransparentColor(clBlue);
    TBitmap b;
    b.Assign(&a);
    a.SetPixel(1, 1, clRed);
    EXPECT_EQ(b.GetPixel(1, 1), clBlue);
    EXPECT_EQ(b.PixelFormat(), pf32bit);
    EXPECT_TRUE(b.Transparent());
    EXPECT_EQ(b.TransparentColor(), clBlue);
    b.Assign(nullptr);
    EXPECT_TRUE(b.Empty());
}

// A copy shares the pixels (no copy is made) until either bitmap writes; every way of
// writing gives the writer pixels of its own first.
TEST(Bitmap, CopiesSharePixelsUntilOneWrites) {
    const struct {
        const char* name;
        std::function<void(TBitmap&)> write;
    } writers[] = {
        {"ScanLine", [](TBitmap& b) { b.ScanLine(2)[4 * 3] = 0x11; }},
        {"Bits", [](TBitmap& b) { b.Bits()[0] = 0x22; }},
        {"SetPixel", [](TBitmap& b) { b.SetPixel(0, 0, clLime); }},
        {"Canvas", [](TBitmap& b) {
             b.Canvas()->Brush()->SetColor(clYellow);
             b.Canvas()->FillRect(Rect(0, 0, 2, 2));
         }},
    };
    for (const auto& w : writers) {
        for (bool writeCopy : {true, false}) {
            SCOPED_TRACE(std::string(w.name) + (writeCopy ? " on the copy" : " on the original"));
            TBitmap original(9, 7, pf32bit);
            original.SetPixel(0, 0, clBlue);
            original.SetPixel(3, 2, clRed);
            TBitmap copy;
            copy.Assign(&original);
            EXPECT_EQ(std::as_const(copy).Bits(), std::as_const(original).Bits()) << "shared, not copied";
            EXPECT_EQ(copy.GetPixel(3, 2), clRed);

            TBitmap& written = writeCopy ? copy : original;
            const TBitmap& other = writeCopy ? original : copy;
            w.write(written);
            EXPECT_NE(std::as_const(written).Bits(), other.Bits());
            EXPECT_EQ(other.GetPixel(0, 0), clBlue) << "the other bitmap kept its pixels";
            EXPECT_EQ(other.GetPixel(3, 2), clRed);
            EXPECT_EQ(written.GetPixel(8, 6), clBlack) << "the writer kept the rest";
        }
    }

    // A copy outlives its original; resizing either leaves the other alone.
    auto original = std::make_unique<TBitmap>(5, 5, pf24bit);
    original->SetPixel(4, 4, clRed);
    TBitmap copy, second;
    copy.Assign(original.get());
    second.Assign(&copy);
    original.reset();
    EXPECT_EQ(copy.GetPixel(4, 4), clRed);
    second.SetSize(6, 6);
    EXPECT_EQ(copy.Width(), 5);
    EXPECT_EQ(copy.GetPixel(4, 4), clRed);
    EXPECT_EQ(second.GetPixel(4, 4), clRed);
}

TEST(Bitmap, TransparentColourIsTheBottomLeftPixelUntilFixed) {
    TBitmap b(4, 3, pf24bit);
    b.SetPixel(0, 2, clFuchsia);
    EXPECT_EQ(b.TransparentMode(), tmAuto);
    EXPECT_EQ(b.TransparentColor(), clFuchsia);
    b.SetTransparentColor(clLime);
    EXPECT_EQ(b.TransparentMode(), tmFixed);
    EXPECT_EQ(b.TransparentColor(), clLime);
    b.SetTransparentMode(tmAuto);
    EXPECT_EQ(b.TransparentColor(), clFuchsia);
}

TEST(Bitmap, ChangesAreReported) {
    TBitmap b(2, 2, pf24bit);
    int changes = 0;
    b.OnChange = TNotifyEvent::FromFunction([&](TObject*) { ++changes; });
    b.Canvas()->Brush()->SetColor(clRed);
    b.Canvas()->FillRect(Rect(0, 0, 2, 2));
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(b.Modified());
    b.SetSize(3, 3);
    EXPECT_EQ(changes, 2);
    b.SetPixelFormat(pf32bit);
    EXPECT_EQ(changes, 3);
}

TEST(Bitmap, PixelFormatRules) {
    TBitmap b;
    EXPECT_EQ(b.PixelFormat(), pfDevice);
    b.SetSize(3, 1);
    EXPECT_EQ(b.Stride(), 12);
    EXPECT_THROW(b.SetPixelFormat(pfCustom), EInvalidGraphicOperation);
    b.SetPixel(0, 0, TColor(RGB(200, 100, 50)));
    b.SetPixelFormat(pf8bit);
    EXPECT_EQ(b.ScanLine(0)[0], 124);  // 0.30 R + 0.59 G + 0.11 B
    EXPECT_THROW(b.SetSize(0x7FFFFFFF, 0x7FFFFFFF), EOutOfResources);
    EXPECT_EQ(b.Width(), 3) << "a failed resize keeps the bitmap";
}

TEST(Bitmap, BadBmpDataIsRejectedAndChangesNothing) {
    TBitmap good(2, 2, pf24bit);
    good.SetPixel(0, 0, clRed);
    const std::string file = WriteBmp(good);

    std::vector<std::string> bad;
    bad.push_back("");
    bad.push_back("BM");
    bad.push_back(file.substr(0, file.size() - 1));  // a pixel row short
    std::string wrongMagic = file;
    wrongMagic[0] = 'X';
    bad.push_back(wrongMagic);
    std::string zeroWidth = file;
    std::memset(&zeroWidth[18], 0, 4);
    bad.push_back(zeroWidth);
    std::string rle = file;
    rle[30] = 1;  // compressed images are not read
    bad.push_back(rle);
    std::string hugeOffset = file;
    hugeOffset[10] = char(0xFF);
    hugeOffset[13] = 0x7F;
    bad.push_back(hugeOffset);
    std::string oddHeader = file;  // bit fields announced in a header too short to hold them
    oddHeader[14] = 42;
    oddHeader[30] = 3;
    bad.push_back(oddHeader);
    std::string oddDepth = file;
    oddDepth[28] = 7;
    bad.push_back(oddDepth);

    TBitmap target(1, 1, pf32bit);
    target.SetPixel(0, 0, clLime);
    for (size_t i = 0; i < bad.size(); ++i) {
        TStringStream s(bad[i]);
        EXPECT_THROW(target.LoadFromStream(&s), EInvalidGraphic) << "case " << i;
        EXPECT_EQ(target.Width(), 1);
        EXPECT_EQ(target.GetPixel(0, 0), clLime);
    }
}

TEST(Bitmap, ReadsTopDownAndPaletteFiles) {
    // 2 x 2, 8 bits with a colour palette, rows stored top-down (negative height).
    std::string f = "BM";
    auto put = [&](uint32_t v, int n) {
        for (int i = 0; i < n; ++i) f.push_back(char(v >> (8 * i)));
    };
    put(14 + 40 + 8 + 8, 4);
    put(0, 4);
    put(14 + 40 + 8, 4);
    put(40, 4);
    put(2, 4);
    put(uint32_t(-2), 4);
    put(1, 2);
    put(8, 2);
    put(0, 4);
    put(8, 4);
    put(0, 4);
    put(0, 4);
    put(2, 4);
    put(0, 4);
    put(0x0000FF, 4);  // index 0: blue (B,G,R,0)
    put(0xFF0000, 4);  // index 1: red
    f += std::string("\x00\x01\x00\x00\x01\x01\x00\x00", 8);
    TBitmap b;
    ReadBmp(reinterpret_cast<const uint8_t*>(f.data()), f.size(), b);
    EXPECT_EQ(b.PixelFormat(), pf24bit);
    EXPECT_EQ(b.GetPixel(0, 0), clBlue);
    EXPECT_EQ(b.GetPixel(1, 0), clRed);
    EXPECT_EQ(b.GetPixel(0, 1), clRed);
    EXPECT_EQ(b.GetPixel(1, 1), clRed);
}

TEST(Bitmap, FilesAreWrittenWholeOrNotTouched) {
    const std::string path = std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") + "/pict.bmp";
    TBitmap b(9, 7, pf24bit);
    b.SetPixel(8, 6, clAqua);
    b.SaveToFile(path);
    TBitmap c;
    c.LoadFromFile(path);
    EXPECT_EQ(c.GetPixel(8, 6), clAqua);
    EXPECT_THROW(c.LoadFromFile(path + ".missing"), EFOpenError);
    std::remove(path.c_str());
}
