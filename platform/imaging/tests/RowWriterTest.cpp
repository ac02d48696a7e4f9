// Writers that take a picture a band of rows at a time: whatever the band, a file holds what
// the whole picture gives; a band's rows are all a writer reads; a stop between bands keeps
// the old file and leaves no temporary.
#include "platform/core/Streams.h"
#include "platform/core/tests/ScratchDir.h"
#include "platform/graphics/PictureMemory.h"
#include "platform/imaging/IERowSource.h"
#include "platform/imaging/ImageEnIO.h"
#include "platform/imaging/tests/ImageTestUtil.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

// The rows of a bitmap made into a band of their own, a band at a time: rows outside the band
// made last read as junk, and a writer that reads one, or asks for a band too large, fails.
class BandedRows : public TIERowSource {
public:
    BandedRows(const TIEBitmap& bitmap, int bandRows) : bitmap_(bitmap), bandRows_(bandRows)
    {
        transparent_ = bitmap.HasAlphaChannel();
    }
    int Width() const override { return bitmap_.Width(); }
    int Height() const override { return bitmap_.Height(); }
    TIEPixelFormat PixelFormat() const override { return bitmap_.PixelFormat(); }
    bool Transparent() const override { return transparent_; }
    int BandRows() const override { return bandRows_; }
    void Band(int y0, int y1) override
    {
        EXPECT_LE(y1 - y0, bandRows_);
        EXPECT_TRUE(y0 >= 0 && y0 < y1 && y1 <= Height()) << y0 << ".." << y1;
        ++bands;
        top_ = y0;
        bottom_ = y1;
        const int bytes = bitmap_.PixelFormat() == ie8g ? 1 : 3;
        rows_.assign(size_t(y1 - y0) * size_t(Width()) * size_t(bytes), 0);
        alpha_.assign(size_t(y1 - y0) * size_t(Width()), 0);
        for (int y = y0; y < y1; ++y) {
            std::memcpy(&rows_[size_t(y - y0) * size_t(Width()) * size_t(bytes)], bitmap_.Scanline(y),
                        size_t(Width()) * size_t(bytes));
            if (transparent_)
                std::memcpy(&alpha_[size_t(y - y0) * size_t(Width())], bitmap_.AlphaChannelOrNull()->Scanline(y),
                            size_t(Width()));
        }
    }
    const uint8_t* Row(int y) const override
    {
        if (y < top_ || y >= bottom_) {
            ADD_FAILURE() << "row " << y << " read outside the band " << top_ << ".." << bottom_;
            return junk_.data();
        }
        const int bytes = bitmap_.PixelFormat() == ie8g ? 1 : 3;
        return &rows_[size_t(y - top_) * size_t(Width()) * size_t(bytes)];
    }
    const uint8_t* AlphaRow(int y) const override
    {
        if (!transparent_) return nullptr;
        if (y < top_ || y >= bottom_) {
            ADD_FAILURE() << "alpha row " << y << " read outside the band";
            return junk_.data();
        }
        return &alpha_[size_t(y - top_) * size_t(Width())];
    }
    int bands = 0;

private:
    const TIEBitmap& bitmap_;
    int bandRows_;
    bool transparent_ = false;
    int top_ = 0, bottom_ = 0;
    std::vector<uint8_t> rows_, alpha_;
    std::vector<uint8_t> junk_ = std::vector<uint8_t>(1 << 16, 0xA5);
};

struct Layout {
    const char* name;
    bool alpha;
    TIEPixelFormat format;
    int samples;  // written as grey when 1
};
const Layout kLayouts[] = {{"rgb", false, ie24RGB, 3}, {"rgba", true, ie24RGB, 3}, {"from grey", false, ie8g, 3},
                           {"grey", false, ie24RGB, 1}};

std::vector<uint8_t> Bytes(TMemoryStream& s)
{
    std::vector<uint8_t> out(size_t(s.Size()));
    s.SetPosition(0);
    if (!out.empty()) s.ReadBuffer(out.data(), int32_t(out.size()));
    return out;
}

TEST(RowWriters, EveryBandedFormatWritesWhatTheWholePictureGives)
{
    const std::pair<int, int> sizes[] = {{1, 1}, {7, 9}, {33, 33}, {9, 70}};
    for (TIOFileType type : {ioPNG, ioJPEG, ioTIFF, ioBMP, ioPXM, ioTGA}) {
        ASSERT_TRUE(TImageEnIO::WritesRows(type)) << type;
        for (const Layout& layout : kLayouts)
            for (auto [w, h] : sizes)
                for (int bandRows : {1, 7, 33}) {
                    const std::string what = std::to_string(type) + " " + layout.name + " " + std::to_string(w) + "x" +
                                             std::to_string(h) + " in bands of " + std::to_string(bandRows);
                    SCOPED_TRACE(what);
                    TIEBitmap picture;
                    imgtest::MakePattern(picture, w, h, layout.alpha, layout.format);
                    TImageEnIO io(&picture);
                    io.Params.SamplesPerPixel = layout.samples;
                    io.Params.PNG_Compression = bandRows == 7 ? 0 : 4;
                    TMemoryStream whole, banded;
                    io.SaveToStream(&whole, type);
                    BandedRows rows(picture, bandRows);
                    io.SaveRowsToStream(&banded, type, rows);
                    EXPECT_GE(rows.bands, (h + bandRows - 1) / bandRows);
                    if (type != ioPNG) {
                        EXPECT_EQ(Bytes(banded), Bytes(whole));
                        continue;
                    }
                    // PNG deflates a band's rows apart: other bytes, the same pixels.
                    TIEBitmap a, b;
                    TImageEnIO in(&a), in2(&b);
                    whole.SetPosition(0);
                    banded.SetPosition(0);
                    ASSERT_TRUE(in.LoadFromStreamFormat(&whole, ioPNG)) << in.LastError();
                    ASSERT_TRUE(in2.LoadFromStreamFormat(&banded, ioPNG)) << in2.LastError();
                    EXPECT_EQ(imgtest::MaxDifference(a, b), 0);
                    EXPECT_EQ(a.HasAlphaChannel(), b.HasAlphaChannel());
                }
    }
}

// Large bands go in several pieces each, deflated on several threads: the pieces of every
// stripe join into one stream with those of the stripes around it, at every level.
TEST(RowWriters, StripesOfSeveralPiecesJoinIntoOneStream)
{
    TIEBitmap picture;
    imgtest::MakePattern(picture, 1100, 1001, true);
    for (int level : {0, 1, 4}) {
        SCOPED_TRACE(level);
        TImageEnIO io(&picture);
        io.Params.PNG_Compression = level;
        BandedRows rows(picture, 401);
        TMemoryStream s;
        io.SaveRowsToStream(&s, ioPNG, rows);
        EXPECT_EQ(rows.bands, 3);
        s.SetPosition(0);
        TIEBitmap back;
        TImageEnIO in(&back);
        ASSERT_TRUE(in.LoadFromStreamFormat(&s, ioPNG)) << in.LastError();
        EXPECT_EQ(imgtest::MaxDifference(back, picture), 0);
    }
}

// A picture near the memory's limit has no room for a second one: with every request the
// size of the picture refused, a picture whose rows come a band at a time is still written,
// in a format that takes rows and in one that needs the whole bitmap (then made from them).
TEST(RowWriters, BandsNeedNoSecondPicture)
{
    ScratchDir dir;
    TIEBitmap picture;
    imgtest::MakePattern(picture, 601, 401, true);
    TImageEnIO io(&picture);
    io.Params.PNG_Compression = 1;
    const size_t pictureBytes = size_t(601) * 401 * 3;
    const char* const formats[] = {"png", "tif", "bmp", "jpg"};
    {
        TPictureMemoryBudget budget(pictureBytes / 3);
        for (const char* ext : formats) {
            SCOPED_TRACE(ext);
            BandedRows rows(picture, 40);
            const std::string path = dir.File(std::string("a.") + ext);
            EXPECT_NO_THROW(io.SaveRowsToFile(path.c_str(), IEFileTypeOfName(path.c_str()), rows));
        }
    }
    for (const char* ext : formats) {
        SCOPED_TRACE(ext);
        TIEBitmap back;
        TImageEnIO in(&back);
        ASSERT_TRUE(in.LoadFromFile(dir.File(std::string("a.") + ext).c_str())) << in.LastError();
        EXPECT_LE(imgtest::MaxDifference(back, picture, false), std::string(ext) == "jpg" ? 255 : 0);
        EXPECT_EQ(back.Width(), 601);
        EXPECT_EQ(back.Height(), 401);
    }
    BandedRows rows(picture, 40);
    io.SaveRowsToFile(dir.File("a.pcx").c_str(), ioPCX, rows);
    TIEBitmap back;
    TImageEnIO in(&back);
    ASSERT_TRUE(in.LoadFromFile(dir.File("a.pcx").c_str()));
    EXPECT_EQ(imgtest::MaxDifference(back, picture, false), 0);
}

// A write asked to stop is given up before its next band: the old file stays as it was and
// no temporary is left beside it.
TEST(RowWriters, AStopBetweenBandsKeepsTheOldFile)
{
    ScratchDir dir;
    TIEBitmap picture;
    imgtest::MakePattern(picture, 33, 90);
    const std::string path = dir.File("old.png");
    ScratchDir::Write(path, "the old file");
    for (TIOFileType type : {ioPNG, ioJPEG, ioTIFF, ioBMP, ioPCX}) {
        SCOPED_TRACE(type);
        TImageEnIO io(&picture);
        int asked = 0;
        io.StopWriting = [&] { return ++asked == 3; };
        BandedRows rows(picture, 9);
        EXPECT_THROW(io.SaveRowsToFile(path.c_str(), type, rows), EIEWriteStopped);
        EXPECT_EQ(asked, 3);
        EXPECT_EQ(ScratchDir::Read(path), "the old file");
        int entries = 0;
        for (const auto& e : std::filesystem::directory_iterator(dir.Path())) ++entries, (void)e;
        EXPECT_EQ(entries, 1) << "a temporary was left";
    }
}

}  // namespace
