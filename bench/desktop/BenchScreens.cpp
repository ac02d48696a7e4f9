#include "bench/desktop/BenchScreens.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include <fcntl.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <sys/wait.h>
#include <unistd.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>

namespace benchscreens {

double Seconds(const std::function<void()>& f) {
    const auto t0 = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

double ProcessCpuSeconds(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    const size_t close = text.rfind(')');
    if (close == std::string::npos) return 0;
    std::istringstream fields(text.substr(close + 2));
    std::string skip;
    for (int i = 0; i < 11; ++i) fields >> skip;  // state .. cmajflt
    double user = 0, system = 0;
    fields >> user >> system;
    return (user + system) / double(sysconf(_SC_CLK_TCK));
}

void Settle(pid_t pid) {
    double last = ProcessCpuSeconds(pid);
    for (int i = 0; i < 50; ++i) {
        usleep(100000);
        const double now = ProcessCpuSeconds(pid);
        if (now - last < 0.005) return;
        last = now;
    }
}

struct BareShm::Impl {
    Display* d = nullptr;
    XImage* image = nullptr;
    XShmSegmentInfo info{};
};

BareShm::BareShm(int width, int height) : impl_(std::make_unique<Impl>()) {
    Impl& m = *impl_;
    m.d = XOpenDisplay(nullptr);
    const int s = DefaultScreen(m.d);
    m.image = XShmCreateImage(m.d, DefaultVisual(m.d, s), unsigned(DefaultDepth(m.d, s)), ZPixmap, nullptr, &m.info,
                              unsigned(width), unsigned(height));
    m.info.shmid = shmget(IPC_PRIVATE, size_t(m.image->bytes_per_line) * size_t(height), IPC_CREAT | 0600);
    m.info.shmaddr = m.image->data = static_cast<char*>(shmat(m.info.shmid, nullptr, 0));
    m.info.readOnly = False;
    XShmAttach(m.d, &m.info);
    XSync(m.d, False);
    shmctl(m.info.shmid, IPC_RMID, nullptr);
}

BareShm::~BareShm() {
    Impl& m = *impl_;
    XShmDetach(m.d, &m.info);
    XSync(m.d, False);
    shmdt(m.info.shmaddr);
    m.image->data = nullptr;
    XDestroyImage(m.image);
    XCloseDisplay(m.d);
}

Display* OpenDisplay() {
    Display* d = nullptr;
    for (int attempt = 0; attempt < 100 && !d; ++attempt) {
        d = XOpenDisplay(nullptr);
        if (!d) usleep(20000);
    }
    return d;
}

bool Openbox::ManagerRunning(Display* d) {
    const Atom check = XInternAtom(d, "_NET_SUPPORTING_WM_CHECK", False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const bool found = XGetWindowProperty(d, DefaultRootWindow(d), check, 0, 1, False, XA_WINDOW, &type, &format,
                                          &count, &after, &data) == Success &&
                       count == 1;
    if (data) XFree(data);
    return found;
}

Openbox::Openbox(Display* d) {
    pid_ = fork();
    if (pid_ == 0) {
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        dup2(null, 2);
        execlp("openbox", "openbox", "--sm-disable", static_cast<char*>(nullptr));
        _exit(127);
    }
    for (int i = 0; i < 500 && !ManagerRunning(d); ++i) usleep(20000);
    running_ = ManagerRunning(d);
}

Openbox::~Openbox() {
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
}

void BareShm::Grab() { XShmGetImage(impl_->d, DefaultRootWindow(impl_->d), impl_->image, 0, 0, AllPlanes); }

namespace {

// Starts Xvfb with the screen size; its display number, -1 on failure.
int StartXvfb(const std::string& size, pid_t& pid) {
    int fds[2];
    if (pipe(fds) != 0) return -1;
    pid = fork();
    if (pid == 0) {
        close(fds[0]);
        const std::string fd = std::to_string(fds[1]);
        const std::string geometry = size + "x24";
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", geometry.c_str(), "-nolisten", "tcp",
               "+extension", "MIT-SHM", static_cast<char*>(nullptr));
        _exit(127);
    }
    close(fds[1]);
    char buffer[32] = {};
    const ssize_t n = read(fds[0], buffer, sizeof buffer - 1);
    close(fds[0]);
    return n > 0 ? std::atoi(buffer) : -1;
}

int RunOnScreen(const char* name, const std::string& size, const std::function<int(const std::string&)>& run) {
    pid_t xvfb = 0;
    const int display = StartXvfb(size, xvfb);
    if (display < 0) {
        std::fprintf(stderr, "%s: Xvfb %s did not start\n", name, size.c_str());
        return 1;
    }
    const std::string shown = ":" + std::to_string(display);
    setenv("DISPLAY", shown.c_str(), 1);
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    unsetenv("PICTAVO_DESKTOP");
    const int code = run(size);
    kill(xvfb, SIGTERM);
    waitpid(xvfb, nullptr, 0);
    return code;
}

}  // namespace

int ForEachScreen(const char* name, const std::function<int(const std::string& size)>& run) {
    const char* env = std::getenv("PICTAVO_BENCH_SCREENS");
    const std::string list = env && *env ? env : "1920x1080,3840x2160";
    int failures = 0;
    for (size_t at = 0; at < list.size();) {
        size_t end = list.find(',', at);
        if (end == std::string::npos) end = list.size();
        const std::string size = list.substr(at, end - at);
        at = end + 1;
        // One process per screen: each has its own GUI application on its own display.
        std::fflush(stdout);
        const pid_t child = fork();
        if (child == 0) _exit(RunOnScreen(name, size, run));
        int status = 0;
        waitpid(child, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) ++failures;
    }
    return failures;
}

}  // namespace benchscreens
