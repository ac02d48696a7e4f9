// The object capture on the program's forms with the fake desktop: the wizard's runs (the
// real wizard whose pick is aborted, and a scripted one that picks again, saves, or sees a
// quit), and the series of one image per window of a window tree, each through the pipeline.
#include "app/MainForm.h"
#include "app/OptionsForm.h"
#include "app/tests/ProgramFormsSupport.h"
#include "capture/ZIDCapture.h"
#include "capturectl/CaptureModes.h"
#include "capturectl/CaptureSteps.h"
#include "capturectl/ObjectCapture.h"
#include "capturectl/WinPickerForm.h"
#include "platform/graphics/Bitmap.h"
#include "platform/ui/ColorBox.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/StatusBar.h"
#include "platform/ui/testing/GuiTest.h"
#include "scrolling/ScrollingCaptureForm.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <regex>
#include <string>
#include <vector>

namespace {

class RecordingSleeps : public ICaptureSteps {
public:
    void Sleep(int ms) override { sleeps.push_back(ms); }
    std::vector<int> sleeps;
};

// What reached the pipeline's save gate, one entry per image; the gate then ends the run.
struct PipelineRun {
    std::string Source;
    bool StayHiddenAfterCapture;
    bool MainVisible;
};
std::vector<PipelineRun>* gRuns = nullptr;

bool RecordingGate(bool, bool, bool, bool, const AnsiString& source, bool, bool, const AnsiString&) {
    gRuns->push_back({source.str(), MainForm->StayHiddenAfterCapture, MainForm->Visible()});
    return false;
}

// One run of the scripted wizard: what the user chose, and what happens while it runs.
struct WizardRun {
    bool Save = false;
    bool Repeat = false;
    HWND Child = 0;
    TRect Area;
    std::function<void()> During;
    bool NoPicture = false;  // the grab of the pick failed
};

// What a run saw when it started, kept after the wizard is freed.
struct WizardSeen {
    std::string BaseFileName;
    bool MainVisible;
    bool CaptureInProgress;
    bool CursorNoThreadChange;
    bool CursorShown;
    bool ObjectMode;
};

class ScriptedWizard : public TScrollingCaptureForm {
public:
    ScriptedWizard(TComponent* owner, std::deque<WizardRun> runs, std::vector<WizardSeen>* seen)
        : TScrollingCaptureForm(owner), runs_(std::move(runs)), seen_(seen) {}
    bool StartWizard() override {
        seen_->push_back({BaseFileName().str(), MainForm->Visible(), MainForm->CaptureInProgress,
                          CursorNoThreadChange(), CursorShown(), ObjectMode()});
        current_ = runs_.front();
        runs_.pop_front();
        if (current_.During) current_.During();
        return true;
    }
    void GetCaptureRect(int& left, int& top, int& width, int& height) override {
        left = current_.Area.Left, top = current_.Area.Top;
        width = current_.Area.Width(), height = current_.Area.Height();
    }
    bool IsSaveRequested() override { return current_.Save; }
    bool IsRepeatRequested() override { return current_.Repeat; }
    HWND ChildCaptureWindow() override { return current_.Child; }
    TBitmap* ResultBitmap() override { return current_.NoPicture ? nullptr : &result_; }
    TBitmap& Result() { return result_; }

private:
    std::deque<WizardRun> runs_;
    std::vector<WizardSeen>* seen_;
    WizardRun current_;
    TBitmap result_{7, 5, pf32bit};
};

class ObjectCapture : public ProgramFormsTest {
protected:
    void SetUp() override {
        ProgramFormsTest::SetUp();
        previousSteps_ = SetCaptureSteps(&steps_);
        CreateForms();
        WriteSettings(kShownSettings);
        MainForm->DoInitialize();
        MainForm->DoPreRun();
        ASSERT_TRUE(MainForm->Visible());
        gRuns = &runs_;
        MainForm->SaveGateStandIn = &RecordingGate;
    }
    void TearDown() override {
        SetCaptureSteps(previousSteps_);
        if (ScrollingCaptureForm) ScrollingCaptureForm->Free();
        ScrollingCaptureForm = nullptr;
        FreeProgramForms();
        gRuns = nullptr;
        ProgramFormsTest::TearDown();
    }
    ScriptedWizard* Script(std::deque<WizardRun> runs) {
        auto* w = CreateComponent<ScriptedWizard>(nullptr, std::move(runs), &seen_);
        ScrollingCaptureForm = w;
        return w;
    }
    HWND AddWindow(HWND parent, const TRect& r, bool visible = true) {
        desktop::FakeWindow w;
        w.Parent = parent;
        w.Rect = r;
        w.Visible = visible;
        return fake_->AddWindow(w);
    }

    RecordingSleeps steps_;
    std::vector<PipelineRun> runs_;
    std::vector<WizardSeen> seen_;

private:
    ICaptureSteps* previousSteps_ = nullptr;
};

// ---- The wizard's runs ------------------------------------------------------------------------

// The object capture makes the wizard and hands it the picker's options; a pick that is
// aborted closes it with nothing requested: the capture ends and the main window comes back.
TEST_F(ObjectCapture, TheWizardIsMadeConfiguredAndFreedWhenNothingIsPicked) {
    OptionsForm->RadioGroupCaptionPos->SetItemIndex(2);
    OptionsForm->ColorBoxBorder->SetSelected(clBlue);
    MainForm->ZIDScreenCapture->SetNoCursorThreadChange(true);
    MainForm->ZIDScreenCapture->SetShowCursor(false);
    MainForm->CaptureInProgress = true;
    bool picking = false;
    uitest::WhenModal([&](TCustomForm* f) {
        picking = f == WinPickerForm && ScrollingCaptureForm && f->Owner() == ScrollingCaptureForm;
        EXPECT_EQ(WinPickerForm->GetFontColor(), clWhite);
        EXPECT_EQ(WinPickerForm->GetBorderColor(), clBlue);
        EXPECT_EQ(WinPickerForm->GetCaptionPosition(), 2);
        EXPECT_TRUE(WinPickerForm->IsObjectMode());
        EXPECT_TRUE(ScrollingCaptureForm->CursorNoThreadChange());
        EXPECT_FALSE(ScrollingCaptureForm->CursorShown());
        WinPickerForm->AbortItemClick(nullptr);
    });
    EXPECT_TRUE(MainForm->StartObjectCaptureWizard()) << "the wizard's own result";
    EXPECT_TRUE(picking) << "the wizard's picker picked";
    EXPECT_EQ(ScrollingCaptureForm, nullptr) << "freed when no other pick follows";
    EXPECT_EQ(WinPickerForm, nullptr) << "the picker went with it";
    EXPECT_TRUE(runs_.empty());
    EXPECT_FALSE(MainForm->CaptureInProgress);
    EXPECT_TRUE(MainForm->Visible());
    EXPECT_EQ(MainForm->CapturedRegion.Width, 0);
}

TEST_F(ObjectCapture, AnotherPickThenSaved) {
    Script({{true, true, 0, TRect(10, 20, 110, 70), [] { ScrollingCaptureForm->SetObjectMode(false); }},
            {true, false, 0, TRect(30, 40, 330, 240), nullptr}});
    MainForm->ZIDScreenCapture->SetNoCursorThreadChange(false);
    MainForm->ZIDScreenCapture->SetShowCursor(true);
    MainForm->CaptureInProgress = true;
    EXPECT_TRUE(MainForm->StartObjectCaptureWizard());

    // One form served both picks; each run had a fresh base name in the screenshot folder and
    // the main window out of the way, and the second pick began a capture state of its own.
    ASSERT_EQ(seen_.size(), 2u);
    const std::string folder = MainForm->GetScreenshotPath().str();
    ASSERT_FALSE(folder.empty());
    const std::regex stamp("scrolling_\\d{4}_\\d\\d_\\d\\d_\\d\\d_\\d\\d_\\d\\d");
    for (const WizardSeen& s : seen_) {
        EXPECT_EQ(s.BaseFileName.substr(0, folder.size()), folder);
        EXPECT_TRUE(std::regex_match(s.BaseFileName.substr(folder.size()), stamp)) << s.BaseFileName;
        EXPECT_FALSE(s.MainVisible);
        EXPECT_TRUE(s.CaptureInProgress);
        EXPECT_FALSE(s.CursorNoThreadChange) << "the capture component's cursor settings";
        EXPECT_TRUE(s.CursorShown);
    }
    EXPECT_TRUE(seen_[0].ObjectMode);
    EXPECT_FALSE(seen_[1].ObjectMode) << "an existing form is not set up again";

    // Both images went through the pipeline; the wizard is freed and the capture ended.
    ASSERT_EQ(runs_.size(), 2u);
    for (const PipelineRun& r : runs_) EXPECT_EQ(r.Source, "ObjectPicker");
    EXPECT_EQ(ScrollingCaptureForm, nullptr);
    EXPECT_EQ(MainForm->CapturedRegion.X, 30);
    EXPECT_EQ(MainForm->CapturedRegion.Y, 40);
    EXPECT_EQ(MainForm->CapturedRegion.Width, 300);
    EXPECT_EQ(MainForm->CapturedRegion.Height, 200);
    EXPECT_FALSE(MainForm->CaptureInProgress);
    EXPECT_TRUE(MainForm->Visible());
}

TEST_F(ObjectCapture, TheResultIsHandedOnAs24BitsAndACancelledRunHandsNothing) {
    TBitmap* result = nullptr;
    TPixelFormat handedOn = pfDevice;
    ScriptedWizard* w = Script({{true, true, 0, TRect(0, 0, 7, 5), nullptr},
                                {false, true, 0, TRect(), [&] { handedOn = result->PixelFormat(); }}});
    result = &w->Result();
    ASSERT_EQ(result->PixelFormat(), pf32bit);
    EXPECT_TRUE(MainForm->StartObjectCaptureWizard()) << "the wizard's own result, not whether it completed";
    EXPECT_EQ(handedOn, pf24bit);
    ASSERT_EQ(runs_.size(), 1u) << "a run that saves nothing hands nothing on, repeat or not";
    EXPECT_EQ(ScrollingCaptureForm, nullptr);
    EXPECT_EQ(seen_.size(), 2u);
}

// A save asked for without a picture to save says why, with a beep, in a box and in the
// status bar: the screen could not be read where the pick lies, or the pick is not on the
// screen (any more). Nothing reaches the pipeline and the capture ends as after a save.
TEST_F(ObjectCapture, ASaveWithoutAPictureSaysWhy) {
    const TRect screen = fake_->ScreenRect();
    const struct {
        TRect area;
        const char* reason;
    } cases[] = {
        {TRect(100, 100, 300, 200), "The screen could not be read where the selected object or region lies."},
        {TRect(screen.Right - 50, 100, screen.Right + 150, 200),
         "The screen could not be read where the selected object or region lies."},
        {TRect(screen.Right + 10, 100, screen.Right + 200, 200), "The selected object or region is not on the screen."},
        {TRect(), "The selected object or region is not on the screen."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.area.Left << "," << c.area.Top << " " << c.area.Width());
        Script({{true, false, 0, c.area, nullptr, true}});
        uitest::ScriptMessageBoxes({mrOk});
        const size_t boxes = uitest::ShownMessageBoxes().size();
        const int beeps = BeepCount();
        MainForm->CaptureInProgress = true;
        EXPECT_TRUE(MainForm->StartObjectCaptureWizard());
        ASSERT_EQ(uitest::ShownMessageBoxes().size(), boxes + 1);
        EXPECT_EQ(uitest::ShownMessageBoxes().back().Text, AnsiString("Capture Error :") + c.reason);
        EXPECT_EQ(BeepCount(), beeps + 1);
        EXPECT_EQ(MainForm->StatusBar->Panels()->Items(0)->Text(), c.reason);
        EXPECT_TRUE(runs_.empty());
        EXPECT_EQ(ScrollingCaptureForm, nullptr);
        EXPECT_FALSE(MainForm->CaptureInProgress);
        EXPECT_TRUE(MainForm->Visible());
    }
}

// A quit while the wizard ran closes the main window instead: nothing is handed on, and the
// wizard is neither saved nor freed.
TEST_F(ObjectCapture, AQuitDuringTheWizardClosesTheMainWindow) {
    int closeRequests = 0;
    MainForm->OnCloseQuery = TCloseQueryEvent::FromFunction([&](TObject*, bool& canClose) {
        ++closeRequests;
        canClose = false;
    });
    ScriptedWizard* w = Script({{true, true, 0, TRect(1, 2, 3, 4), [] { MainForm->QuitRequested = true; }}});
    EXPECT_TRUE(MainForm->StartObjectCaptureWizard());
    EXPECT_EQ(closeRequests, 1);
    EXPECT_TRUE(runs_.empty());
    EXPECT_EQ(ScrollingCaptureForm, w);
    EXPECT_EQ(MainForm->CapturedRegion.Width, 2);
    MainForm->QuitRequested = false;
    MainForm->OnCloseQuery = TCloseQueryEvent();
}

// ---- One image per window ---------------------------------------------------------------------

// A window with three nested children: four images, the window first, each one kept away
// from the main window; the wizard's child choice brings the window to the front first.
TEST_F(ObjectCapture, AWindowAndItsChildrenOneImageEachParentFirst) {
    const HWND top = AddWindow(0, TRect(100, 100, 400, 300));
    const HWND c1 = AddWindow(top, TRect(110, 110, 390, 290));
    const HWND c2 = AddWindow(c1, TRect(120, 120, 380, 280));
    AddWindow(c2, TRect(130, 130, 370, 270));
    Script({{true, false, top, TRect(100, 100, 400, 300), nullptr}});
    EXPECT_TRUE(MainForm->StartObjectCaptureWizard());

    EXPECT_EQ(fake_->GetForegroundWindow(), top);
    EXPECT_EQ(steps_.sleeps, (std::vector<int>{400, 50, 50, 50, 50}));
    EXPECT_EQ(fake_->GrabRects(), (std::vector<TRect>{TRect(100, 100, 400, 300), TRect(110, 110, 390, 290),
                                                      TRect(120, 120, 380, 280), TRect(130, 130, 370, 270)}));
    ASSERT_EQ(runs_.size(), 4u);
    for (const PipelineRun& r : runs_) {
        EXPECT_EQ(r.Source, "ObjectPicker");
        EXPECT_TRUE(r.StayHiddenAfterCapture);
        EXPECT_FALSE(r.MainVisible);
    }
    EXPECT_FALSE(MainForm->StayHiddenAfterCapture) << "only for the length of the series";
    EXPECT_EQ(ScrollingCaptureForm, nullptr);
}

// Siblings top-down, depth first; a child covered at its top-left corner, a hidden one and an
// empty one give no image, but their children still get their turn.
TEST_F(ObjectCapture, TheTreeWalkSkipsWhatCannotBeGrabbed) {
    const HWND top = AddWindow(0, TRect(100, 100, 400, 300));
    const HWND low = AddWindow(top, TRect(110, 110, 250, 250));
    const HWND inLow = AddWindow(low, TRect(150, 150, 200, 200));
    const HWND cover = AddWindow(top, TRect(105, 105, 130, 130));  // on top of low's corner
    const HWND hidden = AddWindow(top, TRect(300, 110, 390, 200), false);
    const HWND empty = AddWindow(top, TRect(300, 250, 300, 290));
    (void)inLow, (void)hidden, (void)empty;
    EXPECT_EQ(CaptureHwndToBitmap(low), nullptr) << "a sibling covers its corner";
    EXPECT_EQ(CaptureHwndToBitmap(hidden), nullptr);
    EXPECT_EQ(CaptureHwndToBitmap(empty), nullptr);
    std::unique_ptr<TBitmap> one{CaptureHwndToBitmap(cover)};
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(one->PixelFormat(), pf24bit);
    EXPECT_EQ(one->Width(), 25);
    EXPECT_EQ(one->Height(), 25);
    fake_->Window(top)->Iconic = true;
    EXPECT_EQ(CaptureHwndToBitmap(top), nullptr) << "nothing of it is on the screen";
    fake_->Window(top)->Iconic = false;

    runs_.clear();
    const size_t before = fake_->GrabRects().size();
    MainForm->CaptureWindowWithChildren(top);
    const std::vector<TRect> grabbed(fake_->GrabRects().begin() + long(before), fake_->GrabRects().end());
    EXPECT_EQ(grabbed, (std::vector<TRect>{TRect(100, 100, 400, 300), TRect(105, 105, 130, 130),
                                           TRect(150, 150, 200, 200)}));
    EXPECT_EQ(runs_.size(), 3u);
}

// A window reaching past the screen's right edge is copied as far as the screen goes.
TEST_F(ObjectCapture, AWindowPastTheScreenEdgeGivesItsPartOnTheScreen) {
    const TRect screen = fake_->ScreenRect();
    const HWND wide = AddWindow(0, TRect(screen.Right - 60, 100, screen.Right + 140, 200));
    std::unique_ptr<TBitmap> b{CaptureHwndToBitmap(wide)};
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(fake_->GrabRects().back(), TRect(screen.Right - 60, 100, screen.Right, 200));
    EXPECT_EQ(b->Width(), 60);
    EXPECT_EQ(b->Height(), 100);
}

}  // namespace
