// The screen grab into a pf32bit bitmap, on Xvfb screens of 1920x1080 and 3840x2160 that
// the benchmark starts itself (PICTAVO_BENCH_SCREENS="WxH,..." chooses others), against two
// baselines measured in the same run:
//   vs_shm: grab time over a bare XShmGetImage of the same area into a kept segment
//           (goal: at most 2);
//   qt_over_grab: QScreen::grabWindow of the same area over the grab time (goal: at least 3).

#include "platform/desktop/Desktop.h"
#include "platform/graphics/Bitmap.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include <sys/ipc.h>
#include <sys/shm.h>
#include <sys/wait.h>
#include <unistd.h>

// Xlib last: its macros break Qt's headers.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>

namespace {

double Seconds(const std::function<void()>& f) {
    const auto t0 = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// The baseline: XShmGetImage of the root into one segment, nothing copied out.
class BareShm {
public:
    explicit BareShm(int width, int height) {
        d_ = XOpenDisplay(nullptr);
        const int s = DefaultScreen(d_);
        image_ = XShmCreateImage(d_, DefaultVisual(d_, s), unsigned(DefaultDepth(d_, s)), ZPixmap, nullptr, &info_,
                                 unsigned(width), unsigned(height));
        info_.shmid = shmget(IPC_PRIVATE, size_t(image_->bytes_per_line) * size_t(height), IPC_CREAT | 0600);
        info_.shmaddr = image_->data = static_cast<char*>(shmat(info_.shmid, nullptr, 0));
        info_.readOnly = False;
        XShmAttach(d_, &info_);
        XSync(d_, False);
        shmctl(info_.shmid, IPC_RMID, nullptr);
    }
    ~BareShm() {
        XShmDetach(d_, &info_);
        XSync(d_, False);
        shmdt(info_.shmaddr);
        image_->data = nullptr;
        XDestroyImage(image_);
        XCloseDisplay(d_);
    }
    void Grab() { XShmGetImage(d_, DefaultRootWindow(d_), image_, 0, 0, AllPlanes); }

private:
    Display* d_ = nullptr;
    XImage* image_ = nullptr;
    XShmSegmentInfo info_{};
};

void BM_Grab(benchmark::State& state) {
    desktop::IDesktop& desk = desktop::Desktop::Current();
    const TRect screen = desk.ScreenRect();
    BareShm bare(screen.Width(), screen.Height());
    QScreen* qscreen = QGuiApplication::primaryScreen();
    TBitmap bitmap;
    // The first grab sets up the kept segment and the bitmap's buffer: not what is measured.
    bare.Grab();
    desk.GrabScreen(screen, bitmap);
    double grab = 0, shm = 0, qt = 0;
    for (auto _ : state) {
        shm += Seconds([&] { bare.Grab(); });
        grab += Seconds([&] { desk.GrabScreen(screen, bitmap); });
        qt += Seconds([&] {
            QPixmap p = qscreen->grabWindow(0, 0, 0, screen.Width(), screen.Height());
            benchmark::DoNotOptimize(p);
        });
    }
    state.counters["vs_shm"] = shm > 0 ? grab / shm : 0;
    state.counters["qt_over_grab"] = grab > 0 ? qt / grab : 0;
    state.counters["grab_ms"] = 1000 * grab / double(state.iterations());
    state.SetLabel(std::to_string(screen.Width()) + "x" + std::to_string(screen.Height()) + " " +
                   desk.BackendName());
}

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

int RunOnScreen(const std::string& size, int argc, char** argv) {
    pid_t xvfb = 0;
    const int display = StartXvfb(size, xvfb);
    if (display < 0) {
        std::fprintf(stderr, "bench_desktop: Xvfb %s did not start\n", size.c_str());
        return 1;
    }
    const std::string name = ":" + std::to_string(display);
    setenv("DISPLAY", name.c_str(), 1);
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    unsetenv("PICTAVO_DESKTOP");
    int code = 0;
    {
        QGuiApplication app(argc, argv);
        benchmark::Initialize(&argc, argv);
        benchmark::RegisterBenchmark(("BM_Grab/" + size).c_str(), BM_Grab)->Unit(benchmark::kMillisecond);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        desktop::Desktop::Shutdown();
    }
    kill(xvfb, SIGTERM);
    waitpid(xvfb, nullptr, 0);
    return code;
}

}  // namespace

int main(int argc, char** argv) {
    const char* env = std::getenv("PICTAVO_BENCH_SCREENS");
    std::string list = env && *env ? env : "1920x1080,3840x2160";
    int failures = 0;
    for (size_t at = 0; at < list.size();) {
        size_t end = list.find(',', at);
        if (end == std::string::npos) end = list.size();
        const std::string size = list.substr(at, end - at);
        at = end + 1;
        // One process per screen: each has its own GUI application on its own display.
        std::fflush(stdout);
        const pid_t child = fork();
        if (child == 0) _exit(RunOnScreen(size, argc, argv));
        int status = 0;
        waitpid(child, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) ++failures;
    }
    return failures ? 1 : 0;
}
