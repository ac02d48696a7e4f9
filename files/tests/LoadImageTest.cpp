// Opening an image file in the editor: an unchanged open file is not read again, a file whose
// content and extension disagree still loads, unreadable files fail by box or status line,
// animations and videos go to the video view, the objects come from the TIFF tag or the
// object file, and the region of the comment's key line is selected again.
#include "app/OptionsForm.h"
#include "editor/tests/EditorFixture.h"
#include "platform/imaging/IEDirectShow.h"
#include "platform/imaging/ImageEnIO.h"
#include "platform/media/GStreamer.h"
#include "platform/media/testing/PlaybackTestFiles.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Panel.h"
#include "platform/ui/TrackBar.h"
#include "platform/ui/testing/GuiTest.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

namespace {

constexpr int32_t kBlueFill = 0xFF0000, kRedFill = 0x0000FF;

class LoadImage : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        MainForm->Initialized = true;
        MainForm->BrowserFileMask = MainForm->GetBrowserFileMask();
        MainForm->CurrentFile = "";
    }
    // A 6 x 4 image of one colour written as path (by its extension unless type is given).
    std::string Write(const std::string& name, int32_t colour, TIOFileType type = ioUnknown,
                      const char* comment = nullptr) {
        const std::string path = dir_.File(name);
        TIEBitmap bitmap;
        bitmap.Allocate(6, 4);
        bitmap.Fill(colour);
        TImageEnIO io(&bitmap);
        if (comment) {
            io.Params.PNG_TextKeys.Add("Description");
            io.Params.PNG_TextValues.Add(comment);
        }
        if (type == ioUnknown)
            io.SaveToFile(path.c_str());
        else
            io.SaveToFileFormat(path.c_str(), type);
        return path;
    }
    bool Load(const std::string& path, bool force = false) { return MainForm->LoadAnImageFile(path.c_str(), force); }
    // Panel 0 in the form the tests were written against: "text", 0.
    std::string Status() {
        const std::string text = MainForm->StatusBar->Panels()->Items(0)->Text().str();
        return text.empty() ? std::string() : "\"" + text + "\", 0";
    }
};

TEST_F(LoadImage, AnUnchangedOpenFileIsNotReadAgainATouchedOneIs) {
    const std::string path = Write("shot.png", kBlueFill);
    ASSERT_TRUE(Load(path));
    EXPECT_EQ(MainForm->CurrentFile.str(), path);
    EXPECT_EQ(MainForm->CurrentExt.str(), "png");
    EXPECT_EQ(MainForm->CurrentFolder.str(), dir_.Path());
    EXPECT_EQ(MainForm->NameEdit->Text().str(), "shot");
    EXPECT_EQ(MainForm->DocumentKind, 1);
    EXPECT_TRUE(MainForm->BrowserSelectLoads);
    EXPECT_FALSE(MainForm->LoadingFile);
    EXPECT_EQ(Status().rfind("\"Loaded 'shot.png'  -  (", 0), 0u) << Status();

    // The editor's copy stands for the file while the file is unchanged on disk.
    Image()->Fill(kRedFill);
    ASSERT_TRUE(Load(path));
    EXPECT_EQ(Image()->GetPixels(0, 0).r, 255);
    // A forced reload reads it.
    ASSERT_TRUE(Load(path, true));
    EXPECT_EQ(Image()->GetPixels(0, 0).b, 255);

    Image()->Fill(kRedFill);
    std::filesystem::last_write_time(path, std::filesystem::last_write_time(path) + std::chrono::seconds(3));
    ASSERT_TRUE(Load(path));
    EXPECT_EQ(Image()->GetPixels(0, 0).b, 255);
    EXPECT_EQ(Image()->GetPixels(0, 0).r, 0);
}

TEST_F(LoadImage, ContentThatDisagreesWithTheExtensionLoadsWithAWarning) {
    const std::string path = Write("photo.png", kBlueFill, ioJPEG);
    const int beeps = BeepCount();
    ASSERT_TRUE(Load(path));
    EXPECT_EQ(MainForm->CurrentFile.str(), path);
    EXPECT_EQ(Image()->Width(), 6);
    const std::string warning = "; WARNING: File extension does not match file format.\", 0";
    ASSERT_GE(Status().size(), warning.size());
    EXPECT_EQ(Status().substr(Status().size() - warning.size()), warning);
    EXPECT_EQ(BeepCount(), beeps + int(MainForm->Visible()));
}

TEST_F(LoadImage, UnreadableFilesFailByBoxOrStatusLine) {
    struct Case {
        const char* name;
        bool box;
    } cases[] = {
        {"broken.png", true},
        {"vector.emf", true},   // no reader: like a damaged file
        {"paper.pdf", false},   // PDF files may open in another program
        {"notes.xyz", false},   // not a type the browser lists
    };
    for (const Case& c : cases) {
        const std::string good = Write("good.png", kBlueFill);
        ASSERT_TRUE(Load(good));
        const std::string path = dir_.File(c.name);
        ScratchDir::Write(path, "not an image at all");
        if (c.box) uitest::ScriptMessageBoxes({mrOk});
        const size_t boxes = uitest::ShownMessageBoxes().size();
        EXPECT_FALSE(Load(path)) << c.name;
        EXPECT_TRUE(MainForm->CurrentFile.IsEmpty()) << c.name;
        EXPECT_TRUE(MainForm->BrowserSelectLoads);
        EXPECT_FALSE(MainForm->LoadingFile);
        const auto& shown = uitest::ShownMessageBoxes();
        if (c.box) {
            ASSERT_EQ(shown.size(), boxes + 1) << c.name;
            EXPECT_EQ(shown.back().Caption.str(), "Error Loading File");
            EXPECT_EQ(shown.back().Text.str(),
                      "The image file '" + path + "' could not be loaded; it may be corrupt.");
            EXPECT_EQ(shown.back().DlgType, mtError);
            EXPECT_EQ(Status(), "\"Failed to load file " + path + "\", 0");
        } else {
            EXPECT_EQ(shown.size(), boxes) << c.name;
            EXPECT_EQ(Status(), std::string("\"File '") + c.name +
                                    "' requires an external viewer; right-click for options.\", 0");
        }
    }
}

// The box comes when the window already shows the failure: no picture of before, and the
// status line naming the file of the box, not an earlier one.
TEST_F(LoadImage, TheBoxOfAnUnreadableFileComesOverTheEmptiedEditor) {
    const std::string good = Write("good.png", kBlueFill);
    const std::string first = dir_.File("first.png"), second = dir_.File("second.png");
    ScratchDir::Write(first, "not an image");
    ScratchDir::Write(second, "not an image either");
    std::vector<std::string> seen;
    const TMessageBoxHandler scripted = SetMessageBoxHandler(nullptr);
    SetMessageBoxHandler([&](const TMessageBoxRequest& r) {
        seen.push_back(Status() + " / " + std::to_string(Image()->Width()) + "x" + std::to_string(Image()->Height()) +
                       " / '" + MainForm->CurrentFile.str() + "'");
        return scripted(r);
    });
    ASSERT_TRUE(Load(good));
    uitest::ScriptMessageBoxes({mrOk, mrOk});
    EXPECT_FALSE(Load(first));
    EXPECT_FALSE(Load(second));
    SetMessageBoxHandler(scripted);
    EXPECT_EQ(seen, (std::vector<std::string>{"\"Failed to load file " + first + "\", 0 / 0x0 / ''",
                                              "\"Failed to load file " + second + "\", 0 / 0x0 / ''"}));
}

TEST_F(LoadImage, AMissingPathOrAFolderLoadsNothing) {
    const std::string good = Write("good.png", kBlueFill);
    ASSERT_TRUE(Load(good));
    const std::string missing = dir_.File("gone.png");
    EXPECT_FALSE(Load(missing));
    EXPECT_EQ(MainForm->CurrentFile.str(), good);
    EXPECT_EQ(Status(), "\"Failed to load file " + missing + "\", 0");
    EXPECT_TRUE(MainForm->BrowserSelectLoads);
    // A folder, and any file before start-up ends, are refused without a word.
    MainForm->SetStatusText("", 0);
    EXPECT_FALSE(Load(dir_.Path()));
    EXPECT_EQ(Status(), "");
    MainForm->Initialized = false;
    EXPECT_FALSE(Load(good, true));
    EXPECT_EQ(Status(), "");
}

TEST_F(LoadImage, AnimationsAndVideosGoToTheVideoView) {
    const std::string still = Write("still.gif", kBlueFill);
    const std::string animated = dir_.File("moving.gif");
    {
        TIEBitmap frame;
        frame.Allocate(6, 4);
        TImageEnIO io(&frame);
        for (int i = 0; i < 3; ++i) {
            frame.Fill(i == 1 ? kRedFill : kBlueFill);
            io.Params.ImageIndex = i;
            io.InsertToFileGIF(animated.c_str());
        }
    }
    const std::string video = dir_.File("clip.avi");
    mediatest::WriteTestVideo(video, 50);
    media::UseAudioSink("fakesink");
    struct Case {
        std::string path;
        int kind;
        int frames;  // on the strip's bar
    } cases[] = {{still, 1, 0}, {animated, 2, 3}, {video, 2, 50}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        ASSERT_TRUE(Load(c.path));
        EXPECT_EQ(MainForm->DocumentKind, c.kind);
        EXPECT_EQ(MainForm->Panel_VideoControls->Visible(), c.kind == 2);
        if (c.kind == 2) {
            EXPECT_EQ(MainForm->TrackBar_Video->Max(), c.frames - 1);
        }
        EXPECT_TRUE(uitest::ShownMessageBoxes().empty());
    }
    // The video stays paused on its first frame; the GIF played before it was stopped.
    TIEDirectShow* graph = Editor()->IO()->DShowParams();
    EXPECT_EQ(graph->State(), gsPaused);
    EXPECT_EQ(graph->Position(), 0);
    EXPECT_EQ(Image()->Width(), 32);
    ASSERT_TRUE(Load(animated));
    EXPECT_TRUE(Editor()->Playing());
    EXPECT_EQ(graph->State(), gsStopped) << "another document stopped the video";
    ASSERT_TRUE(Load(still));
    EXPECT_FALSE(Editor()->Playing()) << "another document stopped the animation";
}

// The box of the first failure, and the rewind's second try failing into the loader.
TEST_F(LoadImage, AVideoThatCannotPlayShowsItsErrorAndIsNotOpened) {
    const std::string video = dir_.File("clip.mp4");
    ScratchDir::Write(video, "frames");
    uitest::ScriptMessageBoxes({mrOk});
    EXPECT_FALSE(Load(video));
    ASSERT_EQ(uitest::ShownMessageBoxes().size(), 1u);
    EXPECT_TRUE(MainForm->CurrentFile.IsEmpty());
    EXPECT_FALSE(MainForm->Panel_VideoControls->Visible());
}

TEST_F(LoadImage, TheObjectFileIsReadOnlyWhenTheImageCarriesNoObjects) {
    // Two boxes in the object files; one in the TIFF's own tag.
    ShowImage(6, 4, kBlueFill);
    AddBox(0, 0, 2, 2, clRed);
    AddBox(1, 1, 3, 3, clRed);
    const std::string png = Write("boxes.png", kBlueFill);
    const std::string tif = Write("boxes.tif", kBlueFill);
    ASSERT_TRUE(MainForm->SaveObjectFile((png + ".objects").c_str()));
    ASSERT_TRUE(MainForm->SaveObjectFile((tif + ".objects").c_str()));
    ShowImage(6, 4, kBlueFill);
    AddBox(0, 0, 4, 4, clRed);
    Editor()->SaveObjectsToTIFF(tif.c_str(), 0);
    ShowImage(6, 4, kBlueFill);

    ASSERT_TRUE(Load(png));
    EXPECT_EQ(Editor()->ObjectsCount(), 2);
    ASSERT_TRUE(Load(tif));
    EXPECT_EQ(Editor()->ObjectsCount(), 1);
}

TEST_F(LoadImage, TheCommentFillsTheMemoAndItsRegionIsSelectedAgain) {
    const std::string path = Write("marked.png", kBlueFill, ioUnknown, "a note\r\n[PVM]actwin,1,1,5,3;");
    for (bool reselect : {true, false}) {
        OptionsForm->CheckBoxReselectActive->SetChecked(reselect);
        ASSERT_TRUE(Load(path, true));
        EXPECT_EQ(MainForm->GetFileMemoText().str(), "a note");
        EXPECT_EQ(std::vector<int>(MainForm->ActiveRegion, MainForm->ActiveRegion + 4), std::vector<int>({1, 1, 5, 3}));
        EXPECT_EQ(Editor()->Selected(), reselect);
        if (reselect) {
            // Right and bottom one past the region's last column and row.
            EXPECT_EQ(std::vector<int>({Editor()->SelX1(), Editor()->SelY1(), Editor()->SelX2(), Editor()->SelY2()}),
                      std::vector<int>({1, 1, 4, 2}));
        }
    }
}

}  // namespace
