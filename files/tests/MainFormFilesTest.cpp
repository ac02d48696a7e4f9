// The file members on the program's forms, with the fake desktop and tray: the expander fed
// from the options, the memo and name edit, the captured-window details, unique names with
// the name edit, and the open document's commands (blank image, recycle-bin rule, vanished
// file, clipboard file objects with their balloon, file mask).
#include "app/MainForm.h"
#include "app/OptionsForm.h"
#include "app/tests/ProgramFormsSupport.h"
#include "files/OpenDocument.h"
#include "files/WindowDetails.h"
#include "platform/core/Clock.h"
#include "platform/core/DateUtils.h"
#include "platform/desktop/VirtualKeys.h"
#include "platform/imaging/IEBitmap.h"
#include "platform/ui/AcNumberEdit.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Memo.h"
#include "platform/ui/RichEdit.h"
#include "platform/ui/TrayIcon.h"
#include "util/Hxutils_mini.h"
#include "vector/TImageEnVideoView.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <unistd.h>

namespace {

class MainFormFiles : public ProgramFormsTest {
protected:
    void SetUp() override {
        ProgramFormsTest::SetUp();
        CreateForms();
        char pattern[] = "/tmp/pv_files_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = std::string(pattern) + "/";
    }
    void TearDown() override {
        ClearTestClock();
        std::filesystem::remove_all(dir);
        ProgramFormsTest::TearDown();
    }
    std::string Touch(const std::string& name) {
        std::ofstream(dir + name) << "x";
        return dir + name;
    }
    std::string dir;
};

TEST_F(MainFormFiles, DefaultNameCommentAndCounterFromTheOptions) {
    SetTestClock(EncodeDate(2026, 12, 15) + EncodeTime(9, 8, 7, 0));
    TOptionsForm* o = OptionsForm;
    o->DefaultFilenameEdit->SetText("shot %numinc% $dt:Y$ %quickfield%");
    o->acNumberEditAutoIncNum->SetValue(41);
    EXPECT_EQ(MainForm->BuildDefaultFilename("").str(), "shot 00041 2026 ");
    EXPECT_EQ(o->acNumberEditAutoIncNum->Value(), 42);
    EXPECT_EQ(MainForm->BuildDefaultFilename("typed").str(), "shot 00042 2026 typed");

    o->CheckBoxOverideBypassesQuickfield->SetChecked(true);
    EXPECT_EQ(MainForm->BuildDefaultFilenameUnlessOverride("%date% raw").str(), "%date% raw");
    EXPECT_EQ(o->acNumberEditAutoIncNum->Value(), 43);

    MainForm->SetCaptureSourceInfo("Captured from webcam");
    ASSERT_FALSE(MainForm->Modified);
    o->CheckBoxAutoComment->SetChecked(true);
    o->DefaultCommentEdit->SetText("%windowtitle%\r\n%nicename%\r\n\r\n");
    MainForm->ApplyDefaultCommentToMemo("typed\nnote");
    EXPECT_EQ(MainForm->GetFileMemoText().str(), "typed\r\nnote\r\nCaptured from webcam\r\nCaptured from webcam");
    o->CheckBoxAutoComment->SetChecked(false);
    MainForm->ApplyDefaultCommentToMemo("");
    EXPECT_EQ(MainForm->GetFileMemoText().str(), "");
    EXPECT_FALSE(MainForm->Modified) << "programmatic changes leave the document clean";
}

TEST_F(MainFormFiles, FileMemoIsTrimmedWithLineFeeds) {
    MainForm->SetFileMemoText("\r\n\r\n  one\r\ntwo  \r\n\r\n");
    EXPECT_EQ(MainForm->RichEdit->Lines()->Count(), 2);
    EXPECT_EQ(MainForm->RichEdit->Lines()->Strings(0).str(), "one");
    EXPECT_EQ(MainForm->RichEdit->Lines()->Strings(1).str(), "two");
    MainForm->ClearFileMemo();
    EXPECT_EQ(MainForm->GetFileMemoText().str(), "");
}

TEST_F(MainFormFiles, CapturedWindowDetails) {
    char self[600] = {};
    ASSERT_GT(readlink("/proc/self/exe", self, sizeof self - 1), 0);
    std::string title;
    for (int i = 0; i < 300; ++i) title += "\xC3\xA9";  // 600 bytes
    desktop::FakeWindow w;
    w.Title = title;
    w.ProcessId = uint32_t(getpid());
    const HWND window = fake_->AddWindow(w);

    ASSERT_TRUE(MainForm->GetActiveWindowInfo(window, true));
    EXPECT_EQ(MainForm->ActiveWindowExePath.str(), self);
    EXPECT_EQ(MainForm->ActiveWindowTitle.Length(), 498) << "cut at a character boundary";
    const std::string base = std::filesystem::path(self).filename().string();
    EXPECT_EQ(MainForm->ActiveWindowNiceName.str(), base.substr(0, base.find('.')));
    EXPECT_EQ(MainForm->ActiveWindowProductName, MainForm->ActiveWindowNiceName);
    EXPECT_EQ(MainForm->ActiveWindowHandle, window);

    EXPECT_FALSE(MainForm->GetActiveWindowInfo(MainForm->Handle(), false));
    EXPECT_EQ(MainForm->ActiveWindowExePath.str(), self) << "the own window keeps the details";

    desktop::FakeWindow desk;
    desk.DesktopType = true;
    desk.Title = "Desktop window";
    ASSERT_TRUE(MainForm->GetActiveWindowInfo(fake_->AddWindow(desk), false));
    EXPECT_EQ(MainForm->ActiveWindowTitle.str(), "");
    EXPECT_EQ(MainForm->ActiveWindowNiceName.str(), "Desktop");
    EXPECT_EQ(MainForm->ActiveWindowFilename.str(), "Desktop");

    desktop::FakeWindow nobody;
    nobody.Title = "no process";
    EXPECT_FALSE(MainForm->GetActiveWindowInfo(fake_->AddWindow(nobody), false));
    EXPECT_EQ(MainForm->ActiveWindowNiceName.str(), "") << "cleared";
    EXPECT_FALSE(MainForm->GetActiveWindowInfo(0, false));

    // The climb ends at the top-level owner, and on owners that loop.
    desktop::FakeWindow top;
    top.ProcessId = uint32_t(getpid());
    top.Title = "owner";
    const HWND owner = fake_->AddWindow(top);
    desktop::FakeWindow dialog = top;
    dialog.Title = "dialog";
    dialog.Owner = owner;
    const HWND child = fake_->AddWindow(dialog);
    ASSERT_TRUE(MainForm->GetActiveWindowInfo(child, true));
    EXPECT_EQ(MainForm->ActiveWindowTitle.str(), "owner");
    ASSERT_TRUE(MainForm->GetActiveWindowInfo(child, false));
    EXPECT_EQ(MainForm->ActiveWindowTitle.str(), "dialog");
    fake_->Window(owner)->Owner = child;
    EXPECT_TRUE(MainForm->GetActiveWindowInfo(child, true)) << "a loop of owners ends";
}

TEST_F(MainFormFiles, DefaultImageExtensionBySource) {
    TOptionsForm* o = OptionsForm;
    for (int i = -1; i <= 5; ++i) {
        o->ComboBoxDefaultImageFormat->SetItemIndex(i);
        const char* expected[] = {"jpg", "jpg", "png", "gif", "tif", "bmp", "jpg"};
        EXPECT_EQ(filenames::ImageExtensionOfFormatIndex(i).str(), expected[i + 1]) << i;
    }
    o->ComboBoxDefaultImageFormat->SetItemIndex(1);
    o->ComboBoxScanFileFormat->SetItemIndex(4);
    o->CheckBoxScanOverideFileFormat->SetChecked(true);
    EXPECT_EQ(MainForm->GetDefaultImageExtension("").str(), "png");
    EXPECT_EQ(MainForm->GetDefaultImageExtension("Webcam").str(), "jpg");
    EXPECT_EQ(MainForm->GetDefaultImageExtension("Scanner").str(), "bmp");
    o->CheckBoxScanOverideFileFormat->SetChecked(false);
    EXPECT_EQ(MainForm->GetDefaultImageExtension("Scanner").str(), "png");
}

TEST_F(MainFormFiles, UniqueNameTakesTheNameEditOrBuildsOne) {
    OptionsForm->DefaultFilenameEdit->SetText("fresh %num%");
    MainForm->NameEdit->SetText("");
    AnsiString chosen;
    const AnsiString path = MainForm->BuildUniqueFilename(dir, "", false, true, chosen, "", false, "", "", "png");
    EXPECT_EQ(path.str(), dir + "fresh 001");
    EXPECT_EQ(MainForm->NameEdit->Text().str(), "fresh %num%") << "the built name is shown";
    Touch("fresh 001.png");
    EXPECT_EQ(MainForm->BuildUniqueFilename(dir, "", false, true, chosen, "", false, "", "", "png").str(),
              dir + "fresh 002");
    EXPECT_EQ(chosen.str(), "fresh 002");
}

TEST_F(MainFormFiles, RecycleBinRuleReadsTheKeysAtTheCall) {
    struct Case {
        std::vector<uint8_t> keys;
        bool recycle;
    } cases[] = {
        {{}, true},
        {{desktop::VK_LSHIFT}, false},
        {{desktop::VK_LSHIFT, desktop::VK_LCONTROL}, true},
        {{desktop::VK_LSHIFT, desktop::VK_LMENU}, true},
    };
    for (const Case& c : cases) {
        for (uint8_t k : c.keys) ASSERT_TRUE(fake_->HoldKey(k, true));
        EXPECT_EQ(MainForm->UseRecycleBinForDelete(), c.recycle) << c.keys.size();
        for (uint8_t k : c.keys) fake_->HoldKey(k, false);
    }
    EXPECT_EQ(MainForm->GetRecycleBinPhrase(false, 1).str(), " (BYPASSING the recycle bin)");
    EXPECT_EQ(MainForm->GetRecycleBinPhrase(true, 1).str(), " (and place it in the recycle bin)");
    EXPECT_EQ(MainForm->GetRecycleBinPhrase(true, 3).str(), " (and place them in the recycle bin)");
}

TEST_F(MainFormFiles, FileMaskFollowsTheOptions) {
    TOptionsForm* o = OptionsForm;
    o->CheckBoxDisplayPdfFiles->SetChecked(false);
    o->CheckBoxDisplayVideoFiles->SetChecked(true);
    MainForm->BrowserFileMask = MainForm->GetBrowserFileMask();
    EXPECT_FALSE(MainForm->IsExtensionInLoadableList("/x/a.pdf"));
    EXPECT_TRUE(MainForm->IsExtensionInLoadableList("/x/a.webm"));
    EXPECT_TRUE(MainForm->IsExtensionInLoadableList("/x/a.jp")) << "a substring test";
    EXPECT_FALSE(MainForm->IsExtensionInLoadableList("/x/a.PNG")) << "callers lower-case";
    o->CheckBoxDisplayPdfFiles->SetChecked(true);
    o->CheckBoxDisplayVideoFiles->SetChecked(false);
    MainForm->BrowserFileMask = MainForm->GetBrowserFileMask();
    EXPECT_TRUE(MainForm->IsExtensionInLoadableList("/x/a.ps"));
    EXPECT_FALSE(MainForm->IsExtensionInLoadableList("/x/a.webm"));
}

TEST_F(MainFormFiles, BlankImageOnASmallView) {
    MainForm->ImageEnWin->SetAlign(alNone);
    MainForm->ImageEnWin->SetBounds(0, 0, 150, 300);
    MainForm->CurrentFile = "/x/a.png";
    MainForm->NameEdit->SetText("a");
    MainForm->ImageEnWin->AddNewObject(iekBOX, TRect(1, 1, 5, 5), clRed);
    MainForm->PaintLayerIndex = MainForm->ImageEnWin->LayersAdd();
    MainForm->ClearToNewBlankImage(true);
    EXPECT_EQ(MainForm->ImageEnWin->IEBitmap()->Width(), 32);
    EXPECT_EQ(MainForm->ImageEnWin->IEBitmap()->Height(), MainForm->ImageEnWin->ClientHeight() - 64);
    EXPECT_EQ(MainForm->CurrentFile.str(), "");
    EXPECT_EQ(MainForm->DocumentKind, 0);
    EXPECT_EQ(MainForm->NameEdit->Text().str(), "");
    EXPECT_FALSE(MainForm->Modified);
    EXPECT_EQ(MainForm->ImageEnWin->ObjectsCount(), 0);
    EXPECT_EQ(MainForm->ImageEnWin->LayersCount(), 1);
    EXPECT_EQ(MainForm->PaintLayerIndex, -1);

    MainForm->ClearToNewBlankImage(false);
    EXPECT_EQ(MainForm->ImageEnWin->IEBitmap()->Width(), 0);
}

TEST_F(MainFormFiles, ANewDocumentClearsTheMagnifier) {
    TImageEnView* closeup = MainForm->ImageEnViewCloseup;
    // A picture the editor has since replaced, with the selection it mirrored.
    auto shown = std::make_shared<TIEBitmap>();
    shown->Allocate(20, 10);
    closeup->SetExternalBitmap(shown);
    closeup->SetSelectionBase(iesbBitmap);
    closeup->Select(2, 2, 8, 8, iespReplace);
    ASSERT_TRUE(closeup->Selected());
    MainForm->ClearToNewBlankImage(true);
    EXPECT_TRUE(shown->IsEmpty()) << "the picture is let go";
    EXPECT_FALSE(closeup->Selected());
    EXPECT_EQ(closeup->LayersCount(), 1);
}

TEST_F(MainFormFiles, AVanishedFileIsFollowedOrBlanked) {
    using document::TVanishedFileAction;
    document::TVanishedFileState s;
    s.CurrentFile = "/x/old.png";
    s.LastCreatedFile = "/x/new.png";
    s.LastCreatedExists = true;
    s.LastCreatedTime = 1000;
    s.Now = 1002;
    EXPECT_EQ(document::VanishedFileAction(s), TVanishedFileAction::Follow) << "2 seconds ago";
    s.Now = 1004;
    EXPECT_EQ(document::VanishedFileAction(s), TVanishedFileAction::Blank) << "4 seconds ago";
    s.Modified = true;
    EXPECT_EQ(document::VanishedFileAction(s), TVanishedFileAction::Nothing) << "a modified document stays";
    s.Forced = true;
    EXPECT_EQ(document::VanishedFileAction(s), TVanishedFileAction::Blank);

    // On the form, with the settable clock.
    SetTestClock(EncodeDate(2026, 12, 15) + EncodeTime(10, 0, 0, 0));
    const int64_t now = Hxb_DateTimeToUnix(ClockNow());
    MainForm->CurrentFile = (dir + "gone.png").c_str();
    MainForm->LastCreatedFile = Touch("renamed.png").c_str();
    MainForm->LastCreatedTime = int(now - 2);
    MainForm->CheckIfImageShouldBeBlanked(false);
    EXPECT_EQ(MainForm->CurrentFile.str(), dir + "renamed.png");
    EXPECT_EQ(MainForm->PendingFileAsGiven.str(), dir + "renamed.png") << "selected once listed";
    EXPECT_TRUE(MainForm->PendingFileForceLoad);

    std::filesystem::remove(dir + "renamed.png");
    MainForm->CheckIfImageShouldBeBlanked(false);
    EXPECT_EQ(MainForm->CurrentFile.str(), "") << "blanked";
}

TEST_F(MainFormFiles, FileObjectsOnTheClipboardWithTheirBalloon) {
    const std::string a = Touch("a.png");
    MainForm->CoolTrayIcon->SetVisible(true);
    MainForm->CurrentFile = a.c_str();
    MainForm->CopyFileObjectsToClipboard(true);  // nothing selected: the open file
    const UINT uris = RegisterClipboardFormat("text/uri-list");
    const UINT gnome = RegisterClipboardFormat("x-special/gnome-copied-files");
    EXPECT_EQ(Clipboard()->GetBuffer(uris), "file://" + a + "\r\n");
    EXPECT_EQ(Clipboard()->GetBuffer(gnome), "copy\nfile://" + a);
    const ui::FakeTrayEntry* entry = tray_->Entry(MainForm->CoolTrayIcon);
    ASSERT_NE(entry, nullptr);
    ASSERT_FALSE(entry->Balloons.empty());
    EXPECT_EQ(entry->Balloons.back().Title.str(), "Pictavo Notification");
    EXPECT_EQ(entry->Balloons.back().Text.str(), "Copied current screenshot image file object to clipboard.");

    MainForm->ReportFileObjectsCopied(3, (a + "\n" + Touch("b.png") + "\n" + Touch("c.png")).c_str());
    EXPECT_EQ(entry->Balloons.back().Text.str(), "Copied 3 image file object(s) to clipboard.");
    EXPECT_EQ(Clipboard()->Files().size(), 3u);
}

TEST_F(MainFormFiles, QuotedSelectionFallsBackToTheOpenFile) {
    EXPECT_EQ(document::QuotedSelection("/x/a.png", {}, ",").str(), "\"/x/a.png\"");
    EXPECT_EQ(document::QuotedSelection("", {"/x/b.png", "/x/c.png"}, " ").str(), "\"/x/b.png\" \"/x/c.png\"");
    MainForm->CurrentFile = "/x/open.png";
    EXPECT_EQ(MainForm->GetSelectedFilesQuoted(";").str(), "\"/x/open.png\"") << "nothing selected";
}

}  // namespace
