#pragma once
// A key as the keyboard holds it at the moment of the call: the commands that change with
// Shift or Ctrl read their keys when they start, before any dialog.

#include "platform/desktop/Keyboard.h"
#include "platform/desktop/VirtualKeys.h"

inline bool KeyHeld(int key) { return (GetAsyncKeyState(key) & 0x8000) != 0; }
