#include "scrolling/ScrollActions.h"

#include "platform/desktop/VirtualKeys.h"

#include <optional>

namespace {

using A = TScrollAction;

struct ActionInput {
    A Action;
    TScrollInput Input;
};

// A page is ten notches: with one, "by pages" and "by single rows" would scroll alike.
constexpr ActionInput kInputs[] = {
    {A::None, {}},
    {A::PageDownKey, {desktop::VK_NEXT, 0, false}},
    {A::PageUpKey, {desktop::VK_PRIOR, 0, false}},
    {A::DownKey, {desktop::VK_DOWN, 0, false}},
    {A::UpKey, {desktop::VK_UP, 0, false}},
    {A::RightKey, {desktop::VK_RIGHT, 0, false}},
    {A::LeftKey, {desktop::VK_LEFT, 0, false}},
    {A::VScrollPageDown, {desktop::VK_NEXT, 0, false}},
    {A::VScrollPageUp, {desktop::VK_PRIOR, 0, false}},
    {A::VScrollLineDown, {0, -1, false}},
    {A::VScrollLineUp, {0, 1, false}},
    {A::VScrollTop, {}},
    {A::VScrollEnd, {}},
    {A::HScrollPageRight, {0, 10, true}},
    {A::HScrollPageLeft, {0, -10, true}},
    {A::HScrollLineRight, {0, 1, true}},
    {A::HScrollLineLeft, {0, -1, true}},
    {A::HScrollLeft, {}},
    {A::HScrollEnd, {}},
    {A::WheelPageDown, {0, -10, false}},
    {A::WheelPageUp, {0, 10, false}},
    {A::WheelLineDown, {0, -1, false}},
    {A::WheelLineUp, {0, 1, false}},
    {A::WheelPageRight, {0, 10, true}},
    {A::WheelPageLeft, {0, -10, true}},
    {A::WheelLineRight, {0, 1, true}},
    {A::WheelLineLeft, {0, -1, true}},
    {A::RedrawOff, {}},
    {A::RedrawOn, {}},
    {A::Redraw, {}},
};

// Forward by pages, forward by rows, back by pages, back by rows; none where the method cannot
// go that way.
struct StepActions {
    bool Vertical;
    int Method;
    std::optional<A> Steps[4];
};

constexpr std::optional<A> kRefused;

constexpr StepActions kSteps[] = {
    {true, 0, {A::PageDownKey, A::PageDownKey, kRefused, kRefused}},
    {true, 1, {A::VScrollPageDown, A::VScrollLineDown, A::VScrollPageUp, A::VScrollLineUp}},
    {true, 2, {A::WheelPageDown, A::WheelLineDown, A::WheelPageUp, A::WheelLineUp}},
    {true, 5, {A::DownKey, A::DownKey, kRefused, kRefused}},
    {false, 0, {A::RightKey, A::RightKey, A::LeftKey, A::LeftKey}},
    {false, 1, {A::HScrollPageRight, A::HScrollLineRight, A::HScrollPageLeft, A::HScrollLineLeft}},
    {false, 2, {A::WheelPageRight, A::WheelLineRight, A::WheelPageLeft, A::WheelLineLeft}},
    {false, 5, {A::None, A::None, A::None, A::None}},
};

}  // namespace

TScrollInput ScrollActionInput(TScrollAction action) {
    for (const ActionInput& a : kInputs)
        if (a.Action == action) return a.Input;
    return {};
}

bool ScrollStepAction(bool vertical, int method, bool byPages, bool forward, TScrollAction& action) {
    for (const StepActions& s : kSteps) {
        if (s.Vertical != vertical || s.Method != method) continue;
        const std::optional<A>& step = s.Steps[(forward ? 0 : 2) + (byPages ? 0 : 1)];
        if (!step) return false;
        action = *step;
        return true;
    }
    return false;
}
