// The capture component against Xvfb + openbox, with bare windows of known colours that the
// test makes on a connection of its own.
#include "capture/CaptureTheDesktop.h"
#include "capture/CaptureTheObject.h"
#include "capture/ZIDCapture.h"
#include "capture/promptdialog.h"
#include "platform/desktop/Desktop.h"
#include "platform/desktop/tests/X11TestClient.h"
#include "platform/graphics/Bitmap.h"
#include "platform/ui/Application.h"
#include "platform/ui/Form.h"
#include "platform/ui/Screen.h"
#include "platform/ui/testing/GuiTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

using desktoptest::Client;
using desktoptest::WaitFor;
using desktoptest::WindowSpec;

class X11Capture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_STREQ(desk_.BackendName(), "x11") << "the x11 label runs under Xvfb";
        baseline_ = desktoptest::ViewableTopLevelWindowCount();
        client_ = std::make_unique<Client>();
        capture_ = new TASGScreenCapture(nullptr);
        capture_->SetDelay(0);
        capture_->SetAuto(false);
        capture_->SetMinimize(false);
        screen_ = desk_.ScreenRect();
    }
    void TearDown() override {
        delete capture_;
        client_.reset();
        Screen->RefreshMonitors();
        // Freed forms' windows go when the event loop runs. Only what shows is counted: the
        // UI layer keeps an unmapped window behind for each stay-on-top form it showed.
        EXPECT_TRUE(uitest::WaitUntil([&] { return desktoptest::ViewableTopLevelWindowCount() == baseline_; }))
            << "a window was left behind";
        EXPECT_TRUE(desktoptest::NobodyHoldsAGrab()) << "a grab was left behind";
    }
    uint32_t Make(const TRect& r, uint32_t colour, const char* title = "capture test") {
        WindowSpec spec;
        spec.Client = r;
        spec.Colour = colour;
        spec.Title = title;
        return client_->MakeWindow(spec);
    }

    desktop::IDesktop& desk_ = desktop::Desktop::Current();
    std::unique_ptr<Client> client_;
    TASGScreenCapture* capture_ = nullptr;
    TRect screen_;
    int baseline_ = 0;
};

TEST_F(X11Capture, WorkspaceAndMonitorCaptures) {
    Make(Rect(40, 60, 140, 160), 0xFF0000);
    const int half = screen_.Width() / 2;
    Make(Rect(half + 30, 70, half + 130, 170), 0x00FF00);
    desktoptest::TwoMonitors monitors(client_->get(), screen_.Width(), screen_.Height());
    ASSERT_TRUE(WaitFor([&] { return desk_.Monitors().size() == 2; }));
    Screen->RefreshMonitors();

    std::unique_ptr<TBitmap> all(capture_->CaptureWholeDesktop());
    ASSERT_EQ(all->Width(), screen_.Width());
    EXPECT_EQ(all->PixelRGB(90, 110), 0xFF0000u);
    EXPECT_EQ(all->PixelRGB(half + 80, 120), 0x00FF00u);

    capture_->SetMonitorNum(1);
    std::unique_ptr<TBitmap> right(capture_->SpeedCaptureDesktop());
    EXPECT_EQ(capture_->ObjectRLeft(), half);
    EXPECT_EQ(right->Width(), screen_.Width() - half);
    EXPECT_EQ(right->PixelRGB(80, 120), 0x00FF00u);
}

TEST_F(X11Capture, WindowWithAndWithoutItsFrameAndPartlyOffTheScreen) {
    const uint32_t w = Make(Rect(200, 150, 300, 230), 0x0000FF, "framed");
    capture_->SetDoTryPrintWindow(false);
    AnsiString title;
    std::unique_ptr<TBitmap> framed(capture_->CaptureObjectByHWND(w, title, false));
    EXPECT_EQ(title, "framed");
    TRect frame;
    ASSERT_TRUE(desk_.GetWindowRect(w, frame));
    EXPECT_GT(frame.Height(), 80);  // the manager's title bar is in it
    EXPECT_EQ(framed->Height(), frame.Height());
    EXPECT_EQ(framed->PixelRGB(framed->Width() / 2, framed->Height() - 10), 0x0000FFu);
    EXPECT_NE(framed->PixelRGB(framed->Width() / 2, 2), 0x0000FFu);

    std::unique_ptr<TBitmap> client(capture_->CaptureObjectByHWND(w, title, true));
    EXPECT_EQ(capture_->ObjectRLeft(), 200);
    EXPECT_EQ(capture_->ObjectRTop(), 150);
    ASSERT_EQ(client->Width(), 100);
    EXPECT_EQ(client->PixelRGB(0, 0), 0x0000FFu);
    EXPECT_EQ(client->PixelRGB(99, 79), 0x0000FFu);

    // Half of it beyond the right edge: the picture is the half on the screen, to its edge.
    desk_.MoveWindowDeluxe(w, screen_.Right - 50, 300);
    std::unique_ptr<TBitmap> off(capture_->CaptureObjectByHWND(w, title, false));
    ASSERT_TRUE(desk_.GetWindowRect(w, frame));
    ASSERT_EQ(off->Width(), screen_.Right - frame.Left);
    EXPECT_EQ(capture_->ObjectRWidth(), off->Width());
    EXPECT_EQ(off->PixelRGB(off->Width() - 1, off->Height() - 20), 0x0000FFu);
    EXPECT_EQ(off->PixelRGB(20, off->Height() - 20), 0x0000FFu);
}

TEST_F(X11Capture, OwnWindowsAreGoneFromTheGrab) {
    Make(Rect(300, 300, 500, 450), 0xFFFF00);
    TForm* form = CreateComponent<TForm>(Application);
    form->SetPosition(poDesigned);
    form->SetBounds(320, 320, 120, 100);
    form->SetColor(clRed);
    form->Show();
    ASSERT_TRUE(uitest::WaitUntil([&] {
        TBitmap b;
        return desk_.GrabScreen(Bounds(380, 370, 1, 1), b) && b.PixelRGB(0, 0) == 0xFF0000u;
    }));
    capture_->SetMinimize(true);
    bool formVisibleDuringCapture = true;
    capture_->OnCapture = TNotifyEvent::FromFunction([&](TObject*) {
        formVisibleDuringCapture = capture_->Bitmap()->PixelRGB(380, 370) != 0xFFFF00u;
    });
    std::unique_ptr<TBitmap> b(capture_->CaptureWholeDesktop());
    EXPECT_FALSE(formVisibleDuringCapture);
    EXPECT_EQ(b->PixelRGB(380, 370), 0xFFFF00u);
    EXPECT_FALSE(Application->IsMinimized());
    form->Hide();
    form->Free();
}

TEST_F(X11Capture, CursorIsDrawnAtItsPlace) {
    Make(Rect(100, 100, 400, 400), 0x000000);
    ASSERT_TRUE(desk_.SetCursorPos(TPoint(250, 250)));
    desktop::CursorImage cursor;
    ASSERT_TRUE(desk_.GetCursorImage(cursor));
    capture_->SetShowCursor(true);
    capture_->SetMonitorNum(0);
    std::unique_ptr<TBitmap> b(capture_->SpeedCaptureDesktop());
    // Somewhere in the cursor's picture around the hot spot, pixels are no longer black.
    int drawn = 0;
    for (int y = 0; y < cursor.Height; ++y)
        for (int x = 0; x < cursor.Width; ++x)
            if ((cursor.Pixels[size_t(y) * cursor.Width + x] >> 24) == 0xFF &&
                b->PixelRGB(250 - cursor.HotX + x, 250 - cursor.HotY + y) ==
                    (cursor.Pixels[size_t(y) * cursor.Width + x] & 0xFFFFFF))
                ++drawn;
    EXPECT_GT(drawn, 0);
    EXPECT_EQ(b->PixelRGB(250 + cursor.Width + 2, 250 + cursor.Height + 2), 0u);
}

// The pick overlay covers the desktop, takes the keyboard and pointer, shows the frozen
// desktop, is looked through by window-from-point and gives everything back.
TEST_F(X11Capture, ObjectPickByClick) {
    const uint32_t target = Make(Rect(500, 200, 600, 280), 0x00FFFF, "target");
    capture_->SetDoTryPrintWindow(false);
    bool grabbed = false;
    uint32_t underPointer = 0;
    uitest::WhenModal([&](TCustomForm* f) {
        auto* overlay = static_cast<TCaptureObjectForm*>(f);
        grabbed = uitest::WaitUntil([&] { return overlay->InputGrabbed(); });
        TRect r;
        desk_.GetWindowRect(f->Handle(), r);
        EXPECT_EQ(r, screen_);
        desk_.SetCursorPos(TPoint(550, 240));
        underPointer = desk_.WindowFromPoint(TPoint(550, 240));
        desk_.MouseButtonEvent(desktop::MouseButton::Left, true);
        desk_.MouseButtonEvent(desktop::MouseButton::Left, false);
    });
    std::unique_ptr<TBitmap> b(capture_->CaptureObject());
    EXPECT_TRUE(grabbed);
    EXPECT_EQ(underPointer, target);
    ASSERT_TRUE(b);
    EXPECT_EQ(capture_->ObjectHwnd(), target);
    EXPECT_EQ(b->PixelRGB(b->Width() / 2, b->Height() - 10), 0x00FFFFu);
}

TEST_F(X11Capture, PositionMousePromptStaysAboveTheDesktopOverlay) {
    capture_->SetShowCursor(true);
    capture_->SetMonitorNum(0);
    bool promptAbove = false;
    uitest::WhenModal([&](TCustomForm* f) {
        auto* overlay = static_cast<TCaptureDesktopForm*>(f);
        ASSERT_TRUE(uitest::WaitUntil([&] { return overlay->InputGrabbed(); }));
        ASSERT_TRUE(frmPosition);
        const HWND prompt = frmPosition->Handle();
        promptAbove = uitest::WaitUntil([&] {
            // The prompt's frame comes later than the overlay in the root's stacking order.
            const std::vector<uint32_t> order = client_->StackingOrder();
            const auto overlayAt = std::find(order.begin(), order.end(), f->Handle());
            const auto promptAt = std::find(order.begin(), order.end(), client_->FrameOf(prompt));
            return overlayAt != order.end() && promptAt != order.end() && promptAt > overlayAt;
        });
        const TRect m = Screen->Monitors(0)->BoundsRect();
        desk_.SetCursorPos(TPoint(m.Left + 20, m.Bottom - 20));
        desk_.MouseButtonEvent(desktop::MouseButton::Left, true);
        desk_.MouseButtonEvent(desktop::MouseButton::Left, false);
    });
    std::unique_ptr<TBitmap> b(capture_->CaptureDesktop());
    EXPECT_TRUE(promptAbove);
    EXPECT_TRUE(b);
    EXPECT_EQ(frmPosition, nullptr);
    EXPECT_EQ(CaptureDesktopForm, nullptr);
}

}  // namespace
