#pragma once
// An icon in the desktop's notification area (system tray) with a hint, a popup menu on the
// right click, click events and balloon messages. Without a tray on the desktop
// (IsTrayAvailable false) the component keeps its properties and shows nothing. The tray
// itself is the process's tray host (TrayHost.h).
//
// With MinimizeToTray the icon answers the application's minimise by hiding the main form,
// so that the program leaves the task bar and lives on in the tray; ShowMainForm and
// HideMainForm bring it back and put it away.
//
// A tray may come after the icon was made visible (a panel started after the program, or
// started again): the icon goes into it then, and fires OnTrayCreated. A main form that
// waited iconified for want of a tray goes into the tray with it, as a minimise would have
// put it there. A tray that ends (the panel restarted or crashed) takes the icon with it:
// the main form the icon had put away there waits iconified on the task bar instead, as a
// minimise without a tray leaves it, until the next tray takes it in.

#include "platform/core/Component.h"
#include "platform/ui/Control.h"

#include <cstdint>
#include <memory>

class TBitmap;
class TImageList;
class TPopupMenu;
namespace ui {
class ITraySlot;
}

enum TBalloonFlags { bfNone, bfInfo, bfWarning, bfError };
PICTAVO_ENUM_INFO(TBalloonFlags, "bfNone", "bfInfo", "bfWarning", "bfError")

class TTrayIcon : public TComponent {
    PICTAVO_CLASS(TTrayIcon)
public:
    explicit TTrayIcon(TComponent* AOwner);
    ~TTrayIcon() override;

    // A tray is on the desktop now.
    static bool IsTrayAvailable();

    // Shows the icon (when there is a tray).
    bool Visible() const { return visible_; }
    void SetVisible(bool v);
    // The icon is in the tray now.
    bool Shown() const;
    AnsiString Hint() const { return hint_; }
    void SetHint(const AnsiString& v);
    // The picture (a transparent bitmap keeps its transparent colour out); Icons with
    // IconIndex >= 0 take precedence.
    TBitmap* Icon() const { return icon_.get(); }
    void SetIcon(TBitmap* v);  // copies through Assign
    TImageList* Icons() const { return icons_; }
    void SetIcons(TImageList* v);
    int IconIndex() const { return iconIndex_; }
    void SetIconIndex(int v);
    TPopupMenu* PopupMenu() const { return popupMenu_; }
    void SetPopupMenu(TPopupMenu* v);
    bool MinimizeToTray() const { return minimizeToTray_; }
    void SetMinimizeToTray(bool v) { minimizeToTray_ = v; }

    AnsiString BalloonTitle() const { return balloonTitle_; }
    void SetBalloonTitle(const AnsiString& v) { balloonTitle_ = v; }
    AnsiString BalloonHint() const { return balloonHint_; }
    void SetBalloonHint(const AnsiString& v) { balloonHint_ = v; }
    TBalloonFlags BalloonFlags() const { return balloonFlags_; }
    void SetBalloonFlags(TBalloonFlags v) { balloonFlags_ = v; }
    // Milliseconds.
    int BalloonTimeout() const { return balloonTimeout_; }
    void SetBalloonTimeout(int v) { balloonTimeout_ = v; }
    // Shows BalloonTitle and BalloonHint for BalloonTimeout milliseconds; nothing without
    // a shown icon.
    void ShowBalloonHint();
    // The same with the values given (timeout in seconds).
    void ShowBalloonHint(const AnsiString& Title, const AnsiString& Text, TBalloonFlags Flags, int TimeoutSeconds);
    void HideBalloonHint();
    // A balloon was shown and has neither timed out nor been hidden.
    bool BalloonShowing() const;

    // The task-bar button of the form that owns the icon (else of the main form): hiding
    // it keeps that form's window off the task bar (its skip-taskbar state), showing it
    // puts the window back.
    void HideTaskbarIcon();
    void ShowTaskbarIcon();
    // The application's main form: shown again (the application restored first when it is
    // minimised) and brought to the front; hidden (its Visible off).
    void ShowMainForm();
    void HideMainForm();

    TNotifyEvent OnClick;
    TNotifyEvent OnDblClick;
    TMouseEvent OnMouseUp;
    TNotifyEvent OnBalloonClick;
    // The icon came into a tray that appeared while the icon was wanted.
    TNotifyEvent OnTrayCreated;

    // What a click of the user does (the tray's events, and tests).
    void Clicked(TMouseButton Button);
    void DblClicked();
    void BalloonClicked();
    // The application was minimised (Application->Minimize, after its OnMinimize).
    static void ApplicationMinimized();
    // A tray came up on the desktop (the tray host, and tests).
    static void TrayCreated();
    // The tray of the desktop ended (the tray host, and tests).
    static void TrayDestroyed();

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    void IconChanged(TObject* Sender);
    void Update();
    // Tells that the icon came into a tray it waited for (OnTrayCreated).
    void TrayArrived();
    // Brings the main form it put away out of the tray that ended.
    void TrayLeft();
    std::unique_ptr<ui::ITraySlot> slot_;
    bool visible_ = false;
    bool minimizeToTray_ = false;
    AnsiString hint_;
    std::unique_ptr<TBitmap> icon_;
    TImageList* icons_ = nullptr;
    int iconIndex_ = -1;
    TPopupMenu* popupMenu_ = nullptr;
    AnsiString balloonTitle_;
    AnsiString balloonHint_;
    TBalloonFlags balloonFlags_ = bfNone;
    int balloonTimeout_ = 3000;
    int64_t balloonShownAtMs_ = 0;  // steady clock
    int balloonMs_ = 0;             // 0: no balloon showing
    bool waitingForTray_ = false;   // wanted while there was no tray to hold it
    bool arrivalPending_ = false;   // came into the tray; not told yet
    bool hidMainForm_ = false;      // HideMainForm put the main form away, ShowMainForm not yet back
    bool mainFormWaiting_ = false;  // the main form waits on the task bar for the tray that ended
};
