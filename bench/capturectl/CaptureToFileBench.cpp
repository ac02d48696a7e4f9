// Capture to a complete PNG on disk, whole workspace, on an Xvfb screen of its own with openbox
// and a tray (trayer, when installed), the running program against scrot's and maim's whole
// processes writing the same screen in the same run (pairs taken in turn). The screen is a
// full-screen window that has the focus, painted with a text-like picture
// (BM_CaptureToFile/text) or a photo-like plasma (BM_CaptureToFile/photo).
// The program runs in the tray, without the quick-capture bar, with "Stay Minimized" after a
// capture (no dialog) and automatic saving on: each capture writes a new file into its
// screenshot folder.
//   key_vs_scrot: from the capture key (Ctrl+Print through XTest) until the program's PNG is
//   complete, over scrot's whole process (goals: text 0.35, photo 0.7); key_vs_maim the same
//   against maim;
//   command_vs_scrot: "Pictavo -capture workspace" handed to the running program, from its
//   start until both the PNG is complete and the process ended (goal 1.0);
//   size_vs_scrot: the program's file over scrot's; png_kb its size;
//   key_cpu_ms: the running program's processor time per capture by key (all threads);
//   *_ms: the mean times.
// A peer that is not installed is left out (its counters 0). PICTAVO_BENCH_PROGRAM names
// another build of the program to measure in its place.

#include "bench/desktop/BenchScreens.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <poll.h>
#include <unistd.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using benchscreens::ProcessCpuSeconds;
using benchscreens::Settle;

bool g_ran = false;
const char* g_program = PICTAVO_EXECUTABLE;  // PICTAVO_BENCH_PROGRAM: another build to compare
std::string g_home, g_shots;

double Since(Clock::time_point t0) { return std::chrono::duration<double>(Clock::now() - t0).count(); }

// A home of its own with the settings that show the main window and save every capture
// without asking.
void PrepareHome() {
    char pattern[] = "/tmp/pictavo-bench-tofile.XXXXXX";
    g_home = mkdtemp(pattern);
    const std::string config = g_home + "/Documents/Vantrell/Pictavo";
    for (const std::string& sub : {g_home + "/.config", g_home + "/etc", g_home + "/run", config})
        fs::create_directories(sub);
    fs::permissions(g_home + "/run", fs::perms::owner_all, fs::perm_options::replace);
    std::ofstream(config + "/Pictavo.ini")
        << "[OptionsForm.rsPropSaver1]\nOnCaptureRadio.ItemIndex=1\n[OptionsForm.rsPropSaver2]\n"
           "acNumberEditLastMV.Value=4\nCheckBoxEnableQuickCaptureBar.Checked=False\n";
    g_shots = config + "/Screenshots";
    setenv("HOME", g_home.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (g_home + "/.config").c_str(), 1);
    setenv("XDG_CACHE_HOME", (g_home + "/.cache").c_str(), 1);
    setenv("XDG_CONFIG_DIRS", (g_home + "/etc").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (g_home + "/run").c_str(), 1);
}

// Lines of text in a window-like frame: title bar, side panel, anti-aliased text.
QImage TextScreen(int w, int h) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(QColor(250, 250, 250));
    QPainter p(&image);
    p.fillRect(0, 0, w, 30, QColor(60, 62, 70));
    p.fillRect(0, 30, 260, h - 30, QColor(235, 236, 238));
    QFont font("DejaVu Sans");
    font.setPixelSize(12);
    p.setFont(font);
    std::mt19937 rng(5);
    const char* words[] = {"capture", "the", "image", "of", "window", "file", "screenshot", "editor", "and",
                           "settings", "folder", "name", "is", "saved", "to", "a", "when", "options"};
    for (int y = 48; y < h; y += 16) {
        std::string line, side;
        while (line.size() < 200) line += std::string(words[rng() % 18]) + " ";
        while (side.size() < 24) side += std::string(words[rng() % 18]) + " ";
        p.setPen(QColor(20, 20, 20));
        p.drawText(272, y, QString::fromStdString(line));
        p.setPen(QColor(50, 50, 90));
        p.drawText(12, y, QString::fromStdString(side));
    }
    return image;
}

// Plasma: octaves of smooth random noise per channel, with a little grain, as a photograph.
QImage PhotoScreen(int w, int h) {
    std::mt19937 rng(7);
    std::vector<float> sum(size_t(w) * h * 3, 0.f);
    float amplitude = 90.f;
    for (int cell = 512; cell >= 2; cell /= 2, amplitude *= 0.62f) {
        const int gw = w / cell + 2, gh = h / cell + 2;
        std::vector<float> grid(size_t(gw) * gh * 3);
        for (float& v : grid) v = std::uniform_real_distribution<float>(-1.f, 1.f)(rng);
        for (int y = 0; y < h; ++y) {
            const float fy = float(y) / cell;
            const int gy = int(fy);
            const float ty = fy - gy;
            for (int x = 0; x < w; ++x) {
                const float fx = float(x) / cell;
                const int gx = int(fx);
                const float tx = fx - gx;
                for (int c = 0; c < 3; ++c) {
                    auto g = [&](int i, int j) { return grid[(size_t(j) * gw + i) * 3 + c]; };
                    const float top = g(gx, gy) + (g(gx + 1, gy) - g(gx, gy)) * tx;
                    const float bottom = g(gx, gy + 1) + (g(gx + 1, gy + 1) - g(gx, gy + 1)) * tx;
                    sum[(size_t(y) * w + x) * 3 + c] += amplitude * (top + (bottom - top) * ty);
                }
            }
        }
    }
    QImage image(w, h, QImage::Format_RGB32);
    std::uniform_int_distribution<int> grain(-3, 3);
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < w; ++x) {
            int v[3];
            for (int c = 0; c < 3; ++c)
                v[c] = std::clamp(int(128 + sum[(size_t(y) * w + x) * 3 + c]) + grain(rng), 0, 255);
            row[x] = qRgb(v[0], v[1], v[2]);
        }
    }
    return image;
}

// A full-screen window with the picture as its background, mapped and focused by the window
// manager, as the window the user works in.
Window ShowFullScreen(Display* d, const QImage& picture) {
    const int s = DefaultScreen(d);
    const Window root = RootWindow(d, s);
    const Window window = XCreateSimpleWindow(d, root, 0, 0, unsigned(picture.width()),
                                              unsigned(picture.height()), 0, 0, 0);
    const Pixmap pixmap = XCreatePixmap(d, root, unsigned(picture.width()), unsigned(picture.height()),
                                        unsigned(DefaultDepth(d, s)));
    XImage* image = XCreateImage(d, DefaultVisual(d, s), unsigned(DefaultDepth(d, s)), ZPixmap, 0,
                                 const_cast<char*>(reinterpret_cast<const char*>(picture.constBits())),
                                 unsigned(picture.width()), unsigned(picture.height()), 32,
                                 int(picture.bytesPerLine()));
    const GC gc = XCreateGC(d, pixmap, 0, nullptr);
    XPutImage(d, pixmap, gc, image, 0, 0, 0, 0, unsigned(picture.width()), unsigned(picture.height()));
    image->data = nullptr;
    XDestroyImage(image);
    XFreeGC(d, gc);
    XSetWindowBackgroundPixmap(d, window, pixmap);
    XFreePixmap(d, pixmap);
    XStoreName(d, window, "Picture");
    const Atom state = XInternAtom(d, "_NET_WM_STATE", False);
    const Atom fullScreen = XInternAtom(d, "_NET_WM_STATE_FULLSCREEN", False);
    XChangeProperty(d, window, state, XA_ATOM, 32, PropModeReplace, reinterpret_cast<const unsigned char*>(&fullScreen),
                    1);
    XSelectInput(d, window, StructureNotifyMask);
    XMapWindow(d, window);
    for (int i = 0; i < 500; ++i) {
        XEvent e;
        if (XCheckTypedWindowEvent(d, window, MapNotify, &e)) break;
        usleep(10000);
    }
    XSync(d, False);
    usleep(300000);  // the manager gives it the focus
    return window;
}

bool CompletePng(const std::string& path) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    const std::streamoff size = in.tellg();
    if (size < 20) return false;
    char tail[8];
    in.seekg(size - 8);
    in.read(tail, 8);
    return std::string(tail, 4) == "IEND";
}

// Watches the screenshot folder for PNG files written or moved there.
class FolderWatch {
public:
    explicit FolderWatch(const std::string& folder) : folder_(folder) {
        fd_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        inotify_add_watch(fd_, folder.c_str(), IN_CLOSE_WRITE | IN_MOVED_TO);
    }
    ~FolderWatch() { close(fd_); }
    void Drain() {
        alignas(inotify_event) char buffer[8192];
        while (read(fd_, buffer, sizeof buffer) > 0) {
        }
    }
    // The path of the next complete PNG, empty after timeout seconds.
    std::string Next(double timeout) {
        const auto t0 = Clock::now();
        alignas(inotify_event) char buffer[8192];
        while (Since(t0) < timeout) {
            pollfd p{fd_, POLLIN, 0};
            poll(&p, 1, 50);
            const ssize_t n = read(fd_, buffer, sizeof buffer);
            for (ssize_t at = 0; at < n;) {
                const auto* e = reinterpret_cast<const inotify_event*>(buffer + at);
                at += ssize_t(sizeof(inotify_event) + e->len);
                const std::string name = e->len ? e->name : "";
                if (name.size() > 4 && name.compare(name.size() - 4, 4, ".png") == 0 &&
                    CompletePng(folder_ + "/" + name))
                    return folder_ + "/" + name;
            }
        }
        return {};
    }

private:
    std::string folder_;
    int fd_ = -1;
};

void EmptyFolder(const std::string& folder) {
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec)) fs::remove(entry.path(), ec);
}

pid_t Spawn(const std::vector<const char*>& argv) {
    const pid_t pid = fork();
    if (pid == 0) {
        execvp(argv[0], const_cast<char* const*>(argv.data()));
        _exit(127);
    }
    return pid;
}

// Seconds of a peer's whole process writing the file that ends its arguments; negative when it failed.
double PeerSeconds(std::vector<const char*> argv) {
    const std::string file = argv.back();
    argv.push_back(nullptr);
    const auto t0 = Clock::now();
    const pid_t pid = Spawn(argv);
    int status = 0;
    waitpid(pid, &status, 0);
    const double s = Since(t0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 && CompletePng(file) ? s : -1;
}

bool Installed(const char* program) {
    const char* path = std::getenv("PATH");
    std::string list = path ? path : "/usr/bin:/bin";
    for (size_t at = 0; at <= list.size();) {
        size_t end = list.find(':', at);
        if (end == std::string::npos) end = list.size();
        if (access((list.substr(at, end - at) + "/" + program).c_str(), X_OK) == 0) return true;
        at = end + 1;
    }
    return false;
}

// A tray on the screen until the end of the scope, when trayer is installed.
class Tray {
public:
    Tray() {
        if (!Installed("trayer")) return;
        pid_ = fork();
        if (pid_ == 0) {
            const int null = open("/dev/null", O_WRONLY);
            dup2(null, 1);
            dup2(null, 2);
            execlp("trayer", "trayer", "--edge", "bottom", "--align", "right", "--widthtype", "request",
                   static_cast<char*>(nullptr));
            _exit(127);
        }
        usleep(500000);
    }
    ~Tray() {
        if (pid_ <= 0) return;
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }

private:
    pid_t pid_ = -1;
};

void PressCaptureKey(Display* d) {
    const KeyCode control = XKeysymToKeycode(d, XK_Control_L), print = XKeysymToKeycode(d, XK_Print);
    XTestFakeKeyEvent(d, control, True, 0);
    XTestFakeKeyEvent(d, print, True, 0);
    XTestFakeKeyEvent(d, print, False, 0);
    XTestFakeKeyEvent(d, control, False, 0);
    XFlush(d);
}

void CaptureToFile(benchmark::State& state, bool photo) {
    Display* d = benchscreens::OpenDisplay();
    if (!d) {
        state.SkipWithError("no display");
        return;
    }
    g_ran = true;
    benchscreens::Openbox manager(d);
    if (!manager.Running()) {
        state.SkipWithError("openbox did not start");
        XCloseDisplay(d);
        return;
    }
    Tray tray;
    const int w = DisplayWidth(d, DefaultScreen(d)), h = DisplayHeight(d, DefaultScreen(d));
    const Window window = ShowFullScreen(d, photo ? PhotoScreen(w, h) : TextScreen(w, h));
    // Started into the tray: nothing maps; it is running once its start stopped using the processor.
    const pid_t program = Spawn({g_program, nullptr});
    sleep(2);
    Settle(program);
    fs::create_directories(g_shots);
    FolderWatch watch(g_shots);
    const bool scrot = Installed("scrot"), maim = Installed("maim");
    const std::string peerFile = g_home + "/peer.png";
    double key = 0, command = 0, scrotTime = 0, maimTime = 0, cpu = 0, size = 0, scrotSize = 0;
    int failed = 0;
    // By key: seconds until the PNG is complete, its size, and the program's processor time.
    auto byKey = [&](double& seconds) {
        Settle(program);
        EmptyFolder(g_shots);
        Settle(program);
        watch.Drain();
        const double cpu0 = ProcessCpuSeconds(program);
        const auto t0 = Clock::now();
        PressCaptureKey(d);
        const std::string file = watch.Next(30);
        seconds = Since(t0);
        Settle(program);
        cpu += ProcessCpuSeconds(program) - cpu0;
        if (file.empty()) ++failed;
        else size = double(fs::file_size(file));  // it exists: the watch saw it complete
    };
    auto byCommand = [&](double& seconds) {
        Settle(program);
        EmptyFolder(g_shots);
        Settle(program);
        watch.Drain();
        const auto t0 = Clock::now();
        const pid_t pid = Spawn({g_program, "-capture", "workspace", nullptr});
        const std::string file = watch.Next(30);
        int status = 0;
        waitpid(pid, &status, 0);
        seconds = Since(t0);
        if (file.empty() || !WIFEXITED(status) || WEXITSTATUS(status) != 0) ++failed;
    };
    double warm = 0;
    byKey(warm);  // the first capture builds what later ones reuse
    byCommand(warm);
    cpu = 0;
    for (auto _ : state) {
        double s = 0;
        if (scrot) {
            Settle(program);
            s = PeerSeconds({"scrot", "-o", peerFile.c_str()});
            if (s < 0) ++failed;
            scrotTime += s;
            std::error_code ec;
            scrotSize = double(fs::file_size(peerFile, ec));
        }
        byKey(s);
        key += s;
        if (maim) {
            Settle(program);
            s = PeerSeconds({"maim", peerFile.c_str()});
            if (s < 0) ++failed;
            maimTime += s;
        }
        byCommand(s);
        command += s;
    }
    kill(program, SIGKILL);
    waitpid(program, nullptr, 0);
    XDestroyWindow(d, window);
    XCloseDisplay(d);
    if (failed) state.SkipWithError("a capture did not write its file");
    const double n = double(state.iterations());
    state.counters["key_vs_scrot"] = scrotTime > 0 ? key / scrotTime : 0;
    state.counters["key_vs_maim"] = maimTime > 0 ? key / maimTime : 0;
    state.counters["command_vs_scrot"] = scrotTime > 0 ? command / scrotTime : 0;
    state.counters["size_vs_scrot"] = scrotSize > 0 ? size / scrotSize : 0;
    state.counters["png_kb"] = size / 1024;
    state.counters["key_cpu_ms"] = 1000 * cpu / n;
    state.counters["key_ms"] = 1000 * key / n;
    state.counters["command_ms"] = 1000 * command / n;
    state.counters["scrot_ms"] = 1000 * scrotTime / n;
    state.counters["maim_ms"] = 1000 * maimTime / n;
}

}  // namespace

int main(int argc, char** argv) {
    if (!std::getenv("PICTAVO_BENCH_SCREENS")) setenv("PICTAVO_BENCH_SCREENS", "1920x1080", 1);
    if (const char* other = std::getenv("PICTAVO_BENCH_PROGRAM")) g_program = other;
    PrepareHome();
    const auto run = [&](const std::string& size) {
        // The pictures are drawn offscreen; the program is started on the screen.
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        int qtArgc = 1;
        QGuiApplication app(qtArgc, argv);
        setenv("QT_QPA_PLATFORM", "xcb", 1);
        benchmark::Initialize(&argc, argv);
        benchmark::RegisterBenchmark(("BM_CaptureToFile/text/" + size).c_str(), CaptureToFile, false)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(10);
        benchmark::RegisterBenchmark(("BM_CaptureToFile/photo/" + size).c_str(), CaptureToFile, true)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(10);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        return g_ran ? 0 : 1;
    };
    int failures = 1;
    for (int attempt = 0; attempt < 3 && failures; ++attempt)
        failures = benchscreens::ForEachScreen("bench_capture_to_file", run);
    fs::remove_all(g_home);
    return failures ? 1 : 0;
}
