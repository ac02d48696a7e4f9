#pragma once
// The one way the hook libraries include X11: included last in .cpp files only. Xlib's
// macros that clash with ordinary names are undefined here; use the constants below.

#include <X11/Xlib.h>
#include <X11/Xproto.h>
#include <X11/Xutil.h>
#include <X11/extensions/XInput2.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xrandr.h>
#include <X11/extensions/record.h>

namespace x11 {
inline constexpr unsigned long kNone = None;
inline constexpr int kSuccess = Success;
}  // namespace x11

#undef None
#undef Bool
#undef Status
#undef Success
#undef Always
