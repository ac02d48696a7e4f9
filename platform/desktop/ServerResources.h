#pragma once
// Reading the X server's resource database text (the root window's RESOURCE_MANAGER, as
// xrdb and the desktop's settings daemon write it).

#include <string_view>

namespace desktop {

// The value of "Xft.dpi" rounded to a whole number; 0 when the text has none or it is not a
// positive number below 10000.
int XftDpiFromResources(std::string_view text);

}  // namespace desktop
