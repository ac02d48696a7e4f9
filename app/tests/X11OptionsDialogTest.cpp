// The options dialog under a real window manager: its close request and a window message
// WM_CLOSE from another program leave it open; the quit protocol's wParam 98 also cancels
// the save at exit.
#include "app/MainForm.h"
#include "app/OptionsForm.h"
#include "app/tests/ProgramFormsSupport.h"
#include "platform/desktop/Desktop.h"
#include "platform/desktop/WindowMessage.h"
#include "platform/ui/Messages.h"
#include "platform/ui/testing/GuiTest.h"
#include "platform/ui/tests/X11Probe.h"

#include <gtest/gtest.h>

namespace {

class X11OptionsDialog : public ProgramFormsTest {
protected:
    void SetUp() override {
        ProgramFormsTest::SetUp();
        ASSERT_TRUE(x.Connected()) << "no X display: the x11 label runs under Xvfb";
        StartShown();
    }
    void TearDown() override {
        if (OptionsForm && OptionsForm->Visible()) OptionsForm->Hide();
        ProgramFormsTest::TearDown();
    }
    // Posted as another program would, through the system's desktop rather than the fake.
    static void PostFromOutside(uint32_t w, UINT msg, uint32_t wParam, uint64_t lParam) {
        auto fake = desktop::Desktop::Replace(nullptr);
        const bool posted =
            desktop::Desktop::Current().PostWindowMessage(HWND(w), desktop::WindowMessage{msg, wParam, lParam});
        desktop::Desktop::Replace(std::move(fake));
        ASSERT_TRUE(posted);
    }
    X11Probe x;
};

TEST_F(X11OptionsDialog, CloseRequestsLeaveTheDialogOpen) {
    OptionsForm->DoShowTheForm();
    const uint32_t w = uint32_t(OptionsForm->Handle());
    ASSERT_TRUE(uitest::WaitUntil([&] { return x.Viewable(w); }, 10000));
    MainForm->ShouldSaveOnExit = true;

    // Handled in order: once the quit message has cleared the flag, the window manager's
    // request and the plain WM_CLOSE before it have been handled too.
    x.RequestClose(w);
    PostFromOutside(w, WM_CLOSE, 0, 0);
    PostFromOutside(w, WM_CLOSE, 98, 99);
    ASSERT_TRUE(uitest::WaitUntil([] { return !MainForm->ShouldSaveOnExit; }, 10000));
    EXPECT_TRUE(OptionsForm->Visible());
    EXPECT_TRUE(x.Viewable(w));
}

}  // namespace
