// Writing the editor's image to a file: flattening by type and option, the comment in the
// file, the object file beside it (written, or a stale one sent to the trash), and a write
// that throws leaving the editor usable.
#include "app/OptionsForm.h"
#include "editor/tests/EditorFixture.h"
#include "files/tests/FullDisk.h"
#include "files/tests/SmallDisk.h"
#include "platform/graphics/PictureMemory.h"
#include "platform/imaging/ImageEnIO.h"
#include "platform/system/Trash.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/testing/DialogScript.h"
#include "platform/ui/testing/GuiTest.h"
#include "util/ui/RtColorPicker.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

#include <sys/stat.h>

namespace {

constexpr TRGB kRed{255, 0, 0}, kGreen{0, 255, 0};

class SaveImage : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        // Red with one half-transparent pixel; green is the save background.
        ShowImage(12, 8, 0x0000FF);
        Image()->SetAlpha(2, 3, 128);
        OptionsForm->ColorBackgroundSave->SetActiveColor(0x00FF00);
    }
    // The saved file as loaded: its top-left pixel and the half-transparent one.
    std::pair<TRGB, uint8_t> Loaded(const std::string& path) {
        TIEBitmap bitmap;
        TImageEnIO io(&bitmap);
        EXPECT_TRUE(io.LoadFromFile(path.c_str())) << path;
        return {bitmap.GetPixels(2, 3), bitmap.GetAlpha(2, 3)};
    }
};

TEST_F(SaveImage, TypesWithoutAlphaAndTheOptionFlattenOntoTheSaveColour) {
    struct Case {
        const char* name;
        bool flattenStd;
        bool keepsAlpha;
    } cases[] = {{"a.png", false, true}, {"b.png", true, false}, {"c.bmp", false, false}, {"d.tif", false, true}};
    for (const Case& c : cases) {
        OptionsForm->CheckBoxFlattenBackgroundSaveStd->SetChecked(c.flattenStd);
        const std::string path = dir_.File(c.name);
        ASSERT_TRUE(MainForm->SaveImageToFile(path.c_str(), false, false, false, false, false)) << c.name;
        EXPECT_EQ(MainForm->LastSavedFile.str(), path);
        const auto [pixel, alpha] = Loaded(path);
        if (c.keepsAlpha) {
            EXPECT_EQ(alpha, 128) << c.name;
        } else {
            EXPECT_EQ(alpha, 255) << c.name;
            // Half red, half green.
            EXPECT_NEAR(pixel.r, 127, 2) << c.name;
            EXPECT_NEAR(pixel.g, 128, 2) << c.name;
        }
    }
    EXPECT_FALSE(MainForm->SavingImage);
    EXPECT_TRUE(Editor()->Enabled());
}

TEST_F(SaveImage, TheObjectFileFollowsTheObjects) {
    const std::string path = dir_.File("shot.png");
    AddBox(1, 1, 5, 5, clBlue);
    ASSERT_TRUE(MainForm->SaveImageToFile(path.c_str(), false, false, false, false, false));
    EXPECT_TRUE(std::filesystem::exists(path + ".objects"));
    Editor()->RemoveAllObjects();
    ASSERT_TRUE(MainForm->SaveImageToFile(path.c_str(), false, false, false, false, false));
    EXPECT_FALSE(std::filesystem::exists(path + ".objects"));
    EXPECT_TRUE(std::filesystem::exists(GetTrashFolder().str() + "/files/shot.png.objects"));
    // Skipping the object file leaves one alone.
    ScratchDir::Write(path + ".objects", "kept");
    ASSERT_TRUE(MainForm->SaveImageToFile(path.c_str(), false, false, true, false, false));
    EXPECT_EQ(ScratchDir::Read(path + ".objects"), "kept");
}

TEST_F(SaveImage, TheCommentGoesIntoTheFile) {
    MainForm->SetFileMemoText("memo text");
    MainForm->ActiveRegion[0] = 1;
    MainForm->ActiveRegion[2] = 7;
    MainForm->ActiveRegion[3] = 4;
    const std::string path = dir_.File("c.jpg");
    ASSERT_TRUE(MainForm->SaveImageToFile(path.c_str(), false, false, false, false, false));
    TIEBitmap bitmap;
    TImageEnIO io(&bitmap);
    ASSERT_TRUE(io.LoadFromFile(path.c_str()));
    EXPECT_EQ(io.Params.EXIF_ImageDescription.str(), "memo text\r\n[PVM]actwin,1,0,7,4;");
    OptionsForm->CheckBoxDontSaveFileMetaInfo->SetChecked(true);
    ASSERT_TRUE(MainForm->SaveImageToFile(path.c_str(), false, false, false, false, false));
    ASSERT_TRUE(io.LoadFromFile(path.c_str()));
    EXPECT_EQ(io.Params.EXIF_ImageDescription.str(), "memo text");
}

// Any exception inside the write, of the class library (a full disk) or not, is reported and
// the editor comes back.
TEST_F(SaveImage, AThrowingWriteIsReportedAndLeavesTheEditorUsable) {
    for (bool classLibrary : {true, false}) {
        uitest::ScriptMessageBoxes({mrOk});
        const std::string path = dir_.File("fail.png");
        if (classLibrary) {
            FullDisk full;
            EXPECT_FALSE(MainForm->SaveImageToFile(path.c_str(), false, false, false, false, false));
        } else {
            // Raised inside the guard by the Save Copy As dialog.
            uitest::ScriptDialogs(
                {[](TCommonDialog*) -> bool { throw std::runtime_error("The codec ran out of memory"); }});
            EXPECT_FALSE(MainForm->SaveImageToFile("", true, false, false, false, false));
        }
        EXPECT_FALSE(MainForm->SavingImage);
        EXPECT_TRUE(Editor()->Enabled());
        EXPECT_TRUE(MainForm->LastSavedFile.IsEmpty());
        EXPECT_FALSE(std::filesystem::exists(path));
        ASSERT_FALSE(uitest::ShownMessageBoxes().empty());
        const std::string text = uitest::ShownMessageBoxes().back().Text.str();
        if (classLibrary)
            EXPECT_EQ(text.rfind("ERROR Saving file: ", 0), 0u) << text;
        else
            EXPECT_EQ(text, "ERROR Saving file: The codec ran out of memory");
    }
}

// A full disk: the message names the file and says the disk is full; nothing is left
// behind, and the disk has room again afterwards.
TEST_F(SaveImage, AFullDiskIsNamedInTheMessage) {
    const std::string folder = dir_.File("disk");
    std::filesystem::create_directory(folder);
    SmallDisk disk(folder, 64 * 1024);
    if (!disk.Mounted()) GTEST_SKIP() << "no tmpfs can be mounted here";
    disk.Fill(0);
    uitest::ScriptMessageBoxes({mrOk});
    const size_t shown = uitest::ShownMessageBoxes().size();
    const std::string path = folder + "/full.png";
    EXPECT_FALSE(MainForm->SaveImageToFile(path.c_str(), false, false, false, false, false));
    ASSERT_EQ(uitest::ShownMessageBoxes().size(), shown + 1);
    EXPECT_EQ(uitest::ShownMessageBoxes().back().Text.str(),
              "ERROR Saving file: Cannot write file \"" + path + "\". The disk is full.");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 1) << "only the filler";
}

// A picture near the memory's limit has no room for a flattened copy: with every request the
// size of the picture refused, a picture with objects and paint is written in every format
// that takes its rows a band at a time, the objects and paint in it.
TEST_F(SaveImage, APictureWithObjectsIsWrittenWithoutASecondPicture) {
    ShowImage(601, 401, 0x0000FF);
    const int box = AddBox(10, 100, 590, 300, clBlue);
    Editor()->SetObjBrushStyle(box, bsSolid);
    Editor()->SetObjBrushColor(box, clBlue);
    TIELayer* paint = AddPaintLayer();
    paint->Bitmap()->FillRect(0, 390, 600, 400, 0x00FF00);
    paint->Bitmap()->AlphaChannel()->FillRect(0, 390, 600, 400, 255);
    MainForm->RenderBandBytes = 64 * 1024;
    for (const char* name : {"big.png", "big.jpg", "big.tif", "big.bmp"}) {
        SCOPED_TRACE(name);
        const std::string path = dir_.File(name);
        {
            const TPictureMemoryBudget budget(400 * 1024);  // 720 KB of pixels do not fit
            ASSERT_TRUE(MainForm->SaveImageToFile(path.c_str(), false, false, true, false, false))
                << MainForm->SaveMemoryFailure;
        }
        TIEBitmap bitmap;
        TImageEnIO io(&bitmap);
        ASSERT_TRUE(io.LoadFromFile(path.c_str()));
        ASSERT_EQ(bitmap.Width(), 601);
        ASSERT_EQ(bitmap.Height(), 401);
        const TRGB inBox = bitmap.GetPixels(300, 200), painted = bitmap.GetPixels(300, 395), plain = bitmap.GetPixels(300, 50);
        EXPECT_NEAR(inBox.b, 255, 8);
        EXPECT_NEAR(inBox.r, 0, 8);
        EXPECT_NEAR(painted.g, 255, 8);
        EXPECT_NEAR(painted.r, 0, 8);
        EXPECT_NEAR(plain.r, 255, 8);
    }
    MainForm->RenderBandBytes = size_t(32) << 20;
}

// An edit of a picture whose save could not be had now (memory short) says so when it is
// made, once until the picture is saved; with memory enough nothing is said.
TEST_F(SaveImage, AnEditWhoseSaveCannotBeHadSaysSo) {
    ShowImage(601, 401, 0x0000FF);
    const auto& boxes = uitest::ShownMessageBoxes();
    const size_t before = boxes.size();
    {
        const TPictureMemoryBudget budget(64 * 1024);
        uitest::ScriptMessageBoxes({mrOk});
        MainForm->SetDirty(true);
        ASSERT_EQ(boxes.size(), before + 1);
        EXPECT_EQ(boxes.back().Text.str().rfind("Pictavo cannot save this picture of 601 x 401 pixels now", 0), 0u)
            << boxes.back().Text.str();
        MainForm->SetDirty(true);
        EXPECT_EQ(boxes.size(), before + 1) << "said once";
    }
    MainForm->SetDirty(false);
    MainForm->SetDirty(true);
    EXPECT_EQ(boxes.size(), before + 1);
}

// The copies the program keeps in its own Temp folder (the recovery copy, a capture that found
// no other place) and their object files are the user's alone from the start; a file saved
// elsewhere takes the ordinary rights.
TEST_F(SaveImage, CopiesInTheProgramsTempFolderAreTheUsersAlone) {
    AddBox(1, 1, 5, 5, clBlue);
    const std::string temp = dir_.File("Temp");
    std::filesystem::create_directory(temp);
    MainForm->TempFolder = temp.c_str();
    const mode_t mask = umask(022);
    for (const std::string& path : {temp + "/kept.png", dir_.File("saved.png")}) {
        ASSERT_TRUE(MainForm->SaveImageToFile(path.c_str(), false, false, false, false, false));
        const mode_t expected = path.rfind(temp, 0) == 0 ? 0600 : 0644;
        for (const std::string& file : {path, path + ".objects"}) {
            struct stat st {};
            ASSERT_EQ(stat(file.c_str(), &st), 0) << file;
            EXPECT_EQ(st.st_mode & 0777, expected) << file;
        }
    }
    umask(mask);
}

TEST_F(SaveImage, NoImageIsReportedAndNothingWritten) {
    ShowImage(1, 1, 0);
    uitest::ScriptMessageBoxes({mrOk});
    const std::string path = dir_.File("none.png");
    EXPECT_FALSE(MainForm->SaveImageToFile(path.c_str(), false, false, false, false, false));
    EXPECT_FALSE(std::filesystem::exists(path));
    ASSERT_FALSE(uitest::ShownMessageBoxes().empty());
    EXPECT_EQ(uitest::ShownMessageBoxes().back().Text.str().rfind("There is no image to save.", 0), 0u);
}

}  // namespace
