#pragma once
// A tray made of data, for tests without a desktop: it takes every icon while it is
// available and records what each shows (picture, hint, menu, visibility) and its
// balloons; the test plays the user's clicks on it.

#include "platform/ui/TrayHost.h"

#include <memory>
#include <vector>

class TImageList;
class TPopupMenu;

namespace ui {

struct FakeTrayBalloon {
    AnsiString Title;
    AnsiString Text;
    TBalloonFlags Flags = bfNone;
    int TimeoutMs = 0;
    bool Hidden = false;  // taken away before its time-out
};

struct FakeTrayEntry {
    const TTrayIcon* Icon = nullptr;
    bool Shown = false;
    int ShowCount = 0;  // times it came into the tray
    TImageList* Icons = nullptr;
    int IconIndex = -1;
    AnsiString Hint;
    TPopupMenu* Menu = nullptr;
    std::vector<FakeTrayBalloon> Balloons;
};

class FakeTrayHost : public ITrayHost {
public:
    FakeTrayHost();
    ~FakeTrayHost() override;

    // A tray is on the desktop (the default) or not. A tray that comes takes the icons that
    // wait for one (TTrayIcon::TrayCreated), one that goes leaves them waiting
    // (TTrayIcon::TrayDestroyed), when this is the process's host.
    void SetAvailable(bool v);
    // What the icon's slot holds; null before the icon first showed.
    const FakeTrayEntry* Entry(const TTrayIcon* icon) const;
    // The user's clicks on a shown icon; false when it is not in the tray.
    bool Click(TTrayIcon* icon, TMouseButton button = mbLeft);
    // Its first click, then the double-click.
    bool DoubleClick(TTrayIcon* icon);

    const char* BackendName() const override { return "fake"; }
    bool Available() override;
    std::unique_ptr<ITraySlot> CreateSlot(TTrayIcon* icon) override;

    struct Records;

private:
    // Shared with the slots, which may outlive the host in a test that replaces it.
    std::shared_ptr<Records> records_;
};

}  // namespace ui
