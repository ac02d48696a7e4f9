#include "platform/ui/tests/X11SelectionOwner.h"

#include <algorithm>
#include <chrono>
#include <vector>

#include <poll.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace {

// Larger answers go in pieces (the INCR protocol), as xclip sends them.
constexpr size_t kPiece = 64 * 1024;

struct Transfer {
    Window requestor;
    Atom property, type;
    std::string bytes;
    size_t sent = 0;
    bool done = false;
};

}  // namespace

X11SelectionOwner::X11SelectionOwner(std::map<std::string, std::string> targets)
    : targets_(std::move(targets)) {
    std::future<void> ready = ready_.get_future();
    thread_ = std::thread([this] { Serve(); });
    ready.wait_for(std::chrono::seconds(30));
}

X11SelectionOwner::~X11SelectionOwner() {
    stop_ = true;
    thread_.join();
}

void X11SelectionOwner::Serve() {
    Display* d = XOpenDisplay(nullptr);
    if (!d) {
        ready_.set_value();
        return;
    }
    const Window w = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 1, 1, 0, 0, 0);
    const Atom clipboard = XInternAtom(d, "CLIPBOARD", False), targets = XInternAtom(d, "TARGETS", False),
               incr = XInternAtom(d, "INCR", False);
    XSetSelectionOwner(d, clipboard, w, CurrentTime);
    owning_ = XGetSelectionOwner(d, clipboard) == w;
    ready_.set_value();
    std::vector<Transfer> transfers;
    while (!stop_) {
        if (!XPending(d)) {
            pollfd p{ConnectionNumber(d), POLLIN, 0};
            poll(&p, 1, 50);
            continue;
        }
        XEvent e;
        XNextEvent(d, &e);
        if (e.type == SelectionClear) {
            owning_ = false;
        } else if (e.type == SelectionRequest) {
            const XSelectionRequestEvent& r = e.xselectionrequest;
            XEvent answer{};
            answer.xselection.type = SelectionNotify;
            answer.xselection.requestor = r.requestor;
            answer.xselection.selection = r.selection;
            answer.xselection.target = r.target;
            answer.xselection.time = r.time;
            answer.xselection.property = None;
            const Atom property = r.property == None ? r.target : r.property;
            char* name = XGetAtomName(d, r.target);
            const std::string target = name ? name : "";
            if (name) XFree(name);
            if (r.target == targets) {
                std::vector<Atom> list{targets};
                for (const auto& [type, bytes] : targets_) list.push_back(XInternAtom(d, type.c_str(), False));
                XChangeProperty(d, r.requestor, property, XA_ATOM, 32, PropModeReplace,
                                reinterpret_cast<unsigned char*>(list.data()), int(list.size()));
                answer.xselection.property = property;
            } else if (auto it = targets_.find(target); it != targets_.end()) {
                const std::string& bytes = it->second;
                if (bytes.size() <= kPiece) {
                    XChangeProperty(d, r.requestor, property, r.target, 8, PropModeReplace,
                                    reinterpret_cast<const unsigned char*>(bytes.data()), int(bytes.size()));
                } else {
                    XSelectInput(d, r.requestor, PropertyChangeMask);
                    long size = long(bytes.size());
                    XChangeProperty(d, r.requestor, property, incr, 32, PropModeReplace,
                                    reinterpret_cast<unsigned char*>(&size), 1);
                    transfers.push_back({r.requestor, property, r.target, bytes});
                }
                answer.xselection.property = property;
                ++served_;
            }
            XSendEvent(d, r.requestor, False, 0, &answer);
            XFlush(d);
        } else if (e.type == PropertyNotify && e.xproperty.state == PropertyDelete) {
            for (Transfer& t : transfers) {
                if (t.done || t.requestor != e.xproperty.window || t.property != e.xproperty.atom) continue;
                const size_t n = std::min(kPiece, t.bytes.size() - t.sent);
                // The last piece is empty: it ends the transfer.
                XChangeProperty(d, t.requestor, t.property, t.type, 8, PropModeReplace,
                                reinterpret_cast<const unsigned char*>(t.bytes.data() + t.sent), int(n));
                t.sent += n;
                t.done = n == 0;
                XFlush(d);
            }
        }
    }
    XDestroyWindow(d, w);
    XCloseDisplay(d);
}
