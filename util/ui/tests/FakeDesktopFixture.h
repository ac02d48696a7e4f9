#pragma once
// A test with a fake desktop in place of the process's one: monitors, windows and the
// mouse as the test sets them up; the screen's monitor list follows it.

#include "platform/desktop/fake/FakeDesktop.h"
#include "platform/ui/Screen.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

class FakeDesktopTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto fake = std::make_unique<desktop::FakeDesktop>();
        fake_ = fake.get();
        previous_ = desktop::Desktop::Replace(std::move(fake));
        Screen->RefreshMonitors();
    }
    void TearDown() override {
        desktop::Desktop::Replace(std::move(previous_));
        Screen->RefreshMonitors();
    }
    void SetMonitors(std::vector<desktop::MonitorInfo> monitors) {
        fake_->SetMonitors(std::move(monitors));
        Screen->RefreshMonitors();
    }

    desktop::FakeDesktop* fake_ = nullptr;

private:
    std::unique_ptr<desktop::IDesktop> previous_;
};
