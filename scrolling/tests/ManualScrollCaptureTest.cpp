// The manual scrolling capture on the fake desktop: the instruction window's pages, buttons
// and cells, and the run that waits for it while the test scrolls the document and takes
// each block as a capture hotkey would.
#include "app/OptionsForm.h"
#include "platform/core/Threads.h"
#include "platform/desktop/VirtualKeys.h"
#include "platform/graphics/Bitmap.h"
#include "platform/system/WavPlayer.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Label.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/SpinEdit.h"
#include "platform/ui/TabSheet.h"
#include "scrolling/ManualScrollForm.h"
#include "scrolling/ScrollingCaptureForm.h"
#include "scrolling/tests/ScrollingTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using scrolltest::DocumentBlock;
using scrolltest::ScrollDocument;

// A window of 120 x 137 over a document without end.
ScrollDocument ManualDocument() {
    ScrollDocument doc;
    doc.W = 120;
    doc.H = 137;
    return doc;
}

class ManualScrollCapture : public scrolltest::ScrollingCaptureTest {
protected:
    void SetUp() override {
        ScrollingCaptureTest::SetUp();
        manual = ManualScrollForm;
        ASSERT_NE(manual, nullptr) << "made with the program's forms";
        OptionsForm->CaptureSoundCheckBox->SetChecked(true);
        previousPlayer_ = SetSoundDataPlayer([this](const TSoundData&) {
            ++sounds;
            return true;
        });
    }
    void TearDown() override {
        SetSoundDataPlayer(previousPlayer_);
        ScrollingCaptureTest::TearDown();
    }
    // A manual run, with script run inside its wait; a script that leaves the run going
    // fails and cancels it.
    bool RunManual(const std::function<void()>& script) {
        TThread::ForceQueue(nullptr, [this, script] {
            script();
            if (manual->IsActive()) {
                ADD_FAILURE() << "the script left the manual run going";
                manual->CancelCapture();
            }
        });
        return form->RunScrollCapture(true);
    }
    // Ends a manual run that is still going at the deadline, as a failure.
    void QueueWatchdog(std::chrono::steady_clock::time_point deadline) {
        TThread::ForceQueue(nullptr, [this, deadline] {
            if (!manual->IsActive()) return;
            if (std::chrono::steady_clock::now() < deadline) return QueueWatchdog(deadline);
            ADD_FAILURE() << "the wait went on";
            manual->CancelCapture();
        });
    }
    void Choose(int direction) {
        manual->RadioGroupScrollType->SetItemIndex(direction);
        manual->ButtonOkClick(nullptr);
    }
    // A key pressed and released on the fake desktop: the document scrolls.
    void Key(uint8_t vk) {
        desk->KeyEvent(vk, true);
        desk->KeyEvent(vk, false);
    }
    std::string Status() const { return manual->LabelStatus->Caption().str(); }
    const TCapBmpBlock& Cell(int column, int row) { return form->CapturedBlocks.Row(row)[size_t(column)]; }
    void ExpectShows(int column, int row, const ScrollDocument& doc, int docX, int docY) {
        SCOPED_TRACE(std::to_string(column) + "," + std::to_string(row));
        ASSERT_LT(row, form->CapturedBlocks.Rows());
        ASSERT_LT(column, form->CapturedBlocks.Cols());
        ASSERT_NE(Cell(column, row).Bitmap, nullptr);
        std::unique_ptr<TBitmap> expected(DocumentBlock(doc, docX, docY));
        EXPECT_TRUE(TScrollingCaptureForm::BitmapsEqual(Cell(column, row).Bitmap, expected.get()));
    }

    TManualScrollForm* manual = nullptr;
    int sounds = 0;

private:
    TSoundDataPlayer previousPlayer_;
};

TEST_F(ManualScrollCapture, TheWindowAsDesigned) {
    EXPECT_EQ(manual->Caption().str(), "Manual Scrolling Capture Instructions");
    EXPECT_EQ(manual->FormStyle(), fsStayOnTop);
    EXPECT_EQ(manual->BorderStyle(), bsSingle);
    EXPECT_EQ(manual->BorderIcons(), (TBorderIcons{biSystemMenu, biMinimize}));
    EXPECT_EQ(manual->OwnerWindow(), owNone) << "a task-bar entry of its own";
    EXPECT_EQ(manual->PageControlDirections->Style(), tsFlatButtons);
    EXPECT_EQ(manual->RadioGroupScrollType->ItemIndex(), -1);
    ASSERT_EQ(manual->RadioGroupScrollType->Items()->Count(), 3);
    EXPECT_EQ(manual->RadioGroupScrollType->Items()->Strings(2).str(),
              "Target window has &BOTH vertical and horizontal  content that needs to be scrolled.");
    EXPECT_EQ(manual->ButtonCancel->Caption().str(), "&Cancel");
    EXPECT_EQ(manual->ButtonNextColumn->Caption().str(), "&Begin Next Column");
    EXPECT_EQ(manual->ButtonOk->Caption().str(), "&Ok");
    EXPECT_FALSE(manual->IsActive());
    EXPECT_FALSE(manual->WasCancelled());
}

// Both: three captures down column 0, the next column, two more; a capture hotkey before the
// direction is chosen only beeps, and its grab gives way to the first one of the page.
TEST_F(ManualScrollCapture, TheBothPageWalksColumnsOfRows) {
    const ScrollDocument doc = ManualDocument();
    Show(doc);
    EXPECT_TRUE(RunManual([&] {
        desk->SetCursorPos(TPoint(5, 6));  // the user's pointer
        EXPECT_TRUE(form->IsManualCaptureRunning());
        EXPECT_TRUE(manual->Visible());
        EXPECT_EQ(manual->PageControlDirections->ActivePage(), manual->TabSheetWhichDirections);
        for (TTabSheet* page : {manual->TabSheetWhichDirections, manual->TabSheetVertical, manual->TabSheetHorizontal,
                                manual->TabSheetBoth})
            EXPECT_FALSE(page->TabVisible()) << page->Name().str();
        EXPECT_EQ(manual->ButtonOk->Caption().str(), "&Next");
        EXPECT_EQ(Status(), "");
        const int beeps = BeepCount();
        manual->ButtonOkClick(nullptr);
        EXPECT_EQ(BeepCount(), beeps + 1) << "no direction chosen";
        form->ManualCaptureStep();
        EXPECT_EQ(BeepCount(), beeps + 2) << "no cell to advance to";
        EXPECT_EQ(sounds, 0);
        EXPECT_TRUE(manual->IsActive());

        Choose(2);
        EXPECT_EQ(manual->PageControlDirections->ActivePage(), manual->TabSheetBoth);
        EXPECT_EQ(manual->ButtonOk->Caption().str(), "&Done");
        EXPECT_FALSE(manual->ButtonOk->Enabled()) << "Done only after a capture";
        EXPECT_TRUE(manual->ButtonNextColumn->Visible());
        EXPECT_EQ(Status(), "Next capture @ [0,0]");
        manual->Close();
        EXPECT_TRUE(manual->IsActive()) << "the close box does not end the run";
        EXPECT_TRUE(manual->Visible());
        EXPECT_EQ(BeepCount(), beeps + 3);

        for (int row = 0; row < 3; ++row) {
            if (row > 0) Key(desktop::VK_DOWN);
            form->ManualCaptureStep();
        }
        EXPECT_TRUE(manual->ButtonOk->Enabled());
        manual->ButtonNextColumnClick(nullptr);
        EXPECT_EQ(Status(), "Next capture @ [1,0]");
        Key(desktop::VK_HOME);
        Key(desktop::VK_RIGHT);
        form->ManualCaptureStep();
        Key(desktop::VK_DOWN);
        form->ManualCaptureStep();
        EXPECT_EQ(Status(), "Next capture @ [1,2]");
        EXPECT_EQ(sounds, 5);
        manual->ButtonOkClick(nullptr);
    }));
    EXPECT_FALSE(manual->IsActive());
    EXPECT_FALSE(manual->Visible());
    EXPECT_FALSE(form->IsManualCaptureRunning());
    TPoint pointer;
    ASSERT_TRUE(desk->GetCursorPos(pointer));
    EXPECT_EQ(pointer, TPoint(5, 6)) << "left where the user put it";
    ASSERT_EQ(form->CapturedBlocks.Rows(), 3);
    ASSERT_EQ(form->CapturedBlocks.Cols(), 2);
    for (int row = 0; row < 3; ++row) ExpectShows(0, row, doc, 0, row * ScrollDocument::kLine);
    ExpectShows(1, 0, doc, ScrollDocument::kColumn, 0);
    ExpectShows(1, 1, doc, ScrollDocument::kColumn, ScrollDocument::kLine);
    EXPECT_EQ(Cell(1, 2).Bitmap, nullptr) << "not captured";
    EXPECT_EQ(form->VisibleBlocks.Rows(), 3) << "the visible grid is rebuilt";
}

// Vertical captures go down column 0, horizontal ones along row 0.
TEST_F(ManualScrollCapture, TheSinglePagesWalkOneWay) {
    const ScrollDocument doc = ManualDocument();
    Show(doc);
    struct Case {
        int direction;
        uint8_t key;
        int dx, dy;
        const char* status;
    };
    for (const Case& c : {Case{0, desktop::VK_DOWN, 0, ScrollDocument::kLine, "Next capture @ [0,3]"},
                          Case{1, desktop::VK_RIGHT, ScrollDocument::kColumn, 0, "Next capture @ [3,0]"}}) {
        SCOPED_TRACE(c.direction);
        Key(desktop::VK_HOME);
        EXPECT_TRUE(RunManual([&] {
            Choose(c.direction);
            EXPECT_FALSE(manual->ButtonNextColumn->Visible());
            for (int i = 0; i < 3; ++i) {
                if (i > 0) Key(c.key);
                form->ManualCaptureStep();
            }
            EXPECT_EQ(Status(), c.status);
            manual->ButtonOkClick(nullptr);
        }));
        EXPECT_EQ(form->CapturedBlocks.Rows() * form->CapturedBlocks.Cols(), 3);
        for (int i = 0; i < 3; ++i)
            ExpectShows(c.dx ? i : 0, c.dy ? i : 0, doc, i * c.dx, i * c.dy);
    }
}

TEST_F(ManualScrollCapture, CancelEndsTheRunAsCancelled) {
    Show(ManualDocument());
    EXPECT_FALSE(RunManual([&] {
        Choose(0);
        form->ManualCaptureStep();
        manual->ButtonCancelClick(nullptr);
    }));
    EXPECT_TRUE(manual->WasCancelled());
    EXPECT_FALSE(manual->Visible());
    EXPECT_TRUE(form->IsAborted());
    EXPECT_TRUE(form->InterruptionReason().IsEmpty()) << "no message";
    EXPECT_EQ(form->CapturedBlocks.Rows(), 1) << "the blocks so far stay";

    // The next run starts afresh, with the last choice kept.
    EXPECT_TRUE(RunManual([&] {
        EXPECT_FALSE(manual->WasCancelled());
        EXPECT_EQ(manual->Row(), 0);
        EXPECT_EQ(manual->RadioGroupScrollType->ItemIndex(), 0);
        manual->ButtonOkClick(nullptr);
        form->ManualCaptureStep();
        manual->ButtonOkClick(nullptr);
    }));
    EXPECT_FALSE(manual->WasCancelled());
}

// Done before any page was taken: there is nothing to combine, and the run says so.
TEST_F(ManualScrollCapture, DoneBeforeAnyPageFailsWithItsReason) {
    Show(ManualDocument());
    EXPECT_FALSE(RunManual([&] {
        Choose(0);
        manual->ButtonOkClick(nullptr);
    }));
    EXPECT_FALSE(manual->WasCancelled());
    EXPECT_EQ(form->CapturedBlocks.Rows(), 0);
    EXPECT_EQ(form->InterruptionReason().str(), "No page was captured.");
}

TEST_F(ManualScrollCapture, AStepPastTheMemoryLimitCancelsWithTheMemoryText) {
    ScrollDocument doc;
    doc.W = doc.H = 600;
    Show(doc);
    form->SpinEditMaxMemory->SetValue(1);
    EXPECT_FALSE(RunManual([&] {
        Choose(0);
        form->ManualCaptureStep();
    }));
    EXPECT_TRUE(manual->WasCancelled());
    EXPECT_EQ(form->InterruptionReason().str(),
              "Too much memory used -- change max memory use value or reduce maximum scroll values.");
    EXPECT_EQ(manual->Row(), 0) << "the step was not accepted";
    EXPECT_EQ(sounds, 0);
}

TEST_F(ManualScrollCapture, AStepWithoutARunDoesNothing) {
    Show(ManualDocument());
    form->ManualCaptureStep();
    EXPECT_TRUE(desk->GrabRects().empty());
    EXPECT_EQ(form->CapturedBlocks.Rows(), 0);
    EXPECT_EQ(sounds, 0);
}

// A quit during the wait: no event is waited for any more, so the wait ends, cancelled.
TEST_F(ManualScrollCapture, AnEndingApplicationEndsTheWait) {
    Show(ManualDocument());
    TThread::ForceQueue(nullptr, [this] {
        Choose(0);
        Application->Terminate();
        QueueWatchdog(std::chrono::steady_clock::now() + std::chrono::seconds(2));
    });
    EXPECT_FALSE(form->RunScrollCapture(true));
    const bool terminated = Application->Terminated();
    ui_detail::ResetTerminated();
    Application->ProcessMessages();
    EXPECT_TRUE(terminated);
    EXPECT_TRUE(manual->WasCancelled());
    EXPECT_FALSE(manual->IsActive());
    EXPECT_FALSE(form->IsManualCaptureRunning());
}

}  // namespace
