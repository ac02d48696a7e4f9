// The copied screenshot as other programs read it from the X selection: the PNG target
// with the picture's own colours and alpha, the BMP target flattened onto the save colour.
#include "app/MainForm.h"
#include "app/OptionsForm.h"
#include "app/tests/ProgramFormsSupport.h"
#include "platform/core/Streams.h"
#include "platform/imaging/ImageEnIO.h"
#include "platform/ui/testing/GuiTest.h"
#include "platform/ui/tests/X11Probe.h"
#include "util/ui/RtColorPicker.h"
#include "vector/TImageEnVideoView.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

class X11Clipboard : public ProgramFormsTest {
protected:
    // The target's bytes loaded as a picture; empty when the target brought nothing.
    static bool ReadTarget(X11Probe& x, const char* target, TIOFileType type, TIEBitmap* into) {
        x.RequestSelection("CLIPBOARD", target);
        std::string data;
        if (!uitest::WaitUntil([&] { return x.SelectionData(data); })) return false;
        if (data.empty()) return false;
        TMemoryStream stream;
        stream.Write(data.data(), int32_t(data.size()));
        stream.SetPosition(0);
        TImageEnIO io(into);
        return io.LoadFromStreamFormat(&stream, type);
    }
};

TEST_F(X11Clipboard, PngKeepsTheColoursBesideTheAlphaAndBmpIsFlattened) {
    X11Probe x;
    ASSERT_TRUE(x.Connected());
    StartProgram();
    OptionsForm->ColorBackgroundSave->SetActiveColor(clWhite);
    TImageEnVideoView* view = MainForm->ImageEnWin;
    TIEBitmap* image = view->IEBitmap();
    image->Allocate(8, 6);
    image->Fill(0x0000FF);  // red
    TIEBitmap* alpha = image->AlphaChannel();
    alpha->Fill(255);
    alpha->FillRect(0, 0, 3, 5, 128);
    alpha->Full = false;
    view->ImageChange();

    MainForm->TBItemCopyScreenshotToClipboardClick(nullptr);

    TIEBitmap png;
    ASSERT_TRUE(ReadTarget(x, "image/png", ioPNG, &png));
    ASSERT_EQ(png.Width(), 8);
    ASSERT_TRUE(png.HasAlphaChannel());
    EXPECT_EQ(png.GetAlpha(1, 1), 128);
    const TRGB half = png.GetPixels(1, 1);
    EXPECT_EQ(half.r, 255);
    EXPECT_EQ(half.g, 0) << "not mixed with white before the alpha";
    EXPECT_EQ(half.b, 0);
    EXPECT_EQ(png.GetAlpha(6, 1), 255);

    TIEBitmap bmp;
    ASSERT_TRUE(ReadTarget(x, "image/bmp", ioBMP, &bmp));
    ASSERT_EQ(bmp.Width(), 8);
    const TRGB flat = bmp.GetPixels(1, 1);
    EXPECT_EQ(flat.r, 255);
    EXPECT_NEAR(flat.g, 127, 1) << "half red on the white save colour";
    EXPECT_NEAR(flat.b, 127, 1);
    const TRGB solid = bmp.GetPixels(6, 1);
    EXPECT_EQ(solid.g, 0);
}

}  // namespace
