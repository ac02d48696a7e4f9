// The file, clipboard and deletion commands on real files in a screenshot folder of their
// own: deleting into the trash or for good with the confirmation, the marks of an image whose
// file stays, saving now, new blank and clipboard images, discarding, pasting objects and
// images at the mouse, the copy commands, the dated and archive moves with a fixed clock, and
// the save dialog's extra check box.
#include "app/OptionsForm.h"
#include "editor/SaveOverwriteForm.h"
#include "files/tests/ShotsFolderFixture.h"
#include "platform/core/Clock.h"
#include "platform/core/DateUtils.h"
#include "platform/core/Paths.h"
#include "platform/core/StrUtils.h"
#include "platform/desktop/VirtualKeys.h"
#include "platform/imaging/SaveImageEnDialog.h"
#include "platform/system/FileTime.h"
#include "platform/system/Trash.h"
#include "platform/ui/AcCheckGroupBox.h"
#include "platform/ui/AcNumberEdit.h"
#include "platform/ui/Button.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Edit.h"
#include "platform/ui/FakeTrayHost.h"
#include "platform/ui/JamShellList.h"
#include "platform/ui/Memo.h"
#include "platform/ui/Panel.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/StatusBar.h"
#include "platform/ui/TrayIcon.h"
#include "platform/ui/testing/DialogScript.h"
#include "util/ui/UserDlg.h"
#include "vector/ievect.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

namespace {

namespace fs = std::filesystem;

const TDateTime kToday = EncodeDate(2026, 3, 15) + EncodeTime(23, 59, 0, 0);

class FileCommands : public ShotsFolderTest {
protected:
    void SetUp() override {
        ShotsFolderTest::SetUp();
        StartWithEmptyUndo();
        MainForm->BrowserFileMask = MainForm->GetBrowserFileMask();
        OptionsForm->CheckBoxDontConfirmDelete->SetChecked(false);
        Clipboard()->Clear();
    }
    void TearDown() override {
        fake_->HoldKey(desktop::VK_SHIFT, false);
        unsetenv("XDG_DATA_HOME");
        ClearTestClock();
        Clipboard()->Clear();
        ShotsFolderTest::TearDown();
    }

    // shots/name as an image of 8 x 6 in colour, with an object file when asked.
    std::string Shot(const std::string& name, bool objects = false, int32_t colour = 0x3366CC) {
        const std::string path = shots_ + name;
        fs::create_directories(fs::path(path).parent_path());
        TIEBitmap bitmap;
        bitmap.Allocate(8, 6);
        bitmap.Fill(colour);
        TImageEnIO io(&bitmap);
        io.SaveToFile(path.c_str());
        if (objects) ScratchDir::Write(path + ".objects", "objects of " + name);
        return path;
    }
    // The list shows the screenshot folder with these names selected.
    void List(std::initializer_list<std::string> selected = {}) {
        MainForm->JamShellList->SetPath(ExcludeTrailingSlash(shots_.c_str()));
        MainForm->JamShellList->SelectedFiles()->Clear();
        for (const std::string& name : selected) MainForm->JamShellList->SelectedFiles()->Add((shots_ + name).c_str());
    }
    // Opened by the loader, then edited: every unsaved-changes mark set.
    void OpenEdited(const std::string& path) {
        ASSERT_TRUE(MainForm->LoadAnImageFile(path.c_str(), true));
        ASSERT_EQ(MainForm->CurrentFile.str(), path);
        MainForm->SetDirty(true);
        MainForm->NameOnlyChange = true;
    }
    bool StillEdited() { return MainForm->Modified && MainForm->PendingSave && MainForm->NameOnlyChange; }
    static bool Exists(const std::string& path) { return fs::exists(path); }
    static bool InTrash(const std::string& name) { return fs::exists(GetTrashFolder().str() + "/files/" + name); }
    std::string Status() { return MainForm->StatusBar->Panels()->Items(0)->Text().str(); }
    TTBCustomItem* Item(const char* name) { return dynamic_cast<TTBCustomItem*>(MainForm->FindComponent(name)); }
    // The submenu opens.
    void Open(const char* name) {
        TTBCustomItem* item = Item(name);
        ASSERT_TRUE(item && item->OnPopup) << name;
        item->OnPopup(item, false);
    }
    // The next confirmation is answered with its first (OK) or second button; its text is kept.
    void AnswerConfirmation(bool ok) {
        uitest::WhenModal([this, ok](TCustomForm* form) {
            asked_ = MainForm->UserDlgMisc->Message()->Text().str();
            static_cast<TButton*>(form->FindComponent(ok ? "btn0" : "btn1"))->Click();
        });
    }
    // The pointer over image pixel (x, y) of the editor.
    // The view at 100 %, not fitted: every image pixel has a client point.
    void PointAt(int x, int y) {
        Editor()->SetAutoShrink(false);
        Editor()->SetZoom(100);
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx) {
                const TPoint client(Editor()->XBmp2Scr(x) + dx, Editor()->YBmp2Scr(y) + dy);
                int bx = 0, by = 0;
                MainForm->ScreenToBitmapClamped(client.x, client.y, bx, by);
                if (bx != x || by != y) continue;
                fake_->SetCursorPos(Editor()->ClientToScreen(client));
                return;
            }
        FAIL() << "no client point over image pixel " << x << "," << y;
    }
    static void PutImageOnClipboard(int width, int height) {
        TIEBitmap image;
        image.Allocate(width, height);
        image.Fill(0x00FF00);
        ASSERT_TRUE(IESetClipboardImage(&image, false));
    }
    std::vector<std::string> ShotsNames() {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(shots_)) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    std::string asked_;
};

// ---- deleting --------------------------------------------------------------------------

TEST_F(FileCommands, DeletingTheOpenFileTakesItsObjectsAlong) {
    // Not confirmed: into the trash without a question (an unexpected dialog fails the test).
    OptionsForm->CheckBoxDontConfirmDelete->SetChecked(true);
    const std::string a = Shot("a.png", true);
    Shot("b.png");
    List({"a.png"});
    OpenEdited(a);
    RunCommand("TBItemDeleteFileClick");
    EXPECT_FALSE(Exists(a));
    EXPECT_FALSE(Exists(a + ".objects"));
    EXPECT_TRUE(InTrash("a.png"));
    EXPECT_TRUE(InTrash("a.png.objects"));
    EXPECT_NE(MainForm->CurrentFile.str(), a) << "the editor lets the deleted file go";
    EXPECT_FALSE(MainForm->Modified);

    // Shift alone: deleted for good, as the question says.
    OptionsForm->CheckBoxDontConfirmDelete->SetChecked(false);
    const std::string c = Shot("c.png", true);
    List({"c.png"});
    OpenEdited(c);
    fake_->HoldKey(desktop::VK_SHIFT, true);
    AnswerConfirmation(true);
    RunCommand("TBItemDeleteFileClick");
    fake_->HoldKey(desktop::VK_SHIFT, false);
    EXPECT_NE(asked_.find("disk (BYPASSING the recycle bin)."), std::string::npos) << asked_;
    EXPECT_FALSE(Exists(c));
    EXPECT_FALSE(Exists(c + ".objects"));
    EXPECT_FALSE(InTrash("c.png"));
    EXPECT_FALSE(InTrash("c.png.objects"));
}

TEST_F(FileCommands, AnImageWhoseFileStaysKeepsItsEdits) {
    const std::string a = Shot("a.png", true), b = Shot("b.png"), c = Shot("c.png");
    List({"a.png"});
    OpenEdited(a);
    AnswerConfirmation(false);
    RunCommand("TBItemDeleteFileClick");
    EXPECT_NE(asked_.find("(and place it in the recycle bin)"), std::string::npos) << asked_;
    EXPECT_TRUE(Exists(a));
    EXPECT_TRUE(Exists(a + ".objects"));
    EXPECT_TRUE(StillEdited()) << "declined: the edits are still unsaved";

    // Three items ask whether all of them should go; No keeps them, and the edits.
    List();
    uitest::ScriptMessageBoxes({IDNO});
    RunCommand("TBItemDeleteAllFilesClick");
    EXPECT_EQ(uitest::ShownMessageBoxes().back().Text, "Are you sure you want to delete\r\n all of these items?");
    EXPECT_TRUE(Exists(a) && Exists(b) && Exists(c));
    EXPECT_TRUE(StillEdited());

    // A trash that cannot be written: the image and its annotations stay together.
    OptionsForm->CheckBoxDontConfirmDelete->SetChecked(true);
    ScratchDir::Write(dir_.File("blocker"), "a file where the data folder should be");
    setenv("XDG_DATA_HOME", dir_.File("blocker/data").c_str(), 1);
    List({"a.png"});
    RunCommand("TBItemDeleteFileClick");
    EXPECT_TRUE(Exists(a));
    EXPECT_TRUE(Exists(a + ".objects"));
    EXPECT_TRUE(StillEdited());
    EXPECT_EQ(MainForm->CurrentFile.str(), a);
    EXPECT_EQ(Status(), "Deleted 0 item(s); 1 item(s) could not be deleted.");
}

TEST_F(FileCommands, AVanishedFileBlanksTheEditorWithoutAQuestion) {
    const std::string a = Shot("a.png");
    OpenEdited(a);
    fs::remove(a);
    RunCommand("TBItemDeleteFileClick");
    EXPECT_TRUE(MainForm->CurrentFile.IsEmpty());
    EXPECT_EQ(Editor()->IEBitmap()->Width(), 0);
    EXPECT_FALSE(MainForm->Modified);
}

TEST_F(FileCommands, TheToolbarAndTheAllCommandDeleteWhatTheyName) {
    OptionsForm->CheckBoxDontConfirmDelete->SetChecked(true);
    const std::string a = Shot("a.png", true), b = Shot("b.png"), c = Shot("c.png");
    List({"a.png", "b.png"});
    RunCommand("TBItem_ToolbarDeleteImageClick");
    EXPECT_FALSE(Exists(a) || Exists(a + ".objects") || Exists(b));
    EXPECT_TRUE(Exists(c)) << "two selected: the selection goes";

    // Two items go without the question of three; one selected item counts as none.
    Shot("d.png");
    List({"c.png"});
    RunCommand("TBItemDeleteAllFilesClick");
    EXPECT_TRUE(ShotsNames().empty());
    // Three items, a folder among them, ask first; the folder stays.
    Shot("e.png");
    Shot("f.png");
    fs::create_directories(shots_ + "folder");
    List();
    uitest::ScriptMessageBoxes({IDYES});
    RunCommand("TBItemDeleteAllFilesClick");
    EXPECT_EQ(ShotsNames(), std::vector<std::string>{"folder"});
}

// ---- saving ----------------------------------------------------------------------------

TEST_F(FileCommands, SaveNowWritesAnUnchangedImageAndTheSettings) {
    MainForm->SaveGateStandIn = nullptr;
    OptionsForm->SaveRadioGroup->SetItemIndex(0);  // ask: the explicit save does not
    SaveOverwriteForm->AnswerWithoutShowing = 1;
    const std::string a = Shot("a.png", false, 0x3366CC);
    ASSERT_TRUE(MainForm->LoadAnImageFile(a.c_str(), true));
    Editor()->IEBitmap()->Fill(0x0000FF);  // not marked: unchanged as far as the marks go
    SaveOverwriteForm->OverwriteRadioGroup->SetItemIndex(1);
    static int settingsSaves;
    settingsSaves = 0;
    MainForm->SaveStepHook = [](int step) { settingsSaves += step == 0; };
    RunCommand("SaveChangesNowItemClick");
    MainForm->SaveStepHook = nullptr;
    EXPECT_EQ(settingsSaves, 1);
    EXPECT_EQ(SaveOverwriteForm->Executions, 0);
    EXPECT_EQ(SaveOverwriteForm->OverwriteRadioGroup->ItemIndex(), 1) << "the choice is put back";
    TIEBitmap written;
    TImageEnIO io(&written);
    ASSERT_TRUE(io.LoadFromFile(a.c_str()));
    EXPECT_EQ(written.GetPixels(3, 3).r, 255) << "written again";
    EXPECT_FALSE(MainForm->Modified);
}

TEST_F(FileCommands, NewImagesAreSavedAtOnce) {
    MainForm->SaveGateStandIn = nullptr;
    OptionsForm->ComboBoxDefaultImageFormat->SetItemIndex(1);  // png
    RunCommand("TBItemCreateNewBlankClick");
    ASSERT_FALSE(MainForm->CurrentFile.IsEmpty());
    EXPECT_EQ(ExtractFilePath(MainForm->CurrentFile).str(), shots_);
    EXPECT_EQ(ExtractFileName(MainForm->CurrentFile).SubString(1, 3), "New");
    EXPECT_TRUE(Exists(MainForm->CurrentFile.str()));
    EXPECT_GT(Editor()->IEBitmap()->Width(), 1);
    EXPECT_EQ(Editor()->Zoom(), 100);
    EXPECT_FALSE(MainForm->Modified);

    // From the clipboard: nothing there beeps; one pixel is no image; a picture is saved.
    const std::vector<std::string> before = ShotsNames();
    const int beeps = BeepCount();
    RunCommand("TBItemPasteImageAsNewFileClick");
    EXPECT_EQ(BeepCount(), beeps + 1);
    PutImageOnClipboard(1, 1);
    RunCommand("TBItemPasteImageAsNewFileClick");
    EXPECT_EQ(ShotsNames(), before);
    EXPECT_TRUE(MainForm->CurrentFile.IsEmpty());
    EXPECT_EQ(MainForm->NameEdit->Text(), "Clip");
    PutImageOnClipboard(20, 10);
    RunCommand("TBItemPasteImageAsNewFileClick");
    ASSERT_FALSE(MainForm->CurrentFile.IsEmpty());
    EXPECT_EQ(ExtractFileName(MainForm->CurrentFile).SubString(1, 4), "Clip");
    TIEBitmap written;
    TImageEnIO io(&written);
    ASSERT_TRUE(io.LoadFromFile(MainForm->CurrentFile));
    EXPECT_EQ(written.Width(), 20);
    EXPECT_EQ(written.Height(), 10);
}

TEST_F(FileCommands, DiscardingReloadsTheFileAsSaved) {
    const std::string a = Shot("a.png", false, 0x3366CC);
    OpenEdited(a);
    Editor()->IEBitmap()->Fill(0x0000FF);
    RunCommand("DiscardAllChangesItemClick");
    EXPECT_EQ(Editor()->IEBitmap()->GetPixels(3, 3).r, 0xCC);
    EXPECT_FALSE(MainForm->Modified);
    EXPECT_EQ(MainForm->CurrentFile.str(), a);
}

// ---- pasting ---------------------------------------------------------------------------

TEST_F(FileCommands, AClipboardImageBecomesAnObjectAtTheMouse) {
    ShowImage(640, 480, 0xFFFFFF);
    PointAt(300, 300);
    PutImageOnClipboard(200, 100);
    RunCommand("TBItemPasteClipboardImageClick");
    ASSERT_EQ(Editor()->ObjectsCount(), 1);
    const int h = Editor()->GetObjFromIndex(0);
    EXPECT_EQ(Editor()->GetObjKind(h), iekBITMAP);
    EXPECT_EQ(TRect(Editor()->GetObjLeft(h), Editor()->GetObjTop(h), Editor()->GetObjWidth(h), Editor()->GetObjHeight(h)),
              TRect(200, 250, 200, 100));
    EXPECT_EQ(Editor()->GetObjName(h), "_clipboard640,480") << "the editor image's size";
    EXPECT_EQ(MainForm->CurrentTool, 1) << "object select";
    EXPECT_TRUE(MainForm->Modified);
}

TEST_F(FileCommands, ClipboardObjectsArePastedOnceReadable) {
    ShowImage(640, 480, 0xFFFFFF);
    const int first = AddBox(10, 10, 30, 20, clRed);
    const int second = AddBox(100, 100, 140, 120, clBlue);
    Editor()->AddSelObject(first);
    Editor()->AddSelObject(second);
    Editor()->ObjCopyToClipboard();
    PointAt(300, 300);
    RunCommand("TBItemPasteClipboardImageClick");
    ASSERT_EQ(Editor()->ObjectsCount(), 4);
    const int pastedFirst = Editor()->GetObjFromIndex(2), last = Editor()->GetObjFromIndex(3);
    EXPECT_EQ(TPoint(Editor()->GetObjLeft(pastedFirst), Editor()->GetObjTop(pastedFirst)), TPoint(19, 16));
    EXPECT_EQ(TPoint(Editor()->GetObjLeft(last), Editor()->GetObjTop(last)), TPoint(280, 290)) << "centred at the mouse";
    EXPECT_EQ(MainForm->CurrentTool, 1);

    // Another program's bytes under the format's name add nothing and move nothing.
    Clipboard()->SetBuffer(IEVECTCLIPFORMAT, "junk", 4);
    const int beeps = BeepCount();
    RunCommand("TBItemPasteClipboardImageClick");
    EXPECT_EQ(Editor()->ObjectsCount(), 4);
    EXPECT_EQ(TPoint(Editor()->GetObjLeft(last), Editor()->GetObjTop(last)), TPoint(280, 290));
    EXPECT_EQ(BeepCount(), beeps + 1);
}

// ---- copying ---------------------------------------------------------------------------

TEST_F(FileCommands, CopiesOfThePathTheNoteAndTheFiles) {
    const std::string a = Shot("a.png"), b = Shot("b.png");
    MainForm->CurrentFile = a.c_str();
    // The path, also after a failed save.
    for (const bool saved : {true, false}) {
        SaveGate().Answer = saved;
        Clipboard()->Clear();
        RunCommand("ButtonCopyPathClipboardClick");
        EXPECT_EQ(Clipboard()->AsText().str(), a);
        EXPECT_EQ(SaveGate().Last(), "false, false, false, false, \"\", false, true, \"\"");
    }
    // The tray's file copy stops at a failed save, else copies the open file with a notice.
    MainForm->CoolTrayIcon->SetVisible(true);
    Clipboard()->Clear();
    RunCommand("CopyFileToClipboardPopMenuClick");
    EXPECT_TRUE(Clipboard()->Files().empty());
    SaveGate().Answer = true;
    RunCommand("CopyFileToClipboardPopMenuClick");
    EXPECT_EQ(Clipboard()->Files(), std::vector<AnsiString>{a.c_str()});
    const ui::FakeTrayEntry* tray = tray_->Entry(MainForm->CoolTrayIcon);
    ASSERT_TRUE(tray && !tray->Balloons.empty());
    EXPECT_EQ(tray->Balloons.back().Title, "Pictavo Notification");

    MainForm->SetFileMemoText("a note\r\nover two lines");
    RunCommand("CopyTexttoClipboard1Click");
    EXPECT_EQ(Clipboard()->AsText(), MainForm->GetFileMemoText());

    List({"a.png", "b.png"});
    RunCommand("TBItemCopyFileObjectsToClipboardClick");
    EXPECT_EQ(Clipboard()->Files(), (std::vector<AnsiString>{a.c_str(), b.c_str()}));

    // The tray's bitmap copy only with an open file.
    ShowImage(8, 6, 0x00FF00);
    Clipboard()->Clear();
    RunCommand("CopyBitmapToClipboardPopMenuClick");
    EXPECT_TRUE(TImageEnProc::IsClipboardAvailable());
    MainForm->CurrentFile = "";
    Clipboard()->Clear();
    RunCommand("CopyBitmapToClipboardPopMenuClick");
    EXPECT_FALSE(TImageEnProc::IsClipboardAvailable());
}

TEST_F(FileCommands, TheCopyMenusNameWhatIsSelectedWhenTheyOpen) {
    ShowImage(64, 48, 0xFFFFFF);
    Editor()->SetSelectionBase(iesbBitmap);
    Editor()->Select(4, 4, 20, 20, iespReplace);
    Open("TBSubmenuItem6");
    EXPECT_EQ(Item("CopyItemToClipboardItem")->Caption(), "Copy currently &selected *region* to clipboard (as bitmap)");
    EXPECT_TRUE(Item("CopyItemToClipboardItem")->Visible());
    Item("CopyItemToClipboardItem")->Click();
    EXPECT_TRUE(TImageEnProc::IsClipboardAvailable());
    Editor()->DeSelect();
    Open("TBSubmenuItem7");
    EXPECT_FALSE(Item("TBItemToolButtonCopyItem")->Visible()) << "nothing selected: the template stays hidden";
}

// ---- moving ----------------------------------------------------------------------------

TEST_F(FileCommands, TheDatedMoveFollowsTodaysDate) {
    SetTestClock(kToday);
    Open("TBSubmenuItem_MoveTo");
    EXPECT_EQ(MainForm->TBItemMoveAllToDatedFolder->Caption(),
              "Move selected screenshots to OLDER subdir with today's date: \"OLDER/PV_2026_03_15\"");
    SetTestClock(kToday + 2.0 / 24 / 60);  // past midnight
    Open("TBSubmenuItem_MoveTo");
    EXPECT_EQ(MainForm->TBItemMoveAllToDatedFolder->Caption(),
              "Move selected screenshots to OLDER subdir with today's date: \"OLDER/PV_2026_03_16\"");

    Shot("a.png", true);
    Shot("b.png");
    Shot("c.png");
    List();
    MainForm->TBItemMoveAllToDatedFolder->Click();
    EXPECT_FALSE(Exists(shots_ + "OLDER")) << "nothing selected: nothing moves";
    List({"a.png", "b.png"});
    MainForm->TBItemMoveAllToDatedFolder->Click();
    const std::string dated = shots_ + "OLDER/PV_2026_03_16/";
    EXPECT_TRUE(Exists(dated + "a.png") && Exists(dated + "a.png.objects") && Exists(dated + "b.png"));
    EXPECT_TRUE(Exists(shots_ + "c.png"));
}

TEST_F(FileCommands, TheArchiveEntriesTakeAllOrTheOldOnes) {
    SetTestClock(kToday);
    const auto Aged = [this](const std::string& name, double days) {
        const std::string path = Shot(name);
        WriteFileTimes(path.c_str(), FILETIME{}, LocalDateTimeToFileTime(kToday - days));
    };
    OptionsForm->acNumberEditAutoFileDays->SetValue(7);
    struct Case {
        const char* handler;
        bool autoFile;
        std::vector<std::string> left;
    } cases[] = {
        {"TBItemMoveOldScreenshotsClick", false, {"OLDER", "young.png"}},
        {"TBItemMoveOldScreenshotsClick", true, {"OLDER"}},  // 0 days: every file
        {"TBItemMoveAllToOldArchiveClick", false, {"OLDER"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.handler);
        fs::remove_all(shots_ + "OLDER");
        Aged("young.png", 1);
        Aged("old.png", 10);
        OptionsForm->acCheckGroupBoxAutoFile->SetChecked(c.autoFile);
        List();
        RunCommand(c.handler);
        EXPECT_EQ(ShotsNames(), c.left);
        fs::remove(shots_ + "young.png");
    }
}

// With nothing old enough the archive entries move nothing and say so.
TEST_F(FileCommands, TheArchiveEntriesSayWhenNothingIsToMove) {
    SetTestClock(kToday);
    OptionsForm->acNumberEditAutoFileDays->SetValue(7);
    OptionsForm->acCheckGroupBoxAutoFile->SetChecked(false);
    const std::string young = Shot("young.png");
    WriteFileTimes(young.c_str(), FILETIME{}, LocalDateTimeToFileTime(kToday - 1));
    List();
    RunCommand("TBItemMoveOldScreenshotsClick");
    EXPECT_EQ(ShotsNames(), (std::vector<std::string>{"OLDER", "young.png"})) << "the young file stays";
    EXPECT_EQ(Status(), "No screenshots 7 or more days old to move into the OLDER archive subdirectory.");

    fs::remove(young);
    List();
    RunCommand("TBItemMoveAllToOldArchiveClick");
    EXPECT_EQ(Status(), "No screenshots to move into the OLDER archive subdirectory.");
}

// ---- the save dialog's check box -------------------------------------------------------

TEST_F(FileCommands, TheSaveDialogOffersToRemoveMetaData) {
    MainForm->SaveAsClearMetaDataFlag = true;
    const auto Answer = [](bool tickTo, bool accept) {
        return [tickTo, accept](TCommonDialog* common) {
            auto* d = static_cast<TSaveImageEnDialog*>(common);
            TPanel* panel = d->CustomControlsPanel();
            TCheckBox* box = MainForm->CheckBoxRemoveMetaData;
            EXPECT_NE(box, nullptr);
            if (!box) return false;
            EXPECT_EQ(box->Parent(), panel) << "on this run's panel";
            EXPECT_EQ(box->Caption(), "Remove all meta data (image comments)");
            EXPECT_EQ(TRect(box->Left(), box->Top(), box->Width(), box->Height()), TRect(300, 0, 250, 23));
            EXPECT_EQ(box->Checked(), !tickTo) << "shows the flag";
            box->SetChecked(tickTo);
            d->SetFileName("/tmp/x.png");
            return accept;
        };
    };
    uitest::ScriptDialogs({Answer(false, false), Answer(true, true)});
    EXPECT_FALSE(MainForm->ExecuteSaveCopyDialog());
    EXPECT_FALSE(MainForm->SaveAsClearMetaDataFlag) << "also when cancelled";
    EXPECT_EQ(MainForm->CheckBoxRemoveMetaData, nullptr) << "gone with its panel";
    // Save Copy As asks through the same dialog.
    AnsiString path;
    EXPECT_TRUE(MainForm->PromptSaveAsFilename(path, nullptr, "defaultout", "", "/any/shot.png", "", "png", false));
    EXPECT_TRUE(MainForm->SaveAsClearMetaDataFlag);
    EXPECT_EQ(MainForm->CheckBoxRemoveMetaData, nullptr);
}

}  // namespace
