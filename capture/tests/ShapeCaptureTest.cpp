// The freehand, fixed-size and icon overlays driven by synthetic input on a fake desktop,
// and the captures of given rectangles.

#include "capture/CaptureFreehand.h"
#include "capture/CaptureIcon.h"
#include "capture/CaptureSpecificRect.h"
#include "capture/tests/CaptureFixture.h"
#include "platform/desktop/VirtualKeys.h"
#include "platform/graphics/Canvas.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Timer.h"
#include "platform/ui/testing/GuiTest.h"

#include <functional>

using namespace desktop;

namespace {

class ShapeCaptureTest : public CaptureTest {
protected:
    template <class Form>
    void WhenShown(std::function<void(Form*)> action) {
        uitest::WhenModal([action](TCustomForm* f) {
            auto* form = dynamic_cast<Form*>(f);
            ASSERT_TRUE(form);
            action(form);
        });
    }
    void Lasso(TCustomForm* f, std::initializer_list<TPoint> points) {
        auto it = points.begin();
        uitest::MouseDown(f, it->x, it->y);
        for (; it != points.end(); ++it) uitest::MouseMove(f, it->x, it->y);
    }
};

TEST_F(ShapeCaptureTest, FreehandFillsEveryLoopOfThePathAndBlacksOutTheRest) {
    capture_->SetAuto(true);
    Clipboard()->Clear();
    // A figure eight: two squares that meet at (60, 30), drawn as one path.
    WhenShown<TCaptureFreehandForm>([&](TCaptureFreehandForm* f) {
        Lasso(f, {{20, 10}, {60, 30}, {100, 10}, {100, 50}, {60, 30}, {20, 50}, {20, 10}, {20, 11}});
        uitest::MouseUp(f, 20, 11, mbRight);  // another button goes on drawing
        EXPECT_TRUE(f->Drawing());
        uitest::MouseUp(f, 20, 11);
    });
    std::unique_ptr<TBitmap> b(capture_->CapturePolygon());
    ASSERT_TRUE(b);
    EXPECT_EQ(b->Width(), 80);  // largest minus smallest x
    EXPECT_EQ(b->Height(), 40);
    EXPECT_EQ(b->PixelRGB(5, 20), ScreenColor(25, 30)) << "left loop";
    EXPECT_EQ(b->PixelRGB(75, 20), ScreenColor(95, 30)) << "right loop";
    EXPECT_EQ(b->PixelRGB(40, 2), 0u) << "above the waist, outside both loops";
    EXPECT_TRUE(events_.empty()) << "no OnCapture";
    EXPECT_FALSE(Clipboard()->HasFormat(CF_BITMAP)) << "the clipboard stays as it was";
}

TEST_F(ShapeCaptureTest, FreehandShowsTheSizeAndCancelsWithEscape) {
    WhenShown<TCaptureFreehandForm>([&](TCaptureFreehandForm* f) {
        Lasso(f, {{10, 10}, {310, 10}, {310, 110}});
        EXPECT_EQ(f->Hint(), "100 x 300 pixels");
        uitest::KeyStroke(f, VK_ESCAPE);
    });
    const int beeps = BeepCount();
    std::unique_ptr<TBitmap> b(capture_->CapturePolygon());
    EXPECT_FALSE(b);
    EXPECT_EQ(BeepCount(), beeps + 1);
    EXPECT_EQ(events_, std::vector<std::string>{"error:cancel"});
}

TEST_F(ShapeCaptureTest, FreehandWithoutMovementGivesAnEmptyPicture) {
    WhenShown<TCaptureFreehandForm>([&](TCaptureFreehandForm* f) {
        uitest::MouseDown(f, 50, 50);
        uitest::MouseUp(f, 50, 50);
    });
    std::unique_ptr<TBitmap> b(capture_->CapturePolygon());
    ASSERT_TRUE(b);
    EXPECT_TRUE(b->Empty());
}

TEST_F(ShapeCaptureTest, FreehandCoversThePrimaryMonitorWhereverItIs) {
    fake_->SetMonitors({{Bounds(0, 0, 300, 200), Bounds(0, 0, 300, 200), false, "L"},
                        {Bounds(300, 0, 640, 480), Bounds(300, 0, 640, 480), true, "P"}});
    Screen->RefreshMonitors();
    PaintScreen();
    WhenShown<TCaptureFreehandForm>([&](TCaptureFreehandForm* f) {
        EXPECT_EQ(f->BoundsRect(), Bounds(300, 0, 640, 480));
        Lasso(f, {{10, 10}, {50, 10}, {50, 50}, {10, 50}, {10, 10}, {10, 11}});
        uitest::MouseUp(f, 10, 11);
    });
    std::unique_ptr<TBitmap> b(capture_->CapturePolygon());
    ASSERT_TRUE(b);
    EXPECT_EQ(b->PixelRGB(20, 20), ScreenColor(330, 30));
}

TEST_F(ShapeCaptureTest, FixedFrameTakesWhatLiesUnderItOnTheFrozenPicture) {
    struct Case {
        TPoint click;
        int w, h;
    } cases[] = {{{10, 20}, 100, 50}, {{1000, 460}, 100, 50}};  // the second reaches past the desktop
    for (const Case& c : cases) {
        events_.clear();
        WhenShown<TCaptureSpecificRectForm>([&](TCaptureSpecificRectForm* f) {
            uitest::MouseMove(f, c.click.x - 5, c.click.y);
            uitest::MouseDown(f, c.click.x, c.click.y);
            uitest::MouseUp(f, c.click.x, c.click.y, mbRight);
            EXPECT_EQ(f->ModalResult(), mrNone) << "a right release does not close";
            uitest::MouseUp(f, c.click.x, c.click.y);
        });
        std::unique_ptr<TBitmap> b(capture_->CaptureSpecificSizeSelection(c.w, c.h));
        ASSERT_TRUE(b);
        EXPECT_EQ(b->Width(), c.w);
        EXPECT_EQ(b->Height(), c.h);
        EXPECT_EQ(b->PixelRGB(0, 0), ScreenColor(c.click.x, c.click.y));
        EXPECT_EQ(ObjectRRect(*capture_), Bounds(c.click.x, c.click.y, c.w, c.h));
        EXPECT_EQ(ObjectRect(*capture_), TRect());
        EXPECT_EQ(events_, std::vector<std::string>{"capture"});
    }
}

TEST_F(ShapeCaptureTest, FixedFrameMarchesItsAntsAndCancelsWithEscape) {
    WhenShown<TCaptureSpecificRectForm>([&](TCaptureSpecificRectForm* f) {
        uitest::ProcessEvents();
        uitest::MouseMove(f, 100, 100);
        EXPECT_EQ(f->Frame(), Bounds(100, 100, 40, 30));
        auto outline = [&] {
            std::vector<TColor> v;
            for (int x = 100; x < 140; ++x) v.push_back(f->Canvas()->Pixels(x, 100));
            return v;
        };
        const auto first = outline();
        for (TColor p : first) EXPECT_TRUE(p == clRed || p == clWhite);
        f->Timer1->Tick();
        EXPECT_NE(outline(), first) << "two pixels further on each tick";
        uitest::MouseMove(f, 200, 200);
        EXPECT_EQ(TColor(f->Canvas()->Pixels(110, 100)) & 0xFFFFFF,
                  TColor(f->BackdropBitmap()->GetPixel(110, 100)) & 0xFFFFFF)
            << "the old frame leaves no trace";
        uitest::KeyStroke(f, VK_ESCAPE);
    });
    std::unique_ptr<TBitmap> b(capture_->CaptureSpecificSizeSelection(40, 30));
    EXPECT_FALSE(b);
    EXPECT_EQ(events_, std::vector<std::string>{"error:cancel"});
}

TEST_F(ShapeCaptureTest, IconFrameIs32PixelsAndIgnoresKeys) {
    WhenShown<TCaptureIconForm>([&](TCaptureIconForm* f) {
        uitest::KeyStroke(f, VK_ESCAPE);
        EXPECT_EQ(f->ModalResult(), mrNone);
        uitest::MouseDown(f, 300, 200);
        uitest::MouseUp(f, 300, 200);
    });
    std::unique_ptr<TBitmap> b(capture_->CaptureIcon());
    ASSERT_TRUE(b);
    EXPECT_EQ(b->Width(), 32);
    EXPECT_EQ(b->Height(), 32);
    EXPECT_TRUE(ShowsScreenAt(*b, 300, 200));
    EXPECT_EQ(events_, std::vector<std::string>{"capture"});
}

TEST_F(ShapeCaptureTest, GivenRectanglesAreGrabbedWithoutAnyForm) {
    const HWND w = AddWindow(Bounds(50, 60, 100, 100));
    fake_->SetForegroundWindow(w);
    std::unique_ptr<TBitmap> b(capture_->CaptureSpecificRegion(0, 0, 32, 32));
    ASSERT_TRUE(b);
    EXPECT_TRUE(ShowsScreenAt(*b, 0, 0));
    EXPECT_EQ(ObjectRRect(*capture_), Bounds(0, 0, 32, 32));
    EXPECT_EQ(ObjectRect(*capture_), TRect());

    b.reset(capture_->CaptureSpecificRegionPure(40, 30, 20, 10));
    ASSERT_TRUE(b);
    EXPECT_TRUE(ShowsScreenAt(*b, 40, 30));
    EXPECT_EQ(ObjectRRect(*capture_), Bounds(40, 30, 20, 10));
    EXPECT_EQ(ObjectRect(*capture_), Bounds(10, 30, 100, 100)) << "the foreground window relative to the rectangle";
    EXPECT_EQ(capture_->ObjectHwnd(), 0u);

    events_.clear();
    b.reset(capture_->CaptureSpecificRegionPure(40, 30, 0, 10));
    ASSERT_TRUE(b);
    EXPECT_TRUE(b->Empty());
    EXPECT_EQ(events_, std::vector<std::string>{"capture"});
}

TEST_F(ShapeCaptureTest, CursorIsDrawnOnlyInsideTheGivenRectangle) {
    desktop::CursorImage cursor;
    cursor.Width = cursor.Height = 2;
    cursor.Pixels.assign(4, 0xFF00FF00u);
    fake_->SetCursorImage(cursor);
    capture_->SetShowCursor(true);
    struct Case {
        TPoint pointer;
        bool drawn;
    } cases[] = {{{45, 35}, true}, {{100, 100}, false}};
    for (const Case& c : cases) {
        fake_->SetCursorPos(c.pointer);
        std::unique_ptr<TBitmap> b(capture_->CaptureSpecificRegionPure(40, 30, 20, 10));
        ASSERT_TRUE(b);
        EXPECT_EQ(b->PixelRGB(5, 5) == 0x00FF00u, c.drawn);
    }
}

}  // namespace
