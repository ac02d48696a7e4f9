#pragma once
// The one way the desktop layer includes X11: included last, in .cpp files under x11/ only.
// Xlib's macros that clash with the layer's names are undefined here (use the constants
// below), and every X resource the backend holds has an owner here.

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/XKBlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xcomposite.h>
#include <X11/extensions/Xfixes.h>
#include <X11/extensions/Xrandr.h>
#include <X11/extensions/shape.h>

#include <memory>

namespace x11 {
inline constexpr unsigned long kNone = None;
inline constexpr int kSuccess = Success;
inline constexpr int kTrue = True;
inline constexpr int kFalse = False;
inline constexpr long kCurrentTime = CurrentTime;
inline constexpr unsigned long kAnyPropertyType = AnyPropertyType;

// Memory Xlib hands out and XFree takes back.
struct XFreeDeleter {
    void operator()(void* p) const {
        if (p) XFree(p);
    }
};
template <class T>
using XPtr = std::unique_ptr<T, XFreeDeleter>;

struct ImageDeleter {
    void operator()(XImage* image) const {
        if (image) XDestroyImage(image);
    }
};
using ImagePtr = std::unique_ptr<XImage, ImageDeleter>;

struct MonitorsDeleter {
    void operator()(XRRMonitorInfo* monitors) const {
        if (monitors) XRRFreeMonitors(monitors);
    }
};
using MonitorsPtr = std::unique_ptr<XRRMonitorInfo, MonitorsDeleter>;

struct ModifierMapDeleter {
    void operator()(XModifierKeymap* map) const {
        if (map) XFreeModifiermap(map);
    }
};
using ModifierMapPtr = std::unique_ptr<XModifierKeymap, ModifierMapDeleter>;

// A server-side pixmap freed with its owner.
class PixmapOwner {
public:
    PixmapOwner(Display* display, unsigned long pixmap) : display_(display), pixmap_(pixmap) {}
    PixmapOwner(const PixmapOwner&) = delete;
    PixmapOwner& operator=(const PixmapOwner&) = delete;
    ~PixmapOwner() {
        if (pixmap_) XFreePixmap(display_, pixmap_);
    }
    unsigned long get() const { return pixmap_; }

private:
    Display* display_;
    unsigned long pixmap_;
};

// The strings of a text property list.
struct TextListDeleter {
    void operator()(char** list) const {
        if (list) XFreeStringList(list);
    }
};
using TextListPtr = std::unique_ptr<char*, TextListDeleter>;
}  // namespace x11

#undef None
#undef Bool
#undef Status
#undef Success
#undef Always
#undef True
#undef False
#undef CurrentTime
#undef AnyPropertyType
