#pragma once
// The desktop's tray through Qt (QtTrayHost.cpp).

#include "platform/ui/TrayHost.h"

namespace ui {

class QtTrayHost : public ITrayHost {
public:
    const char* BackendName() const override { return "qt"; }
    bool Available() override;
    std::unique_ptr<ITraySlot> CreateSlot(TTrayIcon* icon) override;
};

}  // namespace ui
