#include "platform/core/Events.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

namespace {

using TFlagEvent = TClosure<void(TObject* Sender, int Value, bool& Handled)>;

struct Base {
    virtual ~Base() = default;
    int seen = 0;
    void Take(TObject*, int value, bool& handled) {
        seen = value;
        handled = true;
    }
    void Other(TObject*, int, bool&) {}
};

// Base is not the first base, so its address differs from the object's.
struct Padding {
    virtual ~Padding() = default;
    long pad = 0;
};
struct Derived : Padding, Base {};

TEST(Closure, IdentityFollowsObjectAndMethodOrTheWrappedCallable) {
    Derived a, b;
    const TFlagEvent empty;
    const TFlagEvent takeA(&a, &Base::Take);
    const auto fn = TFlagEvent::FromFunction([](TObject*, int, bool&) {});

    EXPECT_TRUE(empty == TFlagEvent(nullptr));
    EXPECT_FALSE(Assigned(empty));
    EXPECT_TRUE(takeA == TFlagEvent(&a, &Base::Take));
    EXPECT_FALSE(takeA == TFlagEvent(&b, &Base::Take));
    EXPECT_FALSE(takeA == TFlagEvent(&a, &Base::Other));
    EXPECT_FALSE(takeA == empty);
    EXPECT_EQ(takeA.Data(), static_cast<Base*>(&a));

    const TFlagEvent copy = fn;
    EXPECT_TRUE(copy == fn);
    EXPECT_FALSE(fn == TFlagEvent::FromFunction([](TObject*, int, bool&) {}));
    EXPECT_EQ(fn.Data(), nullptr);
}

TEST(Closure, ArgumentsReachTheHandlerAndReferencesComeBack) {
    Derived target;
    int got = 0;
    const TFlagEvent events[] = {
        TFlagEvent(&target, &Base::Take),
        TFlagEvent::FromFunction([&got](TObject*, int value, bool& handled) {
            got = value;
            handled = true;
        }),
    };
    for (const TFlagEvent& e : events) {
        bool handled = false;
        e(nullptr, 7, handled);
        EXPECT_TRUE(handled);
    }
    EXPECT_EQ(target.seen, 7);
    EXPECT_EQ(got, 7);

    bool handled = false;
    TFlagEvent()(nullptr, 7, handled);  // an unassigned event does nothing
    EXPECT_FALSE(handled);
}

TEST(Closure, CopiesOutliveTheOriginalAndMovesLeaveItEmpty) {
    auto count = std::make_shared<int>(0);
    TNotifyEvent original = TNotifyEvent::FromFunction([count](TObject*) { ++*count; });
    TNotifyEvent copy = original;
    original = nullptr;
    copy(nullptr);
    EXPECT_EQ(*count, 1);

    TNotifyEvent moved = std::move(copy);
    EXPECT_FALSE(Assigned(copy));
    moved(nullptr);
    EXPECT_EQ(*count, 2);
    moved = TNotifyEvent();
    EXPECT_EQ(count.use_count(), 1) << "the last closure frees what it holds";
}

// Statics, not captures: the handler reads them after the event that held it was cleared.
bool guardGone = false;
bool guardAliveAfterReplace = false;
TNotifyEvent replacedEvent;

TEST(Closure, AHandlerMayReplaceTheEventItRunsFrom) {
    struct Guard {
        ~Guard() { guardGone = true; }
    };
    guardGone = false;
    auto guard = std::make_shared<Guard>();
    replacedEvent = TNotifyEvent::FromFunction([guard](TObject*) {
        replacedEvent = nullptr;
        guardAliveAfterReplace = !guardGone;
    });
    guard.reset();
    replacedEvent(nullptr);
    EXPECT_TRUE(guardAliveAfterReplace) << "the running handler's captures stay until it returns";
    EXPECT_TRUE(guardGone);
    EXPECT_FALSE(Assigned(replacedEvent));
}

}  // namespace
