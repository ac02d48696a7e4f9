#include "platform/ui/x11/XcbWindow.h"

#include <QtCore/QThread>
#include <QtGui/QGuiApplication>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <thread>
#include <vector>

// Last: Xlib's macros meet no other header here.
#include <X11/Xlib.h>

namespace ui_x11 {

xcb_connection_t* QtConnection() {
    auto* app = qGuiApp;
    if (!app) return nullptr;
    auto* x11 = app->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

uint32_t InternAtom(xcb_connection_t* c, const char* name) {
    xcb_intern_atom_reply_t* reply =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name), nullptr);
    if (!reply) return 0;
    const xcb_atom_t atom = reply->atom;
    std::free(reply);
    return atom;
}

namespace {

xcb_window_t RootOf(xcb_connection_t* c, xcb_window_t w) {
    xcb_query_tree_reply_t* reply = xcb_query_tree_reply(c, xcb_query_tree(c, w), nullptr);
    if (!reply) return 0;
    const xcb_window_t root = reply->root;
    std::free(reply);
    return root;
}

// A request about the window to the window manager: a client message on the root window
// (EWMH).
bool SendToManager(xcb_connection_t* c, xcb_window_t window, const char* type, std::initializer_list<uint32_t> data) {
    const xcb_atom_t atom = InternAtom(c, type);
    const xcb_window_t root = RootOf(c, window);
    if (!atom || !root) return false;
    xcb_client_message_event_t ev;
    std::memset(&ev, 0, sizeof ev);
    ev.response_type = XCB_CLIENT_MESSAGE;
    ev.format = 32;
    ev.window = window;
    ev.type = atom;
    std::copy(data.begin(), data.end(), ev.data.data32);
    xcb_send_event(c, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&ev));
    xcb_flush(c);
    return true;
}

// The state change of a mapped window goes to the window manager as a request; changing
// the property directly would be ignored.
bool SendNetWmState(xcb_connection_t* c, xcb_window_t window, xcb_atom_t member, bool on) {
    // _NET_WM_STATE_ADD / _REMOVE, the member, no second one, a normal application asks.
    return member && SendToManager(c, window, "_NET_WM_STATE", {on ? 1u : 0u, member, 0u, 1u});
}

// Before the window is mapped the property itself is the request; the other members stay.
bool WriteNetWmState(xcb_connection_t* c, xcb_window_t window, xcb_atom_t member, bool on) {
    const xcb_atom_t state = InternAtom(c, "_NET_WM_STATE");
    if (!state || !member) return false;
    std::vector<xcb_atom_t> atoms;
    const auto cookie = xcb_get_property(c, 0, window, state, XCB_ATOM_ATOM, 0, 64);
    if (xcb_get_property_reply_t* reply = xcb_get_property_reply(c, cookie, nullptr)) {
        if (reply->format == 32 && reply->type == XCB_ATOM_ATOM) {
            const auto* v = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply));
            atoms.assign(v, v + xcb_get_property_value_length(reply) / 4);
        }
        std::free(reply);
    }
    const bool present = std::find(atoms.begin(), atoms.end(), member) != atoms.end();
    if (present == on) return true;
    if (on) atoms.push_back(member);
    else atoms.erase(std::remove(atoms.begin(), atoms.end(), member), atoms.end());
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, state, XCB_ATOM_ATOM, 32, uint32_t(atoms.size()),
                        atoms.data());
    xcb_flush(c);
    return true;
}

bool IsMapped(xcb_connection_t* c, xcb_window_t window) {
    xcb_get_window_attributes_reply_t* reply =
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, window), nullptr);
    if (!reply) return false;
    const bool mapped = reply->map_state != XCB_MAP_STATE_UNMAPPED;
    std::free(reply);
    return mapped;
}

// The first 32-bit values of a property; empty when it is missing or of another type.
std::vector<uint32_t> Property32(xcb_connection_t* c, xcb_window_t window, xcb_atom_t property, xcb_atom_t type,
                                 uint32_t count) {
    std::vector<uint32_t> values;
    const auto cookie = xcb_get_property(c, 0, window, property, type, 0, count);
    if (xcb_get_property_reply_t* reply = xcb_get_property_reply(c, cookie, nullptr)) {
        if (reply->format == 32 && reply->type == type) {
            const auto* v = static_cast<const uint32_t*>(xcb_get_property_value(reply));
            values.assign(v, v + xcb_get_property_value_length(reply) / 4);
        }
        std::free(reply);
    }
    return values;
}

// A running window manager that says it answers the request (EWMH: the check window names
// itself, and the request is among _NET_SUPPORTED).
bool ManagerAnswers(xcb_connection_t* c, xcb_window_t window, const char* request) {
    const xcb_window_t root = RootOf(c, window);
    const xcb_atom_t check = InternAtom(c, "_NET_SUPPORTING_WM_CHECK");
    if (!root || !check) return false;
    const auto manager = Property32(c, root, check, XCB_ATOM_WINDOW, 1);
    if (manager.empty() || !manager[0]) return false;
    const auto self = Property32(c, manager[0], check, XCB_ATOM_WINDOW, 1);
    if (self.empty() || self[0] != manager[0]) return false;
    const xcb_atom_t supported = InternAtom(c, "_NET_SUPPORTED"), wanted = InternAtom(c, request);
    const auto atoms = Property32(c, root, supported, XCB_ATOM_ATOM, 1024);
    return std::find(atoms.begin(), atoms.end(), wanted) != atoms.end();
}

}  // namespace

bool Available() { return QtConnection() != nullptr; }

bool ConnectionBroken() {
    xcb_connection_t* c = QtConnection();
    return c && xcb_connection_has_error(c) != 0;
}

namespace {

void (*g_onLostServer)() = nullptr;

int OnIoError(Display*) {
    if (g_onLostServer && qApp && QThread::currentThread() == qApp->thread()) g_onLostServer();
    return 0;
}

void StayAfterIoError(Display*, void*) {}

}  // namespace

void WatchForLostServer(void (*onLost)()) {
    g_onLostServer = onLost;
    XSetIOErrorHandler(&OnIoError);
}

void OutliveLostServer() {
    auto* app = qGuiApp;
    auto* x11 = app ? app->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (Display* display = x11 ? x11->display() : nullptr) XSetIOErrorExitHandler(display, &StayAfterIoError, nullptr);
}

bool IsMapped(uint32_t window) {
    xcb_connection_t* c = QtConnection();
    return c && window && IsMapped(c, window);
}

bool SetStaysOnTop(uint32_t window, bool on) {
    xcb_connection_t* c = QtConnection();
    if (!c || !window) return false;
    return SendNetWmState(c, window, InternAtom(c, "_NET_WM_STATE_ABOVE"), on);
}

bool SetNetWmState(uint32_t window, const char* state, bool on) {
    xcb_connection_t* c = QtConnection();
    if (!c || !window) return false;
    const xcb_atom_t member = InternAtom(c, state);
    return IsMapped(c, window) ? SendNetWmState(c, window, member, on) : WriteNetWmState(c, window, member, on);
}

bool HasNetWmState(uint32_t window, const char* state) {
    xcb_connection_t* c = QtConnection();
    if (!c || !window) return false;
    const xcb_atom_t member = InternAtom(c, state);
    const auto atoms = Property32(c, window, InternAtom(c, "_NET_WM_STATE"), XCB_ATOM_ATOM, 64);
    return member && std::find(atoms.begin(), atoms.end(), member) != atoms.end();
}

bool RequestNetWmState(uint32_t window, const char* state, bool on) {
    xcb_connection_t* c = QtConnection();
    if (!c || !window) return false;
    return SendNetWmState(c, window, InternAtom(c, state), on);
}

bool WmStateIconic(uint32_t window) {
    xcb_connection_t* c = QtConnection();
    if (!c || !window) return false;
    constexpr uint32_t kIconicState = 3;
    const xcb_atom_t wmState = InternAtom(c, "WM_STATE");
    const std::vector<uint32_t> icccm = Property32(c, window, wmState, wmState, 1);
    return !icccm.empty() && icccm[0] == kIconicState;
}

int ManagerWindowState(uint32_t window) {
    xcb_connection_t* c = QtConnection();
    if (!c || !window) return -1;
    if (WmStateIconic(window)) return 1;
    const xcb_atom_t hidden = InternAtom(c, "_NET_WM_STATE_HIDDEN");
    const xcb_atom_t vertical = InternAtom(c, "_NET_WM_STATE_MAXIMIZED_VERT");
    const xcb_atom_t horizontal = InternAtom(c, "_NET_WM_STATE_MAXIMIZED_HORZ");
    bool v = false, h = false;
    for (uint32_t a : Property32(c, window, InternAtom(c, "_NET_WM_STATE"), XCB_ATOM_ATOM, 64)) {
        if (a == hidden) return 1;
        v = v || a == vertical;
        h = h || a == horizontal;
    }
    return v && h ? 2 : 0;
}

bool SetWindowRole(uint32_t window, const char* role) {
    xcb_connection_t* c = QtConnection();
    if (!c || !window) return false;
    const xcb_atom_t atom = InternAtom(c, "WM_WINDOW_ROLE");
    if (!atom) return false;
    const size_t length = std::strlen(role);
    if (length) xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, atom, XCB_ATOM_STRING, 8, uint32_t(length), role);
    else xcb_delete_property(c, window, atom);
    xcb_flush(c);
    return true;
}

bool FrameExtents(uint32_t window, int& left, int& right, int& top, int& bottom) {
    xcb_connection_t* c = QtConnection();
    if (!c || !window) return false;
    const xcb_atom_t extents = InternAtom(c, "_NET_FRAME_EXTENTS");
    if (!extents) return false;
    xcb_get_property_reply_t* reply =
        xcb_get_property_reply(c, xcb_get_property(c, 0, window, extents, XCB_ATOM_CARDINAL, 0, 4), nullptr);
    if (!reply) return false;
    bool ok = false;
    if (reply->format == 32 && xcb_get_property_value_length(reply) == 16) {
        const auto* v = static_cast<const uint32_t*>(xcb_get_property_value(reply));
        left = int(v[0]);
        right = int(v[1]);
        top = int(v[2]);
        bottom = int(v[3]);
        ok = true;
    }
    std::free(reply);
    return ok;
}

bool RequestFrameExtents(uint32_t window, int timeoutMs, int& left, int& right, int& top, int& bottom) {
    xcb_connection_t* c = QtConnection();
    if (!c || !window) return false;
    // Nobody would answer: no wait.
    if (!ManagerAnswers(c, window, "_NET_REQUEST_FRAME_EXTENTS")) return false;
    if (!SendToManager(c, window, "_NET_REQUEST_FRAME_EXTENTS", {})) return false;
    // The answer is a property change; each read is a round trip that gives the manager time.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    do {
        if (FrameExtents(window, left, right, top, bottom)) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    } while (std::chrono::steady_clock::now() < deadline);
    return false;
}

bool SetStruts(uint32_t window, const uint32_t* partial) {
    xcb_connection_t* c = QtConnection();
    if (!c || !window) return false;
    const xcb_atom_t strut = InternAtom(c, "_NET_WM_STRUT"), strutPartial = InternAtom(c, "_NET_WM_STRUT_PARTIAL");
    if (!strut || !strutPartial) return false;
    if (partial) {
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, strutPartial, XCB_ATOM_CARDINAL, 32, 12, partial);
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, strut, XCB_ATOM_CARDINAL, 32, 4, partial);
    } else {
        xcb_delete_property(c, window, strutPartial);
        xcb_delete_property(c, window, strut);
    }
    xcb_flush(c);
    return true;
}

bool WaitViewable(uint32_t window, int timeoutMs) {
    xcb_connection_t* c = QtConnection();
    if (!c || !window) return false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    do {
        if (IsMapped(c, window)) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    } while (std::chrono::steady_clock::now() < deadline);
    return false;
}

bool SetWindowType(uint32_t window, const char* type) {
    xcb_connection_t* c = QtConnection();
    if (!c || !window) return false;
    const xcb_atom_t property = InternAtom(c, "_NET_WM_WINDOW_TYPE"), value = InternAtom(c, type);
    if (!property || !value) return false;
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, property, XCB_ATOM_ATOM, 32, 1, &value);
    xcb_flush(c);
    return true;
}

bool SetTransientFor(uint32_t window, uint32_t owner) {
    xcb_connection_t* c = QtConnection();
    if (!c || !window) return false;
    if (owner)
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW, 32, 1,
                            &owner);
    else
        xcb_delete_property(c, window, XCB_ATOM_WM_TRANSIENT_FOR);
    xcb_flush(c);
    return true;
}

namespace {

// WM_HINTS: flags, input, initial state, icon pixmap, icon window, icon x, icon y, icon mask,
// group. Read, changed by edit and written back, so the other hints stay.
constexpr int kHintWords = 9;

template <typename Edit>
bool EditWmHints(uint32_t window, Edit edit) {
    xcb_connection_t* c = QtConnection();
    if (!c || !window) return false;
    uint32_t hints[kHintWords] = {};
    const auto cookie = xcb_get_property(c, 0, window, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS, 0, kHintWords);
    if (xcb_get_property_reply_t* reply = xcb_get_property_reply(c, cookie, nullptr)) {
        if (reply->format == 32) {
            const int words = std::min(xcb_get_property_value_length(reply) / 4, kHintWords);
            std::memcpy(hints, xcb_get_property_value(reply), size_t(words) * 4);
        }
        std::free(reply);
    }
    edit(hints);
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS, 32, kHintWords,
                        hints);
    xcb_flush(c);
    return true;
}

}  // namespace

bool SetWindowGroup(uint32_t window, uint32_t leader) {
    if (!leader) return false;
    return EditWmHints(window, [&](uint32_t* hints) {
        constexpr uint32_t kWindowGroupHint = 1u << 6;
        hints[0] |= kWindowGroupHint;
        hints[8] = leader;
    });
}

bool SetInitialState(uint32_t window, bool iconic) {
    return EditWmHints(window, [&](uint32_t* hints) {
        constexpr uint32_t kStateHint = 1u << 1;
        constexpr uint32_t kNormalState = 1, kIconicState = 3;
        hints[0] |= kStateHint;
        hints[2] = iconic ? kIconicState : kNormalState;
    });
}

}  // namespace ui_x11
