// The region overlay and the auto-scroll capture against Xvfb + openbox: real pointer and
// wheel input, the overlay holding and giving back the keyboard and the pointer, and a
// scrollable window of the test's own stitched back together.

#include "capture/CaptureTheRect.h"
#include "capture/ZIDCapture.h"
#include "capture/tests/X11CaptureFixture.h"
#include "platform/desktop/Desktop.h"
#include "platform/desktop/VirtualKeys.h"
#include "platform/desktop/tests/X11TestClient.h"
#include "platform/graphics/Bitmap.h"
#include "platform/core/SysUtils.h"
#include "platform/graphics/Canvas.h"
#include "platform/ui/Application.h"
#include "platform/ui/Form.h"
#include "platform/ui/Screen.h"
#include "platform/ui/testing/GuiTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

class X11AreaCapture : public X11CaptureFixture {
protected:
    // Real input through the server, until the overlay's moving corner follows it (overlay
    // coordinates are the screen's).
    void Pointer(TCaptureRectForm* form, int x, int y) {
        desk_.MouseMove(TPoint(x, y));
        EXPECT_TRUE(uitest::WaitUntil([&] { return form->MovingCorner() == TPoint(x, y); }))
            << "the overlay did not follow the pointer to " << x << "," << y;
    }

};

TEST_F(X11AreaCapture, RegionOverlayCoversTheDesktopHoldsInputAndCutsTheFrozenPicture) {
    const TRect screen = desk_.ScreenRect();
    desktoptest::WindowSpec spec;
    spec.Client = Bounds(200, 150, 240, 160);
    spec.Colour = 0x3366CC;
    spec.Title = "region source";
    client_->MakeWindow(spec);
    ASSERT_TRUE(desktoptest::WaitFor([&] {
        TBitmap b;
        return desk_.GrabScreen(Bounds(300, 200, 1, 1), b) && b.PixelRGB(0, 0) == 0x3366CCu;
    }));

    uitest::WhenModal(
        [&](TCustomForm* f) {
            auto* form = dynamic_cast<TCaptureRectForm*>(f);
            ASSERT_TRUE(form);
            EXPECT_EQ(form->BoundsRect(), screen);
            ASSERT_TRUE(uitest::WaitUntil([&] { return form->InputGrabbed(); })) << "keyboard and pointer";
            Pointer(form, 250, 180);
            desk_.MouseButtonEvent(desktop::MouseButton::Left, true);
            EXPECT_TRUE(uitest::WaitUntil([&] { return form->SelectionStage() == 1; })) << "the press started it";
            // Dragged this far, the release finishes the rectangle however soon it comes.
            Pointer(form, 330, 240);
            desk_.MouseButtonEvent(desktop::MouseButton::Left, false);
            EXPECT_TRUE(uitest::WaitUntil([&] { return form->ModalResult() != mrNone; })) << "the release ended it";
        },
        15000);
    std::unique_ptr<TBitmap> b(capture_->CaptureSelection(0, 0, 0, 0));
    ASSERT_TRUE(b);
    EXPECT_EQ(capture_->ObjectRLeft(), 250);
    EXPECT_EQ(capture_->ObjectRTop(), 180);
    EXPECT_EQ(b->Width(), 80);
    EXPECT_EQ(b->Height(), 60);
    for (int y = 0; y < b->Height(); y += 7)
        for (int x = 0; x < b->Width(); x += 7) EXPECT_EQ(b->PixelRGB(x, y), 0x3366CCu) << x << "," << y;
}

TEST_F(X11AreaCapture, RegionOverlayGivesInputBackOnEscape) {
    uitest::WhenModal([&](TCustomForm* f) {
        auto* form = dynamic_cast<TCaptureRectForm*>(f);
        ASSERT_TRUE(uitest::WaitUntil([&] { return form->InputGrabbed(); }));
        desk_.KeyEvent(desktop::VK_ESCAPE, true);
        desk_.KeyEvent(desktop::VK_ESCAPE, false);
        EXPECT_TRUE(uitest::WaitUntil([&] { return form->ModalResult() != mrNone; })) << "Escape ended it";
    });
    EXPECT_FALSE(capture_->CaptureSelection(0, 0, 0, 0));
    EXPECT_EQ(capture_->LastCaptureError(), "cancel");
}

// A window of the test's own: 300 x 200 pixels onto a 300 x 900 picture whose rows all
// differ; the arrow keys and a wheel notch scroll 30 pixels, Page Up / Down a page, Home to
// the top. It has nothing to scroll sideways, and the UI layer reports a sideways wheel
// like an upright one, so the capture steps it by keys.
class ScrollForm : public TForm {
public:
    static constexpr int kLeft = 120, kTop = 90, kWidth = 300, kHeight = 200, kContent = 900, kNotch = 30;

    explicit ScrollForm(TComponent* owner) : TForm(owner) {
        SetBorderStyle(bsSingle);
        SetCaption("scroll source");
        SetPosition(poDesigned);
        SetBounds(kLeft, kTop, kWidth + 50, kHeight + 50);
        SetClientSize(kWidth, kHeight);
        OnMouseWheel = TMouseWheelEvent::FromFunction([this](TObject*, TShiftState, int delta, TPoint, bool& handled) {
            ScrollTo(offset_ - delta / 120 * kNotch);
            handled = true;
        });
        OnKeyDown = TKeyEvent::FromFunction([this](TObject*, Word& key, TShiftState) {
            if (key == desktop::VK_NEXT) ScrollTo(offset_ + kHeight);
            if (key == desktop::VK_PRIOR) ScrollTo(offset_ - kHeight);
            if (key == desktop::VK_HOME) ScrollTo(0);
            if (key == desktop::VK_DOWN) ScrollTo(offset_ + kNotch);
            if (key == desktop::VK_UP) ScrollTo(offset_ - kNotch);
        });
    }
    static uint32_t ContentPixel(int x, int y) {
        return ((uint32_t(y) * 2654435761u ^ uint32_t(x / 3) * 40503u) & 0x00FFFFFFu) | 0x00101010u;
    }
    void ScrollTo(int offset) {
        offset_ = std::clamp(offset, 0, kContent - ClientHeight());
        Invalidate();
    }

protected:
    void Paint() override {
        TBitmap view(ClientWidth(), ClientHeight(), pf32bit);
        for (int y = 0; y < view.Height(); ++y) {
            auto* row = reinterpret_cast<uint32_t*>(view.ScanLine(y));
            for (int x = 0; x < view.Width(); ++x) row[x] = ContentPixel(x, offset_ + y);
        }
        Canvas()->Draw(0, 0, &view);
    }

private:
    int offset_ = 0;
};

TEST_F(X11AreaCapture, AutoScrollStitchesTheWholePictureOfAScrolledWindow) {
    auto* form = CreateComponent<ScrollForm>(nullptr);
    struct Freer {
        TForm* f;
        ~Freer() { f->Free(); }
    } freer{form};
    form->Show();
    const HWND wnd = form->Handle();
    // Framed, and the frame where the form put it: the manager first places the client there,
    // and the frame comes to that place only once the form has learnt the frame's extents and
    // moved the client inside it. Sized as the form says and painted there to its last row.
    TPoint origin(0, 0);
    TRect client, window;
    ASSERT_TRUE(uitest::WaitUntil(
        [&] {
            TBitmap b;
            origin = TPoint(0, 0);
            return desk_.IsWindowVisible(wnd) && capture_->MyAeroCompatibleGetWindowRect(wnd, window, true) &&
                   window.Left == ScrollForm::kLeft && window.Top == ScrollForm::kTop &&
                   desk_.ClientToScreen(wnd, origin) && window.Top < origin.y && window.Left < origin.x &&
                   desk_.GetClientRect(wnd, client) && client.Height() == form->ClientHeight() &&
                   client.Width() == form->ClientWidth() &&
                   desk_.GrabScreen(Bounds(origin.x + 5, origin.y + client.Height() - 1, 1, 1), b) &&
                   b.PixelRGB(0, 0) == ScrollForm::ContentPixel(5, client.Height() - 1);
        },
        10000))
        << "the window did not settle framed at " << ScrollForm::kLeft << "," << ScrollForm::kTop << ": frame at "
        << window.Left << "," << window.Top << ", client at " << origin.x << "," << origin.y;

    // Cut the window rectangle down to the client area, in the documented comma form.
    const AnsiString rule = desk_.GetClassName(wnd) + ";" + IntToStr(origin.x - window.Left - 2) + "," +
                            IntToStr(origin.y - window.Top - 2) + "," +
                            IntToStr(window.Right - origin.x - client.Width()) + "," +
                            IntToStr(window.Bottom - origin.y - client.Height()) + ";sendkeysl";
    std::unique_ptr<TBitmap> b(capture_->CaptureObjectByHWND_AutoScroll(wnd, 0, "Other;1;1;1;1\n" + rule));
    ASSERT_TRUE(b);
    EXPECT_EQ(capture_->ObjectRWidth(), client.Width());
    EXPECT_EQ(capture_->ObjectRHeight(), client.Height());
    ASSERT_EQ(b->Width(), client.Width());
    ASSERT_EQ(b->Height(), ScrollForm::kContent);
    int bad = 0;
    for (int y = 0; y < b->Height(); ++y)
        for (int x = 0; x < b->Width(); ++x) bad += b->PixelRGB(x, y) != ScrollForm::ContentPixel(x, y);
    EXPECT_EQ(bad, 0);
}

}  // namespace
