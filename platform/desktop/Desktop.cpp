#include "platform/desktop/Desktop.h"

#include "platform/desktop/fake/FakeDesktop.h"
#include "platform/desktop/x11/X11Desktop.h"

#include <atomic>
#include <cstdlib>
#include <cstring>

namespace desktop {

namespace {

std::unique_ptr<IDesktop>& Slot() {
    static std::unique_ptr<IDesktop> backend;
    return backend;
}

std::unique_ptr<IDesktop> ChooseBackend() {
    const char* forced = std::getenv("PICTAVO_DESKTOP");
    if (forced && std::strcmp(forced, "fake") == 0) return std::make_unique<FakeDesktop>();
    if (auto x11 = OpenX11Desktop()) return x11;
    return std::make_unique<FakeDesktop>();
}

}  // namespace

IDesktop& Desktop::Current() {
    auto& slot = Slot();
    if (!slot) slot = ChooseBackend();
    return *slot;
}

std::unique_ptr<IDesktop> Desktop::Replace(std::unique_ptr<IDesktop> backend) {
    std::unique_ptr<IDesktop> previous = std::move(Slot());
    Slot() = std::move(backend);
    return previous;
}

void Desktop::Shutdown() { Slot().reset(); }

uint32_t Desktop::NewScreenChangeStamp() {
    static std::atomic<uint32_t> last{0};
    return ++last;
}

}  // namespace desktop
