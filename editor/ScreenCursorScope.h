#pragma once
// Shows a cursor on the whole screen for one scope and puts back the one it found, however
// the scope ends: a long step that raises must not leave the hourglass behind.

#include "platform/ui/Screen.h"

class ScreenCursorScope {
public:
    explicit ScreenCursorScope(TCursor cursor) : was_(Screen->Cursor()) { Screen->SetCursor(cursor); }
    ~ScreenCursorScope() { Screen->SetCursor(was_); }
    ScreenCursorScope(const ScreenCursorScope&) = delete;
    ScreenCursorScope& operator=(const ScreenCursorScope&) = delete;

private:
    TCursor was_;
};
