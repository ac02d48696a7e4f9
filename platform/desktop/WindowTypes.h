#pragma once
// Window handles of the whole program: the X11 window id of a client window or of a
// sub-window inside one (also of the program's own forms); 0 means none. Constants only:
// the hook libraries include this too.

#include <cstdint>

using HWND = uint32_t;
