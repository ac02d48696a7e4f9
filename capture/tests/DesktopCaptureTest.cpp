// The shared sequences and the desktop captures on a fake desktop.

#include "capture/CaptureTheDesktop.h"
#include "capture/Pixelformatfix.h"
#include "capture/promptdialog.h"
#include "capture/tests/CaptureFixture.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/testing/GuiTest.h"

#include <chrono>

namespace {

desktop::CursorImage WhiteCursor(int size, int hotX, int hotY) {
    desktop::CursorImage c;
    c.Width = c.Height = size;
    c.HotX = hotX;
    c.HotY = hotY;
    c.Pixels.assign(size_t(size) * size, 0xFFFFFFFFu);
    return c;
}

}  // namespace

TEST_F(CaptureTest, NewComponentHasTheDocumentedState) {
    TASGScreenCapture c(nullptr);
    EXPECT_TRUE(c.Auto());
    EXPECT_EQ(c.Delay(), 500);
    EXPECT_TRUE(c.Minimize());
    EXPECT_FALSE(c.ShowCursor());
    EXPECT_TRUE(c.ShowHint());
    EXPECT_EQ(c.MonitorNum(), -1);
    EXPECT_TRUE(c.DoTryPrintWindow());
    EXPECT_EQ(c.Version(), "4.1");
    c.SetVersion("9");
    EXPECT_EQ(c.Version(), "4.1");
    EXPECT_EQ(c.Bitmap()->PixelFormat(), pf32bit);
    EXPECT_FALSE(c.HasAlphaMask());
}

TEST_F(CaptureTest, WholeDesktopGrabsEveryMonitorAndReportsTheForegroundWindow) {
    const HWND w = AddWindow(Bounds(100, 50, 200, 100));
    fake_->SetForegroundWindow(w);
    std::unique_ptr<TBitmap> b(capture_->CaptureWholeDesktop());
    ASSERT_TRUE(b);
    EXPECT_EQ(b->Width(), 1040);
    EXPECT_EQ(b->Height(), 480);
    EXPECT_TRUE(ShowsScreenAt(*b, 0, 0));
    EXPECT_EQ(ObjectRRect(*capture_), Bounds(0, 0, 1040, 480));
    EXPECT_EQ(ObjectRect(*capture_), Bounds(100, 50, 200, 100));
    EXPECT_EQ(capture_->ObjectHwnd(), w);
    EXPECT_EQ(events_, std::vector<std::string>{"capture"});
}

// A screen made smaller while the capture waited without handling events (its delay), or
// while it grabbed, is taken at its new size: the picture never keeps the old size with black
// beyond the new edge.
TEST_F(CaptureTest, DesktopCapturesTakeTheScreenAsItIsAtTheGrab) {
    const std::vector<desktop::MonitorInfo> smaller{{Bounds(0, 0, 320, 200), Bounds(0, 0, 320, 200), true, "A"}};
    capture_->SetMinimize(false);  // the program's flush before the grab is the grab's own
    for (const bool duringTheGrab : {false, true})
        for (const bool wholeDesktop : {true, false}) {
            SCOPED_TRACE(std::string(duringTheGrab ? "during the grab" : "during the wait") +
                         (wholeDesktop ? ", workspace" : ", monitor"));
            fake_->SetMonitors({{Bounds(0, 0, 640, 480), Bounds(0, 0, 640, 450), true, "A"},
                                {Bounds(640, 0, 400, 300), Bounds(640, 20, 400, 280), false, "B"}});
            Screen->RefreshMonitors();
            PaintScreen();
            bool shrunk = false;
            const auto shrink = [&] {
                if (shrunk) return;
                shrunk = true;
                fake_->SetMonitors(smaller);  // no event is handled: the monitor list knows nothing of it
                PaintScreen();
            };
            if (duringTheGrab) fake_->SetOwnConnectionSync(shrink);
            else shrink();
            std::unique_ptr<TBitmap> b(wholeDesktop ? capture_->CaptureWholeDesktop() : capture_->SpeedCaptureDesktop());
            fake_->SetOwnConnectionSync(nullptr);
            ASSERT_TRUE(b);
            EXPECT_EQ(b->Width(), 320);
            EXPECT_EQ(b->Height(), 200);
            EXPECT_TRUE(ShowsScreenAt(*b, 0, 0));
            EXPECT_EQ(ObjectRRect(*capture_), Bounds(0, 0, 320, 200));
        }
}

// A repeated region that lies wholly past a screen made smaller says so; one that reaches
// onto the screen, and an empty one, are taken as before.
TEST_F(CaptureTest, ARegionWhollyOffTheScreenIsNotCaptured) {
    std::unique_ptr<TBitmap> off(capture_->CaptureSpecificRegionPure(1100, 100, 50, 40));
    EXPECT_EQ(off, nullptr);
    const std::string offScreen =
        "The region to capture (50 x 40 at 1100, 100) lies outside the screen (1040 x 480): there is nothing there "
        "to capture.";
    EXPECT_EQ(capture_->LastCaptureError(), offScreen);
    std::unique_ptr<TBitmap> partly(capture_->CaptureSpecificRegionPure(1000, 100, 50, 40));
    ASSERT_TRUE(partly);
    EXPECT_EQ(partly->Width(), 50);
    EXPECT_EQ(partly->PixelRGB(5, 5), ScreenColor(1005, 105));
    std::unique_ptr<TBitmap> empty(capture_->CaptureSpecificRegionPure(1100, 100, 0, 40));
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->Empty());
    EXPECT_EQ(events_, (std::vector<std::string>{"error:" + offScreen, "capture", "capture"}));
}

TEST_F(CaptureTest, ReturnedBitmapIsTheCallersCopy) {
    std::unique_ptr<TBitmap> first(capture_->SpeedCaptureDesktop());
    const uint32_t before = first->PixelRGB(5, 5);
    AnsiString title;
    std::unique_ptr<TBitmap> second(capture_->CaptureObjectByHWND(0, title, false));
    EXPECT_EQ(first->PixelRGB(5, 5), before);
    EXPECT_NE(first.get(), capture_->Bitmap());
    EXPECT_TRUE(capture_->Bitmap()->Empty());
}

TEST_F(CaptureTest, SpeedCaptureChoosesTheMonitor) {
    struct Case {
        int monitorNum;
        TPoint cursor;
        TRect expected;
    } cases[] = {
        {-1, {700, 10}, Bounds(640, 0, 400, 300)},  // under the cursor
        {5, {700, 10}, Bounds(640, 0, 400, 300)},   // beyond the last: under the cursor
        {1, {10, 10}, Bounds(640, 0, 400, 300)},    // wherever the cursor is
        {0, {700, 10}, Bounds(0, 0, 640, 480)},
        {-1, {2000, 2000}, Bounds(640, 0, 400, 300)},  // off every monitor: the nearest
    };
    const HWND w = AddWindow(Bounds(700, 40, 50, 60));
    fake_->SetForegroundWindow(w);
    for (const Case& c : cases) {
        capture_->SetMonitorNum(c.monitorNum);
        fake_->SetCursorPos(c.cursor);
        std::unique_ptr<TBitmap> b(capture_->SpeedCaptureDesktop());
        EXPECT_EQ(ObjectRRect(*capture_), c.expected) << c.monitorNum;
        EXPECT_EQ(b->Width(), c.expected.Width());
        EXPECT_TRUE(ShowsScreenAt(*b, c.expected.Left, c.expected.Top));
        EXPECT_EQ(ObjectRect(*capture_), Bounds(700 - c.expected.Left, 40, 50, 60));
    }
}

TEST_F(CaptureTest, DesktopCapturesDrawTheCursorAwayFromTheEdgesOnly) {
    fake_->SetCursorImage(WhiteCursor(4, 1, 1));
    capture_->SetShowCursor(true);
    capture_->SetMonitorNum(0);
    struct Case {
        TPoint at;
        bool drawn;
    } cases[] = {{{0, 100}, false}, {{100, 0}, false}, {{1, 1}, true},
                 {{623, 100}, true}, {{624, 100}, false}, {{100, 464}, false}};
    for (const Case& c : cases) {
        fake_->SetCursorPos(c.at);
        std::unique_ptr<TBitmap> b(capture_->SpeedCaptureDesktop());
        EXPECT_EQ(b->PixelRGB(c.at.x, c.at.y) == 0xFFFFFF, c.drawn) << c.at.x << "," << c.at.y;
        // The hot spot sits at the cursor: the picture starts one pixel up and left.
        if (c.drawn) {
            EXPECT_EQ(b->PixelRGB(c.at.x - 1, c.at.y - 1), 0xFFFFFFu);
        }
    }
}

TEST_F(CaptureTest, DelayPassesBeforeTheGrab) {
    capture_->SetDelay(300);
    const auto start = std::chrono::steady_clock::now();
    std::unique_ptr<TBitmap> b(capture_->SpeedCaptureDesktop());
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(300));
}

TEST_F(CaptureTest, AutoPutsTheGrabOnTheClipboardBeforeOnCapture) {
    capture_->SetAuto(true);
    Clipboard()->SetAsText("old");
    bool hadImage = false;
    capture_->OnCapture = TNotifyEvent::FromFunction([&](TObject*) { hadImage = Clipboard()->HasFormat(CF_BITMAP); });
    std::unique_ptr<TBitmap> b(capture_->SpeedCaptureDesktop());
    EXPECT_TRUE(hadImage);
}

// Minimised while the grab and its events run, restored before the method returns, on
// success, cancel and failure alike.
TEST_F(CaptureTest, MinimiseAndRestoreOnEveryPath) {
    capture_->SetMinimize(true);
    AnsiString title;
    std::unique_ptr<TBitmap> ok(capture_->CaptureWholeDesktop());
    EXPECT_FALSE(Application->IsMinimized());
    std::unique_ptr<TBitmap> failed(capture_->CaptureObjectByHWND(0, title, false));
    EXPECT_FALSE(Application->IsMinimized());
    capture_->SetShowCursor(true);
    uitest::WhenModal([](TCustomForm* f) { f->SetModalResult(mrCancel); });
    std::unique_ptr<TBitmap> cancelled(capture_->CaptureDesktop());
    EXPECT_FALSE(Application->IsMinimized());
    EXPECT_EQ(events_, (std::vector<std::string>{"capture", "error:NULL Handle for capturing", "error:cancel"}));
    EXPECT_EQ(minimizedDuringEvent_, (std::vector<bool>{true, true, true}));
}

TEST_F(CaptureTest, CaptureDesktopWithCursorTakesTheFrozenMonitorAfterTheClick) {
    fake_->SetCursorImage(WhiteCursor(2, 0, 0));
    capture_->SetShowCursor(true);
    capture_->SetMonitorNum(1);
    fake_->SetCursorPos(TPoint(700, 100));
    TRect promptBounds;
    uitest::WhenModal([&](TCustomForm* f) {
        ASSERT_TRUE(frmPosition);
        EXPECT_TRUE(frmPosition->Visible());
        promptBounds = frmPosition->BoundsRect();
        EXPECT_EQ(f->BoundsRect(), Bounds(640, 0, 400, 300));
        // What happens on the screen after the overlay froze it does not count.
        for (int x = 640; x < 1040; ++x) fake_->ScreenPixels().SetPixel(x, 5, clRed);
        uitest::MouseUp(f, 60, 100, mbRight);
    });
    std::unique_ptr<TBitmap> b(capture_->CaptureDesktop());
    ASSERT_TRUE(b);
    EXPECT_EQ(promptBounds.Right, 1040);
    EXPECT_EQ(promptBounds.Top, 0);
    EXPECT_EQ(frmPosition, nullptr);
    EXPECT_EQ(CaptureDesktopForm, nullptr);
    EXPECT_EQ(ObjectRRect(*capture_), Bounds(640, 0, 400, 300));
    EXPECT_EQ(b->PixelRGB(10, 5), ScreenColor(650, 5));
    EXPECT_EQ(b->PixelRGB(60, 100), 0xFFFFFFu);  // the cursor, with no edge rule
    EXPECT_EQ(events_, std::vector<std::string>{"capture"});
}

TEST_F(CaptureTest, CancelledCaptureDesktopLeavesNothingBehind) {
    capture_->SetShowCursor(true);
    uitest::WhenModal([](TCustomForm* f) { f->SetModalResult(mrCancel); });
    TBitmap* b = capture_->CaptureDesktop();
    EXPECT_EQ(b, nullptr);
    EXPECT_TRUE(capture_->Bitmap()->Empty());
    EXPECT_EQ(capture_->LastCaptureError(), "cancel");
    EXPECT_EQ(events_, std::vector<std::string>{"error:cancel"});
    EXPECT_EQ(frmPosition, nullptr);
    EXPECT_EQ(CaptureDesktopForm, nullptr);
}

TEST_F(CaptureTest, MonitorHelpers) {
    THxMonitorRecord m;
    HxScreenMonitors(1, m);
    EXPECT_EQ(m, (THxMonitorRecord{640, 0, 400, 300, 640, 0, 1040, 300, 640, 20, 1040, 300}));
    EXPECT_EQ(HxSafeMonitorNumFromPoint(TPoint(700, 299)), 1);
    EXPECT_EQ(HxSafeMonitorNumFromPoint(TPoint(-50, 10)), 0);
    EXPECT_EQ(HxGetDpiForMonitorByIndex(0), 0.0);
    TRect r;
    MyGetAvailableScreenBoundriesMonitorSpecific(-1, r);
    EXPECT_EQ(r, Rect(0, 0, 1040, 480));
    MyGetAvailableScreenBoundriesMonitorSpecific(0, r);
    EXPECT_EQ(r, Rect(0, 0, 1040, 450));  // the whole desktop less monitor 0's margins
    MyGetAvailableScreenBoundriesMonitorSpecific(1, r);
    EXPECT_EQ(r, Rect(0, 20, 1040, 480));
    EXPECT_EQ(GetBitBlt_RopMode(), 0x40CC0020u);
}
