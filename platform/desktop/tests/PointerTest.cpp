#include "platform/desktop/Pointer.h"

#include "platform/desktop/fake/FakeDesktop.h"

#include <gtest/gtest.h>

#include <memory>

namespace desktop {
namespace {

class FakePointer : public ::testing::Test {
protected:
    void SetUp() override {
        auto fake = std::make_unique<FakeDesktop>();
        fake_ = fake.get();
        previous_ = Desktop::Replace(std::move(fake));
    }
    void TearDown() override { Desktop::Replace(std::move(previous_)); }

    FakeDesktop* fake_ = nullptr;
    std::unique_ptr<IDesktop> previous_;
};

TEST_F(FakePointer, ThePointerHidesWhileTheDisplayCountIsNegative) {
    struct Step {
        bool Show;
        int Count;
        bool Hidden;
    } steps[] = {{false, -1, true}, {false, -2, true}, {true, -1, true}, {true, 0, false},
                 {true, 1, false},  {false, 0, false}};
    for (const Step& s : steps) {
        EXPECT_EQ(ShowCursor(s.Show), s.Count);
        EXPECT_EQ(fake_->CursorHidden(), s.Hidden) << s.Count;
    }
}

TEST_F(FakePointer, SwapMouseButtonAnswersTheFormerState) {
    EXPECT_FALSE(SwapMouseButton(true));
    EXPECT_TRUE(fake_->ButtonsSwapped());
    EXPECT_TRUE(SwapMouseButton(true));
    EXPECT_TRUE(SwapMouseButton(false));
    EXPECT_FALSE(fake_->ButtonsSwapped());
}

TEST_F(FakePointer, MouseEventsInAbsoluteUnitsCoverThePrimaryMonitor) {
    fake_->SetMonitors({{Bounds(0, 0, 1280, 1024), Bounds(0, 0, 1280, 1024), false, "left"},
                        {Bounds(1280, 100, 1920, 1080), Bounds(1280, 100, 1920, 1080), true, "primary"}});
    EXPECT_EQ(PrimaryMonitorBounds(), Bounds(1280, 100, 1920, 1080));
    mouse_event(MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE, 65535, 65535, 0, 1);
    mouse_event(MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE, 0, 32768, 0, 0);
    mouse_event(MOUSEEVENTF_MOVE, uint32_t(-10), 5, 0, 0);
    mouse_event(MOUSEEVENTF_LEFTDOWN | MOUSEEVENTF_LEFTUP | MOUSEEVENTF_RIGHTDOWN, 0, 0, 0, 0);
    mouse_event(MOUSEEVENTF_WHEEL, 0, 0, uint32_t(-240), 0);
    const TPoint at(1270, 645);
    const std::vector<FakeInput> expected = {
        {FakeInput::Move, 0, false, TPoint(3199, 1179)},
        {FakeInput::Move, 0, false, TPoint(1280, 640)},
        {FakeInput::Move, 0, false, at},
        {FakeInput::Button, int(MouseButton::Left), true, at},
        {FakeInput::Button, int(MouseButton::Left), false, at},
        {FakeInput::Button, int(MouseButton::Right), true, at},
        {FakeInput::Wheel, -240, false, at},
    };
    EXPECT_EQ(fake_->Input(), expected);
}

}  // namespace
}  // namespace desktop
