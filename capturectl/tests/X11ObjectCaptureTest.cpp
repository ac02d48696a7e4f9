// Window captures and the window-locating rules on the real desktop (Xvfb + openbox): screen
// copies of single windows and their X sub-windows, the program behind a window, the desktop
// and docks that are no application, and the object capture of a window past the screen's
// edge, also after the screen got smaller.
#include "capturectl/CaptureModes.h"
#include "capturectl/HookLibrary.h"
#include "capturectl/ObjectCapture.h"
#include "capturectl/WinPickerForm.h"
#include "capturectl/tests/PostCaptureDriver.h"
#include "capturectl/tests/X11ProgramTest.h"
#include "platform/core/StrUtils.h"
#include "platform/desktop/VirtualKeys.h"
#include "platform/graphics/Bitmap.h"
#include "platform/imaging/IEBitmap.h"
#include "platform/ui/Button.h"
#include "platform/ui/Screen.h"
#include "platform/ui/testing/GuiTest.h"
#include "scrolling/ScrollingCaptureForm.h"
#include "util/CPSAPIT.h"
#include "vector/TImageEnVideoView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

namespace {

class X11ObjectCapture : public X11ProgramTest {
protected:
    HWND Make(const TRect& r, uint32_t colour, const char* title = "object capture test") {
        return X11ProgramTest::Make(r, colour, title);
    }
    // 0xRRGGBB of a 24-bit bitmap's pixel.
    static uint32_t Pixel(const TBitmap& b, int x, int y) {
        const uint8_t* p = const_cast<TBitmap&>(b).ScanLine(y) + 3 * x;
        return uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
    }
    // The program behind the window, as the capture code reads it.
    static std::string ProgramOf(HWND window) {
        char path[4096] = {};
        CPSAPIT& reader = *MainForm->ProcessReader;
        reader.GetProcessFileName(reader.GetWindowProcessId(window), path, int(sizeof path), true);
        return path;
    }
    static std::string Executable(pid_t pid) {
        return std::filesystem::read_symlink("/proc/" + std::to_string(pid) + "/exe").string();
    }
    // Images that reached the pipeline's settle of the open image.
    static int PipelineRuns() { return int(SaveGate().Requests.size()); }
};

// A sub-window whose top-left corner a sibling covers gives no image, nor does a framed
// window under another one's corner; the others are copied at their rectangles, as 24 bits.
TEST_F(X11ObjectCapture, AWindowCoveredAtItsCornerGivesNoImage) {
    const HWND w = Make(TRect(200, 150, 500, 400), 0x2060C0);
    const HWND low = client_->MakeChild(w, TRect(20, 20, 120, 120), 0x40A040);
    const HWND cover = client_->MakeChild(w, TRect(10, 10, 40, 40), 0xC06020);
    client_->Sync();
    ASSERT_TRUE(desktoptest::WaitFor([&] { return Desk().WindowFromPoint(TPoint(215, 165)) == cover; }));

    EXPECT_EQ(CaptureHwndToBitmap(low), nullptr);
    std::unique_ptr<TBitmap> part{CaptureHwndToBitmap(cover)};
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part->PixelFormat(), pf24bit);
    EXPECT_EQ(part->Width(), 30);
    EXPECT_EQ(part->Height(), 30);
    EXPECT_EQ(Pixel(*part, 15, 15), 0xC06020u);

    TRect frame;
    ASSERT_TRUE(Desk().GetWindowRect(w, frame));
    std::unique_ptr<TBitmap> whole{CaptureHwndToBitmap(w)};
    ASSERT_NE(whole, nullptr) << "its corner is its own frame";
    EXPECT_EQ(whole->Width(), frame.Width());
    EXPECT_EQ(whole->Height(), frame.Height());
    EXPECT_EQ(Pixel(*whole, 350 - frame.Left, 350 - frame.Top), 0x2060C0u);

    // One image per window: the window and the uncovered sub-window reach the pipeline (the
    // save gate ends each run), the covered one is skipped.
    SaveGate().Answer = false;
    MainForm->CaptureWindowWithChildren(w);
    EXPECT_EQ(PipelineRuns(), 2);

    Make(TRect(frame.Left - 50, frame.Top - 50, frame.Left + 60, frame.Top + 60), 0x808080);
    ASSERT_TRUE(desktoptest::WaitFor([&] { return Desk().WindowFromPoint(TPoint(frame.Left + 1, frame.Top + 1)) != w; }));
    EXPECT_EQ(CaptureHwndToBitmap(w), nullptr);
}

// The program behind the test's own window is this test: through the X-Resource extension
// for a bare window, through _NET_WM_PID when the window says it runs on this host; the
// picker reports the same.
TEST_F(X11ObjectCapture, TheProgramBehindAWindow) {
    const std::string self = Executable(getpid());
    const HWND w = Make(TRect(150, 120, 450, 320), 0x336699);
    const HWND child = client_->MakeChild(w, TRect(10, 10, 60, 60), 0x663399);
    EXPECT_EQ(ProgramOf(w), self) << "a bare window has no _NET_WM_PID";
    EXPECT_EQ(ProgramOf(child), self);
    EXPECT_TRUE(MainForm->IsHandleReallyAnApp(w));
    EXPECT_TRUE(MainForm->IsHandleReallyAnApp(child));

    char host[256] = {};
    gethostname(host, sizeof(host) - 1);
    client_->SetText(w, "WM_CLIENT_MACHINE", host);
    client_->SetCardinals(w, "_NET_WM_PID", {long(getppid())}, "CARDINAL");
    EXPECT_EQ(ProgramOf(w), Executable(getppid())) << "the property is believed on this host";
    client_->SetCardinals(w, "_NET_WM_PID", {long(getpid())}, "CARDINAL");
    EXPECT_EQ(ProgramOf(w), self);

    auto* picker = CreateComponent<TWinPickerForm>(nullptr);
    picker->SetObjectMode(false);
    picker->SetBounds(0, 0, 800, 600);
    picker->SetFrameRect(200, 150, 300, 250);  // the window lies under the frame's centre
    TRect rect;
    HWND picked = 0;
    AnsiString className, path, file;
    EXPECT_TRUE(picker->GetPickedWindowInfo(rect, picked, className, path, file));
    EXPECT_EQ(picked, w);
    EXPECT_EQ(className, "PictavoTest");
    EXPECT_EQ(path, self);
    EXPECT_EQ(file, ExtractFileName(self.c_str()));
    picker->Free();
}

// The desktop and the docks are no application, also through their sub-windows; a window
// of a program is one.
TEST_F(X11ObjectCapture, TheDesktopAndDocksAreNoApplication) {
    const HWND wallpaper = Make(TRect(100, 100, 300, 250), 0x204020, "desktop");
    const HWND icon = client_->MakeChild(wallpaper, TRect(10, 10, 40, 40), 0x808000);
    const HWND panel = Make(TRect(350, 100, 600, 130), 0x202040, "panel");
    const HWND plain = Make(TRect(350, 200, 600, 330), 0x402020, "plain");
    client_->SetAtoms(wallpaper, "_NET_WM_WINDOW_TYPE", {"_NET_WM_WINDOW_TYPE_DESKTOP"});
    client_->SetAtoms(panel, "_NET_WM_WINDOW_TYPE", {"_NET_WM_WINDOW_TYPE_DOCK"});
    client_->Sync();
    EXPECT_FALSE(MainForm->IsHandleReallyAnApp(wallpaper));
    EXPECT_FALSE(MainForm->IsHandleReallyAnApp(icon));
    EXPECT_FALSE(MainForm->IsHandleReallyAnApp(panel));
    EXPECT_TRUE(MainForm->IsHandleReallyAnApp(plain));
    EXPECT_FALSE(MainForm->IsHandleReallyAnApp(HWND(client_->Root())));
}

// The object capture as the user makes it: the pointer over a window, Right Ctrl (through the
// real hook libraries), then "1" on the wizard's page.
class X11ObjectPick : public X11ObjectCapture {
protected:
    void SetUp() override {
        THookLibrary::SetFolder(PICTAVO_BIN_DIR);
        X11ObjectCapture::SetUp();
    }
    void TearDown() override {
        X11ObjectCapture::TearDown();
        THookLibrary::SetFolder("");
    }
    static constexpr uint32_t kColour = 0x30A050;
    // Only a fault takes this long (ms): a loaded machine can keep the window manager busy.
    static constexpr int kBusy = 30000;

    // A window whose client area was asked for at client, once the window manager shows it
    // reaching past the screen's edge; its window rectangle in frame.
    HWND MakePastTheEdge(const TRect& client, TRect& frame) {
        const HWND w = Make(client, kColour, "past the edge");
        const TRect screen = Screen->DesktopRect();
        const bool past = uitest::WaitUntil(
            [&] {
                return Desk().GetWindowRect(w, frame) &&
                       (frame.Left < screen.Left || frame.Right > screen.Right || frame.Bottom > screen.Bottom);
            },
            kBusy);
        EXPECT_TRUE(past) << "the window manager keeps the window on the screen";
        return w;
    }
    // The object capture of the window under the point; the wizard's first page (the picture
    // the scrolling capture starts from) in firstPage, what reached the editor in shot.
    void CaptureObjectAt(HWND window, const TPoint& at, TBitmap& firstPage, TBitmap& shot) {
        Desk().MouseMove(at);
        uitest::WhenModal([&](TCustomForm* f) {
            TWinPickerForm* p = WinPickerForm;
            ASSERT_EQ(f, p);
            ASSERT_TRUE(uitest::WaitUntil([&] { return p->IsActive() && p->GetPickedWindow() == window; }, kBusy));
            Desk().KeyEvent(desktop::VK_RCONTROL, true);
            Desk().KeyEvent(desktop::VK_RCONTROL, false);
        });
        uitest::WhenModal([&](TCustomForm* f) {
            TScrollingCaptureForm* w = ScrollingCaptureForm;
            ASSERT_EQ(f, w);
            ASSERT_NE(w->ObjectImage, nullptr);
            firstPage.Assign(w->ObjectImage);
            w->Button_CaptureObject->Click();
        });
        MainForm->ScreenShot(capmode::object);
        ASSERT_EQ(ScrollingCaptureForm, nullptr) << "the wizard ended";
        MainForm->ImageEnWin->IEBitmap()->CopyToTBitmap(&shot);
    }
    // The picture is the window's part on the screen, and the screen's edge shows the window,
    // no black, all along the client area's span there.
    static void ExpectOnlyWhatTheScreenShows(const TBitmap& picture, const TRect& frame, const TRect& client,
                                             const TRect& screen) {
        TRect shown, clientShown;
        IntersectRect(shown, frame, screen);
        IntersectRect(clientShown, client, screen);
        ASSERT_EQ(picture.Width(), shown.Width());
        ASSERT_EQ(picture.Height(), shown.Height());
        auto at = [&](int x, int y) { return picture.PixelRGB(x - shown.Left, y - shown.Top); };
        for (int y = clientShown.Top; y < clientShown.Bottom; ++y) {
            if (frame.Left < screen.Left) {
                ASSERT_EQ(at(screen.Left, y), kColour) << "left edge, row " << y;
            }
            if (frame.Right > screen.Right) {
                ASSERT_EQ(at(screen.Right - 1, y), kColour) << "right edge, row " << y;
            }
        }
        for (int x = clientShown.Left; frame.Bottom > screen.Bottom && x < clientShown.Right; ++x)
            ASSERT_EQ(at(x, screen.Bottom - 1), kColour) << "bottom edge, column " << x;
    }

    PostCaptureDriver keep_{"keep"};  // captures pass the post-capture dialog as with Enter
};

// Windows partly past the left, the right and the bottom edge: the picture has no column or
// row that was never on the screen, and neither has the wizard's first page.
TEST_F(X11ObjectPick, AWindowPastTheScreensEdgeIsCapturedAsTheScreenShowsIt) {
    const TRect screen = Screen->DesktopRect();
    const TRect clients[] = {
        Bounds(screen.Right - 219, 200, 500, 400),  // 281 of 500 columns past the right edge
        Bounds(-200, 200, 500, 400),
        Bounds(300, screen.Bottom - 260, 500, 440),
    };
    for (const TRect& client : clients) {
        SCOPED_TRACE(testing::Message() << client.Left << "," << client.Top);
        TRect frame;
        const HWND window = MakePastTheEdge(client, frame);
        TRect inside;
        IntersectRect(inside, client, screen);
        TBitmap firstPage, shot;
        CaptureObjectAt(window, TPoint((inside.Left + inside.Right) / 2, (inside.Top + inside.Bottom) / 2), firstPage,
                        shot);
        ASSERT_FALSE(HasFailure());
        ExpectOnlyWhatTheScreenShows(shot, frame, client, screen);
        firstPage.SetPixelFormat(pf32bit);
        ExpectOnlyWhatTheScreenShows(firstPage, frame, client, screen);
        client_->Destroy(uint32_t(window));
        client_->Sync();
    }
}

// The screen made smaller while the program runs (as `xrandr --output screen --mode
// 1280x720` does): the program follows it, and the object capture of a window past the new
// edge gives the part the screen shows.
TEST_F(X11ObjectPick, AfterTheScreenGotSmallerTheCaptureIsWhatItShows) {
    const TRect before = Screen->DesktopRect();
    {
        desktoptest::ScreenSize small(client_->get(), 1280, 720);
        ASSERT_TRUE(small.Changed()) << "the server took the new mode";
        const TRect screen(0, 0, 1280, 720);
        ASSERT_TRUE(uitest::WaitUntil([&] { return Screen->DesktopRect() == screen; }, kBusy))
            << "the program follows the screen's size";
        EXPECT_EQ(Desk().ScreenRect(), screen);
        const TRect client = Bounds(screen.Right - 219, 150, 500, 400);
        TRect frame;
        const HWND window = MakePastTheEdge(client, frame);
        TBitmap firstPage, shot;
        CaptureObjectAt(window, TPoint(screen.Right - 100, 300), firstPage, shot);
        ASSERT_FALSE(HasFailure());
        EXPECT_TRUE(uitest::ShownMessageBoxes().empty());
        ExpectOnlyWhatTheScreenShows(shot, frame, client, screen);
        client_->Destroy(uint32_t(window));
        client_->Sync();
    }
    EXPECT_TRUE(uitest::WaitUntil([&] { return Screen->DesktopRect() == before; }, kBusy)) << "and back";
}

}  // namespace
