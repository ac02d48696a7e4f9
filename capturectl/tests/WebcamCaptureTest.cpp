// The webcam window on the program's forms, against the test cameras of the media library:
// its menus and info text, the remembered choices, the live frames, menu clicks, the toggle,
// "Snapshot" through the pipeline and "Snap +" through the real save sequence, the keys, the
// readiness messages without devices, and the window's placement in the settings.
#include "app/MainForm.h"
#include "app/OptionsForm.h"
#include "app/tests/ProgramFormsSupport.h"
#include "capturectl/CaptureModes.h"
#include "capturectl/VidCapForm.h"
#include "platform/core/Exceptions.h"
#include "platform/imaging/IEBitmap.h"
#include "platform/imaging/IEDirectShow.h"
#include "platform/imaging/ImageEnIO.h"
#include "platform/media/testing/VideoTestDevices.h"
#include "platform/ui/Button.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Label.h"
#include "platform/ui/MenuItem.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/testing/GuiTest.h"
#include "util/Hxutils.h"
#include "vector/TImageEnVideoView.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

constexpr TRGB kCamA{0x1E, 0x1E, 0xC8};  // b, g, r
constexpr TRGB kCamB{0xC8, 0x3C, 0x1E};

std::vector<std::string> Captions(TMenuItem* menu) {
    std::vector<std::string> captions;
    for (int i = 0; i < menu->Count(); ++i) captions.push_back(menu->Items(i)->Caption().str());
    return captions;
}

int CheckedIndex(TMenuItem* menu) {
    for (int i = 0; i < menu->Count(); ++i)
        if (menu->Items(i)->Checked()) return i;
    return -1;
}

TIEDirectShow* Graph() { return MainForm->WebcamView->IO()->DShowParams(); }
TIEBitmap* ViewImage() { return MainForm->WebcamView->IEBitmap(); }
AnsiString Info() { return VidCapForm->LabelVideoCapInfo->Caption(); }

bool Near(TRGB a, TRGB b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

// A frame of the size and colour reaches the webcam view.
::testing::AssertionResult FrameShown(int width, int height, TRGB colour) {
    const bool shown = uitest::WaitUntil([&] {
        const TIEBitmap* b = ViewImage();
        return b->Width() == width && b->Height() == height && Near(b->GetPixels(width / 2, height / 2), colour, 12);
    });
    if (shown) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "no " << width << "x" << height << " frame; the view shows "
                                         << ViewImage()->Width() << "x" << ViewImage()->Height();
}

std::vector<std::string> FilesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

class WebcamCapture : public ProgramFormsTest {
protected:
    void SetUp() override {
        ProgramFormsTest::SetUp();
        mediatest::UseVideoTestDevices(Devices());
        StartProgram(kShownSettings);
        OptionsForm->OnCaptureRadio->SetItemIndex(0);  // "Show Main Form": no post-capture dialog
    }
    void TearDown() override {
        FreeProgramForms();
        ProgramFormsTest::TearDown();
    }
    virtual std::vector<mediatest::TVideoTestDevice> Devices() { return mediatest::StandardVideoTestDevices(); }
    static void Show() { MainForm->ShowWebcamCapture(true); }
    static void Remember(const char* source, const char* format) {
        OptionsForm->Edit_LastManualSelect_VideoCap_Source->SetText(source);
        OptionsForm->Edit_LastManualSelect_VideoCap_Format->SetText(format);
    }
};

TEST_F(WebcamCapture, TheWindowShowsTheFirstDeviceWithItsFormats) {
    EXPECT_EQ(MainForm->WebcamView, VidCapForm->ImageEnVideoViewVidCap);
    EXPECT_FALSE(VidCapForm->Visible());
    EXPECT_FALSE(MainForm->WebcamView->IO()->DShowParams()->GraphCreated()) << "nothing runs before the window shows";
    Show();
    EXPECT_TRUE(VidCapForm->Visible());
    EXPECT_EQ(Captions(VidCapForm->ItemSource), (std::vector<std::string>{"Test Cam A", "Test Cam B"}));
    EXPECT_EQ(CheckedIndex(VidCapForm->ItemSource), 0);
    for (int i = 0; i < 2; ++i) {
        TMenuItem* item = VidCapForm->ItemSource->Items(i);
        EXPECT_EQ(item->Tag(), i);
        EXPECT_TRUE(item->RadioItem() && item->AutoCheck());
    }
    EXPECT_EQ(Captions(VidCapForm->ItemFormat),
              (std::vector<std::string>{"YUY2 (640x480)", "YUY2 (320x240)", "MJPG (1280x720)"}));
    EXPECT_EQ(CheckedIndex(VidCapForm->ItemFormat), 0);
    // The test sources have no picture controls, and the format page never exists.
    EXPECT_EQ(VidCapForm->ItemProperties->Count(), 0);
    EXPECT_FALSE(Graph()->ShowPropertyPages(iepVideoInputSource, ietFilter, true));
    EXPECT_FALSE(Graph()->ShowPropertyPages(iepVideoInput, ietFilter, true));

    EXPECT_TRUE(MainForm->IsWebcamRunning());
    EXPECT_EQ(Info(), "Test Cam A - YUY2 (640x480)");
    EXPECT_EQ(MainForm->WebcamFormatWidth, 640);
    EXPECT_EQ(MainForm->WebcamFormatHeight, 480);
    EXPECT_TRUE(FrameShown(640, 480, kCamA));
    EXPECT_EQ(OptionsForm->Edit_LastManualSelect_VideoCap_Source->Text(), "") << "only a click stores a choice";
}

TEST_F(WebcamCapture, RememberedCaptionsChooseTheSourceAndFormat) {
    const struct {
        const char* source;
        const char* format;
        int sourceIndex, formatIndex;
        int width, height;
        TRGB colour;
    } cases[] = {
        {"Test Cam B", "", 1, 0, 320, 240, kCamB},
        {"Test Cam A", "YUY2 (320x240)", 0, 1, 320, 240, kCamA},
        // Captions compare exactly; one that matches nothing gives the first item.
        {"Gone Cam", "mjpg (1280x720)", 0, 0, 640, 480, kCamA},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source);
        Remember(c.source, c.format);
        Show();
        EXPECT_EQ(CheckedIndex(VidCapForm->ItemSource), c.sourceIndex);
        EXPECT_EQ(CheckedIndex(VidCapForm->ItemFormat), c.formatIndex);
        EXPECT_TRUE(FrameShown(c.width, c.height, c.colour));
        EXPECT_EQ(OptionsForm->Edit_LastManualSelect_VideoCap_Source->Text(), c.source) << "the option keeps its text";
        MainForm->VideoCap_Disconnect();
    }
}

// With no format checked the input is asked for at 0 x 0: the device's own size.
TEST_F(WebcamCapture, WithoutACheckedFormatTheDeviceChoosesTheSize) {
    Remember("", "YUY2 (320x240)");
    Show();
    ASSERT_TRUE(FrameShown(320, 240, kCamA));
    VidCapForm->ItemFormat->Items(1)->SetChecked(false);
    ASSERT_TRUE(MainForm->StartWebcam(true));
    EXPECT_EQ(Info(), "Test Cam A");
    EXPECT_EQ(MainForm->WebcamFormatWidth, 0);
    EXPECT_EQ(MainForm->WebcamFormatHeight, 0);
    EXPECT_TRUE(FrameShown(640, 480, kCamA));
    // Running already: a start without force leaves it as it is.
    VidCapForm->LabelVideoCapInfo->SetCaption("kept");
    EXPECT_TRUE(MainForm->StartWebcam(false));
    EXPECT_EQ(Info(), "kept");
}

TEST_F(WebcamCapture, AFrozenViewKeepsItsFrame) {
    Show();
    ASSERT_TRUE(FrameShown(640, 480, kCamA));
    int frames = 0;
    MainForm->WebcamView->OnDShowNewFrame = TNotifyEvent::FromFunction([&](TObject* sender) {
        ++frames;
        MainForm->WebcamNewFrame(sender);
    });
    MainForm->WebcamFrozen = true;
    ViewImage()->Fill(clLime);
    ASSERT_TRUE(uitest::WaitUntil([&] { return frames >= 3; }));
    EXPECT_EQ(ViewImage()->GetPixels(320, 240), (TRGB{0, 0xFF, 0}));
    MainForm->WebcamFrozen = false;
    EXPECT_TRUE(FrameShown(640, 480, kCamA));
}

// A format click restarts a running device at the new size; a source click reads the new
// device's formats and starts it again, as it was running. Items the program checks itself
// do nothing.
TEST_F(WebcamCapture, MenuClicksRestartOrSwitchTheDevice) {
    Show();
    ASSERT_TRUE(FrameShown(640, 480, kCamA));
    VidCapForm->ItemFormat->Items(1)->Click();
    EXPECT_EQ(OptionsForm->Edit_LastManualSelect_VideoCap_Format->Text(), "YUY2 (320x240)");
    EXPECT_TRUE(MainForm->IsWebcamRunning());
    EXPECT_EQ(Info(), "Test Cam A - YUY2 (320x240)");
    EXPECT_TRUE(FrameShown(320, 240, kCamA));

    MainForm->WebcamMenuSelecting = true;
    VidCapForm->ItemFormat->Items(2)->Click();
    VidCapForm->ItemSource->Items(1)->Click();
    MainForm->WebcamMenuSelecting = false;
    EXPECT_EQ(OptionsForm->Edit_LastManualSelect_VideoCap_Format->Text(), "YUY2 (320x240)");
    EXPECT_EQ(OptionsForm->Edit_LastManualSelect_VideoCap_Source->Text(), "");
    EXPECT_EQ(MainForm->WebcamFormatWidth, 320);

    VidCapForm->ItemSource->Items(1)->Click();
    EXPECT_EQ(OptionsForm->Edit_LastManualSelect_VideoCap_Source->Text(), "Test Cam B");
    EXPECT_EQ(Captions(VidCapForm->ItemFormat), (std::vector<std::string>{"MJPG (320x240)"}));
    EXPECT_TRUE(MainForm->IsWebcamRunning());
    EXPECT_TRUE(FrameShown(320, 240, kCamB));
    // A click on the checked source keeps it checked.
    VidCapForm->ItemSource->Items(1)->Click();
    EXPECT_EQ(CheckedIndex(VidCapForm->ItemSource), 1);

    // A format click on a stopped device only chooses.
    MainForm->VideoCap_Disconnect();
    VidCapForm->ItemFormat->Items(0)->Click();
    EXPECT_FALSE(Graph()->GraphCreated());
}

// Hiding with the toggle leaves the device running; showing again reads the menus anew and
// runs the device again.
TEST_F(WebcamCapture, TheToggleHidesWithoutStoppingTheDevice) {
    MainForm->GrabscreenshotWebcamMClick(nullptr);
    ASSERT_TRUE(VidCapForm->Visible());
    ASSERT_TRUE(FrameShown(640, 480, kCamA));
    MainForm->ToggleWebcamWindow();
    EXPECT_FALSE(VidCapForm->Visible());
    EXPECT_TRUE(MainForm->IsWebcamRunning());

    VidCapForm->ItemSource->Clear();
    MainForm->ToggleWebcamWindow();
    EXPECT_TRUE(VidCapForm->Visible());
    EXPECT_EQ(Captions(VidCapForm->ItemSource), (std::vector<std::string>{"Test Cam A", "Test Cam B"}));
    EXPECT_TRUE(MainForm->IsWebcamRunning());
    EXPECT_TRUE(FrameShown(640, 480, kCamA));
}

TEST_F(WebcamCapture, SnapshotHandsTheShownFrameToThePipeline) {
    Show();
    ASSERT_TRUE(FrameShown(320 * 2, 240 * 2, kCamA));
    uitest::Click(VidCapForm->Button_SaveFrameLikeShot);
    EXPECT_FALSE(VidCapForm->Visible());
    EXPECT_EQ(MainForm->LastCaptureMode, capmode::webcam);
    EXPECT_EQ(MainForm->ActiveWindowTitle, "Captured from webcam");
    EXPECT_EQ(SaveGate().Last(),
              "true, true, false, false, \"Webcam\", true, true, \"\"")
        << "the pipeline saved the new image as the webcam's";
    const TIEBitmap* editor = MainForm->ImageEnWin->IEBitmap();
    EXPECT_EQ(editor->Width(), 640);
    EXPECT_TRUE(Near(editor->GetPixels(320, 240), kCamA, 8));
    EXPECT_FALSE(Graph()->GraphCreated()) << "no pipeline is left";
    EXPECT_TRUE(ViewImage()->IsEmpty());

    // Opening the window again builds the menus anew and starts the device.
    Show();
    EXPECT_TRUE(MainForm->IsWebcamRunning());
    EXPECT_TRUE(FrameShown(640, 480, kCamA));
}

// A camera's picture comes from no window: the text an earlier capture read from a window
// (the program's own, say) is not the picture's, in its comment or anywhere.
TEST_F(WebcamCapture, APictureKeepsNoTextOfAnEarlierWindow) {
    for (TButton* button : {VidCapForm->Button_SaveFrameLikeShot, VidCapForm->Button_SaveFrame}) {
        SCOPED_TRACE(button->Caption().str());
        Show();
        ASSERT_TRUE(FrameShown(640, 480, kCamA));
        MainForm->ScrapeText = "Pictavo v0.1.0 - the main window";
        uitest::Click(button);
        EXPECT_EQ(MainForm->ScrapeText, "");
        EXPECT_EQ(MainForm->GetFileMemoText().Pos("main window"), 0) << MainForm->GetFileMemoText().str();
        EXPECT_GT(MainForm->GetFileMemoText().Pos("Captured from webcam"), 0) << MainForm->GetFileMemoText().str();
    }
}

// Two pictures in a row are two files, saved by the real save sequence without a question;
// the window stays open and the device running.
TEST_F(WebcamCapture, SnapPlusSavesEachPictureAtOnce) {
    MainForm->SaveGateStandIn = nullptr;
    Show();
    ASSERT_TRUE(FrameShown(640, 480, kCamA));
    const std::string folder = MainForm->GetScreenshotPath().str();
    for (int i = 0; i < 2; ++i) {
        uitest::Click(VidCapForm->Button_SaveFrame);
        EXPECT_FALSE(MainForm->CurrentFile.IsEmpty());
        EXPECT_FALSE(MainForm->Modified);
        EXPECT_EQ(MainForm->DocumentKind, 3);
    }
    EXPECT_TRUE(uitest::ShownMessageBoxes().empty());
    std::vector<std::string> jpegs;
    for (const std::string& f : FilesIn(folder))
        if (f.size() > 4 && f.substr(f.size() - 4) == ".jpg") jpegs.push_back(f);
    ASSERT_EQ(jpegs.size(), 2u);
    EXPECT_EQ(jpegs[0].substr(0, 9), "Webcam - ");
    EXPECT_TRUE(VidCapForm->Visible());
    EXPECT_TRUE(MainForm->IsWebcamRunning());
    const TIEBitmap* editor = MainForm->ImageEnWin->IEBitmap();
    EXPECT_TRUE(Near(editor->GetPixels(320, 240), kCamA, 8));
    EXPECT_EQ(editor->GetAlpha(0, 0), 255);
    EXPECT_EQ(MainForm->ActiveWindowTitle, "Captured from webcam");
}

// With the name field empty and every number of the template's name taken there is no name:
// a failed save, said so, and nothing written.
TEST_F(WebcamCapture, SnapPlusWithEveryNameTakenSavesNothing) {
    // Filled before the program starts: a running program reads the folder again at each of
    // the thousand changes, which on a busy machine keeps it from the camera's frames.
    const std::string folder = MainForm->GetScreenshotPath().str();
    FreeProgramForms();
    for (int i = 1; i <= 999; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "/cam %03d.jpg", i);
        WriteFileText(folder + name, "");
    }
    StartProgram(kShownSettings);
    OptionsForm->OnCaptureRadio->SetItemIndex(0);
    ASSERT_EQ(MainForm->GetScreenshotPath().str(), folder);
    MainForm->SaveGateStandIn = nullptr;
    OptionsForm->DefaultFilenameEdit->SetText("cam %num%");
    Show();
    ASSERT_TRUE(FrameShown(640, 480, kCamA));
    MainForm->NameEdit->SetText("");
    uitest::ScriptMessageBoxes({mrOk});
    uitest::Click(VidCapForm->Button_SaveFrame);
    ASSERT_EQ(uitest::ShownMessageBoxes().size(), 1u);
    EXPECT_EQ(uitest::ShownMessageBoxes()[0].Caption, "PICTAVO - ERROR SAVING FILE");
    EXPECT_EQ(uitest::ShownMessageBoxes()[0].Text.SubString(1, 21), "Error saving file ''.");
    EXPECT_EQ(FilesIn(folder).size(), 999u);
    EXPECT_TRUE(MainForm->CurrentFile.IsEmpty());
    EXPECT_TRUE(MainForm->Modified) << "the picture stays with its unsaved mark";
}

// The user keeps the open image's unsaved changes: no picture is taken, nothing changes.
TEST_F(WebcamCapture, KeptUnsavedChangesTakeNoPicture) {
    Show();
    ASSERT_TRUE(FrameShown(640, 480, kCamA));
    SaveGate().Answer = false;
    MainForm->LastCaptureMode = capmode::screen;
    for (TButton* b : {VidCapForm->Button_SaveFrame, VidCapForm->Button_SaveFrameLikeShot}) {
        uitest::Click(b);
        EXPECT_TRUE(VidCapForm->Visible());
        EXPECT_TRUE(MainForm->IsWebcamRunning());
        EXPECT_EQ(MainForm->LastCaptureMode, capmode::screen);
        EXPECT_NE(MainForm->DocumentKind, 3);
        EXPECT_NE(MainForm->ActiveWindowTitle, "Captured from webcam");
    }
}

TEST_F(WebcamCapture, KeysTakeThePictures) {
    const struct {
        char key;
        bool snapPlus, snapshot;
    } cases[] = {
        {'p', true, false}, {'P', true, false}, {'c', true, false}, {'C', true, false},
        {'s', false, true}, {'S', false, true}, {'x', false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(1, c.key));
        if (!VidCapForm->Visible()) Show();
        SaveGate().Clear();
        MainForm->LastCaptureMode = capmode::screen;
        MainForm->SetDocumentKind(1);
        uitest::TypeText(VidCapForm->ImageEnVideoViewVidCap, AnsiString(c.key));
        EXPECT_EQ(MainForm->DocumentKind == 3, c.snapPlus);
        EXPECT_EQ(MainForm->LastCaptureMode == capmode::webcam, c.snapshot);
        EXPECT_EQ(VidCapForm->Visible(), !c.snapshot);
        EXPECT_EQ(SaveGate().Any(), c.snapPlus || c.snapshot);
    }
}

TEST_F(WebcamCapture, ThePlacementSurvivesASettingsSave) {
    EXPECT_EQ(VidCapForm->Caption(), "PV Webcam Capture");
    EXPECT_EQ(VidCapForm->ClientWidth(), 351);
    EXPECT_EQ(VidCapForm->FormStyle(), fsStayOnTop);
    EXPECT_EQ(VidCapForm->OwnerWindow(), owNone);
    EXPECT_TRUE(VidCapForm->KeyPreview());
    VidCapForm->SetBounds(123, 87, 420, 300);
    ASSERT_TRUE(MainForm->SaveSettings());
    const std::string settings = ReadFileText(MainForm->ConfigFolder.str() + "Pictavo.ini");
    FreeProgramForms();
    CreateForms();
    MainForm->DoInitialize();
    EXPECT_EQ(VidCapForm->Left(), 123);
    EXPECT_EQ(VidCapForm->Top(), 87);
    EXPECT_EQ(VidCapForm->Width(), 420);
    EXPECT_EQ(VidCapForm->Height(), 300);
    EXPECT_NE(settings.find("[SpliceForm.rsPropSaver]"), std::string::npos);
}

// A source with picture controls offers their page, and only that one.
TEST_F(WebcamCapture, ThePropertiesMenuOffersThePagesTheDeviceHas) {
    mediatest::UseVideoTestDevices({{"Balanced", "video/x-raw,format=I420,width=160,height=120", 0xC81E1E, true}});
    Show();
    ASSERT_EQ(VidCapForm->ItemProperties->Count(), 1);
    TMenuItem* item = VidCapForm->ItemProperties->Items(0);
    EXPECT_EQ(item->Caption(), "Input source properties..");
    EXPECT_EQ(item->Tag(), 1);
    bool shown = false;
    uitest::WhenModal([&](TCustomForm* form) {
        shown = form->Caption() == "Input source properties";
        form->SetModalResult(mrOk);
    });
    item->Click();
    EXPECT_TRUE(shown);
    EXPECT_TRUE(MainForm->IsWebcamRunning());
}

// ---- no usable device --------------------------------------------------------------------

class WebcamWithoutDevices : public WebcamCapture {
protected:
    std::vector<mediatest::TVideoTestDevice> Devices() override { return {}; }
};

TEST_F(WebcamWithoutDevices, TheMenuSaysSoAndEachSnapshotBeeps) {
    VidCapForm->LabelVideoCapInfo->SetCaption("earlier");
    Show();
    ASSERT_EQ(VidCapForm->ItemSource->Count(), 1);
    EXPECT_EQ(VidCapForm->ItemSource->Items(0)->Caption(), "No device found.");
    EXPECT_EQ(VidCapForm->ItemSource->Items(0)->Tag(), -1);
    EXPECT_EQ(Info(), "earlier") << "the start failed before the info text";
    EXPECT_FALSE(Graph()->GraphCreated());
    for (TButton* b : {VidCapForm->Button_SaveFrame, VidCapForm->Button_SaveFrameLikeShot}) {
        const int beeps = BeepCount();
        uitest::Click(b);
        EXPECT_EQ(BeepCount(), beeps + 1);
        EXPECT_EQ(Info(), "No valid devices were detected for capturing from.");
        VidCapForm->LabelVideoCapInfo->SetCaption("");
    }
    EXPECT_TRUE(VidCapForm->Visible());
    EXPECT_FALSE(SaveGate().Any()) << "nothing was settled or saved";

    // Keys other than the picture keys do nothing.
    const int beeps = BeepCount();
    uitest::TypeText(VidCapForm->ImageEnVideoViewVidCap, "pPcCsSx");
    EXPECT_EQ(BeepCount(), beeps + 6);
}

class WebcamWithABrokenDevice : public WebcamCapture {
protected:
    std::vector<mediatest::TVideoTestDevice> Devices() override {
        return {{"Broken Cam", "video/x-raw,format=YUY2,width=320,height=240", 0, false, true}};
    }
};

TEST_F(WebcamWithABrokenDevice, ASnapshotAsksForAnotherDevice) {
    try {
        Show();
        ADD_FAILURE() << "the failed connection is reported";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message, "The video device \"Broken Cam\" gave no source to capture from.");
    }
    EXPECT_FALSE(MainForm->WebcamMenuSelecting);
    EXPECT_EQ(CheckedIndex(VidCapForm->ItemSource), 0);
    const int beeps = BeepCount();
    uitest::Click(VidCapForm->Button_SaveFrameLikeShot);
    EXPECT_EQ(BeepCount(), beeps + 1);
    EXPECT_EQ(Info(), "Please select a video device to capture from first.");
    EXPECT_TRUE(VidCapForm->Visible());
}

}  // namespace
