// Opening an image file in the editor: an unchanged open file is not read again, a file whose
// content and extension disagree still loads, unreadable files fail by box or status line,
// animations and videos go to the video view, the objects come from the TIFF tag or the
// object file (a damaged one, or one of a picture of another size, leaves the image as saved,
// with a warning), and the region of the comment's key line is selected again.
#include "app/OptionsForm.h"
#include "editor/tests/EditorFixture.h"
#include "platform/graphics/PictureMemory.h"
#include "platform/imaging/IEDirectShow.h"
#include "platform/imaging/ImageEnIO.h"
#include "platform/media/GStreamer.h"
#include "platform/media/testing/PlaybackTestFiles.h"
#include "platform/system/FileTime.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Panel.h"
#include "platform/ui/TrackBar.h"
#include "platform/ui/testing/GuiTest.h"
#include "vector/tests/VectTestUtil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>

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

// A picture refused for its size, or for memory, is no damaged file: the box says which, with
// the picture's size, and the second reader (by content) does not try again.
TEST_F(LoadImage, APictureTooLargeOrShortOfMemoryIsNamedSo) {
    const std::string large = dir_.File("large.bmp");
    {
        // A header of 40000 x 40000 pixels and nothing more.
        std::string bmp = "BM";
        auto put = [&](uint32_t v, int bytes) {
            for (int i = 0; i < bytes; ++i) bmp += char(v >> (8 * i));
        };
        put(54, 4), put(0, 4), put(54, 4), put(40, 4), put(40000, 4), put(40000, 4), put(1, 2), put(24, 2);
        for (int i = 0; i < 6; ++i) put(0, 4);
        ScratchDir::Write(large, bmp);
    }
    TIEBitmap picture;
    picture.Allocate(600, 400);
    const std::string wide = dir_.File("wide.png");
    TImageEnIO(&picture).SaveToFile(wide.c_str());
    struct Case {
        std::string path;
        std::string why;
        size_t budget;
    } const cases[] = {
        {large, "The picture is 40000 x 40000 pixels, more than the limit of 268,435,456 pixels (16384 x 16384).", 0},
        {wide, "Not enough memory for a picture of 600 x 400 pixels", 200 * 1024},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(Load(Write("good.png", kBlueFill)));
        uitest::ScriptMessageBoxes({mrOk});
        const size_t boxes = uitest::ShownMessageBoxes().size();
        {
            std::unique_ptr<TPictureMemoryBudget> budget;
            if (c.budget) budget = std::make_unique<TPictureMemoryBudget>(c.budget);
            EXPECT_FALSE(Load(c.path));
        }
        EXPECT_TRUE(MainForm->CurrentFile.IsEmpty());
        const auto& shown = uitest::ShownMessageBoxes();
        ASSERT_EQ(shown.size(), boxes + 1) << c.path;
        EXPECT_EQ(shown.back().Caption.str(), "Error Loading File");
        const std::string head = "The image file '" + c.path + "' could not be loaded. ";
        EXPECT_EQ(shown.back().Text.str().substr(0, head.size() + c.why.size()), head + c.why);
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

// The image file holds the objects drawn in, its object file the bare image under them. When
// the objects cannot be read whole, the editor shows the image file as it is, without any of
// them, and says so; a save then keeps what the image file showed.
TEST_F(LoadImage, ADamagedObjectFileLeavesTheImageAsSavedAndSaysSo) {
    const TRGB yellow{0, 255, 255};  // blue, green, red
    ShowImage(40, 30, kBlueFill);
    Editor()->AddNewObject(iekLINELABEL, TRect(2, 2, 20, 10), clRed);
    const int memo = Editor()->AddNewObject(iekMEMO, TRect(4, 12, 30, 26), clBlack);
    Editor()->SetObjText(memo, "Alpha");
    const int box = AddBox(31, 2, 38, 9, clYellow);
    Editor()->SetObjBrushColor(box, clYellow);
    Editor()->SetObjBrushStyle(box, bsSolid);
    const std::string png = dir_.File("shot.png"), objects = png + ".objects";
    ASSERT_TRUE(MainForm->SaveImageToFile(png.c_str(), false, false, false, false, false));
    const std::string image = ScratchDir::Read(png), good = ScratchDir::Read(objects);

    // The object file's sections: the base image, the IEV block (its length at offset 4), the trailer.
    const size_t iev = good.find("IEND") + 8;
    ASSERT_EQ(good.substr(iev, 3), "IEV");
    int32_t length = 0;
    std::memcpy(&length, good.data() + iev + 4, 4);
    int32_t bitmaps = 0;
    std::memcpy(&bitmaps, good.data() + iev + 16, 4);
    const size_t list = iev + 20 + 4 * size_t(bitmaps);  // no object has a bitmap: counts only
    std::string records = vtest::Inflate(good.substr(list, iev + size_t(length) - list));
    const std::string text = std::string("\x05\x00\x00\x00", 4) + "Alpha";
    const size_t at = records.find(text);
    ASSERT_NE(at, std::string::npos);
    records.replace(at, 4, std::string("\xf0\xff\xff\x7f", 4));
    std::string huge = good.substr(iev, list - iev) + vtest::Deflate(records);
    const int32_t hugeLength = int32_t(huge.size());
    std::memcpy(huge.data() + 4, &hugeLength, 4);
    std::string noise(good.size() - iev, '\0');
    uint32_t seed = 12345;
    for (char& c : noise) c = char((seed = seed * 1103515245u + 12345u) >> 16);

    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"cut 20 bytes behind the base image", good.substr(0, iev + 20)},
        {"noise behind the base image", good.substr(0, iev) + noise},
        {"a text longer than the file", good.substr(0, iev) + huge + good.substr(iev + size_t(length))},
    };
    for (const auto& c : cases) {
        ScratchDir::Write(png, image);
        ScratchDir::Write(objects, c.bytes);
        // With PICTAVO_FUZZ_SEED_DIR set, each damaged file seeds the object-file fuzzer.
        if (const char* seeds = std::getenv("PICTAVO_FUZZ_SEED_DIR"); seeds && *seeds) {
            const std::filesystem::path out = std::filesystem::path(seeds) / "fuzz_object_file";
            std::filesystem::create_directories(out);
            std::string name = std::string("damaged ") + c.name + ".png.objects";
            std::replace(name.begin(), name.end(), ' ', '_');
            ScratchDir::Write((out / name).string(), c.bytes);
        }
        ShowImage(40, 30, kRedFill);
        ASSERT_TRUE(Load(png, true)) << c.name;
        EXPECT_EQ(Editor()->ObjectsCount(), 0) << c.name;
        EXPECT_EQ(MainForm->PaintLayerIndex, -1) << c.name;
        EXPECT_EQ(Editor()->LayersCount(), 1) << c.name;
        EXPECT_EQ(Image()->GetPixels(34, 5), yellow) << c.name;
        EXPECT_NE(Status().find("; WARNING: The object file is damaged; the annotations are shown as saved in the "
                                "image and cannot be edited."),
                  std::string::npos)
            << c.name << ": " << Status();

        AddBox(2, 20, 8, 26, clRed);
        ASSERT_TRUE(MainForm->SaveImageToFile(png.c_str(), false, false, false, false, false)) << c.name;
        TIEBitmap saved;
        TImageEnIO io(&saved);
        ASSERT_TRUE(io.LoadFromFile(png.c_str())) << c.name;
        EXPECT_EQ(saved.GetPixels(34, 5), yellow) << c.name;
        ASSERT_TRUE(Load(png, true)) << c.name;
        EXPECT_EQ(Editor()->ObjectsCount(), 1) << c.name;
    }
}

// The object file of another picture, copied beside an image under its name after it (as copy
// and sync tools keep the order of the files): its base image has another size, so it cannot be
// this image's. The image stays, with the damaged file's warning, and a save keeps its pixels.
TEST_F(LoadImage, AnObjectFileOfAPictureOfAnotherSizeIsSetAsideAndTheImageKept) {
    ShowImage(40, 30, kBlueFill);
    AddBox(2, 2, 20, 10, clRed);
    const std::string a = dir_.File("a.png");
    ASSERT_TRUE(MainForm->SaveImageToFile(a.c_str(), false, false, false, false, false));
    const std::string b = Write("b.png", kRedFill);  // 6 x 4
    std::filesystem::copy_file(a + ".objects", b + ".objects");
    const int64_t t = 1700000000;
    ASSERT_TRUE(WriteFileTimes(b.c_str(), FILETIME(), UnixTimeToFileTime(t, 0)));
    ASSERT_TRUE(WriteFileTimes((b + ".objects").c_str(), FILETIME(), UnixTimeToFileTime(t + 10, 0)));

    ShowImage(40, 30, kBlueFill);
    ASSERT_TRUE(Load(b, true));
    EXPECT_EQ(Image()->Width(), 6);
    EXPECT_EQ(Image()->Height(), 4);
    EXPECT_EQ(Image()->GetPixels(1, 1), (TRGB{0, 0, 255})) << "b.png's own picture";
    EXPECT_EQ(Editor()->ObjectsCount(), 0);
    EXPECT_FALSE(MainForm->Modified);
    EXPECT_NE(Status().find("; WARNING: The object file is damaged"), std::string::npos) << Status();

    AddBox(0, 0, 2, 1, clBlue);
    ASSERT_TRUE(MainForm->SaveImageToFile(b.c_str(), false, false, false, false, false));
    TIEBitmap saved;
    TImageEnIO io(&saved);
    ASSERT_TRUE(io.LoadFromFile(b.c_str()));
    EXPECT_EQ(saved.Width(), 6);
    EXPECT_EQ(saved.Height(), 4);
    EXPECT_EQ(saved.GetPixels(4, 3), (TRGB{0, 0, 255})) << "b.png keeps its own pixels";
    ASSERT_TRUE(Load(b, true));
    EXPECT_EQ(Editor()->ObjectsCount(), 1) << "its own object file now";
    EXPECT_EQ(Image()->Width(), 6);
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
