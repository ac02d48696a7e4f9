// The main form's answers to the browser list: the item filter with the search text, the
// search bar's buttons and keys, the ".objects" files that follow the list's own file
// operations, the item menu's delete, the sort entries, the sort direction, the scroll-bar
// rule per layout, and the browser's timers and hidden entries.
#include "app/MainForm.h"
#include "app/OptionsForm.h"
#include "app/tests/ProgramFormsSupport.h"
#include "platform/core/tests/ScratchDir.h"
#include "platform/desktop/VirtualKeys.h"
#include "platform/system/Trash.h"
#include "platform/ui/Button.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/JamShellList.h"
#include "platform/ui/MenuItem.h"
#include "platform/ui/Panel.h"
#include "platform/ui/TBXItem.h"
#include "platform/ui/Timer.h"
#include "platform/ui/testing/GuiTest.h"
#include "util/ui/UserDlg.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

bool Exists(const std::string& path) { return fs::exists(fs::symlink_status(path)); }

// Whether a file with exactly these bytes lies in the trash.
bool TrashHolds(const std::string& bytes) {
    const fs::path files = fs::path(GetTrashFolder().str()) / "files";
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(files, ec))
        if (entry.is_regular_file() && ScratchDir::Read(entry.path().string()) == bytes) return true;
    return false;
}

class BrowserEvents : public ProgramFormsTest {
protected:
    void SetUp() override {
        ProgramFormsTest::SetUp();
        StartProgram();
        list = MainForm->JamShellList;
        list->SetFilter("");
    }
    void TearDown() override {
        Clipboard()->Clear();
        ProgramFormsTest::TearDown();
    }

    std::string Make(const ScratchDir& d, const std::string& name, const std::string& bytes = "x") {
        const std::string p = d.File(name);
        if (name.back() == '/') {
            fs::create_directories(p);
            return p.substr(0, p.size() - 1);
        }
        // Images are real ones: selecting one in the list opens it.
        const std::string ext = fs::path(p).extension().string();
        if (ext == ".png" || ext == ".PNG") WritePng(p);
        else ScratchDir::Write(p, bytes);
        return p;
    }
    std::set<std::string> Shown() const {
        std::set<std::string> out;
        for (int i = 0; i < list->ItemCount(); ++i) out.insert(list->GetCaption(i).str());
        return out;
    }
    void SelectOnly(const std::string& path) {
        list->SelectedFiles()->Clear();
        list->SelectedFiles()->Add(AnsiString(path));
    }
    TMenuItem* Entry(const char* name) { return dynamic_cast<TMenuItem*>(MainForm->FindComponent(name)); }

    TJamShellList* list = nullptr;
    ScratchDir dir;
};

TEST_F(BrowserEvents, ItemFilterFollowsTheFileTypesAndTheSearchText) {
    Make(dir, "shot.png");
    Make(dir, "Zebra-shot.PNG");
    const std::string open = Make(dir, "zebra-open.png");
    Make(dir, "notes.txt");
    Make(dir, "archive.zip");
    Make(dir, "shot.png.objects");
    Make(dir, "x.zip/");
    Make(dir, "sub/");
    // Without an extension, the content decides: a picture is shown, a script, a dotted name
    // without a picture and a named pipe are not (a pipe's content is never waited for).
    Make(dir, "run-me", "#!/bin/sh\necho not a picture\n");
    Make(dir, "ends-in-dot.", "plain text");
    WritePng(dir.File("pictureless-name"));
    ASSERT_EQ(mkfifo(dir.File("pipe").c_str(), 0600), 0);
    const std::set<std::string> always = {"..", "sub"};
    struct Case {
        const char* search;
        std::string currentFile;
        std::set<std::string> files;  // shown besides ".." and "sub"
    };
    const std::vector<Case> cases = {
        {"", open, {"shot.png", "Zebra-shot.PNG", "zebra-open.png", "pictureless-name"}},
        {"*", open,
         {"shot.png", "Zebra-shot.PNG", "zebra-open.png", "notes.txt", "archive.zip", "shot.png.objects", "x.zip",
          "run-me", "ends-in-dot.", "pictureless-name", "pipe"}},
        {"zebra", open, {"Zebra-shot.PNG", "zebra-open.png"}},
        {"ZEBRA", "", {"Zebra-shot.PNG", "zebra-open.png"}},
        {"~zebra", open, {"shot.png", "zebra-open.png", "pictureless-name"}},
        {"~zebra", "", {"shot.png", "pictureless-name"}},
        // Paths are compared exactly: another spelling is another file.
        {"~zebra", dir.File("ZEBRA-open.png"), {"shot.png", "pictureless-name"}},
        {"~", open, {"shot.png", "Zebra-shot.PNG", "zebra-open.png", "pictureless-name"}},
    };
    for (const Case& c : cases) {
        MainForm->CurrentFile = AnsiString(c.currentFile);
        MainForm->SetSearchFilter(c.search, true);
        list->SetPath(AnsiString(dir.Path()));
        list->FullRefresh();
        std::set<std::string> expected = c.files;
        expected.insert(always.begin(), always.end());
        EXPECT_EQ(Shown(), expected) << "search \"" << c.search << "\", open \"" << c.currentFile << "\"";
    }
    // What a file's content showed is not kept past a change of the file.
    MainForm->SetSearchFilter("", true);
    WritePng(dir.File("run-me"));
    list->FullRefresh();
    EXPECT_TRUE(Shown().count("run-me")) << "the script became a picture";
}

TEST_F(BrowserEvents, SearchBarButtonsAndKeys) {
    MainForm->ToggleSearchBar();
    ASSERT_TRUE(MainForm->PanelSearch->Visible());
    EXPECT_EQ(MainForm->ButtonSearchClose->Parent(), MainForm->PanelSearch);
    EXPECT_EQ(MainForm->ButtonSearchClose->Hint(), "Close search bar");

    // Typing filters; the same text again refreshes nothing unless Enter forces it.
    MainForm->ComboBoxSearch->SetText("~shot");
    MainForm->ComboBoxSearchChange(MainForm->ComboBoxSearch);
    EXPECT_EQ(MainForm->SearchText, "shot");
    EXPECT_TRUE(MainForm->SearchInverted);
    MainForm->FullRefreshPending = false;
    MainForm->ComboBoxSearchChange(MainForm->ComboBoxSearch);
    EXPECT_FALSE(MainForm->FullRefreshPending);
    char key = '\r';
    MainForm->ComboBoxSearch->OnKeyPress(MainForm->ComboBoxSearch, key);
    EXPECT_TRUE(MainForm->FullRefreshPending) << "Enter refreshes the list";

    // Escape and the clear button empty the box, and the filter with it.
    key = '\x1b';
    MainForm->ComboBoxSearch->OnKeyPress(MainForm->ComboBoxSearch, key);
    EXPECT_EQ(MainForm->ComboBoxSearch->Text(), "");
    EXPECT_EQ(MainForm->SearchText, "");
    EXPECT_FALSE(MainForm->SearchInverted);
    MainForm->ComboBoxSearch->SetText("zebra");
    MainForm->ComboBoxSearchChange(MainForm->ComboBoxSearch);
    MainForm->ButtonSearchClear->OnClick(MainForm->ButtonSearchClear);
    EXPECT_EQ(MainForm->ComboBoxSearch->Text(), "");
    EXPECT_EQ(MainForm->SearchText, "");

    // Closing hides the bar and drops the filter but keeps the text for the next opening.
    MainForm->ComboBoxSearch->SetText("zebra");
    MainForm->ComboBoxSearchChange(MainForm->ComboBoxSearch);
    MainForm->ButtonSearchClose->OnClick(MainForm->ButtonSearchClose);
    EXPECT_FALSE(MainForm->PanelSearch->Visible());
    EXPECT_EQ(MainForm->SearchText, "");
    EXPECT_EQ(MainForm->ComboBoxSearch->Text(), "zebra");
    Entry("TBItemToggleSearchBar")->Click();
    EXPECT_TRUE(MainForm->PanelSearch->Visible());
    EXPECT_EQ(MainForm->SearchText, "zebra");
}

// DoTransportObjectFileForImageFile on its own: one side file "a.png.objects" ("own") in
// src, what the list did to the image, and what lies at the target beforehand.
TEST_F(BrowserEvents, ObjectFilesFollowTheirImages) {
    enum { kMove = 1, kCopy = 2, kDelete = 3, kRename = 4 };
    struct Case {
        const char* what;
        int kind;
        bool recycle;
        bool imageAtOldPlace;
        bool orphanAtTarget;
        // Afterwards:
        bool sourceLeft;
        const char* atTarget;  // the target's bytes, "" for none
        bool orphanTrashed, ownTrashed;
    };
    const Case cases[] = {
        {"copy", kCopy, true, true, false, true, "own", false, false},
        {"copy never overwrites", kCopy, true, true, true, true, "orphan", false, false},
        {"move", kMove, true, false, false, false, "own", false, false},
        {"move onto an orphan", kMove, true, false, true, false, "own", true, false},
        {"move whose image stayed copies", kMove, true, true, false, true, "own", false, false},
        {"move whose image stayed keeps the orphan", kMove, true, true, true, true, "orphan", false, false},
        {"rename", kRename, true, false, false, false, "own", false, false},
        {"rename onto an orphan", kRename, true, false, true, false, "own", true, false},
        {"delete keeps the annotations of an image that stayed", kDelete, true, true, false, true, "", false, false},
        {"delete into the trash", kDelete, true, false, false, false, "", false, true},
        {"delete bypassing the trash", kDelete, false, false, false, false, "", false, false},
        {"unknown kind", 0, true, false, false, true, "", false, false},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchDir src, dst;
        const std::string tag = std::to_string(++n);
        const std::string image = src.File("a.png"), own = "own" + tag, orphan = "orphan" + tag;
        ScratchDir::Write(image + ".objects", own);
        if (c.imageAtOldPlace) ScratchDir::Write(image, "image");
        const std::string destination = c.kind == kRename ? src.File("b.png") : dst.Path();
        const std::string target = c.kind == kRename ? src.File("b.png.objects") : dst.File("a.png.objects");
        if (c.orphanAtTarget) ScratchDir::Write(target, orphan);

        EXPECT_TRUE(MainForm->DoTransportObjectFileForImageFile(AnsiString(image), AnsiString(destination), c.kind,
                                                                c.recycle));
        EXPECT_EQ(Exists(image + ".objects"), c.sourceLeft);
        if (c.sourceLeft) {
            EXPECT_EQ(ScratchDir::Read(image + ".objects"), own);
        }
        const std::string expected = *c.atTarget ? std::string(c.atTarget) + tag : "";
        EXPECT_EQ(Exists(target) ? ScratchDir::Read(target) : "", expected);
        EXPECT_EQ(TrashHolds(orphan), c.orphanTrashed);
        EXPECT_EQ(TrashHolds(own), c.ownTrashed);
    }

    // Without a side file there is nothing to do.
    ScratchDir src, dst;
    EXPECT_TRUE(MainForm->DoTransportObjectFileForImageFile(AnsiString(src.File("none.png")),
                                                            AnsiString(dst.Path()), kMove, true));
    EXPECT_TRUE(fs::is_empty(dst.Path()));
}

TEST_F(BrowserEvents, ObjectFileMovesAcrossFileSystems) {
    ScratchDir src;
    struct stat here {}, shm {};
    if (::stat(src.Path().c_str(), &here) != 0 || ::stat("/dev/shm", &shm) != 0 || here.st_dev == shm.st_dev)
        GTEST_SKIP() << "the test machine has no second file system at /dev/shm beside the temporary folder";
    char pattern[] = "/dev/shm/pv-browser.XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string other = pattern;
    ScratchDir::Write(src.File("a.png.objects"), "own");
    ScratchDir::Write(other + "/a.png", "image");  // the list has moved the image already
    EXPECT_TRUE(MainForm->DoTransportObjectFileForImageFile(AnsiString(src.File("a.png")), AnsiString(other), 1, true));
    EXPECT_FALSE(Exists(src.File("a.png.objects")));
    EXPECT_EQ(ScratchDir::Read(other + "/a.png.objects"), "own");
    fs::remove_all(other);
}

// The list's own copy, cut and paste between folders, and its reports of a rename and a
// delete: the side files follow.
TEST_F(BrowserEvents, TheListsOperationsCarryTheSideFiles) {
    ScratchDir other, third;
    const std::string a = Make(dir, "a.png"), b = Make(dir, "b.png");
    const std::string image = ScratchDir::Read(a);
    Make(dir, "a.png.objects", "objects of a");
    list->SetPath(AnsiString(dir.Path()));

    SelectOnly(a);
    ASSERT_TRUE(list->InvokeCommand("copy"));
    EXPECT_EQ(ScratchDir::Read(dir.File("a.png.objects")), "objects of a") << "copying only names the files";
    list->SetPath(AnsiString(other.Path()));
    ASSERT_TRUE(list->InvokeCommand("paste"));
    EXPECT_EQ(ScratchDir::Read(other.File("a.png")), image);
    EXPECT_EQ(ScratchDir::Read(other.File("a.png.objects")), "objects of a");
    EXPECT_TRUE(Exists(dir.File("a.png.objects")));

    SelectOnly(other.File("a.png"));
    ASSERT_TRUE(list->InvokeCommand("cut"));
    list->SetPath(AnsiString(third.Path()));
    ASSERT_TRUE(list->InvokeCommand("paste"));
    EXPECT_FALSE(Exists(other.File("a.png.objects")));
    EXPECT_EQ(ScratchDir::Read(third.File("a.png.objects")), "objects of a");

    // A rename and a delete as the list reports them, after the fact.
    fs::rename(a, dir.File("renamed.png"));
    TStringList files;
    files.Add(AnsiString(a));
    list->OnOperation(list, TJamShellOperations{sopRename}, &files, AnsiString(dir.File("renamed.png")));
    EXPECT_FALSE(Exists(dir.File("a.png.objects")));
    EXPECT_EQ(ScratchDir::Read(dir.File("renamed.png.objects")), "objects of a");
    fs::remove(dir.File("renamed.png"));
    files.Clear();
    files.Add(AnsiString(dir.File("renamed.png")));
    list->OnOperation(list, TJamShellOperations{sopDelete}, &files, AnsiString());
    EXPECT_FALSE(Exists(dir.File("renamed.png.objects")));
    EXPECT_TRUE(TrashHolds("objects of a"));
    EXPECT_TRUE(Exists(b));
}

TEST_F(BrowserEvents, TheItemMenusDeleteAsksTheProgram) {
    const std::string a = Make(dir, "a.png"), b = Make(dir, "b.png");
    ScratchDir::Write(a + ".objects", "objects of a");
    list->SetPath(AnsiString(dir.Path()));
    SelectOnly(a);
    std::string asked;
    const auto answer = [&asked](const char* button) {
        uitest::WhenModal([&asked, button](TCustomForm* form) {
            asked = MainForm->UserDlgMisc->Message()->Text().str();
            static_cast<TButton*>(form->FindComponent(button))->Click();
        });
    };
    EXPECT_TRUE(list->VerbEnabled("delete"));
    answer("btn1");
    EXPECT_FALSE(list->InvokeCommand("delete")) << "the list itself deletes nothing";
    EXPECT_NE(asked.find("(and place it in the recycle bin)"), std::string::npos) << asked;
    EXPECT_TRUE(Exists(a)) << "declined";

    // The Delete key with Shift alone held: gone for good after the program's question.
    answer("btn0");
    fake_->HoldKey(desktop::VK_SHIFT, true);
    uitest::KeyStroke(list, desktop::VK_DELETE, TShiftState{ssShift});
    fake_->HoldKey(desktop::VK_SHIFT, false);
    EXPECT_NE(asked.find("(BYPASSING the recycle bin)"), std::string::npos) << asked;
    EXPECT_FALSE(Exists(a));
    EXPECT_FALSE(Exists(a + ".objects"));
    EXPECT_FALSE(TrashHolds("objects of a"));
    EXPECT_TRUE(Exists(b));
    EXPECT_TRUE(uitest::ShownMessageBoxes().empty()) << "the list asked nothing of its own";

    // Other verbs run as the list does them.
    SelectOnly(b);
    ASSERT_TRUE(list->InvokeCommand("copy"));
    EXPECT_EQ(Clipboard()->Files(), std::vector<AnsiString>{AnsiString(b)});
}

TEST_F(BrowserEvents, SortEntriesSetTheOrderOnlyWhenReady) {
    TMenuItem* reverse = Entry("TBItemSortByReverseMod");
    ASSERT_EQ(reverse->Tag(), 3);
    OptionsForm->ComboBoxSortThumbnailsBy->SetItemIndex(0);
    reverse->Click();
    EXPECT_EQ(OptionsForm->ComboBoxSortThumbnailsBy->ItemIndex(), 3);
    EXPECT_TRUE(MainForm->TBItemSortByReverseMod->Checked()) << "the options were applied";
    EXPECT_FALSE(MainForm->TBItemSortByDate->Checked());

    MainForm->LoadingSettings = true;
    Entry("TBItemSortByNameC")->Click();
    MainForm->LoadingSettings = false;
    EXPECT_EQ(OptionsForm->ComboBoxSortThumbnailsBy->ItemIndex(), 3) << "not while the settings load";

    // The direction: the main form's own while it compares, else the list's.
    list->OnCompare = TJamCompareEvent(MainForm, &TMainForm::JamShellListCompare);
    for (const int direction : {1, -1}) {
        MainForm->BrowserSortDirection = direction;
        list->SetReverseSortOrder(direction == 1);
        EXPECT_EQ(MainForm->IsBrowserSortAscending(), direction == 1);
    }
    list->OnCompare = nullptr;
    for (const bool reverseOrder : {false, true}) {
        list->SetReverseSortOrder(reverseOrder);
        EXPECT_EQ(MainForm->IsBrowserSortAscending(), !reverseOrder);
    }
}

TEST_F(BrowserEvents, ScrollBarsFollowTheLayoutAndTheRuleChains) {
    int chained = 0;
    MainForm->SavedShellListWindowProc = TNotifyEvent::FromFunction([&](TObject* sender) {
        EXPECT_EQ(sender, list);
        ++chained;
    });
    struct Case {
        int layout;
        TScrollBarPolicy horizontal, vertical;
    };
    for (const Case& c : {Case{0, sbpAlwaysOff, sbpAlwaysOn}, Case{3, sbpAlwaysOn, sbpAlwaysOn},
                          Case{1, sbpAlwaysOff, sbpAlwaysOn}, Case{2, sbpAlwaysOff, sbpAlwaysOn}}) {
        MainForm->BrowserViewMode = c.layout;
        const int before = chained;
        list->SetThumbnails(!list->Thumbnails());  // any change of the list's layout
        EXPECT_EQ(list->HorzScrollBarPolicy(), c.horizontal) << c.layout;
        EXPECT_EQ(list->VertScrollBarPolicy(), c.vertical) << c.layout;
        EXPECT_EQ(chained, before + 1) << c.layout;
    }
    MainForm->BrowserViewMode = 0;
    list->SetPath(AnsiString(dir.Path()));  // a fill counts too
    EXPECT_EQ(list->HorzScrollBarPolicy(), sbpAlwaysOff);
    MainForm->SavedShellListWindowProc = nullptr;

    // Applying a layout applies the rule at once.
    for (const Case& c : {Case{3, sbpAlwaysOn, sbpAlwaysOn}, Case{1, sbpAlwaysOff, sbpAlwaysOn}}) {
        OptionsForm->ViewModeComboBox->SetItemIndex(c.layout);
        MainForm->SetScreenshotPanelMode();
        EXPECT_EQ(list->HorzScrollBarPolicy(), c.horizontal) << c.layout;
    }
}

TEST_F(BrowserEvents, TimersAndHiddenEntries) {
    EXPECT_EQ(MainForm->RedrawTimer->Interval(), 50u);
    EXPECT_FALSE(MainForm->RedrawTimer->Enabled());
    EXPECT_EQ(MainForm->TimerPendingFileSelect->Interval(), 1000u);
    EXPECT_EQ(MainForm->RedrawTimer->OnTimer, TNotifyEvent(MainForm, &TMainForm::RedrawTimerTimer));
    EXPECT_EQ(MainForm->TimerPendingFileSelect->OnTimer, TNotifyEvent(MainForm, &TMainForm::TimerPendingFileSelectTimer));

    // The timer's tick selects the file that waits; the hidden entry asks for the last one.
    Make(dir, "a.png");
    const std::string b = Make(dir, "b.png");
    list->SetPath(AnsiString(dir.Path()));
    MainForm->RequestFileHighlight(AnsiString(b), false, false, true);
    ASSERT_TRUE(MainForm->TimerPendingFileSelect->Enabled());
    list->SelectedFiles()->Clear();
    MainForm->TimerPendingFileSelect->OnTimer(MainForm->TimerPendingFileSelect);
    ASSERT_EQ(list->SelectedFiles()->Count(), 1);
    EXPECT_EQ(list->SelectedFiles()->Strings(0).str(), b);
    EXPECT_FALSE(MainForm->TimerPendingFileSelect->Enabled());
    EXPECT_FALSE(MainForm->IsFileWaitingForSelection());

    MainForm->CurrentFile = "";
    Entry("TBItemDebugSelectLast")->Click();
    EXPECT_EQ(MainForm->PendingFile, "__lastfile__");
    EXPECT_TRUE(MainForm->TimerPendingFileSelect->Enabled());

    const bool wrap = list->WrapText();
    Entry("TBItemDebugTestThumbnailFix")->Click();
    EXPECT_EQ(list->WrapText(), !wrap);
    Entry("TBItemDebugTestThumbnailFix")->Click();
    EXPECT_EQ(list->WrapText(), wrap);
}

}  // namespace
