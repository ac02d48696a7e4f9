// TImageEnIO: parameters and comment fields per format, multi-image files, the objects tag,
// stream positions, detection by content, damaged files and safe saves.
#include "platform/core/Streams.h"
#include "platform/imaging/ImageEnIO.h"
#include "platform/imaging/TIFFHandler.h"
#include "platform/imaging/tests/ImageTestUtil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <sys/stat.h>

#include <string>
#include <vector>

namespace {

using imgtest::ReadFile;
using imgtest::TempDir;
using imgtest::WriteFile;

void Solid(TIEBitmap& b, int w, int h, int32_t color)
{
    b.Allocate(w, h);
    b.Fill(color);
}

// The colour of a pixel in the class library's encoding.
int32_t ColorAt(const TIEBitmap& b, int x, int y)
{
    TRGB p = b.GetPixels(x, y);
    return (p.b << 16) | (p.g << 8) | p.r;
}

// --- comment fields ----------------------------------------------------------------------

struct CommentCase {
    const char* ext;
    std::function<void(TIOParams&, const AnsiString&)> set;
    std::function<AnsiString(const TIOParams&)> get;
};

void PrintTo(const CommentCase& c, std::ostream* os) { *os << c.ext; }

AnsiString Joined(const TStringList& l)
{
    AnsiString s;
    for (int i = 0; i < l.Count(); ++i) s += (i ? "\n" : "") + l[i];
    return s;
}

AnsiString PngDescription(const TIOParams& p)
{
    int i = p.PNG_TextKeys.IndexOf("Description");
    return i >= 0 ? p.PNG_TextValues[i] : AnsiString("<none>");
}

const CommentCase kComments[] = {
    {"jpg", [](TIOParams& p, const AnsiString& t) { p.EXIF_ImageDescription = t; p.EXIF_HasEXIFData = true; },
     [](const TIOParams& p) { return p.EXIF_HasEXIFData ? p.EXIF_ImageDescription : AnsiString("<no exif>"); }},
    {"jpeg", [](TIOParams& p, const AnsiString& t) { p.IPTC_Info.AddStringData(2, 120, t); },
     [](const TIOParams& p) { int i = p.IPTC_Info.IndexOf(2, 120); return i >= 0 ? p.IPTC_Info.GetStringData(i) : AnsiString("<none>"); }},
    {"gif", [](TIOParams& p, const AnsiString& t) { for (const char* l : {"first", "second"}) p.GIF_Comments.Add(t + l); },
     [](const TIOParams& p) { return Joined(p.GIF_Comments); }},
    {"ppm", [](TIOParams& p, const AnsiString& t) { p.PXM_Comments.Add(t + "first"); p.PXM_Comments.Add(t + "second"); },
     [](const TIOParams& p) { return Joined(p.PXM_Comments); }},
    {"tif", [](TIOParams& p, const AnsiString& t) { p.TIFF_ImageDescription = t; },
     [](const TIOParams& p) { return p.TIFF_ImageDescription; }},
    {"png", [](TIOParams& p, const AnsiString& t) { p.PNG_TextKeys.Add("Description"); p.PNG_TextValues.Add(t); }, PngDescription},
};

class Comments : public ::testing::TestWithParam<std::tuple<CommentCase, const char*>> {};

TEST_P(Comments, WrittenAndReadBack)
{
    auto [c, text] = GetParam();
    TIEBitmap b; Solid(b, 7, 5, 0x123456);
    TImageEnIO io(&b);
    c.set(io.Params, text);
    std::string path = TempDir() + "/c." + c.ext;
    io.SaveToFile(path.c_str());
    TImageEnIO in;
    in.Params.GIF_Comments.Add("stale");  // a load replaces what an earlier one found
    ASSERT_TRUE(in.LoadFromFile(path.c_str())) << in.LastError();
    AnsiString expected = text;
    if (std::string(c.ext) == "gif" || std::string(c.ext) == "ppm")
        expected = AnsiString(text) + "first\n" + text + "second";
    EXPECT_EQ(c.get(in.Params), expected);
}

INSTANTIATE_TEST_SUITE_P(Formats, Comments,
                         ::testing::Combine(::testing::ValuesIn(kComments),
                                            ::testing::Values("note [PVM]actwin,1,2,3,4;", "Grüße")),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).ext) + (std::get<1>(info.param)[0] == 'G' ? "_utf8" : "_ascii");
                         });

TEST(PngText, LatinOneInTextChunksOtherwiseInternational)
{
    TIEBitmap b; Solid(b, 3, 3, 0);
    TImageEnIO io(&b);
    io.Params.PNG_TextKeys.Add("Description");
    io.Params.PNG_TextValues.Add("caf\xC3\xA9");  // é: Latin-1 can hold it
    io.Params.PNG_TextKeys.Add("Title");
    io.Params.PNG_TextValues.Add("\xE6\x97\xA5");  // a CJK character: only UTF-8
    TMemoryStream s;
    io.SaveToStreamPNG(&s);
    std::string bytes(static_cast<const char*>(s.Memory()), size_t(s.Size()));
    EXPECT_NE(bytes.find(std::string("tEXtDescription\0caf\xE9", 20)), std::string::npos);
    EXPECT_NE(bytes.find("iTXtTitle"), std::string::npos);
    s.SetPosition(0);
    TImageEnIO in;
    ASSERT_TRUE(in.LoadFromStream(&s));
    EXPECT_EQ(in.Params.PNG_TextValues[0], "caf\xC3\xA9");
    EXPECT_EQ(in.Params.PNG_TextValues[1], "\xE6\x97\xA5");
}

TEST(PdfSubject, StoredInTheDocumentInformation)
{
    TIEBitmap b; Solid(b, 4, 4, 0);
    TImageEnIO io(&b);
    io.Params.PDF_Subject = "a (note)";
    std::string path = TempDir() + "/s.pdf";
    io.SaveToFile(path.c_str());
    std::vector<uint8_t> bytes = ReadFile(path);
    EXPECT_NE(std::string(bytes.begin(), bytes.end()).find("/Subject (a \\(note\\))"), std::string::npos);
}

TEST(Params, ResetInfoClearsTheInformationalFields)
{
    TIOParams p;
    p.EXIF_ImageDescription = "x"; p.EXIF_HasEXIFData = true; p.GIF_Comments.Add("x"); p.PXM_Comments.Add("x");
    p.PDF_Subject = "x"; p.IPTC_Info.AddStringData(2, 120, "x"); p.TIFF_ImageDescription = "x";
    p.PNG_TextKeys.Add("Description"); p.PNG_TextValues.Add("x"); p.ImageCount = 4; p.JPEG_Quality = 64;
    p.ResetInfo();
    EXPECT_TRUE(p.EXIF_ImageDescription.IsEmpty() && !p.EXIF_HasEXIFData && p.GIF_Comments.Count() == 0 &&
                p.PXM_Comments.Count() == 0 && p.PDF_Subject.IsEmpty() && p.IPTC_Info.Count() == 0 &&
                p.TIFF_ImageDescription.IsEmpty() && p.PNG_TextKeys.Count() == 0 && p.ImageCount == 1);
    EXPECT_EQ(p.JPEG_Quality, 64) << "save settings are not information";
}

// --- DPI and bit depths --------------------------------------------------------------------

class Dpi : public ::testing::TestWithParam<const char*> {};

TEST_P(Dpi, ResolutionTravels)
{
    TIEBitmap b; Solid(b, 5, 5, 0x808080);
    TImageEnIO io(&b);
    io.Params.DPIX = 150;
    io.Params.DPIY = 300;
    std::string path = TempDir() + "/d." + GetParam();
    io.SaveToFile(path.c_str());
    TImageEnIO in;
    ASSERT_TRUE(in.LoadFromFile(path.c_str()));
    EXPECT_EQ(in.Params.DPIX, 150);
    EXPECT_EQ(in.Params.DPIY, 300);
}

INSTANTIATE_TEST_SUITE_P(Formats, Dpi, ::testing::Values("png", "jpg", "tif", "bmp", "pcx"));

class Bilevel : public ::testing::TestWithParam<const char*> {};

TEST_P(Bilevel, OneBitFormatsKeepBlackAndWhite)
{
    TIEBitmap b(13, 5);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 13; ++x) b.SetPixels(x, y, (x + y) % 3 ? TRGB{255, 255, 255} : TRGB{0, 0, 0});
    TImageEnIO io(&b);
    io.Params.BitsPerSample = 1;
    io.Params.SamplesPerPixel = 1;
    std::string path = TempDir() + "/b." + GetParam();
    io.SaveToFile(path.c_str());
    TIEBitmap back;
    TImageEnIO in(&back);
    ASSERT_TRUE(in.LoadFromFile(path.c_str())) << in.LastError();
    EXPECT_EQ(imgtest::MaxDifference(back, b), 0);
    EXPECT_EQ(in.Params.BitsPerSample, 1);
}

INSTANTIATE_TEST_SUITE_P(Formats, Bilevel, ::testing::Values("png", "tif", "bmp", "pbm", "wbmp", "pcx"));

struct VariantCase {
    const char* name;
    const char* ext;
    std::function<void(TIOParams&)> set;
};
void PrintTo(const VariantCase& c, std::ostream* os) { *os << c.name; }

class Variants : public ::testing::TestWithParam<VariantCase> {};

TEST_P(Variants, LosslessSettingsRoundTrip)
{
    TIEBitmap b;
    imgtest::MakePattern(b, 33, 9);
    TImageEnIO io(&b);
    GetParam().set(io.Params);
    std::string path = TempDir() + "/v." + GetParam().ext;
    io.SaveToFile(path.c_str());
    TIEBitmap back;
    TImageEnIO in(&back);
    ASSERT_TRUE(in.LoadFromFile(path.c_str())) << in.LastError();
    EXPECT_EQ(imgtest::MaxDifference(back, b), 0);
}

INSTANTIATE_TEST_SUITE_P(Settings, Variants, ::testing::Values(
    VariantCase{"tga_rle", "tga", [](TIOParams& p) { p.TGA_Compressed = true; }},
    VariantCase{"tif_none", "tif", [](TIOParams& p) { p.TIFF_Compression = ioTIFF_UNCOMPRESSED; }},
    VariantCase{"tif_zip", "tif", [](TIOParams& p) { p.TIFF_Compression = ioTIFF_ZIP; }},
    VariantCase{"tif_packbits", "tif", [](TIOParams& p) { p.TIFF_Compression = ioTIFF_PACKBITS; }},
    VariantCase{"bmp_os2", "bmp", [](TIOParams& p) { p.BMP_Version = ioBMP_BMOS2V1; }},
    VariantCase{"png_level1", "png", [](TIOParams& p) { p.PNG_Compression = 1; }},
    VariantCase{"png_level9", "png", [](TIOParams& p) { p.PNG_Compression = 9; }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Jpeg2000, RateBelowOneIsLossyAndSmaller)
{
    TIEBitmap b;
    imgtest::MakePattern(b, 64, 64);
    TImageEnIO io(&b);
    std::string lossless = TempDir() + "/l.jp2", lossy = TempDir() + "/y.jp2";
    io.SaveToFile(lossless.c_str());
    io.Params.J2000_Rate = 0.05;
    io.SaveToFile(lossy.c_str());
    EXPECT_LT(ReadFile(lossy).size() * 3, ReadFile(lossless).size());
    TImageEnIO in;
    ASSERT_TRUE(in.LoadFromFile(lossy.c_str()));
}

TEST(TiffJpeg, QualityChangesTheSize)
{
    TIEBitmap b;
    imgtest::MakePattern(b, 64, 64);
    TImageEnIO io(&b);
    io.Params.TIFF_Compression = ioTIFF_JPEG;
    std::string hi = TempDir() + "/h.tif", lo = TempDir() + "/l.tif";
    io.Params.TIFF_JPEGQuality = 100;
    io.SaveToFile(hi.c_str());
    io.Params.TIFF_JPEGQuality = 10;
    io.SaveToFile(lo.c_str());
    EXPECT_LT(ReadFile(lo).size(), ReadFile(hi).size());
    TIEBitmap back;
    TImageEnIO in(&back);
    ASSERT_TRUE(in.LoadFromFile(hi.c_str())) << in.LastError();
    EXPECT_EQ(in.Params.TIFF_Compression, ioTIFF_JPEG);
    double sum = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) sum += std::abs(back.GetPixels(x, y).g - b.GetPixels(x, y).g);
    EXPECT_LT(sum / (64 * 64), 10.0);
}

// --- multi-image files ---------------------------------------------------------------------

class MultiPage : public ::testing::TestWithParam<const char*> {};

TEST_P(MultiPage, PagesInsertedInOrder)
{
    std::string path = TempDir() + "/m." + GetParam();
    const int32_t colors[] = {0x0000FF, 0x00FF00, 0xFF0000};
    // Append red, append green, then put blue in front: blue, red, green.
    int at[] = {0, 1, 0};
    for (int i = 0; i < 3; ++i) {
        TIEBitmap b; Solid(b, 5 + i, 4, colors[i]);
        TImageEnIO io(&b);
        io.Params.ImageIndex = at[i];
        if (std::string(GetParam()) == "tif") io.InsertToFileTIFF(path.c_str());
        else io.InsertToFileDCX(path.c_str());
    }
    const int32_t order[] = {0xFF0000, 0x0000FF, 0x00FF00};
    for (int i = 0; i < 3; ++i) {
        TIEBitmap b;
        TImageEnIO in(&b);
        in.Params.ImageIndex = i;
        ASSERT_TRUE(in.LoadFromFile(path.c_str())) << in.LastError();
        EXPECT_EQ(in.Params.ImageCount, 3);
        EXPECT_EQ(ColorAt(b, 0, 0), order[i]) << "page " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Formats, MultiPage, ::testing::Values("tif", "dcx"));

TEST(TiffObjectsTag, RewritingTheTagKeepsEveryPageAsStored)
{
    std::string path = TempDir() + "/o.tif";
    TIEBitmap page0, page1;
    imgtest::MakePattern(page0, 40, 30);
    imgtest::MakePattern(page1, 17, 9);
    {
        TImageEnIO io(&page0);
        io.Params.TIFF_Compression = ioTIFF_JPEG;  // re-encoding would change the pixels
        io.InsertToFileTIFF(path.c_str());
        io.AttachIEBitmap(&page1);
        io.Params.ImageIndex = 1;
        io.InsertToFileTIFF(path.c_str());
    }
    auto decoded = [&](int page) {
        auto b = std::make_unique<TIEBitmap>();
        TImageEnIO in(b.get());
        in.Params.ImageIndex = page;
        EXPECT_TRUE(in.LoadFromFile(path.c_str())) << in.LastError();
        return b;
    };
    auto before0 = decoded(0), before1 = decoded(1);
    std::vector<uint8_t> original = ReadFile(path);

    std::vector<uint8_t> block(70000);  // more than a 16-bit count can say
    for (size_t i = 0; i < block.size(); ++i) block[i] = uint8_t(i * 7 + 3);
    for (int round = 0; round < 2; ++round) {  // set, then rewrite with a new value
        if (round) block[5] ^= 0xFF;
        TIETIFFHandler h;
        ASSERT_TRUE(h.ReadFile(path.c_str()));
        ASSERT_EQ(h.GetPagesCount(), 2);
        h.SetValueRAW(1, iegObjectsTIFFTag, ttByte, uint32_t(block.size()), block.data());
        h.WriteFile(path.c_str());
    }
    TIETIFFHandler h;
    ASSERT_TRUE(h.ReadFile(path.c_str()));
    std::vector<uint8_t> stored;
    ASSERT_TRUE(h.GetValueRAW(1, iegObjectsTIFFTag, stored));
    EXPECT_EQ(stored, block);
    EXPECT_FALSE(h.HasTag(0, iegObjectsTIFFTag));

    std::vector<uint8_t> now = ReadFile(path);
    ASSERT_GE(now.size(), original.size());
    size_t differing = 0;
    for (size_t i = 0; i < original.size(); ++i) differing += now[i] != original[i];
    EXPECT_LE(differing, 4u) << "only the pointer to the rewritten directory may change";
    EXPECT_TRUE(BitmapCompareXEx(decoded(0).get(), before0.get()));
    EXPECT_TRUE(BitmapCompareXEx(decoded(1).get(), before1.get()));
}

TEST(AnimatedGif, FramesDelaysAndInsertion)
{
    std::string path = TempDir() + "/a.gif";
    struct { int32_t color; int delay; int index; } frames[] = {{0x0000FF, 7, 0}, {0x00FF00, 3, 1}, {0xFF0000, 11, 0}};
    for (auto& f : frames) {
        TIEBitmap b; Solid(b, 6, 4, f.color);
        TImageEnIO io(&b);
        io.Params.GIF_DelayTime = f.delay;
        io.Params.ImageIndex = f.index;
        io.InsertToFileGIF(path.c_str());
    }
    const int32_t order[] = {0xFF0000, 0x0000FF, 0x00FF00};
    const int delays[] = {11, 7, 3};
    for (int i = 0; i < 3; ++i) {
        TIEBitmap b;
        TImageEnIO in(&b);
        in.Params.ImageIndex = i;
        ASSERT_TRUE(in.LoadFromFile(path.c_str())) << in.LastError();
        EXPECT_EQ(in.Params.ImageCount, 3);
        EXPECT_EQ(in.Params.GIF_DelayTime, delays[i]);
        EXPECT_EQ(in.Params.GIF_Version, "GIF89a");
        EXPECT_EQ(ColorAt(b, 5, 3), order[i]) << "frame " << i;
    }
}

// An animation built frame by frame in one pass is the file that writing the first frame
// and inserting each other one at the end makes, byte for byte: frames of odd sizes (the
// screen takes the largest), one with transparency, the first one's comments, each frame's
// own delay. One frame gives the single-frame file.
TEST(AnimatedGif, OnePassBuildEqualsTheFileGrownFrameByFrame)
{
    struct Frame { int w, h; int32_t color; int delay; bool alpha; };
    const Frame frames[] = {{7, 9, 0x0000FF, 5, false}, {33, 1, 0x00FF00, 0, false}, {1, 1, 0xFF0000, 200, true},
                            {9, 33, 0x808080, 7, false}};
    const auto make = [](const Frame& f, TIEBitmap& b) {
        Solid(b, f.w, f.h, f.color);
        if (f.alpha) b.AlphaChannel()->Fill(0);
    };
    const std::string dir = TempDir(), grown = dir + "/grown.gif", built = dir + "/built.gif";
    for (size_t count : {size_t(1), size_t(2), std::size(frames)}) {
        std::remove(grown.c_str());
        TImageEnIO builder;
        builder.CreateGIFFile(built.c_str());
        for (size_t i = 0; i < count; ++i) {
            TIEBitmap b;
            make(frames[i], b);
            TImageEnIO io(&b);
            io.Params.GIF_DelayTime = frames[i].delay;
            io.Params.GIF_Comments.Add(i == 0 ? "first" : "later");
            if (i == 0) {
                io.SaveToFileFormat(grown.c_str(), ioGIF);
            } else {
                io.Params.ImageIndex = int(i);
                io.InsertToFileGIF(grown.c_str());
            }
            builder.IEBitmap()->Assign(&b);
            builder.Params.GIF_DelayTime = frames[i].delay;
            builder.Params.GIF_Comments.Clear();
            builder.Params.GIF_Comments.Add(i == 0 ? "first" : "later");
            builder.SaveToGIF();
        }
        builder.CloseGIFFile();
        EXPECT_EQ(ReadFile(built), ReadFile(grown)) << count << " frames";
    }
    TIEBitmap b;
    TImageEnIO in(&b);
    in.Params.ImageIndex = 3;
    ASSERT_TRUE(in.LoadFromFile(built.c_str())) << in.LastError();
    EXPECT_EQ(in.Params.ImageCount, 4);
    EXPECT_EQ(in.Params.GIF_DelayTime, 7);
    EXPECT_EQ(b.Width(), 33);
    EXPECT_EQ(b.Height(), 33);
    EXPECT_EQ(ColorAt(b, 8, 32), 0x808080);

    TImageEnIO empty;
    empty.CreateGIFFile((dir + "/none.gif").c_str());
    EXPECT_THROW(empty.CloseGIFFile(), Exception);
    EXPECT_FALSE(std::filesystem::exists(dir + "/none.gif"));
}

// A frame large enough to be composed by several threads comes back pixel for pixel: every
// band of rows lands where it belongs.
TEST(AnimatedGif, ALargeFrameComesBackWhole)
{
    const int w = 700, h = 500;  // over a quarter of a million pixels
    const TRGB colours[] = {{0, 0, 255}, {0, 255, 0}, {255, 0, 0}, {255, 255, 255}, {0, 0, 0}, {0, 128, 255}};
    auto colourAt = [&](int x, int y) { return colours[size_t((y * 7 + x / 50) % 6)]; };
    TIEBitmap b(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) b.SetPixels(x, y, colourAt(x, y));
    const std::string path = TempDir() + "/large.gif";
    TImageEnIO(&b).SaveToFile(path.c_str());
    TIEBitmap back;
    TImageEnIO in(&back);
    ASSERT_TRUE(in.LoadFromFile(path.c_str())) << in.LastError();
    ASSERT_EQ(back.Width(), w);
    ASSERT_EQ(back.Height(), h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const TRGB got = back.GetPixels(x, y), want = colourAt(x, y);
            ASSERT_TRUE(got.r == want.r && got.g == want.g && got.b == want.b) << x << "," << y;
        }
}

// A GIF of 4 x 3 with a four-colour palette (black, red, green, blue) whose frames are
// written by hand, so that they may lie partly or wholly outside the canvas.
struct HandFrame {
    int left, top, width, height, disposal;
    uint8_t index;  // every pixel of the frame
};

std::vector<uint8_t> HandGif(const std::vector<HandFrame>& frames)
{
    std::vector<uint8_t> g = {'G', 'I', 'F', '8', '9', 'a', 4, 0, 3, 0, 0x81, 0, 0,
                              0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255};
    auto word = [&](int v) { g.insert(g.end(), {uint8_t(v), uint8_t(v >> 8)}); };
    for (const HandFrame& f : frames) {
        g.insert(g.end(), {0x21, 0xF9, 4, uint8_t(f.disposal << 2), 0, 0, 0, 0, 0x2C});
        word(f.left); word(f.top); word(f.width); word(f.height);
        g.push_back(0);
        // Codes of three bits: a clear code before each pixel keeps the code width.
        std::vector<uint8_t> data;
        uint32_t bits = 0;
        int count = 0;
        auto code = [&](uint32_t c) {
            bits |= c << count;
            for (count += 3; count >= 8; count -= 8, bits >>= 8) data.push_back(uint8_t(bits));
        };
        for (int i = 0; i < f.width * f.height; ++i) { code(4); code(f.index); }
        code(5);
        if (count) data.push_back(uint8_t(bits));
        g.push_back(2);
        for (size_t at = 0; at < data.size(); at += 255) {
            const size_t n = std::min<size_t>(255, data.size() - at);
            g.push_back(uint8_t(n));
            g.insert(g.end(), data.begin() + ptrdiff_t(at), data.begin() + ptrdiff_t(at + n));
        }
        g.push_back(0);
    }
    g.push_back(0x3B);
    return g;
}

// Frames reaching outside the canvas are drawn, disposed and restored only where they cover it.
TEST(AnimatedGif, FramesOutsideTheCanvasAreClipped)
{
    enum { none = 1, background = 2, previous = 3, red = 1, green = 2, blue = 3 };
    const std::vector<HandFrame> frames = {
        {0, 0, 4, 3, none, red},
        {2, 1, 4, 4, previous, blue},     // over the right and bottom edges, restored
        {10, 0, 2, 2, previous, green},   // wholly to the right
        {8, 1, 2, 2, background, green},  // wholly to the right, cleared
        {3, 2, 3, 3, background, blue},   // over the corner, cleared
        {0, 0, 1, 1, none, green},
    };
    // Per frame shown: the pixels that differ from an opaque red canvas (x, y, colour, alpha).
    struct Pixel { int x, y; int32_t color; uint8_t alpha; };
    const std::vector<std::vector<Pixel>> expected = {
        {},
        {{2, 1, 0xFF0000, 255}, {3, 1, 0xFF0000, 255}, {2, 2, 0xFF0000, 255}, {3, 2, 0xFF0000, 255}},
        {},
        {},
        {{3, 2, 0xFF0000, 255}},
        {{3, 2, 0x000000, 0}, {0, 0, 0x00FF00, 255}},
    };
    const std::vector<uint8_t> file = HandGif(frames);
    for (int i = 0; i < int(frames.size()); ++i) {
        TMemoryStream s;
        s.WriteBuffer(file.data(), int32_t(file.size()));
        s.SetPosition(0);
        TIEBitmap b;
        TImageEnIO in(&b);
        in.Params.ImageIndex = i;
        ASSERT_TRUE(in.LoadFromStream(&s)) << in.LastError();
        ASSERT_EQ(in.Params.ImageCount, int(frames.size()));
        ASSERT_EQ(b.Width(), 4);
        ASSERT_EQ(b.Height(), 3);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 4; ++x) {
                Pixel want{x, y, 0x0000FF, 255};
                for (const Pixel& p : expected[size_t(i)])
                    if (p.x == x && p.y == y) want = p;
                const uint8_t alpha = b.HasAlphaChannel() ? b.AlphaChannel()->Scanline(y)[x] : 255;
                EXPECT_EQ(alpha, want.alpha) << "frame " << i << " at " << x << "," << y;
                if (want.alpha) EXPECT_EQ(ColorAt(b, x, y), want.color) << "frame " << i << " at " << x << "," << y;
            }
    }
}

TEST(GifQuantizer, PhotoLikeImageKeepsCloseColours)
{
    TIEBitmap b(64, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) b.SetPixels(x, y, {uint8_t(x * 4), uint8_t(y * 4), uint8_t((x + y) * 2)});
    TImageEnIO io(&b);
    TMemoryStream s;
    io.SaveToStream(&s, ioGIF);
    s.SetPosition(0);
    TIEBitmap back;
    TImageEnIO in(&back);
    ASSERT_TRUE(in.LoadFromStream(&s));
    double sum = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            TRGB p = b.GetPixels(x, y), q = back.GetPixels(x, y);
            sum += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b);
        }
    EXPECT_LT(sum / (64 * 64 * 3), 4.0);
}

TEST(Pdf, PagesAndPageSizes)
{
    if (std::system("command -v pdfinfo >/dev/null 2>&1") != 0) GTEST_SKIP() << "pdfinfo (poppler-utils) missing";
    std::string path = TempDir() + "/p.pdf";
    TIEBitmap b;
    TImageEnIO io(&b);
    io.CreatePDFFile(path.c_str());
    Solid(b, 300, 150, 0x00FF00);
    io.Params.DPIX = io.Params.DPIY = 150;  // 2 x 1 inches
    io.Params.PDF_Compression = ioPDF_JPEG;
    io.SaveToPDF();
    Solid(b, 720, 360, 0xFF0000);
    io.Params.DPIX = io.Params.DPIY = 72;
    io.Params.PDF_Compression = ioPDF_ZIP;
    io.Params.PDF_PaperWidth = 300;  // an explicit paper size wins
    io.Params.PDF_PaperHeight = 200;
    io.SaveToPDF();
    io.ClosePDFFile();
    std::string cmd = "pdfinfo -f 1 -l 2 '" + path + "' 2>&1";
    std::string out;
    if (FILE* f = popen(cmd.c_str(), "r")) {
        char buf[512];
        while (fgets(buf, sizeof buf, f)) out += buf;
        pclose(f);
    }
    std::string flat;  // pdfinfo aligns its columns with runs of blanks
    for (char ch : out)
        if (!(ch == ' ' && !flat.empty() && flat.back() == ' ')) flat += ch;
    EXPECT_NE(flat.find("Pages: 2\n"), std::string::npos) << out;
    EXPECT_NE(flat.find("Page 1 size: 144 x 72 pts"), std::string::npos) << out;
    EXPECT_NE(flat.find("Page 2 size: 300 x 200 pts"), std::string::npos) << out;
}

TEST(PostScript, OnePageWithTheImage)
{
    TIEBitmap b; Solid(b, 10, 5, 0x0000FF);
    TImageEnIO io(&b);
    for (TIOPSCompression c : {ioPS_RLE, ioPS_JPEG}) {
        io.Params.PS_Compression = c;
        std::string path = TempDir() + "/p.ps";
        io.SaveToFile(path.c_str());
        std::vector<uint8_t> bytes = ReadFile(path);
        std::string text(bytes.begin(), bytes.end());
        EXPECT_EQ(text.rfind("%!PS-Adobe-3.0", 0), 0u);
        EXPECT_NE(text.find(c == ioPS_RLE ? "/RunLengthDecode" : "/DCTDecode"), std::string::npos);
        EXPECT_NE(text.find("showpage"), std::string::npos);
    }
}

TEST(LosslessJpeg, RotationMovesBlocks)
{
    TIEBitmap b(32, 16);
    b.Fill(0xFFFFFF);
    b.FillRect(0, 0, 7, 7, 0x000000);  // dark top-left block
    TImageEnIO io(&b);
    io.Params.JPEG_Quality = 95;
    std::string src = TempDir() + "/r.jpg", dst = TempDir() + "/r90.jpg";
    io.SaveToFile(src.c_str());
    JpegLosslessTransform(src.c_str(), dst.c_str(), jtRotate90);
    TIEBitmap back;
    TImageEnIO in(&back);
    ASSERT_TRUE(in.LoadFromFile(dst.c_str()));
    EXPECT_EQ(back.Width(), 16);
    EXPECT_EQ(back.Height(), 32);
    EXPECT_LT(back.GetPixels(12, 3).r, 40) << "the block is now top-right";
    EXPECT_GT(back.GetPixels(3, 3).r, 200);
    EXPECT_THROW(JpegLosslessTransform((TempDir() + "/missing.jpg").c_str(), dst.c_str(), jtRotate90), Exception);
}

// A JPEG of 32 x 16 in four coloured quarters whose EXIF block carries only the orientation.
std::vector<uint8_t> QuartersWithOrientation(int orientation)
{
    TIEBitmap b(32, 16);
    b.FillRect(0, 0, 15, 7, 0x0000FF);    // red top left
    b.FillRect(16, 0, 31, 7, 0x00FF00);   // green top right
    b.FillRect(0, 8, 15, 15, 0xFF0000);   // blue bottom left
    b.FillRect(16, 8, 31, 15, 0xFFFFFF);  // white bottom right
    TImageEnIO io(&b);
    io.Params.JPEG_Quality = 95;
    TMemoryStream jpeg;
    io.SaveToStream(&jpeg, ioJPEG);
    const auto* data = static_cast<const uint8_t*>(jpeg.Memory());
    std::vector<uint8_t> bytes(data, data + jpeg.Size());
    // APP1: "Exif", a little-endian TIFF header and one IFD entry, Orientation (SHORT).
    const std::vector<uint8_t> app1 = {0xFF, 0xE1, 0, 34, 'E', 'x', 'i', 'f', 0, 0, 'I', 'I', 42, 0, 8, 0, 0, 0,
                                       1, 0, 0x12, 0x01, 3, 0, 1, 0, 0, 0, uint8_t(orientation), 0, 0, 0, 0, 0, 0, 0};
    bytes.insert(bytes.begin() + 2, app1.begin(), app1.end());
    return bytes;
}

// What each orientation turns upright: the colours in the corners of the loaded image.
TEST(Orientation, LoadsTurnTheImageUprightWhenAsked)
{
    const char R = 'R', G = 'G', B = 'B', W = 'W';
    struct Case {
        int orientation;
        char tl, tr, bl, br;
    };
    const Case cases[] = {
        {1, R, G, B, W}, {2, G, R, W, B}, {3, W, B, G, R}, {4, B, W, R, G},
        {5, R, B, G, W}, {6, B, R, W, G}, {7, W, G, B, R}, {8, G, W, R, B},
    };
    auto colour = [](const TIEBitmap& b, int x, int y) {
        const TRGB p = b.GetPixels(x, y);
        if (p.r > 200 && p.g > 200 && p.b > 200) return 'W';
        return p.r > 200 ? 'R' : p.g > 200 ? 'G' : p.b > 200 ? 'B' : '?';
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.orientation);
        const std::vector<uint8_t> bytes = QuartersWithOrientation(c.orientation);
        for (bool adjust : {false, true}) {
            TMemoryStream in;
            in.Write(bytes.data(), int32_t(bytes.size()));
            in.SetPosition(0);
            TIEBitmap back;
            TImageEnIO io(&back);
            io.Params.EnableAdjustOrientation = adjust;
            ASSERT_TRUE(io.LoadFromStream(&in)) << io.LastError().c_str();
            EXPECT_EQ(io.Params.EXIF_Orientation, c.orientation);
            EXPECT_TRUE(io.Params.EnableAdjustOrientation == adjust) << "kept by the load";
            const bool turned = adjust && c.orientation >= 5;
            ASSERT_EQ(back.Width(), turned ? 16 : 32);
            ASSERT_EQ(back.Height(), turned ? 32 : 16);
            EXPECT_EQ(io.Params.Width, back.Width());
            const int r = back.Width() - 4, b = back.Height() - 4;
            const std::string corners{colour(back, 3, 3), colour(back, r, 3), colour(back, 3, b), colour(back, r, b)};
            const std::string upright{c.tl, c.tr, c.bl, c.br};
            EXPECT_EQ(corners, adjust ? upright : "RGBW");
        }
    }
}

// --- streams, detection, damage, safe saves ------------------------------------------------

struct StreamCase {
    TIOFileType type;
    bool exactEnd;  // the reader stops right behind the image
};
void PrintTo(const StreamCase& c, std::ostream* os) { *os << int(c.type); }

class StreamEnd : public ::testing::TestWithParam<StreamCase> {};

TEST_P(StreamEnd, ReadStopsBehindTheImage)
{
    TIEBitmap b;
    imgtest::MakePattern(b, 33, 7);
    TImageEnIO io(&b);
    TMemoryStream s;
    s.WriteBuffer("lead", 4);
    io.SaveToStream(&s, GetParam().type);
    int64_t end = s.Position();
    s.WriteBuffer("TRAILING BYTES", 14);
    s.SetPosition(4);
    TIEBitmap back;
    TImageEnIO in(&back);
    ASSERT_TRUE(in.LoadFromStreamFormat(&s, GetParam().type)) << in.LastError();
    EXPECT_EQ(s.Position(), end);
    EXPECT_EQ(back.Width(), 33);
}

INSTANTIATE_TEST_SUITE_P(Formats, StreamEnd, ::testing::Values(
    StreamCase{ioPNG, true}, StreamCase{ioBMP, true}, StreamCase{ioJPEG, true}, StreamCase{ioGIF, true},
    StreamCase{ioPCX, true}, StreamCase{ioPXM, true}, StreamCase{ioTGA, true}, StreamCase{ioWBMP, true}));

TEST(StreamEnd, BmpStopsAtTheHeaderSizeField)
{
    // Older object streams hold BMPs whose size field counts some padding after the pixels.
    TIEBitmap b; Solid(b, 3, 2, 0x102030);
    TImageEnIO io(&b);
    TMemoryStream s;
    io.SaveToStream(&s, ioBMP);
    std::vector<uint8_t> bytes(static_cast<const uint8_t*>(s.Memory()), static_cast<const uint8_t*>(s.Memory()) + s.Size());
    uint32_t size = uint32_t(bytes.size()) + 6;
    for (int i = 0; i < 4; ++i) bytes[size_t(2 + i)] = uint8_t(size >> (8 * i));
    bytes.insert(bytes.end(), {0, 0, 0, 0, 0, 0, 'n', 'e', 'x', 't'});
    TMemoryStream in;
    in.WriteBuffer(bytes.data(), int32_t(bytes.size()));
    in.SetPosition(0);
    TImageEnIO r;
    ASSERT_TRUE(r.LoadFromStreamBMP(&in));
    EXPECT_EQ(in.Position(), int64_t(size));
}

TEST(Detection, ContentWinsOverTheExtension)
{
    TIEBitmap b; Solid(b, 4, 4, 0x00FF00);
    TImageEnIO io(&b);
    std::string png = TempDir() + "/x.png", wrong = TempDir() + "/x.jpg";
    io.SaveToFile(png.c_str());
    std::filesystem::copy_file(png, wrong);
    TIEBitmap back; Solid(back, 2, 2, 0x0000FF);
    TImageEnIO in(&back);
    EXPECT_FALSE(in.LoadFromFile(wrong.c_str())) << "by extension it is no JPEG";
    EXPECT_TRUE(in.Aborting());
    EXPECT_EQ(back.Width(), 2) << "a failed load leaves the bitmap alone";
    EXPECT_EQ(TImageEnIO::FindFileFormat(wrong.c_str()), ioPNG);
    EXPECT_TRUE(in.LoadFromFileAuto(wrong.c_str()));
    EXPECT_FALSE(in.Aborting()) << "the flag is reset by the next try";
    EXPECT_EQ(in.Params.FileType, ioPNG);
    EXPECT_EQ(back.Width(), 4);
    for (const char* ext : {"jpe", "jpeg", "tiff", "jpc", "j2c", "pxm"}) EXPECT_NE(IEFileTypeOfName((std::string("a.") + ext).c_str()), ioUnknown) << ext;
}

TEST(Detection, EmfAndPdfAreRecognisedButNotRead)
{
    std::vector<uint8_t> emf(88, 0);
    emf[0] = 1;
    std::memcpy(&emf[40], " EMF", 4);
    std::string path = TempDir() + "/m.emf";
    WriteFile(path, emf);
    EXPECT_EQ(TImageEnIO::FindFileFormat(path.c_str()), ioEMF);
    TImageEnIO in;
    EXPECT_FALSE(in.LoadFromFile(path.c_str()));
    EXPECT_TRUE(in.Aborting());
}

class Damaged : public ::testing::TestWithParam<const char*> {};

TEST_P(Damaged, TruncatedAndResizedFilesFailCleanly)
{
    TIEBitmap b;
    imgtest::MakePattern(b, 33, 21);
    TImageEnIO io(&b);
    std::string path = TempDir() + "/d." + GetParam();
    io.SaveToFile(path.c_str());
    std::vector<uint8_t> good = ReadFile(path);
    std::vector<std::vector<uint8_t>> bad;
    bad.emplace_back(good.begin(), good.begin() + int64_t(good.size() / 2));
    bad.emplace_back(good.begin(), good.begin() + int64_t(std::min<size_t>(good.size(), 12)));
    std::vector<uint8_t> huge = good;  // size fields blown up wherever they are
    for (size_t i = 4; i < std::min<size_t>(huge.size(), 40); i += 5) huge[i] = 0xFF;
    bad.push_back(huge);
    for (size_t k = 0; k < bad.size(); ++k) {
        WriteFile(path, bad[k]);
        TIEBitmap back; Solid(back, 1, 1, 0);
        TImageEnIO in(&back);
        bool ok = in.LoadFromFile(path.c_str());
        if (k < 2) {
            EXPECT_FALSE(ok) << "case " << k;
        }
        EXPECT_EQ(in.Aborting(), !ok);
        if (!ok) {
            EXPECT_EQ(back.Width(), 1);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Formats, Damaged,
                         ::testing::Values("png", "jpg", "tif", "gif", "bmp", "pcx", "dcx", "tga", "ppm", "wbmp", "jp2", "j2k"));

TEST(SafeSave, FailedSaveKeepsTheOldFileAndItsMode)
{
    std::string dir = TempDir(), path = dir + "/keep.jpg";
    TIEBitmap small; Solid(small, 4, 4, 0x00FF00);
    TImageEnIO io(&small);
    io.SaveToFile(path.c_str());
    ::chmod(path.c_str(), 0640);
    std::vector<uint8_t> before = ReadFile(path);

    TIEBitmap wide(70000, 1);  // wider than JPEG allows: the writer fails
    TImageEnIO bad(&wide);
    try {
        bad.SaveToFile(path.c_str());
        ADD_FAILURE() << "no exception";
    } catch (const Exception& e) {
        EXPECT_FALSE(e.Message.IsEmpty());
    }
    EXPECT_EQ(ReadFile(path), before);
    int files = 0;
    for (auto& e : std::filesystem::directory_iterator(dir)) { (void)e; ++files; }
    EXPECT_EQ(files, 1) << "no temporary is left behind";

    io.SaveToFile(path.c_str());  // a good save replaces it and keeps the permissions
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);

    // An unwritable place: the parent is a regular file.
    EXPECT_THROW(io.SaveToFile((path + "/x.png").c_str()), Exception);
    EXPECT_THROW(io.SaveToFile((dir + "/x.unknown").c_str()), Exception);
}

}  // namespace
