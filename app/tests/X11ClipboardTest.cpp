// The copied screenshot as other programs read it from the X selection: the PNG target
// with the picture's own colours and alpha, the BMP target flattened onto the save colour.
// Another program's picture pasted as an object: whatever its size Qt's reader takes, scaled
// into the image as smaller ones are, or a box that says why not; never one pasted before.
#include "app/MainForm.h"
#include "app/OptionsForm.h"
#include "app/tests/ProgramFormsSupport.h"
#include "platform/core/Streams.h"
#include "platform/imaging/ImageEnIO.h"
#include "platform/ui/testing/GuiTest.h"
#include "platform/ui/tests/X11Probe.h"
#include "platform/ui/tests/X11SelectionOwner.h"
#include "util/ui/RtColorPicker.h"
#include "vector/TImageEnVideoView.h"

#include <gtest/gtest.h>

#include <zlib.h>

#include <cstdlib>
#include <map>
#include <memory>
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

// PNG bytes of a picture of one colour, as `xclip -t image/png -i file` offers them.
std::string PngOf(int width, int height, int32_t colour) {
    TIEBitmap picture(width, height);
    picture.Fill(colour);
    TMemoryStream out;
    TImageEnIO(&picture).SaveToStream(&out, ioPNG);
    return std::string(static_cast<const char*>(out.Memory()), size_t(out.Size()));
}

TEST_F(X11Clipboard, AnotherProgramsPictureIsPastedAsAnObjectOrSaysWhyNot) {
    StartProgram();
    TImageEnVideoView* view = MainForm->ImageEnWin;
    view->IEBitmap()->Allocate(800, 600);
    view->IEBitmap()->Fill(0xFFFFFF);
    view->ImageChange();
    const auto lastBitmap = [&]() -> TIEBitmap* {
        return view->ObjectsCount() ? view->GetObjBitmap(view->GetObjFromIndex(view->ObjectsCount() - 1)) : nullptr;
    };

    // A small one first, pasted and undone: it must not come back in place of the next.
    {
        X11SelectionOwner other({{"image/png", PngOf(300, 200, 0x00FF00)}});
        ASSERT_TRUE(other.Owning());
        MainForm->TBItemPasteClipboardImageClick(nullptr);
        ASSERT_EQ(view->ObjectsCount(), 1);
        ASSERT_NE(lastBitmap(), nullptr);
        EXPECT_EQ(lastBitmap()->Width(), 300);
        MainForm->DoUndo();
        ASSERT_EQ(view->ObjectsCount(), 0);
    }

    // 8000 x 6000: 192 MB as Qt holds it, more than its reader takes.
    {
        X11SelectionOwner other({{"image/png", PngOf(8000, 6000, 0xFF0000)}});
        ASSERT_TRUE(other.Owning());
        MainForm->TBItemPasteClipboardImageClick(nullptr);
        EXPECT_GT(other.Served(), 0) << "the picture was asked for";
        ASSERT_EQ(view->ObjectsCount(), 1);
        TIEBitmap* pasted = lastBitmap();
        ASSERT_NE(pasted, nullptr) << "an object without its picture";
        EXPECT_EQ(pasted->Width(), 8000);
        EXPECT_EQ(pasted->Height(), 6000);
        EXPECT_EQ(pasted->GetPixels(4000, 3000), (TRGB{255, 0, 0}));
        const int hobj = view->GetObjFromIndex(0);
        EXPECT_LE(view->GetObjWidth(hobj), 760) << "scaled into the image as smaller ones are";
        EXPECT_LE(view->GetObjHeight(hobj), 570);
    }

    // A picture refused for its size: a box says so, and nothing is added.
    {
        std::string header = PngOf(1, 1, 0);
        const std::string size("\0\0\x9C\x40\0\0\x9C\x40", 8);  // 40000 x 40000
        header.replace(16, 8, size);
        const uint32_t crc = uint32_t(crc32(0, reinterpret_cast<const Bytef*>(header.data() + 12), 17));
        for (int i = 0; i < 4; ++i) header[size_t(29 + i)] = char(crc >> (24 - 8 * i));
        X11SelectionOwner other({{"image/png", header}});
        ASSERT_TRUE(other.Owning());
        uitest::ScriptMessageBoxes({mrOk});
        const size_t boxes = uitest::ShownMessageBoxes().size();
        MainForm->TBItemPasteClipboardImageClick(nullptr);
        ASSERT_EQ(uitest::ShownMessageBoxes().size(), boxes + 1);
        EXPECT_EQ(uitest::ShownMessageBoxes().back().Text.str(),
                  "The picture on the clipboard could not be pasted. The picture is 40000 x 40000 pixels, more than "
                  "the limit of 268,435,456 pixels (16384 x 16384).");
        EXPECT_EQ(view->ObjectsCount(), 1);
    }
}

}  // namespace
