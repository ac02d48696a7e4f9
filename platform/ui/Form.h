#pragma once
// Forms: top-level windows built in code with the design's positions and sizes. Left, Top,
// Width and Height are the outer frame in screen pixels; ClientWidth and ClientHeight the
// area inside it. Create forms with Application->CreateForm or CreateComponent<T>(owner),
// which run OnCreate once the whole constructor ran (after scaling from the designed 96
// pixels per inch when Scaled).

#include "platform/core/AppRegistry.h"
#include "platform/ui/WinControl.h"

#include <functional>

class TMainMenu;
class TRegion;

enum TFormBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };
PICTAVO_ENUM_INFO(TFormBorderStyle, "bsNone", "bsSingle", "bsSizeable", "bsDialog", "bsToolWindow", "bsSizeToolWin")

enum TBorderIcon { biSystemMenu, biMinimize, biMaximize, biHelp };
PICTAVO_ENUM_INFO(TBorderIcon, "biSystemMenu", "biMinimize", "biMaximize", "biHelp")
using TBorderIcons = Set<TBorderIcon, biSystemMenu, biHelp>;
PICTAVO_SET_INFO(TBorderIcons)

enum TFormStyle { fsNormal, fsMDIChild, fsMDIForm, fsStayOnTop };
PICTAVO_ENUM_INFO(TFormStyle, "fsNormal", "fsMDIChild", "fsMDIForm", "fsStayOnTop")

enum TPosition {
    poDesigned, poDefault, poDefaultPosOnly, poDefaultSizeOnly, poScreenCenter, poDesktopCenter, poMainFormCenter,
    poOwnerFormCenter
};
PICTAVO_ENUM_INFO(TPosition, "poDesigned", "poDefault", "poDefaultPosOnly", "poDefaultSizeOnly", "poScreenCenter",
                  "poDesktopCenter", "poMainFormCenter", "poOwnerFormCenter")

enum TWindowState { wsNormal, wsMinimized, wsMaximized };
PICTAVO_ENUM_INFO(TWindowState, "wsNormal", "wsMinimized", "wsMaximized")

enum TCloseAction { caNone, caHide, caFree, caMinimize };
PICTAVO_ENUM_INFO(TCloseAction, "caNone", "caHide", "caFree", "caMinimize")

// The window a form is kept above and grouped with (its transient-for window).
enum TOwnerWindow { owNone, owMainForm, owApplication };

using TModalResult = int;
// clang-format off
inline constexpr TModalResult mrNone = 0, mrOk = 1, mrCancel = 2, mrAbort = 3, mrRetry = 4, mrIgnore = 5;
inline constexpr TModalResult mrYes = 6, mrNo = 7, mrClose = 8, mrHelp = 9, mrTryAgain = 10;
inline constexpr TModalResult mrContinue = 11, mrAll = 12, mrNoToAll = 13, mrYesToAll = 14;
// clang-format on

// Tag of the constructor of screen overlays.
struct TOverlayWindow {};

// A component on the form's message road (a form hook): FormMessageBefore sees each message
// ahead of the form's own handling and may take it (true: neither the form nor the hooks'
// FormMessageAfter see it); FormMessageAfter sees it behind, with the form's result. The
// hooks also get WM_DESTROY when the form's window goes, while the form is being freed.
class TFormMessageHook {
public:
    virtual bool FormMessageBefore(TMessage& Message) = 0;
    virtual void FormMessageAfter(TMessage& Message) = 0;

protected:
    ~TFormMessageHook() = default;
};

using TCloseEvent = TClosure<void(TObject* Sender, TCloseAction& Action)>;
using TCloseQueryEvent = TClosure<void(TObject* Sender, bool& CanClose)>;

class TCustomForm : public TWinControl {
    PICTAVO_CLASS(TCustomForm)
public:
    explicit TCustomForm(TComponent* AOwner);
    // A screen overlay: an override-redirect window without frame or border icons, above
    // the others. Its window outlives the form and serves the next overlay, as a fresh
    // full-screen window costs its whole first frame in new memory on both ends of the X
    // connection.
    TCustomForm(TComponent* AOwner, TOverlayWindow);
    ~TCustomForm() override;
    void AfterConstruction() override;   // scaling, then OnCreate
    void BeforeDestruction() override;   // OnDestroy (Free only)

    // The X11 window id; asking for it creates the (unmapped) window.
    HWND Handle() const override;
    bool HandleAllocated() const override;

    int ClientWidth() const override;
    int ClientHeight() const override;
    TPoint ClientOrigin() const override;
    void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;

    TFormBorderStyle BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(TFormBorderStyle v);
    TBorderIcons BorderIcons() const { return borderIcons_; }
    void SetBorderIcons(TBorderIcons v);
    // Switchable while shown; the window and its Handle stay the same.
    TFormStyle FormStyle() const { return formStyle_; }
    void SetFormStyle(TFormStyle v);
    TPosition Position() const { return position_; }
    void SetPosition(TPosition v) { position_ = v; }
    TWindowState WindowState() const;
    void SetWindowState(TWindowState v);
    bool KeyPreview() const { return keyPreview_; }
    void SetKeyPreview(bool v) { keyPreview_ = v; }
    bool AlphaBlend() const { return alphaBlend_; }
    void SetAlphaBlend(bool v);
    int AlphaBlendValue() const { return alphaBlendValue_; }
    void SetAlphaBlendValue(int v);
    bool Scaled() const { return scaled_; }
    void SetScaled(bool v) { scaled_ = v; }
    // The pixels per inch the form's positions, sizes and fonts are given in.
    int PixelsPerInch() const { return pixelsPerInch_; }
    void SetPixelsPerInch(int v) { pixelsPerInch_ = v; }
    void ScaleBy(int M, int D) { ChangeScale(M, D); }
    void ChangeScale(int M, int D) override;

    // Kept above the main form or the application window; applies from the next show.
    TOwnerWindow OwnerWindow() const { return ownerWindow_; }
    void SetOwnerWindow(TOwnerWindow v) { ownerWindow_ = v; }
    // A window the window manager never sees (no frame, no focus of its own); set it
    // before the window is created, later changes are ignored.
    bool OverrideRedirect() const { return overrideRedirect_; }
    void SetOverrideRedirect(bool v);
    // Kept off the desktop's task bar, and off its pager: the window manager is asked now
    // (when the window exists) and again at every show.
    bool SkipTaskbar() const { return skipTaskbar_; }
    void SetSkipTaskbar(bool v);
    bool SkipPager() const { return skipPager_; }
    void SetSkipPager(bool v);
    // A window that never takes the input focus (WS_EX_NOACTIVATE): clicks reach its
    // controls while the keyboard stays with the window that had it, showing and raising it
    // leave the active window alone, and it is kept off the task bar as such a window is.
    // Switchable on the existing window.
    bool NoActivate() const { return noActivate_; }
    void SetNoActivate(bool v);
    // The window's role (WM_WINDOW_ROLE) is the form's Name, so that outside programs find
    // the form; the class of every window (WM_CLASS) is the program's.
    void SetName(const AnsiString& NewName) override;

    TCanvas* Canvas() const;
    void Invalidate() override;

    // The window's shape (the X shape extension): only the region's pixels, in client
    // coordinates, show and take the pointer; clicks elsewhere reach the windows below.
    // The form keeps its own copy; null gives the whole window back.
    void SetWindowRgn(const TRegion* region);
    bool HasWindowRgn() const { return windowRgn_ != nullptr; }

    // The menu bar above the client area (attaching keeps the client size; MainMenu.cpp).
    TMainMenu* Menu() const { return menu_; }
    void SetMenu(TMainMenu* v);
    // Height of that bar: the client area starts this far below the window's top.
    int MenuHeight() const { return menuHeight_; }

    bool Active() const;
    TWinControl* ActiveControl() const;
    // Whether the widget with the focus takes this key for itself before the window's own
    // commands do: a text field takes its editing keys (Ctrl+Z undoes its typing there).
    bool FocusTakesKey(Word Key, TShiftState Shift) const;
    void SetActiveControl(TWinControl* control);
    void SetFocus() override;
    void BringToFront() override;

    // Runs its own loop until ModalResult is set and the close is agreed (OnCloseQuery,
    // OnClose), or the application terminates (mrCancel). Raises EInvalidOperation for a
    // visible or disabled form.
    TModalResult ShowModal();
    TModalResult ModalResult() const { return modalResult_; }
    void SetModalResult(TModalResult v) { modalResult_ = v; }
    bool Modal() const { return modal_; }
    // A dialog whose typed input the end of the session must not drop answers true while it
    // holds some: an end that cannot wait keeps it first (platform/ui/Session.h).
    std::function<bool()> HoldsTypedInput;
    // In a modal loop: ModalResult becomes mrCancel. Otherwise OnCloseQuery, OnClose, then
    // the action: the main form terminates the application.
    void Close();
    virtual bool CloseQuery();
    // Frees the form once no handler of it is running any more.
    void Release();

    // The system's placement record (screen pixels of the outer frame).
    bool GetWindowPlacement(TWindowPlacementData& wp) const;
    bool SetWindowPlacement(const TWindowPlacementData& wp);

    // Hooks run newest first, before and after Dispatch.
    void WndProc(TMessage& Message) override;
    void DefaultHandler(TMessage& Message) override;
    void AddMessageHook(TFormMessageHook* hook);
    void RemoveMessageHook(TFormMessageHook* hook);

    TNotifyEvent OnCreate;
    TNotifyEvent OnDestroy;
    TNotifyEvent OnShow;
    TNotifyEvent OnHide;
    TNotifyEvent OnActivate;
    TNotifyEvent OnDeactivate;
    TCloseEvent OnClose;
    TCloseQueryEvent OnCloseQuery;
    TNotifyEvent OnPaint;

protected:
    virtual void DoCreate();
    virtual void DoDestroy();
    virtual void DoShow();
    virtual void DoHide();
    virtual void DoClose(TCloseAction& Action);
    virtual void Activate();
    virtual void Deactivate();
    // Paints with Canvas clipped to the invalid part; the base fires OnPaint.
    virtual void Paint();

    void VisibleChanged() override;
    void TextChanged() override;
    void ColorChanged() override;
    void UpdateWidgetGeometry() override;
    void SetClientSize(int AWidth, int AHeight) override;
    void ConstrainedResize(int& AWidth, int& AHeight) override;

private:
    friend struct ui_detail::ControlAccess;
    friend struct FormWindow;
    friend struct FormWindowAccess;
    friend class TWinControl;
    friend class TMainMenu;
    TCustomForm(TComponent* AOwner, bool overlay);
    void SetMenuHeight(int h);
    void ShowWindow();
    void GuessFrameBeforeMap();
    void HideWindow();
    void ApplyPosition();
    void CloseModal();

    TFormBorderStyle borderStyle_ = bsSizeable;
    TBorderIcons borderIcons_ = TBorderIcons{biSystemMenu, biMinimize, biMaximize};
    TFormStyle formStyle_ = fsNormal;
    TPosition position_ = poDefaultPosOnly;
    TWindowState windowState_ = wsNormal;
    bool keyPreview_ = false;
    bool alphaBlend_ = false;
    int alphaBlendValue_ = 255;
    bool scaled_ = true;
    int pixelsPerInch_ = 96;
    TOwnerWindow ownerWindow_ = owNone;
    bool overrideRedirect_ = false;
    bool skipTaskbar_ = false;
    bool skipPager_ = false;
    bool noActivate_ = false;
    TModalResult modalResult_ = mrNone;
    bool modal_ = false;
    TWinControl* activeControl_ = nullptr;
    TMainMenu* menu_ = nullptr;
    int menuHeight_ = 0;
    std::unique_ptr<ui_detail::PaintSurface> surface_;
    std::unique_ptr<struct FormWindow> window_;
    std::unique_ptr<TRegion> windowRgn_;
    std::vector<TFormMessageHook*> messageHooks_;
};

class TForm : public TCustomForm {
    PICTAVO_CLASS(TForm)
public:
    explicit TForm(TComponent* AOwner);
    TForm(TComponent* AOwner, TOverlayWindow);
};
