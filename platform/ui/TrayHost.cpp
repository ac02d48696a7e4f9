#include "platform/ui/TrayHost.h"

#include "platform/ui/FakeTrayHost.h"
#include "platform/ui/qt/QtTrayHost.h"

#include <QtGui/QGuiApplication>

#include <cstdlib>
#include <cstring>

namespace ui {

namespace {

std::unique_ptr<ITrayHost>& Slot() {
    static std::unique_ptr<ITrayHost> host;
    return host;
}

// The offscreen platform has no desktop and so no tray: tests get one made of data.
std::unique_ptr<ITrayHost> ChooseHost() {
    const char* forced = std::getenv("PICTAVO_TRAY");
    if ((forced && std::strcmp(forced, "fake") == 0) || QGuiApplication::platformName() == "offscreen")
        return std::make_unique<FakeTrayHost>();
    return std::make_unique<QtTrayHost>();
}

}  // namespace

ITrayHost& TrayHost::Current() {
    auto& slot = Slot();
    if (!slot) slot = ChooseHost();
    return *slot;
}

std::unique_ptr<ITrayHost> TrayHost::Replace(std::unique_ptr<ITrayHost> host) {
    std::unique_ptr<ITrayHost> previous = std::move(Slot());
    Slot() = std::move(host);
    return previous;
}

}  // namespace ui
