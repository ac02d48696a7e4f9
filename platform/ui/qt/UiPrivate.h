#pragma once
// The Qt side of the UI layer, shared by its own .cpp files (and by the layer's controls,
// menus and test support); program code never includes this header.

#include "platform/graphics/CanvasTarget.h"
#include "platform/graphics/qt/GraphicsQt.h"
#include "platform/ui/Control.h"
#include "platform/ui/Form.h"
#include "platform/ui/Messages.h"

#include <QtCore/QEvent>
#include <QtCore/QPointer>
#include <QtGui/QCursor>
#include <QtGui/QImage>
#include <QtGui/QRegion>

#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

class QApplication;
class QPaintEvent;
class QPainter;
class QWidget;
class TCanvas;

namespace ui_detail {

// ---- events of the layer ----------------------------------------------------------------
inline constexpr int kLayerMessageEvent = QEvent::User + 0x100;  // a posted window message
inline constexpr int kWakeEvent = QEvent::User + 0x101;          // queued thread calls wait
inline constexpr int kReleaseEvent = QEvent::User + 0x102;       // deferred frees may run
inline constexpr int kInvokeEvent = QEvent::User + 0x103;        // a function to run later

class LayerMessageEvent : public QEvent {
public:
    explicit LayerMessageEvent(const TMessage& m) : QEvent(QEvent::Type(kLayerMessageEvent)), Message(m) {}
    TMessage Message;
};

class InvokeEvent : public QEvent {
public:
    explicit InvokeEvent(std::function<void()> f) : QEvent(QEvent::Type(kInvokeEvent)), Function(std::move(f)) {}
    std::function<void()> Function;
};

// Runs f on the GUI thread when events are next handled (posted to the application).
void InvokeLater(std::function<void()> f);

// ---- calls into program code ------------------------------------------------------------
// Call inside a catch block: the exception goes to Application->HandleException; nothing
// escapes.
void HandleCaughtException(TObject* sender) noexcept;

// Marks a component as running one of its handlers: Release and deferred widget deletion
// wait until no handler of it is on the stack.
class HandlerScope {
public:
    explicit HandlerScope(TComponent* c);
    ~HandlerScope();
    HandlerScope(const HandlerScope&) = delete;
    HandlerScope& operator=(const HandlerScope&) = delete;
};
// True while a handler of c, or of a component or control inside it, runs.
bool InHandlerOf(const TComponent* c);
bool AnyHandlerRunning();

// Calls f for component c (events, messages, signals of widgets): marks the handler scope
// and sends exceptions to the application's handler.
template <class F>
void CallProgram(TComponent* c, F&& f) noexcept {
    try {
        HandlerScope scope(c);
        f();
    } catch (...) {
        HandleCaughtException(c);
    }
}

class PaintScope {
public:
    PaintScope();
    ~PaintScope();
};
bool InPaint();

// ---- widgets and handles ----------------------------------------------------------------
QApplication* App();  // null before Application->Initialize
void RequireApplication();  // raises EInvalidOperation before Initialize
// Holds the widgets of controls without a parent, so they never become windows.
QWidget* ParkingWidget();
void RegisterWidget(QWidget* w, TControl* c);
void UnregisterWidget(const QWidget* w);
TControl* ControlOfWidget(const QObject* w);  // exact match
// Deletes now, or once no handler runs (the widget may be inside its own event handler).
// An overlay form's window is kept for the next one instead.
void DisposeWidget(QWidget* w);
// The window of a new overlay form: the kept one, else a new top-level widget.
QWidget* TakeOverlayWindow();
// Lets DisposeWidget keep the form's window for the next overlay.
void MarkOverlayWindow(QWidget* w);
void RegisterHandle(HWND h, TWinControl* c);
void UnregisterHandle(HWND h);
HWND NewHandleToken();
// Liveness of a control across a call into program code.
std::weak_ptr<bool> AliveToken(const TControl* c);

QCursor CursorFor(TCursor cursor);
TShiftState ShiftFromQt(Qt::KeyboardModifiers mods, Qt::MouseButtons buttons);

// ---- painting ---------------------------------------------------------------------------
// The kept image of a painted control (graphic controls, custom controls and forms). Canvas
// draws into it at any time; the paint handler first lets the program repaint what was
// invalidated (clipped to it), then shows the image.
//
// A control that composes its picture in a buffer of its own may skip copying it into the
// kept image on every frame: it marks what it composed as Stale and shows those parts itself
// through Present. The kept image catches up through Refresh only when it is needed: before
// any drawing on or reading from it.
//
// A change of size repaints the whole picture, as everything an owner draws may follow its
// size.
struct PaintSurface : TCanvasTarget {
    PaintSurface(TControl* owner, bool transparent);
    ~PaintSurface() override;

    QImage* BeginDraw() override;
    void EndDraw(const TRect& changed) override;

    // Made on first use: most painted controls never draw on theirs outside their own paint
    // and many are never painted at all.
    TCanvas* Canvas();
    void InvalidateAll();
    // Handles a paint event: paint runs (with Canvas clipped to the invalid part) when
    // something was invalidated, then the image is shown.
    void HandlePaint(QPaintEvent* e, const std::function<void()>& paint);
    // Fills the part being painted (clNone: transparent); the background erase of a paint.
    void Erase(TColor color);
    // The area the running paint composes (empty outside a paint); asking the canvas instead
    // would bring the kept image up to date first.
    QRect PaintBounds() const { return paintRegion_.boundingRect(); }
    // Brings the stale parts of the kept image up to date now, except those in keep (which
    // the owner is about to compose again).
    void SyncStale(const QRegion& keep = QRegion());

    TControl* Owner;
    bool Transparent;
    QImage Image;
    QRegion Invalid;
    bool Painting = false;
    // Parts of Image older than the owner's own picture (only with Present and Refresh).
    QRegion Stale;
    // Draws the owner's picture of region onto the window's painter.
    std::function<void(QPainter& painter, const QRegion& region)> Present;
    // Copies the owner's picture of region into Image.
    std::function<void(QImage& image, const QRegion& region)> Refresh;
    // The owner's paint covers every pixel from its own state alone: between paints the image
    // holds nothing that a paint cannot make again, so it goes once shown, until something
    // asks for the canvas outside a paint.
    bool ReleaseAfterPaint = false;

private:
    // Matches the image to the client size; pixels false leaves an owner with Present
    // without an image until something needs one.
    void EnsureSize(bool pixels);
    // Lets paint compose the invalid part of the image.
    void PaintInvalid(const std::function<void()>& paint);
    void ReleaseShownImage();
    QRegion paintRegion_;
    QSize size_;  // the client size the image stands for, made or not
    bool usedOutsidePaint_ = false;
    std::function<void()> repaint_;  // remakes a released picture
    std::unique_ptr<TCanvas> canvas_;
    int ppi_;  // the screen resolution when the owner was made: its canvas font's
};

// ---- private access to the control classes ----------------------------------------------
struct ControlAccess {
    static void MouseDown(TControl* c, TMouseButton b, TShiftState s, int x, int y, bool dbl);
    static void MouseMove(TControl* c, TShiftState s, int x, int y);
    static void MouseUp(TControl* c, TMouseButton b, TShiftState s, int x, int y, bool inside);
    static void MouseEnter(TControl* c);
    static void MouseLeave(TControl* c);
    // horizontal: a sideways tilt, delta above 0 to the right.
    static bool MouseWheel(TControl* c, TShiftState s, int delta, TPoint screenPos, bool horizontal);
    static bool ContextPopup(TControl* c, TPoint screenPos);
    // The key chains with KeyPreview: true when the key was consumed (set to 0).
    static bool KeyDown(TWinControl* c, Word& key, TShiftState s);
    static bool KeyUp(TWinControl* c, Word& key, TShiftState s);
    static bool KeyPress(TWinControl* c, char& key);
    static bool DialogKey(TWinControl* form, Word key, TShiftState s);
    static void Enter(TWinControl* c);
    static void Exit(TWinControl* c);
    static void Paint(TControl* c, QPaintEvent* e);
    static PaintSurface* Surface(TControl* c);
    // Window events of forms.
    static void FormCloseRequest(TCustomForm* f);
    static void FormActivation(TCustomForm* f, bool active);
    static void FormGeometryChanged(TCustomForm* f);
    static void FormStateChanged(TCustomForm* f);
    // A notice of the window manager about the state of a form's window, before Qt reads it:
    // true when it is older than the state the program asked for since. wmState: a notice of
    // WM_STATE, else of _NET_WM_STATE.
    static bool FormStateNoticeIsStale(TCustomForm* f, bool wmState);
    static std::weak_ptr<bool> Alive(const TControl* c);
    static void SetActiveControl(TCustomForm* f, TWinControl* c);
};

// The widget the key being routed now goes to (null between keys).
QWidget* KeyReceiver();

// Menus install the test for their shortcuts; it runs before a key reaches any control.
using ShortCutHook = std::function<bool(TCustomForm* form, uint16_t shortCut)>;
void SetShortCutHook(ShortCutHook hook);
// Menus install how a control's PopupMenu pops up on a right click (screen position).
using PopupMenuHook = std::function<void(TControl* control, TPopupMenu* menu, TPoint screenPos)>;
void SetPopupMenuHook(PopupMenuHook hook);
void ShowPopupMenu(TControl* control, TPopupMenu* menu, TPoint screenPos);
// OnEnter / OnExit follow Qt's focus changes.
void ConnectFocusTracking(QApplication* app);

// Notifications from the forms to the application and screen.
void FormActivated(TCustomForm* f);
void FormDeactivated(TCustomForm* f);
// Forms in creation order (all that exist).
const std::vector<TCustomForm*>& FormList();

// Releases wait here until their form runs no handler any more.
void QueueRelease(TCustomForm* f);
void ProcessReleases();
// Called when a modal loop of ShowModal starts, with the modal form (test support hooks in).
using ModalLoopHook = std::function<void(TCustomForm* form)>;
void SetModalLoopHook(ModalLoopHook hook);
void RunModalLoopHook(TCustomForm* form);

}  // namespace ui_detail
