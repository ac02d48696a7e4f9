// The scroll driver and the automatic block capture on the fake desktop: the input each
// method sends, the prompt, the reset, the options the run reads, the walk over the grid with
// its duplicates, end and memory limit, pre-trim, the pointer, a target that closes or moves,
// an open menu of the program, and the object image.
#include "app/MainForm.h"
#include "app/OptionsForm.h"
#include "platform/desktop/VirtualKeys.h"
#include "platform/graphics/Bitmap.h"
#include "platform/imaging/IEBitmap.h"
#include "platform/imaging/ImageEnView.h"
#include "platform/ui/AcNumberEdit.h"
#include "platform/ui/Button.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/GroupBox.h"
#include "platform/ui/Label.h"
#include "platform/ui/SpinEdit.h"
#include "platform/ui/TBXPopupMenu.h"
#include "platform/ui/Timer.h"
#include "platform/ui/testing/GuiTest.h"
#include "scrolling/ScrollingCaptureForm.h"
#include "scrolling/tests/ScrollingTestSupport.h"
#include "util/Hxutils_mini.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using scrolltest::DocumentBlock;
using scrolltest::Pixel24;
using scrolltest::ScrollDocument;

// A window of 120 x 137: 100 content rows, a page of 40.
ScrollDocument SmallDocument(int docW = 0, int docH = 0) {
    ScrollDocument doc;
    doc.W = 120;
    doc.H = 137;
    doc.DocW = docW;
    doc.DocH = docH;
    return doc;
}

class ScrollingCaptureRun : public scrolltest::ScrollingCaptureTest {
protected:
    std::string Words() const { return scrolltest::InputWords(desk->Input(), TargetCentre()); }
    // Options as the page gives them: list indices, maxima and the delay.
    void Options(int vertBy, int vertMethod, int vertMax, int horzBy, int horzMethod, int horzMax) {
        form->ComboBox_Vert_ScrollBy->SetItemIndex(vertBy);
        form->ComboBox_Vert_ScrollMethod->SetItemIndex(vertMethod);
        form->acNumberEdit_Vert_MaxScrolls->SetValue(vertMax);
        form->ComboBox_Horz_ScrollBy->SetItemIndex(horzBy);
        form->ComboBox_Horz_ScrollMethod->SetItemIndex(horzMethod);
        form->acNumberEdit_Horz_MaxScrolls->SetValue(horzMax);
    }
    const TCapBmpBlock& Cell(int column, int row) { return form->CapturedBlocks.Row(row)[size_t(column)]; }
    // The block shows the document's window scrolled to (docX, docY).
    void ExpectShows(const TCapBmpBlock& block, const ScrollDocument& doc, int docX, int docY) {
        ASSERT_NE(block.Bitmap, nullptr);
        std::unique_ptr<TBitmap> expected(DocumentBlock(doc, docX, docY));
        EXPECT_TRUE(TScrollingCaptureForm::BitmapsEqual(block.Bitmap, expected.get())) << docX << "," << docY;
    }
};

std::string Repeat(const std::string& words, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += (out.empty() ? "" : " ") + words;
    return out;
}

// ---- The driver -------------------------------------------------------------------------------

TEST_F(ScrollingCaptureRun, EachMethodSendsItsInputPerStep) {
    Show(SmallDocument());
    struct Case {
        bool vertical;
        int method, scrollBy, mult, steps;
        bool ok;
        std::string words;
    };
    const std::string notchDown = "@c w-120 @p", pageNext = "@c +Next -Next @p";
    for (const Case& c : {
             // By rows the multiplier repeats the line action; by pages one page action.
             Case{true, 1, 1, 5, 1, true, Repeat(notchDown, 5)},
             Case{true, 1, 0, 5, 1, true, pageNext},
             Case{true, 1, 0, 5, -2, true, "@c +Prior -Prior @p @c +Prior -Prior @p"},
             Case{true, 0, 0, 5, 2, true, Repeat(pageNext, 2)},
             Case{true, 5, 1, 2, 1, true, "@c +Down -Down @p @c +Down -Down @p"},
             Case{true, 2, 0, 5, 1, true, "@c w-1200 @p"},
             Case{true, 2, 1, 1, -1, true, "@c w120 @p"},
             // Keys cannot scroll up; the explicit position never works here.
             Case{true, 0, 0, 5, -1, false, ""},
             Case{true, 5, 1, 5, -1, false, ""},
             Case{true, 3, 0, 5, 1, false, ""},
             Case{false, 3, 1, 5, -1, false, ""},
             // Across: Right and Left keys, ten notches a page, one a row.
             Case{false, 0, 0, 5, 1, true, "@c +Right -Right @p"},
             Case{false, 0, 0, 5, -1, true, "@c +Left -Left @p"},
             Case{false, 1, 0, 5, 1, true, "@c h1200 @p"},
             Case{false, 1, 1, 3, 1, true, Repeat("@c h120 @p", 3)},
             Case{false, 2, 0, 5, -1, true, "@c h-1200 @p"},
         }) {
        SCOPED_TRACE(c.words);
        TScrollCaptureState& s = form->CaptureState;
        s = TScrollCaptureState();
        (c.vertical ? s.CurrentRow : s.CurrentColumn) = 2;
        (c.vertical ? s.VertScrollMethod : s.HorzScrollMethod) = c.method;
        (c.vertical ? s.VertScrollBy : s.HorzScrollBy) = c.scrollBy;
        (c.vertical ? s.VertRowMult : s.HorzRowMult) = c.mult;
        desk->ClearInput();
        bool waitNeeded = true;
        EXPECT_EQ(c.vertical ? form->ScrollVertical(c.steps, waitNeeded) : form->ScrollHorizontal(c.steps, waitNeeded),
                  c.ok);
        EXPECT_EQ(Words(), c.words);
        EXPECT_TRUE(waitNeeded);
        EXPECT_EQ(c.vertical ? s.CurrentRow : s.CurrentColumn, c.ok ? 2 + c.steps : 2);
    }
    EXPECT_EQ(desk->StrayWheels(), 0);
}

TEST_F(ScrollingCaptureRun, ThePromptAsksTheUserAndNeedsNoWait) {
    Show(SmallDocument());
    form->ComboBox_Vert_ScrollMethod->SetItemIndex(-1);
    form->ComboBox_Horz_ScrollMethod->SetItemIndex(-1);
    form->ReadCaptureOptions();
    ASSERT_EQ(form->CaptureState.VertScrollMethod, 4);
    ASSERT_EQ(form->CaptureState.HorzScrollMethod, 4);
    form->CaptureState.RedrawSuspended = true;
    const int beeps = BeepCount();
    uitest::ScriptMessageBoxes({mrOk, mrOk});
    bool waitNeeded = true;
    EXPECT_TRUE(form->ScrollVertical(3, waitNeeded));
    EXPECT_FALSE(waitNeeded);
    waitNeeded = true;
    EXPECT_TRUE(form->ScrollHorizontal(-1, waitNeeded));
    EXPECT_FALSE(waitNeeded);
    EXPECT_EQ(form->CaptureState.CurrentRow, 3);
    EXPECT_EQ(form->CaptureState.CurrentColumn, -1);
    EXPECT_TRUE(form->CaptureState.RedrawSuspended);
    EXPECT_EQ(BeepCount() - beeps, 2);
    ASSERT_EQ(uitest::ShownMessageBoxes().size(), 2u);
    const std::string tail =
        " page(s)/line(s), then click OK.\r\nTIP: If you can't scroll that much, just hit OK at end.";
    EXPECT_EQ(uitest::ShownMessageBoxes()[0].Text.str(), "Please scroll the target window DOWN 3" + tail);
    EXPECT_EQ(uitest::ShownMessageBoxes()[1].Text.str(), "Please scroll the target window LEFT 1" + tail);
    EXPECT_EQ(Words(), "") << "the user scrolls";
    EXPECT_EQ(desk->GetForegroundWindow(), desk->Window());
}

TEST_F(ScrollingCaptureRun, ResetFromACellPagesUpThenStepsBackThenHome) {
    ScrollDocument doc = SmallDocument();
    doc.X = 1000;
    doc.Y = 1400;
    Show(doc);
    const std::string round = "@c h-1200 @p @c h-120 @p @c +Prior -Prior @p @c w120 @p";
    const std::string home = "@c +Home -Home @p +Ctrl @c +Home -Home @p -Ctrl";
    for (bool noHome : {false, true}) {
        SCOPED_TRACE(noHome);
        OptionsForm->CheckBoxNoHomeKeyScrollingCap->SetChecked(noHome);
        TScrollCaptureState& s = form->CaptureState;
        s.CurrentColumn = 2;
        s.CurrentRow = 7;
        s.VertScrollMethod = s.HorzScrollMethod = 1;
        s.VertScrollBy = s.HorzScrollBy = 0;
        desk->ClearInput();
        steps.sleeps.clear();
        form->ResetScrollPosition(false);
        EXPECT_EQ(Words(), Repeat(round, 25) + " " + Repeat("@c +Prior -Prior @p", 7) + " " + Repeat("@c h-1200 @p", 2) +
                               (noHome ? "" : " " + home));
        std::vector<int> sleeps(25, 10);
        sleeps.push_back(250);
        EXPECT_EQ(steps.sleeps, sleeps);
        EXPECT_EQ(s.CurrentColumn, 0);
        EXPECT_EQ(s.CurrentRow, 0);
    }
    const ScrollDocument scrolled = desk->Scrolled();
    EXPECT_EQ(scrolled.X, 0);
    EXPECT_EQ(scrolled.Y, 0);
}

// ---- Options --------------------------------------------------------------------------------------

TEST_F(ScrollingCaptureRun, ThePageAndWhatTheRunReadsOfIt) {
    // Defaults.
    EXPECT_EQ(form->ComboBox_Vert_ScrollBy->ItemIndex(), 0);
    EXPECT_EQ(form->ComboBox_Horz_ScrollBy->ItemIndex(), 2);
    EXPECT_EQ(form->ComboBox_Vert_ScrollMethod->ItemIndex(), 1);
    EXPECT_EQ(form->ComboBox_Horz_ScrollMethod->ItemIndex(), 1);
    EXPECT_EQ(form->ComboBox_Vert_ScrollMethod->Items()->Count(), 5);
    EXPECT_EQ(form->ComboBox_Horz_ScrollMethod->Items()->Count(), 4);
    EXPECT_EQ(form->ComboBox_Vert_StopMode->ItemIndex(), 0);
    EXPECT_EQ(form->acNumberEdit_Vert_MaxScrolls->Value(), 50);
    EXPECT_EQ(form->acNumberEdit_Horz_MaxScrolls->Value(), 5);
    EXPECT_EQ(form->acNumberEditByRowMult_Vert->Value(), 5);
    EXPECT_EQ(form->acNumberEditScrollCapDelay->Value(), 200);
    EXPECT_EQ(form->SpinEditDupeThresh->Value(), 3);
    EXPECT_EQ(form->SpinEditMaxMemory->Value(), 800);
    EXPECT_EQ(form->ButtonRetest->Caption().str(), "&1. Test Window and Guess Settings Below");
    EXPECT_EQ(form->ButtonDoManualScroll->Parent(), form->GroupBoxStartHere);
    EXPECT_FALSE(form->acNumberEditByRowMult_Vert->Enabled());
    form->ComboBox_Vert_ScrollBy->SetItemIndex(1);
    form->ComboBox_Vert_ScrollByChange(nullptr);
    EXPECT_TRUE(form->acNumberEditByRowMult_Vert->Enabled());
    EXPECT_FALSE(form->acNumberEditByRowMult_Horz->Enabled());

    // List indices to methods: the fifth vertical entry is method 5, no choice the prompt.
    struct Case {
        int index, vertical, horizontal;
    };
    for (const Case& c : {Case{0, 0, 0}, Case{1, 1, 1}, Case{2, 2, 2}, Case{3, 3, 3}, Case{4, 5, -1}, Case{-1, 4, 4}}) {
        form->ComboBox_Vert_ScrollMethod->SetItemIndex(c.index);
        form->ComboBox_Horz_ScrollMethod->SetItemIndex(c.index);
        form->ReadCaptureOptions();
        EXPECT_EQ(form->CaptureState.VertScrollMethod, c.vertical) << c.index;
        if (c.horizontal >= 0) {
            EXPECT_EQ(form->CaptureState.HorzScrollMethod, c.horizontal) << c.index;
        }
    }
    Options(1, 0, 12, 2, 0, 7);
    form->ComboBox_Horz_StopMode->SetItemIndex(1);
    form->SpinEditDupeThresh->SetValue(0);
    form->SpinEditPreTrimLeft->SetValue(30);
    form->acNumberEditByRowMult_Horz->SetValue(9);
    form->ReadCaptureOptions();
    const TScrollCaptureState& s = form->CaptureState;
    EXPECT_EQ(s.VertScrollBy, 1);
    EXPECT_EQ(s.MaxRows, 12);
    EXPECT_EQ(s.HorzScrollBy, 2);
    EXPECT_EQ(s.MaxColumns, 0) << "Don't Scroll";
    EXPECT_TRUE(s.VertEndDetection);
    EXPECT_FALSE(s.HorzEndDetection);
    EXPECT_EQ(s.DupeThreshold, 1);
    EXPECT_EQ(s.PreTrimRight, 30);
    EXPECT_EQ(s.HorzRowMult, 9);
    EXPECT_EQ(s.ScrollDelay, 200);

    // The duplicate threshold and the memory limit change what the preview would show.
    for (TSpinEdit* edit : {form->SpinEditDupeThresh, form->SpinEditMaxMemory}) {
        form->TimerDelayedReAssemble->SetEnabled(false);
        edit->SetValue(edit->Value() + 1);
        EXPECT_TRUE(form->TimerDelayedReAssemble->Enabled()) << edit->Name().str();
    }
}

// ---- The walk --------------------------------------------------------------------------------------

TEST_F(ScrollingCaptureRun, OneRowOfColumnsWhenVerticalDoesNotScroll) {
    const ScrollDocument doc = SmallDocument();
    Show(doc);
    Options(2, 1, 50, 0, 1, 5);
    form->acNumberEditScrollCapDelay->SetValue(123);
    EXPECT_TRUE(form->RunScrollCapture(false));
    ASSERT_EQ(form->CapturedBlocks.Rows(), 1);
    ASSERT_EQ(form->CapturedBlocks.Cols(), 5);
    for (int c = 0; c < 5; ++c) ExpectShows(Cell(c, 0), doc, c * 400, 0);
    // To the front, the settling wait, the reset's rounds and its wait, then the delay after
    // every step that moved the target, the reset included.
    std::vector<int> expected{100, 200};
    expected.insert(expected.end(), 25, 10);
    expected.push_back(250);
    expected.insert(expected.end(), 5, 123);
    EXPECT_EQ(steps.sleeps, expected);
    EXPECT_EQ(form->VisibleBlocks.Cols(), 5) << "the visible grid is rebuilt";
}

TEST_F(ScrollingCaptureRun, BothMaximaZeroGiveOneBlock) {
    const ScrollDocument doc = SmallDocument();
    Show(doc);
    OptionsForm->CheckBoxNoHomeKeyScrollingCap->SetChecked(true);  // no reset: taken as it stands
    Options(0, 1, 0, 0, 1, 0);
    EXPECT_TRUE(form->RunScrollCapture(false));
    EXPECT_EQ(form->CapturedBlocks.Rows(), 1);
    EXPECT_EQ(form->CapturedBlocks.Cols(), 1);
    ExpectShows(Cell(0, 0), doc, 0, 0);
    EXPECT_EQ(Words(), "@0,0") << "nothing scrolled; the pointer is only put back";
}

// Column by column, top to bottom: every new column starts from the top-left again.
TEST_F(ScrollingCaptureRun, TheWalkGoesDownEachColumn) {
    const ScrollDocument doc = SmallDocument();
    Show(doc);
    Options(0, 1, 2, 0, 2, 2);
    EXPECT_TRUE(form->RunScrollCapture(false));
    ASSERT_EQ(form->CapturedBlocks.Rows(), 2);
    ASSERT_EQ(form->CapturedBlocks.Cols(), 2);
    for (int c = 0; c < 2; ++c)
        for (int r = 0; r < 2; ++r) ExpectShows(Cell(c, r), doc, c * 400, r * doc.Page());
    const std::string words = Words();
    size_t homes = 0;
    for (size_t at = words.find("+Home"); at != std::string::npos; at = words.find("+Home", at + 1)) ++homes;
    EXPECT_EQ(homes, 4u) << "a reset at the start and one for the second column, each with Home and Ctrl+Home";
    EXPECT_EQ(desk->StrayWheels(), 0);
}

// The user left the target scrolled down two pages: a target the driver has not put anywhere
// yet is taken to its top-left with the Home keys before the first grab; with the Home option
// ticked the first grab takes it as it stands.
TEST_F(ScrollingCaptureRun, ARunStartsAtTheTopUnlessTheHomeKeyIsOff) {
    const std::string home = "+Home -Home @p +Ctrl @c +Home -Home @p -Ctrl";
    for (bool noHome : {false, true}) {
        SCOPED_TRACE(noHome);
        OptionsForm->CheckBoxNoHomeKeyScrollingCap->SetChecked(noHome);
        ScrollDocument doc = SmallDocument();
        doc.Y = 2 * doc.Page();
        Show(doc);
        form->CaptureState = TScrollCaptureState();
        Options(0, 1, 2, 2, 1, 5);
        EXPECT_TRUE(form->RunScrollCapture(false));
        ASSERT_EQ(form->CapturedBlocks.Rows(), 2);
        const int top = noHome ? doc.Y : 0;
        ExpectShows(Cell(0, 0), doc, 0, top);
        ExpectShows(Cell(0, 1), doc, 0, top + doc.Page());
        EXPECT_EQ(Words().find(home) != std::string::npos, !noHome) << Words();
    }
}

// The window test leaves the target at its top-left, and then the user scrolls it down two
// pages: the run still starts from the top, with the Home keys, unless the Home option is
// ticked, which takes it as it stands.
TEST_F(ScrollingCaptureRun, ARunAfterTheWindowTestStartsAtTheTopThoughTheUserScrolled) {
    for (bool noHome : {false, true}) {
        SCOPED_TRACE(noHome);
        OptionsForm->CheckBoxNoHomeKeyScrollingCap->SetChecked(noHome);
        const ScrollDocument doc = SmallDocument();
        Show(doc);
        form->CaptureState = TScrollCaptureState();
        form->TestWindow();
        ASSERT_TRUE(form->CaptureState.PositionKnown);
        ASSERT_EQ(desk->Scrolled().Y, 0) << "the test left it at the top";
        for (int page = 0; page < 2; ++page) {
            desk->KeyEvent(desktop::VK_NEXT, true);
            desk->KeyEvent(desktop::VK_NEXT, false);
        }
        const size_t before = desk->Input().size();
        Options(0, 1, 2, 2, 1, 5);
        EXPECT_TRUE(form->RunScrollCapture(false));
        ASSERT_EQ(form->CapturedBlocks.Rows(), 2);
        const int top = noHome ? 2 * doc.Page() : 0;
        ExpectShows(Cell(0, 0), doc, 0, top);
        ExpectShows(Cell(0, 1), doc, 0, top + doc.Page());
        const std::vector<desktop::FakeInput> run(desk->Input().begin() + std::ptrdiff_t(before), desk->Input().end());
        const std::string words = scrolltest::InputWords(run, TargetCentre());
        EXPECT_EQ(words.find("+Home -Home @p +Ctrl @c +Home -Home @p -Ctrl") != std::string::npos, !noHome) << words;
    }
}

// Pages at 0, 40 and 80, then three grabs that repeat the one above: the walk ends there, the
// repeats share the bitmap above them, count in the memory, and become the trim.
TEST_F(ScrollingCaptureRun, TrailingDuplicatesEndTheColumn) {
    const ScrollDocument doc = SmallDocument(0, 180);
    Show(doc);
    Options(0, 0, 50, 2, 1, 5);
    EXPECT_TRUE(form->RunScrollCapture(false));
    ASSERT_EQ(form->CapturedBlocks.Rows(), 6);
    ASSERT_EQ(form->CapturedBlocks.Cols(), 1);
    for (int r = 0; r < 3; ++r) {
        ExpectShows(Cell(0, r), doc, 0, r * 40);
        EXPECT_TRUE(Cell(0, r).OwnsBitmap);
    }
    for (int r = 3; r < 6; ++r) {
        EXPECT_TRUE(Cell(0, r).SameAsUpper) << r;
        EXPECT_FALSE(Cell(0, r).OwnsBitmap) << r;
        EXPECT_EQ(Cell(0, r).Bitmap, Cell(0, 2).Bitmap) << r;
    }
    const uint64_t used = 6ull * 120 * 137 * 3;
    EXPECT_EQ(form->CaptureState.MemoryUsed, used);
    EXPECT_EQ(form->MemUseLabel->Caption().str(), ("Mem Use: " + Hxb_ByteSizeToText(double(used), false)).str());
    form->ResetAll(true, true);
    EXPECT_EQ(form->SpinEditTrimVert->Value(), 3);

    // A higher threshold walks on until it is reached; "Capture until max" to the maximum.
    form->SpinEditDupeThresh->SetValue(5);
    EXPECT_TRUE(form->RunScrollCapture(false));
    EXPECT_EQ(form->CapturedBlocks.Rows(), 8);
    form->ComboBox_Vert_StopMode->SetItemIndex(1);
    form->acNumberEdit_Vert_MaxScrolls->SetValue(9);
    EXPECT_TRUE(form->RunScrollCapture(false));
    EXPECT_EQ(form->CapturedBlocks.Rows(), 9);
}

// The upper neighbour wins over the left one; each equal one sets its flag.
TEST_F(ScrollingCaptureRun, AGrabEqualToBothNeighboursTakesTheUpperOne) {
    const ScrollDocument doc = SmallDocument();
    TCapBmpBlockArray& grid = form->CapturedBlocks;
    grid.EnsureSize(1, 1);
    grid.Row(0)[0].Set(DocumentBlock(doc, 0, 0), true, false, false);
    TBitmap* upper = DocumentBlock(doc, 5, 5);
    TBitmap* left = DocumentBlock(doc, 5, 5);
    grid.Row(0)[1].Set(upper, true, false, false);
    grid.Row(1)[0].Set(left, true, false, false);
    form->CaptureState.CurrentColumn = 1;
    form->CaptureState.CurrentRow = 1;
    form->StoreBlock(DocumentBlock(doc, 5, 5));
    const TCapBmpBlock& both = grid.Row(1)[1];
    EXPECT_EQ(both.Bitmap, upper);
    EXPECT_TRUE(both.SameAsUpper);
    EXPECT_TRUE(both.SameAsLeft);
    EXPECT_FALSE(both.OwnsBitmap);

    // Equal to the left one only; then equal to neither.
    grid.Row(0)[1].FreeBitmap();
    grid.Row(0)[1].Set(DocumentBlock(doc, 9, 9), true, false, false);
    form->StoreBlock(DocumentBlock(doc, 5, 5));
    EXPECT_EQ(both.Bitmap, left);
    EXPECT_FALSE(both.SameAsUpper);
    EXPECT_TRUE(both.SameAsLeft);
    TBitmap* fresh = DocumentBlock(doc, 7, 7);
    form->StoreBlock(fresh);
    EXPECT_EQ(both.Bitmap, fresh);
    EXPECT_TRUE(both.OwnsBitmap);
    EXPECT_FALSE(both.SameAsUpper || both.SameAsLeft);
}

// ---- Limits and failures ------------------------------------------------------------------------

TEST_F(ScrollingCaptureRun, TheMemoryLimitEndsTheRunWithItsReason) {
    ScrollDocument doc;
    doc.W = doc.H = 600;
    Show(doc);
    form->SpinEditMaxMemory->SetValue(1);
    EXPECT_FALSE(form->RunScrollCapture(false));
    EXPECT_EQ(form->InterruptionReason().str(),
              "Too much memory used -- change max memory use value or reduce maximum scroll values.");
    EXPECT_EQ(form->CapturedBlocks.Rows(), 1) << "the first block already exceeds 1,000,000 bytes";
    EXPECT_EQ(form->CaptureState.MemoryUsed, 1'080'000u);
    EXPECT_EQ(form->MemUseLabel->Caption().str(), "Mem Use: 1.03mb");
}

TEST_F(ScrollingCaptureRun, ALimitBeyondFourGigabytesHolds) {
    Show(SmallDocument(0, 180));
    form->SpinEditMaxMemory->SetValue(5000);
    Options(0, 1, 3, 2, 1, 0);
    EXPECT_TRUE(form->RunScrollCapture(false));
    EXPECT_EQ(form->CaptureState.MemoryLimit, 5'000'000'000ull);
    EXPECT_EQ(form->CapturedBlocks.Rows(), 3);
    EXPECT_TRUE(form->InterruptionReason().IsEmpty());
}

TEST_F(ScrollingCaptureRun, TheExplicitPositionFailsAndAbortsWithoutReason) {
    const ScrollDocument doc = SmallDocument();
    Show(doc);
    Options(0, 3, 50, 2, 1, 5);
    EXPECT_FALSE(form->RunScrollCapture(false));
    EXPECT_TRUE(form->InterruptionReason().IsEmpty());
    EXPECT_EQ(form->CapturedBlocks.Rows(), 1) << "the first cell needs no scroll";
    ExpectShows(Cell(0, 0), doc, 0, 0);
    EXPECT_TRUE(uitest::ShownMessageBoxes().empty());
}

// Pre-trim takes the right (bottom) strip after the first column (row); one larger than the
// target takes the whole target, never what lies left of or above it.
TEST_F(ScrollingCaptureRun, PreTrimTakesStripsWithinTheTarget) {
    const ScrollDocument doc = SmallDocument();
    Show(doc);
    Options(2, 1, 0, 0, 1, 3);
    form->SpinEditPreTrimLeft->SetValue(100);
    EXPECT_TRUE(form->RunScrollCapture(false));
    ASSERT_EQ(form->CapturedBlocks.Cols(), 3);
    EXPECT_EQ(Cell(0, 0).Bitmap->Width(), 120);
    for (int c = 1; c < 3; ++c) {
        const TBitmap& b = *Cell(c, 0).Bitmap;
        ASSERT_EQ(b.Width(), 100);
        ASSERT_EQ(b.Height(), 137);
        EXPECT_EQ(Pixel24(b, 0, 50), doc.Pixel(20, 50, c * 400, 0));
        EXPECT_EQ(Pixel24(b, 99, 136), doc.Pixel(119, 136, c * 400, 0));
    }
    EXPECT_EQ(form->CaptureState.MemoryUsed, uint64_t(120 + 2 * 100) * 137 * 3);

    Options(0, 1, 2, 2, 1, 0);
    form->SpinEditPreTrimLeft->SetValue(0);
    form->SpinEditPreTrimTop->SetValue(1000);
    EXPECT_TRUE(form->RunScrollCapture(false));
    ASSERT_EQ(form->CapturedBlocks.Rows(), 2);
    ExpectShows(Cell(0, 1), doc, 0, 40);
    EXPECT_EQ(desk->GrabRects().back(), form->TargetRect);
}

TEST_F(ScrollingCaptureRun, ThePointerComesBackAfterAnAbortedRun) {
    Show(SmallDocument());
    Options(0, 2, 50, 2, 1, 5);
    form->acNumberEditScrollCapDelay->SetValue(77);
    desk->SetCursorPos(TPoint(700, 500));
    steps.onSleep = [this](int ms) {
        if (ms == 77 && form->CaptureState.CurrentRow == 2) form->InterruptCapture("");  // as Escape does
    };
    EXPECT_FALSE(form->RunScrollCapture(false));
    EXPECT_EQ(form->CapturedBlocks.Rows(), 3) << "the block after the wait is still taken";
    TPoint p;
    ASSERT_TRUE(desk->GetCursorPos(p));
    EXPECT_EQ(p, TPoint(700, 500));
    const std::string words = Words();
    const std::string tail = "w-1200 @p @700,500";
    ASSERT_GE(words.size(), tail.size());
    EXPECT_EQ(words.substr(words.size() - tail.size()), tail) << words;
}

// The target's program ends, its user moves or minimises it, or the screen gets smaller and
// shows less of it or none, while the run waits after a step: no key or notch follows (they
// would reach whatever lies under its place now, or the screen's edge), the grab after that
// wait is dropped, and the run ends with the blocks before it and the reason; with none
// before, it fails.
TEST_F(ScrollingCaptureRun, ALostTargetGetsNoMoreInputAndKeepsTheBlocksBefore) {
    enum How { Closed, Moved, Minimized, ScreenSmaller, ScreenAway };
    struct Case {
        How how;
        int atRow;
        int method;  // 1 page messages (keys), 2 the wheel
        bool kept;
        const char* reason;
    };
    constexpr const char* kClosed = "The window being captured was closed.";
    constexpr const char* kMoved = "The window being captured was moved or resized after it was picked.";
    constexpr const char* kSmaller = "The screen changed size during the capture.";
    for (const Case& c :
         {Case{Closed, 2, 1, true, kClosed}, Case{Closed, 0, 1, false, kClosed}, Case{Moved, 2, 2, true, kMoved},
          Case{Moved, 0, 1, false, kMoved},
          Case{Minimized, 2, 2, true, "The window being captured was minimized."},
          Case{ScreenSmaller, 2, 2, true, kSmaller}, Case{ScreenSmaller, 0, 1, false, kSmaller},
          Case{ScreenAway, 1, 1, true, "The window being captured is not on the screen."}}) {
        SCOPED_TRACE(::testing::Message() << c.reason << " at row " << c.atRow);
        const ScrollDocument doc = SmallDocument();
        Show(doc);  // rows 80 to 216 of the screen, columns 100 to 219
        Options(0, c.method, 50, 2, 1, 5);
        form->acNumberEditScrollCapDelay->SetValue(77);
        size_t inputAtLoss = 0;
        const auto screen = [this](int width, int height) {
            desk->SetMonitors({desktop::MonitorInfo{TRect(0, 0, width, height), TRect(0, 0, width, height), true, "s"}});
        };
        steps.onSleep = [&](int ms) {
            if (ms != 77 || form->CaptureState.CurrentRow != c.atRow || inputAtLoss) return;
            switch (c.how) {
                case Closed: desk->RemoveWindow(desk->Window()); break;
                case Moved: desk->MoveWindowDeluxe(desk->Window(), 500, 300); break;
                case Minimized: desk->FakeDesktop::Window(desk->Window())->Iconic = true; break;
                case ScreenSmaller: screen(1280, 150); break;
                case ScreenAway: screen(90, 1080); break;
            }
            inputAtLoss = desk->Input().size();
        };
        EXPECT_EQ(form->RunScrollCapture(false), c.kept);
        steps.onSleep = nullptr;
        ASSERT_GT(inputAtLoss, 0u) << "lost during the run";
        EXPECT_EQ(form->InterruptionReason().str(), c.reason);
        ASSERT_EQ(form->CapturedBlocks.Rows(), c.atRow);
        const int page = c.method == 2 ? 10 * ScrollDocument::kNotch : doc.Page();
        for (int r = 0; r < c.atRow; ++r) ExpectShows(Cell(0, r), doc, 0, r * page);
        for (size_t i = inputAtLoss; i < desk->Input().size(); ++i)
            EXPECT_EQ(desk->Input()[i].What, desktop::FakeInput::Warp) << "only the pointer is put back";
        EXPECT_EQ(desk->StrayWheels(), 0);
    }
}

// The server refuses a grab: the run ends there and says so, with the blocks before it to
// combine; with none, it fails.
TEST_F(ScrollingCaptureRun, AScreenThatCannotBeReadEndsTheRunWithItsReason) {
    for (int atRow : {2, 0}) {
        SCOPED_TRACE(atRow);
        const ScrollDocument doc = SmallDocument();
        Show(doc);
        Options(0, 1, 50, 2, 1, 5);
        form->acNumberEditScrollCapDelay->SetValue(77);
        steps.onSleep = [&](int ms) {
            if (ms == 77 && form->CaptureState.CurrentRow == atRow) desk->GrabsFail = true;
        };
        EXPECT_EQ(form->RunScrollCapture(false), atRow > 0);
        steps.onSleep = nullptr;
        EXPECT_EQ(form->InterruptionReason().str(), "The screen could not be read.");
        ASSERT_EQ(form->CapturedBlocks.Rows(), atRow);
        for (int r = 0; r < atRow; ++r) ExpectShows(Cell(0, r), doc, 0, r * doc.Page());
    }
}

// A target reaching past an edge of the screen, or of a screen made smaller before the run:
// every block, the first page and the object image are what the screen shows of it, never the
// black beyond; the input goes to the middle of that part.
TEST_F(ScrollingCaptureRun, ATargetPastTheScreensEdgeIsTakenAsTheScreenShowsIt) {
    struct Case {
        const char* name;
        TPoint where;     // of the 120 x 137 window
        TSize screen;     // 0: the 1920 x 1080 one
        TRect shown;      // of the window, in its own coordinates
    };
    // The window's middle is past the edge in each.
    for (const Case& c : {Case{"right", TPoint(1870, 80), TSize(), TRect(0, 0, 50, 137)},
                          Case{"left", TPoint(-70, 80), TSize(), TRect(70, 0, 120, 137)},
                          Case{"bottom", TPoint(100, 1031), TSize(), TRect(0, 0, 120, 49)},
                          Case{"smaller screen", TPoint(1230, 650), TSize(1280, 720), TRect(0, 0, 50, 70)}}) {
        SCOPED_TRACE(c.name);
        const ScrollDocument doc = SmallDocument();
        Show(doc, c.where);
        if (c.screen.cx > 0) {
            const TRect all(0, 0, c.screen.cx, c.screen.cy);
            desk->SetMonitors({desktop::MonitorInfo{all, all, true, "s"}});
        }
        const auto expectShown = [&](const TBitmap* b, int docY) {
            ASSERT_NE(b, nullptr);
            ASSERT_EQ(b->Width(), c.shown.Width());
            ASSERT_EQ(b->Height(), c.shown.Height());
            for (int y = 0; y < b->Height(); ++y)
                for (int x = 0; x < b->Width(); ++x)
                    ASSERT_EQ(Pixel24(*b, x, y), doc.Pixel(x + c.shown.Left, y + c.shown.Top, 0, docY))
                        << x << "," << y << " of the block at " << docY;
        };
        ASSERT_TRUE(form->GrabObjectImage());
        expectShown(form->ObjectImage, 0);
        EXPECT_EQ(form->ImageEnViewPreview->IEBitmap()->Height(), c.shown.Height());

        Options(0, 2, 3, 2, 1, 5);
        ASSERT_TRUE(form->RunScrollCapture(false)) << form->InterruptionReason().str();
        EXPECT_TRUE(form->InterruptionReason().IsEmpty());
        ASSERT_EQ(form->CapturedBlocks.Rows(), 3);
        for (int r = 0; r < 3; ++r) expectShown(Cell(0, r).Bitmap, r * 10 * ScrollDocument::kNotch);
        EXPECT_EQ(form->CaptureState.MemoryUsed, 3u * uint64_t(c.shown.Width()) * uint64_t(c.shown.Height()) * 3u);
        TRect onScreen = c.shown;
        OffsetRect(onScreen, c.where.x, c.where.y);
        for (const desktop::FakeInput& i : desk->Input()) {
            if (i.What == desktop::FakeInput::Wheel) {
                EXPECT_TRUE(PtInRect(onScreen, i.Where)) << i.Where.x << "," << i.Where.y;
            }
        }
    }
}

// A menu of the program (the tray's, opened during the run) holds the keyboard and the
// pointer: while it is open the run sends nothing and grabs nothing, so that no repeated grab
// passes for the end; once it is closed the run goes on to the real end.
TEST_F(ScrollingCaptureRun, ARunWaitsWhileAMenuOfTheProgramIsOpen) {
    const ScrollDocument doc = SmallDocument(0, 180);
    Show(doc);
    Options(0, 0, 50, 2, 1, 5);
    form->acNumberEditScrollCapDelay->SetValue(77);
    TPopupMenu* menu = MainForm->PopupMenuMainTrayCancel;
    size_t inputAtOpen = 0, grabsAtOpen = 0;
    int waits = 0;
    steps.onSleep = [&](int ms) {
        if (ms == 77 && form->CaptureState.CurrentRow == 1 && !inputAtOpen) {
            menu->Popup(10, 10);
            ASSERT_TRUE(menu->Showing());
            inputAtOpen = desk->Input().size();
            grabsAtOpen = desk->GrabRects().size();
        } else if (menu->Showing()) {
            EXPECT_EQ(desk->Input().size(), inputAtOpen);
            EXPECT_EQ(desk->GrabRects().size(), grabsAtOpen);
            if (++waits == 10) menu->CloseMenu();
        }
    };
    EXPECT_TRUE(form->RunScrollCapture(false));
    steps.onSleep = nullptr;
    EXPECT_EQ(waits, 10);
    ASSERT_EQ(form->CapturedBlocks.Rows(), 6) << "three pages, then three repeats";
    for (int r = 0; r < 3; ++r) ExpectShows(Cell(0, r), doc, 0, r * 40);
    EXPECT_TRUE(form->InterruptionReason().IsEmpty());
}

// ---- The object image ---------------------------------------------------------------------------

TEST_F(ScrollingCaptureRun, TheObjectImageShowsTheCursorWhenAsked) {
    const ScrollDocument doc = SmallDocument();
    Show(doc);
    EXPECT_TRUE(form->CursorNoThreadChange());
    EXPECT_FALSE(form->CursorShown());
    desktop::CursorImage cursor;
    cursor.Width = cursor.Height = 3;
    cursor.HotX = cursor.HotY = 1;
    cursor.Pixels.assign(9, 0xFFFFFFFFu);
    desk->SetCursorImage(cursor);
    desk->SetCursorPos(TPoint(form->TargetRect.Left + 10, form->TargetRect.Top + 30));
    for (bool shown : {false, true}) {
        form->SetCursorOptions(!shown, shown);
        EXPECT_EQ(form->CursorShown(), shown);
        EXPECT_EQ(form->CursorNoThreadChange(), !shown);
        ASSERT_TRUE(form->GrabObjectImage());
        const TBitmap& image = *form->ObjectImage;
        ASSERT_EQ(image.Width(), 120);
        ASSERT_EQ(image.PixelFormat(), pf24bit);
        for (int y = 28; y <= 32; ++y) {
            for (int x = 8; x <= 12; ++x) {
                const bool covered = shown && x >= 9 && x <= 11 && y >= 29 && y <= 31;
                EXPECT_EQ(Pixel24(image, x, y), covered ? 0xFFFFFFu : doc.Pixel(x, y)) << x << "," << y;
            }
        }
        EXPECT_EQ(form->ImageEnViewPreview->IEBitmap()->Width(), 120);
        EXPECT_EQ(form->ImageEnViewPreview->IEBitmap()->Height(), 137);
    }
}

}  // namespace
