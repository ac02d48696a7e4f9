// The window events of a hooked form as system messages, and the move and size loop that
// the system would run for it.
#include "platform/ui/qt/FormHookEvents.h"

#include "platform/core/Clock.h"
#include "platform/ui/Screen.h"
#include "platform/ui/SizeConstraints.h"
#include "platform/ui/SystemMetrics.h"
#include "platform/ui/qt/UiPrivate.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QMouseEvent>
#include <QtGui/QStyleHints>
#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>

#include <algorithm>
#include <cstdlib>

namespace ui_detail {

namespace {

constexpr int kLargestTrack = 32767;

bool IsSizingCode(LRESULT code) { return code >= HTLEFT && code <= HTBOTTOMRIGHT; }
bool DragsLeft(int code) { return code == HTLEFT || code == HTTOPLEFT || code == HTBOTTOMLEFT; }
bool DragsRight(int code) { return code == HTRIGHT || code == HTTOPRIGHT || code == HTBOTTOMRIGHT; }
bool DragsTop(int code) { return code == HTTOP || code == HTTOPLEFT || code == HTTOPRIGHT; }
bool DragsBottom(int code) { return code == HTBOTTOM || code == HTBOTTOMLEFT || code == HTBOTTOMRIGHT; }

std::optional<Qt::CursorShape> CursorOfCode(LRESULT code) {
    switch (code) {
        case HTLEFT:
        case HTRIGHT: return Qt::SizeHorCursor;
        case HTTOP:
        case HTBOTTOM: return Qt::SizeVerCursor;
        case HTTOPLEFT:
        case HTBOTTOMRIGHT: return Qt::SizeFDiagCursor;
        case HTTOPRIGHT:
        case HTBOTTOMLEFT: return Qt::SizeBDiagCursor;
        default: return std::nullopt;
    }
}

// A dragged edge keeps the size within the limits; the opposite edge stays.
void ClampDragged(int& low, int& high, bool lowDragged, int least, int most) {
    const int size = std::clamp(high - low, least, std::max(least, most));
    if (size == high - low) return;
    if (lowDragged) low = high - size;
    else high = low + size;
}

}  // namespace

// The form's own window events, after the form handled them.
class FormHookEvents::WindowEvents : public QObject {
public:
    explicit WindowEvents(FormHookEvents* owner) : owner_(owner) {}
    bool eventFilter(QObject*, QEvent* e) override {
        owner_->WindowEvent(e);
        return false;
    }

private:
    FormHookEvents* owner_;
};

FormHookEvents::FormHookEvents(TacFormHookComponent* hook, TCustomForm* form)
    : hook_(hook), form_(form), windowEvents_(std::make_unique<WindowEvents>(this)) {
    // Ahead of the layer's own routing, which would give a press on the caption-like body
    // to the form as a mouse-down.
    if (QApplication* app = App()) app->installEventFilter(this);
    form_->Widget()->installEventFilter(windowEvents_.get());
}

FormHookEvents::~FormHookEvents() {
    if (QApplication* app = App()) app->removeEventFilter(this);
    if (QWidget* w = form_->Widget()) {
        w->removeEventFilter(windowEvents_.get());
        if (track_) form_->SetMouseCapture(false);
        if (cursorSet_) ShowCursorFor(HTCLIENT);
    }
}

void FormHookEvents::Quietly(const std::function<void()>& f) {
    ++quiet_;
    try {
        f();
    } catch (...) {
        --quiet_;
        throw;
    }
    --quiet_;
}

bool FormHookEvents::Send(UINT msg, WPARAM wParam, LPARAM lParam, const TPoint& p, LRESULT* result) {
    if (form_->IsDestroying()) return false;
    // The handlers may free the form, and this with it.
    const std::weak_ptr<bool> formAlive = AliveToken(form_);
    const std::weak_ptr<bool> selfAlive = alive_;
    const std::optional<TPoint> saved = messagePos_;
    messagePos_ = p;
    LRESULT r = 0;
    CallProgram(form_, [&] { r = form_->Perform(msg, wParam, lParam); });
    if (formAlive.expired() || selfAlive.expired()) return false;
    messagePos_ = saved;
    if (result) *result = r;
    return true;
}

bool FormHookEvents::eventFilter(QObject* obj, QEvent* e) {
    switch (e->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove: break;
        default: return false;
    }
    if (!obj->isWidgetType() || form_->IsDestroying()) return false;
    // The form's own area hit-tests; during a loop the pointer belongs to the loop anywhere
    // on the form (the pointer is grabbed).
    QWidget* own = form_->Widget();
    auto* w = static_cast<QWidget*>(obj);
    if (w != own && !(track_ && own->isAncestorOf(w))) return false;
    return MouseEvent(static_cast<QMouseEvent*>(e));
}

bool FormHookEvents::MouseEvent(QMouseEvent* e) {
    const QPoint g = e->globalPosition().toPoint();
    const TPoint p(g.x(), g.y());
    QEvent::Type type = e->type();
    // Qt gives the second press of a double click as a press and a double-click event, or
    // (from the X server) as the double-click event alone.
    if (type == QEvent::MouseButtonDblClick) {
        if (track_ || e->timestamp() == lastPressTime_) return track_.has_value() || swallowPress_;
        type = QEvent::MouseButtonPress;
    }
    switch (type) {
        case QEvent::MouseButtonPress: {
            if (track_) return true;
            lastPressTime_ = e->timestamp();
            if (e->button() != Qt::LeftButton) return false;
            primaryHeld_ = true;
            LRESULT code = HTCLIENT;
            const bool sent = Send(WM_NCHITTEST, 0, PointToLParam(p), p, &code);
            if (!sent) return true;
            primaryHeld_.reset();
            swallowPress_ = code == HTCAPTION || IsSizingCode(code);
            if (swallowPress_) BeginTrack(int(code), p, e->timestamp());
            return swallowPress_;
        }
        case QEvent::MouseMove: {
            if (track_) {
                Motion(p);
                return true;
            }
            if (e->buttons() != Qt::NoButton) return false;
            primaryHeld_ = false;
            LRESULT code = HTCLIENT;
            const bool sent = Send(WM_NCHITTEST, 0, PointToLParam(p), p, &code);
            if (!sent) return true;
            primaryHeld_.reset();
            ShowCursorFor(code);
            return false;
        }
        case QEvent::MouseButtonRelease:
            if (track_) {
                if (e->button() == Qt::LeftButton) EndTrack(p);
                return true;
            }
            if (!swallowPress_) return false;
            swallowPress_ = false;
            return true;
        default: return false;
    }
}

void FormHookEvents::StartTrack(int code) {
    if (track_ || form_->IsDestroying()) return;
    // Asked for while a control handles the press (a drag by a grip): that press's time.
    BeginTrack(code, Mouse ? Mouse->CursorPos() : TPoint(), LastMousePressTime());
}

void FormHookEvents::BeginTrack(int code, const TPoint& p, quint64 pressTime) {
    const auto interval = quint64(QGuiApplication::styleHints()->mouseDoubleClickInterval());
    const int slackX = GetSystemMetrics(SM_CXDOUBLECLK) / 2, slackY = GetSystemMetrics(SM_CYDOUBLECLK) / 2;
    // The same press twice (a loop asked for again without a new press) is no double-click.
    if (lastDown_ && pressTime > lastDownTime_ && pressTime - lastDownTime_ <= interval &&
        std::abs(p.x - lastDown_->x) <= slackX &&
        std::abs(p.y - lastDown_->y) <= slackY) {
        lastDown_.reset();
        Send(WM_NCLBUTTONDBLCLK, WPARAM(code), PointToLParam(p), p);
        return;
    }
    lastDown_ = p;
    lastDownTime_ = pressTime;
    Track t;
    t.Code = code;
    t.Last = p;
    t.Rect = form_->BoundsRect();
    t.Grab = TPoint(p.x - (DragsRight(code) ? t.Rect.Right : t.Rect.Left),
                    p.y - (DragsBottom(code) ? t.Rect.Bottom : t.Rect.Top));
    const TSizeConstraints* c = form_->Constraints();
    t.Limits.ptMinTrackSize = TPoint(std::max(1, c->MinWidth()), std::max(1, c->MinHeight()));
    t.Limits.ptMaxTrackSize = TPoint(c->MaxWidth() ? c->MaxWidth() : kLargestTrack,
                                     c->MaxHeight() ? c->MaxHeight() : kLargestTrack);
    track_ = t;
    form_->SetMouseCapture(true);
    if (code != HTCAPTION && !Send(WM_GETMINMAXINFO, 0, LPARAM(&track_->Limits), p)) return;
}

void FormHookEvents::Motion(const TPoint& p) {
    if (!track_->Moving) {
        if (p == track_->Last) return;
        track_->Moving = true;
        if (!Send(WM_ENTERSIZEMOVE, 0, 0, p) || !track_) return;
    }
    Track& t = *track_;
    // The rectangle a handler left is where the next step starts from.
    TRect r = t.Rect;
    if (t.Code == HTCAPTION) {
        OffsetRect(r, p.x - t.Last.x, p.y - t.Last.y);
        t.Last = p;
        if (!Send(WM_MOVING, 0, LPARAM(&r), p) || !track_) return;
    } else {
        if (DragsLeft(t.Code)) r.Left = p.x - t.Grab.x;
        if (DragsRight(t.Code)) r.Right = p.x - t.Grab.x;
        if (DragsTop(t.Code)) r.Top = p.y - t.Grab.y;
        if (DragsBottom(t.Code)) r.Bottom = p.y - t.Grab.y;
        const MINMAXINFO& m = t.Limits;
        if (DragsLeft(t.Code) || DragsRight(t.Code))
            ClampDragged(r.Left, r.Right, DragsLeft(t.Code), m.ptMinTrackSize.x, m.ptMaxTrackSize.x);
        if (DragsTop(t.Code) || DragsBottom(t.Code))
            ClampDragged(r.Top, r.Bottom, DragsTop(t.Code), m.ptMinTrackSize.y, m.ptMaxTrackSize.y);
        t.Last = p;
        if (!Send(WM_SIZING, WPARAM(t.Code - 9), LPARAM(&r), p) || !track_) return;
    }
    track_->Rect = r;
    form_->SetBounds(r.Left, r.Top, r.Width(), r.Height());
}

bool FormHookEvents::EndTrack(const TPoint& p) {
    const Track t = *track_;
    track_.reset();
    form_->SetMouseCapture(false);
    if (!t.Moving) return Send(WM_NCLBUTTONUP, WPARAM(t.Code), PointToLParam(p), p);
    return Send(WM_CAPTURECHANGED, 0, 0, p) && Send(WM_EXITSIZEMOVE, 0, 0, p);
}

void FormHookEvents::ShowCursorFor(LRESULT code) {
    QWidget* w = form_->Widget();
    const std::optional<Qt::CursorShape> shape = CursorOfCode(code);
    if (shape) {
        if (!cursorSet_) {
            hadCursor_ = w->testAttribute(Qt::WA_SetCursor);
            savedCursor_ = w->cursor();
            cursorSet_ = true;
        }
        w->setCursor(*shape);
    } else if (cursorSet_) {
        cursorSet_ = false;
        if (hadCursor_) w->setCursor(savedCursor_);
        else w->unsetCursor();
    }
}

void FormHookEvents::WindowEvent(QEvent* e) {
    if (quiet_ || form_->IsDestroying()) return;
    const QPoint g = QCursor::pos();
    const TPoint p(g.x(), g.y());
    switch (e->type()) {
        case QEvent::Show: Send(WM_SHOWWINDOW, 1, 0, p); break;
        case QEvent::Hide:
            // A hidden window loses the pointer: the loop ends as at a release.
            if (track_ && !EndTrack(p)) break;
            Send(WM_SHOWWINDOW, 0, 0, p);
            break;
        case QEvent::WindowActivate: Send(WM_ACTIVATE, 1, 0, p); break;
        case QEvent::WindowDeactivate: Send(WM_ACTIVATE, 0, 0, p); break;
        case QEvent::Move:
        case QEvent::Resize: Send(WM_WINDOWPOSCHANGED, 0, 0, p); break;
        default: break;
    }
}

}  // namespace ui_detail
