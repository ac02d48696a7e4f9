// Start-up: from starting the program until its main window is mapped, with a settings file
// that starts it shown, against a minimal Qt Widgets program that maps one window, started
// and watched the same way in the same run, on an Xvfb screen of its own (no window
// manager: the map is the program's own request).
//   vs_minimal: Pictavo's time over the minimal program's (goal: at most 1.6);
//   cpu_vs_minimal: the same for the processor time the two used;
//   icons_vs_none: Pictavo's time over its own start with the icon look-up off
//   (PICTAVO_ICON_THEME=none, the image lists left empty; goal: at most 1.1), its
//   pictures read from the cache an earlier start wrote;
//   icons_cold_vs_none: the same for a first start, the cache of pictures removed before;
//   printers_vs_none: Pictavo's time over its own start without asking for the printers
//   (PICTAVO_PRINTERS=none; goal: at most 1.03), and printers_cpu_vs_none the same for the
//   processor time.

#include "bench/desktop/BenchScreens.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <X11/Xlib.h>

namespace {

bool g_ran = false;  // the measurement ran on a display
std::string g_pictureCache;  // the folder of the program's cache of drawn pictures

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

// Seconds from starting the program until a top-level window of it is mapped; it is then
// ended, once settled() says so (at most 5 seconds later). Negative when no window came
// within 30 seconds. cpu receives the processor time the program used.
double SecondsUntilMapped(Display* d, const char* program, double& cpu, bool (*settled)() = nullptr) {
    const double cpuBefore = ChildrenCpuSeconds();
    XSync(d, False);
    while (XPending(d)) {
        XEvent e;
        XNextEvent(d, &e);
    }
    const auto t0 = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        execl(program, program, static_cast<char*>(nullptr));
        _exit(127);
    }
    double seconds = -1;
    const int fd = ConnectionNumber(d);
    while (seconds < 0) {
        const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        if (elapsed > 30) break;
        while (XPending(d) && seconds < 0) {
            XEvent e;
            XNextEvent(d, &e);
            if (e.type == MapNotify && !e.xmap.override_redirect)
                seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        }
        if (seconds >= 0) break;
        fd_set set;
        FD_ZERO(&set);
        FD_SET(fd, &set);
        timeval tv{0, 20000};
        select(fd + 1, &set, nullptr, nullptr, &tv);
    }
    for (int i = 0; seconds >= 0 && settled && i < 500 && !settled(); ++i) usleep(10000);
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    cpu = ChildrenCpuSeconds() - cpuBefore;
    return seconds;
}

void BM_StartUntilMapped(benchmark::State& state) {
    // A server that has just announced its display may still refuse a moment.
    Display* d = nullptr;
    for (int attempt = 0; attempt < 100 && !d; ++attempt) {
        d = XOpenDisplay(nullptr);
        if (!d) usleep(20000);
    }
    if (!d) {
        state.SkipWithError("no display");
        return;
    }
    g_ran = true;
    XSelectInput(d, DefaultRootWindow(d), SubstructureNotifyMask);
    double pictavo = 0, minimal = 0, pictavoCpu = 0, minimalCpu = 0, cpu = 0, noIcons = 0, cold = 0,
           noPrinters = 0, noPrintersCpu = 0;
    int failed = 0;
    // One start of each first, so that both run from a warm file cache.
    SecondsUntilMapped(d, PICTAVO_EXECUTABLE, cpu, PictureCacheWritten);
    SecondsUntilMapped(d, MINIMAL_WINDOW, cpu);
    for (auto _ : state) {
        const double m = SecondsUntilMapped(d, MINIMAL_WINDOW, cpu);
        minimalCpu += cpu;
        // A first start writes the cache once its event loop runs, at about the map.
        std::filesystem::remove_all(g_pictureCache);
        const double first = SecondsUntilMapped(d, PICTAVO_EXECUTABLE, cpu, PictureCacheWritten);
        cold += first;
        const double p = SecondsUntilMapped(d, PICTAVO_EXECUTABLE, cpu);
        pictavoCpu += cpu;
        setenv("PICTAVO_ICON_THEME", "none", 1);
        const double bare = SecondsUntilMapped(d, PICTAVO_EXECUTABLE, cpu);
        unsetenv("PICTAVO_ICON_THEME");
        noIcons += bare;
        setenv("PICTAVO_PRINTERS", "none", 1);
        const double unasked = SecondsUntilMapped(d, PICTAVO_EXECUTABLE, cpu);
        unsetenv("PICTAVO_PRINTERS");
        noPrinters += unasked;
        noPrintersCpu += cpu;
        if (m < 0 || p < 0 || bare < 0 || first < 0 || unasked < 0) ++failed;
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
    state.counters["pictavo_ms"] = 1000 * pictavo / n;
    state.counters["minimal_ms"] = 1000 * minimal / n;
    // Processor time (until the program is ended, just after the map): less sensitive to a
    // busy machine than the wall clock.
    state.counters["cpu_vs_minimal"] = minimalCpu > 0 ? pictavoCpu / minimalCpu : 0;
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
