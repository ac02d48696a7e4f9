#include "platform/imaging/tests/ImageTestUtil.h"

#include "platform/imaging/ImageEnIO.h"
#include "platform/testsupport/TestArtifacts.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace imgtest {

void MakePattern(TIEBitmap& bmp, int w, int h, bool withAlpha, TIEPixelFormat pf)
{
    bmp.Allocate(w, h, pf);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            TRGB c;
            if (x < w / 3) c = {uint8_t(x * 255 / std::max(w, 1)), uint8_t(y * 255 / std::max(h, 1)), 40};
            else if (x < 2 * w / 3) c = ((x / 4 + y / 4) % 2) ? TRGB{250, 250, 250} : TRGB{10, 20, 200};
            else c = {200, uint8_t(120 + (y % 7) * 10), uint8_t(30 + (x % 5) * 40)};
            bmp.SetPixels(x, y, c);
        }
    if (withAlpha)
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) bmp.SetAlpha(x, y, uint8_t((x * 97 + y * 13) % 256));
}

std::string TempDir()
{
    static int counter = 0;
    const char* base = std::getenv("TMPDIR");
    std::filesystem::path p = std::filesystem::path(base && *base ? base : "/tmp") /
                              ("imaging-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
    std::filesystem::create_directories(p);
    return p.string();
}

std::vector<uint8_t> ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

int MaxDifference(const TIEBitmap& a, const TIEBitmap& b, bool withAlpha)
{
    if (a.Width() != b.Width() || a.Height() != b.Height()) return -1;
    int worst = 0;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x) {
            TRGB p = a.GetPixels(x, y), q = b.GetPixels(x, y);
            worst = std::max({worst, std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b)});
            if (withAlpha && (a.HasAlphaChannel() || b.HasAlphaChannel()))
                worst = std::max(worst, std::abs(a.GetAlpha(x, y) - b.GetAlpha(x, y)));
        }
    return worst;
}

void ExpectSimilar(const TIEBitmap& actual, const TIEBitmap& expected, int tolerance, const std::string& what)
{
    int d = MaxDifference(actual, expected);
    EXPECT_TRUE(d >= 0 && d <= tolerance) << what << ": difference " << d << " (tolerance " << tolerance << "), size "
                                          << actual.Width() << "x" << actual.Height() << " vs " << expected.Width()
                                          << "x" << expected.Height();
    if (d >= 0 && d <= tolerance) return;
    std::string name = what;
    for (char& c : name)
        if (!isalnum(static_cast<unsigned char>(c))) c = '_';
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string dir = testsupport::ArtifactDir(std::string(info->test_suite_name()) + "." + info->name());
    try {
        TIEBitmap copy;
        copy.Assign(&actual);
        TImageEnIO io(&copy);
        io.SaveToFile(AnsiString(dir + name + "-actual.png"));
        copy.Assign(&expected);
        io.SaveToFile(AnsiString(dir + name + "-expected.png"));
        ADD_FAILURE() << "pictures kept in " << dir;
    } catch (const std::exception&) {
    }
}

}  // namespace imgtest
