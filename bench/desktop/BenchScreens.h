#pragma once
// What the screen-grab benchmarks share: the bare XShmGetImage baseline and Xvfb screens of
// the sizes asked for, one child process per screen.

#include <functional>
#include <memory>
#include <string>

#include <sys/types.h>

struct _XDisplay;

namespace benchscreens {

double Seconds(const std::function<void()>& f);

// The processor time a process has used so far (all its threads).
double ProcessCpuSeconds(pid_t pid);

// Waits until the process used no processor time for a while (at most 5 s): what it was
// doing or had queued is over.
void Settle(pid_t pid);

// XShmGetImage of the root into one kept segment, nothing copied out.
class BareShm {
public:
    BareShm(int width, int height);
    ~BareShm();
    void Grab();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// The display of DISPLAY, tried for a while: a server that has just announced its display may
// still refuse a moment. Null when it cannot be opened.
_XDisplay* OpenDisplay();

// openbox on the display, until the end of the scope.
class Openbox {
public:
    explicit Openbox(_XDisplay* d);
    ~Openbox();
    bool Running() const { return running_; }
    static bool ManagerRunning(_XDisplay* d);

private:
    pid_t pid_ = -1;
    bool running_ = false;
};

// For each size of PICTAVO_BENCH_SCREENS ("WxH,...", by default 1920x1080 and 3840x2160):
// starts an Xvfb screen of that size in a child process, points DISPLAY (and Qt) at it
// and runs run(size) there. The number of sizes that failed.
int ForEachScreen(const char* name, const std::function<int(const std::string& size)>& run);

}  // namespace benchscreens
