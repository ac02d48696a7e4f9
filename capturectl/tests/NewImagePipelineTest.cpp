// The new-image pipeline on the program's forms, with the fake desktop and tray, the save
// gate's requests recorded, the capture sound recorded and message boxes
// answered by the test: acceptance, resolution, sound, the settle of the open image, the
// automatic steps and the save and hand-on, and the pure rules behind them as tables.
#include "app/MainForm.h"
#include "app/OptionsForm.h"
#include "app/tests/ProgramFormsSupport.h"
#include "capture/ZIDCapture.h"
#include "capturectl/CaptureModes.h"
#include "capturectl/CaptureSound.h"
#include "capturectl/NewImageRun.h"
#include "capturectl/PostCapture2Form.h"
#include "capturectl/tests/PostCaptureDriver.h"
#include "capturectl/tests/RecordedOutput.h"
#include "output/UploaderForm.h"
#include "platform/core/tests/ScratchDir.h"
#include "platform/graphics/Bitmap.h"
#include "platform/imaging/IEBitmap.h"
#include "platform/imaging/ImageEnIO.h"
#include "platform/imaging/ImageEnProc.h"
#include "platform/imaging/ImageEnView.h"
#include "platform/system/WavPlayer.h"
#include "platform/ui/AcNumberEdit.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Memo.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/StatusBar.h"
#include "platform/ui/TBXButton.h"
#include "platform/ui/TBXItem.h"
#include "platform/ui/testing/GuiTest.h"
#include "util/ui/RtColorPicker.h"
#include "util/ui/SsButtonEd.h"
#include "vector/TImageEnVideoView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>

#include <unistd.h>

namespace {

using newimage::TClipboardAction;

// A w x h picture; pixel(x, y) gives its 0x00RRGGBB colour.
std::unique_ptr<TBitmap> Picture(int w, int h, const std::function<uint32_t(int, int)>& pixel = nullptr) {
    auto b = std::make_unique<TBitmap>(w, h, pf32bit);
    if (pixel)
        for (int y = 0; y < h; ++y) {
            uint8_t* row = b->ScanLine(y);
            for (int x = 0; x < w; ++x) {
                const uint32_t c = pixel(x, y);
                row[x * 4] = uint8_t(c), row[x * 4 + 1] = uint8_t(c >> 8), row[x * 4 + 2] = uint8_t(c >> 16);
            }
        }
    return b;
}
uint32_t Content(int x, int y) { return uint32_t(x * 40 + y * 7) & 0xFFFFFF; }

class NewImagePipeline : public ProgramFormsTest {
protected:
    void SetUp() override {
        ProgramFormsTest::SetUp();
        CreateForms();
        WriteSettings("[OptionsForm.rsPropSaver1]\nStartMinimizedCheckBox.Checked=False\n"
                      "MinimizeTrayCheckBox.Checked=False\n");
        MainForm->DoInitialize();
        MainForm->DoPreRun();
        desktop::FakeWindow w;
        w.Rect = TRect(100, 100, 400, 300);
        w.Title = "target";
        target_ = fake_->AddWindow(w);
        fake_->SetForegroundWindow(target_);
        OptionsForm->OnCaptureRadio->SetItemIndex(0);  // "Show Main Form": no dialog
        // The editor holds an earlier image.
        auto earlier = Picture(3, 3, Content);
        MainForm->ImageEnWin->IEBitmap()->CopyFromTBitmap(earlier.get());
        SaveGate().Clear();
    }
    void TearDown() override {
        FreeProgramForms();
        ProgramFormsTest::TearDown();
    }
    void Run(TBitmap* b, const char* source = "ZIDScreenCapture", bool stayHidden = false, int dpiX = -1,
             int dpiY = -1) {
        MainForm->CaptureInProgress = true;
        MainForm->ProcessNewImage(b, source, stayHidden, dpiX, dpiY);
    }
    static int EditorWidth() { return MainForm->ImageEnWin->IEBitmap()->Width(); }

    HWND target_ = 0;
    RecordedOutput recorded_;
    std::vector<TSoundData>& played_ = recorded_.played;
    std::vector<TMessageBoxRequest>& boxes_ = recorded_.boxes;
};

// ---- Acceptance ------------------------------------------------------------------------------

TEST_F(NewImagePipeline, RefusesEmptyAndSolidImagesOfTheComponentOnly) {
    const auto black = [](int, int) { return 0u; };
    const auto stripes = [](int x, int) { return x % 2 ? 0xFFFFFFu : 0u; };
    const auto quarter = [](int x, int y) { return x < 6 ? 0u : Content(x, y); };
    struct Case {
        const char* name;
        int w, h;
        std::function<uint32_t(int, int)> pixel;
        const char* source;
        bool accepted;
        int beeps;
        bool box;
    };
    const Case cases[] = {
        {"1x1", 1, 1, Content, "ZIDScreenCapture", false, 0, false},
        {"1x5", 1, 5, Content, "ZIDScreenCapture", true, 0, false},
        {"5x1", 5, 1, Content, "Webcam", true, 0, false},
        {"5x1 of the component: its one row equals itself", 5, 1, Content, "ZIDScreenCapture", false, 1, true},
        {"0x5", 0, 5, nullptr, "ZIDScreenCapture", false, 1, false},
        {"black", 9, 7, black, "ZIDScreenCapture", false, 1, true},
        {"black, another component name", 9, 7, black, "Anything", false, 1, true},
        {"three quarters black", 8, 7, quarter, "ZIDScreenCapture", true, 0, false},
        {"vertical stripes", 9, 7, stripes, "ZIDScreenCapture", false, 1, true},
        {"black webcam", 9, 7, black, "Webcam", true, 0, false},
        {"black scanner", 9, 7, black, "Scanner", true, 0, false},
        {"black add-on", 9, 7, black, "ExternalApp", true, 0, false},
        {"black object", 9, 7, black, "ObjectPicker", true, 0, false},
        {"black DirectX", 9, 7, black, "DirectX", true, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SaveGate().Clear();
        boxes_.clear();
        auto b = Picture(c.w, c.h, c.pixel);
        const int beeps = BeepCount(), before = EditorWidth();
        Run(b.get(), c.source);
        EXPECT_EQ(BeepCount() - beeps, c.beeps);
        EXPECT_EQ(boxes_.size(), c.box ? 1u : 0u);
        EXPECT_EQ(EditorWidth(), c.accepted ? c.w : before) << "a refused image leaves the earlier one";
        EXPECT_FALSE(MainForm->CaptureInProgress) << "the capture ends either way";
        EXPECT_EQ(b->Width(), c.w) << "the caller's bitmap stays the caller's";
    }
    SaveGate().Clear();
    Run(nullptr);
    EXPECT_FALSE(MainForm->CaptureInProgress);

    // The check can be switched off.
    OptionsForm->CheckBoxCheckForAllWhiteBlack->SetChecked(false);
    auto black9 = Picture(9, 7);
    Run(black9.get());
    EXPECT_EQ(EditorWidth(), 9);
}

TEST_F(NewImagePipeline, TheSolidColourMessageNamesTheActiveWindowCase) {
    auto b = Picture(6, 4);
    for (int mode : {capmode::activewindow, capmode::region}) {
        boxes_.clear();
        MainForm->LastCaptureMode = mode;
        Run(b.get());
        ASSERT_EQ(boxes_.size(), 1u);
        const std::string text = boxes_[0].Text.str();
        EXPECT_EQ(boxes_[0].Caption, "Error Capturing Image");
        EXPECT_EQ(boxes_[0].DlgType, mtError);
        EXPECT_EQ(text.rfind("ERROR: No content was found in the captured image (it was all one solid color).\r\n\r\n", 0),
                  0u);
        EXPECT_EQ(text.find("transparency capture mode is too aggressive") != std::string::npos,
                  mode == capmode::activewindow);
        EXPECT_NE(text.find("\r\n\r\nIf you were intentionally capturing a blank image, disable this check on the "
                            "Miscelaneous Tweaks tab of options."),
                  std::string::npos);
    }
}

TEST_F(NewImagePipeline, ResolutionDefaultsAndTheOpenImageIsFinishedFirst) {
    auto b = Picture(5, 4, Content);
    const auto dpi = [] {
        const TImageEnView* v = MainForm->ImageEnWin;
        return std::to_string(v->DPIX()) + "x" + std::to_string(v->DPIY());
    };
    Run(b.get(), "Scanner", false, -1, 300);
    EXPECT_EQ(dpi(), "96x96");
    Run(b.get(), "Scanner", false, 0, 0);
    EXPECT_EQ(dpi(), "80x80") << "no resolution is 80 DPI";
    Run(b.get(), "Scanner", false, 150, 200);
    EXPECT_EQ(dpi(), "150x200");
    EXPECT_EQ(MainForm->ImageEnWin->IO()->Params.DPIY, 200) << "a saved file carries it";
    EXPECT_EQ(MainForm->ResolutionText, "5x4");
    EXPECT_EQ(MainForm->FileSizeText, "unknown");

    // A refused settle drops the new image and ends the capture.
    SaveGate().Clear();
    SaveGate().Answer = false;
    MainForm->ImageEnWin->IO()->Params.PDF_Subject = "the open image's";
    auto other = Picture(7, 2, Content);
    Run(other.get(), "Webcam");
    EXPECT_EQ(SaveGate().Last(),
              "true, false, false, false, \"Webcam\", false, true, \"\"");
    EXPECT_EQ(EditorWidth(), 5);
    EXPECT_EQ(MainForm->ImageEnWin->IO()->Params.PDF_Subject.str(), "the open image's") << "its parameters kept";
    EXPECT_FALSE(MainForm->CaptureInProgress);
}

TEST_F(NewImagePipeline, PlacesACopyInAnEmptiedEditor) {
    OptionsForm->ComboBoxBitDepth->SetItemIndex(1);
    auto b = Picture(6, 5, Content);
    MainForm->ImageEnWin->Proc()->SaveUndo();
    for (int& side : MainForm->ActiveRegion) side = 3;
    MainForm->ImageEnWin->IO()->Params.PDF_Subject = "the old image's";
    Run(b.get(), "ObjectPicker");
    EXPECT_TRUE(MainForm->ImageEnWin->IO()->Params.PDF_Subject.IsEmpty()) << "the old image's information is gone";
    for (int side : MainForm->ActiveRegion) EXPECT_EQ(side, 0) << "the old active region is gone";
    EXPECT_EQ(SaveGate().Requests.size(), 2u);
    TIEBitmap* shown = MainForm->ImageEnWin->IEBitmap();
    EXPECT_EQ(shown->GetAlpha(0, 0), 255) << "the editor's mask was reset";
    ASSERT_EQ(shown->Width(), 6);
    ASSERT_EQ(shown->Height(), 5);
    TBitmap copy;
    shown->CopyToTBitmap(&copy);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 6; ++x) ASSERT_EQ(copy.PixelRGB(x, y), Content(x, y)) << x << "," << y;
    EXPECT_EQ(MainForm->ImageEnWin->Proc()->UndoCount(), 0);
    EXPECT_EQ(MainForm->ImageEnWin->IO()->Params.SamplesPerPixel, 1);
    EXPECT_FALSE(MainForm->ImageEnWin->Selected());

    // A scanner image gives the bed colour from its bottom-right pixel.
    Run(b.get(), "Scanner");
    EXPECT_EQ(OptionsForm->ColorPickComboScanBed->ActiveColor(), TColor(RGB(0, 0, 0xE4)));
}

// ---- The capture sound -----------------------------------------------------------------------

TEST_F(NewImagePipeline, CaptureSoundPlaysTheBuiltInSoundAFileOrBeeps) {
    ScratchDir dir;
    auto b = Picture(4, 4, Content);
    Run(b.get(), "Webcam");
    ASSERT_EQ(played_.size(), 1u);
    EXPECT_EQ(played_[0], BuiltInCaptureSound()) << "the setting never changed";

    const std::string custom = dir.File("click.wav");
    WriteFileText(custom, "RIFF custom sound");
    OptionsForm->EditCustomCaptureSoundFile->SetText(custom.c_str());
    Run(b.get(), "Webcam");
    Run(b.get(), "Webcam");
    ASSERT_EQ(played_.size(), 3u);
    EXPECT_EQ(std::string(played_[2].begin(), played_[2].end()), "RIFF custom sound");

    // A missing file beeps on every capture and plays nothing.
    OptionsForm->EditCustomCaptureSoundFile->SetText(dir.File("missing.wav").c_str());
    const int beeps = BeepCount();
    Run(b.get(), "Webcam");
    Run(b.get(), "Webcam");
    EXPECT_EQ(BeepCount() - beeps, 2);
    EXPECT_EQ(played_.size(), 3u);

    OptionsForm->CaptureSoundCheckBox->SetChecked(false);
    Run(b.get(), "Webcam");
    EXPECT_EQ(played_.size(), 3u);
}

// ---- Automatic steps -------------------------------------------------------------------------

TEST_F(NewImagePipeline, WindowBookkeepingFollowsTheCaptureMode) {
    TASGScreenCapture* c = MainForm->ZIDScreenCapture;
    c->SetObjectRLeft(10), c->SetObjectRTop(20), c->SetObjectRWidth(30), c->SetObjectRHeight(40);
    c->SetObjectLeft(2), c->SetObjectTop(3), c->SetObjectWidth(4), c->SetObjectHeight(3);
    c->SetObjectHwnd(target_);
    fake_->Window(target_)->ProcessId = uint32_t(getpid());  // an application
    OptionsForm->CapDimCheckBox->SetChecked(true);
    struct Case {
        int mode;
        bool remembered;  // the repeat region
        bool windowShape;
    };
    for (const Case& k : {Case{capmode::workspace, false, false}, Case{capmode::region, true, false},
                          Case{capmode::activewindow, true, true}, Case{capmode::self, false, true}}) {
        SCOPED_TRACE(k.mode);
        MainForm->SetLastRegion(0, 0, 0, 0);
        MainForm->ComponentCaptureMode = MainForm->LastCaptureMode = k.mode;
        SaveGate().Clear();
        auto b = Picture(9, 8, Content);
        Run(b.get());
        EXPECT_EQ(MainForm->CapturedRegion.X, 10);
        EXPECT_EQ(MainForm->CapturedRegion.Height, 40);
        EXPECT_EQ(MainForm->RepeatRegionWidth, k.remembered ? 30 : 0);
        // Inside the 9 x 8 picture, and no window found by the probes: it stays as filled; the
        // shape step of a window capture makes it the whole image.
        EXPECT_EQ(std::vector<int>(MainForm->ActiveRegion, MainForm->ActiveRegion + 4),
                  k.windowShape ? (std::vector<int>{0, 0, 9, 8}) : (std::vector<int>{2, 3, 6, 6}));
        EXPECT_EQ(c->ObjectHwnd(), target_);
        // Dim outside the window: the window is selected for a region, not for a window capture.
        EXPECT_EQ(MainForm->ImageEnWin->Selected(), !k.windowShape);
        if (!k.windowShape) {
            EXPECT_EQ(MainForm->ImageEnWin->SelX1(), 2);
            EXPECT_EQ(MainForm->ImageEnWin->SelY1(), 3);
        }
    }
    // Plain sources keep no window bookkeeping: no region from the component, no shape crop.
    auto b = Picture(8, 6, Content);
    fake_->Window(target_)->ProcessId = 0;  // the locating step would drop it
    Run(b.get(), "Webcam");
    EXPECT_EQ(c->ObjectHwnd(), target_);
    EXPECT_EQ(std::vector<int>(MainForm->ActiveRegion, MainForm->ActiveRegion + 4), (std::vector<int>{0, 0, 0, 0}));
    EXPECT_EQ(EditorWidth(), 8);
}

TEST(NewImageCaption, ComposesTheCaptionFromCommentAndTemplate) {
    const auto expand = [](const AnsiString& t) {
        std::string s = t.str();
        if (auto at = s.find("%file%"); at != std::string::npos) s.replace(at, 6, "shot.png");
        if (auto at = s.find("%blank%"); at != std::string::npos) s.replace(at, 7, " \r\n\r\n ");
        return AnsiString(s);
    };
    struct Case {
        const char* comment;
        bool wanted;
        const char* tmpl;
        const char* caption;
    };
    const Case cases[] = {
        {"note", true, "%file.nopath%\\n%filememo%", "%file.nopath%\\n%filememo%"},
        {"note", true, "%file%", "note\nshot.png"},
        {"note", true, "a\\nb\r\nc\n\nd", "note\na\nb\nc\nd"},
        {"note", true, "%blank%", "note"},
        {"note", false, "%file%", "note"},
        {"", true, "%file%", ""},  // the caption operation takes the template itself
    };
    for (const Case& c : cases)
        EXPECT_EQ(newimage::ComposeCaptionText(c.comment, c.wanted, c.tmpl, expand), c.caption) << c.tmpl;
}

TEST_F(NewImagePipeline, DialogCommentNameAndCaption) {
    OptionsForm->OnCaptureRadio->SetItemIndex(2);
    OptionsForm->CheckBoxDontAutoSave->SetChecked(true);  // the dialog saves anyway
    OptionsForm->CheckBoxAutoAddCaptionAfterCapture->SetChecked(true);
    OptionsForm->EditImageCaption->SetText("%file%");
    auto b = Picture(8, 6, Content);
    int previewWidth = 0;
    {
        PostCaptureDriver driver({[&] {
            previewWidth = PostCapture2Form->ImageEnView->IEBitmap()->Width();
            PostCapture2Form->ssButtonEditImageComment->SetText("one\\ntwo");
            PostCapture2Form->EditCustomFilename->SetText("typed");
            PostCapture2Form->ChosenKeyword = "keep";
        }});
        Run(b.get(), "Webcam", false, 120, 130);
    }
    EXPECT_EQ(PostCapture2Form->ImageEnView->DPIX(), 120);
    EXPECT_EQ(PostCapture2Form->ImageEnView->DPIY(), 130);
    EXPECT_EQ(previewWidth, 8) << "the preview shows the new image";
    // The typed backslash-n is a line break; the template expands to nothing without a file.
    const int caption = MainForm->FindCaptionObject();
    ASSERT_GE(caption, 0) << "a caption band at the bottom";
    EXPECT_EQ(MainForm->ImageEnWin->GetObjText(caption), "one\ntwo");
    EXPECT_EQ(SaveGate().Last(),
              "true, true, false, false, \"Webcam\", true, true, \"\"");
    EXPECT_EQ(MainForm->StatusBar->Panels()->Items(0)->Text(), "Captured new image (not yet saved).");
    EXPECT_EQ(MainForm->StatusBar->Panels()->Items(1)->Text(), "");

    // A second capture while the dialog is open only refreshes its preview.
    PostCapture2Form->Show();
    SaveGate().Clear();
    const bool modifiedBefore = MainForm->Modified;
    auto second = Picture(11, 6, Content);
    Run(second.get(), "Webcam");
    PostCapture2Form->Hide();
    EXPECT_EQ(PostCapture2Form->ImageEnView->IEBitmap()->Width(), 11);
    EXPECT_EQ(EditorWidth(), 11);
    EXPECT_FALSE(PostCaptureChoiceRunning);
    EXPECT_EQ(MainForm->Modified, modifiedBefore);
    EXPECT_TRUE(MainForm->CaptureInProgress) << "the run that opened the dialog ends the capture";
}

TEST_F(NewImagePipeline, DiscardSkipsTheImageStepsAndHandOn) {
    OptionsForm->OnCaptureRadio->SetItemIndex(2);
    for (TCheckBox* box : {OptionsForm->AutoDropShadowCheckBox, OptionsForm->DropShadowCheckBox,
                           OptionsForm->CheckBoxAutoAddCaptionAfterCapture, OptionsForm->CheckBoxAutoPrint,
                           OptionsForm->CheckBoxBalloonFilename, OptionsForm->CheckBoxRunPostCapCommandLineTools,
                           OptionsForm->CheckBoxOpenPostCapture, OptionsForm->CheckBoxAutoZuploaderQueue,
                           OptionsForm->LaunchEditOnCaptureCheckBox})
        box->SetChecked(true);
    OptionsForm->ComboBoxPostCapCopyClipboard->SetItemIndex(1);
    MainForm->PrintNextCapture = true;
    ScratchDir tools;
    WriteFakeTool(tools.File("tool"), tools.File("tool.log"));
    OptionsForm->MemoPostCapCommandLines->Lines()->SetText((tools.File("tool") + " /wait").c_str());
    auto b = Picture(8, 6, Content);
    RecordingLauncher launcher;
    Clipboard()->SetAsText("stale");
    {
        PostCaptureDriver driver({[] { uitest::Click(PostCapture2Form->TBXButtonDiscardImage); }});
        Run(b.get(), "Webcam");
    }
    EXPECT_TRUE(MainForm->NewCaptureDiscarded);
    EXPECT_FALSE(MainForm->PrintNextCapture) << "\"-printnext\" is used up";
    EXPECT_LT(MainForm->FindCaptionObject(), 0) << "no caption";
    EXPECT_FALSE(std::filesystem::exists(printedPdf_)) << "nothing printed";
    EXPECT_EQ(Clipboard()->AsText(), "stale") << "nothing copied";
    Clipboard()->Clear();
    EXPECT_TRUE(UploaderForm->Queue().empty()) << "nothing uploaded";
    EXPECT_TRUE(launcher.started.empty()) << "no editor started";
    EXPECT_FALSE(std::filesystem::exists(tools.File("tool.log"))) << "no command line ran";
    for (int i = 0; i < MainForm->ImageEnWin->Proc()->UndoCount(); ++i) {
        const AnsiString step = MainForm->ImageEnWin->Proc()->UndoCaptions(i);
        EXPECT_TRUE(step != "Resize canvas" && step != "Shadow") << "neither border nor shadow: " << step.str();
    }
    EXPECT_TRUE(MainForm->NameEdit->Text().IsEmpty());
    EXPECT_FALSE(MainForm->Modified);
    EXPECT_TRUE(tray_->Entry(MainForm->CoolTrayIcon)->Balloons.empty());
    EXPECT_FALSE(MainForm->CaptureInProgress);
}

// Each file is a one-pixel picture of its own colour that covers the whole image (tiled, fully
// opaque, normal blend), so the image tells which file was applied.
TEST_F(NewImagePipeline, WatermarkIsLookedUpInTheClipartFolders) {
    ScratchDir dir;
    OptionsForm->CheckBoxAutoWatermark->SetChecked(true);
    OptionsForm->UserClipartDirEdit->SetText(dir.File("clip").c_str());
    OptionsForm->ComboBox_WatermarkPosition->SetItemIndex(9);
    OptionsForm->ComboBox_WatermarkBlendmode->SetItemIndex(0);
    OptionsForm->acNumberEdit_WatermarkTransparency->SetValue(255);
    std::filesystem::create_directories(dir.File("clip"));
    std::filesystem::create_directories((MainForm->ConfigFolder + "MyClipart").str());
    const auto writeDot = [](const std::string& path, int32_t colour) {
        TImageEnIO io;
        io.IEBitmap()->Allocate(1, 1);
        io.IEBitmap()->Fill(colour);
        io.SaveToFile(path.c_str());
    };
    constexpr int32_t kInClip = 0x0000FF, kInMine = 0xFF0000;
    writeDot(dir.File("clip/inclip.png"), kInClip);
    writeDot((MainForm->ConfigFolder + "MyClipart/inmine.png").str(), kInMine);
    struct Case {
        std::string setting;
        int32_t colour;  // -1: no watermark
    };
    const Case cases[] = {
        {"", -1}, {"inclip.png", kInClip}, {"inmine.png", kInMine}, {dir.File("clip/inclip.png"), kInClip},
        {"nowhere.png", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setting);
        OptionsForm->EditAutoWatermarkFile->SetText(c.setting.c_str());
        auto b = Picture(8, 6, Content);
        Run(b.get(), "Webcam");
        const TRGB corner = MainForm->ImageEnWin->IEBitmap()->GetPixels(7, 5);
        const uint32_t content = Content(7, 5);
        if (c.colour < 0)
            EXPECT_EQ(corner, (TRGB{uint8_t(content), uint8_t(content >> 8), uint8_t(content >> 16)}));
        else
            EXPECT_EQ(corner, (TRGB{uint8_t(c.colour >> 16), uint8_t(c.colour >> 8), uint8_t(c.colour)}));
    }
}

// ---- Save and hand-on ------------------------------------------------------------------------

TEST(NewImageHandOn, ClipboardActionFollowsSaveOptionAndDialog) {
    using A = TClipboardAction;
    struct Case {
        bool save;
        int option;
        bool path, file, thumb;
        int thumbCopy;
        bool copied, discarded;
        A action;
    };
    const Case cases[] = {
        {true, 0, false, false, false, 1, false, false, A::None},
        {true, 1, false, false, false, 1, false, false, A::Image},
        {true, 2, false, false, false, 1, false, false, A::Path},
        {true, 3, false, false, false, 1, false, false, A::FileObjects},
        {true, 1, false, false, false, 1, true, false, A::None},        // the dialog copied the image
        {true, 3, false, false, false, 1, true, false, A::None},
        {true, 0, true, false, false, 1, false, false, A::Path},        // "copyfilenameclipboard"
        {true, 0, false, true, false, 1, true, false, A::FileObjects},  // "copyfileshellclipboard"
        {true, 3, false, false, true, 1, false, false, A::None},        // the thumbnail copied its own
        {true, 3, false, false, true, 0, false, false, A::FileObjects},
        {true, 0, true, false, true, 2, false, false, A::Path},
        {false, 1, false, false, false, 1, false, false, A::Image},
        {false, 2, false, false, false, 1, false, false, A::None},
        {false, 3, false, true, false, 1, false, false, A::None},
        {false, 1, false, false, false, 1, true, false, A::None},
        {false, 1, false, false, false, 1, false, true, A::None},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        EXPECT_EQ(newimage::PostCaptureClipboardAction(c.save, c.option, c.path, c.file, c.thumb, c.thumbCopy, c.copied,
                                                       c.discarded),
                  c.action)
            << "case " << i;
    }
}

TEST(NewImageHandOn, BalloonTitles) {
    EXPECT_EQ(newimage::SavedBalloonTitle(true, 3, 10), "Pictavo Timed-AutoCapture (#3 of 10) Saved:");
    EXPECT_EQ(newimage::SavedBalloonTitle(true, 3, 0), "Pictavo Timed-AutoCapture (#3) Saved:");
    EXPECT_EQ(newimage::SavedBalloonTitle(false, 3, 10), "Pictavo Saved:");
}

TEST_F(NewImagePipeline, SavesAndHandsOnInOrder) {
    for (TCheckBox* box : {OptionsForm->CheckBoxAutoPrint, OptionsForm->CheckBoxBalloonFilename,
                           OptionsForm->CheckBoxRunPostCapCommandLineTools})
        box->SetChecked(true);
    OptionsForm->ComboBoxPostCapCopyClipboard->SetItemIndex(2);
    MainForm->PendingEmailTarget = "toemail=a@example.org";
    // The command-line mailer, a fake that logs what it got, so the hand-over is seen.
    RecordingLauncher launcher;
    ScratchDir tools;
    const std::string mailerLog = tools.File("mailer.log");
    WriteFakeTool(tools.File("mailer"), mailerLog);
    OptionsForm->RadioGroupEmailMethod->SetItemIndex(2);
    OptionsForm->ComboBoxCommandlineEmail->SetText((tools.File("mailer") + " -t %toemail%").c_str());
    MainForm->ItemAutoTimer->SetChecked(true);
    MainForm->AutoCaptureCount = 3;
    const std::string log = tools.File("tool.log");
    WriteFakeTool(tools.File("tool"), log);
    OptionsForm->MemoPostCapCommandLines->Lines()->SetText(
        ("// off\n" + tools.File("tool") + " %file% /wait").c_str());
    auto b = Picture(8, 6, Content);
    Clipboard()->SetAsText("stale");
    Run(b.get(), "Webcam");
    // The path's copy settles the image as copying a file does, then copies the path. The
    // e-mail's own save gate comes between the print's and the path's, and the command line's
    // tool saves the file before it starts.
    EXPECT_TRUE(std::filesystem::exists(printedPdf_)) << "printed without preview";
    const std::vector<std::string>& gates = SaveGate().Requests;
    ASSERT_EQ(gates.size(), 5u);
    EXPECT_EQ(gates[3], "false, false, false, false, \"\", false, true, \"\"");
    EXPECT_EQ(gates[4], "true, true, false, false, \"\", false, true, \"\"") << "the hand-on row";
    EXPECT_NE(ScratchDir::Read(log).find("arg=" + MainForm->CurrentFile.str() + "\n"), std::string::npos)
        << "the line ran on the new file";
    EXPECT_EQ(Clipboard()->AsText(), MainForm->CurrentFile);
    EXPECT_TRUE(MainForm->Modified) << "marked modified for the autosave";
    ASSERT_TRUE(uitest::WaitUntil([&] { return ReadFileText(mailerLog).find("--\n") != std::string::npos; }, 20000));
    EXPECT_NE(ReadFileText(mailerLog).find("arg=-t\narg=a@example.org\n--\n"), std::string::npos)
        << ReadFileText(mailerLog);
    EXPECT_TRUE(MainForm->PendingEmailTarget.IsEmpty());
    // The save gate only records here, so the new image has no file: the browser is asked
    // for CurrentFile as it is (nothing to wait for), and the balloon's text is empty.
    EXPECT_FALSE(MainForm->IsFileWaitingForSelection());
    const auto& balloons = tray_->Entry(MainForm->CoolTrayIcon)->Balloons;
    ASSERT_FALSE(balloons.empty());
    EXPECT_EQ(balloons.back().Title, "Pictavo Timed-AutoCapture (#3 of 10) Saved:");
    EXPECT_TRUE(balloons.back().Text.IsEmpty());
    EXPECT_FALSE(MainForm->CaptureInProgress);

    // Not saved: the image is left clean, and a command line that ran gets its file selected.
    MainForm->ItemAutoTimer->SetChecked(false);
    OptionsForm->CheckBoxDontAutoSave->SetChecked(true);
    SaveGate().Clear();
    MainForm->PendingFileTime = 0;
    Clipboard()->SetAsText("stale");
    Run(b.get(), "Webcam");
    EXPECT_TRUE(MainForm->NameEdit->Text().IsEmpty());
    EXPECT_FALSE(MainForm->Modified);
    EXPECT_EQ(Clipboard()->AsText(), "stale") << "no path copied";
    Clipboard()->Clear();
    EXPECT_NE(MainForm->PendingFileTime, 0) << "the browser was asked for the file";
}

TEST_F(NewImagePipeline, StayMinimizedComesBackBehindTheUsersWindow) {
    OptionsForm->OnCaptureRadio->SetItemIndex(1);
    OptionsForm->CheckBoxHideOurselves->SetChecked(true);
    auto b = Picture(8, 6, Content);
    desktop::FakeWindow w;
    w.Rect = TRect(0, 0, 50, 50);
    const HWND other = fake_->AddWindow(w);
    for (bool hiddenAtStart : {false, true}) {
        SCOPED_TRACE(hiddenAtStart);
        MainForm->MainHiddenAtCaptureStart = hiddenAtStart;
        MainForm->lastcap = target_;  // in front when the capture began
        MainForm->Hide();
        fake_->SetForegroundWindow(other);
        Run(b.get(), "Webcam");
        EXPECT_NE(MainForm->Visible(), hiddenAtStart) << "a window hidden before the capture stays away";
        EXPECT_EQ(fake_->GetForegroundWindow(), hiddenAtStart ? other : target_)
            << "the window the user worked in gets the foreground back";
    }

    // An engaged auto-capture timer makes every capture stay away.
    OptionsForm->OnCaptureRadio->SetItemIndex(0);
    MainForm->MainHiddenAtCaptureStart = false;
    MainForm->ItemAutoTimer->SetChecked(true);
    MainForm->Hide();
    Run(b.get(), "Webcam");
    EXPECT_FALSE(MainForm->Visible());
}

}  // namespace
