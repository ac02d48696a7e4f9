// Thumbnails: the reduced JPEG read, the fitting and reduction of every format, and the
// loader's workers, cache and cancelling, with answers drained from the main-thread queue.
#include "platform/core/Streams.h"
#include "platform/core/Threads.h"
#include "platform/graphics/Bitmap.h"
#include "platform/imaging/ImageEnIO.h"
#include "platform/imaging/ThumbnailLoader.h"
#include "platform/imaging/codecs/Codec.h"
#include "platform/imaging/tests/ImageTestUtil.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <map>

namespace {

using imgtest::TempDir;

// Left half red, right half blue: colours that survive JPEG and any reduction.
void Halves(TIEBitmap& b, int w, int h)
{
    b.Allocate(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) b.SetPixels(x, y, x < w / 2 ? TRGB{0, 0, 255} : TRGB{255, 0, 0});
}

std::string Save(TIEBitmap& b, const std::string& path)
{
    TImageEnIO io(&b);
    io.SaveToFile(path);
    return path;
}

// Blue, green, red of a thumbnail pixel.
std::array<int, 3> Pixel(const TBitmap& t, int x, int y)
{
    const uint8_t* p = t.ScanLine(y) + 4 * x;
    return {p[0], p[1], p[2]};
}

bool Near(std::array<int, 3> a, std::array<int, 3> b, int tolerance)
{
    for (int i = 0; i < 3; ++i)
        if (std::abs(a[i] - b[i]) > tolerance) return false;
    return true;
}

TEST(Thumbnail, JpegReducedReadPicksTheSmallestScaleThatCoversTheBox)
{
    TIEBitmap src;
    Halves(src, 1920, 1080);
    const std::string file = Save(src, TempDir() + "/big.jpg");
    const struct {
        int boxW, boxH, w, h;
    } cases[] = {
        {160, 120, 240, 135},    // 1/8: the fitted 160 x 90 fits inside
        {320, 240, 480, 270},    // 1/6 is no DCT scale: 2/8
        {1000, 1000, 1200, 675}, // 0.52: 5/8
        {4000, 4000, 1920, 1080} // never enlarged
    };
    for (const auto& c : cases) {
        TFileStream in(AnsiString(file), fmOpenRead);
        TIEBitmap out;
        TIOParams params;
        IEReadJpegReduced(in, out, params, c.boxW, c.boxH);
        EXPECT_EQ(out.Width(), c.w) << c.boxW << "x" << c.boxH;
        EXPECT_EQ(out.Height(), c.h) << c.boxW << "x" << c.boxH;
    }
}

TEST(Thumbnail, EveryFormatIsFittedIntoTheBoxAndNeverEnlarged)
{
    const std::string dir = TempDir();
    TIEBitmap big, odd;
    Halves(big, 1920, 1080);
    Halves(odd, 33, 7);
    const struct {
        std::string file;
        int boxW, boxH, w, h;
    } cases[] = {
        {Save(big, dir + "/big.jpg"), 160, 120, 160, 90},
        {Save(big, dir + "/big.png"), 160, 120, 160, 90},
        {Save(big, dir + "/big.bmp"), 96, 96, 96, 54},
        {Save(odd, dir + "/odd.png"), 160, 120, 33, 7},
        {Save(odd, dir + "/odd.gif"), 9, 9, 9, 2},
    };
    for (const auto& c : cases) {
        const TThumbnail t = IEMakeThumbnail(c.file, c.boxW, c.boxH);
        ASSERT_TRUE(t) << c.file;
        EXPECT_EQ(t->PixelFormat(), pf32bit);
        EXPECT_EQ(t->Width(), c.w) << c.file;
        EXPECT_EQ(t->Height(), c.h) << c.file;
        EXPECT_TRUE(Near(Pixel(*t, 0, t->Height() / 2), {0, 0, 255}, 40)) << c.file;
        EXPECT_TRUE(Near(Pixel(*t, t->Width() - 1, t->Height() / 2), {255, 0, 0}, 40)) << c.file;
    }
}

TEST(Thumbnail, TransparencyIsLaidOnWhite)
{
    TIEBitmap b;
    b.Allocate(40, 20);
    b.Fill(0);  // black
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 40; ++x) b.SetAlpha(x, y, x < 20 ? 0 : 255);
    const TThumbnail t = IEMakeThumbnail(Save(b, TempDir() + "/alpha.png"), 160, 120);
    ASSERT_TRUE(t);
    EXPECT_EQ(Pixel(*t, 2, 10), (std::array<int, 3>{255, 255, 255}));
    EXPECT_EQ(Pixel(*t, 37, 10), (std::array<int, 3>{0, 0, 0}));
}

TEST(Thumbnail, DamagedMissingAndForeignFilesGiveNothing)
{
    const std::string dir = TempDir();
    TIEBitmap b;
    Halves(b, 64, 64);
    const std::string jpg = Save(b, dir + "/cut.jpg");
    std::vector<uint8_t> bytes = imgtest::ReadFile(jpg);
    bytes.resize(bytes.size() / 3);
    imgtest::WriteFile(jpg, bytes);
    imgtest::WriteFile(dir + "/text.png", {'n', 'o', ' ', 'p', 'n', 'g'});
    EXPECT_FALSE(IEMakeThumbnail(jpg, 160, 120));
    EXPECT_FALSE(IEMakeThumbnail(dir + "/text.png", 160, 120));
    EXPECT_FALSE(IEMakeThumbnail(dir + "/missing.png", 160, 120));
    EXPECT_FALSE(IEMakeThumbnail(dir, 160, 120));  // a folder
}

class LoaderFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = TempDir();
        TIEBitmap b;
        Halves(b, 300, 200);
        jpg = Save(b, dir + "/a.jpg");
        png = Save(b, dir + "/b.png");
        imgtest::WriteFile(dir + "/c.png", {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0});
        bad = dir + "/c.png";
    }

    static TThumbnailRequest Req(const std::string& path, uint64_t time = 1)
    {
        TThumbnailRequest r;
        r.Path = path;
        r.FileSize = 10;
        r.WriteTime = time;
        r.Width = 160;
        r.Height = 120;
        return r;
    }

    // Drains the main-thread queue until n answers came or five seconds passed.
    bool WaitForAnswers(size_t n)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (answers.size() < n && std::chrono::steady_clock::now() < deadline) CheckSynchronize(50);
        return answers.size() >= n;
    }

    TThumbnailReady Collect(const std::string& name)
    {
        return [this, name](const TThumbnail& t) {
            EXPECT_TRUE(IsMainThread());
            answers[name] = t;
        };
    }

    std::string dir, jpg, png, bad;
    std::map<std::string, TThumbnail> answers;
    TObject owner;
};

TEST_F(LoaderFixture, AnswersOnTheMainThreadAndCachesResultsAndFailures)
{
    TIEThumbnailLoader loader(2);
    EXPECT_EQ(loader.ThreadCount(), 2);
    TThumbnail cached;
    EXPECT_FALSE(loader.Find(Req(jpg), cached));
    loader.Request(Req(jpg), &owner, Collect("jpg"));
    loader.Request(Req(png), &owner, Collect("png"));
    loader.Request(Req(bad), &owner, Collect("bad"));
    ASSERT_TRUE(WaitForAnswers(3));
    ASSERT_TRUE(answers["jpg"]);
    ASSERT_TRUE(answers["png"]);
    EXPECT_EQ(answers["png"]->Width(), 160);
    EXPECT_EQ(answers["png"]->Height(), 107);
    EXPECT_FALSE(answers["bad"]);

    ASSERT_TRUE(loader.Find(Req(png), cached));
    EXPECT_EQ(cached, answers["png"]);
    TThumbnail failed;
    ASSERT_TRUE(loader.Find(Req(bad), failed));
    EXPECT_FALSE(failed);
    EXPECT_FALSE(loader.Find(Req(png, 2), cached)) << "a changed file is not the cached one";

    // A request the cache answers still answers later, never inside Request.
    answers.clear();
    loader.Request(Req(png), &owner, Collect("again"));
    EXPECT_TRUE(answers.empty());
    ASSERT_TRUE(WaitForAnswers(1));
    EXPECT_EQ(answers["again"], cached);
}

TEST_F(LoaderFixture, CancelledRequestsAreNeverAnswered)
{
    TIEThumbnailLoader loader(1);
    TObject other;
    for (int i = 0; i < 5; ++i) loader.Request(Req(jpg, uint64_t(i + 10)), &owner, Collect("mine" + std::to_string(i)));
    loader.Request(Req(png), &other, Collect("other"));
    loader.Cancel(&owner);
    ASSERT_TRUE(WaitForAnswers(1));
    CheckSynchronize(200);
    EXPECT_EQ(answers.size(), 1u);
    EXPECT_TRUE(answers.count("other"));
    // The owner may ask again after cancelling.
    loader.Request(Req(jpg), &owner, Collect("later"));
    ASSERT_TRUE(WaitForAnswers(2));
}

TEST_F(LoaderFixture, AnswersQueuedWhenTheLoaderGoesAreDropped)
{
    {
        TIEThumbnailLoader loader(1);
        SetThumbnailLoader(&loader);
        loader.Request(Req(jpg), &owner, Collect("jpg"));
        TThumbnail t;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!loader.Find(Req(jpg), t) && std::chrono::steady_clock::now() < deadline) Sleep(5);
    }
    EXPECT_EQ(ThumbnailLoader(), nullptr);
    CheckSynchronize(100);
    EXPECT_TRUE(answers.empty());
}

}  // namespace
