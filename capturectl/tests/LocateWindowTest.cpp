// Locating the captured window in a component's image, on a fake window tree: when the
// component's report stands, where the probes look and in which order, how far a found
// window climbs, which window wins, and whose information the capture keeps.
#include "app/MainForm.h"
#include "app/OptionsForm.h"
#include "app/tests/ProgramFormsSupport.h"
#include "capture/ZIDCapture.h"
#include "platform/graphics/Bitmap.h"
#include "platform/imaging/IEBitmap.h"
#include "platform/imaging/ImageEnView.h"
#include "platform/ui/CheckBox.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

// The grabbed area on the screen: the image is 600 x 400.
constexpr int kLeft = 100, kTop = 50, kWidth = 600, kHeight = 400;

class LocateWindow : public ProgramFormsTest {
protected:
    void SetUp() override {
        ProgramFormsTest::SetUp();
        CreateForms();
        WriteSettings(kShownSettings);
        MainForm->DoInitialize();
        MainForm->DoPreRun();
        TBitmap image(kWidth, kHeight, pf24bit);
        MainForm->ImageEnWin->IEBitmap()->CopyFromTBitmap(&image);
        fake_->SetCursorPos(TPoint(5, 5));  // outside the grabbed area
    }
    void TearDown() override {
        FreeProgramForms();
        ProgramFormsTest::TearDown();
    }
    // A window of this test's process (an application), or of no process.
    HWND Add(const TRect& r, const char* title, HWND parent = 0, bool application = true) {
        desktop::FakeWindow w;
        w.Rect = r;
        w.Title = title;
        w.Parent = parent;
        w.ProcessId = application && !parent ? uint32_t(getpid()) : 0;
        return fake_->AddWindow(w);
    }
    // The pipeline's part: the reported window's rectangle in the image, then the search.
    void Locate(HWND reported, bool windowCapture) {
        TRect r;
        fake_->GetWindowRect(reported, r);
        MainForm->ActiveRegion[0] = r.Left - kLeft;
        MainForm->ActiveRegion[1] = r.Top - kTop;
        MainForm->ActiveRegion[2] = r.Right - kLeft;
        MainForm->ActiveRegion[3] = r.Bottom - kTop;
        MainForm->ZIDScreenCapture->SetObjectHwnd(reported);
        MainForm->ActiveWindowTitle = "before";
        MainForm->FixupActiveWindowSelectionAfterCapture(kLeft, kTop, kWidth, kHeight, reported, windowCapture);
    }
    static TRect Region() {
        const int* a = MainForm->ActiveRegion;
        return TRect(a[0], a[1], a[2], a[3]);
    }
    static void AllowChild(bool on) { OptionsForm->CheckBoxActiveChooseChild->SetChecked(on); }
};

// The pointer, the centre, then 5 pixels inside the top-left corner; a point on the edge of
// the grabbed area counts as outside it.
TEST_F(LocateWindow, ProbesInOrderStrictlyInsideTheGrabbedArea) {
    Add(TRect(104, 54, 140, 90), "corner");
    Add(TRect(90, 130, 140, 180), "left edge");
    Add(TRect(150, 40, 200, 70), "top edge");
    const HWND centre = Add(TRect(350, 200, 450, 300), "centre");
    Add(TRect(150, 100, 300, 250), "pointer");
    struct Case {
        TPoint pointer;
        const char* found;
        TRect region;
    } cases[] = {
        {{200, 150}, "pointer", TRect(50, 50, 200, 200)},
        {{5, 5}, "centre", TRect(250, 150, 350, 250)},
        {{100, 150}, "centre", TRect(250, 150, 350, 250)},  // on the left edge
        {{160, 50}, "centre", TRect(250, 150, 350, 250)},   // on the top edge
        {{101, 150}, "left edge", TRect(0, 80, 40, 130)},   // clamped into the image
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.found);
        fake_->SetCursorPos(c.pointer);
        Locate(0, false);
        EXPECT_EQ(Region(), c.region);
        EXPECT_EQ(MainForm->ActiveWindowTitle, c.found);
    }
    fake_->RemoveWindow(centre);
    fake_->SetCursorPos(TPoint(5, 5));
    Locate(0, false);
    EXPECT_EQ(Region(), TRect(4, 4, 40, 40));
    EXPECT_EQ(MainForm->ActiveWindowTitle, "corner");
}

// A window that covers the whole image is refused by the first round of probes and taken by
// the second: its region counts as none, its information is still taken.
TEST_F(LocateWindow, AWholeImageWindowIsTakenOnlyInTheSecondRound) {
    Add(TRect(90, 40, 710, 460), "everything");
    Locate(0, false);
    EXPECT_EQ(Region(), TRect());
    EXPECT_EQ(MainForm->ActiveWindowTitle, "everything");
}

// A region capture inside one large window: its report sticks out of the image, so the
// probes run; a control found at the pointer climbs to the window itself (and is refused)
// unless child windows may be chosen, then to the largest ancestor inside the grabbed area,
// which wins on being nearer to its edges.
TEST_F(LocateWindow, TheClimbWithAndWithoutChildWindows) {
    const HWND big = Add(TRect(0, 0, 1000, 800), "big");
    const HWND panel = Add(TRect(200, 150, 400, 300), "", big);
    Add(TRect(220, 170, 300, 250), "", panel);
    fake_->SetCursorPos(TPoint(250, 200));

    AllowChild(false);
    Locate(big, false);
    EXPECT_FALSE(MainForm->HasActiveRegion()) << "the report clamped to the whole image";
    EXPECT_EQ(MainForm->ActiveWindowTitle, "before");
    EXPECT_EQ(MainForm->ZIDScreenCapture->ObjectHwnd(), big);

    AllowChild(true);
    Locate(big, false);
    EXPECT_EQ(Region(), TRect(100, 100, 300, 250));
    EXPECT_EQ(MainForm->ActiveWindowTitle, "big") << "the information is the top-level window's";
    EXPECT_EQ(MainForm->ActiveWindowHandle, big);
}

// The desktop, a dock and a window without a process are no application: a report of one is
// dropped, and the probes pass over them.
TEST_F(LocateWindow, TheDesktopDocksAndWindowsWithoutAProcessAreNoApplication) {
    desktop::FakeWindow desk;
    desk.Rect = TRect(0, 0, 1920, 1080);
    desk.DesktopType = true;
    desk.ProcessId = uint32_t(getpid());
    const HWND wallpaper = fake_->AddWindow(desk);
    const HWND dock = Add(TRect(100, 50, 700, 80), "dock");
    fake_->Window(dock)->DockType = true;
    const HWND nobody = Add(TRect(0, 0, 1000, 800), "nobody", 0, false);
    fake_->Window(nobody)->Visible = false;
    Add(TRect(300, 200, 500, 300), "work");
    EXPECT_FALSE(MainForm->IsHandleReallyAnApp(0));
    EXPECT_FALSE(MainForm->IsHandleReallyAnApp(wallpaper));
    EXPECT_FALSE(MainForm->IsHandleReallyAnApp(dock));
    EXPECT_FALSE(MainForm->IsHandleReallyAnApp(nobody));

    for (HWND reported : {wallpaper, dock, nobody}) {
        fake_->SetCursorPos(TPoint(200, 60));  // on the dock
        Locate(reported, true);
        EXPECT_EQ(MainForm->ZIDScreenCapture->ObjectHwnd(), 0u);
        EXPECT_EQ(Region(), TRect(200, 150, 400, 250)) << "found at the centre";
        EXPECT_EQ(MainForm->ActiveWindowTitle, "work") << "nothing to keep";
    }
}

// The reported window wins when its edges lie nearer to the grabbed area's; on equal
// distances the found window does.
TEST_F(LocateWindow, TheNearerWindowWinsAndTheFoundOneOnATie) {
    const HWND reported = Add(TRect(50, 100, 300, 300), "reported");  // 650 away, sticks out
    fake_->SetCursorPos(TPoint(160, 150));
    struct Case {
        TRect found;
        TRect region;
        const char* title;
    } cases[] = {
        {TRect(150, 100, 300, 300), TRect(50, 50, 200, 250), "found"},     // 650: a tie
        {TRect(150, 100, 299, 300), TRect(0, 50, 200, 250), "before"},     // 651
    };
    for (const Case& c : cases) {
        const HWND found = Add(c.found, "found");
        Locate(reported, false);
        EXPECT_EQ(Region(), c.region);
        EXPECT_EQ(MainForm->ActiveWindowTitle, c.title);
        fake_->RemoveWindow(found);
    }
}

// A window capture keeps the reported application's information when a probe finds another
// window; other captures, and a report that is no application, take the found window's.
TEST_F(LocateWindow, AWindowCaptureKeepsItsWindowInformation) {
    const HWND app = Add(TRect(0, 0, 1000, 800), "reported");
    const HWND none = Add(TRect(0, 0, 1000, 800), "no process", 0, false);
    Add(TRect(150, 100, 300, 250), "found");
    fake_->SetCursorPos(TPoint(200, 150));
    struct Case {
        HWND reported;
        bool windowCapture;
        const char* title;
    } cases[] = {
        {app, true, "before"},
        {app, false, "found"},
        {none, true, "found"},
    };
    for (const Case& c : cases) {
        Locate(c.reported, c.windowCapture);
        EXPECT_EQ(Region(), TRect(50, 50, 200, 200));
        EXPECT_EQ(MainForm->ActiveWindowTitle, c.title);
    }

    // A report that fits the image stands: no probe runs.
    const HWND inside = Add(TRect(400, 200, 600, 350), "inside");
    Locate(inside, false);
    EXPECT_EQ(Region(), TRect(300, 150, 500, 300));
    EXPECT_EQ(MainForm->ActiveWindowTitle, "before");
}

}  // namespace
