// The scroll driver's actions as input: keys, wheel notches, or nothing; and the action of one
// repeat of a grid step by axis, method, step kind and direction.
#include "scrolling/ScrollActions.h"

#include "platform/desktop/VirtualKeys.h"

#include <gtest/gtest.h>

namespace {

using A = TScrollAction;

TEST(ScrollActions, InputOfEachAction) {
    struct Case {
        A action;
        uint8_t key;
        int notches;
        bool horizontal;
    };
    using namespace desktop;
    for (const Case& c : {
             Case{A::PageDownKey, VK_NEXT, 0, false},     Case{A::PageUpKey, VK_PRIOR, 0, false},
             Case{A::DownKey, VK_DOWN, 0, false},         Case{A::UpKey, VK_UP, 0, false},
             Case{A::RightKey, VK_RIGHT, 0, false},       Case{A::LeftKey, VK_LEFT, 0, false},
             Case{A::VScrollPageDown, VK_NEXT, 0, false}, Case{A::VScrollPageUp, VK_PRIOR, 0, false},
             Case{A::VScrollLineDown, 0, -1, false},      Case{A::VScrollLineUp, 0, 1, false},
             Case{A::HScrollPageRight, 0, 10, true},      Case{A::HScrollPageLeft, 0, -10, true},
             Case{A::HScrollLineRight, 0, 1, true},       Case{A::HScrollLineLeft, 0, -1, true},
             Case{A::WheelPageDown, 0, -10, false},       Case{A::WheelPageUp, 0, 10, false},
             Case{A::WheelLineDown, 0, -1, false},        Case{A::WheelLineUp, 0, 1, false},
             Case{A::WheelPageRight, 0, 10, true},        Case{A::WheelPageLeft, 0, -10, true},
             Case{A::WheelLineRight, 0, 1, true},         Case{A::WheelLineLeft, 0, -1, true},
             // Neither an end of the range, the end of a scroll nor redrawing has input here.
             Case{A::VScrollTop, 0, 0, false},            Case{A::HScrollLeft, 0, 0, false},
             Case{A::VScrollEnd, 0, 0, false},            Case{A::HScrollEnd, 0, 0, false},
             Case{A::RedrawOff, 0, 0, false},             Case{A::RedrawOn, 0, 0, false},
             Case{A::Redraw, 0, 0, false},                Case{A::None, 0, 0, false},
         }) {
        SCOPED_TRACE(int(c.action));
        const TScrollInput input = ScrollActionInput(c.action);
        EXPECT_EQ(input.Key, c.key);
        EXPECT_EQ(input.Notches, c.notches);
        EXPECT_EQ(input.Horizontal, c.horizontal);
    }
}

TEST(ScrollActions, StepActionByAxisMethodAndDirection) {
    struct Case {
        bool vertical;
        int method;
        bool byPages, forward;
        bool possible;
        A action;
    };
    for (const Case& c : {
             // Keys scroll only down; by single rows repeats the same key.
             Case{true, 0, true, true, true, A::PageDownKey},
             Case{true, 0, false, true, true, A::PageDownKey},
             Case{true, 0, true, false, false, A::None},
             Case{true, 5, false, true, true, A::DownKey},
             Case{true, 5, false, false, false, A::None},
             Case{true, 1, true, true, true, A::VScrollPageDown},
             Case{true, 1, false, false, true, A::VScrollLineUp},
             Case{true, 2, true, false, true, A::WheelPageUp},
             Case{true, 2, false, true, true, A::WheelLineDown},
             // Across, keys go both ways; method 5 has nothing to send.
             Case{false, 0, true, true, true, A::RightKey},
             Case{false, 0, false, false, true, A::LeftKey},
             Case{false, 1, true, false, true, A::HScrollPageLeft},
             Case{false, 1, false, true, true, A::HScrollLineRight},
             Case{false, 2, true, true, true, A::WheelPageRight},
             Case{false, 2, false, false, true, A::WheelLineLeft},
             Case{false, 5, true, false, true, A::None},
             // The explicit position and the prompt send no input; no method 6 exists.
             Case{true, 3, true, true, false, A::None},
             Case{false, 4, true, true, false, A::None},
             Case{true, 6, true, true, false, A::None},
         }) {
        SCOPED_TRACE(::testing::Message() << c.vertical << " " << c.method << " " << c.byPages << " " << c.forward);
        A action = A::None;
        EXPECT_EQ(ScrollStepAction(c.vertical, c.method, c.byPages, c.forward, action), c.possible);
        EXPECT_EQ(action, c.action);
    }
}

}  // namespace
