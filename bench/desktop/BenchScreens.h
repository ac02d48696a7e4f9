#pragma once
// What the screen-grab benchmarks share: the bare XShmGetImage baseline and Xvfb screens of
// the sizes asked for, one child process per screen.

#include <functional>
#include <memory>
#include <string>

namespace benchscreens {

double Seconds(const std::function<void()>& f);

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

// For each size of PICTAVO_BENCH_SCREENS ("WxH,...", by default 1920x1080 and 3840x2160):
// starts an Xvfb screen of that size in a child process, points DISPLAY (and Qt) at it
// and runs run(size) there. The number of sizes that failed.
int ForEachScreen(const char* name, const std::function<int(const std::string& size)>& run);

}  // namespace benchscreens
