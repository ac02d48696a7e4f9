#pragma once
// What another X client sees of the program: key grabs, for the hotkey tests, a window's
// manager state, and where the keyboard focus is. Xlib stays out of the tests that include the program's headers.
#include <cstdint>
#include <vector>

struct _XDisplay;

namespace grabprobe {

// Modifier masks of the core protocol.
inline constexpr unsigned kShift = 1, kLock = 2, kControl = 4, kMod1 = 8, kMod2 = 16;

// Grabs Print Screen with the modifiers on the root window; false when the server refused.
bool GrabPrint(_XDisplay* d, uint32_t root, unsigned modifiers);
void UngrabPrint(_XDisplay* d, uint32_t root, unsigned modifiers);
// Another client holds Print Screen with the modifiers (asked on a connection of its own).
bool PrintHeldByAnother(unsigned modifiers);

// Whether the window's _NET_WM_STATE holds the state atom of that name
// ("_NET_WM_STATE_ABOVE").
bool HasWmState(_XDisplay* d, uint32_t window, const char* state);

// The window that has the keyboard focus (0 when none).
uint32_t KeyboardFocus(_XDisplay* d);

// The 32-bit values of a CARDINAL property ("_NET_WM_STRUT_PARTIAL"); empty when unset.
std::vector<uint32_t> Cardinals(_XDisplay* d, uint32_t window, const char* property);

// The bells rung on the display (XKB bell notifications), on a connection of its own: the
// program's refusals ring it.
class BellWatch {
public:
    BellWatch();
    ~BellWatch();
    BellWatch(const BellWatch&) = delete;
    BellWatch& operator=(const BellWatch&) = delete;
    bool Watching() const { return xkbEvent_ >= 0; }
    // Bells since the watch began, those the server has sent up to now included.
    int Count();

private:
    _XDisplay* display_ = nullptr;
    int xkbEvent_ = -1;
    int count_ = 0;
};

}  // namespace grabprobe
