#pragma once
// TacAppBar: a non-visual component that turns the form that owns it into an application
// bar. The form docks to the left, top, right or bottom edge of a chosen monitor
// (reserving that strip through the shell's application-bar interface,
// platform/ui/ShellAppBar.h) or floats; the user changes the placement by dragging the form,
// while the component proposes an edge from the pointer and commits it when the drag ends.
// A docked bar can auto-hide: it recesses into a 6-pixel strip at its edge when the pointer
// has been away for a while and comes back when the pointer rests on the strip, with
// optional delays, sliding and an opacity for each state. It steps back behind full-screen
// programs and can save and load its state (RegistrySaver).
//
// On X11 a docked bar is a dock window (the window manager keeps it above, undecorated,
// and honours its strut) and a floating one a normal or utility window; the type changes
// when a placement is committed, since a window changes type only by being withdrawn and
// mapped again. Monitors are the layer's list (Screen->Monitors), ids their indexes.
// Rectangles are screen pixels of the form's outer frame. GUI thread only.

#include "capturectl/AcAppBarRegistrySaver.h"
#include "capturectl/AcAppBarSettings.h"
#include "platform/core/Sets.h"
#include "platform/ui/AcFormHook.h"

#include <cstdint>
#include <functional>
#include <memory>

enum TacAppBarPlacement : uint8_t { bpLeft, bpTop, bpRight, bpBottom, bpFloat };
PICTAVO_ENUM_INFO(TacAppBarPlacement, "bpLeft", "bpTop", "bpRight", "bpBottom", "bpFloat")
// Inside the component: no placement (unregistered, or no drag proposal).
inline constexpr TacAppBarPlacement kNoPlacement = TacAppBarPlacement(255);
using TacAppBarEdges = Set<TacAppBarPlacement, bpLeft, bpFloat>;
enum TacAppBarShowBehavior { sbOnFloat, sbShowAlways, sbHideAlways };
PICTAVO_ENUM_INFO(TacAppBarShowBehavior, "sbOnFloat", "sbShowAlways", "sbHideAlways")

using TacAppBarPlacementEvent = TClosure<void(TObject* Sender, TacAppBarPlacement Placement)>;
using TacAppBarDockingEvent = TClosure<void(TObject* Sender, TacAppBarPlacement& Placement)>;
using TacAppBarBoolEvent = TClosure<void(TObject* Sender, bool Value)>;
using TacAppBarAllowEvent = TClosure<void(TObject* Sender, bool& AllowOperation)>;

// The messages of the component: the shell's notices, and the reservation of the strip
// after the window was shown or hidden.
inline constexpr UINT kAppBarCallbackMessage = 14947;
inline constexpr UINT kAppBarReserveMessage = 14953;

class TacAppBar : public TacCustomAppHookComponent {
    PICTAVO_CLASS(TacAppBar)
public:
    explicit TacAppBar(TComponent* AOwner);
    ~TacAppBar() override;
    void Loaded() override;

    // ---- placement --------------------------------------------------------------------
    // The drag's proposal while a drag runs, else the current placement.
    TacAppBarPlacement Placement() const { return proposal_ != kNoPlacement ? proposal_ : placement_; }
    TacAppBarPlacement GetPlacement() const { return Placement(); }
    void SetPlacement(TacAppBarPlacement p);
    void SetPlacementAndMonitorId(TacAppBarPlacement p, int monitor);
    TacAppBarEdges AllowedEdges{bpLeft, bpTop, bpRight, bpBottom, bpFloat};
    TacAppBarPlacement LastDockingPlace = bpTop;
    int LastMonitorId = -1;
    int GetCurrentMonitorId();
    void SetCurrentMonitorId(int id);
    int CurrentMonitorId() { return GetCurrentMonitorId(); }

    TacAppBarDocking* Docking() const { return docking_.get(); }
    TacAppBarFloatRestrictions* FloatRestrictions() const { return floatRestrictions_.get(); }
    TacAppBarSizing* Sizing() const { return sizing_.get(); }
    TacAppBarSliding* Sliding() const { return sliding_.get(); }
    TacAppBarRegistrySaver* RegistrySaver() const { return saver_.get(); }

    TacAppBarShowBehavior TaskIcon() const { return taskIcon_; }
    void SetTaskIcon(TacAppBarShowBehavior v);
    TacAppBarShowBehavior TitleBar() const { return titleBar_; }
    void SetTitleBar(TacAppBarShowBehavior v);
    bool DontTouchTaskIcon = false;
    bool CenterNotStretch = false;
    bool RememberDockSize = true;
    bool RememberDockOffset = true;
    bool DontSlideOnTaskBarWhenAutoHide = false;

    // Called by the owner once its window is sized: the window's rectangle becomes the
    // floating one and its size the docked one, and the end-of-move logic runs once.
    void FormIsReadyAndInitialized();
    virtual void UpdateBar();
    void GetProposedRect(TacAppBarPlacement p, TRect& R);
    void GetNonStretchedRect(TRect& R);
    void CenterNonStretched();
    void SaveNonStretchedPosition(const TRect& R);
    // The floating rectangle is kept whole on the desktop (WholeOnDesktop) by these setters,
    // at the end of a drag and when the bar floats; a floating window moves with it.
    void SetFloatRect(const TRect& R);
    TRect GetFloatRect() const { return floatRect_; }
    // A value of 0 or more sets the floating (and drag) rectangle's width or height.
    void SetFloatRectNewSize(int width, int height);
    void SetFloatRectTopLeft(const TRect& R);
    // r itself when the monitors' work areas cover it; else r moved, at its size, into the
    // work area of the monitor that holds most of it.
    TRect WholeOnDesktop(const TRect& r) const;
    int TrimMonitorId(int id) const;
    // The first monitor whose bounds, edges included, hold the point; -1 for none.
    int GetMonitorIdContainingPoint(const TPoint& p) const;
    void MultiMonGetWorkArea(TRect& R);
    void MultiMonGetScreen(TRect& R);
    int ScreenLeft();
    int ScreenTop();
    int ScreenRight();
    int ScreenBottom();
    int ScreenWidth() { return ScreenRight() - ScreenLeft(); }
    int ScreenHeight() { return ScreenBottom() - ScreenTop(); }
    TacAppBarPlacement CalculatePreferredDockingEdge(const TPoint& p, int& monitor);
    static int mymin(int a, int b) { return a < b ? a : b; }
    static int mymax(int a, int b) { return a > b ? a : b; }
    void ChangeWindowStyle(bool dragging, TacAppBarPlacement p);
    void UpdateTaskIcon();
    void SetWindowRect(const TRect& R);
    // GetMessagePos, with full coordinates.
    TPoint GetMessagePosition() const { return MessagePos(); }
    void RegisterAppBar();
    void UnregisterAppBar();
    bool Registered() const { return registered_; }
    uintptr_t AppBarMessage(UINT message, UINT edge, TRect* rect, bool useRect, LPARAM lParam);
    uintptr_t AppBarMessage1(UINT message) { return AppBarMessage(message, 4, nullptr, false, 0); }
    uintptr_t AppBarMessage2(UINT message, UINT edge) { return AppBarMessage(message, edge, nullptr, false, 0); }
    uintptr_t AppBarMessage3(UINT message, UINT edge, LPARAM lParam) {
        return AppBarMessage(message, edge, nullptr, false, lParam);
    }
    uintptr_t AppBarMessage4(UINT message, UINT edge, TRect& rect);
    uintptr_t AppBarMessage5Undock();
    void FixupFormIfOffScreen();
    void PrepareForManualPlacementChange();
    void PostManualPlacementChange();
    void UnDockAppbarForMinimization();
    void ReDockAppbarAfterRestoreFromMinimization();
    void SwitchStayOnTopsBackOn();

    // ---- auto-hide, transparency ------------------------------------------------------
    bool AutoHide() const { return autoHide_; }
    void SetAutoHide(bool v);
    bool AutoShowHidden = true;
    bool AutoHideVisible() const { return autoHideVisible_; }
    bool StayOpen() const { return stayOpen_; }
    void SetStayOpen(bool v) { stayOpen_ = v; }
    // Read only when the monitor timer (re)starts.
    int MonitorTimerInterval() const { return monitorTimerInterval_; }
    void SetMonitorTimerInterval(int v) { monitorTimerInterval_ = v; }
    uint16_t AppearDelay = 0;
    uint16_t HideDelay = 300;
    int Transparency_Visible = 255;
    int Transparency_Hidden = 255;
    bool TransparencyManage = false;
    bool WorryAboutFullScreenApps = true;
    bool IsFullScreenAppOpen() const { return fullScreenAppOpen_; }
    bool IsSliding() const { return showHideRunning_; }
    uint16_t NonHiddenHeight() const;
    uint16_t NonHiddenWidth() const;

    void UpdateTimer();
    void CheckIfWindowHidesAppears();
    bool CanHideUnhide() const;
    void DoShowHiddenAppBar(bool show, bool atOnce);
    bool AdjustLocationForAutoHide(bool show, TRect& R);
    void SlideWindow(const TRect& R);
    bool IsMouseOverAppBar() const;
    void ForceTransparency(int opacity);
    void ReAssertTransparency();
    void SetBackLastHideTime(int ms);
    // How SlideWindow waits between its steps (tests give their own).
    using TSleepProc = std::function<void(unsigned ms)>;
    void SetSleepProc(TSleepProc proc);

    // ---- persistence (called by the saver) --------------------------------------------
    void DoSaveToRegistry(TRegistry& reg);
    void DoLoadFromRegistry(TRegistry& reg);
    void DoSaveToIniFile(TIniFile& ini, const AnsiString& section);
    void DoLoadFromIniFile(TIniFile& ini, const AnsiString& section);

    // ---- events -----------------------------------------------------------------------
    TNotifyEvent OnActivate, OnDeactivate, OnClick, OnDblClick, OnExitSizeMove, OnOtherAppBarPosChanged,
        OnUnableToAutoHide;
    TacAppBarPlacementEvent OnDocked, OnDockMove;
    TacAppBarDockingEvent OnDocking;
    TacAppBarBoolEvent OnFullScreenApp, OnWindowArrange;
    TacAppBarAllowEvent OnHiding, OnUnhiding;
    TNotifyEvent OnDoneHiding, OnDoneUnhiding;

    // Where the saver's values go (a registry key or an ini file's section).
    class ValueStore;

protected:
    bool MessageBefore(TMessage& Message) override;
    void MessageAfter(TMessage& Message) override;
    void WndProc(TMessage& Message) override;
    bool AppMessageBefore(TMessage& Message) override;

private:
    friend class TacAppBarDocking;
    friend class TacAppBarFloatRestrictions;
    bool Docked() const { return placement_ <= bpBottom; }
    bool Designing() const { return ComponentState().Contains(csDesigning); }
    int FormMonitorId() const;
    TRect MonitorBounds(int id) const;
    TRect MonitorWorkArea(int id) const;
    // The edge the drag proposes for the pointer at p (and the monitor it moves to, -1
    // for none).
    TacAppBarPlacement EdgeForPoint(const TPoint& p, int& monitor);
    LRESULT HitTest(const TPoint& p, LRESULT answer);
    void AutoHideHitTest(const TPoint& p, LRESULT& answer);
    // The pointer on the form's rectangle (edges included) and outside both corner zones
    // of the current monitor's work area, where a recessed bar does not appear.
    bool RevealsRecessedBar(const TPoint& p);
    bool ChildControlAt(const TPoint& p) const;
    void OnMoving(TRect& R);
    void OnSizing(WPARAM edge, TRect& R);
    void OnMinMaxInfo(MINMAXINFO& info);
    void ExitSizeMove();
    void OnShellNotice(WPARAM notice, LPARAM lParam);
    void MoveLastVisibleUp();
    void KeepFloatRectWhole();
    const char* FloatingType() const;
    void ApplyWindowType();
    void SaveTo(ValueStore& store);
    void LoadFrom(ValueStore& store);

    TacAppBarPlacement placement_ = bpFloat;
    TacAppBarPlacement placementBeforeMinimization_ = bpFloat;
    TacAppBarPlacement proposal_ = kNoPlacement;
    int proposedMonitor_ = -1;
    int currentMonitorId_ = -1;
    TRect floatRect_;
    TRect dragRect_;
    bool registered_ = false;
    bool formReady_ = false;
    bool keepVisible_ = false;
    bool applyOnCaptureRelease_ = false;
    bool fixupAllowed_ = true;
    TacAppBarShowBehavior taskIcon_ = sbOnFloat;
    TacAppBarShowBehavior titleBar_ = sbOnFloat;
    const char* windowType_ = nullptr;   // the window's type now; null: the floating one
    const char* pendingType_ = nullptr;  // the type the committed placement asks for
    std::unique_ptr<TacAppBarDocking> docking_;
    std::unique_ptr<TacAppBarFloatRestrictions> floatRestrictions_;
    std::unique_ptr<TacAppBarSizing> sizing_;
    std::unique_ptr<TacAppBarSliding> sliding_;
    std::unique_ptr<TacAppBarRegistrySaver> saver_;

    bool autoHide_ = false;
    bool autoHideVisible_ = true;
    bool stayOpen_ = false;
    int monitorTimerInterval_ = 500;
    bool fullScreenAppOpen_ = false;
    uint32_t lastVisibleTick_ = 0;
    uint32_t appearStartTick_ = 0;
    uint16_t shownWidth_ = 32, shownHeight_ = 32;
    bool showHideRunning_ = false;
    bool slideInProgress_ = false;
    TSleepProc sleep_;
};
