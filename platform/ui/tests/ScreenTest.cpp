// Monitors come from one source (the desktop layer's list, replaceable): the desktop is their
// union, look-ups find the containing, nearest or most covered monitor, and the primary
// monitor gives the screen's size and work area.
#include "platform/desktop/Desktop.h"
#include "platform/ui/Application.h"
#include "platform/ui/Form.h"
#include "platform/ui/Screen.h"
#include "platform/ui/testing/GuiTest.h"

#include <gtest/gtest.h>

namespace {

struct ScreenFixture : ::testing::Test {
    void SetUp() override {
        // A secondary monitor left of and above the primary one.
        SetMonitorSource([] {
            return std::vector<TMonitorInfo>{
                {Rect(0, 0, 1920, 1080), Rect(0, 0, 1920, 1040), true},
                {Rect(-1280, -200, 0, 824), Rect(-1280, -200, 0, 824), false},
            };
        });
    }
    void TearDown() override { SetMonitorSource(nullptr); }
};

TEST_F(ScreenFixture, DesktopAndPrimaryMonitor) {
    ASSERT_EQ(Screen->MonitorCount(), 2);
    EXPECT_TRUE(Screen->Monitors(0)->Primary());
    EXPECT_EQ(Screen->Monitors(1)->MonitorNum(), 1);
    EXPECT_EQ(Screen->Monitors(2), nullptr);
    EXPECT_EQ(Screen->DesktopRect(), Rect(-1280, -200, 1920, 1080));
    EXPECT_EQ(Screen->DesktopWidth(), 3200);
    EXPECT_EQ(Screen->Width(), 1920);
    EXPECT_EQ(Screen->WorkAreaRect(), Rect(0, 0, 1920, 1040));
}

TEST_F(ScreenFixture, MonitorLookUps) {
    TMonitor* primary = Screen->Monitors(0);
    TMonitor* left = Screen->Monitors(1);
    EXPECT_EQ(Screen->MonitorFromPoint(Point(-5, 300)), left);
    EXPECT_EQ(Screen->MonitorFromPoint(Point(0, 300)), primary);
    EXPECT_EQ(Screen->MonitorFromPoint(Point(-300, 1000)), left) << "nearest";
    EXPECT_EQ(Screen->MonitorFromPoint(Point(-300, 1000), mdNull), nullptr);
    EXPECT_EQ(Screen->MonitorFromPoint(Point(-300, 1000), mdPrimary), primary);
    EXPECT_EQ(Screen->MonitorFromRect(Rect(-100, 0, 300, 100)), primary) << "most covered";
    EXPECT_EQ(Screen->MonitorFromRect(Rect(-300, 0, 100, 100)), left);

    auto* form = CreateComponent<TForm>(Application);
    form->SetBounds(-900, 100, 400, 300);
    EXPECT_EQ(Screen->MonitorFromWindow(form->Handle()), left);
    form->Free();
}

TEST_F(ScreenFixture, TheDefaultSourceIsTheDesktopLayersList) {
    SetMonitorSource(nullptr);
    const std::vector<desktop::MonitorInfo> desk = desktop::Desktop::Current().Monitors();
    ASSERT_FALSE(desk.empty());
    ASSERT_EQ(Screen->MonitorCount(), int(desk.size()));
    for (size_t i = 0; i < desk.size(); ++i) {
        EXPECT_EQ(Screen->Monitors(int(i))->BoundsRect(), desk[i].Bounds);
        EXPECT_EQ(Screen->Monitors(int(i))->WorkareaRect(), desk[i].WorkArea);
        EXPECT_EQ(Screen->Monitors(int(i))->Primary(), desk[i].Primary);
    }
}

}  // namespace
