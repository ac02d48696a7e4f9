#include "platform/ui/x11/XcbEvents.h"

#include "platform/ui/x11/XcbWindow.h"

#include <QtCore/QAbstractNativeEventFilter>
#include <QtCore/QByteArray>
#include <QtCore/QTimer>
#include <QtGui/QGuiApplication>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace ui_x11 {

namespace {

class MessageFilter : public QAbstractNativeEventFilter {
public:
    MessageFilter(xcb_atom_t type, TMessageDelivery deliver) : type_(type), deliver_(std::move(deliver)) {}
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override {
        if (eventType != "xcb_generic_event_t") return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7F) != XCB_CLIENT_MESSAGE) return false;
        const auto* cm = reinterpret_cast<const xcb_client_message_event_t*>(event);
        if (cm->type != type_ || cm->format != desktop::kWindowMessageFormat) return false;
        uint32_t words[5];
        std::memcpy(words, cm->data.data32, sizeof words);
        deliver_(cm->window, desktop::DecodeWindowMessage(words));
        return true;
    }

private:
    xcb_atom_t type_;
    TMessageDelivery deliver_;
};

// Never destroyed: a program ended by exit() (the display lost) runs the destructors of
// statics that still remove their filters here, in any order.
std::unique_ptr<MessageFilter>& InstalledFilter() {
    static auto* filter = new std::unique_ptr<MessageFilter>;
    return *filter;
}

// A tray announces itself once it owns its selection (freedesktop system tray protocol):
// MANAGER on the root window, data word 1 the selection's atom, word 2 the owner's window.
// A tray that ends (a panel restarted or crashed) says nothing: its owner window goes, and
// the filter follows that window's structure events to see it go.
class TrayManagerFilter : public QAbstractNativeEventFilter {
public:
    TrayManagerFilter(xcb_connection_t* c, xcb_atom_t manager, xcb_atom_t selection, std::function<void()> arrived,
                      std::function<void()> gone)
        : c_(c), manager_(manager), selection_(selection), arrived_(std::move(arrived)), gone_(std::move(gone)) {}
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override {
        if (eventType != "xcb_generic_event_t") return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        const uint8_t type = event->response_type & 0x7F;
        if (type == XCB_DESTROY_NOTIFY) {
            const auto* dn = reinterpret_cast<const xcb_destroy_notify_event_t*>(event);
            if (!owner_ || dn->window != owner_) return false;
            owner_ = 0;
            Tell(gone_);
            return false;
        }
        if (type != XCB_CLIENT_MESSAGE) return false;
        const auto* cm = reinterpret_cast<const xcb_client_message_event_t*>(event);
        if (cm->type != manager_ || cm->format != 32 || cm->data.data32[1] != selection_) return false;
        const bool followed = Follow(cm->data.data32[2]);
        Tell(arrived_);
        // Gone before it could be followed: no later event would tell.
        if (!followed) Tell(gone_);
        return false;
    }
    // The tray there now, if any, so that its end is seen too.
    void FollowCurrentOwner() {
        xcb_get_selection_owner_reply_t* r =
            xcb_get_selection_owner_reply(c_, xcb_get_selection_owner(c_, selection_), nullptr);
        const xcb_window_t owner = r ? r->owner : XCB_WINDOW_NONE;
        std::free(r);
        Follow(owner);
    }

private:
    // Program code runs outside Qt's event dispatch, and after Qt has seen the event too.
    static void Tell(const std::function<void()>& what) {
        if (!what) return;
        std::function<void()> call = what;
        QTimer::singleShot(0, qGuiApp, [call] { call(); });
    }
    // Adds structure events to what this connection chose on the owner (Qt chooses them
    // there too); false when the window is gone already.
    bool Follow(xcb_window_t owner) {
        owner_ = 0;
        if (owner == XCB_WINDOW_NONE) return false;
        xcb_get_window_attributes_reply_t* a =
            xcb_get_window_attributes_reply(c_, xcb_get_window_attributes(c_, owner), nullptr);
        if (!a) return false;
        const uint32_t mask = a->your_event_mask | XCB_EVENT_MASK_STRUCTURE_NOTIFY;
        std::free(a);
        if (xcb_generic_error_t* e =
                xcb_request_check(c_, xcb_change_window_attributes_checked(c_, owner, XCB_CW_EVENT_MASK, &mask))) {
            std::free(e);
            return false;
        }
        owner_ = owner;
        return true;
    }

    xcb_connection_t* c_;
    xcb_atom_t manager_, selection_;
    xcb_window_t owner_ = XCB_WINDOW_NONE;  // the tray's window while one is followed
    std::function<void()> arrived_, gone_;
};

// Never destroyed, as the message filter's holder.
std::unique_ptr<TrayManagerFilter>& InstalledTrayFilter() {
    static auto* filter = new std::unique_ptr<TrayManagerFilter>;
    return *filter;
}

class StateNoticeFilter : public QAbstractNativeEventFilter {
public:
    StateNoticeFilter(xcb_atom_t netWmState, xcb_atom_t wmState, TStateNoticeCheck isStale)
        : netWmState_(netWmState), wmState_(wmState), isStale_(std::move(isStale)) {}
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override {
        if (eventType != "xcb_generic_event_t") return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7F) != XCB_PROPERTY_NOTIFY) return false;
        const auto* pn = reinterpret_cast<const xcb_property_notify_event_t*>(event);
        if (pn->atom != netWmState_ && pn->atom != wmState_) return false;
        return isStale_(pn->window, pn->atom == wmState_);
    }

private:
    xcb_atom_t netWmState_, wmState_;
    TStateNoticeCheck isStale_;
};

// Never destroyed, as the message filter's holder.
std::unique_ptr<StateNoticeFilter>& InstalledStateFilter() {
    static auto* filter = new std::unique_ptr<StateNoticeFilter>;
    return *filter;
}

}  // namespace

void Sync() {
    xcb_connection_t* c = QtConnection();
    if (!c) return;
    // Any request with a reply: the server answers after everything sent before it.
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
}

void Flush() {
    if (xcb_connection_t* c = QtConnection()) xcb_flush(c);
}

void InstallMessageFilter(TMessageDelivery deliver) {
    RemoveMessageFilter();
    xcb_connection_t* c = QtConnection();
    if (!c || !deliver) return;
    const xcb_atom_t type = InternAtom(c, desktop::kWindowMessageAtomName);
    if (!type) return;
    InstalledFilter() = std::make_unique<MessageFilter>(type, std::move(deliver));
    qGuiApp->installNativeEventFilter(InstalledFilter().get());
}

void RemoveMessageFilter() {
    auto& filter = InstalledFilter();
    if (filter && qGuiApp) qGuiApp->removeNativeEventFilter(filter.get());
    filter.reset();
}

void WatchTrayManager(std::function<void()> arrived, std::function<void()> gone) {
    auto& filter = InstalledTrayFilter();
    if (filter && qGuiApp) qGuiApp->removeNativeEventFilter(filter.get());
    filter.reset();
    xcb_connection_t* c = QtConnection();
    if (!c || (!arrived && !gone)) return;
    // The default screen, as the connection was opened with it.
    int screen = 0;
    char* host = nullptr;
    int number = 0;
    const char* display = std::getenv("DISPLAY");
    if (!display || !xcb_parse_display(display, &host, &number, &screen)) screen = 0;
    std::free(host);
    const std::string name = "_NET_SYSTEM_TRAY_S" + std::to_string(screen);
    const xcb_atom_t manager = InternAtom(c, "MANAGER");
    const xcb_atom_t selection = InternAtom(c, name.c_str());
    if (!manager || !selection) return;
    // The message goes to clients that chose the root window's structure events; Qt does,
    // and a mask of ours adds to what this connection chose, never takes away.
    const xcb_setup_t* setup = xcb_get_setup(c);
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(setup);
    for (int i = 0; i < screen && it.rem; ++i) xcb_screen_next(&it);
    if (!it.rem) return;
    const xcb_window_t root = it.data->root;
    if (xcb_get_window_attributes_reply_t* a =
            xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, root), nullptr)) {
        if (!(a->your_event_mask & XCB_EVENT_MASK_STRUCTURE_NOTIFY)) {
            const uint32_t mask = a->your_event_mask | XCB_EVENT_MASK_STRUCTURE_NOTIFY;
            xcb_change_window_attributes(c, root, XCB_CW_EVENT_MASK, &mask);
            xcb_flush(c);
        }
        std::free(a);
    }
    filter = std::make_unique<TrayManagerFilter>(c, manager, selection, std::move(arrived), std::move(gone));
    qGuiApp->installNativeEventFilter(filter.get());
    filter->FollowCurrentOwner();
}

void InstallStateNoticeFilter(TStateNoticeCheck isStale) {
    RemoveStateNoticeFilter();
    xcb_connection_t* c = QtConnection();
    if (!c || !isStale) return;
    const xcb_atom_t netWmState = InternAtom(c, "_NET_WM_STATE"), wmState = InternAtom(c, "WM_STATE");
    if (!netWmState || !wmState) return;
    InstalledStateFilter() = std::make_unique<StateNoticeFilter>(netWmState, wmState, std::move(isStale));
    qGuiApp->installNativeEventFilter(InstalledStateFilter().get());
}

void RemoveStateNoticeFilter() {
    auto& filter = InstalledStateFilter();
    if (filter && qGuiApp) qGuiApp->removeNativeEventFilter(filter.get());
    filter.reset();
}

}  // namespace ui_x11
