// Timers run their handler on the GUI thread, never re-entered by their own ticks, and
// survive being freed or disabled by it.
#include "platform/ui/Application.h"
#include "platform/ui/Form.h"
#include "platform/ui/Timer.h"
#include "platform/ui/testing/GuiTest.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

TEST(Timer, RunsOnlyWhileEnabledWithAnInterval) {
    TTimer timer(nullptr);
    EXPECT_TRUE(timer.Running()) << "enabled with 1000 ms by default";
    timer.SetInterval(0);
    EXPECT_FALSE(timer.Running());
    timer.SetInterval(5);
    timer.SetEnabled(false);
    EXPECT_FALSE(timer.Running());
    timer.SetEnabled(true);
    int ticks = 0;
    timer.OnTimer = TNotifyEvent::FromFunction([&](TObject* sender) {
        EXPECT_EQ(sender, &timer);
        ++ticks;
    });
    EXPECT_TRUE(uitest::WaitUntil([&] { return ticks >= 2; }));
}

TEST(Timer, ATickDueWhileTheHandlerRunsIsSkipped) {
    TTimer timer(nullptr);
    timer.SetEnabled(false);
    int depth = 0, maxDepth = 0, calls = 0;
    timer.OnTimer = TNotifyEvent::FromFunction([&](TObject*) {
        ++calls;
        maxDepth = std::max(maxDepth, ++depth);
        if (calls == 1) {
            timer.Tick();  // a nested tick, as a loop inside the handler would deliver it
            timer.SetInterval(1);
            timer.SetEnabled(true);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            uitest::ProcessEvents();
        }
        --depth;
    });
    timer.Tick();
    EXPECT_EQ(maxDepth, 1);
    EXPECT_EQ(calls, 1);
    timer.SetEnabled(false);
}

TEST(Timer, AHandlerMayFreeItsTimer) {
    auto* form = CreateComponent<TForm>(Application);
    auto* timer = new TTimer(form);
    timer->SetInterval(1);
    bool freed = false;
    timer->OnTimer = TNotifyEvent::FromFunction([&](TObject* sender) {
        static_cast<TTimer*>(sender)->Free();
        freed = true;
    });
    EXPECT_TRUE(uitest::WaitUntil([&] { return freed; }));
    EXPECT_EQ(form->ComponentCount(), 0);
    uitest::ProcessEvents();
    form->Free();
}

TEST(Timer, EventsOfADestroyingOwnerAreDropped) {
    auto* form = CreateComponent<TForm>(Application);
    auto* timer = new TTimer(form);
    int ticks = 0;
    timer->OnTimer = TNotifyEvent::FromFunction([&](TObject*) { ++ticks; });
    form->Destroying();
    timer->Tick();
    EXPECT_EQ(ticks, 0);
    form->Free();
}

}  // namespace
