// The property watch: the root's work area, active window and client list, and the clients'
// struts and states, reported as desktop changes from DispatchEvents. Property changes are
// selected on the root and on every client only while somebody watches.
#include "platform/desktop/x11/X11Desktop.h"

#include <vector>

#include "platform/desktop/x11/X11Private.h"

namespace desktop {

int X11Desktop::WatchDesktop(std::function<void(const DesktopChange&)> handler) {
    const bool first = watches_.Empty();
    const int id = watches_.Add(std::move(handler));
    if (first) SelectWatchedWindows(true);
    return id;
}

void X11Desktop::UnwatchDesktop(int id) {
    if (!watches_.Remove(id) || !watches_.Empty()) return;
    SelectWatchedWindows(false);
}

void X11Desktop::SelectWatchedWindows(bool on) {
    if (!connection_.Usable()) return;
    Display* d = connection_.get();
    std::set<uint32_t> clients;
    if (on) {
        const std::vector<uint32_t> list = ClientsOrTopLevels();
        clients.insert(list.begin(), list.end());
    }
    // A client may be gone already: its error is caught and dropped.
    for (uint32_t w : watchedClients_)
        if (!clients.count(w)) XSelectInput(d, w, NoEventMask);
    for (uint32_t w : clients)
        if (!watchedClients_.count(w)) XSelectInput(d, w, PropertyChangeMask);
    watchedClients_ = std::move(clients);
    XSelectInput(d, root_, on ? PropertyChangeMask : NoEventMask);
    // Waited for, not only sent: a property a client sets right after the watch heard of it
    // must not reach the server before the selection does.
    XSync(d, 0);
}

bool X11Desktop::ChangeOfProperty(uint32_t window, uint32_t atom, DesktopChange& change) {
    if (watches_.Empty()) return false;
    change = DesktopChange{};
    if (window == root_) {
        if (atom == atoms_._NET_WORKAREA) change.What = DesktopChange::WorkArea;
        else if (atom == atoms_._NET_ACTIVE_WINDOW) change.What = DesktopChange::ActiveWindow;
        else if (atom == atoms_._NET_CLIENT_LIST) {
            SelectWatchedWindows(true);
            change.What = DesktopChange::ClientList;
        } else {
            return false;
        }
        return true;
    }
    change.Window = window;
    if (atom == atoms_._NET_WM_STRUT || atom == atoms_._NET_WM_STRUT_PARTIAL) change.What = DesktopChange::Struts;
    else if (atom == atoms_._NET_WM_STATE) change.What = DesktopChange::WindowState;
    else return false;
    return true;
}

}  // namespace desktop
