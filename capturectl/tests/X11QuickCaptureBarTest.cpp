// The quick-capture bar under Xvfb + openbox: a click on it leaves the keyboard with the
// window the user works in, dragging its body docks and floats it, a double-click goes back
// to the placement before, hiding and showing around a capture keep the foreground, and how
// it looks with its mini buttons and with its large controls.
#include "capturectl/CaptureModes.h"
#include "capturectl/QuickCaptureForm.h"
#include "capturectl/tests/X11GrabProbe.h"
#include "capturectl/tests/X11ProgramTest.h"
#include "app/OptionsForm.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/ImageList.h"
#include "platform/ui/Application.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/Image.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TBXToolbar.h"
#include "platform/ui/testing/GuiTest.h"

#include <cstdio>
#include <functional>
#include <sstream>
#include <string>

namespace {

// The screen's size changed as a user's xrandr changes it (a mode of the new size added to
// the output), and the mode it had given back when the object goes, on every path, with its
// size in millimetres: xrandr works that out anew from the pixels, and the screen's dots per
// inch would drift for the tests after.
class ScreenResize {
public:
    ScreenResize() {
        std::istringstream lines(Run("xrandr -q"));
        for (std::string line; std::getline(lines, line);) {
            std::istringstream words(line);
            std::string first, second;
            words >> first >> second;
            if (line[0] != ' ' && second == "connected" && output_.empty()) output_ = first;
            else if (line[0] == ' ' && line.find('*') != std::string::npos && mode_.empty()) mode_ = first;
        }
        // "  dimensions:    1920x1080 pixels (488x274 millimeters)"
        const std::string info = Run("xdpyinfo");
        const size_t at = info.find(" pixels (");
        if (at != std::string::npos) {
            const size_t from = at + 9, to = info.find(' ', from);
            if (to != std::string::npos) millimetres_ = info.substr(from, to - from);
        }
    }
    ScreenResize(const ScreenResize&) = delete;
    ScreenResize& operator=(const ScreenResize&) = delete;
    ~ScreenResize() {
        if (added_.empty()) return;
        Run("xrandr --output " + output_ + " --mode " + mode_ +
            (millimetres_.empty() ? std::string() : " --fbmm " + millimetres_));
        Run("xrandr --delmode " + output_ + " " + added_);
        Run("xrandr --rmmode " + added_);
    }
    bool Known() const { return !output_.empty() && !mode_.empty(); }
    bool To(int width, int height) {
        const std::string size = std::to_string(width) + " 0 0 0 " + std::to_string(height) + " 0 0 0";
        added_ = "pictavo-" + std::to_string(width) + "x" + std::to_string(height);
        Run("xrandr --newmode " + added_ + " 0 " + size);
        Run("xrandr --addmode " + output_ + " " + added_);
        Run("xrandr --output " + output_ + " --mode " + added_);
        return Run("xrandr -q").find(" current " + std::to_string(width) + " x " + std::to_string(height)) !=
               std::string::npos;
    }

private:
    static std::string Run(const std::string& command) {
        std::string out;
        if (FILE* p = popen((command + " 2>/dev/null").c_str(), "r")) {
            char buffer[4096];
            for (size_t n; (n = fread(buffer, 1, sizeof buffer, p)) > 0;) out.append(buffer, n);
            pclose(p);
        }
        return out;
    }
    std::string output_, mode_, added_, millimetres_;
};

class X11QuickCaptureBar : public X11ProgramTest {
protected:
    void SetUp() override {
        X11ProgramTest::SetUp();
        if (HasFatalFailure()) return;
        SaveGate().Answer = false;
        bar = QuickCaptureForm;
        OptionsForm->CheckBoxEnableQuickCaptureBar->SetChecked(true);
        MainForm->UpdateQuickCaptureBarVisibility(true);
        bar->SetBounds(300, 300, bar->Width(), bar->Height());
        bar->acAppBar->SetFloatRect(bar->BoundsRect());
        ASSERT_TRUE(Eventually([&] { return Viewable(); }));
    }
    void TearDown() override {
        Desk().MouseButtonEvent(desktop::MouseButton::Left, false);
        X11ProgramTest::TearDown();
    }
    bool Viewable() { return Desk().IsWindowVisible(bar->Handle()); }
    bool IsDock() { return Desk().IsDockWindow(bar->Handle()); }
    // The middle of the grip on the screen.
    TPoint Grip() {
        return bar->ImageDragHandle->ClientToScreen(
            TPoint(bar->ImageDragHandle->Width() / 2, bar->ImageDragHandle->Height() / 2));
    }
    // The window manager and the bar answer in their time; on a loaded machine that can be
    // seconds, and only a fault takes this long.
    static bool Eventually(const std::function<bool()>& condition) { return uitest::WaitUntil(condition, 30000); }
    // The real pointer: press on the grip, move in steps, release. The press lands on the bar
    // once the server shows it there; from then on the server delivers the events in the order
    // they were made, each where the pointer was then.
    void Drag(const TPoint& to) {
        const TPoint from = Grip();
        ASSERT_TRUE(Eventually([&] {
            FlushWindowSystem();
            return Desk().GetClientWindow(Desk().WindowFromPoint(from)) == bar->Handle();
        })) << "the bar is not at " << from.x << "," << from.y << " on the screen";
        Desk().MouseMove(from);
        Desk().MouseButtonEvent(desktop::MouseButton::Left, true);
        ASSERT_TRUE(Eventually([&] { return bar->acAppBar->Tracking(); })) << "the press began no move loop";
        for (int i = 1; i <= 8; ++i)
            Desk().MouseMove(TPoint(from.x + (to.x - from.x) * i / 8, from.y + (to.y - from.y) * i / 8));
        Desk().MouseButtonEvent(desktop::MouseButton::Left, false);
        ASSERT_TRUE(Eventually([&] { return !bar->acAppBar->Tracking(); })) << "the release ended no move loop";
    }
    // A click is aimed from where the program has the bar, which the window manager's
    // placement reaches in its time.
    ::testing::AssertionResult Placed() {
        TRect server;
        if (Eventually([&] {
                server = client_->RootRect(uint32_t(bar->Handle()));
                return bar->Showing() && server == bar->BoundsRect();
            }))
            return ::testing::AssertionSuccess();
        const TRect program = bar->BoundsRect();
        return ::testing::AssertionFailure() << "the server has the bar at " << server.Left << "," << server.Top << " "
                                             << server.Width() << "x" << server.Height() << ", the program at "
                                             << program.Left << "," << program.Top << " " << program.Width() << "x"
                                             << program.Height();
    }
    void DoubleClickGrip() {
        ASSERT_TRUE(Placed());
        client_->Click(Grip(), 2);
    }
    // A window of the test's client that has the foreground and the keyboard.
    HWND FocusedWindow() {
        const HWND w = Make(TRect(100, 500, 500, 700), 0x3366AA, "focus keeper");
        EXPECT_TRUE(desktoptest::WaitFor(
            [&] { return Desk().GetForegroundWindow() == w || (Desk().SetForegroundWindow(w), false); }, std::chrono::seconds(10)));
        EXPECT_TRUE(desktoptest::WaitFor([&] { return grabprobe::KeyboardFocus(client_->get()) == w; }));
        return w;
    }
    // The window has the foreground and the keyboard once the capture's hiding and showing
    // have settled; a busy window manager may take seconds over them.
    ::testing::AssertionResult KeepsTheKeyboard(HWND w) {
        if (Eventually([&] {
                return Desk().GetForegroundWindow() == w && grabprobe::KeyboardFocus(client_->get()) == uint32_t(w);
            }))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "the foreground is " << Desk().GetForegroundWindow() << ", the keyboard "
                                             << grabprobe::KeyboardFocus(client_->get()) << ", not " << w;
    }
    void ExpectPicture(const char* name) {
        ASSERT_TRUE(Eventually([&] { return bar->Showing(); }));
        EXPECT_TRUE(uitest::ShowsReferencePicture(bar, std::string(CAPTURECTL_REFERENCE_DIR) + "/" + name, 24, 120));
    }

    TQuickCaptureForm* bar = nullptr;
};

TEST_F(X11QuickCaptureBar, AClickLeavesTheKeyboardWithTheWindowInUse) {
    const HWND w = FocusedWindow();
    TTBXToolbar* mini = bar->TBXToolbarCapMiniButtons;
    ASSERT_TRUE(mini->Visible());
    ASSERT_TRUE(Placed());
    // The first button shown: "Screen" on one monitor.
    const TPoint aim = mini->ClientToScreen(TPoint(12, mini->Height() / 2));
    client_->Click(aim);
    ASSERT_TRUE(Eventually([&] { return MainForm->LastCaptureMode == capmode::screen; }))
        << "clicked at " << aim.x << "," << aim.y;
    EXPECT_TRUE(KeepsTheKeyboard(w));
    EXPECT_TRUE(grabprobe::HasWmState(client_->get(), bar->Handle(), "_NET_WM_STATE_SKIP_TASKBAR"));
}

TEST_F(X11QuickCaptureBar, HidingAndShowingAroundACaptureKeepTheForeground) {
    const HWND w = FocusedWindow();
    MainForm->HideQuickCaptureBar();
    ASSERT_TRUE(Eventually([&] { return !Viewable(); }));
    MainForm->RestoreVisPostCaptureBar();
    ASSERT_TRUE(Eventually([&] { return Viewable(); }));
    EXPECT_TRUE(KeepsTheKeyboard(w));
}

TEST_F(X11QuickCaptureBar, DraggingDocksAndFloatsAndADoubleClickGoesBack) {
    Drag(TPoint(700, 3));
    ASSERT_TRUE(Eventually([&] { return bar->acAppBar->Placement() == bpTop && IsDock(); }));
    EXPECT_TRUE(Eventually([&] { return Viewable() && bar->Top() == 0; }));
    EXPECT_EQ(bar->Height(), bar->ImageListResized->Height() + 22);

    Drag(TPoint(800, 500));
    ASSERT_TRUE(Eventually([&] { return bar->acAppBar->Placement() == bpFloat && !IsDock(); }));
    EXPECT_TRUE(Eventually([&] { return Viewable(); }));
    EXPECT_GT(bar->Top(), 400) << "floats where it was dropped";

    DoubleClickGrip();
    EXPECT_TRUE(Eventually([&] { return bar->acAppBar->Placement() == bpTop && IsDock(); }))
        << "back at the top";
    EXPECT_TRUE(Eventually([&] { return Viewable() && bar->Top() == 0; }));
    DoubleClickGrip();
    EXPECT_TRUE(Eventually([&] { return bar->acAppBar->Placement() == bpFloat && !IsDock(); }))
        << "and floating again";
}

// The screen gets smaller under a floating bar near its right edge: the bar comes back whole
// onto the smaller screen, as when it is let go past an edge, where the window manager had
// left a sliver of it on the screen until the next capture moved it.
TEST_F(X11QuickCaptureBar, ComesBackOnTheScreenWhenTheScreenGetsSmaller) {
    ScreenResize screen;
    ASSERT_TRUE(screen.Known()) << "xrandr names no output and mode";
    const TRect before = Screen->DesktopRect();
    const int width = before.Width() * 2 / 3, height = before.Height() * 2 / 3;
    bar->SetBounds(before.Right - bar->Width() - 40, height / 2, bar->Width(), bar->Height());
    bar->acAppBar->SetFloatRect(bar->BoundsRect());
    ASSERT_TRUE(Placed());
    ASSERT_GT(bar->BoundsRect().Right, width);
    ASSERT_TRUE(screen.To(width, height));
    TRect server;
    EXPECT_TRUE(Eventually([&] {
        server = client_->RootRect(uint32_t(bar->Handle()));
        const TRect r = bar->BoundsRect();
        return r == server && r.Left >= 0 && r.Top >= 0 && r.Right <= width && r.Bottom <= height && Viewable();
    })) << "the bar is at " << server.Left << "," << server.Top << " " << server.Width() << "x" << server.Height()
        << " on a screen of " << width << "x" << height;
    EXPECT_EQ(bar->acAppBar->GetFloatRect(), bar->BoundsRect()) << "and floats there from now on";
}

TEST_F(X11QuickCaptureBar, LooksAsBefore) {
    ExpectPicture("quick-bar-mini.png");
    OptionsForm->CheckBoxQuickCapShowBigButtons->SetChecked(true);
    OptionsForm->CheckBoxQuickCapShowSmallButtons->SetChecked(false);
    OptionsForm->CheckBoxMoveWhatThenToSubmenu->SetChecked(false);
    MainForm->UpdateQuickCaptureBarVisibility(true);
    ExpectPicture("quick-bar-big.png");
}

}  // namespace
