// The standalone screenshot window on the X server: switching it on moves the editor view
// into its own window and lets the browser fill the main window; switching it off, or
// hiding the window, puts both back. The window has a task-bar entry of its own, drops its
// frame while maximised and opens where it was left.
#include "app/MainForm.h"
#include "app/tests/ProgramFormsSupport.h"
#include "editor/ShotForm.h"
#include "platform/ui/JamShellList.h"
#include "platform/ui/Panel.h"
#include "platform/ui/Splitter.h"
#include "platform/ui/TBXItem.h"
#include "platform/ui/testing/GuiTest.h"
#include "platform/ui/tests/X11Probe.h"
#include "vector/TImageEnVideoView.h"

#include <gtest/gtest.h>

namespace {

class X11ShotForm : public ProgramFormsTest {
protected:
    void Start() {
        StartProgram();
        MainForm->Show();
        ASSERT_TRUE(uitest::WaitUntil([] { return MainForm->Showing(); }));
    }
    void Start(const std::string& settings) {
        StartProgram(kShownSettings + settings);
        MainForm->Show();
        ASSERT_TRUE(uitest::WaitUntil([] { return MainForm->Showing(); }));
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

TEST_F(X11ShotForm, ItHasATaskBarEntryAndDropsItsFrameWhileMaximised) {
    X11Probe x;
    ASSERT_TRUE(x.Connected());
    Start();
    Toggle(true);
    const uint32_t w = ShotForm->Handle();
    ASSERT_TRUE(uitest::WaitUntil([&] { return x.Viewable(w) && x.FrameExtents(w).size() == 4; }));
    EXPECT_EQ(x.TransientFor(w), 0u) << "no owner window";
    EXPECT_FALSE(x.HasNetWmState(w, "_NET_WM_STATE_SKIP_TASKBAR"));
    EXPECT_TRUE(x.StaysAbove(w));
    const auto framed = [&] {
        const std::vector<long> e = x.FrameExtents(w);
        return e.size() == 4 && e[2] > 0;
    };
    const auto frameless = [&] { return x.FrameExtents(w) == std::vector<long>{0, 0, 0, 0}; };
    ASSERT_TRUE(uitest::WaitUntil(framed));

    ShotForm->SetWindowState(wsMaximized);
    EXPECT_TRUE(uitest::WaitUntil(frameless)) << "maximised, the image fills the screen";
    EXPECT_EQ(ShotForm->BorderStyle(), bsNone);
    EXPECT_EQ(ShotForm->Handle(), w) << "the same window";
    EXPECT_TRUE(x.Viewable(w));

    ShotForm->SetWindowState(wsNormal);
    EXPECT_TRUE(uitest::WaitUntil(framed)) << "the frame comes back";
    EXPECT_EQ(ShotForm->BorderStyle(), bsSizeable);
    EXPECT_EQ(ShotForm->Handle(), w);
    Toggle(false);
}

TEST_F(X11ShotForm, ASavedPlacementComesBackOnTheFirstShow) {
    X11Probe x;
    ASSERT_TRUE(x.Connected());
    Start("[ShotForm.rsPropSaver]\nFormPlacement=\"0,1,-1,-1,-1,-1,210,140,810,590\"\n");
    Toggle(true);
    const uint32_t w = ShotForm->Handle();
    ASSERT_TRUE(uitest::WaitUntil([&] { return x.Viewable(w) && x.FrameExtents(w).size() == 4; }));
    TRect frame;
    ASSERT_TRUE(uitest::WaitUntil([&] {
        const std::vector<long> e = x.FrameExtents(w);
        int l = 0, t = 0, cw = 0, ch = 0;
        if (e.size() != 4 || !x.ClientOnScreen(w, l, t, cw, ch)) return false;
        frame = TRect(l - int(e[0]), t - int(e[2]), l + cw + int(e[1]), t + ch + int(e[3]));
        return frame == TRect(210, 140, 810, 590);
    })) << frame.Left << "," << frame.Top << "," << frame.Right << "," << frame.Bottom;
    Toggle(false);
}

}  // namespace
