// The Combine Images page: guesses of margins and overlaps on blocks cut from one synthetic
// document (so that every expected value is known), assembly and its crops, saving each
// block, and the delayed re-assembly.
#include "scrolling/ScrollingCaptureForm.h"

#include "capturectl/CPKeyHook.h"
#include "platform/core/Threads.h"
#include "platform/graphics/Bitmap.h"
#include "platform/imaging/IEBitmap.h"
#include "platform/imaging/ImageEnIO.h"
#include "platform/imaging/ImageEnView.h"
#include "platform/ui/AcCheckGroupBox.h"
#include "platform/ui/Application.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/SpinEdit.h"
#include "platform/ui/Timer.h"
#include "platform/ui/testing/GuiTest.h"
#include "scrolling/tests/ScrollingTestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

// One tall and wide document seen through a window: a 20-row toolbar and a 17-row status
// bar stay put, the content between them (and across the whole width) scrolls.
using Window = scrolltest::ScrollDocument;

class ScrollingCaptureFormTest : public ::testing::Test {
protected:
    void SetUp() override { form = CreateComponent<TScrollingCaptureForm>(Application); }
    void TearDown() override { form->Free(); }

    // A captured grid of blocks at the given content offsets (columns by xs, rows by ys).
    void Capture(const Window& w, const std::vector<int>& xs, const std::vector<int>& ys) {
        form->CapturedBlocks.Clear();
        for (int r = 0; r < int(ys.size()); ++r) {
            for (int c = 0; c < int(xs.size()); ++c) {
                form->CapturedBlocks.EnsureSize(r, c);
                TBitmap* block = scrolltest::DocumentBlock(w, xs[size_t(c)], ys[size_t(r)]);
                form->CapturedBlocks.Row(r)[size_t(c)].Set(block, true, false, false);
            }
        }
        form->ResetAll(true, true);
    }
    // Uniform blocks of one size, each row filled with its row number (and the block's).
    void CaptureNumbered(int columns, int rows, int W, int H) {
        form->CapturedBlocks.Clear();
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < columns; ++c) {
                auto* b = new TBitmap(W, H, pf24bit);
                for (int y = 0; y < H; ++y) {
                    uint8_t* row = b->ScanLine(y);
                    for (int x = 0; x < W; ++x) {
                        row[x * 3] = uint8_t(y);
                        row[x * 3 + 1] = uint8_t(y >> 8);
                        row[x * 3 + 2] = uint8_t(r * 16 + c);
                    }
                }
                form->CapturedBlocks.EnsureSize(r, c);
                form->CapturedBlocks.Row(r)[size_t(c)].Set(b, true, false, false);
            }
        }
        form->ResetAll(true, true);
    }
    void Margins(int l, int t, int r, int b) {
        form->SpinEdit_WindowMargin_Left->SetValue(l);
        form->SpinEdit_WindowMargin_Top->SetValue(t);
        form->SpinEdit_WindowMargin_Right->SetValue(r);
        form->SpinEdit_WindowMargin_Bottom->SetValue(b);
    }
    std::vector<int> MarginValues() const {
        return {form->SpinEdit_WindowMargin_Left->Value(), form->SpinEdit_WindowMargin_Top->Value(),
                form->SpinEdit_WindowMargin_Right->Value(), form->SpinEdit_WindowMargin_Bottom->Value()};
    }
    // The rows of the assembled preview as (block row, source row) read back from the pixels
    // of CaptureNumbered: each crop's first row and height, top to bottom.
    std::vector<std::pair<int, int>> Crops() {
        std::vector<std::pair<int, int>> crops;
        TIEBitmap* image = form->ImageEnViewPreview->IEBitmap();
        int lastBlock = -1;
        for (int y = 0; y < image->Height(); ++y) {
            const uint8_t* p = image->Scanline(y);
            const int block = p[2];
            if (block != lastBlock) crops.push_back({p[0] | p[1] << 8, 0});
            ++crops.back().second;
            lastBlock = block;
        }
        return crops;
    }

    TScrollingCaptureForm* form = nullptr;
};

TEST_F(ScrollingCaptureFormTest, MarginsFromVerticalNeighbours) {
    Window w;
    Capture(w, {0}, {0, 100, 190});
    EXPECT_TRUE(form->GuessSettings(true, false));
    EXPECT_EQ(MarginValues(), (std::vector<int>{0, 20, 0, 17}));
    EXPECT_TRUE(uitest::ShownMessageBoxes().empty());
}

TEST_F(ScrollingCaptureFormTest, OneRowOfThreeColumnsGuessesFromHorizontalPairs) {
    Window w;
    Capture(w, {0, 150, 290}, {0});
    form->ButtonGuessMarginsClick(nullptr);
    EXPECT_EQ(MarginValues(), (std::vector<int>{0, 20, 0, 17}));
    form->ButtonGuessOverlapsClick(nullptr);
    EXPECT_EQ(form->SpinEditScrollOverlap_Vert->Value(), 0);
    EXPECT_EQ(form->SpinEditScrollOverlap_Horz->Value(), w.W - 150);
    EXPECT_EQ(form->SpinEditEndOverlap_Horz->Value(), w.W - 140);
    EXPECT_TRUE(form->CheckGroupBoxUseEndOverlaps->Checked());
    EXPECT_TRUE(uitest::ShownMessageBoxes().empty());
    EXPECT_TRUE(form->SettingsAdjusted);
}

// Scroll offsets in content rows: equal steps, then the last step; the overlaps are the
// content rows two blocks share.
TEST_F(ScrollingCaptureFormTest, OverlapsOverATableOfOffsets) {
    struct Case {
        int step, lastStep;
    };
    Window w;
    for (const Case& c : {Case{100, 100}, Case{150, 60}, Case{37, 37}, Case{7, 121}, Case{163, 163}}) {
        SCOPED_TRACE(c.step);
        Capture(w, {0}, {0, c.step, 2 * c.step, 2 * c.step + c.lastStep});
        Margins(0, 20, 0, 17);
        EXPECT_TRUE(form->GuessSettings(false, true));
        EXPECT_EQ(form->SpinEditScrollOverlap_Vert->Value(), w.Content() - c.step);
        EXPECT_EQ(form->SpinEditEndOverlap_Vert->Value(), w.Content() - c.lastStep);
        EXPECT_EQ(form->CheckGroupBoxUseEndOverlaps->Checked(), c.step != c.lastStep);
    }
    // One row less in common than 163 leaves four counted rows: no overlap, and the warning.
    uitest::ScriptMessageBoxes({mrOk});
    Capture(w, {0}, {0, 164, 328});
    Margins(0, 20, 0, 17);
    form->GuessSettings(false, true);
    EXPECT_EQ(form->SpinEditScrollOverlap_Vert->Value(), 0);
    ASSERT_EQ(uitest::ShownMessageBoxes().size(), 1u);
}

TEST_F(ScrollingCaptureFormTest, AllWhiteBlocksGiveNoOverlapAndTheWarning) {
    Window w;
    w.White = true;
    Capture(w, {0}, {0, 50, 100});
    uitest::ScriptMessageBoxes({mrOk});
    form->ButtonGuessOverlapsClick(nullptr);
    EXPECT_EQ(form->SpinEditScrollOverlap_Vert->Value(), 0);
    ASSERT_EQ(uitest::ShownMessageBoxes().size(), 1u);
    const std::string text = uitest::ShownMessageBoxes()[0].Text.c_str();
    EXPECT_EQ(text.rfind("ATTENTION:\r\n\r\nThe vertical overlap value could not be guessed.  This means", 0), 0u);
    EXPECT_NE(text.find("you might try pressing the \"2\" button to re-guess overlaps."), std::string::npos);
}

TEST_F(ScrollingCaptureFormTest, AbnormalMarginsWarn) {
    Window w;
    form->CapturedBlocks.Clear();
    for (int r = 0; r < 2; ++r) {
        TBitmap* b = scrolltest::DocumentBlock(w, 0, 0);
        // Only a narrow stripe changes between the two grabs.
        if (r == 1) {
            for (int y = 30; y <= 60; ++y) std::memset(b->ScanLine(y) + 100 * 3, 0x55, 20 * 3);
        }
        form->CapturedBlocks.EnsureSize(r, 0);
        form->CapturedBlocks.Row(r)[0].Set(b, true, false, false);
    }
    form->ResetAll(true, true);
    uitest::ScriptMessageBoxes({mrOk});
    form->GuessSettings(true, false);
    EXPECT_EQ(MarginValues(), (std::vector<int>{100, 30, w.W - 120, w.H - 61}));
    ASSERT_EQ(uitest::ShownMessageBoxes().size(), 1u);
    const std::string text = uitest::ShownMessageBoxes()[0].Text.c_str();
    EXPECT_EQ(text, "ATTENTION:\r\n\r\nThe guessed margin values are abnormally high -- suggesting that the content "
                    "didn't scroll properly.\r\n  You might want to click the \"Back\" button and redo the capture.");
}

TEST_F(ScrollingCaptureFormTest, NarrowBlocksAndCoveringMarginsDoNotCrash) {
    Window w;
    w.W = 56;
    w.H = 45;
    Capture(w, {0}, {0, 9, 18});
    form->GuessSettings(true, true);
    Margins(56, 45, 56, 45);
    form->SpinEditScrollOverlap_Vert->SetValue(45);
    uitest::ScriptMessageBoxes({mrOk});
    form->GuessSettings(false, true);  // no span left: no overlap, and the warning
    EXPECT_EQ(uitest::ShownMessageBoxes().size(), 1u);
    EXPECT_EQ(form->SpinEditScrollOverlap_Vert->Value(), 0);
    form->RefreshPreview();  // every crop is negative: nothing drawn
    EXPECT_TRUE(form->ImageEnViewPreview->IEBitmap()->IsEmpty());
    // Trims that leave no row: nothing is guessed.
    form->SpinEditTrimVert->SetValue(3);
    EXPECT_FALSE(form->GuessSettings(true, true));
}

TEST_F(ScrollingCaptureFormTest, EscapeEndsAGuess) {
    Window w;
    Capture(w, {0}, {0, 100, 160, 190});
    Margins(1, 2, 3, 4);
    form->SpinEditScrollOverlap_Vert->SetValue(7);
    form->SpinEditEndOverlap_Vert->SetValue(8);
    // Escape once the margins are written: they stay, the overlaps are not written.
    TNotifyEvent written = form->SpinEdit_WindowMargin_Bottom->OnChange;
    form->SpinEdit_WindowMargin_Bottom->OnChange = TNotifyEvent::FromFunction([this, written](TObject* sender) {
        written(sender);
        TThread::ForceQueue(nullptr, [this] {
            TKeyStates keys{};
            keys.VirtualKey = 27;
            TKeyNames names{};
            form->CPKeyHookKey(form->CPKeyHook, keys, names);
        });
    });
    form->GuessSettings(true, true);
    form->SpinEdit_WindowMargin_Bottom->OnChange = written;
    EXPECT_EQ(MarginValues(), (std::vector<int>{0, 20, 0, 17}));
    EXPECT_EQ(form->SpinEditScrollOverlap_Vert->Value(), 7);
    EXPECT_EQ(form->SpinEditEndOverlap_Vert->Value(), 8);
    EXPECT_TRUE(form->IsAborted());

    // An aborted overlap guess writes nothing.
    form->InterruptCapture("");
    EXPECT_FALSE(form->GuessOverlaps());
    EXPECT_FALSE(form->GuessEndOverlaps());
    EXPECT_EQ(form->SpinEditScrollOverlap_Vert->Value(), 7);

    // Without Escape the same guesses find everything.
    form->GuessSettings(true, true);
    EXPECT_EQ(MarginValues(), (std::vector<int>{0, 20, 0, 17}));
    EXPECT_EQ(form->SpinEditScrollOverlap_Vert->Value(), w.Content() - 60);
}

// The document's content back, exactly, from guessed values.
TEST_F(ScrollingCaptureFormTest, GuessAndAssembleRoundTrip) {
    Window w;
    const std::vector<int> ys{0, 120, 240, 300};
    Capture(w, {0}, ys);
    form->GuessSettings(true, true);
    EXPECT_EQ(MarginValues(), (std::vector<int>{0, 20, 0, 17}));
    EXPECT_EQ(form->SpinEditScrollOverlap_Vert->Value(), w.Content() - 120);
    EXPECT_EQ(form->SpinEditEndOverlap_Vert->Value(), w.Content() - 60);
    EXPECT_TRUE(form->CheckGroupBoxUseEndOverlaps->Checked());
    form->RefreshPreview();
    TIEBitmap* image = form->ImageEnViewPreview->IEBitmap();
    ASSERT_EQ(image->Width(), w.W);
    ASSERT_EQ(image->Height(), ys.back() + w.Content());
    for (int y = 0; y < image->Height(); ++y) {
        const uint8_t* row = image->Scanline(y);
        for (int x = 0; x < w.W; ++x) {
            const uint32_t p = Window::DocPixel(x, y);
            ASSERT_EQ(row[x * 3] | row[x * 3 + 1] << 8 | row[x * 3 + 2] << 16, int(p & 0xFFFFFF)) << x << "," << y;
        }
    }
}

// A text view whose lines differ only in their number, scrolled by 20 whole lines a block, as
// a line step of a toolkit's text makes it: apart from the numbers each block agrees in place
// with the one before, though everything moved. The wizard's own guesses keep the text's
// width, warn of nothing, and stitch every line once.
TEST_F(ScrollingCaptureFormTest, RepeatingLinesAreContentNotMargins) {
    Window w;
    w.Text = w.Repeating = true;
    w.CaretOn = false;  // the window does not have the focus
    w.W = 300;
    w.H = 448;  // 26 lines: 6 in common after 20, and whole lines at the end too
    w.DocH = 150 * Window::kLineHeight;
    const int step = 20 * Window::kLineHeight;
    std::vector<int> ys;
    for (int y = 0; y < w.MaxY(); y += step) ys.push_back(y);
    ys.push_back(w.MaxY());
    Capture(w, {0}, ys);
    form->ButtonGuessMarginsClick(nullptr);
    form->ButtonGuessOverlapsClick(nullptr);
    EXPECT_TRUE(uitest::ShownMessageBoxes().empty()) << "no warning of the guesses";
    const std::vector<int> margins = MarginValues();
    EXPECT_EQ(form->SpinEditScrollOverlap_Vert->Value(), w.H - step - margins[1] - margins[3]);
    form->RefreshPreview();
    EXPECT_GE(form->ImageEnViewPreview->IEBitmap()->Width(), (Window::kRepeatingCells - 1) * Window::kCell);
    scrolltest::ExpectPreviewIsText(form, w);
}

TEST_F(ScrollingCaptureFormTest, AssemblyCrops) {
    CaptureNumbered(1, 3, 500, 400);
    Margins(0, 20, 0, 17);
    form->SpinEditScrollOverlap_Vert->SetValue(60);
    form->RefreshPreview();
    using Crop = std::vector<std::pair<int, int>>;
    EXPECT_EQ(Crops(), (Crop{{20, 363}, {80, 303}, {80, 303}}));
    EXPECT_EQ(form->ImageEnViewPreview->IEBitmap()->Width(), 500);
    EXPECT_EQ(form->ImageEnViewPreview->IEBitmap()->Height(), 969);

    form->ComboBoxOutsideMargins->SetItemIndex(1);  // Extend
    form->RefreshPreview();
    EXPECT_EQ(Crops(), (Crop{{0, 383}, {80, 303}, {80, 320}}));
    form->ComboBoxOutsideMargins->SetItemIndex(0);
    form->SpinEditPreTrimTop->SetValue(100);  // pre-trim keeps the outer margins too
    form->RefreshPreview();
    EXPECT_EQ(Crops(), (Crop{{0, 383}, {80, 303}, {80, 320}}));
    form->SpinEditPreTrimTop->SetValue(0);

    form->CheckGroupBoxUseEndOverlaps->SetChecked(true);
    form->SpinEditEndOverlap_Vert->SetValue(200);
    form->RefreshPreview();
    EXPECT_EQ(Crops(), (Crop{{20, 363}, {80, 303}, {220, 163}}));

    // Margins and overlaps larger than a block: its crop is skipped, the rest stays in place.
    form->SpinEditEndOverlap_Vert->SetValue(390);
    form->RefreshPreview();
    EXPECT_EQ(Crops(), (Crop{{20, 363}, {80, 303}}));
    Margins(300, 20, 300, 17);
    form->RefreshPreview();
    EXPECT_TRUE(form->ImageEnViewPreview->IEBitmap()->IsEmpty());

    CaptureNumbered(1, 5, 50, 40);
    form->ComboBoxLimitedShow->SetItemIndex(2);  // Show Bot Right
    form->RefreshPreview();
    EXPECT_EQ(Crops(), (Crop{{0, 40}, {0, 40}}));
    EXPECT_EQ(form->ImageEnViewPreview->IEBitmap()->Scanline(0)[2], 3 * 16);
    form->ComboBoxLimitedShow->SetItemIndex(1);  // Show Top Left
    form->RefreshPreview();
    EXPECT_EQ(form->ImageEnViewPreview->IEBitmap()->Height(), 80);
    EXPECT_EQ(form->ImageEnViewPreview->IEBitmap()->Scanline(0)[2], 0);
    // The final image shows every block whatever the filter.
    form->BuildResultImage(true);
    EXPECT_EQ(form->ImageEnViewPreview->IEBitmap()->Height(), 200);

    // A block without bitmap ends its row.
    form->ComboBoxLimitedShow->SetItemIndex(0);
    CaptureNumbered(3, 2, 30, 20);
    form->CapturedBlocks.Row(1)[1].FreeBitmap();
    form->BuildVisibleGrid();
    form->RefreshPreview();
    EXPECT_EQ(form->ImageEnViewPreview->IEBitmap()->Width(), 90);
    EXPECT_EQ(form->ImageEnViewPreview->IEBitmap()->Height(), 40);
    EXPECT_EQ(form->ImageEnViewPreview->IEBitmap()->Scanline(39)[30 * 3 + 2], 0);  // background
}

// Sizes are worked out in 64 bits; a result too wide for a bitmap is refused with a message.
TEST_F(ScrollingCaptureFormTest, ResultTooLargeLeavesAnEmptyPreview) {
    form->CapturedBlocks.EnsureSize(0, 79);
    auto* wide = new TBitmap(10'000'000, 1, pf24bit);
    for (int c = 0; c < 80; ++c) form->CapturedBlocks.Row(0)[size_t(c)].Set(wide, c == 0, false, c > 0);
    form->BuildVisibleGrid();
    int64_t width = 0, height = 0;
    form->AssembleBlocks(nullptr, width, height, false, true, false);
    EXPECT_EQ(width, 800'000'000);
    EXPECT_EQ(height, 1);
    uitest::ScriptMessageBoxes({mrOk});
    EXPECT_FALSE(form->BuildResultImage(true));
    ASSERT_EQ(uitest::ShownMessageBoxes().size(), 1u);
    EXPECT_EQ(std::string(uitest::ShownMessageBoxes()[0].Text.c_str()), "The combined image is too large to build.");
    EXPECT_TRUE(form->ImageEnViewPreview->IEBitmap()->IsEmpty());
}

TEST_F(ScrollingCaptureFormTest, SaveEachBlockWritesPngFiles) {
    CaptureNumbered(2, 3, 31, 17);
    Margins(1, 2, 3, 4);
    const char* tmp = std::getenv("TMPDIR");
    const std::string base = std::string(tmp ? tmp : "/tmp") + "/scrolling_test";
    form->SetBaseFileName(base.c_str());
    uitest::ScriptMessageBoxes({mrOk});
    form->ItemSaveEachImageClick(nullptr);
    ASSERT_EQ(uitest::ShownMessageBoxes().size(), 1u);
    EXPECT_EQ(std::string(uitest::ShownMessageBoxes()[0].Text.c_str()),
              "Multiple images have been saved to: " + base + "_#x#.png");
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 2; ++c) {
            const std::string name = base + "_" + std::to_string(c + 1) + "x" + std::to_string(r + 1) + ".png";
            TImageEnIO io;
            ASSERT_TRUE(io.LoadFromFile(name.c_str())) << name;
            EXPECT_EQ(io.IEBitmap()->Width(), 31 - 1 - 3) << name;
            EXPECT_EQ(io.IEBitmap()->Height(), 17 - 2 - 4) << name;
            EXPECT_EQ(io.IEBitmap()->Scanline(0)[0], 2) << name;  // source row 2 on top
            EXPECT_EQ(io.IEBitmap()->Scanline(0)[2], r * 16 + c) << name;
            std::remove(name.c_str());
        }
    }
}

TEST_F(ScrollingCaptureFormTest, ABurstOfChangesRebuildsThePreviewOnce) {
    CaptureNumbered(1, 3, 40, 30);
    int rebuilds = 0;
    form->ImageEnViewPreview->OnImageChange = TNotifyEvent::FromFunction([&rebuilds](TObject*) { ++rebuilds; });
    form->RefreshPreview();
    const int perRefresh = rebuilds;  // the view reports its clearing too
    ASSERT_GT(perRefresh, 0);
    rebuilds = 0;
    form->SettingsAdjusted = false;
    for (int v = 1; v <= 5; ++v) form->SpinEditScrollOverlap_Vert->SetValue(v);
    form->SpinEdit_WindowMargin_Top->SetValue(3);
    EXPECT_TRUE(form->TimerDelayedReAssemble->Enabled());
    EXPECT_TRUE(form->SettingsAdjusted);
    EXPECT_EQ(rebuilds, 0);
    ASSERT_TRUE(uitest::WaitUntil([&] { return !form->TimerDelayedReAssemble->Enabled(); }));
    EXPECT_EQ(rebuilds, perRefresh);

    form->SpinEditScrollOverlap_Vert->SetValue(9);
    EXPECT_TRUE(form->TimerDelayedReAssemble->Enabled());
    form->ButtonPreviewClick(nullptr);
    EXPECT_FALSE(form->TimerDelayedReAssemble->Enabled());
    EXPECT_EQ(rebuilds, 2 * perRefresh);
    EXPECT_EQ(form->ImageEnViewPreview->IEBitmap()->Height(), 30 - 3 + 2 * (30 - 3 - 9));

    // Not while the preview is hidden.
    form->ImageEnViewPreview->SetVisible(false);
    form->SpinEditScrollOverlap_Vert->SetValue(10);
    EXPECT_FALSE(form->TimerDelayedReAssemble->Enabled());
    form->ImageEnViewPreview->SetVisible(true);
    form->ImageEnViewPreview->OnImageChange = TNotifyEvent();
}

TEST_F(ScrollingCaptureFormTest, GridChangesSetLimitsAndTrims) {
    CaptureNumbered(2, 3, 333, 211);
    EXPECT_EQ(form->SpinEdit_WindowMargin_Left->MaxValue(), 333);
    EXPECT_EQ(form->SpinEditScrollOverlap_Horz->MaxValue(), 333);
    EXPECT_EQ(form->SpinEdit_WindowMargin_Bottom->MaxValue(), 211);
    EXPECT_EQ(form->SpinEditEndOverlap_Vert->MaxValue(), 211);
    EXPECT_EQ(form->SpinEditTrimVert->MaxValue(), 3);
    EXPECT_EQ(form->SpinEditTrimHorz->MaxValue(), 2);

    // The last row repeats the one above, the last column its left neighbour.
    TCapBmpBlockArray& grid = form->CapturedBlocks;
    for (int c = 0; c < 2; ++c) {
        grid.Row(2)[size_t(c)].FreeBitmap();
        grid.Row(2)[size_t(c)].Set(grid.Row(1)[size_t(c)].Bitmap, false, true, false);
    }
    for (int r = 0; r < 3; ++r) {
        grid.Row(r)[1].FreeBitmap();
        grid.Row(r)[1].Set(grid.Row(r)[0].Bitmap, false, r == 2, true);
    }
    form->ResetAll(false, false);
    EXPECT_EQ(form->SpinEditTrimVert->Value(), 1);
    EXPECT_EQ(form->SpinEditTrimHorz->Value(), 1);
    int rows = 0, columns = 0;
    form->VisibleGridSize(rows, columns);
    EXPECT_EQ(rows, 2);
    EXPECT_EQ(columns, 1);

    form->CheckBoxRemovePage2Vert->SetChecked(true);
    EXPECT_EQ(form->VisibleBlocks.Rows(), 2);
    EXPECT_EQ(form->SpinEditTrimVert->MaxValue(), 2);
    EXPECT_EQ(form->VisibleBlocks.Row(1)[0].Bitmap, grid.Row(2)[0].Bitmap);
}

}  // namespace
