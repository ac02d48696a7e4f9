#pragma once
// The scroll driver's actions and the input that stands for each of them. Another program's
// scroll bars can be neither read nor set on this desktop, and toolkits ignore synthetic
// scroll messages, so every action that moves content is a key stroke (to the focused
// window) or wheel notches (to the window under the pointer). The jumps to an end, the end
// of a scroll and the redraw control have no input: the reset's Home and Ctrl+Home stand in
// for the jump to the top. Pure data, no desktop.

#include <cstdint>

enum class TScrollAction {
    None,  // a step that sends nothing
    PageDownKey, PageUpKey, DownKey, UpKey, RightKey, LeftKey,
    VScrollPageDown, VScrollPageUp, VScrollLineDown, VScrollLineUp, VScrollTop, VScrollEnd,
    HScrollPageRight, HScrollPageLeft, HScrollLineRight, HScrollLineLeft, HScrollLeft, HScrollEnd,
    WheelPageDown, WheelPageUp, WheelLineDown, WheelLineUp,
    WheelPageRight, WheelPageLeft, WheelLineRight, WheelLineLeft,
    RedrawOff, RedrawOn, Redraw
};

// Key is a virtual key pressed and released (0: none); Notches turn the wheel, positive away
// from the user or to the right (0: none).
struct TScrollInput {
    uint8_t Key = 0;
    int Notches = 0;
    bool Horizontal = false;
};

TScrollInput ScrollActionInput(TScrollAction action);

// The action of one repeat of a grid step with a method that sends input (0 keys, 1 scroll
// messages, 2 wheel, 5 Down/Up keys); false when the method cannot go that way (keys
// upward) or sends no input (3 and 4, which the driver handles itself).
bool ScrollStepAction(bool vertical, int method, bool byPages, bool forward, TScrollAction& action);
