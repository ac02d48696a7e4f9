// The thumbnail grid with the image layer's loader, and the icon and cursor readers it needs
// for clip-art: thumbnails come from the loader's threads, the selection follows the mouse,
// a drag carries the file, and icons, cursors and damaged icons read as they should.
#include "platform/core/tests/ScratchDir.h"
#include "platform/graphics/Bitmap.h"
#include "platform/imaging/IEBitmap.h"
#include "platform/imaging/ImageEnIO.h"
#include "platform/imaging/ImageEnMView.h"
#include "platform/imaging/ThumbnailLoader.h"
#include "ViewTestUtil.h"
#include "platform/ui/Application.h"
#include "platform/ui/DropFileSource.h"
#include "platform/ui/Form.h"
#include "platform/ui/testing/GuiTest.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

// A one-image icon (kind 1) or cursor (kind 2) of 2 x 2 pixels, 32 bits: top-left red and
// half transparent, the rest opaque blue.
std::string TinyIcon(uint8_t kind) {
    std::string b;
    auto u16 = [&](int v) { b += char(v & 0xFF), b += char((v >> 8) & 0xFF); };
    auto u32 = [&](int v) { u16(v & 0xFFFF), u16((v >> 16) & 0xFFFF); };
    u16(0), u16(kind), u16(1);
    b += char(2), b += char(2), b += char(0), b += char(0);
    u16(kind == 1 ? 1 : 0), u16(kind == 1 ? 32 : 0);  // planes and bits, or the hot spot
    u32(40 + 16 + 8), u32(22);
    u32(40), u32(2), u32(4), u16(1), u16(32), u32(0), u32(16), u32(0), u32(0), u32(0), u32(0);
    // Rows bottom-up, B G R A.
    for (int row : {1, 0})
        for (int x = 0; x < 2; ++x) {
            const bool red = row == 0 && x == 0;
            b += red ? std::string("\x00\x00\xFF\x80", 4) : std::string("\xFF\x00\x00\xFF", 4);
        }
    b += std::string(8, '\0');  // the AND mask
    return b;
}

using viewtest::SavePicture;

TEST(IconReaders, IconsAndCursorsReadWithTheirAlphaAndADamagedIconFails) {
    ScratchDir dir;
    for (auto [name, kind] : {std::pair{"a.ico", 1}, std::pair{"a.cur", 2}}) {
        SCOPED_TRACE(name);
        ScratchDir::Write(dir.File(name), TinyIcon(uint8_t(kind)));
        TImageEnIO io;
        ASSERT_TRUE(io.LoadFromFile(AnsiString(dir.File(name)))) << io.LastError().str();
        EXPECT_EQ(io.IEBitmap()->Width(), 2);
        EXPECT_EQ(io.IEBitmap()->GetPixels(0, 0), (TRGB{0, 0, 255}));
        EXPECT_EQ(io.IEBitmap()->GetAlpha(0, 0), 128);
        EXPECT_EQ(io.IEBitmap()->GetPixels(1, 1), (TRGB{255, 0, 0}));
        EXPECT_EQ(io.IEBitmap()->GetAlpha(1, 1), 255);
        EXPECT_EQ(io.Params.FileType, kind == 1 ? ioICO : ioCUR);
        TImageEnIO byContent;
        ASSERT_TRUE(byContent.LoadFromFileAuto(AnsiString(dir.File(name))));
        EXPECT_EQ(byContent.Params.FileType, kind == 1 ? ioICO : ioCUR);
    }
    std::string damaged = TinyIcon(1).substr(0, 30);
    ScratchDir::Write(dir.File("bad.ico"), damaged);
    TImageEnIO io;
    EXPECT_FALSE(io.LoadFromFile(AnsiString(dir.File("bad.ico"))));
    // A metafile is recognised, and fails like a damaged file.
    ScratchDir::Write(dir.File("m.wmf"), std::string("\xD7\xCD\xC6\x9A", 4) + std::string(40, '\0'));
    EXPECT_EQ(TImageEnIO::FindFileFormat(AnsiString(dir.File("m.wmf"))), ioWMF);
    EXPECT_FALSE(io.LoadFromFile(AnsiString(dir.File("m.wmf"))));
}

class Grid : public ::testing::Test {
protected:
    void SetUp() override {
        SetThumbnailLoader(&loader_);
        form_ = CreateComponent<TForm>(Application);
        form_->SetPosition(poDesigned);
        form_->SetBounds(0, 0, 200, 200);
        grid_ = new TImageEnMView(form_);
        grid_->SetParent(form_);
        grid_->SetBounds(0, 0, 160, 160);
        form_->Show();
    }
    void TearDown() override {
        SetDragLoop(nullptr);
        form_->Hide();
        form_->Free();
        SetThumbnailLoader(nullptr);
    }
    ScratchDir dir_;
    TIEThumbnailLoader loader_{2};
    TForm* form_ = nullptr;
    TImageEnMView* grid_ = nullptr;
};

TEST_F(Grid, ThumbnailsArriveFromTheLoaderThreads) {
    SavePicture(dir_.File("a.png"), 300, 200);
    ScratchDir::Write(dir_.File("b.ico"), TinyIcon(1));
    ScratchDir::Write(dir_.File("c.cur"), TinyIcon(2));
    ScratchDir::Write(dir_.File("d.png"), "\x89PNG\r\n\x1a\n damaged");
    for (const char* name : {"a.png", "b.ico", "c.cur", "d.png"}) grid_->AppendImageFile(AnsiString(dir_.File(name)));
    EXPECT_FALSE(grid_->ThumbnailReady(0)) << "nothing is decoded while the files are added";
    grid_->RequestVisibleThumbnails();
    EXPECT_TRUE(uitest::WaitUntil([&] {
        return grid_->ThumbnailReady(0) && grid_->ThumbnailReady(1) && grid_->ThumbnailReady(2) &&
               grid_->ThumbnailReady(3);
    }));
    ASSERT_TRUE(grid_->Thumbnail(0));
    EXPECT_LE(grid_->Thumbnail(0)->Width(), grid_->ThumbWidth());
    EXPECT_TRUE(grid_->Thumbnail(1)) << "the icon";
    EXPECT_TRUE(grid_->Thumbnail(2)) << "the cursor";
    EXPECT_FALSE(grid_->Thumbnail(3)) << "the damaged file";
    grid_->Clear();
    EXPECT_EQ(grid_->ImageCount(), 0);
}

// A press selects the cell under it; a move beyond the drag distance drags its file.
TEST_F(Grid, TheSelectionFollowsThePressAndADragCarriesTheFile) {
    for (const char* name : {"a.png", "b.png", "c.png"}) grid_->AppendImageFile(AnsiString(dir_.File(name)));
    const int cell = grid_->ThumbWidth() + 8;
    uitest::MouseDown(grid_, cell + 4, 4);
    EXPECT_EQ(grid_->SelectedImage(), 1);
    EXPECT_EQ(grid_->ImageFileName(grid_->SelectedImage()), AnsiString(dir_.File("b.png")));
    uitest::MouseUp(grid_, cell + 4, 4);
    grid_->Deselect();
    EXPECT_EQ(grid_->SelectedImage(), -1);

    TDropFileSource source(nullptr);
    grid_->SetDragSource(&source);
    std::vector<AnsiString> dragged;
    SetDragLoop([&](TDropFileSource* s) {
        for (int i = 0; i < s->Files()->Count(); ++i) dragged.push_back(s->Files()->Strings(i));
        return drDropCopy;
    });
    uitest::MouseDown(grid_, 4, cell + 4);
    uitest::MouseMove(grid_, 20, cell + 20, TShiftState{ssLeft});
    ASSERT_EQ(dragged.size(), 1u);
    EXPECT_EQ(dragged[0], AnsiString(dir_.File("c.png")));
    uitest::MouseUp(grid_, 20, cell + 20);
    grid_->SetDragSource(nullptr);
}

}  // namespace
