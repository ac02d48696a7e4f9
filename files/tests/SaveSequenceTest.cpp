// The save gate on real files: each caller's row, renames that carry the object file, typed
// extensions, the save options and the question (answered without showing it), video
// documents, preserved dates, and failures that leave every file as it was.
#include "app/OptionsForm.h"
#include "editor/SaveOverwriteForm.h"
#include "editor/tests/EditorFixture.h"
#include "files/SaveCallers.h"
#include "files/tests/FullDisk.h"
#include "platform/graphics/PictureMemory.h"
#include "platform/imaging/ImageEnIO.h"
#include "platform/imaging/ImageEnProc.h"
#include "platform/system/FileTime.h"
#include "platform/system/Trash.h"
#include "platform/ui/AcCheckBox.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Memo.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/StatusBar.h"
#include "platform/ui/testing/GuiTest.h"
#include "util/Hxutils.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

namespace {

namespace fs = std::filesystem;

constexpr TRGB kRedPixel{0, 0, 255}, kLimePixel{0, 255, 0};  // blue, green, red
enum { kAsk = 0, kAutoSave = 1, kRenameEachSave = 2 };
enum { kAbandon = 0, kCancel = 1, kNewVersion = 2, kOverwrite = 3 };

class SaveSequence : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        MainForm->SaveGateStandIn = nullptr;
        SaveOverwriteForm->AnswerWithoutShowing = kCancel;
        OptionsForm->SaveRadioGroup->SetItemIndex(kAutoSave);
        folder_ = dir_.Path() + "/";
        MainForm->CurrentFolder = folder_.c_str();
        ShowImage(12, 8, 0x0000FF);
    }
    std::string F(const std::string& name) const { return folder_ + name; }
    // name.ext written by the writer (with an object file when asked) and open, unchanged.
    std::string Open(const std::string& name, const std::string& ext, bool objects = false) {
        if (objects) AddBox(1, 1, 5, 5, clBlue);
        const std::string path = F(name + "." + ext);
        EXPECT_TRUE(MainForm->SaveImageToFile(path.c_str(), false, false, false, false, false));
        MainForm->CurrentFile = path.c_str();
        MainForm->CurrentExt = ext.c_str();
        MainForm->SetNameEditText(name.c_str());
        MainForm->SetDirty(false);
        HX_GetFileWriteTime(path, MainForm->CurrentFileTime);
        return path;
    }
    // The open file as if it had been written an hour earlier, and opened with that time.
    void Backdate(const std::string& path) {
        fs::last_write_time(path, fs::last_write_time(path) - std::chrono::hours(1));
        HX_GetFileWriteTime(path, MainForm->CurrentFileTime);
    }
    // A capture not yet written, named in NameEdit.
    void NewCapture(const std::string& name) {
        MainForm->CurrentFile = "";
        MainForm->CurrentExt = "png";
        MainForm->SetNameEditText(name.c_str());
        MainForm->SetDirty(true);
    }
    bool Save(const TSaveCallerRow& row) { return MainForm->ConditionallySaveCurrentFile(row); }
    static bool InTrash(const std::string& name) { return fs::exists(GetTrashFolder().str() + "/files/" + name); }
    static TRGB PixelOf(const std::string& path, int x, int y) {
        TIEBitmap bitmap;
        TImageEnIO io(&bitmap);
        EXPECT_TRUE(io.LoadFromFile(path.c_str())) << path;
        return bitmap.GetPixels(x, y);
    }
    int Asked() const { return SaveOverwriteForm->Executions; }

    std::string folder_;
};

// Every caller's row against an open, modified file saved without a question, and against a
// file that only waits to be saved (PendingSave alone).
TEST_F(SaveSequence, EachCallersRow) {
    for (const TSaveCallerRow& row : savecallers::kRows) {
        SCOPED_TRACE(row.Caller);
        fs::remove_all(dir_.Path());
        fs::create_directories(dir_.Path());
        ShowImage(12, 8, 0x0000FF);
        const int box = AddBox(0, 0, 11, 7, clLime);
        Editor()->SetObjBrushColor(box, clLime);
        Editor()->SetObjBrushStyle(box, bsSolid);
        const std::string shot = Open("shot", "png");
        MainForm->SetDirty(true);
        ASSERT_TRUE(Save(row));
        const std::string written = row.ForceNewName ? F("shot_ver001.png") : shot;
        ASSERT_TRUE(fs::exists(written));
        EXPECT_EQ(PixelOf(written, 6, 4), row.PlainImage ? kRedPixel : kLimePixel);
        EXPECT_TRUE(fs::exists(written + ".objects"));
        EXPECT_EQ(MainForm->CurrentFile.str(), row.AdoptSavedFile ? written : shot);
        EXPECT_FALSE(MainForm->Modified || MainForm->PendingSave);
        EXPECT_TRUE(MainForm->BrowserSelectLoads);

        // Waiting only: saved by the rows that count it, as an explicit save.
        OptionsForm->SaveRadioGroup->SetItemIndex(kRenameEachSave);
        MainForm->CurrentFile = shot.c_str();
        MainForm->Modified = false;
        MainForm->PendingSave = true;
        Backdate(shot);
        const auto backdated = fs::last_write_time(shot);
        ASSERT_TRUE(Save(row));
        EXPECT_EQ(fs::last_write_time(shot) != backdated, row.CountPendingSave && !row.ForceNewName);
        EXPECT_EQ(MainForm->PendingSave, !row.CountPendingSave);
        OptionsForm->SaveRadioGroup->SetItemIndex(kAutoSave);
    }
    EXPECT_EQ(Asked(), 0);
}

// An open file whose own name a new name could not have (a character new names may not
// hold, blanks at its ends, more than the length new names get) is saved under that name,
// again and again, not as a cleaned copy beside it.
TEST_F(SaveSequence, AnOpenFileKeepsANameThatNewNamesCouldNotHave) {
    const std::string longName(220, 'x');
    for (const std::string name : {"new\nline", "a:b", " padded ", "tab\there", longName.c_str()}) {
        SCOPED_TRACE(name);
        fs::remove_all(dir_.Path());
        fs::create_directories(dir_.Path());
        ShowImage(12, 8, 0x0000FF);
        const std::string own = Open(name, "png", true);
        for (int round = 0; round < 2; ++round) {
            Image()->Fill(round == 0 ? 0x00FF00 : 0x0000FF);
            MainForm->SetDirty(true);
            ASSERT_TRUE(Save(savecallers::SaveChangesNow));
            EXPECT_EQ(PixelOf(own, 0, 0), round == 0 ? kLimePixel : kRedPixel) << round;
            EXPECT_TRUE(fs::exists(own + ".objects"));
            EXPECT_EQ(size_t(std::distance(fs::directory_iterator(dir_.Path()), fs::directory_iterator())), 2u)
                << "nothing written beside it";
            EXPECT_EQ(MainForm->CurrentFile.str(), own);
            EXPECT_EQ(MainForm->NameEdit->Text().str(), name);
        }
    }
}

// A name changed in NameEdit alone moves the image (the same bytes) and its object file;
// an object file left at the new name by an earlier fault goes to the trash first.
TEST_F(SaveSequence, ANameOnlyChangeRenames) {
    const std::string old = Open("before", "png", true);
    const std::string image = ScratchDir::Read(old), objects = ScratchDir::Read(old + ".objects");
    ScratchDir::Write(F("after.png.objects"), "left by a fault");
    MainForm->SetDirty(true);
    MainForm->NameOnlyChange = true;
    MainForm->SetNameEditText("after");
    ASSERT_TRUE(Save(savecallers::FinishOpenFile));
    EXPECT_FALSE(fs::exists(old));
    EXPECT_FALSE(fs::exists(old + ".objects"));
    EXPECT_EQ(ScratchDir::Read(F("after.png")), image);
    EXPECT_EQ(ScratchDir::Read(F("after.png.objects")), objects);
    EXPECT_TRUE(InTrash("after.png.objects"));
    EXPECT_EQ(MainForm->CurrentFile.str(), F("after.png"));
    EXPECT_FALSE(MainForm->Modified);
}

// The object file's move fails (a folder holds its name): the image goes back, nothing is
// lost, and the save reports its failure.
TEST_F(SaveSequence, AFailedObjectFileMovePutsTheImageBack) {
    const std::string old = Open("kept", "png", true);
    fs::create_directory(F("moved.png.objects"));
    MainForm->SetDirty(true);
    MainForm->NameOnlyChange = true;
    MainForm->SetNameEditText("moved");
    uitest::ScriptMessageBoxes({mrOk});
    EXPECT_FALSE(Save(savecallers::FinishOpenFile));
    EXPECT_TRUE(fs::exists(old));
    EXPECT_TRUE(fs::exists(old + ".objects"));
    EXPECT_FALSE(fs::exists(F("moved.png")));
    EXPECT_EQ(MainForm->CurrentFile.str(), old);
    EXPECT_TRUE(MainForm->Modified);
    ASSERT_EQ(uitest::ShownMessageBoxes().size(), 1u);
    EXPECT_EQ(uitest::ShownMessageBoxes()[0].Caption.str(), "PICTAVO - ERROR SAVING FILE");
}

// "jpg" typed over a PNG writes a JPEG; the PNG and its object file stay, or with the
// option go to the trash once the JPEG is complete.
TEST_F(SaveSequence, ATypedExtensionWritesTheNewType) {
    for (bool alwaysRenames : {false, true}) {
        SCOPED_TRACE(alwaysRenames);
        const std::string name = alwaysRenames ? "typed2" : "typed1";
        OptionsForm->CheckBoxChangeFilenameAlwaysRenames->SetChecked(alwaysRenames);
        const std::string png = Open(name, "png", true);
        MainForm->SetDirty(true);
        MainForm->SetNameEditText((name + ".JPG").c_str());
        ASSERT_TRUE(Save(savecallers::FinishOpenFile));
        EXPECT_EQ(TImageEnIO::FindFileFormat(F(name + ".jpg").c_str()), ioJPEG);
        EXPECT_TRUE(fs::exists(F(name + ".jpg.objects")));
        EXPECT_EQ(MainForm->NameEdit->Text().str(), name);
        EXPECT_EQ(MainForm->CurrentFile.str(), F(name + ".jpg"));
        EXPECT_EQ(fs::exists(png), !alwaysRenames);
        EXPECT_EQ(fs::exists(png + ".objects"), !alwaysRenames);
        EXPECT_EQ(InTrash(name + ".png"), alwaysRenames);
        EXPECT_EQ(InTrash(name + ".png.objects"), alwaysRenames);
    }
}

// "Rename each save" writes a version beside the open file unless the save is explicit;
// "Auto save" never asks; a forced quit takes a new version without asking.
TEST_F(SaveSequence, TheSaveOptionChoosesTheTarget) {
    struct Case {
        const char* name;
        int option;
        bool explicitSave, forcedQuit;
        const char* written;
        int asked;
    } cases[] = {
        {"rename each save", kRenameEachSave, false, false, "shot_ver001.png", 0},
        {"rename each save, explicit", kRenameEachSave, true, false, "shot.png", 0},
        {"auto save", kAutoSave, false, false, "shot.png", 0},
        {"ask during a forced quit", kAsk, false, true, "shot_ver001.png", 0},
        {"ask, overwrite", kAsk, false, false, "shot.png", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir_.Path());
        fs::create_directories(dir_.Path());
        const std::string shot = Open("shot", "png");
        Backdate(shot);
        const auto old = fs::last_write_time(shot);
        OptionsForm->SaveRadioGroup->SetItemIndex(c.option);
        MainForm->ForcedQuit = c.forcedQuit;
        SaveOverwriteForm->AnswerWithoutShowing = kOverwrite;
        SaveOverwriteForm->Executions = 0;
        MainForm->SetDirty(true);
        ASSERT_TRUE(Save(c.explicitSave ? savecallers::SaveChangesNow : savecallers::FinishOpenFile));
        MainForm->ForcedQuit = false;
        EXPECT_EQ(Asked(), c.asked);
        EXPECT_EQ(MainForm->CurrentFile.str(), F(c.written));
        EXPECT_EQ(fs::last_write_time(shot) == old, std::string(c.written) != "shot.png");
        if (c.asked) {
            EXPECT_EQ(SaveOverwriteForm->SaveOverwriteMemo->Text().str(), "Save changes to 'shot' ? \r\n\r\n" + shot);
        }
    }
}

// Abandon clears the marks and goes on; cancel stops; neither writes. A new version chosen
// in the question keeps the old file.
TEST_F(SaveSequence, TheAnswersOfTheQuestion) {
    OptionsForm->SaveRadioGroup->SetItemIndex(kAsk);
    const std::string shot = Open("shot", "png");
    const std::string bytes = ScratchDir::Read(shot);
    ShowImage(12, 8, 0x00FF00);
    for (int answer : {kCancel, kAbandon}) {
        MainForm->SetDirty(true);
        SaveOverwriteForm->AnswerWithoutShowing = answer;
        EXPECT_EQ(Save(savecallers::LoadAnotherFile), answer == kAbandon);
        EXPECT_EQ(MainForm->Modified, answer == kCancel);
        EXPECT_TRUE(MainForm->BrowserSelectLoads);
        EXPECT_EQ(ScratchDir::Read(shot), bytes);
    }
    MainForm->SetDirty(true);
    SaveOverwriteForm->AnswerWithoutShowing = kNewVersion;
    ASSERT_TRUE(Save(savecallers::LoadAnotherFile));
    EXPECT_EQ(ScratchDir::Read(shot), bytes);
    EXPECT_EQ(PixelOf(F("shot_ver001.png"), 0, 0), kLimePixel);
    EXPECT_EQ(MainForm->CurrentFile.str(), F("shot_ver001.png"));
}

// Another program rewrote the open file while it had unsaved edits: every save over it asks
// first, whatever the options and the caller say, and offers keeping both versions; the answer
// remembered for the usual question stays.
TEST_F(SaveSequence, AFileChangedOutsideIsNotOverwrittenUnasked) {
    struct Case {
        const char* name;
        int answer;
        bool result;
        const char* open;     // the open file afterwards
        bool outsideKept;     // the other program's version is still there
    } cases[] = {
        {"cancel", kCancel, false, "shot.png", true},
        {"keep both", kNewVersion, true, "shot_ver001.png", true},
        {"overwrite", kOverwrite, true, "shot.png", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir_.Path());
        fs::create_directories(dir_.Path());
        ShowImage(12, 8, 0x0000FF);
        const std::string shot = Open("shot", "png");
        Backdate(shot);
        TIEBitmap other(12, 8);
        other.Fill(0xFF0000);
        TImageEnIO(&other).SaveToFile(shot.c_str());
        const std::string outside = ScratchDir::Read(shot);
        ShowImage(12, 8, 0x00FF00);
        MainForm->SetDirty(true);
        SaveOverwriteForm->OverwriteRadioGroup->SetItemIndex(kOverwrite);
        SaveOverwriteForm->AnswerWithoutShowing = c.answer;
        SaveOverwriteForm->Executions = 0;

        EXPECT_EQ(Save(savecallers::SaveChangesNow), c.result);
        EXPECT_EQ(Asked(), 1);
        EXPECT_EQ(SaveOverwriteForm->SaveOverwriteMemo->Text().str(),
                  "'shot' was changed by another program since it was opened here. Save changes over that version? "
                  "\r\n\r\n" + shot);
        EXPECT_EQ(SaveOverwriteForm->OverwriteRadioGroup->ItemIndex(), kOverwrite);
        EXPECT_EQ(ScratchDir::Read(shot) == outside, c.outsideKept);
        EXPECT_EQ(MainForm->CurrentFile.str(), F(c.open));
        EXPECT_EQ(MainForm->Modified, !c.result);
        if (!c.result) continue;
        EXPECT_EQ(PixelOf(F(c.open), 0, 0), kLimePixel);
        // Once saved, the next save has no outside change to ask about.
        MainForm->SetDirty(true);
        ASSERT_TRUE(Save(savecallers::SaveChangesNow));
        EXPECT_EQ(Asked(), 1);
    }
}

// A save asked for while the question is already open (a hand-over or a session end arriving
// meanwhile) stops without touching the open question or the image.
TEST_F(SaveSequence, AnOpenQuestionIsNotAskedAgain) {
    OptionsForm->SaveRadioGroup->SetItemIndex(kAsk);
    const std::string shot = Open("shot", "png");
    const std::string bytes = ScratchDir::Read(shot);
    MainForm->SetDirty(true);
    SaveOverwriteForm->SaveOverwriteMemo->SetText("the open question");
    SaveOverwriteForm->OverwriteRadioGroup->SetItemIndex(kNewVersion);
    SaveOverwriteForm->Show();
    const int asked = Asked();
    EXPECT_FALSE(Save(savecallers::LoadAnotherFile));
    SaveOverwriteForm->Hide();
    EXPECT_EQ(Asked(), asked);
    EXPECT_EQ(SaveOverwriteForm->SaveOverwriteMemo->Text().str(), "the open question");
    EXPECT_EQ(SaveOverwriteForm->OverwriteRadioGroup->ItemIndex(), kNewVersion);
    EXPECT_TRUE(MainForm->Modified);
    EXPECT_EQ(ScratchDir::Read(shot), bytes);
    EXPECT_FALSE(fs::exists(F("shot_ver001.png")));
}

// Without automatic numbering a new capture whose name exists overwrites that file, after
// the question or at once without it.
TEST_F(SaveSequence, WithoutNumberingANewCaptureOverwrites) {
    OptionsForm->acCheckBoxAutoSequenceNewFilenames->SetChecked(false);
    for (int option : {kAsk, kAutoSave}) {
        SCOPED_TRACE(option);
        ScratchDir::Write(F("taken.png"), "an older file");
        OptionsForm->SaveRadioGroup->SetItemIndex(option);
        SaveOverwriteForm->AnswerWithoutShowing = kOverwrite;
        SaveOverwriteForm->Executions = 0;
        NewCapture("taken");
        ASSERT_TRUE(Save(savecallers::BeforeCapture));
        EXPECT_EQ(Asked(), option == kAsk ? 1 : 0);
        EXPECT_EQ(TImageEnIO::FindFileFormat(F("taken.png").c_str()), ioPNG);
        EXPECT_EQ(MainForm->CurrentFile.str(), F("taken.png"));
    }
}

// A video document is saved as a new still image beside the video, after its own question,
// and becomes that image.
TEST_F(SaveSequence, AVideoDocumentBecomesAStillImage) {
    OptionsForm->SaveRadioGroup->SetItemIndex(kAsk);
    ScratchDir::Write(F("clip.mp4"), "a video");
    MainForm->CurrentFile = F("clip.mp4").c_str();
    MainForm->CurrentExt = "mp4";
    MainForm->DocumentKind = 2;
    MainForm->SetNameEditText("clip");
    SaveOverwriteForm->AnswerWithoutShowing = kOverwrite;
    MainForm->RefreshDirtyStateBeforeSave(true);
    EXPECT_TRUE(MainForm->Modified) << "the frame shown counts as a change";
    ASSERT_TRUE(Save(savecallers::LoadAnotherFile));
    EXPECT_EQ(SaveOverwriteForm->SaveOverwriteMemo->Text().str(),
              "Do you want to save the current image to 'clip' ? \r\n\r\n" + F("clip.png"));
    EXPECT_EQ(ScratchDir::Read(F("clip.mp4")), "a video");
    EXPECT_EQ(TImageEnIO::FindFileFormat(F("clip.png").c_str()), ioPNG);
    EXPECT_EQ(MainForm->CurrentFile.str(), F("clip.png"));
    EXPECT_EQ(MainForm->CurrentExt.str(), "png");
    EXPECT_EQ(MainForm->DocumentKind, 1);
    EXPECT_FALSE(MainForm->Modified);
}

// An edited animation keeps its frames: the save writes the frame on show as a still image
// of its own, and says so.
TEST_F(SaveSequence, AnEditedAnimationSavesTheFrameOnShowAndSaysSo) {
    const std::string animated = F("anim.gif");
    {
        TIEBitmap frame;
        frame.Allocate(6, 4);
        TImageEnIO io(&frame);
        for (int i = 0; i < 3; ++i) {
            frame.Fill(i == 1 ? 0x0000FF : 0xFF0000);  // red between blues
            io.Params.ImageIndex = i;
            io.InsertToFileGIF(animated.c_str());
        }
    }
    auto frames = [](const std::string& path) {
        TIEBitmap bitmap;
        TImageEnIO io(&bitmap);
        EXPECT_TRUE(io.LoadFromFile(path.c_str())) << path;
        return io.Params.ImageCount;
    };
    ASSERT_EQ(frames(animated), 3);
    MainForm->SetDirty(false);
    MainForm->Initialized = true;
    ASSERT_TRUE(MainForm->LoadAnImageFile(animated.c_str(), false));
    ASSERT_EQ(MainForm->DocumentKind, 2);
    MainForm->StopVideoPlayback();
    MainForm->SeekVideoFrame(1);
    MainForm->SetDirty(true);
    uitest::ScriptMessageBoxes({mrOk});
    ASSERT_TRUE(Save(savecallers::SaveChangesNow));
    const std::string saved = F("anim_ver001.gif");
    EXPECT_EQ(frames(saved), 1);
    EXPECT_EQ(PixelOf(saved, 0, 0), kRedPixel) << "the frame on show";
    EXPECT_EQ(frames(animated), 3) << "the animation stays whole";
    EXPECT_EQ(MainForm->StatusBar->Panels()->Items(0)->Text().str(),
              "Saved frame 2 of 3 of anim.gif as the still image anim_ver001.gif");
    ASSERT_EQ(uitest::ShownMessageBoxes().size(), 1u);
    EXPECT_EQ(uitest::ShownMessageBoxes()[0].Text.str(),
              "Only the frame on show was saved: frame 2 of 3 of anim.gif, as the still image 'anim_ver001.gif'."
              "\r\n\r\nanim.gif keeps all its frames, unchanged.");
    EXPECT_EQ(MainForm->DocumentKind, 1);
}

// With the option, an overwrite keeps the file's dates; a new version does not take them.
TEST_F(SaveSequence, PreservedDates) {
    OptionsForm->CheckBoxAlwaysPreserveDate->SetChecked(true);
    const std::string shot = Open("dated", "png");
    const FILETIME past = UnixTimeToFileTime(1000000000, 0);
    ASSERT_TRUE(WriteFileTimes(shot.c_str(), past, past));
    MainForm->CurrentFileTime = past;  // opened with those dates
    MainForm->SetDirty(true);
    ASSERT_TRUE(Save(savecallers::SaveChangesNow));
    TFileTimes times;
    ASSERT_TRUE(ReadFileTimes(shot.c_str(), times));
    EXPECT_EQ(FileTimeToUInt64(times.LastWrite), FileTimeToUInt64(past));
    EXPECT_EQ(FileTimeToUInt64(times.LastAccess), FileTimeToUInt64(past));

    MainForm->SetDirty(true);
    ASSERT_TRUE(Save(savecallers::SaveNewVersion));
    ASSERT_TRUE(ReadFileTimes(F("dated_ver001.png").c_str(), times));
    EXPECT_NE(FileTimeToUInt64(times.LastWrite), FileTimeToUInt64(past));
}

// A write that fails keeps the old file, its object file and the document's marks, says so,
// and lets the browser open files again.
TEST_F(SaveSequence, AFailedWriteLosesNothing) {
    OptionsForm->CheckBoxChangeFilenameAlwaysRenames->SetChecked(true);
    const std::string png = Open("safe", "png", true);
    const std::string image = ScratchDir::Read(png), objects = ScratchDir::Read(png + ".objects");
    for (const char* typed : {"safe", "safe.jpg"}) {
        SCOPED_TRACE(typed);
        MainForm->SetDirty(true);
        MainForm->SetNameEditText(typed);
        uitest::ScriptMessageBoxes({mrOk, mrOk});
        {
            FullDisk full;
            EXPECT_FALSE(Save(savecallers::FinishOpenFile));
        }
        EXPECT_EQ(ScratchDir::Read(png), image);
        EXPECT_EQ(ScratchDir::Read(png + ".objects"), objects);
        EXPECT_FALSE(fs::exists(F("safe.jpg")));
        EXPECT_TRUE(MainForm->Modified);
        EXPECT_EQ(MainForm->CurrentFile.str(), png);
        EXPECT_TRUE(MainForm->BrowserSelectLoads);
        const auto& boxes = uitest::ShownMessageBoxes();
        ASSERT_GE(boxes.size(), 2u);
        EXPECT_EQ(boxes.back().Caption.str(), "PICTAVO - ERROR SAVING FILE");
        EXPECT_EQ(boxes.back().Text.Pos(F(std::string(typed) == "safe" ? "safe.png" : "safe.jpg").c_str()), 20);
    }
    int entries = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir_.Path())) ++entries;
    EXPECT_EQ(entries, 2) << "no temporary file left";
}

// The error box names the commands this program has: the name field, the copy command, and
// the discard command only where a file on disk can be discarded; a caller that gives up adds
// what that means.
TEST_F(SaveSequence, TheErrorBoxNamesTheWaysOut) {
    const std::string cause = "Error saving file '%s'.\r\n\r\n The folder may be missing or read-only, the disk "
                              "full, or the name too long, etc.\r\n\r\n Change the file name in the name field of "
                              "the main window, or use File->Save copy of image As.. to save the image under "
                              "another name";
    struct Case {
        const char* name;
        bool fileOnDisk;
        const char* consequence;
        std::string ending;
    } cases[] = {
        {"a new capture", false, "", "."},
        {"an open file", true, "", ", or File->Discard all changes to file since last save to skip saving this file."},
        {"a capture waits", false, "The capture waits.", ".\r\n\r\n The capture waits."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.fileOnDisk) {
            Open("open", "png");
            MainForm->SetDirty(true);
        } else {
            NewCapture("new");
        }
        MainForm->SaveFailureConsequence = c.consequence;
        const auto& boxes = uitest::ShownMessageBoxes();
        const size_t before = boxes.size();
        uitest::ScriptMessageBoxes({mrOk, mrOk});
        {
            FullDisk full;
            EXPECT_FALSE(Save(savecallers::FinishOpenFile));
        }
        MainForm->SaveFailureConsequence = "";
        std::string expected = cause;
        expected.replace(expected.find("%s"), 2, F(c.fileOnDisk ? "open.png" : "new.png"));
        ASSERT_EQ(boxes.size(), before + 2) << "the writer's cause, then the sequence's box";
        EXPECT_EQ(boxes[before].Text.Pos("ERROR Saving file: "), 1);
        EXPECT_EQ(boxes[before + 1].Text.str(), expected + c.ending);
        for (const char* windowsOnly : {"drive letter", "below", "File->Save As menu", "File->Discard File"})
            EXPECT_EQ(boxes[before + 1].Text.Pos(windowsOnly), 0) << windowsOnly;
    }
}

// Memory that runs short is said once, with the picture's size: by the sequence's box when the
// sequence writes (the folder, the disk and the name are not the cause), else by the writer.
TEST_F(SaveSequence, MemoryThatRunsShortIsSaidOnce) {
    ShowImage(600, 400, 0x0000FF);
    // Drawn in, the box needs rows of the picture that the memory below cannot hold.
    AddBox(10, 10, 200, 100, clBlue);
    const std::string open = Open("big", "png");
    const std::string memory = "Not enough memory for a picture of 600 x 400 pixels.";
    struct Case {
        const char* what;
        std::function<bool()> save;
        std::string caption, text;
    } const cases[] = {
        {"a new version", [&] { return Save(savecallers::SaveNewVersion); }, "PICTAVO - ERROR SAVING FILE",
         "Error saving file '" + F("big_ver001.png") + "'.\r\n\r\n " + memory},
        {"over the open file", [&] { return Save(savecallers::SaveChangesNow); }, "PICTAVO - ERROR SAVING FILE",
         "Error saving file '" + open + "'.\r\n\r\n " + memory},
        {"a file of its own",
         [&] { return MainForm->SaveImageToFile(F("region.png").c_str(), false, false, true, false, false); }, "",
         "ERROR Saving file: " + memory},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MainForm->SetNameEditText("big");
        MainForm->SetDirty(true);
        const auto& boxes = uitest::ShownMessageBoxes();
        const size_t before = boxes.size();
        uitest::ScriptMessageBoxes({mrOk});
        {
            const TPictureMemoryBudget budget(400 * 1024);
            EXPECT_FALSE(c.save());
        }
        ASSERT_EQ(boxes.size(), before + 1);
        if (!c.caption.empty()) EXPECT_EQ(boxes.back().Caption.str(), c.caption);
        EXPECT_EQ(boxes.back().Text.str(), c.text);
        EXPECT_TRUE(MainForm->Modified);
        EXPECT_EQ(Image()->Width(), 600);
        EXPECT_FALSE(fs::exists(F("big_ver001.png")));
        EXPECT_EQ(PixelOf(open, 0, 0), kRedPixel) << "the open file as it was";
    }
}

// A save that marks the picture modified to force the write (the save commands, a video's frame
// handed on) and then fails leaves the picture as it was: one nobody changed is not changed
// now, so the next file, "Close and unload file" and the end do what they are asked without
// trying that save again. A picture with changes of its own keeps them.
TEST_F(SaveSequence, ASaveThatFailsLeavesThePicturesMarksAsTheyWere) {
    ShowImage(600, 400, 0x0000FF);
    struct Case {
        const char* what;
        bool changed;  // edited before the save
        std::function<void()> save;
    } const cases[] = {
        {"Save+ new version", false, [] { MainForm->TBItem_SaveNewVersionMenuClick(nullptr); }},
        {"Save image changes now", false, [] { MainForm->SaveChangesNowItemClick(nullptr); }},
        {"a video's frame handed on", false,
         [this] {
             MainForm->DocumentKind = 2;
             MainForm->RefreshDirtyStateBeforeSave(true);
             Save(savecallers::HandOn);
         }},
        {"Save+ of an edited picture", true, [] { MainForm->TBItem_SaveNewVersionMenuClick(nullptr); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Drawn in, the box needs rows of the picture that the memory below cannot hold.
        const std::string open = Open("shot", "png", true);
        MainForm->SetFileMemoText("a note on %filename%");
        if (c.changed) MainForm->SetDirty(true);
        const std::string marked = MainForm->StatusBar->Panels()->Items(4)->Text().str();
        uitest::ScriptMessageBoxes({mrOk});
        {
            const TPictureMemoryBudget budget(400 * 1024);
            c.save();
        }
        MainForm->DocumentKind = 1;
        ASSERT_EQ(uitest::ShownMessageBoxes().back().Caption.str(), "PICTAVO - ERROR SAVING FILE");
        EXPECT_EQ(MainForm->Modified, c.changed);
        EXPECT_EQ(MainForm->PendingSave, c.changed);
        EXPECT_EQ(MainForm->StatusBar->Panels()->Items(4)->Text().str(), marked);
        EXPECT_EQ(MainForm->CurrentFile.str(), open);
        EXPECT_EQ(MainForm->NameEdit->Text(), "shot") << "not the name of a version that was not written";
        EXPECT_EQ(MainForm->GetFileMemoText(), "a note on %filename%");
        const size_t boxes = uitest::ShownMessageBoxes().size();
        if (c.changed) {
            MainForm->SetDirty(false);
            continue;
        }
        EXPECT_TRUE(MainForm->SaveAndCloseCurrentFile()) << "\"Close and unload file\" does what it is asked";
        EXPECT_EQ(uitest::ShownMessageBoxes().size(), boxes) << "without trying the failed save again";
        EXPECT_TRUE(MainForm->CurrentFile.IsEmpty());
        ShowImage(600, 400, 0x0000FF);
    }
}

// The screenshot folder removed or moved away while the program runs is made again when a
// capture is saved into it; another folder that is gone is not.
TEST_F(SaveSequence, AScreenshotFolderThatWentIsMadeAgain) {
    for (bool screenshotFolder : {true, false}) {
        SCOPED_TRACE(screenshotFolder);
        const std::string shots = dir_.Path() + "/shots/";
        fs::create_directories(shots);
        MainForm->SetCurrentScreenshotPath(shots.c_str());
        fs::rename(dir_.Path() + "/shots", dir_.Path() + "/moved");
        NewCapture("shot");
        const std::string elsewhere = dir_.Path() + "/gone/";
        MainForm->CurrentFolder = screenshotFolder ? "" : elsewhere.c_str();
        if (!screenshotFolder) uitest::ScriptMessageBoxes({mrOk, mrOk});
        EXPECT_EQ(Save(savecallers::AutosaveNewCapture), screenshotFolder);
        EXPECT_EQ(fs::exists(shots + "shot.png"), screenshotFolder);
        EXPECT_FALSE(fs::exists(elsewhere));
        EXPECT_EQ(MainForm->Modified, !screenshotFolder) << "a failed save keeps the image's changes";
        fs::remove_all(dir_.Path() + "/shots");
        fs::remove_all(dir_.Path() + "/moved");
    }
}

// A file that a new write replaces goes to the trash (with its object file) only once the
// new one is complete; a failing write leaves it and no temporary file.
TEST_F(SaveSequence, AReplacedTargetGoesToTheTrashAfterTheWrite) {
    for (bool fails : {true, false}) {
        SCOPED_TRACE(fails);
        ScratchDir::Write(F("occupied.png"), "replaced");
        ScratchDir::Write(F("occupied.png.objects"), "its objects");
        if (fails) {
            FullDisk full;
            uitest::ScriptMessageBoxes({mrOk});
            EXPECT_FALSE(MainForm->ReplaceByNewWrite(F("occupied.png").c_str(), false, true));
            EXPECT_EQ(ScratchDir::Read(F("occupied.png")), "replaced");
            EXPECT_EQ(ScratchDir::Read(F("occupied.png.objects")), "its objects");
            int entries = 0;
            for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir_.Path())) ++entries;
            EXPECT_EQ(entries, 2);
        } else {
            ASSERT_TRUE(MainForm->ReplaceByNewWrite(F("occupied.png").c_str(), false, true));
            EXPECT_EQ(TImageEnIO::FindFileFormat(F("occupied.png").c_str()), ioPNG);
            EXPECT_FALSE(fs::exists(F("occupied.png.objects"))) << "no objects: the old ones do not stay";
            EXPECT_TRUE(InTrash("occupied.png"));
            EXPECT_TRUE(InTrash("occupied.png.objects"));
            EXPECT_EQ(MainForm->LastSavedFile.str(), F("occupied.png"));
        }
    }
}

TEST_F(SaveSequence, NothingToSaveAndNoImage) {
    const std::string shot = Open("clean", "png");
    MainForm->PendingSave = true;
    MainForm->BrowserSelectLoads = false;
    EXPECT_TRUE(Save(savecallers::SaveChangesIfModified));
    EXPECT_FALSE(MainForm->BrowserSelectLoads) << "nothing touched";

    ShowImage(1, 1, 0);
    MainForm->SetDirty(true);
    uitest::ScriptMessageBoxes({mrOk});
    EXPECT_FALSE(Save(savecallers::SaveChangesNow));
    EXPECT_FALSE(MainForm->Modified);
    ASSERT_EQ(uitest::ShownMessageBoxes().size(), 1u);
    EXPECT_EQ(uitest::ShownMessageBoxes()[0].Text.str().rfind("There is no image to save.", 0), 0u);
}

TEST_F(SaveSequence, SetDirtyShowsTheUndoCount) {
    Editor()->Proc()->SaveUndo();
    const int steps = Editor()->Proc()->UndoCount();
    ASSERT_GT(steps, 0);
    MainForm->NameOnlyChange = true;
    MainForm->SetDirty(true);
    EXPECT_TRUE(MainForm->Modified && MainForm->PendingSave);
    EXPECT_FALSE(MainForm->NameOnlyChange);
    EXPECT_EQ(MainForm->StatusBar->Panels()->Items(4)->Text().str(), "modified [" + std::to_string(steps) + "]");
    MainForm->SetDirty(false);
    EXPECT_FALSE(MainForm->Modified || MainForm->PendingSave);
    EXPECT_EQ(MainForm->StatusBar->Panels()->Items(4)->Text().str(), "");
}

// "Save selected region" next to the open file writes a "_reg" version of it and leaves the
// open document alone.
TEST_F(SaveSequence, TheSelectedRegionGoesToANewFile) {
    const std::string shot = Open("shot", "png");
    const std::string bytes = ScratchDir::Read(shot);
    MainForm->SetDirty(true);
    Editor()->SetSelectionBase(iesbBitmap);  // as the editor has it
    Editor()->Select(2, 2, 6, 5);
    MainForm->TBItemSaveRegionAsFileClick(nullptr);
    EXPECT_TRUE(fs::exists(F("shot_reg001.png")));
    EXPECT_FALSE(fs::exists(F("shot_reg001.png.objects")));
    EXPECT_EQ(ScratchDir::Read(shot), bytes);
    EXPECT_EQ(MainForm->CurrentFile.str(), shot);
    EXPECT_TRUE(MainForm->Modified);

    // Without a selection the user is told and nothing is written.
    Editor()->DeSelect();
    uitest::ScriptMessageBoxes({mrOk});
    MainForm->TBItemSaveRegionAsFileClick(nullptr);
    EXPECT_FALSE(fs::exists(F("shot_reg002.png")));
    ASSERT_FALSE(uitest::ShownMessageBoxes().empty());
    EXPECT_EQ(uitest::ShownMessageBoxes().back().Text.str(), "You need to make a selection first.");
}

// Screenshots are written in full colour whatever the loaded file's layout was.
TEST_F(SaveSequence, FullColourWhateverTheEditorsParametersSay) {
    Editor()->IO()->Params.SamplesPerPixel = 1;
    Editor()->IO()->Params.BitsPerSample = 1;
    const std::string path = F("colour.png");
    ASSERT_TRUE(MainForm->SaveImageToFile(path.c_str(), false, false, false, false, false));
    EXPECT_EQ(PixelOf(path, 3, 3), kRedPixel);
}

}  // namespace

namespace {

// Before a question or an error the main window comes forward: from the tray, or raised.
TEST_F(SaveSequence, TheMainWindowComesForward) {
    ASSERT_TRUE(MainForm->IsMainWindowHidden());
    MainForm->ShowMainFormIfMinimizedOrNonForeground();
    EXPECT_FALSE(MainForm->IsMainWindowHidden());
    desktop::FakeWindow mine, other;
    mine.Id = MainForm->Handle();
    fake_->AddWindow(mine);
    fake_->SetForegroundWindow(fake_->AddWindow(other));
    MainForm->ShowMainFormIfMinimizedOrNonForeground();
    EXPECT_EQ(fake_->GetForegroundWindow(), MainForm->Handle());
}

}  // namespace
