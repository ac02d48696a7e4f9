#pragma once
// The desktop's notification area (system tray) that tray icons show in. The process has
// one host: Qt's tray (an XEmbed tray on the X server, or a StatusNotifier host on the
// session bus) on a desktop; a fake one that records what it is asked to show under the
// offscreen platform (tests) or with PICTAVO_TRAY=fake. Tests replace it or inspect the
// fake through ui::FakeTrayHost (FakeTrayHost.h). GUI thread only.
//
// A host gives each icon a slot. The slot shows the icon's picture, hint and menu while it
// is shown, shows and hides its balloon, and reports the user's clicks to the icon
// (TTrayIcon::Clicked, DblClicked, BalloonClicked); a double-click reports its first click
// first, as the tray does.

#include "platform/core/AnsiString.h"
#include "platform/ui/TrayIcon.h"

#include <memory>

namespace ui {

class ITraySlot {
public:
    virtual ~ITraySlot() = default;
    // Shows the icon with what it holds now (picture, hint, menu), or updates a shown one.
    virtual void Show() = 0;
    virtual void Hide() = 0;
    // The icon is in the tray.
    virtual bool Shown() const = 0;
    virtual void ShowMessage(const AnsiString& title, const AnsiString& text, TBalloonFlags flags, int timeoutMs) = 0;
    virtual void HideMessage() = 0;
};

class ITrayHost {
public:
    virtual ~ITrayHost() = default;
    virtual const char* BackendName() const = 0;  // "qt" or "fake"
    // A tray is on the desktop now.
    virtual bool Available() = 0;
    // The icon's slot; it lives no longer than the icon.
    virtual std::unique_ptr<ITraySlot> CreateSlot(TTrayIcon* icon) = 0;
};

struct TrayHost {
    // The host of the process, chosen on first use.
    static ITrayHost& Current();
    // Replaces the host (tests; create icons after it); null makes the next Current()
    // choose again. Returns the previous one.
    static std::unique_ptr<ITrayHost> Replace(std::unique_ptr<ITrayHost> host);
};

}  // namespace ui
