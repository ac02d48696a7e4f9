// Small files of every readable format: each must load, and they become the seed corpus of
// the fuzz targets when PICTAVO_FUZZ_SEED_DIR names a folder (one sub-folder per format).
#include "platform/imaging/ImageEnIO.h"
#include "platform/imaging/tests/ImageTestUtil.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

TEST(FuzzSeeds, SmallFilesOfEveryFormatLoad)
{
    struct Seed {
        const char* dir;
        const char* ext;
        bool alpha;
    };
    const Seed seeds[] = {{"png", "png", true}, {"png", "png", false}, {"jpeg", "jpg", false}, {"tiff", "tif", true},
                          {"gif", "gif", true}, {"bmp", "bmp", false}, {"pcx", "pcx", false}, {"dcx", "dcx", false},
                          {"tga", "tga", true}, {"pxm", "ppm", false}, {"pxm", "pgm", false}, {"pxm", "pbm", false},
                          {"wbmp", "wbmp", false}, {"jp2", "jp2", true}, {"j2k", "j2k", false}};
    const char* target = std::getenv("PICTAVO_FUZZ_SEED_DIR");
    std::string dir = imgtest::TempDir();
    int n = 0;
    for (const Seed& s : seeds) {
        TIEBitmap b;
        imgtest::MakePattern(b, 9, 7, s.alpha);
        TImageEnIO io(&b);
        io.Params.GIF_Comments.Add("seed");
        io.Params.TIFF_ImageDescription = "seed";
        io.Params.PXM_Comments.Add("seed");
        std::string path = dir + "/seed" + std::to_string(++n) + "." + s.ext;
        io.SaveToFile(path.c_str());
        if (std::string(s.ext) == "tif" || std::string(s.ext) == "gif") {
            io.Params.ImageIndex = 1;  // a second page or frame
            if (s.ext[0] == 't') io.InsertToFileTIFF(path.c_str());
            else io.InsertToFileGIF(path.c_str());
        }
        TImageEnIO in;
        EXPECT_TRUE(in.LoadFromFile(path.c_str())) << path << ": " << in.LastError();
        if (target && *target) {
            std::filesystem::path out = std::filesystem::path(target) / s.dir;
            std::filesystem::create_directories(out);
            std::filesystem::copy_file(path, out / std::filesystem::path(path).filename(),
                                       std::filesystem::copy_options::overwrite_existing);
        }
    }
}
