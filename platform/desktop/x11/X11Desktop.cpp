#include "platform/desktop/x11/X11Desktop.h"

#include "platform/desktop/x11/ShmImage.h"

#include <algorithm>
#include <iterator>
#include <string>

#include "platform/desktop/x11/X11Private.h"

namespace desktop {

std::unique_ptr<IDesktop> OpenX11Desktop() {
    auto backend = std::make_unique<X11Desktop>();
    if (!backend->Open()) return nullptr;
    return backend;
}

X11Desktop::X11Desktop() = default;

X11Desktop::~X11Desktop() {
    for (auto it = hotKeys_.begin(); it != hotKeys_.end(); it = hotKeys_.begin()) ReleaseHotKey(it->first);
    shm_.reset();  // detached before the connection closes
    connection_.Close();
}

bool X11Desktop::Open() {
    if (!connection_.Open()) return false;
    Display* d = connection_.get();
    screen_ = DefaultScreen(d);
    root_ = uint32_t(RootWindow(d, screen_));

    int event = 0, error = 0, major = 0, minor = 0;
    int pixmaps = 0;
    haveShm_ = XShmQueryVersion(d, &major, &minor, &pixmaps);
    haveComposite_ = XCompositeQueryExtension(d, &event, &error) && XCompositeQueryVersion(d, &major, &minor) &&
                     (major > 0 || minor >= 2);
    haveFixes_ = XFixesQueryExtension(d, &event, &error) && XFixesQueryVersion(d, &major, &minor);
    haveTest_ = XTestQueryExtension(d, &event, &error, &major, &minor);
    // A held key then repeats as presses alone, without a release before each; otherwise
    // the server sends a release and a press at one time (DispatchEvents knows both).
    int detectable = 0;
    detectableRepeat_ = XkbSetDetectableAutoRepeat(d, x11::kTrue, &detectable) && detectable;
    if (XRRQueryExtension(d, &event, &error)) {
        // The screen's size follows the server's notifications, not what it was at the start.
        randrEvent_ = event;
        XRRSelectInput(d, root_, RRScreenChangeNotifyMask);
        haveRandr_ = XRRQueryVersion(d, &major, &minor) && (major > 1 || (major == 1 && minor >= 5));
    }
    int shapeEvent = 0, shapeError = 0;
    XShapeQueryExtension(d, &shapeEvent, &shapeError);
    connection_.CatchErrors();

    using A = Atoms;
    static constexpr struct {
        const char* Name;
        uint32_t A::*Slot;
    } kAtoms[] = {
        {"WM_STATE", &A::WM_STATE},
        {"UTF8_STRING", &A::UTF8_STRING},
        {"_NET_WM_NAME", &A::_NET_WM_NAME},
        {"_NET_FRAME_EXTENTS", &A::_NET_FRAME_EXTENTS},
        {"_GTK_FRAME_EXTENTS", &A::_GTK_FRAME_EXTENTS},
        {"_NET_WM_STATE", &A::_NET_WM_STATE},
        {"_NET_WM_STATE_HIDDEN", &A::_NET_WM_STATE_HIDDEN},
        {"_NET_WM_STATE_MAXIMIZED_VERT", &A::_NET_WM_STATE_MAXIMIZED_VERT},
        {"_NET_WM_STATE_MAXIMIZED_HORZ", &A::_NET_WM_STATE_MAXIMIZED_HORZ},
        {"_NET_ACTIVE_WINDOW", &A::_NET_ACTIVE_WINDOW},
        {"_NET_MOVERESIZE_WINDOW", &A::_NET_MOVERESIZE_WINDOW},
        {"_NET_RESTACK_WINDOW", &A::_NET_RESTACK_WINDOW},
        {"_NET_SUPPORTING_WM_CHECK", &A::_NET_SUPPORTING_WM_CHECK},
        {"_NET_SUPPORTED", &A::_NET_SUPPORTED},
        {"_NET_CLIENT_LIST", &A::_NET_CLIENT_LIST},
        {"_NET_WM_STRUT", &A::_NET_WM_STRUT},
        {"_NET_WM_STRUT_PARTIAL", &A::_NET_WM_STRUT_PARTIAL},
        {"_NET_WORKAREA", &A::_NET_WORKAREA},
        {"_NET_CURRENT_DESKTOP", &A::_NET_CURRENT_DESKTOP},
        {"_NET_WM_WINDOW_TYPE", &A::_NET_WM_WINDOW_TYPE},
        {"_NET_WM_WINDOW_TYPE_DESKTOP", &A::_NET_WM_WINDOW_TYPE_DESKTOP},
        {"_NET_WM_PID", &A::_NET_WM_PID},
        {"_NET_WM_WINDOW_TYPE_DOCK", &A::_NET_WM_WINDOW_TYPE_DOCK},
        {"_NET_WM_STATE_FULLSCREEN", &A::_NET_WM_STATE_FULLSCREEN},
        {kWindowMessageAtomName, &A::WindowMessage},
        {nullptr, &A::CompositingManager},  // per screen, named below
    };
    constexpr int count = int(std::size(kAtoms));
    const std::string cm = "_NET_WM_CM_S" + std::to_string(screen_);
    char* names[count];
    for (int i = 0; i < count; ++i) names[i] = const_cast<char*>(kAtoms[i].Name ? kAtoms[i].Name : cm.c_str());
    ::Atom values[count] = {};
    if (!XInternAtoms(d, names, count, x11::kFalse, values)) {
        connection_.Close();
        return false;
    }
    for (int i = 0; i < count; ++i) atoms_.*kAtoms[i].Slot = uint32_t(values[i]);
    shm_ = std::make_unique<ShmImage>(connection_, haveShm_);
    return true;
}

std::vector<uint32_t> X11Desktop::Property32(uint32_t window, uint32_t property, uint32_t type, long maxItems) {
    std::vector<uint32_t> values;
    if (!connection_.Usable() || !window) return values;
    ::Atom actualType = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* raw = nullptr;
    const int status = XGetWindowProperty(connection_.get(), window, property, 0, maxItems, x11::kFalse,
                                          type ? type : x11::kAnyPropertyType, &actualType, &format, &count,
                                          &after, &raw);
    x11::XPtr<unsigned char> data(raw);
    if (status != x11::kSuccess || !data || format != 32 || (type && actualType != type)) return values;
    // Format 32 arrives as longs.
    const long* longs = reinterpret_cast<const long*>(data.get());
    values.reserve(count);
    for (unsigned long i = 0; i < count; ++i) values.push_back(uint32_t(longs[i]));
    return values;
}

bool X11Desktop::Property8(uint32_t window, uint32_t property, uint32_t type, std::string& bytes) {
    bytes.clear();
    if (!connection_.Usable() || !window) return false;
    ::Atom actualType = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* raw = nullptr;
    const int status = XGetWindowProperty(connection_.get(), window, property, 0, 1 << 16, x11::kFalse,
                                          type ? type : x11::kAnyPropertyType, &actualType, &format, &count,
                                          &after, &raw);
    x11::XPtr<unsigned char> data(raw);
    if (status != x11::kSuccess || !data || format != 8 || (type && actualType != type)) return false;
    bytes.assign(reinterpret_cast<const char*>(data.get()), count);
    return true;
}

bool X11Desktop::HasWmState(uint32_t window) {
    return !Property32(window, atoms_.WM_STATE, atoms_.WM_STATE, 2).empty();
}

uint32_t X11Desktop::XParent(uint32_t window) {
    if (!connection_.Usable() || !window || window == root_) return 0;
    ::Window rootReturn = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    const int ok = XQueryTree(connection_.get(), window, &rootReturn, &parent, &children, &count);
    x11::XPtr<::Window> owned(children);
    return ok ? uint32_t(parent) : 0;
}

uint32_t X11Desktop::TopLevelOf(uint32_t window) {
    uint32_t current = window;
    for (int depth = 0; current && depth < 64; ++depth) {
        const uint32_t parent = XParent(current);
        if (parent == root_) return current;
        current = parent;
    }
    return 0;
}

uint32_t X11Desktop::ClientBelow(uint32_t frame) {
    // Breadth first, a whole level of the tree asked about at once.
    constexpr size_t kMaxVisits = 256;
    std::vector<uint32_t> level{frame};
    for (size_t visited = 0; !level.empty() && visited < kMaxVisits;) {
        if (level.size() > kMaxVisits - visited) level.resize(kMaxVisits - visited);
        const std::vector<bool> managed = HaveWmState(level);
        for (size_t i = 0; i < level.size(); ++i)
            if (managed[i]) return level[i];
        visited += level.size();
        level = ChildrenOf(level);
    }
    return 0;
}

std::vector<uint32_t> X11Desktop::ClientsOrTopLevels() {
    std::vector<uint32_t> clients = Property32(root_, atoms_._NET_CLIENT_LIST, XA_WINDOW);
    if (!clients.empty() || !connection_.Usable()) return clients;
    ::Window rootReturn = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(connection_.get(), root_, &rootReturn, &parent, &children, &count)) {
        x11::XPtr<::Window> owned(children);
        for (unsigned int i = 0; i < count; ++i) clients.push_back(uint32_t(children[i]));
    }
    return clients;
}

bool X11Desktop::WindowManagerRunning() {
    const auto check = Property32(root_, atoms_._NET_SUPPORTING_WM_CHECK, XA_WINDOW, 1);
    if (check.empty() || !check[0]) return false;
    const auto self = Property32(check[0], atoms_._NET_SUPPORTING_WM_CHECK, XA_WINDOW, 1);
    return !self.empty() && self[0] == check[0];
}

bool X11Desktop::Supported(uint32_t atom) {
    for (uint32_t a : Property32(root_, atoms_._NET_SUPPORTED, XA_ATOM))
        if (a == atom) return true;
    return false;
}

bool X11Desktop::RootGeometry(uint32_t window, TRect& rect) {
    if (!connection_.Usable() || !window) return false;
    XWindowAttributes a{};
    if (!XGetWindowAttributes(connection_.get(), window, &a)) return false;
    int x = 0, y = 0;
    ::Window child = 0;
    if (!XTranslateCoordinates(connection_.get(), window, root_, 0, 0, &x, &y, &child)) return false;
    rect = Bounds(x, y, a.width, a.height);
    return true;
}

TRect X11Desktop::ExtentsProperty(uint32_t window, uint32_t property) {
    const auto v = Property32(window, property, XA_CARDINAL, 4);
    if (v.size() < 4) return TRect();
    // Stored as left, right, top, bottom, by another program: no wider than X allows.
    auto width = [](uint32_t w) { return int(std::min<uint32_t>(w, 0xFFFF)); };
    return TRect(width(v[0]), width(v[2]), width(v[1]), width(v[3]));
}

bool X11Desktop::SendRootMessage(uint32_t window, uint32_t type, const long (&data)[5]) {
    if (!connection_.Usable()) return false;
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = window;
    e.xclient.message_type = type;
    e.xclient.format = 32;
    for (int i = 0; i < 5; ++i) e.xclient.data.l[i] = data[i];
    ErrorTrap trap(connection_);
    XSendEvent(connection_.get(), root_, x11::kFalse, SubstructureRedirectMask | SubstructureNotifyMask, &e);
    return trap.Ok();
}

}  // namespace desktop
