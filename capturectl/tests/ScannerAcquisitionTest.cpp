// One acquisition from SANE's test device on the program's forms: the settle, the source
// selection and its messages, the status texts, the resolution the pipeline gets, the steps
// after a scan (rotation dialog, PDF copy) and what a discarded, failed or second scan does.
#include "app/MainForm.h"
#include "app/OptionsForm.h"
#include "app/tests/ProgramFormsSupport.h"
#include "capturectl/CaptureModes.h"
#include "capturectl/tests/PostCaptureDriver.h"
#include "editor/FormFineRotate.h"
#include "platform/imaging/IEBitmap.h"
#include "platform/imaging/IEScanOptionsForm.h"
#include "platform/imaging/ImageEnView.h"
#include "platform/media/testing/SaneTestDevice.h"
#include "platform/ui/AcCheckGroupBox.h"
#include "platform/ui/AcEdit.h"
#include "platform/ui/AcNumberEdit.h"
#include "platform/ui/Button.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Edit.h"
#include "platform/ui/FloatSpinEdit.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/StatusBar.h"
#include "platform/ui/StatusPanel.h"
#include "platform/ui/StatusPanels.h"
#include "platform/ui/TBXSpinEditItem.h"
#include "platform/ui/Timer.h"
#include "platform/ui/testing/GuiTest.h"
#include "vector/TImageEnVideoView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace {

const bool kSane = mediatest::UseSaneTestDevice();

constexpr char kTest0[] = "Noname frontend-tester|test:0||SNE||SCN";
constexpr char kTest1[] = "Noname frontend-tester|test:1||SNE||SCN";
constexpr char kLabel[] = "Noname frontend-tester (SANE Scanner)";

AnsiString Status() { return MainForm->StatusBar->Panels()->Items(0)->Text(); }

// The options the scan's dialog shows; driven as a user would.
TIEScanOptionsForm* ScanDialog(TCustomForm* form) {
    auto* dialog = dynamic_cast<TIEScanOptionsForm*>(form);
    EXPECT_TRUE(dialog) << "the scanner's options";
    return dialog;
}
void Choose(TIEScanOptionsForm* dialog, const char* option, int index) {
    auto* combo = dynamic_cast<TComboBox*>(dialog->OptionControl(option));
    ASSERT_TRUE(combo) << option;
    combo->SetItemIndex(index);
    combo->OnChange(combo);
}

class ScannerAcquisition : public ProgramFormsTest {
protected:
    void SetUp() override {
        ProgramFormsTest::SetUp();
        CreateForms();
        WriteSettings(kShownSettings);
        MainForm->DoInitialize();
        MainForm->DoPreRun();
        TOptionsForm* o = OptionsForm;
        o->OnCaptureRadio->SetItemIndex(0);  // "Show Main Form": no post-capture dialog
        o->acCheckGroupBoxScannerFeatures->SetChecked(true);
        UseSource(kTest0);
        // A small area: one inch at 25 dpi, which the device's whole millimetres make 24 pixels.
        o->ScannerDPICombo->SetText("25");
        o->acCheckGroupBoxScanUseMargins->SetChecked(true);
        for (TacEdit* e : {o->acEditScanMarginLeft, o->acEditScanMarginTop}) e->SetText("0");
        for (TacEdit* e : {o->acEditScanMarginWidth, o->acEditScanMarginHeight}) e->SetText("1");
        SaveGate().Clear();
    }
    void TearDown() override {
        FreeProgramForms();
        ProgramFormsTest::TearDown();
    }
    static void UseSource(const char* source) {
        OptionsForm->ScannerDeviceInternalEdit->SetText(source);
        OptionsForm->ScannerDeviceLabelInternalEdit->SetText(kLabel);
    }
    static TIEBitmap* Editor() { return MainForm->ImageEnWin->IEBitmap(); }
};

// Without a chosen source the scan stops after the settle, with the user told and the
// status saying so; nothing stays running.
TEST_F(ScannerAcquisition, WithoutASourceTheScanStopsAfterTheSettle) {
    UseSource("");
    OptionsForm->ScannerDeviceLabelInternalEdit->SetText("");
    AnsiString statusAtTheBox;
    const TMessageBoxHandler previous = SetMessageBoxHandler([&](const TMessageBoxRequest& r) {
        statusAtTheBox = Status();
        EXPECT_EQ(r.Text, "Please choose a scanner to use in options.");
        return int(mrOk);
    });
    MainForm->AcquireFromScanner(false);
    SetMessageBoxHandler(previous);
    EXPECT_EQ(statusAtTheBox, "Initializing scanner parameters..");
    EXPECT_EQ(Status(), "Connection to  failed, scan aborted.");
    EXPECT_EQ(SaveGate().Requests.size(), 1u);
    EXPECT_FALSE(MainForm->ScanRunning);

    // The user kept the open image: nothing else happens.
    SaveGate().Answer = false;
    MainForm->AcquireFromScanner(false);
    EXPECT_FALSE(MainForm->ScanRunning);

    MainForm->ModalMessageShowing = true;
    const int beeps = BeepCount();
    MainForm->AcquireFromScanner(false);
    EXPECT_EQ(BeepCount(), beeps + 1);
    MainForm->ModalMessageShowing = false;
}

// A device that is not there is reported at every scan: a failed source is not remembered.
TEST_F(ScannerAcquisition, AMissingDeviceIsReportedAtEveryScan) {
    const char* missing = "Noname frontend-tester|test:9||SNE||SCN";
    UseSource(missing);
    for (int i = 0; i < 2; ++i) {
        uitest::ScriptMessageBoxes({mrOk});
        MainForm->AcquireFromScanner(false);
        ASSERT_FALSE(uitest::ShownMessageBoxes().empty());
        EXPECT_EQ(uitest::ShownMessageBoxes().back().Text,
                  AnsiString("Invalid scanner could not be set: '") + missing + "'.");
        EXPECT_EQ(Status(), AnsiString("Connection to ") + kLabel + " failed, scan aborted.");
        EXPECT_TRUE(OptionsForm->SelectedScannerSource.IsEmpty());
    }
    EXPECT_EQ(uitest::ShownMessageBoxes().size(), 2u);
}

// The resolution the pipeline gets: the device's (rounded to its 25 dpi steps) when the option
// asks for it, else the number of ScannerDPICombo, 0 for a text that is no number (which the
// view shows as its 80).
TEST_F(ScannerAcquisition, TheImageEntersThePipelineWithTheScansResolution) {
    const struct {
        const char* dpiText;
        bool deviceDpi;
        int viewDpi;
        int width;  // one inch at the device's resolution, on its whole millimetres
    } cases[] = {
        {"150", true, 150, 147}, {"90", true, 100, 98}, {"90", false, 90, 98}, {"abc", true, 25, 24},
        {"abc", false, 80, 24},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.dpiText) + (c.deviceDpi ? " from the device" : " from the option"));
        OptionsForm->ScannerDPICombo->SetText(c.dpiText);
        OptionsForm->CheckBoxGetScanDPI->SetChecked(c.deviceDpi);
        MainForm->PrintNextCapture = true;
        MainForm->AcquireFromScanner(false);
        EXPECT_EQ(MainForm->ImageEnWin->DPIX(), c.viewDpi);
        EXPECT_EQ(MainForm->ImageEnWin->DPIY(), c.viewDpi);
        EXPECT_EQ(Editor()->Width(), c.width);
        EXPECT_EQ(MainForm->LastCaptureMode, capmode::scanner);
        EXPECT_EQ(MainForm->ActiveWindowTitle, AnsiString("Captured from ") + kLabel + ".");
        EXPECT_FALSE(MainForm->ScanRunning);
        EXPECT_FALSE(MainForm->PrintNextCapture);
        EXPECT_TRUE(MainForm->ImageEnViewScanner->IsEmpty()) << "the scanner view lets its image go";
        EXPECT_EQ(OptionsForm->SelectedScannerSource, kTest0) << "kept for the next scan";
    }
}

// The steps after a scan that was kept: the background threshold, the rotation dialog (with
// its skew detection asked for) and the PDF copy; the image turned a quarter first.
TEST_F(ScannerAcquisition, AKeptScanGoesOnToTheRotationDialogAndThePdfCopy) {
    TOptionsForm* o = OptionsForm;
    o->acEditScanMarginWidth->SetText("2");  // 2 x 1 inches: 50 x 24 pixels
    o->CheckBoxRotateScan90->SetChecked(true);
    o->acNumberEditScanBedColorTolerance->SetValue(33);
    o->CheckBoxAutoLaunchRotationDialog->SetChecked(true);
    o->CheckBoxScanAutoDeskew->SetChecked(true);
    o->CheckBoxScanAutoSavePdf->SetChecked(true);
    o->CheckBoxOpenAutoSavedPdf->SetChecked(true);
    MainForm->SaveGateStandIn = nullptr;  // the PDF copy is made of the saved scan
    RecordingLauncher launcher;
    bool rotationShown = false;
    uitest::WhenModal([&](TCustomForm* form) {
        rotationShown = dynamic_cast<TFormFineRotate*>(form) != nullptr;
        form->SetModalResult(mrCancel);
    });
    MainForm->AcquireFromScanner(false);
    EXPECT_EQ(Editor()->Width(), 24);
    EXPECT_EQ(Editor()->Height(), 50);
    EXPECT_EQ(MainForm->TBXSpinEditItemQuickBackgroundRemove->Value(), 33);
    EXPECT_TRUE(rotationShown);
    EXPECT_FALSE(FormFineRotate->AutoSkewOnOpen) << "the dialog took the skew detection on opening";
    ASSERT_FALSE(MainForm->CurrentFile.IsEmpty()) << "the scan was saved";
    ASSERT_EQ(launcher.started.size(), 1u) << "the PDF copy is opened";
    const std::string pdf = launcher.started[0];
    EXPECT_EQ(pdf.substr(pdf.size() - 4), ".pdf");
    EXPECT_TRUE(std::filesystem::exists(pdf)) << pdf;
}

// Discarded in the post-capture dialog: no rotation dialog (an unscripted modal dialog would
// fail the test), no PDF copy.
TEST_F(ScannerAcquisition, ADiscardedScanOpensNoRotationDialogAndExportsNoPdf) {
    TOptionsForm* o = OptionsForm;
    o->OnCaptureRadio->SetItemIndex(2);
    o->CheckBoxAutoLaunchRotationDialog->SetChecked(true);
    o->CheckBoxScanAutoDeskew->SetChecked(true);
    o->CheckBoxScanAutoSavePdf->SetChecked(true);
    RecordingLauncher launcher;
    {
        PostCaptureDriver driver("discard");
        MainForm->AcquireFromScanner(false);
    }
    EXPECT_TRUE(MainForm->NewCaptureDiscarded);
    EXPECT_FALSE(FormFineRotate->AutoSkewOnOpen);
    EXPECT_TRUE(launcher.started.empty()) << "no PDF copy opened";
    EXPECT_FALSE(MainForm->ScanRunning);
}

// The scanner's options are offered when the option says so; the toggled entry, as
// "-scandialog" does, inverts that for one scan.
TEST_F(ScannerAcquisition, TheDialogOptionAndItsToggle) {
    OptionsForm->CheckBoxScannerUseDialog->SetChecked(false);
    AnsiString statusInTheDialog;
    uitest::WhenModal([&](TCustomForm* form) {
        statusInTheDialog = Status();
        if (TIEScanOptionsForm* dialog = ScanDialog(form)) uitest::Click(dialog->ButtonScan);
    });
    MainForm->AcquireFromScanner(true);
    EXPECT_EQ(statusInTheDialog, AnsiString("Scanning image from ") + kLabel +
                                     " using native scanner dialog, please wait..");
    EXPECT_EQ(MainForm->LastCaptureMode, capmode::scanner);

    // Cancelled: like a failed scan, nothing enters the pipeline and the source is forgotten.
    OptionsForm->CheckBoxScannerUseDialog->SetChecked(true);
    MainForm->LastCaptureMode = capmode::region;
    uitest::WhenModal([](TCustomForm* form) {
        if (TIEScanOptionsForm* dialog = ScanDialog(form)) uitest::Click(dialog->ButtonCancel);
    });
    MainForm->AcquireFromScanner(false);
    EXPECT_EQ(MainForm->LastCaptureMode, capmode::region);
    EXPECT_TRUE(OptionsForm->SelectedScannerSource.IsEmpty());
    EXPECT_EQ(Status(), "");

    MainForm->AcquireFromScanner(true);  // no dialog: an unexpected one fails the test
    EXPECT_EQ(MainForm->LastCaptureMode, capmode::scanner);
}

// A device error ends the scan like a cancel: false, the source forgotten, nothing running.
TEST_F(ScannerAcquisition, ADeviceErrorForgetsTheSource) {
    UseSource(kTest1);
    OptionsForm->CheckBoxScannerUseDialog->SetChecked(true);
    const auto readStatus = [](int index) {
        uitest::WhenModal([index](TCustomForm* form) {
            if (TIEScanOptionsForm* dialog = ScanDialog(form)) {
                Choose(dialog, "read-return-value", index);
                uitest::Click(dialog->ButtonScan);
            }
        });
    };
    const int width = Editor()->Width();
    readStatus(6);  // SANE_STATUS_JAMMED
    MainForm->AcquireFromScanner(false);
    EXPECT_EQ(Editor()->Width(), width) << "nothing entered the pipeline";
    EXPECT_NE(MainForm->LastCaptureMode, capmode::scanner);
    EXPECT_TRUE(OptionsForm->SelectedScannerSource.IsEmpty());
    EXPECT_FALSE(MainForm->ScanRunning);

    readStatus(0);  // "Default" again: the device scans
    MainForm->AcquireFromScanner(false);
    EXPECT_EQ(MainForm->LastCaptureMode, capmode::scanner);
}

// While the device reads slowly the GUI thread goes on: a timer ticks, the status tells what
// runs, and a second scan asked for meanwhile is refused with a beep.
TEST_F(ScannerAcquisition, TheProgramRunsDuringTheScanAndRefusesASecond) {
    // The device's read delay, set in its options (it keeps them for the process).
    UseSource(kTest1);
    OptionsForm->CheckBoxScannerUseDialog->SetChecked(true);
    uitest::WhenModal([](TCustomForm* form) {
        TIEScanOptionsForm* dialog = ScanDialog(form);
        if (!dialog) return;
        auto* delay = dynamic_cast<TCheckBox*>(dialog->OptionControl("read-delay"));
        auto* duration = dynamic_cast<TFloatSpinEdit*>(dialog->OptionControl("read-delay-duration"));
        ASSERT_TRUE(delay && duration);
        delay->SetChecked(true);
        duration->SetValue(50000);  // µs a read
        uitest::Click(dialog->ButtonScan);
    });
    MainForm->AcquireFromScanner(false);
    ASSERT_EQ(MainForm->LastCaptureMode, capmode::scanner);

    OptionsForm->CheckBoxScannerUseDialog->SetChecked(false);
    MainForm->LastCaptureMode = capmode::region;
    const AnsiString scanning = AnsiString("Scanning image from ") + kLabel + ", please wait..";
    TTimer timer(nullptr);
    int ticks = 0;
    int beepsDuringScan = -1;
    timer.SetInterval(1);
    timer.OnTimer = TNotifyEvent::FromFunction([&](TObject*) {
        if (!MainForm->ScanRunning || Status() != scanning || ticks++) return;
        const int beeps = BeepCount();
        MainForm->AcquireFromScanner(false);
        beepsDuringScan = BeepCount() - beeps;
    });
    MainForm->AcquireFromScanner(false);
    timer.SetEnabled(false);
    EXPECT_GT(ticks, 0) << "the timer ticked while the status said the scan runs";
    EXPECT_EQ(beepsDuringScan, 1);
    EXPECT_EQ(MainForm->LastCaptureMode, capmode::scanner);
    EXPECT_FALSE(MainForm->ScanRunning);
}

TEST_F(ScannerAcquisition, TheContrastEnhancementBalancesThenSharpens) {
    OptionsForm->CheckBoxScanAutoContrast->SetChecked(true);
    MainForm->AcquireFromScanner(false);
    EXPECT_EQ(MainForm->ImageEnWin->Proc()->UndoCaptions(0), "Sharpen");
}

}  // namespace
