// The folder picker driven in code: preset path, OK and Cancel, the selection event that
// decides OK, placement, the status line and typed names.
#include "platform/core/tests/ScratchDir.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Label.h"
#include "platform/ui/TreeView.h"
#include "platform/ui/testing/GuiTest.h"
#include "util/Hxutils.h"
#include "util/ui/BrowseForFolderForm.h"
#include "util/ui/BrwsFldr.h"

#include <functional>

namespace {

struct FolderPicker : ::testing::Test {
    void SetUp() override {
        for (const char* d : {"shots/2026", "shots/old", "other"}) HX_ForceDirectories(dir.File(d));
        picker = CreateComponent<TMyBrowseForFolder>(Application);
    }
    void TearDown() override { picker->Free(); }
    bool Run(std::function<void(TBrowseForFolderForm*)> action) {
        uitest::WhenModal([&](TCustomForm*) {
            ASSERT_NE(picker->Dialog(), nullptr);
            action(picker->Dialog());
        });
        return picker->Execute();
    }
    std::string Selected(TBrowseForFolderForm* d) { return d->FolderOf(d->Tree->Selected()); }

    ScratchDir dir;
    TMyBrowseForFolder* picker = nullptr;
};

TEST_F(FolderPicker, OpensOnPathAndGivesTheChosenFolder) {
    picker->SetPath(dir.File("shots/2026/").c_str());
    picker->SetTitle("Choose the screenshot folder");
    EXPECT_TRUE(Run([&](TBrowseForFolderForm* d) {
        EXPECT_EQ(Selected(d), dir.File("shots/2026"));
        EXPECT_EQ(d->TitleLabel->Caption(), "Choose the screenshot folder");
        EXPECT_FALSE(d->StatusLabel->Visible());
        EXPECT_FALSE(d->NameEdit->Visible());
        ASSERT_TRUE(d->SelectFolder(dir.File("shots/old")));
        EXPECT_TRUE(d->OkButton->Enabled());
        uitest::Click(d->OkButton);
    }));
    EXPECT_EQ(picker->Path(), dir.File("shots/old").c_str());

    EXPECT_FALSE(Run([&](TBrowseForFolderForm* d) {
        ASSERT_TRUE(d->SelectFolder(dir.File("other")));
        uitest::Click(d->CancelButton);
    }));
    EXPECT_EQ(picker->Path(), dir.File("shots/old").c_str()) << "cancel keeps the path";
    EXPECT_FALSE(Run([](TBrowseForFolderForm* d) { d->Close(); }));
}

TEST_F(FolderPicker, TheSelectionEventDecidesOk) {
    std::vector<AnsiString> seen;
    bool force = false;
    picker->OnSelChanged = TBFFSelChangedEvent::FromFunction([&](TObject*, const AnsiString& path, bool& enable) {
        seen.push_back(path);
        if (force) enable = true;
    });
    picker->SetPath(dir.File("shots").c_str());
    HX_ForceDirectories(dir.File("gone"));
    Run([&](TBrowseForFolderForm* d) {
        EXPECT_TRUE(d->SelectFolder(dir.File("gone")));
        EXPECT_TRUE(d->OkButton->Enabled());
        // A folder that went away since it was listed cannot be chosen ...
        EXPECT_TRUE(d->SelectFolder(dir.File("other")));
        rmdir(dir.File("gone").c_str());
        EXPECT_TRUE(d->SelectFolder(dir.File("gone")));
        EXPECT_FALSE(d->OkButton->Enabled());
        // ... unless the handler says so.
        force = true;
        EXPECT_TRUE(d->SelectFolder(dir.File("other")));
        EXPECT_TRUE(d->SelectFolder(dir.File("gone")));
        EXPECT_TRUE(d->OkButton->Enabled());
        uitest::Click(d->CancelButton);
    });
    ASSERT_GE(seen.size(), 3u);
    EXPECT_EQ(seen.front(), dir.File("shots").c_str());
    EXPECT_EQ(seen.back(), dir.File("gone").c_str());
}

TEST_F(FolderPicker, PlacementStatusLineAndTypedNames) {
    int calls = 0;
    TRect seenRect;
    bool move = false;
    picker->OnSetPosition = TBFFSetPositionEvent::FromFunction([&](TObject*, int& l, int& t, int w, int h) {
        ++calls;
        seenRect = Bounds(l, t, w, h);
        if (move) {
            l = 40;
            t = 30;
        }
    });
    picker->SetStatusText("Pick one");
    picker->OnSelChanged = TBFFSelChangedEvent::FromFunction([&](TObject*, const AnsiString& path, bool&) {
        picker->ShowStatusText("At " + path);
    });
    picker->SetPath(dir.File("shots").c_str());
    Run([&](TBrowseForFolderForm* d) {
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(seenRect, d->BoundsRect()) << "left where it was";
        EXPECT_TRUE(d->StatusLabel->Visible());
        EXPECT_EQ(d->StatusLabel->Caption(), ("At " + dir.File("shots")).c_str());
        uitest::Click(d->CancelButton);
    });
    EXPECT_EQ(picker->StatusText(), "Pick one");

    move = true;
    picker->SetNewDialogStyle(true);
    picker->SetEditBox(true);
    EXPECT_TRUE(Run([&](TBrowseForFolderForm* d) {
        EXPECT_EQ(TPoint(d->Left(), d->Top()), TPoint(40, 30));
        EXPECT_FALSE(d->StatusLabel->Visible()) << "the new style has no status line";
        EXPECT_EQ(d->BorderStyle(), bsSizeable);
        d->NameEdit->SetText("nothing-here");
        uitest::Click(d->OkButton);
        EXPECT_EQ(d->ModalResult(), mrNone) << "a typed name that is no folder";
        d->NameEdit->SetText("2026");
        uitest::Click(d->OkButton);
    }));
    EXPECT_EQ(picker->Path(), dir.File("shots/2026").c_str());
}

}  // namespace
