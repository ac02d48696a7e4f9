// A small X client for the process runner's x11 tests, quicker to show its window than a Qt
// program. Usage: WindowHelper <mode> <report file>. It writes its process id to the report
// file, then, by mode:
//   window      maps a window that takes part in WM_DELETE_WINDOW; on that request it
//               appends "closed" to the report and exits with 0;
//   no-delete   maps a window that does not take part in the protocol;
//   no-window   maps nothing.
// It never runs longer than a minute, so a failed test leaves nothing behind for long.

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <cstring>
#include <string>

#include <unistd.h>

namespace {

void Report(const char* file, const char* mode, const std::string& text)
{
    if (FILE* f = std::fopen(file, mode)) {
        std::fputs(text.c_str(), f);
        std::fclose(f);
    }
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) return 2;
    const std::string mode = argv[1];
    const char* report = argv[2];
    alarm(60);
    Report(report, "w", std::to_string(getpid()) + "\n");
    if (mode == "no-window") {
        for (;;) pause();
    }
    Display* d = XOpenDisplay(nullptr);
    if (!d) return 3;
    const Window w = XCreateSimpleWindow(d, DefaultRootWindow(d), 50, 50, 240, 160, 0, 0, 0x336699);
    char host[256] = {};
    gethostname(host, sizeof(host) - 1);
    XChangeProperty(d, w, XA_WM_CLIENT_MACHINE, XA_STRING, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(host), int(std::strlen(host)));
    const unsigned long pid = static_cast<unsigned long>(getpid());
    XChangeProperty(d, w, XInternAtom(d, "_NET_WM_PID", False), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&pid), 1);
    Atom deleteWindow = XInternAtom(d, "WM_DELETE_WINDOW", False);
    if (mode == "window") XSetWMProtocols(d, w, &deleteWindow, 1);
    XStoreName(d, w, "runner helper");
    XMapWindow(d, w);
    XFlush(d);
    for (;;) {
        XEvent e;
        XNextEvent(d, &e);
        if (e.type == ClientMessage && Atom(e.xclient.data.l[0]) == deleteWindow) {
            Report(report, "a", "closed\n");
            XCloseDisplay(d);
            return 0;
        }
    }
}
