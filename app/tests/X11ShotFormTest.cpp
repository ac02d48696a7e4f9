// The standalone screenshot window on the X server: switching it on moves the editor view
// into its own window and lets the browser fill the main window; switching it off, or
// hiding the window, puts both back.
#include "app/MainForm.h"
#include "app/PendingJournal.h"
#include "app/tests/ProgramFormsSupport.h"
#include "editor/ShotForm.h"
#include "platform/ui/JamShellList.h"
#include "platform/ui/Panel.h"
#include "platform/ui/Splitter.h"
#include "platform/ui/TBXItem.h"
#include "platform/ui/testing/GuiTest.h"
#include "vector/TImageEnVideoView.h"

#include <gtest/gtest.h>

namespace {

class X11ShotForm : public ProgramFormsTest {
protected:
    void Start() {
        StartProgram();
        MainForm->Show();
        ASSERT_TRUE(uitest::WaitUntil([] { return MainForm->Showing(); }));
        pending::ClearCalls();
    }
    static void Toggle(bool on) {
        MainForm->TBItemToggleShotForm->SetChecked(on);
        MainForm->UpdateShotFormPlacement();
    }
};

TEST_F(X11ShotForm, ToggleMovesTheViewOutAndBack) {
    Start();
    TWinControl* browserHome = MainForm->PanelThumbFile->Parent();
    const int sideBarLeft = MainForm->acSplitterPanelFileSideBar->Left();
    const int splitterLeft = MainForm->SplitterFileSideBar->Left();
    Toggle(true);
    ASSERT_TRUE(uitest::WaitUntil([] { return ShotForm->Showing(); }));
    EXPECT_EQ(MainForm->ImageEnWin->Parent(), ShotForm->PanelMain);
    EXPECT_EQ(MainForm->PanelThumbFile->Parent(), MainForm->PanelMainContainer);
    EXPECT_TRUE(MainForm->ImageEnWin->Showing());
    EXPECT_FALSE(MainForm->acSplitterPanelFileSideBar->Visible()) << "the list fills the main window";
    EXPECT_TRUE(MainForm->JamShellList->Visible());

    Toggle(false);
    ASSERT_TRUE(uitest::WaitUntil([] { return !ShotForm->Showing(); }));
    EXPECT_EQ(MainForm->ImageEnWin->Parent(), MainForm->PanelMainContainer);
    EXPECT_EQ(MainForm->PanelThumbFile->Parent(), browserHome);
    EXPECT_TRUE(MainForm->ImageEnWin->Showing());
    EXPECT_EQ(MainForm->acSplitterPanelFileSideBar->Left(), sideBarLeft) << "the side bar is back in its place";
    EXPECT_EQ(MainForm->SplitterFileSideBar->Left(), splitterLeft) << "and its splitter beside it";
}

TEST_F(X11ShotForm, HidingTheWindowEndsTheStandaloneMode) {
    Start();
    Toggle(true);
    ASSERT_TRUE(uitest::WaitUntil([] { return ShotForm->Showing(); }));
    ShotForm->Hide();
    ASSERT_TRUE(uitest::WaitUntil([] { return !ShotForm->Showing(); }));
    EXPECT_FALSE(MainForm->IsShotFormEnabled());
    EXPECT_EQ(MainForm->ImageEnWin->Parent(), MainForm->PanelMainContainer);
    EXPECT_EQ(MainForm->PanelThumbFile->Parent(), MainForm->acSplitterPanelFileSideBar);
}

}  // namespace
