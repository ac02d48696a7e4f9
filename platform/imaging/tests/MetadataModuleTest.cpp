// exiv2 stays out of the process until an image with metadata is written or read, and then
// serves both blocks through the program's module.
#include "platform/imaging/ImageEnIO.h"
#include "platform/imaging/tests/ImageTestUtil.h"

#include <dlfcn.h>

#include <gtest/gtest.h>

#include <string>

namespace {

bool Loaded(const char* soname) {
    void* handle = ::dlopen(soname, RTLD_LAZY | RTLD_NOLOAD);
    if (handle) ::dlclose(handle);
    return handle != nullptr;
}

TEST(MetadataModule, LoadsWithTheFirstImageThatHasMetadata) {
    TIEBitmap b;
    b.Allocate(6, 4);
    b.Fill(0x204060);
    TImageEnIO plain(&b);
    const std::string plainPath = imgtest::TempDir() + "/plain.jpg";
    plain.SaveToFile(plainPath.c_str());
    TImageEnIO readPlain;
    ASSERT_TRUE(readPlain.LoadFromFile(plainPath.c_str())) << readPlain.LastError();
    EXPECT_FALSE(Loaded("libpictavo_metadata_exiv2.so")) << "a JPEG without metadata needs no exiv2";

    TImageEnIO tagged(&b);
    tagged.Params.EXIF_ImageDescription = "described";
    tagged.Params.IPTC_Info.AddStringData(2, 120, "caption");
    const std::string path = imgtest::TempDir() + "/tagged.jpg";
    tagged.SaveToFile(path.c_str());
    EXPECT_TRUE(Loaded("libpictavo_metadata_exiv2.so"));
    TImageEnIO in;
    ASSERT_TRUE(in.LoadFromFile(path.c_str())) << in.LastError();
    EXPECT_TRUE(in.Params.EXIF_HasEXIFData);
    EXPECT_EQ(in.Params.EXIF_ImageDescription, "described");
    const int i = in.Params.IPTC_Info.IndexOf(2, 120);
    ASSERT_GE(i, 0);
    EXPECT_EQ(in.Params.IPTC_Info.GetStringData(i), "caption");
}

}  // namespace
