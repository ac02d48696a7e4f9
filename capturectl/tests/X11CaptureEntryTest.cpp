// The capture entry on the real desktop (Xvfb + openbox) with the real capture component:
// an active-window capture puts the main window away, waits for the window that comes to
// the front and grabs its pixels (only what is on the screen), and the capture state ends;
// a window closed or hidden during the delay is reported; the target check refuses the program's own
// windows and a window that is gone.
#include "app/MainForm.h"
#include "app/OptionsForm.h"
#include "app/tests/ProgramFormsSupport.h"
#include "capture/ZIDCapture.h"
#include "capturectl/CaptureModes.h"
#include "capturectl/CaptureSteps.h"
#include "capturectl/QuickCaptureForm.h"
#include "capturectl/tests/PostCaptureDriver.h"
#include "platform/desktop/Desktop.h"
#include "platform/desktop/tests/X11TestClient.h"
#include "platform/graphics/Bitmap.h"
#include "platform/imaging/IEBitmap.h"
#include "platform/imaging/ImageEnView.h"
#include "platform/system/WavPlayer.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/StatusBar.h"
#include "platform/ui/testing/GuiTest.h"
#include "vector/TImageEnVideoView.h"

#include <gtest/gtest.h>

namespace {

using desktoptest::Client;
using desktoptest::WindowSpec;

constexpr uint32_t kColour = 0x20C060;  // 0xRRGGBB
// A loaded machine can keep the window manager from answering for seconds; only a fault takes
// this long (ms).
constexpr int kBusyWm = 30000;

class X11CaptureEntry : public ProgramFormsTest {
protected:
    void SetUp() override {
        ProgramFormsTest::SetUp();
        previousSound_ = SetSoundDataPlayer([this](const TSoundData&) { return ++sounds_, true; });
        desktop::Desktop::Replace(nullptr);  // the real desktop; the tray stays a fake one
        fake_ = nullptr;
        ASSERT_STREQ(Desk().BackendName(), "x11") << "the x11 label runs under Xvfb";
        client_ = std::make_unique<Client>();
        CreateForms();
        WriteSettings("[OptionsForm.rsPropSaver1]\nStartMinimizedCheckBox.Checked=False\n"
                      "MinimizeTrayCheckBox.Checked=False\n"
                      "[OptionsForm.rsPropSaver2]\nCheckBoxEnableQuickCaptureBar.Checked=False\n");
        MainForm->DoInitialize();
        MainForm->DoPreRun();
        ASSERT_TRUE(uitest::WaitUntil([&] { return Desk().IsWindowVisible(MainForm->Handle()); }, kBusyWm));
    }
    void TearDown() override {
        SetSoundDataPlayer(previousSound_);
        FreeProgramForms();
        client_.reset();
        ProgramFormsTest::TearDown();
    }
    static desktop::IDesktop& Desk() { return desktop::Desktop::Current(); }
    HWND Make(const TRect& r, uint32_t colour) {
        WindowSpec spec;
        spec.Client = r;
        spec.Colour = colour;
        spec.Title = "capture entry test";
        return HWND(client_->MakeWindow(spec));
    }
    // Asks again while waiting: a busy window manager may pass over a request for a window
    // it has only just mapped.
    bool Activate(HWND w) {
        return uitest::WaitUntil(
            [&] { return Desk().GetForegroundWindow() == w || (Desk().SetForegroundWindow(w), false); }, kBusyWm);
    }

    std::unique_ptr<Client> client_;
    PostCaptureDriver keep_{"keep"};  // captures pass the post-capture dialog as with Enter
    TSoundDataPlayer previousSound_;
    int sounds_ = 0;
};

TEST_F(X11CaptureEntry, AnActiveWindowCaptureGrabsTheWindowBehindTheMainWindow) {
    const HWND window = Make(TRect(200, 150, 500, 350), kColour);
    ASSERT_TRUE(Activate(window));
    ASSERT_TRUE(Activate(MainForm->Handle())) << "the main window in front: no usable target yet";

    MainForm->ScreenShot(capmode::activewindow);

    EXPECT_EQ(MainForm->lastcap, window) << "found once the main window went";
    EXPECT_EQ(MainForm->ComponentCaptureMode, capmode::activewindow);
    // The pipeline put the grabbed window into the editor.
    TBitmap grabbed;
    MainForm->ImageEnWin->IEBitmap()->CopyToTBitmap(&grabbed);
    ASSERT_GE(grabbed.Width(), 300);
    ASSERT_GE(grabbed.Height(), 200);
    EXPECT_EQ(grabbed.PixelRGB(grabbed.Width() / 2, grabbed.Height() / 2), kColour);
    EXPECT_EQ(sounds_, 1) << "the capture sound";
    EXPECT_FALSE(MainForm->CaptureRunning);
    EXPECT_FALSE(MainForm->CaptureInProgress);
    EXPECT_EQ(tray_->Entry(MainForm->CoolTrayIcon)->IconIndex, 0);
    EXPECT_TRUE(uitest::WaitUntil([&] { return Desk().IsWindowVisible(MainForm->Handle()); }, kBusyWm))
        << "the main window came back";
}

// The whole workspace reaches the editor with the window where it lies on the screen; the
// main window comes back with "Show Main Form" and with "Stay Minimized" of a window that
// was shown before the capture.
TEST_F(X11CaptureEntry, AWorkspaceCaptureReachesTheEditor) {
    const TRect r(240, 180, 440, 330);
    const HWND window = Make(r, kColour);
    ASSERT_TRUE(Activate(window));
    for (int afterCapture : {0, 1}) {
        SCOPED_TRACE(afterCapture);
        OptionsForm->OnCaptureRadio->SetItemIndex(afterCapture);
        OptionsForm->CheckBoxHideOurselves->SetChecked(true);
        MainForm->ScreenShot(capmode::workspace);
        TBitmap shot;
        MainForm->ImageEnWin->IEBitmap()->CopyToTBitmap(&shot);
        const TASGScreenCapture* c = MainForm->ZIDScreenCapture;
        ASSERT_EQ(shot.Width(), c->ObjectRWidth());
        ASSERT_EQ(shot.Height(), c->ObjectRHeight());
        for (const TPoint p : {TPoint(r.Left + 2, r.Top + 2), TPoint(r.Right - 3, r.Bottom - 3),
                               TPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2)})
            EXPECT_EQ(shot.PixelRGB(p.x - c->ObjectRLeft(), p.y - c->ObjectRTop()), kColour) << p.x << "," << p.y;
        EXPECT_FALSE(MainForm->CaptureInProgress);
        EXPECT_TRUE(uitest::WaitUntil([&] { return Desk().IsWindowVisible(MainForm->Handle()); }, kBusyWm));
        ASSERT_TRUE(Activate(window));
    }
}

// "Capture image of Pictavo window" photographs the main window, not what lies behind it,
// also with "Hide Pictavo window" checked.
TEST_F(X11CaptureEntry, ACaptureOfTheProgramsWindowShowsIt) {
    TRect main;
    ASSERT_TRUE(Desk().GetWindowRect(MainForm->Handle(), main));
    const HWND behind = Make(main, kColour);
    ASSERT_TRUE(Activate(behind));
    ASSERT_TRUE(Activate(MainForm->Handle()));
    OptionsForm->CheckBoxHideOurselves->SetChecked(true);
    Clipboard()->SetAsText("before");

    MainForm->ItemCaptureSelfClick(MainForm);
    EXPECT_EQ(Clipboard()->AsText(), "before") << "\"Copy to clipboard:\" is \"Nothing\"";

    EXPECT_EQ(MainForm->lastcap, MainForm->Handle());
    TBitmap shot;
    MainForm->ImageEnWin->IEBitmap()->CopyToTBitmap(&shot);
    ASSERT_GE(shot.Width(), main.Width() / 2);
    ASSERT_GE(shot.Height(), main.Height() / 2);
    int behindPixels = 0;
    for (int y = 0; y < shot.Height(); y += 8)
        for (int x = 0; x < shot.Width(); x += 8) behindPixels += shot.PixelRGB(x, y) == kColour;
    EXPECT_EQ(behindPixels, 0) << "the window behind the main window shows in the capture";
    EXPECT_TRUE(Desk().IsWindowVisible(MainForm->Handle()));
}

// From the Capture menu the picture is of the window without the menu: a menu that closed
// leaves its pixels on a window that has not painted since (no compositing manager here).
TEST_F(X11CaptureEntry, TheProgramsWindowFromItsMenuShowsNothingOfTheMenu) {
    TRect main;
    ASSERT_TRUE(Desk().GetWindowRect(MainForm->Handle(), main));
    ASSERT_TRUE(Activate(MainForm->Handle()));
    WindowSpec menu;
    menu.Client = TRect(main.Left + 20, main.Top + 30, main.Left + 420, main.Top + 330);
    menu.Colour = kColour;
    menu.OverrideRedirect = true;
    client_->Destroy(client_->MakeWindow(menu));
    client_->Sync();

    MainForm->ItemCaptureSelfClick(MainForm);

    EXPECT_EQ(MainForm->ComponentCaptureMode, capmode::self);
    TBitmap shot;
    MainForm->ImageEnWin->IEBitmap()->CopyToTBitmap(&shot);
    ASSERT_GE(shot.Width(), main.Width() / 2);
    int menuPixels = 0;
    for (int y = 0; y < shot.Height(); y += 4)
        for (int x = 0; x < shot.Width(); x += 4) menuPixels += shot.PixelRGB(x, y) == kColour;
    EXPECT_EQ(menuPixels, 0) << "the closed menu shows in the capture";
}

// A window partly past the left or the right edge of the screen: the picture is the part the
// screen showed, the column at the edge the window's own, no black for what was never there.
TEST_F(X11CaptureEntry, AnActiveWindowPastTheScreenEdgeIsCapturedAsTheScreenShowsIt) {
    const TRect screen = Desk().ScreenRect();
    const int middle = 300;  // a row of the window's client area on the screen
    for (const TRect client : {TRect(-200, 200, 300, 400), TRect(screen.Right - 300, 200, screen.Right + 200, 400)}) {
        SCOPED_TRACE(client.Left);
        const HWND window = Make(client, kColour);
        TRect frame;
        ASSERT_TRUE(uitest::WaitUntil(
            [&] { return Desk().GetWindowRect(window, frame) && (frame.Left < 0 || frame.Right > screen.Right); },
            kBusyWm))
            << "the window manager keeps the window on the screen";
        ASSERT_TRUE(Activate(window));

        MainForm->ScreenShot(capmode::activewindow);

        TRect onScreen;
        IntersectRect(onScreen, frame, screen);
        const TASGScreenCapture* c = MainForm->ZIDScreenCapture;
        EXPECT_EQ(c->ObjectRLeft(), onScreen.Left);
        TBitmap shot;
        MainForm->ImageEnWin->IEBitmap()->CopyToTBitmap(&shot);
        ASSERT_EQ(shot.Width(), onScreen.Width());
        ASSERT_EQ(shot.Height(), onScreen.Height());
        const int y = middle - onScreen.Top;
        const int atTheEdge = client.Left < 0 ? 0 : shot.Width() - 1;
        EXPECT_EQ(shot.PixelRGB(atTheEdge, y), kColour) << "the column at the screen's edge";
        EXPECT_EQ(shot.PixelRGB(shot.Width() / 2, y), kColour);
        client_->Destroy(uint32_t(window));
        client_->Sync();
    }
}

// The real grab, with the target closed or hidden on the server as the delay begins.
struct LeavingTarget : ICaptureSteps {
    Client* client = nullptr;
    bool close = true;
    TBitmap* CaptureObjectByHWNDDeluxe(TASGScreenCapture& c, HWND wnd, bool getTitle, AnsiString& title,
                                       bool clientAreaOnly, bool tryComposition, bool useWindowDc, int margin,
                                       bool skipCompositionCheck, int flashDelay) override {
        if (close) client->Destroy(uint32_t(wnd));
        else client->Withdraw(uint32_t(wnd));
        client->Sync();
        return ICaptureSteps::CaptureObjectByHWNDDeluxe(c, wnd, getTitle, title, clientAreaOnly, tryComposition,
                                                        useWindowDc, margin, skipCompositionCheck, flashDelay);
    }
};

// A delayed active-window capture whose window is closed, or hidden, during the delay says so,
// and the capture ends as any failed one: no picture (not the desktop where the window was),
// the status tells why, the main window is back.
TEST_F(X11CaptureEntry, AWindowGoneDuringTheDelaySaysSoAndTheMainWindowComesBack) {
    OptionsForm->UseDelayCheckBox->SetChecked(true);
    MainForm->DelayMs = 300;
    for (const bool close : {true, false}) {
        SCOPED_TRACE(close ? "closed" : "hidden");
        const char* const why = close ? TASGScreenCapture::kWindowWentError : TASGScreenCapture::kWindowHiddenError;
        const HWND window = Make(TRect(200, 150, 500, 350), kColour);
        ASSERT_TRUE(Activate(window));
        LeavingTarget leaving;
        leaving.client = client_.get();
        leaving.close = close;
        ICaptureSteps* previous = SetCaptureSteps(&leaving);
        uitest::ScriptMessageBoxes({mrOk});
        const size_t boxes = uitest::ShownMessageBoxes().size();

        MainForm->ScreenShot(capmode::activewindow);
        SetCaptureSteps(previous);

        EXPECT_EQ(MainForm->lastcap, window);
        const auto& shown = uitest::ShownMessageBoxes();
        ASSERT_EQ(shown.size(), boxes + 1) << "no word of the window that went";
        EXPECT_EQ(shown.back().Text, AnsiString("Capture Error :") + why);
        EXPECT_EQ(MainForm->StatusBar->Panels()->Items(0)->Text(), why);
        EXPECT_TRUE(MainForm->ImageEnWin->IEBitmap()->IsEmpty()) << "no picture reached the editor";
        EXPECT_EQ(sounds_, 0);
        EXPECT_FALSE(MainForm->CaptureInProgress);
        EXPECT_EQ(tray_->Entry(MainForm->CoolTrayIcon)->IconIndex, 0);
        EXPECT_TRUE(uitest::WaitUntil([&] { return Desk().IsWindowVisible(MainForm->Handle()); }, kBusyWm))
            << "the main window came back";
    }
}

TEST_F(X11CaptureEntry, TheProgramsOwnWindowsAndAGoneWindowAreNoTarget) {
    const HWND window = Make(TRect(100, 100, 300, 250), kColour);
    EXPECT_TRUE(MainForm->IsUsableCaptureTarget(window));
    EXPECT_FALSE(MainForm->IsUsableCaptureTarget(MainForm->Handle()));
    QuickCaptureForm->Show();
    EXPECT_FALSE(MainForm->IsUsableCaptureTarget(QuickCaptureForm->Handle()));
    QuickCaptureForm->Hide();
    client_->Destroy(uint32_t(window));
    client_->Sync();
    EXPECT_FALSE(MainForm->IsUsableCaptureTarget(window));
}

}  // namespace
