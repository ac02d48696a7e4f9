// Files and folders dropped on the editor view, through the view's drop target or the
// dropper itself: the question (asked once per drop), each answer on real files, a browser's
// temporary file that vanishes at once, the program's own drags, the pointer after the
// question, and a file that is gone.
#include "app/OptionsForm.h"
#include "files/tests/ShotsFolderFixture.h"
#include "platform/imaging/ImageEnIO.h"
#include "platform/imaging/OpenImageEnDialog.h"
#include "platform/system/FileUri.h"
#include "platform/ui/Button.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/DropFileSource.h"
#include "platform/ui/JamShellList.h"
#include "platform/ui/testing/DialogScript.h"
#include "platform/ui/testing/GuiTest.h"
#include "util/ui/Dropper.h"
#include "util/ui/UserDlg.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

class DroppedFiles : public ShotsFolderTest {
protected:
    void SetUp() override {
        ShotsFolderTest::SetUp();
        StartWithEmptyUndo();
        ShowImage(200, 150, 0xFFFFFF);
        outside_ = dir_.Path() + "/outside/";
        browser_ = dir_.Path() + "/browser/";
        fs::create_directories(outside_);
        fs::create_directories(browser_);
        fs::create_directories(MainForm->ConfigFolder.str());
        // The sandbox lies below /tmp: only this folder is a browser's.
        MainForm->DropTemporaryRoots = {browser_.c_str()};
        MainForm->DropTemporaryMarkers = {};
    }
    void TearDown() override {
        MainForm->LeaveObjectMode();
        ShotsFolderTest::TearDown();
    }
    // A small picture the loader can read.
    static std::string Picture(const std::string& path, int size = 10) {
        TImageEnIO io;
        io.IEBitmap()->Allocate(size, size);
        io.IEBitmap()->Fill(0x00FF00);
        io.SaveToFileFormat(path.c_str(), ioPNG);
        return path;
    }
    void OpenInEditor(const std::string& path) {
        Picture(path);
        MainForm->CurrentFile = path.c_str();
    }
    static void Drop(const std::vector<std::string>& paths) {
        std::vector<AnsiString> uris;
        for (const std::string& p : paths) uris.push_back(FileUriFromPath(p.c_str()));
        MainForm->FileDropperMain->DropFile(uris);
    }
    // The question, answered with button index after meanwhile ran; what it showed is kept.
    void Answer(int index, std::function<void()> meanwhile = {}) {
        uitest::WhenModal([this, index, meanwhile](TCustomForm* form) {
            TUserDlg* dlg = MainForm->UserDlgOther;
            std::string text = dlg->Message()->Text().str();  // one line each
            std::erase(text, '\r');
            if (!text.empty() && text.back() == '\n') text.pop_back();
            asked_.push_back(text);
            title_ = form->Caption().str();
            guarded_ = MainForm->ModalMessageShowing;
            buttons_.clear();
            for (int i = 0; i < dlg->Buttons()->Count(); ++i) buttons_.push_back(dlg->Buttons()->Strings(i).str());
            onRows_ = dlg->ButtonsOnRows();
            if (meanwhile) meanwhile();
            static_cast<TButton*>(form->FindComponent(("btn" + std::to_string(index)).c_str()))->Click();
        });
    }
    static std::string Read(const std::string& path) {
        std::ifstream in(path);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    std::string outside_, browser_;
    std::vector<std::string> asked_, buttons_;
    std::string title_;
    bool guarded_ = false, onRows_ = false;
};

TEST_F(DroppedFiles, AFolderBecomesTheScreenshotFolderWithoutAQuestion) {
    ASSERT_TRUE(uitest::DropUris(MainForm->ImageEnWin, {FileUriFromPath(outside_.c_str())}));
    EXPECT_EQ(MainForm->GetScreenshotPath().str(), outside_);
}

TEST_F(DroppedFiles, FiveFilesFromElsewhereAskOnceAndAllFollowTheAnswer) {
    std::vector<std::string> files;
    for (int i = 0; i < 5; ++i) files.push_back(Picture(outside_ + "f" + std::to_string(i) + ".png"));
    Answer(0);  // copy
    Drop(files);
    ASSERT_EQ(asked_.size(), 1u);
    EXPECT_EQ(asked_[0], "You have dropped a file onto the main Pictavo window:\n  " + files[0] +
                             "\n\nWhat would you like to do with it?");
    EXPECT_EQ(title_, "What do you want to do with dropped file?");
    EXPECT_TRUE(guarded_ && onRows_);
    EXPECT_FALSE(MainForm->ModalMessageShowing);
    EXPECT_EQ(buttons_, (std::vector<std::string>{
                            "&1 - Copy the file to the current Screenshot directory and switch to it",
                            "&2 - Move the file to the current Screenshot directory and switch to it",
                            "&3 - Switch to the directory of the dropped file and select it",
                            "&4 - Add the dropped file as an object on top of the current screenshot?",
                            "&5 - Combine images, putting one next to the other", "&6 - Cancel and do nothing"}));
    for (int i = 0; i < 5; ++i) {
        EXPECT_TRUE(fs::exists(shots_ + "f" + std::to_string(i) + ".png"));
        EXPECT_TRUE(fs::exists(files[size_t(i)])) << "copied, not moved";
    }
    EXPECT_EQ(MainForm->PendingFileAsGiven.str(), shots_ + "f4.png");
}

TEST_F(DroppedFiles, AmongOthersTheOpenFileIsSkippedAndTheNextAsks) {
    const std::string open = shots_ + "open.png";
    OpenInEditor(open);
    const std::string other = Picture(shots_ + "other.png");
    Answer(3);  // cancel
    Drop({open, other});
    ASSERT_EQ(asked_.size(), 1u);
    EXPECT_NE(asked_[0].find(other), std::string::npos);
    EXPECT_EQ(buttons_, (std::vector<std::string>{
                            "&1 - Switch to this image file",
                            "&2 - Add the dropped file as an object on top of the current screenshot",
                            "&3 - Combine images, putting one next to the other", "&4 - Cancel and do nothing"}));
    Answer(0);  // open
    Drop({other});
    EXPECT_EQ(MainForm->PendingFileAsGiven.str(), other);
    EXPECT_TRUE(MainForm->PendingFileForceLoad);
}

// The browser deletes its file while the question shows; the copy made at the drop becomes
// the object, and goes afterwards.
TEST_F(DroppedFiles, ABrowsersVanishedFileIsAddedFromItsCopy) {
    OpenInEditor(shots_ + "open.png");
    const std::string file = Picture(browser_ + "pic.png", 12);
    const std::string copy = MainForm->ConfigFolder.str() + "temp_dragdrop.png";
    bool copied = false;
    Answer(3, [&] {
        copied = fs::exists(copy);
        fs::remove(file);
    });  // add as object
    Drop({file});
    EXPECT_TRUE(copied);
    ASSERT_EQ(Editor()->ObjectsCount(), 1);
    EXPECT_EQ(Editor()->GetObjWidth(Editor()->GetObjFromIndex(0)), 12);
    EXPECT_FALSE(fs::exists(copy));
}

TEST_F(DroppedFiles, TheProgramsOwnDragBecomesAnObjectWithoutAQuestion) {
    EXPECT_EQ(MainForm->JamShellList->DragSource(), MainForm->DropFileSource) << "the browser drags through it too";
    const std::string file = Picture(shots_ + "own.png");
    TDragLoop previous = SetDragLoop([&](TDropFileSource*) {
        EXPECT_TRUE(uitest::DropUris(MainForm->ImageEnWin, {FileUriFromPath(file.c_str())}));
        return drDropCopy;
    });
    MainForm->DropFileSource->Files()->Clear();
    MainForm->DropFileSource->Files()->Add(file.c_str());
    MainForm->DropFileSource->Execute();
    EXPECT_EQ(Editor()->ObjectsCount(), 0) << "no file is open";
    OpenInEditor(shots_ + "open.png");
    MainForm->DropFileSource->Files()->Add(file.c_str());
    MainForm->DropFileSource->Execute();
    EXPECT_EQ(Editor()->ObjectsCount(), 1);
    SetDragLoop(previous);
}

TEST_F(DroppedFiles, AMoveTakesTheObjectFileAndACopyReplacesNothing) {
    Picture(outside_ + "m.png");
    std::ofstream(outside_ + "m.png.objects") << "m's objects";
    Answer(1);  // move
    Drop({outside_ + "m.png"});
    EXPECT_TRUE(fs::exists(shots_ + "m.png"));
    EXPECT_EQ(Read(shots_ + "m.png.objects"), "m's objects");
    EXPECT_FALSE(fs::exists(outside_ + "m.png") || fs::exists(outside_ + "m.png.objects"));
    EXPECT_EQ(MainForm->PendingFileAsGiven.str(), shots_ + "m.png");

    std::ofstream(shots_ + "x.png") << "mine";
    std::ofstream(outside_ + "x.png") << "theirs";
    Answer(0);  // copy
    Drop({outside_ + "x.png"});
    EXPECT_EQ(Read(shots_ + "x.png"), "mine");
    EXPECT_EQ(Read(shots_ + "copy 1 of x.png"), "theirs");
}

// The object lands under the point of the drop, though the pointer went to the question.
TEST_F(DroppedFiles, AddingAsAnObjectPutsThePointerBackFirst) {
    OpenInEditor(shots_ + "open.png");
    const std::string file = Picture(outside_ + "obj.png", 10);
    const TPoint client(MainForm->ImageEnWin->OffsetX() + 60, MainForm->ImageEnWin->OffsetY() + 40);
    const TPoint dropAt = MainForm->ImageEnWin->ClientToScreen(client);
    int x = 0, y = 0;
    EXPECT_TRUE(MainForm->ScreenToBitmapClamped(client.x, client.y, x, y));
    fake_->SetCursorPos(dropAt);
    Answer(3, [&] { fake_->SetCursorPos(TPoint(5, 5)); });
    Drop({file});
    TPoint now;
    fake_->GetCursorPos(now);
    EXPECT_EQ(now, dropAt);
    ASSERT_EQ(Editor()->ObjectsCount(), 1);
    const int hobj = Editor()->GetObjFromIndex(0);
    EXPECT_EQ(Editor()->GetObjLeft(hobj), x - 5);
    EXPECT_EQ(Editor()->GetObjTop(hobj), y - 5);
}

TEST_F(DroppedFiles, AFileThatIsGoneIsReportedOnce) {
    const std::string gone = outside_ + "gone.png";
    const int beeps = BeepCount();
    uitest::ScriptMessageBoxes({mrOk});
    const size_t boxes = uitest::ShownMessageBoxes().size();
    Drop({gone});
    ASSERT_EQ(uitest::ShownMessageBoxes().size(), boxes + 1);
    EXPECT_EQ(uitest::ShownMessageBoxes().back().Text.str().rfind("The file you have dropped onto the window (" + gone +
                                                                  ") could not be found.\r\n\r\n",
                                                                  0),
              0u);
    EXPECT_EQ(BeepCount(), beeps + 1);
}

// "Add image file as object..": the chosen file's corner at the image's shown corner.
TEST_F(DroppedFiles, TheMenuAddsAChosenFileAtTheShownCorner) {
    const std::string file = Picture(outside_ + "chosen.png", 8);
    AnsiString title;
    uitest::ScriptDialogs({[&](TCommonDialog* d) {
        auto* dialog = static_cast<TOpenImageEnDialog*>(d);
        title = dialog->Title();
        dialog->SetFileName(file.c_str());
        return true;
    }});
    MainForm->TBItemAddImageFileClick(nullptr);
    EXPECT_EQ(title, "Select Image File to Add to Screenshot");
    ASSERT_EQ(Editor()->ObjectsCount(), 1);
    const int hobj = Editor()->GetObjFromIndex(0);
    EXPECT_EQ(Editor()->GetObjLeft(hobj), 0);
    EXPECT_EQ(Editor()->GetObjTop(hobj), 0);
    EXPECT_EQ(Editor()->GetObjName(hobj).str(), file);
}

}  // namespace
