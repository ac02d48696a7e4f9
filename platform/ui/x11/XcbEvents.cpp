#include "platform/ui/x11/XcbEvents.h"

#include "platform/ui/x11/XcbWindow.h"

#include <QtCore/QAbstractNativeEventFilter>
#include <QtCore/QByteArray>
#include <QtGui/QGuiApplication>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>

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

std::unique_ptr<MessageFilter>& InstalledFilter() {
    static std::unique_ptr<MessageFilter> filter;
    return filter;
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
        return isStale_(pn->window);
    }

private:
    xcb_atom_t netWmState_, wmState_;
    TStateNoticeCheck isStale_;
};

std::unique_ptr<StateNoticeFilter>& InstalledStateFilter() {
    static std::unique_ptr<StateNoticeFilter> filter;
    return filter;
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
