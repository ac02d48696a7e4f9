// The clip-art and frame browsers on temporary folders with tiny pictures: the file filter,
// the folder list and the remembered folder, placing and replacing clip-art, frames with
// their companion masks, masks alone, the background object, deleting and dropping files
// in the clip-art grid, and unreadable frames and masks.
#include "editor/tests/EditorFixture.h"

#include "app/OptionsForm.h"
#include "editor/ClipartBrowser.h"
#include "platform/desktop/VirtualKeys.h"
#include "platform/desktop/fake/FakeDesktop.h"
#include "platform/imaging/ImageEnIO.h"
#include "platform/imaging/ImageEnMView.h"
#include "platform/imaging/ImageEnProc.h"
#include "platform/system/FileUri.h"
#include "platform/system/Trash.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Edit.h"
#include "platform/ui/StatusBar.h"
#include "platform/ui/StatusPanel.h"
#include "platform/ui/StatusPanels.h"
#include "platform/ui/testing/GuiTest.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;

namespace {

class ClipartFrames : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        StartWithEmptyUndo();
        ShowImage(100, 80, 0xFFFFFF);
        MainForm->BackgroundObjectIndex = -1;
    }
    void TearDown() override {
        MainForm->BackgroundObjectIndex = -1;
        MainForm->TransparencyEffectPending = false;
        MainForm->LastManualClipartDir = "";
        EditorTest::TearDown();
    }
    TImageEnProc* Proc() { return Editor()->Proc(); }

    // A picture file: colour (0x00BBGGRR) everywhere, centre (when not -1) in its middle third.
    AnsiString Picture(const std::string& relative, int width, int height, int32_t colour, int32_t centre = -1,
                       TIOFileType type = ioPNG) {
        const fs::path path = fs::path(dir_.File(relative));
        fs::create_directories(path.parent_path());
        TImageEnIO io;
        TIEBitmap* b = io.IEBitmap();
        b->Allocate(width, height);
        b->Fill(colour);
        if (centre != -1) b->FillRect(width / 3, height / 3, 2 * width / 3, 2 * height / 3, centre);
        io.SaveToFileFormat(path.string().c_str(), type);
        return path.string().c_str();
    }
    TRect ObjRect(int hobj) {
        TRect r;
        Editor()->GetObjRect(hobj, r);
        return r;
    }
};

TEST(ClipartFiles, TheExtensionTestIsASubstringTestInLowerCase) {
    const std::pair<const char*, bool> cases[] = {
        {"/c/A.PNG", true}, {"/c/b.tif", true}, {"/c/c.jp", true}, {"/c/d.ico", true}, {"/c/e.maskpng", false},
        {"/c/f.txt", false}, {"/c/no extension", true}, {"/c/g.jpeg", false},
    };
    for (auto [path, shown] : cases) EXPECT_EQ(IsClipartImageFile(path), shown) << path;
}

// The folder list holds the roots and their sub-folders; the folder chosen by hand last time
// is chosen again, and its grid shows its pictures only.
TEST_F(ClipartFrames, TheFolderListRemembersTheLastManualChoice) {
    const std::string user = dir_.File("own");
    OptionsForm->UserClipartDirEdit->SetText(user.c_str());
    Picture("own/arrows/a.png", 8, 8, 0x0000FF);
    Picture("own/arrows/B.PNG", 8, 8, 0x0000FF);
    Picture("own/arrows/notes.txt", 8, 8, 0x0000FF);
    Picture("own/top.png", 8, 8, 0x0000FF);
    MainForm->ButtonRescanClipartDirsClick(nullptr);
    TStrings* items = MainForm->ComboBox_ClipartDir->Items();
    EXPECT_GE(items->IndexOf("own"), 0);
    EXPECT_GE(items->IndexOf("own/arrows"), 0);
    EXPECT_GE(items->IndexOf("MyClipart"), 0);
    EXPECT_TRUE(MainForm->ClipartListLoaded);
    EXPECT_EQ(MainForm->ComboBox_ClipartDir->ItemIndex(), 0);

    MainForm->ComboBox_ClipartDir->SetItemIndex(items->IndexOf("own/arrows"));
    MainForm->ComboBox_ClipartDirChange(nullptr);
    EXPECT_EQ(MainForm->LastManualClipartDir, "own/arrows");
    EXPECT_EQ(MainForm->ImageEnMViewClipart->ImageCount(), 2) << "a.png and B.PNG";
    EXPECT_EQ(MainForm->ImageEnMViewClipart->SelectedImage(), -1);

    MainForm->ComboBox_ClipartDir->SetItemIndex(0);
    MainForm->ButtonRescanClipartDirsClick(nullptr);
    EXPECT_EQ(MainForm->ComboBox_ClipartDir->Text(), "own/arrows");
    EXPECT_EQ(MainForm->ClipartFolder, AnsiString((user + "/arrows/").c_str()));
    OptionsForm->UserClipartDirEdit->SetText("");
}

// The frame tool shows the frames page: a link out of the user's frame folder (here to "/")
// adds no folder to the list, takes no time, and the status line names it once the tool shows.
TEST_F(ClipartFrames, ALinkOutOfTheFrameFolderIsLeftAloneAndSaid) {
    const std::string own = (MainForm->ConfigFolder + "MyFrames").str();
    fs::create_directories(own + "/frames");
    fs::create_directory_symlink("/", own + "/everything");
    ClickTool("TBItem_FrameObject");
    uitest::ProcessEvents();
    ASSERT_TRUE(MainForm->FrameListLoaded);
    TStrings* items = MainForm->ComboBox_FrameDir->Items();
    EXPECT_GE(items->IndexOf("MyFrames/frames"), 0);
    for (int i = 0; i < items->Count(); ++i)
        EXPECT_EQ(items->Strings(i).str().find("everything"), std::string::npos) << items->Strings(i).str();
    EXPECT_EQ(MainForm->StatusBar->Panels()->Items(0)->Text().str(),
              "The link \"" + own + "/everything\" leads out of the folder, to \"/\" (a folder that holds the "
              "folder itself); it was not followed.");
    fs::remove_all(own);
}

// Placed at a corner near the right and bottom edges it is pulled back to end at them; past
// the left and top it is held at 0. It is selected in the select tool with its file's name.
TEST_F(ClipartFrames, InsertedClipartStaysInsideTheImage) {
    const AnsiString file = Picture("clip/c.png", 20, 10, 0x00FF00);
    MainForm->InsertClipartObject(file, 95, 75, false);
    ASSERT_EQ(Editor()->ObjectsCount(), 1);
    const int hobj = Editor()->GetObjFromIndex(0);
    EXPECT_EQ(Editor()->GetObjLeft(hobj), 80);
    EXPECT_EQ(Editor()->GetObjTop(hobj), 70);
    EXPECT_EQ(Editor()->GetObjWidth(hobj), 20);
    EXPECT_EQ(Editor()->GetObjName(hobj), file);
    EXPECT_TRUE(Editor()->IsSelObject(hobj));
    EXPECT_EQ(MainForm->CurrentTool, 1);
    EXPECT_EQ(Proc()->UndoCaptions(0), "Object Manipulation - bitmap");

    MainForm->InsertClipartObject(file, 3, 2, true);
    const int centred = Editor()->GetObjFromIndex(1);
    EXPECT_EQ(Editor()->GetObjLeft(centred), 0);
    EXPECT_EQ(Editor()->GetObjTop(centred), 0);
    MainForm->LeaveObjectMode();
}

TEST_F(ClipartFrames, ADoubleClickReplacesTheSelectedClipart) {
    const AnsiString first = Picture("clip/first.png", 20, 10, 0x00FF00);
    const AnsiString second = Picture("clip/second.png", 6, 4, 0xFF0000);
    MainForm->InsertClipartObject(first, 10, 10, false);
    MainForm->ImageEnMViewClipart->Clear();
    MainForm->ImageEnMViewClipart->AppendImageFile(second);
    MainForm->ImageEnMViewClipart->SetSelectedImage(0);
    MainForm->ImageEnMViewClipartDblClick(nullptr);
    ASSERT_EQ(Editor()->ObjectsCount(), 1) << "replaced, not added";
    const int hobj = Editor()->GetObjFromIndex(0);
    EXPECT_EQ(Editor()->GetObjName(hobj), second);
    EXPECT_EQ(Editor()->GetObjBitmap(hobj)->Width(), 6);

    Editor()->UnSelAllObjects();
    MainForm->ImageEnMViewClipartDblClick(nullptr);
    EXPECT_EQ(Editor()->ObjectsCount(), 2) << "without a selected clip-art it is added";
    MainForm->LeaveObjectMode();
}

// A frame covers the image as the one background object; its companion mask cuts the
// image's alpha and the frame's; a second frame replaces the first.
TEST_F(ClipartFrames, AFrameWithItsMaskCutsBothAlphas) {
    const AnsiString frame = Picture("Frames/frames/f.png", 40, 40, 0x0000FF);
    Picture("Frames/frames/f.png.maskpng", 30, 30, 0xFFFFFF, 0x000000);
    MainForm->ApplyFrame(frame);
    ASSERT_TRUE(MainForm->BackgroundObjectExists());
    const int bg = MainForm->BackgroundObjectIndex;
    EXPECT_EQ(Editor()->GetObjName(bg), "_background");
    EXPECT_EQ(Editor()->GetObjText(bg), frame);
    EXPECT_EQ(Editor()->GetObjWidth(bg), 100);
    EXPECT_EQ(Editor()->GetObjHeight(bg), 80);
    EXPECT_EQ(Editor()->GetObjStyle(bg), TIEVStyle{ievsVisible});
    EXPECT_EQ(Image()->GetAlpha(50, 40), 0) << "the mask's black centre";
    EXPECT_EQ(Image()->GetAlpha(2, 2), 255);
    EXPECT_EQ(Editor()->GetObjBitmap(bg)->GetAlpha(20, 20), 0) << "the frame's own alpha";
    EXPECT_EQ(Editor()->GetObjBitmap(bg)->GetAlpha(1, 1), 255);
    EXPECT_TRUE(MainForm->TransparencyEffectPending);
    EXPECT_TRUE(MainForm->CheckBackgroundObject());

    MainForm->ApplyFrame(frame);
    EXPECT_EQ(Editor()->ObjectsCount(), 1) << "the first frame is gone";
    MainForm->ButtonClearFrameClick(nullptr);
    EXPECT_EQ(Editor()->ObjectsCount(), 0);
    EXPECT_EQ(MainForm->BackgroundObjectIndex, -1);
    EXPECT_EQ(Proc()->UndoCaptions(0), "Object Deletion");
}

TEST_F(ClipartFrames, ABlackCentredMaskMakesTheCentreTransparent) {
    const AnsiString mask = Picture("Frames/masks/m.png", 9, 9, 0xFFFFFF, 0x000000);
    MainForm->ImageEnMViewFrames->Clear();
    MainForm->ImageEnMViewFrames->AppendImageFile(mask);
    MainForm->ImageEnMViewFrames->SetSelectedImage(0);
    MainForm->ImageEnMViewFramesDblClick(nullptr);
    EXPECT_EQ(Image()->GetAlpha(50, 40), 0);
    EXPECT_EQ(Image()->GetAlpha(1, 1), 255);
    EXPECT_EQ(Proc()->UndoCaptions(0), "Frame Mask Object");
    EXPECT_EQ(Editor()->ObjectsCount(), 0);
    MainForm->ButtonClearMaskClick(nullptr);
    EXPECT_EQ(Image()->GetAlpha(50, 40), 255);
}

// Outside a "frames" or "masks" folder a double-click does nothing; unreadable files stop
// after their step (a mask leaves the image opaque).
TEST_F(ClipartFrames, WrongPlacesAndUnreadableFilesChangeNothingMore) {
    const AnsiString loose = Picture("MyFrames/loose.png", 9, 9, 0x000000);
    MainForm->ImageEnMViewFrames->Clear();
    MainForm->ImageEnMViewFrames->AppendImageFile(loose);
    MainForm->ImageEnMViewFrames->SetSelectedImage(0);
    MainForm->ImageEnMViewFramesDblClick(nullptr);
    EXPECT_EQ(Proc()->UndoCount(), 0);
    EXPECT_EQ(Editor()->ObjectsCount(), 0);

    const std::string broken = dir_.File("Frames/frames/broken.afx");
    ScratchDir::Write(broken, "not a picture");
    MainForm->ApplyFrame(broken.c_str());
    EXPECT_EQ(Proc()->UndoCaptions(0), "Object Manipulation - background frame");
    EXPECT_EQ(Editor()->ObjectsCount(), 0);

    Image()->AlphaChannel()->Fill(7);
    MainForm->ApplyPictureMask(broken.c_str(), nullptr);
    EXPECT_EQ(Proc()->UndoCaptions(0), "Frame Mask Object");
    EXPECT_EQ(Image()->GetAlpha(5, 5), 255);
}

TEST_F(ClipartFrames, TheBackgroundObjectIsFoundByNameOrShape) {
    const int box = AddBox(0, 0, 99, 79, clRed);
    const int frame = Editor()->AddNewObject(iekBITMAP, TRect(0, 0, 99, 79), clRed);
    Editor()->SetObjText(frame, "/frames/a.png");
    EXPECT_TRUE(MainForm->CheckBackgroundObject());
    EXPECT_EQ(MainForm->BackgroundObjectIndex, frame);
    Editor()->SetObjLeft(frame, 1);
    EXPECT_FALSE(MainForm->CheckBackgroundObject()) << "no longer covers the image";
    EXPECT_EQ(MainForm->BackgroundObjectIndex, -1);

    Editor()->SetObjName(box, "background");
    MainForm->FindBackgroundObject();
    EXPECT_EQ(MainForm->BackgroundObjectIndex, box);
}

// Delete asks; the file goes to the trash unless Shift alone is held.
TEST_F(ClipartFrames, DeletingAClipartFileUsesTheTrashUnlessShiftIsHeld) {
    for (bool shift : {false, true}) {
        SCOPED_TRACE(shift ? "Shift" : "plain");
        const AnsiString file = Picture(shift ? "del/shifted.png" : "del/plain.png", 4, 4, 0);
        const fs::path trashed = fs::path(GetTrashFolder().str()) / "files" / fs::path(file.str()).filename();
        fs::remove(trashed);
        MainForm->ClipartFolder = AnsiString(dir_.File("del/").c_str());
        MainForm->ImageEnMViewClipart->Clear();
        MainForm->ImageEnMViewClipart->AppendImageFile(file);
        MainForm->ImageEnMViewClipart->SetSelectedImage(0);
        fake_->HoldKey(desktop::VK_SHIFT, shift);
        uitest::ScriptMessageBoxes({IDYES});
        Word key = desktop::VK_DELETE;
        MainForm->ImageEnMViewClipartKeyDown(nullptr, key, shift ? TShiftState{ssShift} : TShiftState{});
        fake_->HoldKey(desktop::VK_SHIFT, false);
        ASSERT_FALSE(uitest::ShownMessageBoxes().empty());
        EXPECT_EQ(uitest::ShownMessageBoxes().back().Text,
                  "Are you sure you want to permanently delete this clipart image file?");
        EXPECT_FALSE(fs::exists(file.str()));
        EXPECT_EQ(fs::exists(trashed), !shift);
    }
}

// A dropped file is copied into the shown folder under its name and never replaces one.
TEST_F(ClipartFrames, ADroppedFileIsCopiedWithoutReplacing) {
    const AnsiString outside = Picture("elsewhere/new.png", 4, 4, 0x00FF00);
    const AnsiString taken = Picture("elsewhere/taken.png", 4, 4, 0x00FF00);
    const AnsiString existing = Picture("drop/taken.png", 7, 7, 0x0000FF);
    MainForm->ClipartFolder = AnsiString(dir_.File("drop/").c_str());
    ASSERT_TRUE(uitest::DropUris(MainForm->ImageEnMViewClipart, {FileUriFromPath(outside), FileUriFromPath(taken)}));
    EXPECT_TRUE(fs::exists(dir_.File("drop/new.png")));
    TImageEnIO io;
    ASSERT_TRUE(io.LoadFromFile(existing));
    EXPECT_EQ(io.IEBitmap()->Width(), 7) << "the file already there is kept";
    EXPECT_EQ(MainForm->ImageEnMViewClipart->ImageCount(), 2) << "the grid shows the folder again";
}

TEST_F(ClipartFrames, TheFirstClipartToolGivesATipOnce) {
    OptionsForm->CheckBoxFirstClipart->SetChecked(true);
    MainForm->ShowFirstClipartTip();
    EXPECT_FALSE(OptionsForm->CheckBoxFirstClipart->Checked());
}

}  // namespace
