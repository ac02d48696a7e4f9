// Routes the Qt events of the controls' widgets to the controls: mouse, wheel, keys (with
// the form's key preview), focus, painting, window events of forms and posted messages.
// Every call into program code is guarded; a control freed by its own handler is never
// touched again and its event goes no further.
#include "platform/core/Threads.h"
#include "platform/ui/Application.h"
#include "platform/ui/CustomControl.h"
#include "platform/ui/GraphicControl.h"
#include "platform/ui/KeyMap.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ShortCuts.h"
#include "platform/ui/qt/FormHookEvents.h"
#include "platform/ui/qt/UiState.h"

#include <QtGui/QContextMenuEvent>
#include <QtGui/QGuiApplication>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPaintEvent>
#include <QtGui/QStyleHints>
#include <QtGui/QWheelEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDialog>

#include <cmath>
#include <QtWidgets/QWidget>

namespace ui_detail {

TShiftState ShiftFromQt(Qt::KeyboardModifiers mods, Qt::MouseButtons buttons) {
    TShiftState s;
    if (mods & Qt::ShiftModifier) s << ssShift;
    if (mods & Qt::AltModifier) s << ssAlt;
    if (mods & Qt::ControlModifier) s << ssCtrl;
    if (buttons & Qt::LeftButton) s << ssLeft;
    if (buttons & Qt::RightButton) s << ssRight;
    if (buttons & Qt::MiddleButton) s << ssMiddle;
    return s;
}

namespace {

ShortCutHook& TheShortCutHook() {
    static ShortCutHook hook;
    return hook;
}

// Qt hands an event nobody accepted on to the parent widgets as a new event object; the
// control that saw it first is the only one that gets it.
struct SeenEvent {
    int type = 0;
    quint64 timestamp = 0;
    QPointF global;
    bool operator==(const SeenEvent&) const = default;
};
SeenEvent g_lastMouse;

struct LastPress {
    Qt::MouseButton button = Qt::NoButton;
    quint64 timestamp = 0;
    QPointF global;
    bool wasDouble = false;
};
LastPress g_lastPress;

bool Alive(const std::weak_ptr<bool>& token) { return !token.expired(); }

// The control that takes w's input. The widgets of the layer's own Qt dialogs (file, colour,
// font, printer) belong to no control, whichever form the dialog sits on: Enter there is the
// dialog's, not the form's default button.
TControl* InputControlOf(const QWidget* w) {
    for (const QWidget* p = w; p; p = p->parentWidget()) {
        if (TControl* c = ControlOfWidget(p)) return c;
        if (p->isWindow() && qobject_cast<const QDialog*>(p)) return nullptr;
    }
    return nullptr;
}

TWinControl* WindowedControlOf(QWidget* w) {
    for (TControl* c = InputControlOf(w); c; c = c->Parent())
        if (auto* wc = dynamic_cast<TWinControl*>(c)) return wc;
    return nullptr;
}

bool RouteMouse(QWidget* w, QMouseEvent* me) {
    TControl* c = InputControlOf(w);
    if (!c || c->IsDestroying()) return false;
    const SeenEvent seen{int(me->type()), me->timestamp(), me->globalPosition()};
    if (seen == g_lastMouse && me->timestamp() != 0) return false;
    g_lastMouse = seen;

    QWidget* cw = c->Widget();
    QPoint p = w == cw ? me->position().toPoint() : w->mapTo(cw, me->position().toPoint());
    if (const auto* form = dynamic_cast<const TCustomForm*>(c)) p.ry() -= form->MenuHeight();
    const TShiftState shift = ShiftFromQt(me->modifiers(), me->buttons());
    TMouseButton button = mbLeft;
    switch (me->button()) {
        case Qt::LeftButton: button = mbLeft; break;
        case Qt::RightButton: button = mbRight; break;
        case Qt::MiddleButton: button = mbMiddle; break;
        default:
            if (me->type() != QEvent::MouseMove) return false;
    }
    // Qt reports the second press of a double click as a press followed by a double-click
    // event; the class library knows only the double click (a down with ssDouble).
    QEvent::Type type = me->type();
    if (type == QEvent::MouseButtonPress) {
        const auto* hints = QGuiApplication::styleHints();
        const QPointF d = me->globalPosition() - g_lastPress.global;
        const bool dbl = !g_lastPress.wasDouble && g_lastPress.button == me->button() &&
                         me->timestamp() - g_lastPress.timestamp < quint64(hints->mouseDoubleClickInterval()) &&
                         std::abs(d.x()) + std::abs(d.y()) <= hints->mouseDoubleClickDistance();
        g_lastPress = {me->button(), me->timestamp(), me->globalPosition(), dbl};
        if (dbl) type = QEvent::MouseButtonDblClick;
    } else if (type == QEvent::MouseButtonDblClick) {
        if (g_lastPress.wasDouble && g_lastPress.timestamp == me->timestamp()) return false;  // seen as the press
        g_lastPress = {me->button(), me->timestamp(), me->globalPosition(), true};
    }
    const auto alive = ControlAccess::Alive(c);
    CallProgram(c, [&] {
        switch (type) {
            case QEvent::MouseButtonPress: ControlAccess::MouseDown(c, button, shift, p.x(), p.y(), false); break;
            case QEvent::MouseButtonDblClick:
                ControlAccess::MouseDown(c, button, shift + TShiftState{ssDouble}, p.x(), p.y(), true);
                break;
            case QEvent::MouseButtonRelease:
                ControlAccess::MouseUp(c, button, shift, p.x(), p.y(), cw->rect().contains(p));
                break;
            default: ControlAccess::MouseMove(c, shift, p.x(), p.y()); break;
        }
    });
    if (!Alive(alive)) {
        me->accept();
        return true;
    }
    return false;
}

bool RouteWheel(QWidget* w, QWheelEvent* we) {
    TControl* c = InputControlOf(w);
    if (!c || c->IsDestroying()) return false;
    const SeenEvent seen{int(we->type()), we->timestamp(), we->globalPosition()};
    if (seen == g_lastMouse && we->timestamp() != 0) return false;
    g_lastMouse = seen;
    // Qt counts a tilt to the left as positive; the controls count to the right.
    const int vertical = we->angleDelta().y(), horizontal = -we->angleDelta().x();
    const QPoint g = we->globalPosition().toPoint();
    const TShiftState shift = ShiftFromQt(we->modifiers(), we->buttons());
    bool handled = false;
    const auto alive = ControlAccess::Alive(c);
    CallProgram(c, [&] {
        if (vertical != 0) handled = ControlAccess::MouseWheel(c, shift, vertical, Point(g.x(), g.y()), false);
        if (horizontal != 0 && Alive(alive) && !c->IsDestroying())
            handled = ControlAccess::MouseWheel(c, shift, horizontal, Point(g.x(), g.y()), true) || handled;
    });
    if (handled || !Alive(alive)) {
        we->accept();
        return true;
    }
    return false;
}

QWidget* g_keyReceiver = nullptr;

bool RouteKey(QWidget* w, QKeyEvent* ke) {
    // Qt offers a key nobody accepted to the parents of the focused widget; the control
    // of the focused widget is the only one that gets it.
    if (QWidget* focus = w->window()->focusWidget(); focus && focus != w && w->isAncestorOf(focus)) return false;
    TWinControl* c = WindowedControlOf(w);
    if (!c || c->IsDestroying()) return false;
    struct Receiver {
        QWidget* previous;
        explicit Receiver(QWidget* now) : previous(g_keyReceiver) { g_keyReceiver = now; }
        ~Receiver() { g_keyReceiver = previous; }
    } receiver(w);

    Word key = VirtualKeyFromQtKey(ke->key(), ke->modifiers() & Qt::KeypadModifier, ke->nativeScanCode());
    const TShiftState shift = ShiftFromQt(ke->modifiers(), QGuiApplication::mouseButtons());
    const auto alive = ControlAccess::Alive(c);
    bool consumed = false;
    TCustomForm* form = GetParentForm(c);
    CallProgram(c, [&] {
        if (ke->type() == QEvent::KeyRelease) {
            if (key) consumed = ControlAccess::KeyUp(c, key, shift);
            return;
        }
        if (key && form && TheShortCutHook() && TheShortCutHook()(form, ShortCut(key, shift))) {
            consumed = true;
            return;
        }
        if (key && form && ControlAccess::DialogKey(c, key, shift)) {
            consumed = true;
            return;
        }
        if (key) consumed = ControlAccess::KeyDown(c, key, shift);
        if (consumed || !Alive(alive)) return;
        const QByteArray text = ke->text().toUtf8();
        char ch = KeyPressCharFor(ke->key(), text.constData());
        if (ch) consumed = ControlAccess::KeyPress(c, ch);
    });
    if (consumed || !Alive(alive)) {
        ke->accept();
        return true;
    }
    return false;
}

// OnExit and OnEnter follow the focus inside one form; switching windows keeps each
// form's focused control without events, as the class library does.
void FocusChanged(QWidget* oldW, QWidget* newW) {
    TWinControl* oldC = oldW ? WindowedControlOf(oldW) : nullptr;
    TWinControl* newC = newW ? WindowedControlOf(newW) : nullptr;
    if (newC) {
        if (TCustomForm* f = GetParentForm(newC); f && f != newC) ControlAccess::SetActiveControl(f, newC);
        if (Screen) CallEvent(Screen, Screen->OnActiveControlChange, Screen);
    }
    if (!oldC || !newC || oldC == newC || GetParentForm(oldC) != GetParentForm(newC)) return;
    auto newAlive = ControlAccess::Alive(newC);
    CallProgram(oldC, [&] { ControlAccess::Exit(oldC); });
    if (Alive(newAlive)) CallProgram(newC, [&] { ControlAccess::Enter(newC); });
}

}  // namespace

void SetShortCutHook(ShortCutHook hook) { TheShortCutHook() = std::move(hook); }

QWidget* KeyReceiver() { return g_keyReceiver; }

namespace {
PopupMenuHook& ThePopupMenuHook() {
    static PopupMenuHook hook;
    return hook;
}
}  // namespace

void SetPopupMenuHook(PopupMenuHook hook) { ThePopupMenuHook() = std::move(hook); }

void ShowPopupMenu(TControl* control, TPopupMenu* menu, TPoint screenPos) {
    if (ThePopupMenuHook()) ThePopupMenuHook()(control, menu, screenPos);
}

void ConnectFocusTracking(QApplication* app) { QObject::connect(app, &QApplication::focusChanged, app, &FocusChanged); }

namespace {

// The filter sees every event of the program; most (polish, layout, child and font
// notices, timers) concern no control and leave here before any look-up.
enum class Route { None, Any, Form };

Route RouteOf(int type) {
    switch (type) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::Paint:
        case QEvent::Enter:
        case QEvent::Leave:
        case QEvent::ContextMenu:
        case QEvent::ApplicationActivate:
        case QEvent::ApplicationDeactivate:
        case kLayerMessageEvent: return Route::Any;
        case QEvent::Close:
        case QEvent::WindowActivate:
        case QEvent::WindowDeactivate:
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::WindowStateChange: return Route::Form;
        default: return Route::None;
    }
}

}  // namespace

quint64 LastMousePressTime() { return g_lastPress.timestamp; }

bool EventRouter::eventFilter(QObject* obj, QEvent* e) {
    const QEvent::Type type = e->type();
    const Route route = RouteOf(type);
    if (route == Route::None) return false;
    // Forms' widgets are windows; the moves and resizes of every child widget are no one's.
    if (route == Route::Form && !(obj->isWidgetType() && static_cast<QWidget*>(obj)->isWindow())) return false;
    if (!obj->isWidgetType()) {
        if (obj == State().app && Application &&
            (type == QEvent::ApplicationActivate || type == QEvent::ApplicationDeactivate)) {
            TNotifyEvent& ev = type == QEvent::ApplicationActivate ? Application->OnActivate : Application->OnDeactivate;
            CallProgram(Application, [&] { FireEvent(Application, ev, Application); });
        }
        return false;
    }
    auto* w = static_cast<QWidget*>(obj);
    switch (type) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove: return RouteMouse(w, static_cast<QMouseEvent*>(e));
        case QEvent::Wheel: return RouteWheel(w, static_cast<QWheelEvent*>(e));
        case QEvent::KeyPress:
        case QEvent::KeyRelease: return RouteKey(w, static_cast<QKeyEvent*>(e));
        default: break;
    }
    TControl* c = ControlOfWidget(w);
    if (!c) return false;
    switch (int(type)) {
        case QEvent::Paint:
            if (!ControlAccess::Surface(c)) return false;
            ControlAccess::Paint(c, static_cast<QPaintEvent*>(e));
            return true;
        case QEvent::Enter:
            CallProgram(c, [&] { ControlAccess::MouseEnter(c); });
            return false;
        case QEvent::Leave:
            CallProgram(c, [&] { ControlAccess::MouseLeave(c); });
            return false;
        case QEvent::ContextMenu: {
            const QPoint g = static_cast<QContextMenuEvent*>(e)->globalPos();
            bool handled = false;
            const auto alive = ControlAccess::Alive(c);
            CallProgram(c, [&] { handled = ControlAccess::ContextPopup(c, Point(g.x(), g.y())); });
            return handled || !Alive(alive);
        }
        case kLayerMessageEvent: {
            auto* wc = dynamic_cast<TWinControl*>(c);
            if (wc && !wc->IsDestroying()) {
                TMessage m = static_cast<LayerMessageEvent*>(e)->Message;
                CallProgram(wc, [&] { wc->WndProc(m); });
            }
            return true;
        }
        default: break;
    }
    auto* form = dynamic_cast<TCustomForm*>(c);
    if (!form) return false;
    switch (type) {
        case QEvent::Close:
            // The window manager's close box: the form decides through Close.
            e->ignore();
            CallProgram(form, [&] { ControlAccess::FormCloseRequest(form); });
            return true;
        case QEvent::WindowActivate:
        case QEvent::WindowDeactivate:
            CallProgram(form, [&] { ControlAccess::FormActivation(form, type == QEvent::WindowActivate); });
            return false;
        case QEvent::Move:
        case QEvent::Resize:
            CallProgram(form, [&] { ControlAccess::FormGeometryChanged(form); });
            return false;
        case QEvent::WindowStateChange:
            CallProgram(form, [&] { ControlAccess::FormStateChanged(form); });
            return false;
        default: return false;
    }
}

bool WakeTarget::event(QEvent* e) {
    switch (int(e->type())) {
        case kWakeEvent:
            if (!InPaint()) {
                try {
                    CheckSynchronize();
                } catch (...) {
                    HandleCaughtException(Application);
                }
            }
            return true;
        case kReleaseEvent: ProcessReleases(); return true;
        case kInvokeEvent: {
            auto& f = static_cast<InvokeEvent*>(e)->Function;
            if (f) {
                try {
                    f();
                } catch (...) {
                    HandleCaughtException(Application);
                }
            }
            return true;
        }
        default: return QObject::event(e);
    }
}

}  // namespace ui_detail
