// The red-box picker on the real desktop (Xvfb + openbox) with the real hook libraries: the
// frame follows the window under the pointer, one pixel outside it, and stays when the
// pointer rests on a corner; a press and release of Right Ctrl captures the window once;
// the window's shape is the frame and label, so the middle of the frame is not the overlay's.
#include "capturectl/HookLibrary.h"
#include "capturectl/WinPickerForm.h"
#include "capturectl/WindowsObjectPickerForm.h"
#include "capturectl/tests/PostCaptureDriver.h"
#include "capturectl/tests/X11ProgramTest.h"
#include "platform/desktop/VirtualKeys.h"
#include "platform/graphics/Region.h"
#include "platform/ui/MenuItem.h"
#include "platform/ui/PopupMenu.h"
#include "platform/ui/testing/GuiTest.h"

#include <gtest/gtest.h>

namespace {

class X11Picker : public X11ProgramTest {
protected:
    void SetUp() override {
        THookLibrary::SetFolder(PICTAVO_BIN_DIR);
        X11ProgramTest::SetUp();
    }
    void TearDown() override {
        X11ProgramTest::TearDown();
        THookLibrary::SetFolder("");
    }
    HWND Make(const TRect& r, uint32_t colour) { return X11ProgramTest::Make(r, colour, "picker test"); }
    static TRect Frame(TWindowsObjectPickerForm* p) {
        int l, t, r, b;
        p->GetFrameRect(l, t, r, b);
        return TRect(l + p->Left(), t + p->Top(), r + p->Left(), b + p->Top());
    }
    static TRect Outside(HWND w) {
        TRect r;
        Desk().GetWindowRect(w, r);
        return TRect(r.Left - 1, r.Top - 1, r.Right + 1, r.Bottom + 1);
    }

    PostCaptureDriver keep_{"keep"};  // captures pass the post-capture dialog as with Enter
};

TEST_F(X11Picker, TheFrameFollowsTheWindowUnderThePointer) {
    const HWND a = Make(TRect(100, 100, 300, 250), 0x2060C0);
    const HWND b = Make(TRect(400, 120, 600, 320), 0xC06020);
    Desk().MouseMove(TPoint(200, 170));
    MainForm->StartRedBoxPicker(true, 0, 0);
    TWindowsObjectPickerForm* p = WindowsObjectPickerForm;
    ASSERT_NE(p, nullptr);
    ASSERT_TRUE(uitest::WaitUntil([&] { return Frame(p) == Outside(a); }, 5000));
    EXPECT_EQ(p->GetPickedWindow() != 0, true);

    // Only the ring, handles and label are the overlay's: the frame's middle is the window's.
    EXPECT_FALSE(p->WindowRegion().Contains(200 - p->Left(), 170 - p->Top()));
    EXPECT_TRUE(p->HasWindowRgn());

    Desk().MouseMove(TPoint(500, 220));
    ASSERT_TRUE(uitest::WaitUntil([&] { return Frame(p) == Outside(b); }, 5000));

    // Resting on the frame's corner over the other window keeps the frame.
    const TRect onB = Frame(p);
    Desk().MouseMove(TPoint(onB.Left + 2, onB.Top + 2));
    // Nothing to wait for but a change that must not come: a few rounds of the tracking timer.
    EXPECT_FALSE(uitest::WaitUntil([&] { return Frame(p) != onB; }, 400)) << "the frame left the window";
    EXPECT_EQ(Frame(p), onB);

    // Ending the pick restores the main window's normal state, screenshot-window placement included.
    MainForm->NormalBrowserParent = nullptr;
    p->AbortItemClick(nullptr);
    ASSERT_TRUE(uitest::WaitUntil([&] { return !p->Visible() && MainForm->NormalBrowserParent != nullptr; }));
}

TEST_F(X11Picker, RightCtrlPressAndReleaseCapturesOnce) {
    const HWND a = Make(TRect(150, 150, 350, 300), 0x40A040);
    Desk().MouseMove(TPoint(250, 220));
    MainForm->StartRedBoxPicker(true, 0, 0);
    TWindowsObjectPickerForm* p = WindowsObjectPickerForm;
    ASSERT_NE(p, nullptr);
    ASSERT_TRUE(uitest::WaitUntil([&] { return Frame(p) == Outside(a); }, 5000));
    int captures = 0;
    MainForm->ZIDScreenCapture->OnCapture = TNotifyEvent::FromFunction([&](TObject*) { ++captures; });
    Desk().KeyEvent(desktop::VK_RCONTROL, true);
    Desk().KeyEvent(desktop::VK_RCONTROL, false);
    const bool captured = uitest::WaitUntil([&] { return captures > 0; }, 5000);
    const bool closed = uitest::WaitUntil([&] { return !p->Visible(); }, 5000);
    EXPECT_FALSE(uitest::WaitUntil([&] { return captures > 1; }, 500)) << "a second capture followed";
    MainForm->ZIDScreenCapture->OnCapture = TNotifyEvent(MainForm, &TMainForm::ZIDScreenCaptureCapture);
    ASSERT_TRUE(captured);
    ASSERT_TRUE(closed);
    EXPECT_EQ(captures, 1);
}

// Ctrl+right-click inside the frame opens the menu 8 pixels right of the pointer; the first
// Esc closes only the menu, the second ends the pick as cancelled. While Ctrl is held the
// click does not reach the window below.
TEST_F(X11Picker, TheMenuAndEscape) {
    const HWND a = Make(TRect(150, 150, 350, 300), 0x40A040);
    Desk().MouseMove(TPoint(250, 220));
    auto* p = CreateComponent<TWindowsObjectPickerForm>(MainForm);
    int done = 0;
    bool cancelled = false;
    p->SetOnDone(TPickerDoneEvent::FromFunction([&](bool c) {
        ++done;
        cancelled = c;
    }));
    p->StartModeless();
    ASSERT_TRUE(uitest::WaitUntil([&] { return Frame(p) == Outside(a); }, 5000));
    Desk().KeyEvent(desktop::VK_CONTROL, true);
    ASSERT_TRUE(uitest::WaitUntil([&] { return p->CPMouseHook->BlockRightButton(); }, 5000));
    Desk().MouseButtonEvent(desktop::MouseButton::Right, true);
    Desk().MouseButtonEvent(desktop::MouseButton::Right, false);
    Desk().KeyEvent(desktop::VK_CONTROL, false);
    ASSERT_TRUE(uitest::WaitUntil([&] { return p->RightClickContextMenu->Showing(); }, 5000));
    EXPECT_EQ(p->RightClickContextMenu->PopupPoint(), TPoint(258, 220));

    Desk().KeyEvent(desktop::VK_ESCAPE, true);
    Desk().KeyEvent(desktop::VK_ESCAPE, false);
    ASSERT_TRUE(uitest::WaitUntil([&] { return !p->RightClickContextMenu->Showing(); }, 5000));
    EXPECT_FALSE(uitest::WaitUntil([&] { return !p->Visible() || done != 0; }, 300))
        << "the first Esc closes only the menu";
    EXPECT_TRUE(p->Visible()) << "the first Esc closes only the menu";
    EXPECT_EQ(done, 0);

    Desk().KeyEvent(desktop::VK_ESCAPE, true);
    Desk().KeyEvent(desktop::VK_ESCAPE, false);
    ASSERT_TRUE(uitest::WaitUntil([&] { return done == 1; }, 5000));
    EXPECT_TRUE(cancelled);
    EXPECT_FALSE(p->Visible());
    EXPECT_FALSE(p->CPMouseHook->BlockLeftButton());
    p->Free();
}

// The overlay never has the focus, least of all while the user is in the tray menu: the
// tray's cancel reaches the wizard's pick because the pick runs.
TEST_F(X11Picker, TheTrayCancelEndsTheWizardsRunningPick) {
    const HWND other = Make(TRect(150, 150, 350, 300), 0x4040A0);
    Desk().MouseMove(TPoint(250, 220));
    WinPickerForm = CreateComponent<TWinPickerForm>(MainForm);
    TWinPickerForm* p = WinPickerForm;
    ASSERT_TRUE(p->StartPick(false));
    ASSERT_TRUE(uitest::WaitUntil([&] { return p->IsActive(); }, 5000));
    // The focus is elsewhere, as when the user opens the tray's menu.
    Desk().SetForegroundWindow(other);
    ASSERT_TRUE(uitest::WaitUntil([&] { return !p->Active(); }, 5000));

    MainForm->MenuItemTrayCancelOperationClick(nullptr);
    EXPECT_TRUE(p->IsCancelRequested());
    EXPECT_FALSE(p->Visible());
    EXPECT_FALSE(p->IsActive());
    WinPickerForm = nullptr;
    p->Free();
}

}  // namespace
