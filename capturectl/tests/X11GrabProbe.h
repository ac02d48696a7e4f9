#pragma once
// Key grabs of another X client, for the hotkey tests: Xlib stays out of the tests that
// include the program's headers.
#include <cstdint>

struct _XDisplay;

namespace grabprobe {

// Modifier masks of the core protocol.
inline constexpr unsigned kShift = 1, kLock = 2, kControl = 4, kMod1 = 8, kMod2 = 16;

// Grabs Print Screen with the modifiers on the root window; false when the server refused.
bool GrabPrint(_XDisplay* d, uint32_t root, unsigned modifiers);
void UngrabPrint(_XDisplay* d, uint32_t root, unsigned modifiers);

}  // namespace grabprobe
