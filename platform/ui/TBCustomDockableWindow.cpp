#include "platform/ui/TBCustomDockableWindow.h"

#include "platform/ui/Form.h"
#include "platform/ui/TBXDock.h"
#include "platform/ui/qt/TBPackQt.h"
#include "platform/ui/qt/UiState.h"

#include <QtGui/QMouseEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QRubberBand>

#include <cstdlib>

using namespace ui_detail;

PICTAVO_BEGIN_PROPS(TTBCustomDockableWindow, TWinControl)
    PICTAVO_PROP(CurrentDock)
    PICTAVO_PROP_DEFAULT(DockPos, 0)
    PICTAVO_PROP_DEFAULT(DockRow, 0)
    PICTAVO_PROP_DEFAULT(Stretch, false)
PICTAVO_END_PROPS

namespace ui_detail {

// The tool window a dockable window floats in. Closing it hides the window it holds.
class DockFloatingWindow : public TCustomForm {
public:
    explicit DockFloatingWindow(TComponent* AOwner) : TCustomForm(AOwner) {
        SetBorderStyle(bsToolWindow);
        SetBorderIcons(TBorderIcons{biSystemMenu});
        SetScaled(false);
        SetPosition(poDesigned);
        SetOwnerWindow(owMainForm);
    }
    TTBCustomDockableWindow* Window = nullptr;

protected:
    void DoClose(TCloseAction& Action) override {
        TCustomForm::DoClose(Action);
        Action = caNone;
        if (Window) Window->Hide();
    }
};

// A drag in progress: where it began, where the pointer holds the window, and the outline
// that shows where the window would land.
struct DockDrag {
    TPoint start;
    TPoint grab;
    bool moving = false;
    std::unique_ptr<QRubberBand> outline;

    // Where a window held at grab and dragged to a screen point would land.
    struct Target {
        TTBXDock* dock = nullptr;  // null: floating
        int row = 0;
        int pos = 0;
        TPoint floatAt;
        QRect outline;  // screen
    };
    static Target Find(const TTBCustomDockableWindow* w, const TPoint& grab, const QPoint& g);
};

DockDragHandle::DockDragHandle(TTBCustomDockableWindow* window, QWidget* parent) : QWidget(parent), window_(window) {
    setCursor(Qt::SizeAllCursor);
}

void DockDragHandle::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return QWidget::mousePressEvent(e);
    const QPoint g = e->globalPosition().toPoint();
    CallProgram(window_, [&] { window_->DragStart(g.x(), g.y()); });
}

void DockDragHandle::mouseMoveEvent(QMouseEvent* e) {
    if (!(e->buttons() & Qt::LeftButton)) return QWidget::mouseMoveEvent(e);
    const QPoint g = e->globalPosition().toPoint();
    CallProgram(window_, [&] { window_->DragMove(g.x(), g.y()); });
}

void DockDragHandle::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return QWidget::mouseReleaseEvent(e);
    const QPoint g = e->globalPosition().toPoint();
    CallProgram(window_, [&] { window_->DragEnd(g.x(), g.y()); });
}

TCustomForm* ShortCutFormOf(TCustomForm* form) {
    if (auto* f = dynamic_cast<DockFloatingWindow*>(form); f && f->Window) return f->Window->HomeForm();
    return form;
}

}  // namespace ui_detail

namespace {

// Pixels beside a dock where a dragged window still lands in it: an empty dock is 0 thick.
constexpr int kDockDropMargin = 12;

QRect ScreenRectOf(const TControl* c) { return QRect(c->Widget()->mapToGlobal(QPoint(0, 0)), c->Widget()->size()); }

void CollectDocks(const TWinControl* parent, const TTBCustomDockableWindow* dragged, std::vector<TTBXDock*>& out) {
    for (int i = 0; i < parent->ControlCount(); ++i) {
        auto* c = dynamic_cast<TWinControl*>(parent->Controls(i));
        if (!c || c == dragged || !c->Visible()) continue;
        if (auto* dock = dynamic_cast<TTBXDock*>(c)) out.push_back(dock);
        CollectDocks(c, dragged, out);
    }
}

}  // namespace

DockDrag::Target ui_detail::DockDrag::Find(const TTBCustomDockableWindow* w, const TPoint& grab, const QPoint& g) {
    Target t;
    std::vector<TTBXDock*> docks;
    if (TCustomForm* home = w->HomeForm()) CollectDocks(home, w, docks);
    for (TTBXDock* d : docks) {
        const QRect r = ScreenRectOf(d);
        if (r.contains(g)) {
            t.dock = d;
            break;
        }
        const QRect near = d->Vertical() ? r.adjusted(-kDockDropMargin, 0, kDockDropMargin, 0)
                                         : r.adjusted(0, -kDockDropMargin, 0, kDockDropMargin);
        if (!t.dock && near.contains(g)) t.dock = d;
    }
    if (!t.dock) {
        const TPoint size = w->NaturalSize(false);
        t.floatAt = Point(g.x() - grab.x, g.y() - grab.y);
        t.outline = QRect(t.floatAt.x, t.floatAt.y, size.x, size.y);
        return t;
    }
    const bool vertical = t.dock->Vertical();
    const QPoint local = t.dock->Widget()->mapFromGlobal(g);
    const int across = vertical ? local.x() : local.y();
    const int along = vertical ? local.y() : local.x();
    t.pos = std::max(0, along - (vertical ? grab.y : grab.x));
    const TPoint size = w->NaturalSize(vertical);
    const int thickness = vertical ? size.x : size.y;
    const auto& rows = t.dock->Rows();
    int start = 0;
    if (rows.empty()) {
        t.row = 0;
    } else if (across < rows.front().Start) {
        t.row = rows.front().DockRow - 1;  // a new row before the others
        start = rows.front().Start - thickness / 2;
    } else if (across >= rows.back().Start + rows.back().Thickness) {
        t.row = rows.back().DockRow + 1;  // a new row after them
        start = rows.back().Start + rows.back().Thickness - thickness / 2;
    } else {
        for (const TTBXDock::RowBand& b : rows)
            if (across >= b.Start && across < b.Start + b.Thickness) {
                t.row = b.DockRow;
                start = b.Start;
            }
    }
    const QPoint origin = t.dock->Widget()->mapToGlobal(QPoint(0, 0));
    t.outline = vertical ? QRect(origin.x() + start, origin.y() + t.pos, thickness, size.y)
                         : QRect(origin.x() + t.pos, origin.y() + start, size.x, thickness);
    return t;
}

// ---- the window -------------------------------------------------------------------------------

TTBCustomDockableWindow::TTBCustomDockableWindow(TComponent* AOwner, QWidget* widget) : TWinControl(AOwner, widget) {}

TTBCustomDockableWindow::~TTBCustomDockableWindow() = default;

void TTBCustomDockableWindow::BeforeDestruction() {
    TWinControl::BeforeDestruction();
    drag_.reset();
    // The floating window is owned here and frees its controls: this one leaves it first.
    if (Floating()) TWinControl::SetParent(nullptr);
}

TTBXDock* TTBCustomDockableWindow::CurrentDock() const { return dynamic_cast<TTBXDock*>(Parent()); }

bool TTBCustomDockableWindow::Floating() const { return floatingWindow_ && Parent() == floatingWindow_; }

TCustomForm* TTBCustomDockableWindow::HomeForm() const {
    if (!Floating()) {
        if (TCustomForm* f = GetParentForm(this)) return f;
    }
    if (home_) return home_;
    for (TComponent* o = Owner(); o; o = o->Owner())
        if (auto* f = dynamic_cast<TCustomForm*>(o); f && f != floatingWindow_) return f;
    return nullptr;
}

void TTBCustomDockableWindow::SetHome(TCustomForm* form) {
    if (form == home_ || form == floatingWindow_) return;
    if (home_) home_->RemoveFreeNotification(this);
    home_ = form;
    if (form) form->FreeNotification(this);
}

void TTBCustomDockableWindow::Notification(TComponent* AComponent, TOperation Operation) {
    TWinControl::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    if (AComponent == home_) home_ = nullptr;
    if (AComponent == lastDock_) lastDock_ = nullptr;
    if (AComponent == floatingWindow_) floatingWindow_ = nullptr;
}

void TTBCustomDockableWindow::SetParent(TWinControl* AParent) {
    TWinControl* old = Parent();
    if (AParent == old) return;
    if (auto* dock = dynamic_cast<TTBXDock*>(old)) {
        if (lastDock_) lastDock_->RemoveFreeNotification(this);
        lastDock_ = dock;
        dock->FreeNotification(this);
        SetHome(GetParentForm(dock));
    }
    TWinControl::SetParent(AParent);
    if (floatingWindow_ && old == floatingWindow_) floatingWindow_->Hide();
    UpdateOrientation();
    ContentSizeChanged();
}

void TTBCustomDockableWindow::SetCurrentDock(TTBXDock* v) {
    if (v) SetParent(v);
    else SetFloating(true);
}

void TTBCustomDockableWindow::SetDockRow(int v) {
    if (v == dockRow_) return;
    dockRow_ = v;
    if (TTBXDock* d = CurrentDock()) d->Realign();
}

void TTBCustomDockableWindow::SetDockPos(int v) {
    if (v == dockPos_) return;
    dockPos_ = v;
    if (TTBXDock* d = CurrentDock()) d->Realign();
}

void TTBCustomDockableWindow::SetStretch(bool v) {
    if (v == stretch_) return;
    stretch_ = v;
    if (TTBXDock* d = CurrentDock()) d->Realign();
}

void TTBCustomDockableWindow::SetFloating(bool v) {
    if (v == Floating()) return;
    if (v) {
        const QPoint p = Widget()->mapToGlobal(QPoint(0, 0));
        FloatAt(Point(p.x(), p.y()));
    } else if (lastDock_) {
        SetParent(lastDock_);
    }
}

void TTBCustomDockableWindow::FloatAt(const TPoint& screenTopLeft) {
    if (!floatingWindow_) {
        floatingWindow_ = CreateComponent<DockFloatingWindow>(this);
        floatingWindow_->Window = this;
    }
    if (!Floating()) SetHome(HomeForm());
    floatingWindow_->SetCaption(Caption());
    SetParent(floatingWindow_);
    // The floating window's client area starts at the point.
    const TPoint o = floatingWindow_->ClientOrigin();
    floatingWindow_->SetBounds(floatingWindow_->Left() + screenTopLeft.x - o.x,
                               floatingWindow_->Top() + screenTopLeft.y - o.y, floatingWindow_->Width(),
                               floatingWindow_->Height());
    floatingWindow_->SetVisible(Visible());
}

void TTBCustomDockableWindow::DropAt(TTBXDock* dock, int row, int pos, const TPoint& screen) {
    if (!dock) {
        if (Floating()) {
            // Moved as a whole: the floating window follows.
            const TPoint o = floatingWindow_->ClientOrigin();
            floatingWindow_->SetBounds(floatingWindow_->Left() + screen.x - o.x, floatingWindow_->Top() + screen.y - o.y,
                                       floatingWindow_->Width(), floatingWindow_->Height());
        } else {
            FloatAt(screen);
        }
        return;
    }
    TTBXDock* from = CurrentDock();
    dockRow_ = row;
    dockPos_ = pos;
    if (from != dock) SetParent(dock);
    dock->CompactRows();
    dock->Realign();
    if (from && from != dock) {
        from->CompactRows();
        from->Realign();
    }
}

void TTBCustomDockableWindow::UpdateOrientation() {
    const TTBXDock* d = CurrentDock();
    const bool v = d && d->Vertical();
    if (v == vertical_) return;
    vertical_ = v;
    OrientationChanged(v);
}

void TTBCustomDockableWindow::ContentSizeChanged() {
    if (IsDestroying()) return;
    if (TTBXDock* d = CurrentDock()) {
        d->Realign();
        return;
    }
    const TPoint size = NaturalSize(false);
    if (Floating()) {
        SetBounds(0, 0, size.x, size.y);
        floatingWindow_->SetClientWidth(size.x);
        floatingWindow_->SetClientHeight(size.y);
        return;
    }
    SetBounds(Left(), Top(), size.x, size.y);
}

void TTBCustomDockableWindow::VisibleChanged() {
    TWinControl::VisibleChanged();
    if (Floating()) floatingWindow_->SetVisible(Visible());
}

void TTBCustomDockableWindow::TextChanged() {
    TWinControl::TextChanged();
    if (floatingWindow_) floatingWindow_->SetCaption(Caption());
}

// ---- dragging ---------------------------------------------------------------------------------

void TTBCustomDockableWindow::DragStart(int screenX, int screenY) {
    drag_ = std::make_unique<DockDrag>();
    drag_->start = Point(screenX, screenY);
    const QPoint o = Widget()->mapToGlobal(QPoint(0, 0));
    drag_->grab = Point(screenX - o.x(), screenY - o.y());
}

void TTBCustomDockableWindow::DragMove(int screenX, int screenY) {
    if (!drag_) return;
    if (!drag_->moving) {
        if (std::abs(screenX - drag_->start.x) + std::abs(screenY - drag_->start.y) < QApplication::startDragDistance())
            return;
        drag_->moving = true;
        drag_->outline = std::make_unique<QRubberBand>(QRubberBand::Rectangle);
    }
    drag_->outline->setGeometry(DockDrag::Find(this, drag_->grab, QPoint(screenX, screenY)).outline);
    drag_->outline->show();
}

void TTBCustomDockableWindow::DragEnd(int screenX, int screenY) {
    if (!drag_) return;
    const std::unique_ptr<DockDrag> drag = std::move(drag_);
    if (!drag->moving) return;
    const DockDrag::Target t = DockDrag::Find(this, drag->grab, QPoint(screenX, screenY));
    // The window moves once the handle's event is over: it may leave the window the handle
    // is in.
    const std::weak_ptr<bool> alive = AliveToken(this);
    const std::weak_ptr<bool> dockAlive = t.dock ? AliveToken(t.dock) : std::weak_ptr<bool>();
    InvokeLater([this, t, alive, dockAlive] {
        if (alive.expired() || IsDestroying() || (t.dock && dockAlive.expired())) return;
        CallProgram(this, [&] { DropAt(t.dock, t.row, t.pos, t.floatAt); });
    });
}
