// Bookkeeping of the layer: which widget belongs to which control, window handles, the
// stack of running handlers, deferred frees and widget deletions.
#include "platform/ui/qt/UiState.h"

#include "platform/ui/Application.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QVariant>
#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <optional>

namespace ui_detail {

UiState& State() {
    static UiState state;
    return state;
}

QApplication* App() { return State().app; }

void RequireApplication() {
    if (!State().app) throw EInvalidOperation("The application is not initialised (Application->Initialize)");
}

namespace {

QWidget* NewHolder() {
    auto* w = new QWidget(nullptr);
    w->setObjectName("pictavo-parking");
    // Widgets made here are born with the font a new control gives them, so setting it
    // changes nothing that inner widgets (a spin box's edit) must lay out again.
    TFont font;
    PrepareControlFont(font);
    w->setFont(ControlQFont(font));
    return w;
}

}  // namespace

QWidget* ParkingWidget() {
    UiState& s = State();
    if (!s.parking) {
        RequireApplication();
        s.parking = NewHolder();
        QObject::connect(s.parking, &QObject::destroyed, [] {
            auto nurseries = std::move(State().nurseries);
            State().nurseries.clear();
            for (QWidget* n : nurseries) delete n;
        });
    }
    return s.parking;
}

// Qt walks the whole focus chain of the window a widget leaves, so each control placed
// out of one holder for all would cost a walk over every widget still waiting there.
QWidget* NurseryWidget() {
    constexpr qsizetype kWaiting = 16;
    ParkingWidget();  // the nurseries go with it
    UiState& s = State();
    for (QWidget* n : s.nurseries)
        if (n->children().size() < kWaiting) return n;
    s.nurseries.push_back(NewHolder());
    return s.nurseries.back();
}

void PrepareControlFont(TFont& font) {
    const int size = font.Size();
    font.SetPixelsPerInch(96);
    font.SetSize(size);
}

QFont ControlQFont(const TFont& f) {
    struct Key {
        AnsiString name;
        int height, ppi, style, pitch, quality;
        bool operator==(const Key&) const = default;
    };
    static std::optional<Key> lastKey;
    static QFont last;
    Key key{f.Name(), f.Height(), f.PixelsPerInch(), int(f.Style().ToInt()), int(f.Pitch()), int(f.Quality())};
    if (lastKey && *lastKey == key) return last;
    last = ToQFont(f);
    lastKey = std::move(key);
    return last;
}

void RegisterWidget(QWidget* w, TControl* c) { State().widgets[w] = c; }
void UnregisterWidget(const QWidget* w) { State().widgets.erase(w); }

TControl* ControlOfWidget(const QObject* w) {
    const auto& map = State().widgets;
    auto it = map.find(w);
    return it == map.end() ? nullptr : it->second;
}

namespace {

constexpr char kOverlayWindowProperty[] = "pictavoOverlayWindow";

// Kept when it is an overlay's created window that still has the flags every overlay
// starts with, with nothing left inside (the form's controls went before it), and none
// is kept yet.
bool KeepOverlayWindow(QWidget* w) {
    UiState& s = State();
    const QVariant flags = w->property(kOverlayWindowProperty);
    if (s.keptOverlay || !flags.isValid() || flags.toInt() != int(w->windowFlags()) || !w->isWindow() ||
        !w->testAttribute(Qt::WA_WState_Created) || !w->findChildren<QWidget*>(Qt::FindDirectChildrenOnly).isEmpty())
        return false;
    w->hide();
    s.keptOverlay = w;
    return true;
}

}  // namespace

QWidget* TakeOverlayWindow() {
    UiState& s = State();
    QWidget* w = s.keptOverlay;
    s.keptOverlay = nullptr;
    if (!w) return new QWidget(nullptr, Qt::Window);
    // What the last form set that a new one need not set again.
    w->unsetCursor();
    w->setWindowTitle(QString());
    w->setMinimumSize(0, 0);
    w->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    return w;
}

void MarkOverlayWindow(QWidget* w) { w->setProperty(kOverlayWindowProperty, int(w->windowFlags())); }

void DeleteKeptOverlay() {
    UiState& s = State();
    delete s.keptOverlay.data();
    s.keptOverlay = nullptr;
}

void DisposeWidget(QWidget* w) {
    if (!w) return;
    if (KeepOverlayWindow(w)) return;
    UiState& s = State();
    if (s.handlerStack.empty() && s.paintDepth == 0) {
        delete w;
        return;
    }
    // Qt code of this widget may still be on the stack: hide it now, delete it later.
    w->hide();
    if (w->parentWidget() != s.parking && s.parking) w->setParent(s.parking);
    s.doomedWidgets.emplace_back(w);
}

void DeleteDoomedWidgets() {
    UiState& s = State();
    if (!s.handlerStack.empty() || s.paintDepth != 0) return;
    auto doomed = std::move(s.doomedWidgets);
    s.doomedWidgets.clear();
    for (auto& p : doomed) delete p.data();
}

void RegisterHandle(HWND h, TWinControl* c) { State().handles[h] = c; }
void UnregisterHandle(HWND h) { State().handles.erase(h); }

HWND NewHandleToken() {
    // X resource ids use 29 bits: tokens with the top bit set never name a real window.
    static uint32_t next = 0;
    return HWND(0x80000000u | ++next);
}

// ---- handler stack ----------------------------------------------------------------------

HandlerScope::HandlerScope(TComponent* c) { State().handlerStack.push_back(c); }

HandlerScope::~HandlerScope() {
    UiState& s = State();
    s.handlerStack.pop_back();
    if (s.handlerStack.empty() && s.paintDepth == 0) {
        if (!s.doomedWidgets.empty()) DeleteDoomedWidgets();
        if (!s.pendingReleases.empty()) PostReleaseCheck();
    }
}

namespace {

// c, or anything c contains (owned components, child controls).
bool Contains(const TComponent* c, const TComponent* inner) {
    for (const TComponent* o = inner; o; o = o->Owner())
        if (o == c) return true;
    if (auto* ctl = dynamic_cast<const TControl*>(inner))
        for (const TControl* p = ctl; p; p = p->Parent())
            if (p == c) return true;
    return false;
}

}  // namespace

bool InHandlerOf(const TComponent* c) {
    for (const TComponent* h : State().handlerStack)
        if (Contains(c, h)) return true;
    return false;
}

bool AnyHandlerRunning() { return !State().handlerStack.empty(); }

PaintScope::PaintScope() { ++State().paintDepth; }
PaintScope::~PaintScope() { --State().paintDepth; }
bool InPaint() { return State().paintDepth > 0; }

void HandleCaughtException(TObject* sender) noexcept {
    try {
        if (Application) Application->HandleException(sender);
    } catch (...) {
        // The handler itself failed: nothing is left to tell; the loop must go on.
        std::fputs("pictavo: an exception escaped the exception handler\n", stderr);
    }
}

// ---- releases ---------------------------------------------------------------------------

void QueueRelease(TCustomForm* f) {
    UiState& s = State();
    if (std::find(s.pendingReleases.begin(), s.pendingReleases.end(), f) == s.pendingReleases.end())
        s.pendingReleases.push_back(f);
    PostReleaseCheck();
}

void PostReleaseCheck() {
    UiState& s = State();
    if (s.releaseCheckPosted || !s.wake) return;
    s.releaseCheckPosted = true;
    QCoreApplication::postEvent(s.wake, new QEvent(QEvent::Type(kReleaseEvent)));
}

void ForgetRelease(TCustomForm* f) {
    auto& list = State().pendingReleases;
    list.erase(std::remove(list.begin(), list.end(), f), list.end());
}

void ProcessReleases() {
    UiState& s = State();
    s.releaseCheckPosted = false;
    // A form whose handler is still on the stack waits for the stack to unwind (the
    // handler scope posts the next check).
    for (size_t i = 0; i < s.pendingReleases.size();) {
        TCustomForm* f = s.pendingReleases[i];
        if (InHandlerOf(f)) {
            ++i;
            continue;
        }
        s.pendingReleases.erase(s.pendingReleases.begin() + long(i));
        try {
            f->Free();
        } catch (...) {
            HandleCaughtException(Application);
        }
        i = 0;  // freeing may have changed the list
    }
}

void InvokeLater(std::function<void()> f) {
    UiState& s = State();
    if (!s.wake) return;
    QCoreApplication::postEvent(s.wake, new InvokeEvent(std::move(f)));
}

void SetModalLoopHook(ModalLoopHook hook) { State().modalHook = std::move(hook); }

void RunModalLoopHook(TCustomForm* form) {
    if (State().modalHook) State().modalHook(form);
}

const std::vector<TCustomForm*>& FormList() { return State().forms; }

std::weak_ptr<bool> AliveToken(const TControl* c) { return ControlAccess::Alive(c); }

}  // namespace ui_detail
