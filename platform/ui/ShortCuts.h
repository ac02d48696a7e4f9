#pragma once
// Keyboard shortcuts in the class library's form: the virtual key in the low byte and the
// modifiers in the high bits, with the class library's key names for text.

#include "platform/core/AnsiString.h"
#include "platform/core/DateUtils.h"
#include "platform/ui/Control.h"

using TShortCut = uint16_t;
inline constexpr TShortCut scShift = 0x2000;
inline constexpr TShortCut scCtrl = 0x4000;
inline constexpr TShortCut scAlt = 0x8000;
inline constexpr TShortCut scNone = 0;

// Only ssShift, ssCtrl and ssAlt count.
TShortCut ShortCut(Word Key, TShiftState Shift);
void ShortCutToKey(TShortCut ShortCut, Word& Key, TShiftState& Shift);
// "Ctrl+Shift+A", "F5", "Alt+PgDn"; "" for 0. Keys without a name give "".
AnsiString ShortCutToText(TShortCut ShortCut);
// The inverse of ShortCutToText (modifier names in any case and order); 0 when the text
// names no key.
TShortCut TextToShortCut(const AnsiString& Text);
