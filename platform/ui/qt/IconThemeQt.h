#pragma once
// Theme icons for Qt's item views whose plain pictures come from the cache of drawn
// pictures (platform/ui/IconTheme.h). Most themes draw their icons from SVG files, and the
// first SVG drawn loads Qt's SVG module and its icon engine; a start that finds the pictures
// it shows in the cache then loads neither. GUI thread only.

#include <QtGui/QIcon>

// The theme's icon name, null when the theme has none under that name (the look-up is off,
// or the screen scales pictures). It looks and measures as QIcon::fromTheme(name) does; its
// normal pictures as painted at a size, unscaled, come from the cache (painted into it on
// first use), everything else from the theme.
QIcon CachedThemeIcon(const char* name);
