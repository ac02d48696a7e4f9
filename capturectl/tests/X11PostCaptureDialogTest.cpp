// The post-capture dialog on the real desktop (Xvfb + openbox): it is shown stay-on-top and
// switches to normal and back on the same window; on its first pass it takes the foreground
// from any window, later only from the main window.
#include "app/MainForm.h"
#include "app/OptionsForm.h"
#include "app/tests/ProgramFormsSupport.h"
#include "capturectl/PostCapture2Form.h"
#include "capturectl/tests/PostCaptureDriver.h"
#include "capturectl/tests/X11GrabProbe.h"
#include "platform/desktop/Desktop.h"
#include "platform/desktop/tests/X11TestClient.h"
#include "platform/imaging/IEBitmap.h"
#include "platform/imaging/ImageEnView.h"
#include "platform/ui/Application.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/testing/GuiTest.h"

#include <gtest/gtest.h>

namespace {

using namespace desktop;
using desktoptest::Client;

class X11PostCaptureDialog : public ProgramFormsTest {
protected:
    void SetUp() override {
        ProgramFormsTest::SetUp();
        desktop::Desktop::Replace(nullptr);  // the real desktop; the tray stays a fake one
        fake_ = nullptr;
        ASSERT_STREQ(Desk().BackendName(), "x11") << "the x11 label runs under Xvfb";
        client_ = std::make_unique<Client>();
        StartShown();
        OptionsForm->OnCaptureRadio->SetItemIndex(2);
        PostCapture2Form->ImageEnView->IEBitmap()->Allocate(40, 30);
    }
    void TearDown() override {
        FreeProgramForms();
        client_.reset();
        ProgramFormsTest::TearDown();
    }
    static IDesktop& Desk() { return Desktop::Current(); }
    static bool Foreground(HWND wnd) {
        return uitest::WaitUntil(
            [wnd] {
                Desk().DispatchEvents();
                return Desk().GetForegroundWindow() == wnd;
            },
            3000);
    }
    // Asks again until the window manager gives it.
    static bool MakeForeground(HWND wnd) {
        return uitest::WaitUntil(
            [wnd] {
                Desk().DispatchEvents();
                return Desk().GetForegroundWindow() == wnd || (Desk().SetForegroundWindow(wnd), false);
            },
            10000);
    }
    bool Above(HWND wnd) {
        return uitest::WaitUntil([&] { return grabprobe::HasWmState(client_->get(), uint32_t(wnd), "_NET_WM_STATE_ABOVE"); },
                                 3000);
    }
    bool NotAbove(HWND wnd) {
        return uitest::WaitUntil(
            [&] { return !grabprobe::HasWmState(client_->get(), uint32_t(wnd), "_NET_WM_STATE_ABOVE"); }, 3000);
    }

    std::unique_ptr<Client> client_;
};

TEST_F(X11PostCaptureDialog, TakesTheForegroundOnceAndKeepsItsWindowThroughStyleSwitches) {
    desktoptest::WindowSpec spec;
    spec.Client = TRect(50, 50, 350, 250);
    spec.Title = "other program";
    const HWND other = HWND(client_->MakeWindow(spec));
    ASSERT_TRUE(MakeForeground(other));

    TPostCapture2Form* d = PostCapture2Form;
    HWND dialog = 0;
    bool tookForeground = false, above = false, normal = false, aboveAgain = false, sameWindow = false;
    bool leftOtherAlone = false, tookFromMain = false;
    bool saveimage = false, restoreapp = false, copypath = false, copyfile = false, thumbnail = false,
         upload = false, copied = false;
    {
        PostCaptureDriver driver({[&] {
                                      dialog = d->Handle();
                                      tookForeground = Foreground(dialog);
                                      above = Above(dialog);
                                      d->SetFormStyle(fsNormal);
                                      normal = NotAbove(dialog);
                                      d->SetFormStyle(fsStayOnTop);
                                      aboveAgain = Above(dialog);
                                      sameWindow = d->Handle() == dialog;
                                  },
                                  // Once a pass of the dialog has seen itself in front (the
                                  // window manager may grant it later than it was asked).
                                  PostCaptureStep([&] { MakeForeground(other); }, 0,
                                                  [&] { return !d->ForceForeground; }),
                                  // Several passes later the other program still has it.
                                  PostCaptureStep(
                                      [&] {
                                          leftOtherAlone = Foreground(other);
                                          MakeForeground(MainForm->Handle());
                                      },
                                      500),
                                  PostCaptureStep(
                                      [&] {
                                          tookFromMain = Foreground(dialog);
                                          d->ChosenKeyword = "discard";
                                      },
                                      500)});
        MainForm->HandlePostCaptureChoice(saveimage, restoreapp, copypath, copyfile, thumbnail, upload, 96, 96,
                                          copied);
        EXPECT_EQ(driver.Remaining(), 0u);
    }
    EXPECT_TRUE(tookForeground) << "the first pass takes the foreground from another program";
    EXPECT_TRUE(above) << "shown stay-on-top";
    EXPECT_TRUE(normal);
    EXPECT_TRUE(aboveAgain);
    EXPECT_TRUE(sameWindow) << "the style switch keeps the window";
    EXPECT_TRUE(leftOtherAlone) << "later passes leave other programs in front";
    EXPECT_TRUE(tookFromMain) << "later passes take the foreground from the main window";
    EXPECT_FALSE(saveimage);
    EXPECT_FALSE(d->Visible());
}

}  // namespace
