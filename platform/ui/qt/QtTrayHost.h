#pragma once
// The desktop's tray through Qt (QtTrayHost.cpp).

#include "platform/ui/TrayHost.h"

namespace ui {

class QtTrayHost : public ITrayHost {
public:
    ~QtTrayHost() override;
    const char* BackendName() const override { return "qt"; }
    bool Available() override;
    std::unique_ptr<ITraySlot> CreateSlot(TTrayIcon* icon) override;

private:
    // Watches for trays that come later and for the tray that ends, once the application
    // exists.
    void Watch();
    bool watching_ = false;
};

}  // namespace ui
