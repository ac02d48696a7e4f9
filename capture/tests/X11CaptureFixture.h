#pragma once
// A capture component on the real X server: the test's own client for windows to capture,
// and a check at the end that no window or grab was left behind.

#include "capture/ZIDCapture.h"
#include "platform/desktop/Desktop.h"
#include "platform/desktop/tests/X11TestClient.h"
#include "platform/ui/testing/GuiTest.h"

#include <gtest/gtest.h>

#include <memory>

class X11CaptureFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_STREQ(desk_.BackendName(), "x11") << "the x11 label runs under Xvfb";
        baseline_ = desktoptest::ViewableTopLevelWindowCount();
        client_ = std::make_unique<desktoptest::Client>();
        capture_ = new TASGScreenCapture(nullptr);
        capture_->SetDelay(0);
        capture_->SetAuto(false);
        capture_->SetMinimize(false);
    }
    void TearDown() override {
        delete capture_;
        client_.reset();
        EXPECT_TRUE(uitest::WaitUntil([&] { return desktoptest::ViewableTopLevelWindowCount() == baseline_; }))
            << "a window was left behind";
        EXPECT_TRUE(desktoptest::NobodyHoldsAGrab()) << "a grab was left behind";
    }

    desktop::IDesktop& desk_ = desktop::Desktop::Current();
    std::unique_ptr<desktoptest::Client> client_;
    TASGScreenCapture* capture_ = nullptr;
    int baseline_ = 0;
};
