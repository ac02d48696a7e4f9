#pragma once
// Key events carry the platform's virtual-key codes: one table from the GUI library's key
// numbers (letters give their upper-case code, the numeric keypad its own codes, so keypad
// 1 is 0x61). Qt key numbers are passed as plain integers so no Qt header is needed here.

#include "platform/core/DateUtils.h"

#include <cstdint>

// keypad: the key is on the numeric keypad. nativeKeyCode: the X key code when known (0
// otherwise); it places symbol keys and letters of other layouts by their position on a US
// keyboard. 0 when the key has no virtual-key code.
Word VirtualKeyFromQtKey(int qtKey, bool keypad, uint32_t nativeKeyCode = 0);
// The Qt key number of a virtual key (for synthetic input); 0 when none. keypad tells
// whether the key lies on the numeric keypad.
int QtKeyFromVirtualKey(Word vk, bool* keypad = nullptr);
// The character a key press gives to KeyPress: Enter 13, Esc 27, Backspace 8, Tab 9,
// otherwise the single-byte text of the key; 0 when the text is empty or not one byte.
char KeyPressCharFor(int qtKey, const char* utf8Text);
