// The wizard on the program's forms and the fake desktop: the real picker driven inside its
// modal loop, the wizard's own loop the same way, the stages from the pick to the result, the
// keys of each page, the failures a capture reports, the tray cancel at each stage, the saved
// options and the help page.
#include "app/MainForm.h"
#include "app/OptionsForm.h"
#include "capturectl/CPKeyHook.h"
#include "capturectl/WinPickerForm.h"
#include "platform/core/IniFiles.h"
#include "platform/core/Threads.h"
#include "platform/desktop/VirtualKeys.h"
#include "platform/graphics/Bitmap.h"
#include "platform/imaging/IEBitmap.h"
#include "platform/imaging/ImageEnIO.h"
#include "platform/imaging/ImageEnView.h"
#include "platform/system/TerminationSignals.h"
#include "platform/ui/AcCheckGroupBox.h"
#include "platform/ui/AcNumberEdit.h"
#include "platform/ui/Button.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Memo.h"
#include "platform/ui/MenuItem.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/Session.h"
#include "platform/ui/Panel.h"
#include "platform/ui/SpinEdit.h"
#include "platform/ui/TabSheet.h"
#include "platform/ui/Timer.h"
#include "platform/ui/testing/GuiTest.h"
#include "scrolling/ManualScrollForm.h"
#include "scrolling/ScrollingCaptureForm.h"
#include "scrolling/tests/ScrollingTestSupport.h"
#include "storage/rsIniData.h"
#include "storage/rsPropSaver.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <sys/stat.h>

namespace {

using scrolltest::DocumentBlock;
using scrolltest::ScrollDocument;

constexpr const char* kMemoryText =
    "CAPTURE INTERRUPTED: Too much memory used -- change max memory use value or reduce maximum scroll values.";

// A window of 120 x 137 over a document of 300 rows: six pages of 40 rows, then repeats.
ScrollDocument Document() {
    ScrollDocument doc;
    doc.W = 120;
    doc.H = 137;
    doc.DocW = 120;
    doc.DocH = 300;
    return doc;
}

class ScrollingWizard : public scrolltest::ScrollingCaptureTest {
protected:
    void SetUp() override {
        ScrollingCaptureTest::SetUp();
        form->TargetWindow = 0;
        form->TargetRect = TRect();
    }
    // The next pick (a modal run of the wizard's picker) does this.
    void WhenPicking(std::function<void(TWinPickerForm* picker)> action) {
        uitest::WhenModal([this, action](TCustomForm* f) {
            ++picks;
            ASSERT_EQ(f, WinPickerForm) << "the picker";
            EXPECT_EQ(f->Owner(), form);
            action(WinPickerForm);
        });
    }
    // The area picked as the capture menu item does, in region mode with the frame around it.
    static void PickArea(TWinPickerForm* p, const TRect& r) {
        p->SetObjectMode(false);
        p->SetFrameRect(r.Left - 1 - p->Left(), r.Top - 1 - p->Top(), r.Right + 1 - p->Left(), r.Bottom + 1 - p->Top());
        p->ItemCaptureNowClick(nullptr);
    }
    void WhenPickingArea(const TRect& r) {
        WhenPicking([r](TWinPickerForm* p) { PickArea(p, r); });
    }
    void WhenAborting() {
        WhenPicking([](TWinPickerForm* p) { p->AbortItemClick(nullptr); });
    }
    // The wizard's own modal loop does this.
    void WhenWizard(std::function<void()> action) {
        uitest::WhenModal([this, action](TCustomForm* f) {
            ASSERT_EQ(f, form) << "the wizard";
            action();
        });
    }
    // A key typed where the focus is, as its character.
    void Type(Word vk, bool shift = false) {
        uitest::KeyStroke(form, vk, shift ? TShiftState{ssShift} : TShiftState{});
    }
    TTabSheet* Page() const { return form->OptionTreePageControl->ActivePage(); }
    // The preview, as the wizard hands it over: every pixel the document's.
    static void ExpectDocument(TBitmap* b, int width, int height) {
        ASSERT_NE(b, nullptr);
        b->SetPixelFormat(pf24bit);
        ASSERT_EQ(b->Width(), width);
        ASSERT_EQ(b->Height(), height);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                ASSERT_EQ(scrolltest::Pixel24(*b, x, y), ScrollDocument::DocPixel(x, y)) << x << "," << y;
    }
    void ExpectNothingRequested() {
        EXPECT_FALSE(form->IsSaveRequested());
        EXPECT_FALSE(form->IsRepeatRequested());
        EXPECT_EQ(form->ChildCaptureWindow(), 0u);
        EXPECT_FALSE(form->IsOpen());
        EXPECT_FALSE(form->Visible());
    }

    int picks = 0;
};

// ---- The pick -------------------------------------------------------------------------------

// The picker's immediate-capture check, ticked by the user, saves the pick at once: the wizard
// never shows (a modal run of it would fail the test), and the check and the region mode stay
// for the next time.
TEST_F(ScrollingWizard, ImmediateCaptureSavesAtOnceAndNeverShowsTheWizard) {
    const ScrollDocument doc = Document();
    Show(doc);
    OptionsForm->CheckBoxRedBoxAssumesObj->SetChecked(false);
    WhenPicking([&](TWinPickerForm* p) {
        EXPECT_FALSE(p->CheckBoxRedBoxAssumesObj->Checked()) << "from the option";
        EXPECT_TRUE(p->IsObjectMode());
        p->CheckBoxRedBoxAssumesObj->SetChecked(true);
        PickArea(p, desk->WindowRect());
    });
    EXPECT_TRUE(form->StartWizard());
    EXPECT_EQ(picks, 1);
    EXPECT_TRUE(form->IsSaveRequested());
    EXPECT_FALSE(form->IsRepeatRequested());
    EXPECT_EQ(form->ChildCaptureWindow(), 0u);
    EXPECT_FALSE(form->IsOpen());
    EXPECT_FALSE(form->Visible());
    EXPECT_EQ(steps.sleeps, std::vector<int>{100}) << "the picked area settles before its grab";

    int left = 0, top = 0, width = 0, height = 0;
    form->GetCaptureRect(left, top, width, height);
    EXPECT_EQ(TRect(left, top, left + width, top + height), desk->WindowRect());
    EXPECT_EQ(form->TargetWindow, desk->Window()) << "the window under the region's centre";
    std::unique_ptr<TBitmap> expected(DocumentBlock(doc, 0, 0));
    TBitmap* result = form->ResultBitmap();
    ASSERT_NE(result, nullptr);
    result->SetPixelFormat(pf24bit);
    EXPECT_TRUE(TScrollingCaptureForm::BitmapsEqual(result, expected.get()));

    EXPECT_TRUE(OptionsForm->CheckBoxRedBoxAssumesObj->Checked()) << "copied back when the pick ended";
    EXPECT_FALSE(form->ObjectMode()) << "the picker's last mode";
}

// Accepted by the object-capture hotkey: save and pick another, without the wizard. The next
// run picks again with the same picker, and an abort there ends it with nothing.
TEST_F(ScrollingWizard, AHotkeyAcceptSavesAndRepeatsAndTheNextRunPicksAgain) {
    Show(Document());
    TWinPickerForm* first = nullptr;
    WhenPicking([&](TWinPickerForm* p) {
        first = p;
        p->SetFrameRect(99, 79, 221, 218);
        EXPECT_TRUE(p->IsActive());
        form->AcceptPickerSelection();
    });
    form->StartWizard();
    EXPECT_TRUE(form->IsSaveRequested());
    EXPECT_TRUE(form->IsRepeatRequested());
    EXPECT_EQ(form->Stage(), "saverepeat");
    EXPECT_NE(form->ResultBitmap(), nullptr);

    WhenPicking([&](TWinPickerForm* p) {
        EXPECT_EQ(p, first) << "made once";
        p->AbortItemClick(nullptr);
    });
    form->StartWizard();
    EXPECT_EQ(picks, 2);
    ExpectNothingRequested();
    EXPECT_EQ(form->Stage(), "pickobject");
    form->AcceptPickerSelection();  // an idle picker has nothing to accept
    EXPECT_FALSE(WinPickerForm->Visible());
}

// The tray cancel while the picker picks ends the pick as its own Abort would: its hooks stop
// (the tracking timer with them) and the wizard closes with nothing.
TEST_F(ScrollingWizard, TheTrayCancelEndsTheRunningPick) {
    Show(Document());
    WhenPicking([&](TWinPickerForm* p) {
        p->SetObjectMode(false);
        EXPECT_TRUE(p->TimerTrack->Enabled());
        MainForm->CancelCurrentOperation();
    });
    form->StartWizard();
    ExpectNothingRequested();
    ASSERT_NE(WinPickerForm, nullptr);
    EXPECT_FALSE(WinPickerForm->Visible());
    EXPECT_FALSE(WinPickerForm->IsActive());
    EXPECT_FALSE(WinPickerForm->TimerTrack->Enabled()) << "the hooks stopped";
    EXPECT_FALSE(WinPickerForm->TimerCloser->Enabled());
    EXPECT_FALSE(form->ObjectMode()) << "the pick's end was reported";
}

// ---- The What-now page ------------------------------------------------------------------------

// Each key of the What-now page, after a pick of the document's window: the four choices,
// Escape and "C" close, "O" and "B" pick again.
TEST_F(ScrollingWizard, TheWhatNowKeys) {
    Show(Document());
    struct Case {
        Word vk;
        bool shift;
        bool save, repeat, child, repick;
    };
    for (const Case& c : {Case{'1', false, true, false, false, false}, Case{'2', false, true, true, false, false},
                          Case{'4', false, true, false, true, false}, Case{desktop::VK_ESCAPE, false, false, false, false, false},
                          Case{'C', true, false, false, false, false}, Case{'C', false, false, false, false, false},
                          Case{'O', true, false, false, false, true}, Case{'B', false, false, false, false, true}}) {
        SCOPED_TRACE(std::string(1, char(c.vk)) + (c.shift ? " shifted" : ""));
        picks = 0;
        WhenPickingArea(desk->WindowRect());
        WhenWizard([&] {
            EXPECT_EQ(Page(), form->TabSheetWhatNow);
            EXPECT_EQ(form->Stage(), "whatnow");
            EXPECT_FALSE(form->ButtonOk->Visible());
            EXPECT_TRUE(form->ButtonBack->Visible() && form->ButtonCancel->Visible());
            EXPECT_EQ(form->PanelImageView->Parent(), form->TabSheetWhatNow);
            EXPECT_TRUE(form->ImageEnViewPreview->AutoShrink() && form->ImageEnViewPreview->AutoStretch());
            EXPECT_EQ(form->ImageEnViewPreview->IEBitmap()->Width(), Document().W) << "the picked area";
            if (c.repick) WhenAborting();
            Type(c.vk, c.shift);
        });
        form->StartWizard();
        EXPECT_EQ(picks, c.repick ? 2 : 1);
        EXPECT_EQ(form->IsSaveRequested(), c.save);
        EXPECT_EQ(form->IsRepeatRequested(), c.repeat);
        EXPECT_EQ(form->ChildCaptureWindow(), c.child ? desk->Window() : 0u);
        EXPECT_FALSE(form->IsOpen());
        EXPECT_FALSE(form->Visible());
    }
}

// A control picked inside a program's window has no class of its own here: the window test's
// report names the class of the window that holds it.
TEST_F(ScrollingWizard, APickedControlIsReportedByItsWindowsClass) {
    Show(Document());
    desktop::FakeWindow control;
    control.Parent = desk->Window();
    control.Rect = desk->WindowRect();
    const HWND picked = desk->AddWindow(control);
    WhenPickingArea(desk->WindowRect());
    WhenWizard([&] {
        EXPECT_EQ(form->TargetWindow, picked);
        Type('3');
        form->ButtonRetest->Click();
        const std::string report = form->MemoAppInfo->Text().str();
        EXPECT_EQ(report.substr(0, report.find("\r\n")), "Application being captured:  (ScrollDocument)");
        form->ButtonCancel->Click();
    });
    form->StartWizard();
}

// ---- The scrolling capture ----------------------------------------------------------------------

// "3", the options page, Ok: the capture of the whole document, the Combine Images page with
// its trims; Ok asks while nothing was adjusted (No keeps the page), a guess counts as an
// adjustment, and the saved image has every block whatever the show filter.
TEST_F(ScrollingWizard, TheScrollingCaptureRoad) {
    const ScrollDocument doc = Document();
    Show(doc);
    WhenPickingArea(desk->WindowRect());
    WhenWizard([&] {
        Type('3');
        EXPECT_EQ(Page(), form->TabSheetAutoScrollOptions);
        EXPECT_EQ(form->ButtonOk->Caption(), "&Ok, begin scrolling and capturing!");
        EXPECT_TRUE(form->ButtonOk->Visible() && form->ButtonBack->Visible());
        EXPECT_EQ(form->MemoAppInfo->Text(),
                  "If you are unsure of what options to use, hit the 'Test Window' button to evaluate it.");
        // Back shows the object image again, Ok on the options page captures.
        form->ImageEnViewPreview->Clear();
        form->ButtonBack->Click();
        EXPECT_EQ(form->Stage(), "whatnow");
        EXPECT_EQ(form->ImageEnViewPreview->IEBitmap()->Height(), doc.H);
        Type('3');
        form->ButtonOk->Click();
        EXPECT_EQ(form->Stage(), "assembleconfig");
        EXPECT_EQ(Page(), form->TabSheetAssemble);
        EXPECT_TRUE(form->Visible());
        EXPECT_FALSE(form->IsCaptureRunning());
        EXPECT_EQ(form->ButtonOk->Caption(), "&Ok, save built image.");
        EXPECT_EQ(form->PanelImageView->Parent(), form->TabSheetAssemble);
        EXPECT_FALSE(form->ImageEnViewPreview->AutoShrink() || form->ImageEnViewPreview->AutoStretch());
        EXPECT_EQ(form->CapturedBlocks.Rows(), 6 + 3) << "six pages, then three repeats";
        EXPECT_EQ(form->SpinEditTrimVert->Value(), 3);
        EXPECT_FALSE(form->ImageEnViewPreview->IsEmpty());
        EXPECT_FALSE(form->SettingsAdjusted);

        uitest::ScriptMessageBoxes({mrNo});
        form->ButtonOk->Click();
        ASSERT_EQ(uitest::ShownMessageBoxes().size(), 1u);
        const TMessageBoxRequest& question = uitest::ShownMessageBoxes()[0];
        EXPECT_EQ(question.Caption, "Confirmation Request..");
        EXPECT_EQ(question.Text,
                  "You have not yet adjusted the margins and overlaps\r\n (see buttons labeled #1 and #2 above).\r\n\r\n"
                  "Are you sure you wish to save before making adjustments?");
        EXPECT_EQ(question.DlgType, mtWarning);
        EXPECT_EQ(form->Stage(), "assembleconfig");
        EXPECT_FALSE(form->IsSaveRequested());

        form->ButtonGuessMargins->Click();
        form->ButtonGuessOverlaps->Click();
        EXPECT_TRUE(form->SettingsAdjusted);
        form->ComboBoxLimitedShow->SetItemIndex(1);
        form->ButtonOk->Click();
        EXPECT_EQ(uitest::ShownMessageBoxes().size(), 1u) << "no question after a guess";
        EXPECT_EQ(form->Stage(), "savedone");
    });
    form->StartWizard();
    EXPECT_TRUE(form->IsSaveRequested());
    EXPECT_FALSE(form->IsRepeatRequested());
    ExpectDocument(form->ResultBitmap(), doc.W, doc.DocH);
}

// A capture that stays on one page warns, and Back returns to the options.
TEST_F(ScrollingWizard, ASinglePageWarns) {
    Show(Document());
    WhenPickingArea(desk->WindowRect());
    WhenWizard([&] {
        Type('3');
        form->ComboBox_Vert_ScrollBy->SetItemIndex(2);
        uitest::ScriptMessageBoxes({mrOk});
        form->ButtonOk->Click();
        ASSERT_EQ(uitest::ShownMessageBoxes().size(), 1u);
        EXPECT_EQ(uitest::ShownMessageBoxes()[0].Text,
                  "WARNING:\r\n\r\nOnly a single page of content was found -- no scrolling occurred.\r\n\r\nWith "
                  "some applications this can be fixed by attempting the capture again after clicking the background "
                  "window of the application.\r\n\r\nTo attempt to recapture the window, click the BACK button after "
                  "closing this messsage.");
        EXPECT_EQ(form->Stage(), "assembleconfig");
        form->ButtonBack->Click();
        EXPECT_EQ(form->Stage(), "beforescrollcap");
        form->ButtonCancel->Click();
    });
    form->StartWizard();
    ExpectNothingRequested();
}

// Nothing to build is never "a single page": a run that took no page (the screen made smaller,
// past the target, after the pick) goes back to the options and says why; trims that leave
// nothing of a built capture keep the page and say so, instead of handing nothing over.
TEST_F(ScrollingWizard, NothingBuiltIsSaidAndNeverPassesForASinglePage) {
    Show(Document());
    WhenPickingArea(desk->WindowRect());
    WhenWizard([&] {
        Type('3');
        const TRect full(0, 0, 1920, 1080), small(0, 0, 90, 600);
        desk->SetMonitors({desktop::MonitorInfo{small, small, true, "s"}});
        uitest::ScriptMessageBoxes({mrOk, mrOk});
        form->ButtonOk->Click();
        EXPECT_EQ(form->Stage(), "beforescrollcap");
        EXPECT_TRUE(form->Visible());
        ASSERT_EQ(uitest::ShownMessageBoxes().size(), 1u);
        EXPECT_EQ(uitest::ShownMessageBoxes()[0].Text, "CAPTURE INTERRUPTED: The window being captured is not on the screen.");

        desk->SetMonitors({desktop::MonitorInfo{full, full, true, "s"}});
        form->ButtonOk->Click();
        ASSERT_EQ(form->Stage(), "assembleconfig");
        EXPECT_EQ(uitest::ShownMessageBoxes().size(), 1u) << "six pages: no warning";
        form->SpinEditTrimVert->SetValue(form->VisibleBlocks.Rows());
        EXPECT_TRUE(form->SettingsAdjusted);
        form->ButtonOk->Click();
        ASSERT_EQ(uitest::ShownMessageBoxes().size(), 2u);
        EXPECT_EQ(uitest::ShownMessageBoxes()[1].Text,
                  "There is nothing to save: the trims and margins leave nothing of the captured pages.");
        EXPECT_EQ(form->Stage(), "assembleconfig");
        EXPECT_FALSE(form->IsSaveRequested());
        EXPECT_TRUE(form->Visible());
        form->ButtonCancel->Click();
    });
    form->StartWizard();
    ExpectNothingRequested();
}

// The end of the session while the Combine Images page shows a built capture: nobody is left
// to press "&Ok, save built image.", so the image it would hand over is kept where captures
// go, or in Temp (the user's alone) where that folder cannot be made, and the note tells the
// next start.
TEST_F(ScrollingWizard, AnEndOfTheSessionKeepsTheBuiltImage) {
    WriteSettings(kShownSettings);
    MainForm->DoInitialize();
    MainForm->DoPreRun();
    const std::string shots = MainForm->GetScreenshotPath().str(), temp = MainForm->TempFolder.str();
    const ScrollDocument doc = Document();
    for (const bool shotsBlocked : {false, true}) {
        SCOPED_TRACE(shotsBlocked ? "kept in Temp" : "kept where captures go");
        std::error_code ec;
        if (shotsBlocked) {
            // A file where the screenshot folder should be: no capture can go there.
            std::filesystem::remove_all(shots, ec);
            std::string file = shots;
            while (file.size() > 1 && file.back() == '/') file.pop_back();
            std::ofstream{file};
        }
        ASSERT_GE(InstallTerminationSignals(), 0);
        EndSessionOnSignals();
        MainForm->didshutdown = false;
        Show(doc);
        WhenPickingArea(desk->WindowRect());
        WhenWizard([&] {
            Type('3');
            form->ButtonOk->Click();
            ASSERT_EQ(form->Stage(), "assembleconfig");
            form->ButtonGuessMargins->Click();
            form->ButtonGuessOverlaps->Click();
            ASSERT_EQ(raise(SIGTERM), 0);
            EXPECT_TRUE(uitest::WaitUntil([] { return MainForm->didshutdown; })) << "the end ran in the wizard";
        });
        form->StartWizard();
        RemoveTerminationSignals();
        ui_detail::ResetTerminated();
        SetSessionInteractionAllowed(true);
        std::vector<std::string> kept;
        for (const auto& e : std::filesystem::directory_iterator(shotsBlocked ? temp : shots, ec))
            if (e.path().extension() == ".png") kept.push_back(e.path().string());
        ASSERT_EQ(kept.size(), 1u);
        const std::string note = ReadFileText(temp + "/LastEnd.txt");
        EXPECT_NE(note.find("kept\t" + kept[0] + "\tThe scrolling capture built in the \"Object and Scrolling Capture Tool\""),
                  std::string::npos)
            << note;
        if (shotsBlocked) {
            struct stat st {};
            ASSERT_EQ(stat(kept[0].c_str(), &st), 0);
            EXPECT_EQ(st.st_mode & 0777, 0600u) << "a copy in Temp is the user's alone";
        }
        TImageEnIO io;
        ASSERT_TRUE(io.LoadFromFile(kept[0].c_str()));
        TBitmap picture;
        io.IEBitmap()->CopyToTBitmap(&picture);
        ExpectDocument(&picture, doc.W, doc.DocH);
    }
}

// A failed capture shows its reason and goes back to the options page: Escape (through the
// keyboard hook) has none, the memory limit its text, the tray cancel "Canceled by user.";
// the manual capture cancelled, none. The tray cancel on the options page leaves the wizard.
TEST_F(ScrollingWizard, AFailedCaptureReturnsToTheOptionsWithItsReason) {
    ScrollDocument doc;
    doc.W = doc.H = 600;
    Show(doc);
    WhenPickingArea(desk->WindowRect());
    WhenWizard([&] {
        Type('3');
        const auto failedRun = [&](const std::function<void()>& duringCapture) {
            bool once = false;
            steps.onSleep = [&](int) {
                if (once) return;
                once = true;
                EXPECT_TRUE(form->IsCaptureRunning());
                EXPECT_FALSE(form->Visible()) << "hidden while it captures";
                duringCapture();
            };
            const size_t boxes = uitest::ShownMessageBoxes().size();
            form->ButtonOk->Click();
            steps.onSleep = nullptr;
            EXPECT_EQ(form->Stage(), "beforescrollcap");
            EXPECT_EQ(Page(), form->TabSheetAutoScrollOptions);
            EXPECT_TRUE(form->Visible());
            EXPECT_FALSE(form->IsCaptureRunning());
            return uitest::ShownMessageBoxes().size() > boxes ? uitest::ShownMessageBoxes().back().Text
                                                                : AnsiString("(none)");
        };
        TKeyStates escape{};
        escape.VirtualKey = 27;
        TKeyNames names{};
        EXPECT_EQ(failedRun([&] { form->CPKeyHookKey(nullptr, escape, names); }), "(none)");
        uitest::ScriptMessageBoxes({mrOk, mrOk});
        EXPECT_EQ(failedRun([] { MainForm->CancelCurrentOperation(); }), "CAPTURE INTERRUPTED: Canceled by user.");
        form->SpinEditMaxMemory->SetValue(1);
        EXPECT_EQ(failedRun([] {}), kMemoryText);

        // The manual capture, cancelled as soon as its window waits.
        steps.onSleep = [](int ms) {
            if (ms == 200) TThread::ForceQueue(nullptr, [] { ManualScrollForm->CancelCapture(); });
        };
        Type('2');
        steps.onSleep = nullptr;
        EXPECT_EQ(form->Stage(), "beforescrollcap");
        EXPECT_EQ(uitest::ShownMessageBoxes().size(), 2u) << "no reason, no message";

        MainForm->CancelCurrentOperation();
        EXPECT_TRUE(form->Visible()) << "no capture runs on the options page";
        EXPECT_TRUE(form->IsOpen());
        form->ButtonCancel->Click();
    });
    form->StartWizard();
    ExpectNothingRequested();
}

// The target's program ends during the run, after two pages: the Combine Images page shows
// the two and says why the run ended there.
TEST_F(ScrollingWizard, AClosedTargetEndsTheRunOnTheCombinePageWithItsReason) {
    Show(Document());
    WhenPickingArea(desk->WindowRect());
    WhenWizard([&] {
        Type('3');
        form->acNumberEditScrollCapDelay->SetValue(77);
        steps.onSleep = [&](int ms) {
            if (ms == 77 && form->CaptureState.CurrentRow == 2 && desk->IsWindow(desk->Window()))
                desk->RemoveWindow(desk->Window());
        };
        uitest::ScriptMessageBoxes({mrOk});
        form->ButtonOk->Click();
        steps.onSleep = nullptr;
        EXPECT_EQ(form->Stage(), "assembleconfig");
        EXPECT_EQ(Page(), form->TabSheetAssemble);
        EXPECT_EQ(form->CapturedBlocks.Rows(), 2);
        ASSERT_EQ(uitest::ShownMessageBoxes().size(), 1u);
        EXPECT_EQ(uitest::ShownMessageBoxes()[0].Text, "CAPTURE INTERRUPTED: The window being captured was closed.");
        form->ButtonCancel->Click();
    });
    form->StartWizard();
    ExpectNothingRequested();
}

// "1" on the options page tests the window unless the focus is in one of its edits or lists.
TEST_F(ScrollingWizard, OneTestsTheWindowUnlessTypedIntoAnEdit) {
    Show(Document());
    WhenPickingArea(desk->WindowRect());
    WhenWizard([&] {
        Type('3');
        const AnsiString intro = form->MemoAppInfo->Text();
        form->SetActiveControl(form->acNumberEditScrollCapDelay);
        Type('1');
        EXPECT_EQ(form->MemoAppInfo->Text(), intro);
        form->SetActiveControl(form->ButtonOk);
        Type('1');
        EXPECT_EQ(form->MemoAppInfo->Text().Pos("Application being captured: "), 1);
        EXPECT_TRUE(form->Visible()) << "shown again after the test";
        form->ButtonCancel->Click();
    });
    form->StartWizard();
}

// A result too large to build is not handed over: the page stays, and with a show filter its
// preview comes back.
TEST_F(ScrollingWizard, AResultTooLargeKeepsTheCombinePage) {
    form->CapturedBlocks.EnsureSize(0, 79);
    auto* wide = new TBitmap(10'000'000, 1, pf24bit);
    for (int c = 0; c < 80; ++c) form->CapturedBlocks.Row(0)[size_t(c)].Set(wide, c == 0, false, c > 0);
    form->BuildVisibleGrid();
    uitest::ScriptMessageBoxes({mrOk, mrOk});
    form->SetStage("assembleconfig");
    form->SettingsAdjusted = true;
    form->ButtonOk->Click();
    EXPECT_EQ(uitest::ShownMessageBoxes().back().Text, "The combined image is too large to build.");
    EXPECT_EQ(form->Stage(), "assembleconfig");
    EXPECT_FALSE(form->IsSaveRequested());
    EXPECT_TRUE(form->Visible());
    EXPECT_EQ(form->ResultBitmap(), nullptr);

    form->ComboBoxLimitedShow->SetItemIndex(1);
    form->ButtonOk->Click();
    EXPECT_EQ(form->Stage(), "assembleconfig");
    EXPECT_FALSE(form->IsSaveRequested());
    EXPECT_EQ(uitest::ShownMessageBoxes().size(), 2u) << "the filtered preview builds";
    EXPECT_EQ(form->ImageEnViewPreview->IEBitmap()->Width(), 20'000'000) << "the two blocks the filter shows";
    form->Hide();
}

// ---- Settings and help ----------------------------------------------------------------------------

// The sixteen options go to the main settings store and come back into a new wizard.
TEST_F(ScrollingWizard, TheSavedOptionsComeBack) {
    TrsPropSaver* saver = form->rsPropSaver;
    ASSERT_NE(saver, nullptr);
    EXPECT_EQ(saver->Storage(), MainForm->rsStorage1);
    EXPECT_EQ(saver->RootSection(), "ScrollingCaptureForm.rsPropSaver");
    EXPECT_EQ(saver->Properties()->Count(), 16);
    EXPECT_TRUE(saver->Options().Contains(poStoreFormPlacement) && saver->Options().Contains(poStoreDefValues));
    EXPECT_EQ(saver->FormPlacementOptions(), (TrsPropSaverFormPlacements{pfpPlacement, pfpSize, pfpState}));
    const auto numbers = [](TScrollingCaptureForm* f) {
        return std::vector<int>{f->acNumberEditScrollCapDelay->Value(),
                                f->acNumberEditByRowMult_Vert->Value(),
                                f->acNumberEditByRowMult_Horz->Value(),
                                f->acNumberEdit_Vert_MaxScrolls->Value(),
                                f->acNumberEdit_Horz_MaxScrolls->Value(),
                                f->SpinEditMaxMemory->Value(),
                                f->SpinEditDupeThresh->Value(),
                                f->ComboBox_Horz_ScrollBy->ItemIndex(),
                                f->ComboBox_Vert_StopMode->ItemIndex(),
                                f->ComboBox_Vert_ScrollMethod->ItemIndex(),
                                f->ComboBox_Vert_ScrollBy->ItemIndex(),
                                f->ComboBox_Horz_StopMode->ItemIndex(),
                                f->ComboBox_Horz_ScrollMethod->ItemIndex(),
                                f->ComboBoxLimitedShow->ItemIndex(),
                                f->CheckBoxTweakOverlaps->Checked(),
                                f->CheckGroupBoxUseEndOverlaps->Checked()};
    };
    form->acNumberEditScrollCapDelay->SetValue(150);
    form->acNumberEditByRowMult_Vert->SetValue(7);
    form->acNumberEditByRowMult_Horz->SetValue(9);
    form->acNumberEdit_Vert_MaxScrolls->SetValue(33);
    form->acNumberEdit_Horz_MaxScrolls->SetValue(4);
    form->SpinEditMaxMemory->SetValue(1234);
    form->SpinEditDupeThresh->SetValue(2);
    form->ComboBox_Horz_ScrollBy->SetItemIndex(0);
    form->ComboBox_Vert_StopMode->SetItemIndex(1);
    form->ComboBox_Vert_ScrollMethod->SetItemIndex(4);
    form->ComboBox_Vert_ScrollBy->SetItemIndex(1);
    form->ComboBox_Horz_StopMode->SetItemIndex(1);
    form->ComboBox_Horz_ScrollMethod->SetItemIndex(2);
    form->ComboBoxLimitedShow->SetItemIndex(2);
    form->CheckBoxTweakOverlaps->SetChecked(true);
    form->CheckGroupBoxUseEndOverlaps->SetChecked(true);
    const std::vector<int> saved = numbers(form);
    saver->SaveValues();

    auto* again = CreateComponent<TScrollingCaptureForm>(nullptr);
    EXPECT_NE(numbers(again), saved) << "a new wizard starts from the defaults";
    again->rsPropSaver->LoadValues();
    EXPECT_EQ(numbers(again), saved);
    again->Free();
}

// Help opens the address of the settings file's "Links" key, an http(s) one only.
TEST_F(ScrollingWizard, HelpOpensTheLinkOfItsKey) {
    RecordingLauncher launcher;
    TIniFile ini(MainForm->rsIniData1->GetFileName());
    const int beeps = BeepCount();
    form->ButtonHelp->Click();
    EXPECT_EQ(BeepCount(), beeps + 1) << "no address";
    ini.WriteString("Links", "ScrollingCaptureHelpUrl", "https://example.org/scrolling-capture");
    form->ButtonHelp->Click();
    EXPECT_EQ(launcher.started, std::vector<std::string>{"https://example.org/scrolling-capture"});
}

}  // namespace
