// Questions about many windows at once. Xlib waits for each answer before it sends the next
// question; xcb on the same connection sends them all and then collects the answers, which
// makes a search through a few dozen windows one round trip to the server instead of dozens.
#include "platform/desktop/x11/X11Desktop.h"

#include <cstdlib>

#include "platform/desktop/x11/X11Private.h"

#include <X11/Xlib-xcb.h>
#include <xcb/xcb.h>

namespace desktop {

namespace {

// An xcb reply, freed with free(); errors come back through the reply call (and are
// dropped there) instead of reaching the connection's error handler.
template <class T>
struct Reply {
    T* p = nullptr;
    Reply() = default;
    explicit Reply(T* r) : p(r) {}
    Reply(const Reply&) = delete;
    Reply& operator=(const Reply&) = delete;
    ~Reply() { std::free(p); }
};

xcb_connection_t* Xcb(XConnection& connection) {
    if (!connection.Usable()) return nullptr;
    xcb_connection_t* c = XGetXCBConnection(connection.get());
    return c && !xcb_connection_has_error(c) ? c : nullptr;
}

}  // namespace

std::vector<X11Desktop::WindowFacts> X11Desktop::FactsOf(const uint32_t* windows, size_t count) {
    std::vector<WindowFacts> facts(count);
    xcb_connection_t* c = Xcb(connection_);
    if (!c || count == 0) return facts;
    std::vector<xcb_get_window_attributes_cookie_t> attributes(count);
    std::vector<xcb_get_geometry_cookie_t> geometry(count);
    for (size_t i = 0; i < count; ++i) {
        attributes[i] = xcb_get_window_attributes(c, windows[i]);
        geometry[i] = xcb_get_geometry(c, windows[i]);
    }
    for (size_t i = 0; i < count; ++i) {
        xcb_generic_error_t* e1 = nullptr;
        xcb_generic_error_t* e2 = nullptr;
        const Reply<xcb_get_window_attributes_reply_t> a(xcb_get_window_attributes_reply(c, attributes[i], &e1));
        const Reply<xcb_get_geometry_reply_t> g(xcb_get_geometry_reply(c, geometry[i], &e2));
        std::free(e1);
        std::free(e2);
        if (!a.p || !g.p) continue;
        WindowFacts& f = facts[i];
        f.Ok = true;
        f.Viewable = a.p->map_state == XCB_MAP_STATE_VIEWABLE;
        f.InputOnlyWindow = a.p->_class == XCB_WINDOW_CLASS_INPUT_ONLY;
        f.OverrideRedirect = a.p->override_redirect != 0;
        f.X = g.p->x;
        f.Y = g.p->y;
        f.Width = g.p->width;
        f.Height = g.p->height;
        f.Border = g.p->border_width;
    }
    return facts;
}

std::vector<bool> X11Desktop::HaveWmState(const std::vector<uint32_t>& windows) {
    std::vector<bool> state(windows.size(), false);
    xcb_connection_t* c = Xcb(connection_);
    if (!c) return state;
    std::vector<xcb_get_property_cookie_t> cookies(windows.size());
    for (size_t i = 0; i < windows.size(); ++i)
        cookies[i] = xcb_get_property(c, 0, windows[i], atoms_.WM_STATE, atoms_.WM_STATE, 0, 2);
    for (size_t i = 0; i < windows.size(); ++i) {
        xcb_generic_error_t* e = nullptr;
        const Reply<xcb_get_property_reply_t> r(xcb_get_property_reply(c, cookies[i], &e));
        std::free(e);
        state[i] = r.p && r.p->format == 32 && r.p->type == atoms_.WM_STATE && xcb_get_property_value_length(r.p) > 0;
    }
    return state;
}

std::vector<uint32_t> X11Desktop::ChildrenOf(const std::vector<uint32_t>& windows) {
    std::vector<uint32_t> children;
    xcb_connection_t* c = Xcb(connection_);
    if (!c) return children;
    std::vector<xcb_query_tree_cookie_t> cookies(windows.size());
    for (size_t i = 0; i < windows.size(); ++i) cookies[i] = xcb_query_tree(c, windows[i]);
    for (size_t i = 0; i < windows.size(); ++i) {
        xcb_generic_error_t* e = nullptr;
        const Reply<xcb_query_tree_reply_t> r(xcb_query_tree_reply(c, cookies[i], &e));
        std::free(e);
        if (!r.p) continue;
        const xcb_window_t* list = xcb_query_tree_children(r.p);
        children.insert(children.end(), list, list + xcb_query_tree_children_length(r.p));
    }
    return children;
}

}  // namespace desktop
