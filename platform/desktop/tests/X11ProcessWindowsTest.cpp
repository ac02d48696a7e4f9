// Windows of a process, looked up and asked from threads other than the GUI thread, on
// connections of their own, against Xvfb + openbox.

#include "platform/desktop/Desktop.h"
#include "platform/desktop/ProcessWindows.h"
#include "platform/desktop/tests/X11TestClient.h"

#include <gtest/gtest.h>

#include <cstring>
#include <future>
#include <memory>
#include <string>

#include <unistd.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace desktoptest {
namespace {

// Runs f on a thread of its own, as the process runner's worker does.
template <class F>
auto OnWorker(F f) {
    return std::async(std::launch::async, f).get();
}

class X11ProcessWindows : public ClientTest {
protected:
    uint32_t Make(int x, bool map = true, uint32_t owner = 0) {
        WindowSpec spec;
        spec.Client = TRect(x, 100, x + 200, 250);
        spec.Colour = 0x336699;
        spec.Map = map;
        spec.TransientFor = owner;
        return client_->MakeWindow(spec);
    }
    void SetMachine(uint32_t w, const std::string& machine) {
        XChangeProperty(d_, w, XA_WM_CLIENT_MACHINE, XA_STRING, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(machine.data()), int(machine.size()));
        client_->Sync();
    }
    static std::string Host() {
        char host[256] = {};
        gethostname(host, sizeof(host) - 1);
        return host;
    }
    // Whether a close request reached the window before a marker the test sends itself
    // afterwards: a request sent (and synced) earlier would arrive first.
    bool CloseRequested(uint32_t w) {
        const unsigned long protocols = client_->Intern("WM_PROTOCOLS");
        const unsigned long marker = client_->Intern("PICTAVO_TEST_MARKER");
        XEvent m{};
        m.xclient.type = ClientMessage;
        m.xclient.window = w;
        m.xclient.message_type = marker;
        m.xclient.format = 32;
        XSendEvent(d_, w, False, NoEventMask, &m);
        client_->Sync();
        bool requested = false, done = false;
        const bool back = WaitFor([&] {
            XEvent e;
            while (!done && XCheckTypedWindowEvent(d_, w, ClientMessage, &e)) {
                if (e.xclient.message_type == marker) done = true;
                if (e.xclient.message_type == protocols &&
                    e.xclient.data.l[0] == long(client_->Intern("WM_DELETE_WINDOW")))
                    requested = true;
            }
            return done;
        });
        EXPECT_TRUE(back) << "the marker did not come back";
        return requested;
    }

};

TEST_F(X11ProcessWindows, ProcessIdComesFromTheLocalPidPropertyElseFromTheServer) {
    const uint32_t own = getpid();
    const uint32_t w = Make(100);
    // A bare window that says nothing about itself: the server knows the client that made it.
    EXPECT_EQ(desk_->GetWindowProcessId(w), own);
    client_->SetCardinals(w, "_NET_WM_PID", {4242}, "CARDINAL");
    // The property of a client on another host (or one that does not say where it runs)
    // names a process there.
    EXPECT_EQ(desk_->GetWindowProcessId(w), own);
    SetMachine(w, "elsewhere.example");
    EXPECT_EQ(desk_->GetWindowProcessId(w), own);
    SetMachine(w, Host());
    EXPECT_EQ(desk_->GetWindowProcessId(w), 4242u);
    const uint32_t child = client_->MakeChild(w, TRect(5, 5, 50, 50), 0xFFFFFF);
    EXPECT_EQ(desk_->GetWindowProcessId(child), 4242u);  // a sub-window answers for its client
    EXPECT_EQ(desk_->GetWindowProcessId(0), 0u);
}

TEST_F(X11ProcessWindows, TheMainWindowIsTheTopmostShownUnownedClientOfTheProcess) {
    const uint32_t own = getpid();
    const uint32_t back = Make(100);
    const uint32_t front = Make(400);
    Make(700, false);                 // never shown
    Make(300, true, front);           // a dialog on top, owned by front
    const uint32_t other = Make(600);
    client_->SetCardinals(other, "_NET_WM_PID", {4242}, "CARDINAL");
    SetMachine(other, Host());        // on top, but another process's
    EXPECT_EQ(OnWorker([&] { return desktop::FindProcessMainWindow(own); }), front);
    EXPECT_EQ(OnWorker([&] { return desktop::FindProcessMainWindow(4242); }), other);

    // Minimised windows count; a withdrawn one does not.
    ASSERT_TRUE(OnWorker([&] { return desktop::MinimizeWindow(front); }));
    ASSERT_TRUE(WaitFor([&] { return desk_->IsIconic(front); }));
    EXPECT_EQ(OnWorker([&] { return desktop::FindProcessMainWindow(own); }), front);
    XWithdrawWindow(d_, front, DefaultScreen(d_));
    client_->Sync();
    EXPECT_TRUE(WaitFor([&] { return OnWorker([&] { return desktop::FindProcessMainWindow(own); }) == back; }));
    EXPECT_EQ(OnWorker([&] { return desktop::FindProcessMainWindow(31999); }), 0u);
    EXPECT_EQ(OnWorker([&] { return desktop::FindProcessMainWindow(0); }), 0u);
}

TEST_F(X11ProcessWindows, OnlyAClientThatTakesPartInTheProtocolIsAskedToClose) {
    const uint32_t polite = Make(100);
    Atom deleteWindow = client_->Intern("WM_DELETE_WINDOW");
    XSetWMProtocols(d_, polite, &deleteWindow, 1);
    const uint32_t plain = Make(400);
    client_->Sync();

    EXPECT_TRUE(OnWorker([&] { return desktop::RequestWindowClose(polite); }));
    EXPECT_TRUE(CloseRequested(polite));
    EXPECT_FALSE(OnWorker([&] { return desktop::RequestWindowClose(plain); }));
    EXPECT_FALSE(CloseRequested(plain));
    EXPECT_TRUE(desk_->IsWindow(plain));  // the manager was not asked to end anything
    EXPECT_FALSE(OnWorker([&] { return desktop::RequestWindowClose(0); }));
}

TEST_F(X11ProcessWindows, MaximisesThroughTheWindowManager) {
    const uint32_t w = Make(100);
    ASSERT_TRUE(OnWorker([&] { return desktop::MaximizeWindow(w); }));
    EXPECT_TRUE(WaitFor([&] { return desk_->IsZoomed(w); }, std::chrono::seconds(10)));
}

}  // namespace
}  // namespace desktoptest
