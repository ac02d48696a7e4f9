// The region overlay at the edges of a real screen: the X server stops the pointer on the
// last column and row, and a rectangle of fixed size is moved there by the real pointer.

#include "capture/CaptureTheRect.h"
#include "capture/ZIDCapture.h"
#include "capture/tests/X11CaptureFixture.h"
#include "platform/desktop/Desktop.h"
#include "platform/desktop/VirtualKeys.h"
#include "platform/desktop/tests/X11TestClient.h"
#include "platform/graphics/Bitmap.h"
#include "platform/ui/Form.h"
#include "platform/ui/testing/GuiTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>

namespace {

std::string Text(const TRect& r) {
    return std::to_string(r.Left) + "," + std::to_string(r.Top) + " " + std::to_string(r.Width()) + "x" +
           std::to_string(r.Height());
}

constexpr uint32_t kInside = 0x3366CC, kLastColumn = 0xCC3300, kLastRow = 0x33CC66, kTopLeft = 0xCCCC33;

class X11RegionEdge : public X11CaptureFixture {
protected:
    void SetUp() override {
        X11CaptureFixture::SetUp();
        if (HasFatalFailure()) return;
        screen_ = desk_.ScreenRect();
        // Unmanaged windows lie flush with the screen's corners: the bottom-right one with its
        // last column and row in colours of their own, and one in the top-left corner.
        const int W = screen_.Right, H = screen_.Bottom;
        desktoptest::WindowSpec corner;
        corner.Client = Bounds(W - 300, H - 200, 300, 200);
        corner.Colour = kInside;
        corner.OverrideRedirect = true;
        const uint32_t w = client_->MakeWindow(corner);
        client_->MakeChild(w, Bounds(299, 0, 1, 199), kLastColumn);
        client_->MakeChild(w, Bounds(0, 199, 300, 1), kLastRow);
        desktoptest::WindowSpec topLeft;
        topLeft.Client = Bounds(0, 0, 300, 200);
        topLeft.Colour = kTopLeft;
        topLeft.OverrideRedirect = true;
        client_->MakeWindow(topLeft);
        ASSERT_TRUE(desktoptest::WaitFor([&] {
            return Pixel(W - 1, H - 100) == kLastColumn && Pixel(W - 100, H - 1) == kLastRow &&
                   Pixel(W - 100, H - 100) == kInside && Pixel(0, 0) == kTopLeft;
        }));
    }
    uint32_t Pixel(int x, int y) {
        TBitmap b;
        return desk_.GrabScreen(Bounds(x, y, 1, 1), b) ? b.PixelRGB(0, 0) : 0xFFFFFFFFu;
    }
    // The server stops the pointer on the screen's last column and row.
    TPoint OnScreen(const TPoint& p) const {
        return TPoint(std::clamp(p.x, screen_.Left, screen_.Right - 1), std::clamp(p.y, screen_.Top, screen_.Bottom - 1));
    }
    // Real pointer input through the server, until the overlay's moving corner is at corner
    // (overlay coordinates: the screen's, the desktop starting at 0, 0).
    void Pointer(TCaptureRectForm* form, const TPoint& to, const TPoint& corner) {
        desk_.MouseMove(to);
        EXPECT_TRUE(uitest::WaitUntil([&] { return form->MovingCorner() == corner; }))
            << "corner " << form->MovingCorner().x << "," << form->MovingCorner().y;
    }
    void Pointer(TCaptureRectForm* form, const TPoint& to) { Pointer(form, to, OnScreen(to)); }
    void Button(bool down) { desk_.MouseButtonEvent(desktop::MouseButton::Left, down); }
    // The overlay of CaptureSelection(0, 0, w, h), driven by input once it holds the pointer.
    std::unique_ptr<TBitmap> Select(const std::function<void(TCaptureRectForm*)>& input, int w = 0, int h = 0) {
        uitest::WhenModal(
            [&](TCustomForm* f) {
                auto* form = dynamic_cast<TCaptureRectForm*>(f);
                ASSERT_TRUE(form);
                ASSERT_TRUE(uitest::WaitUntil([&] { return form->InputGrabbed(); })) << "keyboard and pointer";
                // Away from where the last case left the pointer, so that the next move is one.
                Pointer(form, TPoint(screen_.Width() / 2, screen_.Height() / 2));
                input(form);
                EXPECT_TRUE(uitest::WaitUntil([&] { return form->ModalResult() != mrNone; }));
            },
            15000);
        return std::unique_ptr<TBitmap>(capture_->CaptureSelection(0, 0, w, h));
    }

    TRect screen_;
};

TEST_F(X11RegionEdge, ADragThatReachesTheScreensEdgeTakesInItsLastColumnAndRow) {
    const int W = screen_.Right, H = screen_.Bottom;
    struct Case {
        const char* name;
        TPoint from, to;  // the server stops the pointer at (W - 1, H - 1)
    } cases[] = {{"towards the corner", {W - 100, H - 80}, {W + 40, H + 40}},
                 {"from the corner", {W + 40, H + 40}, {W - 100, H - 80}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto b = Select([&](TCaptureRectForm* form) {
            Pointer(form, c.from);
            Button(true);
            EXPECT_TRUE(uitest::WaitUntil([&] { return form->SelectionStage() == 1; }));
            // Dragged this far, the release finishes the rectangle however soon it comes.
            Pointer(form, c.to);
            Button(false);
        });
        ASSERT_TRUE(b);
        EXPECT_EQ(capture_->ObjectRLeft(), W - 100);
        EXPECT_EQ(capture_->ObjectRTop(), H - 80);
        ASSERT_EQ(b->Width(), 100);
        ASSERT_EQ(b->Height(), 80);
        EXPECT_EQ(b->PixelRGB(50, 40), kInside);
        EXPECT_EQ(b->PixelRGB(99, 40), kLastColumn);
        EXPECT_EQ(b->PixelRGB(50, 79), kLastRow);
    }
}

// Ctrl+Alt+Print Screen's rectangle of fixed size hangs up and left from the pointer; at the
// screen's edges it stays whole on the screen, so the picture is the frame the user placed.
TEST_F(X11RegionEdge, AFixedRectangleAtTheScreensEdgesIsTakenWhole) {
    const int W = screen_.Right, H = screen_.Bottom;
    struct Case {
        const char* name;
        TPoint pointer;
        TRect expected;
    } cases[] = {{"top-left", {60, 50}, Bounds(0, 0, 120, 90)},
                 {"bottom-right", {W + 40, H + 40}, Bounds(W - 120, H - 90, 120, 90)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto b = Select(
            [&](TCaptureRectForm* form) {
                Pointer(form, c.pointer, c.expected.BottomRight());
                desk_.KeyEvent(desktop::VK_RETURN, true);
                desk_.KeyEvent(desktop::VK_RETURN, false);
            },
            120, 90);
        ASSERT_TRUE(b);
        EXPECT_EQ(Text(Bounds(capture_->ObjectRLeft(), capture_->ObjectRTop(), capture_->ObjectRWidth(),
                              capture_->ObjectRHeight())),
                  Text(c.expected));
        ASSERT_EQ(b->Width(), 120);
        ASSERT_EQ(b->Height(), 90);
        int unlike = 0;
        for (int y = 0; y < 90; ++y)
            for (int x = 0; x < 120; ++x) {
                // What the screen showed there: the corner windows' colours.
                const int sx = c.expected.Left + x, sy = c.expected.Top + y;
                const uint32_t want = sx < 300 && sy < 200 ? kTopLeft
                                      : sx == W - 1 && sy < H - 1 ? kLastColumn
                                      : sy == H - 1             ? kLastRow
                                                                : kInside;
                unlike += b->PixelRGB(x, y) != want;
            }
        EXPECT_EQ(unlike, 0);
    }
}

}  // namespace
