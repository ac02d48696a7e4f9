// Start-up: from starting the program until its main window is mapped, with a settings file
// that starts it shown, against a minimal Qt Widgets program that maps one window, started
// and watched the same way in the same run, on an Xvfb screen of its own.
// BM_StartUntilMapped, no window manager (the map is the program's own request):
//   vs_minimal: Pictavo's time over the minimal program's (goal: at most 2.5, no fixed wait);
//   cpu_vs_minimal: the same for the processor time the two used;
//   icons_vs_none: Pictavo's time over its own start with the icon look-up off
//   (PICTAVO_ICON_THEME=none, the image lists left empty; goal: at most 1.1), its
//   pictures read from the cache an earlier start wrote;
//   icons_cold_vs_none: the same for a first start, the cache of pictures removed before;
//   printers_vs_none: Pictavo's time over its own start without asking for the printers
//   (PICTAVO_PRINTERS=none; goal: at most 1.03), and printers_cpu_vs_none the same for the
//   processor time;
//   tools_vs_none: Pictavo's time with 20 tools in its tools file and two tool files over
//   its own start without them (the tools menu and its icons are built during the start;
//   goal: at most 1.05).
// BM_StartUntilMappedManaged: the same with openbox managing the screen (goal: at most 2).
// BM_SecondStart: with Pictavo running and settled, a second start "Pictavo /autorun" that
// hands its argument over and ends, the whole process, against /bin/true (goal: at most 3).
// BM_MemoryAroundCapture: Pictavo's resident memory once shown on a start after an earlier
// one (before_mb, goal: at most 50), its growth once settled after a first whole-workspace capture handed over by
// "Pictavo -capture workspace" (first_growth_mb: at most 4 frames of the screen, 32 MB at
// 1080p) and after 20 more (more_growth_mb: flat); minimal_mb is the minimal program's once
// it mapped its window.

#include "bench/desktop/BenchScreens.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace {

bool g_ran = false;  // the measurement ran on a display
std::string g_pictureCache;  // the folder of the program's cache of drawn pictures
std::string g_configFolder;  // the program's configuration folder

// The tools menu's sources: 20 manual tools and two tool files, or none.
void WriteTools(bool on) {
    const std::string file = g_configFolder + "/PictavoTools.ini", tools = g_configFolder + "/Tools";
    std::filesystem::remove(file);
    std::filesystem::remove_all(tools);
    if (!on) return;
    const char* programs[] = {"/bin/sh", "/usr/bin/env", "/etc/hostname", "/tmp", "https://example.org"};
    std::ofstream ini(file);
    ini << "[MainTools]\nTool_Count=20\n";
    for (int i = 0; i < 20; ++i)
        ini << "Title" << i << "=Tool " << i << "\nProgramFile" << i << "=" << programs[i % 5] << "\nParameters" << i
            << "=&Quote;%file%&Quote;\n";
    std::filesystem::create_directories(tools);
    std::ofstream(tools + "/a.pvtool") << "title=Shell\napp=/bin/sh\n@\ntitle=-\n@\ntitle=Site\napp=https://x.org\n";
    std::ofstream(tools + "/b.pvtool") << "title=Env\napp=/usr/bin/env\nparams=%file%\n";
}

bool PictureCacheWritten() {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(g_pictureCache + "/icons", ec))
        if (entry.path().extension() == ".cache") return true;
    return false;
}

// A home of its own, with the settings that show the main window at once.
std::string PrepareHome() {
    char pattern[] = "/tmp/pictavo-bench-app.XXXXXX";
    const std::string home = mkdtemp(pattern);
    for (const char* sub : {"/Documents", "/Documents/Vantrell", "/Documents/Vantrell/Pictavo", "/.config", "/etc",
                            "/run"})
        mkdir((home + sub).c_str(), 0700);
    g_configFolder = home + "/Documents/Vantrell/Pictavo";
    std::ofstream(home + "/Documents/Vantrell/Pictavo/Pictavo.ini")
        << "[OptionsForm.rsPropSaver1]\nStartMinimizedCheckBox.Checked=False\nMinimizeTrayCheckBox.Checked=False\n";
    setenv("HOME", home.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (home + "/.config").c_str(), 1);
    setenv("XDG_CACHE_HOME", (home + "/.cache").c_str(), 1);
    g_pictureCache = home + "/.cache/pictavo";
    setenv("XDG_CONFIG_DIRS", (home + "/etc").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (home + "/run").c_str(), 1);
    return home;
}

double ChildrenCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Windows can go between an event and the question about them: such errors are not faults.
int IgnoreXErrors(Display*, XErrorEvent*) { return 0; }

// True when w, or a window below it up to two levels down (the client inside a window
// manager's frame), carries WM_WINDOW_ROLE role.
bool HasRole(Display* d, Window w, const char* role, int depth = 0) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0, left = 0;
    unsigned char* data = nullptr;
    const Atom roleAtom = XInternAtom(d, "WM_WINDOW_ROLE", False);
    if (XGetWindowProperty(d, w, roleAtom, 0, 64, False, XA_STRING, &type, &format, &count, &left, &data) ==
            Success &&
        data) {
        const bool same = std::string(reinterpret_cast<char*>(data), count) == role;
        XFree(data);
        if (same) return true;
    }
    if (depth >= 2) return false;
    Window root = 0, parent = 0, *children = nullptr;
    unsigned int n = 0;
    if (!XQueryTree(d, w, &root, &parent, &children, &n)) return false;
    bool found = false;
    for (unsigned int i = 0; i < n && !found; ++i) found = HasRole(d, children[i], role, depth + 1);
    if (children) XFree(children);
    return found;
}

// Seconds from starting the program until its main window is mapped: the first top-level
// window that carries WM_WINDOW_ROLE role (under a window manager the frame is what maps,
// with the program's window inside it), or the first top-level window at all when role is
// null: the program maps its quick capture bar before its main window. The program is then ended, once settled() says so (at most 5 seconds
// later). Negative when no such window came within 30 seconds. cpu receives the processor
// time the program used.
double SecondsUntilMapped(Display* d, const char* program, double& cpu, bool (*settled)() = nullptr,
                          const char* role = nullptr) {
    const double cpuBefore = ChildrenCpuSeconds();
    XSync(d, False);
    while (XPending(d)) {
        XEvent e;
        XNextEvent(d, &e);
    }
    XErrorHandler previous = XSetErrorHandler(IgnoreXErrors);
    const auto t0 = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        execl(program, program, static_cast<char*>(nullptr));
        _exit(127);
    }
    if (pid < 0) return -1;
    double seconds = -1;
    std::vector<std::pair<Window, double>> mapped;  // in the order of their maps
    const int fd = ConnectionNumber(d);
    while (seconds < 0) {
        const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        if (elapsed > 30) break;
        while (XPending(d)) {
            XEvent e;
            XNextEvent(d, &e);
            if (e.type == MapNotify && !e.xmap.override_redirect)
                mapped.emplace_back(e.xmap.window,
                                    std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
        }
        for (const auto& [window, at] : mapped)
            if (!role || HasRole(d, window, role)) {
                seconds = at;
                break;
            }
        if (seconds >= 0) break;
        fd_set set;
        FD_ZERO(&set);
        FD_SET(fd, &set);
        timeval tv{0, 5000};
        select(fd + 1, &set, nullptr, nullptr, &tv);
    }
    XSync(d, False);
    XSetErrorHandler(previous);
    for (int i = 0; seconds >= 0 && settled && i < 500 && !settled(); ++i) usleep(10000);
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    cpu = ChildrenCpuSeconds() - cpuBefore;
    return seconds;
}

// The role of the program's main window.
constexpr const char* kMainRole = "MainForm";

using benchscreens::OpenDisplay;
using benchscreens::Openbox;

void StartUntilMapped(benchmark::State& state, bool managed) {
    Display* d = OpenDisplay();
    if (!d) {
        state.SkipWithError("no display");
        return;
    }
    g_ran = true;
    std::unique_ptr<Openbox> manager;
    if (managed) {
        manager = std::make_unique<Openbox>(d);
        if (!manager->Running()) {
            state.SkipWithError("openbox did not start");
            XCloseDisplay(d);
            return;
        }
    }
    XSelectInput(d, DefaultRootWindow(d), SubstructureNotifyMask);
    double pictavo = 0, minimal = 0, pictavoCpu = 0, minimalCpu = 0, cpu = 0, noIcons = 0, cold = 0,
           noPrinters = 0, noPrintersCpu = 0, withTools = 0;
    int failed = 0;
    // One start of each first, so that both run from a warm file cache.
    SecondsUntilMapped(d, PICTAVO_EXECUTABLE, cpu, PictureCacheWritten, kMainRole);
    SecondsUntilMapped(d, MINIMAL_WINDOW, cpu);
    for (auto _ : state) {
        const double m = SecondsUntilMapped(d, MINIMAL_WINDOW, cpu);
        minimalCpu += cpu;
        // A first start writes the cache once its event loop runs, at about the map.
        std::filesystem::remove_all(g_pictureCache);
        const double first = SecondsUntilMapped(d, PICTAVO_EXECUTABLE, cpu, PictureCacheWritten, kMainRole);
        cold += first;
        const double p = SecondsUntilMapped(d, PICTAVO_EXECUTABLE, cpu, nullptr, kMainRole);
        pictavoCpu += cpu;
        setenv("PICTAVO_ICON_THEME", "none", 1);
        const double bare = SecondsUntilMapped(d, PICTAVO_EXECUTABLE, cpu, nullptr, kMainRole);
        unsetenv("PICTAVO_ICON_THEME");
        noIcons += bare;
        setenv("PICTAVO_PRINTERS", "none", 1);
        const double unasked = SecondsUntilMapped(d, PICTAVO_EXECUTABLE, cpu, nullptr, kMainRole);
        unsetenv("PICTAVO_PRINTERS");
        noPrinters += unasked;
        noPrintersCpu += cpu;
        WriteTools(true);
        const double tools = SecondsUntilMapped(d, PICTAVO_EXECUTABLE, cpu, nullptr, kMainRole);
        WriteTools(false);
        withTools += tools;
        if (m < 0 || p < 0 || bare < 0 || first < 0 || unasked < 0 || tools < 0) ++failed;
        minimal += m;
        pictavo += p;
    }
    XCloseDisplay(d);
    if (failed) state.SkipWithError("a program did not map its window");
    const double n = double(state.iterations());
    state.counters["vs_minimal"] = minimal > 0 ? pictavo / minimal : 0;
    state.counters["icons_vs_none"] = noIcons > 0 ? pictavo / noIcons : 0;
    state.counters["icons_cold_vs_none"] = noIcons > 0 ? cold / noIcons : 0;
    state.counters["printers_vs_none"] = noPrinters > 0 ? pictavo / noPrinters : 0;
    state.counters["printers_cpu_vs_none"] = noPrintersCpu > 0 ? pictavoCpu / noPrintersCpu : 0;
    state.counters["tools_vs_none"] = pictavo > 0 ? withTools / pictavo : 0;
    state.counters["pictavo_ms"] = 1000 * pictavo / n;
    state.counters["minimal_ms"] = 1000 * minimal / n;
    // Processor time (until the program is ended, just after the map): less sensitive to a
    // busy machine than the wall clock.
    state.counters["cpu_vs_minimal"] = minimalCpu > 0 ? pictavoCpu / minimalCpu : 0;
}

void BM_StartUntilMapped(benchmark::State& state) { StartUntilMapped(state, false); }
void BM_StartUntilMappedManaged(benchmark::State& state) { StartUntilMapped(state, true); }

// Seconds a process of argv takes from its start until it was reaped.
double SecondsToRun(const std::vector<const char*>& argv, int& status) {
    const auto t0 = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        execv(argv[0], const_cast<char* const*>(argv.data()));
        _exit(127);
    }
    waitpid(pid, &status, 0);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// The benchmark's display, watched for the maps of top-level windows; null (the benchmark
// skipped) when it cannot be opened.
Display* OpenWatchedDisplay(benchmark::State& state) {
    Display* d = OpenDisplay();
    if (!d) {
        state.SkipWithError("no display");
        return nullptr;
    }
    g_ran = true;
    XSelectInput(d, DefaultRootWindow(d), SubstructureNotifyMask);
    return d;
}

// Starts program and waits (at most 30 s) until a top-level window of it is mapped; -1 when none came.
pid_t StartMapped(Display* d, const char* program) {
    XSync(d, False);
    while (XPending(d)) {
        XEvent e;
        XNextEvent(d, &e);
    }
    const pid_t pid = fork();
    if (pid == 0) {
        execl(program, program, static_cast<char*>(nullptr));
        _exit(127);
    }
    if (pid < 0) return -1;
    for (int i = 0; i < 1500; ++i) {
        while (XPending(d)) {
            XEvent e;
            XNextEvent(d, &e);
            if (e.type == MapNotify && !e.xmap.override_redirect) return pid;
        }
        usleep(20000);
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    return -1;
}

void BM_SecondStart(benchmark::State& state) {
    Display* d = OpenWatchedDisplay(state);
    if (!d) return;
    // Running once its main window is mapped and what its start queued has run: the second
    // starts measure the hand-over, not the first one's start.
    const pid_t first = StartMapped(d, PICTAVO_EXECUTABLE);
    const bool mapped = first > 0;
    if (mapped) benchscreens::Settle(first);
    double handOver = 0, plain = 0, handOverCpu = 0, plainCpu = 0;
    int failed = mapped ? 0 : 1;
    const std::vector<const char*> second{PICTAVO_EXECUTABLE, "/autorun", nullptr}, baseline{"/bin/true", nullptr};
    for (auto _ : state) {
        if (failed) break;
        int status = 0;
        double cpu = ChildrenCpuSeconds();
        plain += SecondsToRun(baseline, status);
        plainCpu += ChildrenCpuSeconds() - cpu;
        cpu = ChildrenCpuSeconds();
        handOver += SecondsToRun(second, status);
        handOverCpu += ChildrenCpuSeconds() - cpu;
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) ++failed;
    }
    if (mapped) {  // StartMapped ended it otherwise
        kill(first, SIGKILL);
        waitpid(first, nullptr, 0);
    }
    XCloseDisplay(d);
    if (failed) state.SkipWithError("the second start did not hand over");
    const double n = double(state.iterations());
    state.counters["vs_true"] = plain > 0 ? handOver / plain : 0;
    state.counters["hand_over_ms"] = 1000 * handOver / n;
    state.counters["true_ms"] = 1000 * plain / n;
    // Processor time, less sensitive to a busy machine (rusage counts in microseconds).
    state.counters["cpu_vs_true"] = plainCpu > 0 ? handOverCpu / plainCpu : 0;
}

// The resident memory of a process in MB, 0 when it cannot be read.
double ResidentMb(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
    return 0;
}

// The resident memory once it stopped moving: at least 3 s, at most 15 s from now (a
// capture on a busy machine may take a while to end).
double SettledResidentMb(pid_t pid) {
    sleep(3);
    double last = ResidentMb(pid);
    for (int i = 0; i < 24; ++i) {
        usleep(500000);
        const double now = ResidentMb(pid);
        if (std::abs(now - last) < 0.5) return now;
        last = now;
    }
    return last;
}

void BM_MemoryAroundCapture(benchmark::State& state) {
    Display* d = OpenWatchedDisplay(state);
    if (!d) return;
    double minimal = 0, before = 0, first = 0, more = 0;
    int failed = 0;
    const std::vector<const char*> capture{PICTAVO_EXECUTABLE, "-capture", "workspace", nullptr};
    // A start like a user's every day one: after an earlier start that ran until settled, so
    // that what that one keeps between starts (its cache of drawn pictures) is there, whatever
    // ran before in this process.
    if (const pid_t earlier = StartMapped(d, PICTAVO_EXECUTABLE); earlier > 0) {
        SettledResidentMb(earlier);
        kill(earlier, SIGKILL);
        waitpid(earlier, nullptr, 0);
    }
    for (auto _ : state) {
        const pid_t plain = StartMapped(d, MINIMAL_WINDOW);
        if (plain > 0) {
            sleep(1);
            minimal += ResidentMb(plain);
            kill(plain, SIGKILL);
            waitpid(plain, nullptr, 0);
        }
        const pid_t pid = StartMapped(d, PICTAVO_EXECUTABLE);
        if (plain < 0 || pid < 0) {
            ++failed;
            break;
        }
        const double shown = SettledResidentMb(pid);  // what the start queued has run
        int status = 0;
        SecondsToRun(capture, status);
        const double afterFirst = SettledResidentMb(pid);
        for (int i = 0; i < 20; ++i) {
            SecondsToRun(capture, status);
            usleep(500000);
        }
        const double afterMore = SettledResidentMb(pid);
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) ++failed;
        before += shown;
        first += afterFirst - shown;
        more += afterMore - afterFirst;
    }
    XCloseDisplay(d);
    if (failed) state.SkipWithError("a program did not start or the capture was not handed over");
    const double n = double(state.iterations());
    state.counters["before_mb"] = before / n;
    state.counters["first_growth_mb"] = first / n;
    state.counters["more_growth_mb"] = more / n;
    state.counters["minimal_mb"] = minimal / n;
    state.counters["before_vs_minimal"] = minimal > 0 ? before / minimal : 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (!std::getenv("PICTAVO_BENCH_SCREENS")) setenv("PICTAVO_BENCH_SCREENS", "1920x1080", 1);
    const std::string home = PrepareHome();
    const auto run = [&](const std::string& size) {
        benchmark::Initialize(&argc, argv);
        benchmark::RegisterBenchmark(("BM_StartUntilMapped/" + size).c_str(), BM_StartUntilMapped)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(10);
        benchmark::RegisterBenchmark(("BM_StartUntilMappedManaged/" + size).c_str(), BM_StartUntilMappedManaged)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(10);
        benchmark::RegisterBenchmark(("BM_SecondStart/" + size).c_str(), BM_SecondStart)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(20);
        benchmark::RegisterBenchmark(("BM_MemoryAroundCapture/" + size).c_str(), BM_MemoryAroundCapture)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        return g_ran ? 0 : 1;
    };
    // On a busy machine an Xvfb screen sometimes cannot be reached after it started: again.
    int failures = 1;
    for (int attempt = 0; attempt < 3 && failures; ++attempt) failures = benchscreens::ForEachScreen("bench_app", run);
    std::filesystem::remove_all(home);
    return failures ? 1 : 0;
}
