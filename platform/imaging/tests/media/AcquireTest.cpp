// The acquisition members of TImageEnIO against SANE's test device, without forms: the source
// list and texts, the acquire parameters as the device takes them, and the program's signal
// handling after a scan.
#include "platform/core/Strings.h"
#include "platform/imaging/ImageEnIO.h"
#include "platform/media/testing/SaneTestDevice.h"
#include "platform/system/TerminationSignals.h"
#include "platform/system/testing/SignalHandling.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <set>

namespace {

const bool kSane = mediatest::UseSaneTestDevice();

constexpr char kTest0[] = "Noname frontend-tester|test:0||SNE||SCN";

// Colour at 50 dpi, a frame of 2 x 1 inches: 51 x 25 mm on the device's whole millimetres.
void PlainParams(TIEAcquireParams& p) {
    p.XResolution = p.YResolution = 50;
    p.PixelType = ieaptRGB;
    p.AcquireFrameEnabled = true;
    p.AcquireFrameLeft = 0, p.AcquireFrameTop = 0, p.AcquireFrameRight = 2, p.AcquireFrameBottom = 1;
}

TEST(Acquire, ListsTheDevicesAsSourceTexts) {
    TStringList list;
    list.Add("left over");
    ASSERT_TRUE(TImageEnIO::FillListWithSources(&list));
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list[0], kTest0);
    EXPECT_EQ(list[1], "Noname frontend-tester|test:1||SNE||SCN");
}

TEST(Acquire, TellsSourceTextsAndOpensOnlyDevicesOfThisSystem) {
    const struct {
        const char* text;
        bool sourceText;
        bool opens;
    } cases[] = {
        {kTest0, true, true},
        {"Noname frontend-tester|test:9||SNE||SCN", true, false},
        {"EPSON Perfection|EPSON Perfection V39||TWN||SCN", true, false},  // saved on Windows
        {"Camera|usb\\vid_04a9||WIA||CAM", true, false},
        {"E:\\DCIM||DCM||DRV||", true, false},
        {"no device||SNE||SCN", true, false},
        {"a|b", false, false},
        {"", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(TImageEnIO::IsAcquireSourceStr(c.text), c.sourceText);
        TImageEnIO io;
        EXPECT_EQ(io.SetSourceByStr(c.text), c.opens);
        EXPECT_EQ(io.LastError().IsEmpty(), c.opens);
    }
}

TEST(Acquire, TheParametersReachTheDevice) {
    TImageEnIO io;
    EXPECT_FALSE(io.Acquire()) << "no source yet";
    EXPECT_FALSE(io.LastError().IsEmpty());
    ASSERT_TRUE(io.SetSourceByStr(kTest0));
    PlainParams(io.AcquireParams);
    ASSERT_TRUE(io.Acquire()) << io.LastError().str();
    EXPECT_EQ(io.IEBitmap()->Width(), 100);
    EXPECT_EQ(io.IEBitmap()->Height(), 49);
    EXPECT_EQ(io.Params.DPIX, 50);
    EXPECT_EQ(io.Params.DPIY, 50);

    // The device's steps of 25 dpi round 90 up.
    io.AcquireParams.XResolution = io.AcquireParams.YResolution = 90;
    io.AcquireParams.AcquireFrameRight = 1;
    ASSERT_TRUE(io.Acquire()) << io.LastError().str();
    EXPECT_EQ(io.Params.DPIX, 100);
    EXPECT_EQ(io.Params.DPIY, 100);
    EXPECT_EQ(io.IEBitmap()->Width(), 98);

    // Without the frame, the whole area of 200 mm.
    io.AcquireParams.XResolution = io.AcquireParams.YResolution = 25;
    io.AcquireParams.AcquireFrameEnabled = false;
    ASSERT_TRUE(io.Acquire()) << io.LastError().str();
    EXPECT_EQ(io.IEBitmap()->Width(), 196);
    EXPECT_EQ(io.IEBitmap()->Height(), 196);
}

// Black and white on a device without "Lineart" is grey at one bit; grey afterwards is grey
// at eight bits again.
TEST(Acquire, ThePixelTypeSetsTheDevicesMode) {
    TImageEnIO io;
    ASSERT_TRUE(io.SetSourceByStr(kTest0));
    PlainParams(io.AcquireParams);
    const auto samples = [&io] {
        std::set<int> values;
        bool grey = true;
        TIEBitmap* b = io.IEBitmap();
        for (int y = 0; y < b->Height(); ++y)
            for (int x = 0; x < b->Width(); ++x) {
                const TRGB p = b->GetPixels(x, y);
                values.insert(p.r);
                grey = grey && p.r == p.g && p.g == p.b;
            }
        return std::pair{values, grey};
    };

    ASSERT_TRUE(io.Acquire());
    auto [colourValues, colourGrey] = samples();
    EXPECT_FALSE(colourGrey);

    io.AcquireParams.PixelType = ieaptBlackWhite;
    ASSERT_TRUE(io.Acquire());
    auto [bwValues, bwGrey] = samples();
    EXPECT_TRUE(bwGrey);
    EXPECT_EQ(bwValues, (std::set<int>{0, 255}));

    io.AcquireParams.PixelType = ieaptGray;
    ASSERT_TRUE(io.Acquire());
    auto [greyValues, greyGrey] = samples();
    EXPECT_TRUE(greyGrey);
    EXPECT_GT(greyValues.size(), 2u) << "eight bits again";

    io.AcquireParams.PixelType = ieaptUnchanged;
    ASSERT_TRUE(io.Acquire());
    EXPECT_TRUE(samples().second) << "the device's mode stays grey";
}

using testsupport::Disposition;

// The reader thread of a scan sets SIGTERM to its default, and SIGPIPE to its default once the
// page is read: the program's end of the session and its indifference to closed pipes hold
// all the same, for the real signals.
TEST(Acquire, AScanLeavesTheProgramsSignalHandlingAsItWas) {
    const sighandler_t previousPipe = std::signal(SIGPIPE, SIG_IGN);  // as main leaves it
    ASSERT_GE(InstallTerminationSignals(), 0);
    const sighandler_t handler = Disposition(SIGTERM);
    {
        TImageEnIO io;
        ASSERT_TRUE(io.SetSourceByStr(kTest0));
        PlainParams(io.AcquireParams);
        ASSERT_TRUE(io.Acquire()) << io.LastError().str();
    }
    for (int sig : {SIGTERM, SIGHUP, SIGINT}) EXPECT_EQ(Disposition(sig), handler) << strsignal(sig);
    EXPECT_EQ(Disposition(SIGPIPE), SIG_IGN);

    // The signals themselves, where they would not end the test.
    testsupport::ExpectTheRealSignalsHandled(handler, 60000);
    RemoveTerminationSignals();
    std::signal(SIGPIPE, previousPipe);
}

}  // namespace
