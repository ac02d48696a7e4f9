// Memory for pictures that cannot be had: one exception that names the picture, raised before
// anything changed, whether the budget of a test refuses it or the system does.
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/PictureMemory.h"
#include "platform/graphics/qt/GraphicsQt.h"
#include "platform/testsupport/AddressSpaceLimit.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

namespace {

// What the step raised: its picture's size, or why it is not the memory exception.
std::string RaisedFor(const std::function<void()>& step) {
    try {
        step();
    } catch (const EPictureMemory& e) {
        if (e.Message.str().find(std::to_string(e.Width) + " x " + std::to_string(e.Height)) == std::string::npos)
            return "a message without the size: " + e.Message.str();
        return std::to_string(e.Width) + " x " + std::to_string(e.Height);
    } catch (const std::exception& e) {
        return std::string("another exception: ") + e.what();
    }
    return "nothing";
}

}  // namespace

TEST(PictureMemory, EveryWayToAPictureRaisesForItsSizeAndChangesNothing) {
    TBitmap kept(16, 16, pf24bit);
    kept.SetPixel(3, 4, clRed);
    const TBitmap shared(300, 200, pf24bit);
    const TPictureMemoryBudget budget(64 * 1024);
    struct Case {
        const char* what;
        std::function<void()> step;
        const char* size;
    } cases[] = {
        {"a bitmap's new size", [&] { kept.SetSize(400, 300); }, "400 x 300"},
        {"pixels of its own before a write",
         [&] {
             TBitmap copy;
             copy.Assign(const_cast<TBitmap*>(&shared));
             copy.SetPixel(0, 0, clRed);
         },
         "300 x 200"},
        {"a new image", [] { NewPictureImage(300, 200, QImage::Format_RGB32); }, "300 x 200"},
        {"a converted image", [] { CheckedPictureImage(QImage(300, 200, QImage::Format_RGB32), 300, 200); }, "300 x 200"},
        {"an image Qt could not make", [] { CheckedPictureImage(QImage(), 70000, 70000); }, "70000 x 70000"},
        {"a scratch buffer", [] { KeptBuffer(1 << 20, 512, 512); }, "512 x 512"},
        {"a picture's rows", [] { PictureVector<uint32_t>(200 * 200, 200, 200); }, "200 x 200"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RaisedFor(c.step), c.size) << c.what;
        EXPECT_EQ(kept.Width(), 16) << c.what;
        EXPECT_EQ(kept.GetPixel(3, 4), clRed) << c.what;
    }
}

TEST(PictureMemory, BitmapToQImageRaisesInsteadOfAnEmptyImage) {
    TBitmap b(300, 200, pf24bit);
    const TPictureMemoryBudget budget(64 * 1024);
    EXPECT_EQ(RaisedFor([&] { BitmapToQImage(b); }), "300 x 200");
    b.SetPixelFormat(pf4bit);  // no Qt twin: drawn pixel by pixel into a new image
    EXPECT_EQ(RaisedFor([&] { BitmapToQImage(b); }), "300 x 200");
}

TEST(PictureMemory, TheMessageNamesTheSizeAndTheLimit) {
    EXPECT_EQ(EPictureMemory(16384, 16384, size_t(1) << 30).Message.str(),
              "Not enough memory for a picture of 16384 x 16384 pixels: another 1,024 MB could not be had.");
    EXPECT_EQ(EPictureMemory(800, 600).Message.str(), "Not enough memory for a picture of 800 x 600 pixels.");
    EXPECT_EQ(EPictureTooLarge(40000, 40000, int64_t(1) << 28).Message.str(),
              "The picture is 40000 x 40000 pixels, more than the limit of 268,435,456 pixels (16384 x 16384).");
}

// The system's refusal, not a budget: the buffers come from mmap, malloc and Qt's allocator.
TEST(PictureMemory, AFullAddressSpaceRaisesRatherThanCrashes) {
    if (!testsupport::kAddressSpaceLimitsWork) GTEST_SKIP() << testsupport::kNoAddressSpaceLimits;
    EXPECT_EXIT(
        {
            if (!testsupport::LimitAddressSpace(size_t(64) << 20)) std::exit(2);
            int failures = 0;
            // Each would need 400 MB or more.
            if (RaisedFor([] { TBitmap big(12000, 12000, pf24bit); }) != "12000 x 12000") ++failures;
            if (RaisedFor([] { NewPictureImage(12000, 12000, QImage::Format_RGB32); }) != "12000 x 12000") ++failures;
            TBitmap small(12000, 10, pf24bit);
            if (RaisedFor([&] { small.SetSize(12000, 12000); }) != "12000 x 12000" || small.Height() != 10) ++failures;
            std::exit(failures == 0 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}
