#include "platform/ui/Screen.h"

#include "platform/desktop/Desktop.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Resources.h"
#include "platform/ui/Form.h"
#include "platform/ui/Session.h"
#include "platform/ui/qt/UiState.h"

#include <QtGui/QCursor>
#include <QtGui/QGuiApplication>
#include <QtGui/QImage>
#include <QtGui/QPixmap>
#include <QtGui/QScreen>
#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>

#include <algorithm>
#include <map>

using namespace ui_detail;

struct HCURSOR__ {
    QCursor cursor;
};

PICTAVO_CLASS_INFO(TScreen, TComponent)

TScreen* Screen = new TScreen(nullptr);
TMouse* Mouse = new TMouse;
HINSTANCE HInstance = nullptr;

namespace {

TMonitorSource& MonitorSourceSlot() {
    static TMonitorSource source;
    return source;
}

int g_pixelsPerInch = 96;

// Cursor shapes live until the application ends: programs never free what LoadCursor gave.
std::vector<HCURSOR>& AllCursors() {
    static std::vector<HCURSOR> list;
    return list;
}

std::map<int, HCURSOR>& CustomCursors() {
    static std::map<int, HCURSOR> map;
    return map;
}

HCURSOR MakeCursor(QCursor c) {
    auto* h = new HCURSOR__{std::move(c)};
    AllCursors().push_back(h);
    return h;
}

}  // namespace

void ui_detail::ReleaseCursors() {
    if (State().app) QApplication::restoreOverrideCursor();
    for (HCURSOR h : AllCursors()) delete h;
    AllCursors().clear();
    CustomCursors().clear();
}

namespace {
bool IsSystemCursor(int index) { return index <= crDefault && index >= crSizeAll; }
}  // namespace

QCursor ui_detail::CursorFor(TCursor cursor) {
    if (!IsSystemCursor(cursor)) {
        auto it = CustomCursors().find(cursor);
        return it == CustomCursors().end() ? QCursor(Qt::ArrowCursor) : it->second->cursor;
    }
    switch (cursor) {
        case crNone: return QCursor(Qt::BlankCursor);
        case crCross: return QCursor(Qt::CrossCursor);
        case crIBeam: return QCursor(Qt::IBeamCursor);
        case crSizeNESW: return QCursor(Qt::SizeBDiagCursor);
        case crSizeNS: return QCursor(Qt::SizeVerCursor);
        case crSizeNWSE: return QCursor(Qt::SizeFDiagCursor);
        case crSizeWE: return QCursor(Qt::SizeHorCursor);
        case crUpArrow: return QCursor(Qt::UpArrowCursor);
        case crHourGlass:
        case crSQLWait: return QCursor(Qt::WaitCursor);
        case crDrag:
        case crMultiDrag: return QCursor(Qt::DragCopyCursor);
        case crNoDrop:
        case crNo: return QCursor(Qt::ForbiddenCursor);
        case crHSplit: return QCursor(Qt::SplitHCursor);
        case crVSplit: return QCursor(Qt::SplitVCursor);
        case crAppStart: return QCursor(Qt::BusyCursor);
        case crHelp: return QCursor(Qt::WhatsThisCursor);
        case crHandPoint: return QCursor(Qt::PointingHandCursor);
        case crSizeAll: return QCursor(Qt::SizeAllCursor);
        default: return QCursor(Qt::ArrowCursor);
    }
}

HCURSOR LoadCursor(HINSTANCE, const char* name) {
    if (!name || !State().app) return nullptr;
    TBitmap image;
    TPoint hot;
    if (!FindResourceCursor(name, &image, &hot)) return nullptr;
    // The picture's fourth byte is its alpha: a cursor is see-through around its lines.
    QImage picture = BitmapView(image).copy();
    picture.reinterpretAsFormat(QImage::Format_ARGB32);
    return MakeCursor(QCursor(QPixmap::fromImage(picture), hot.x, hot.y));
}

HCURSOR SystemCursor(TCursor cursor) {
    if (!State().app || !IsSystemCursor(cursor)) return nullptr;
    return MakeCursor(CursorFor(cursor));
}

// ---- monitors ---------------------------------------------------------------------------

void SetMonitorSource(TMonitorSource source) {
    MonitorSourceSlot() = std::move(source);
    if (Screen) Screen->RefreshMonitors();
}

std::vector<TMonitorInfo> ReadMonitors() {
    if (MonitorSourceSlot()) return MonitorSourceSlot()();
    // The desktop layer's list: the capture code sees the same monitors in the same order.
    std::vector<TMonitorInfo> out;
    for (const desktop::MonitorInfo& m : desktop::Desktop::Current().Monitors())
        out.push_back(TMonitorInfo{m.Bounds, m.WorkArea, m.Primary});
    return out;
}

TScreen::TScreen(TComponent* AOwner) : TComponent(AOwner) {}
TScreen::~TScreen() = default;

const std::vector<std::unique_ptr<TMonitor>>& TScreen::MonitorList() const {
    if (!monitorsRead_) {
        for (auto& m : monitors_) retired_.push_back(std::move(m));
        monitors_.clear();
        const std::vector<TMonitorInfo> infos = ReadMonitors();
        for (size_t i = 0; i < infos.size(); ++i) monitors_.push_back(std::make_unique<TMonitor>(int(i), infos[i]));
        // Until a display is known, one monitor of the classic size stands in.
        if (monitors_.empty()) monitors_.push_back(std::make_unique<TMonitor>(0, TMonitorInfo{Rect(0, 0, 1024, 768), Rect(0, 0, 1024, 768), true}));
        monitorsRead_ = !infos.empty();
    }
    return monitors_;
}

void TScreen::RefreshMonitors() { monitorsRead_ = false; }

int TScreen::MonitorCount() const { return int(MonitorList().size()); }

TMonitor* TScreen::Monitors(int index) const {
    const auto& list = MonitorList();
    return index >= 0 && index < int(list.size()) ? list[size_t(index)].get() : nullptr;
}

TMonitor* TScreen::PrimaryMonitor() const {
    for (const auto& m : MonitorList())
        if (m->Primary()) return m.get();
    return Monitors(0);
}

int TScreen::Width() const { return PrimaryMonitor()->Width(); }
int TScreen::Height() const { return PrimaryMonitor()->Height(); }
TRect TScreen::WorkAreaRect() const { return PrimaryMonitor()->WorkareaRect(); }

TRect TScreen::DesktopRect() const {
    TRect r{};
    bool first = true;
    for (const auto& m : MonitorList()) {
        if (first) r = m->BoundsRect();
        else UnionRect(r, r, m->BoundsRect());
        first = false;
    }
    return r;
}

namespace {

int64_t DistanceSquared(const TRect& r, const TPoint& p) {
    const int64_t dx = p.x < r.Left ? r.Left - p.x : p.x >= r.Right ? p.x - r.Right + 1 : 0;
    const int64_t dy = p.y < r.Top ? r.Top - p.y : p.y >= r.Bottom ? p.y - r.Bottom + 1 : 0;
    return dx * dx + dy * dy;
}

}  // namespace

TMonitor* TScreen::MonitorFromPoint(const TPoint& p, TMonitorDefaultTo def) const {
    TMonitor* nearest = nullptr;
    int64_t best = 0;
    for (const auto& m : MonitorList()) {
        const int64_t d = DistanceSquared(m->BoundsRect(), p);
        if (d == 0) return m.get();
        if (!nearest || d < best) {
            nearest = m.get();
            best = d;
        }
    }
    switch (def) {
        case mdNull: return nullptr;
        case mdPrimary: return PrimaryMonitor();
        default: return nearest;
    }
}

TMonitor* TScreen::MonitorFromRect(const TRect& r, TMonitorDefaultTo def) const {
    TMonitor* best = nullptr;
    int64_t bestArea = 0;
    for (const auto& m : MonitorList()) {
        TRect i;
        if (!IntersectRect(i, r, m->BoundsRect())) continue;
        const int64_t area = int64_t(i.Width()) * i.Height();
        if (area > bestArea) {
            best = m.get();
            bestArea = area;
        }
    }
    if (best) return best;
    switch (def) {
        case mdNull: return nullptr;
        case mdPrimary: return PrimaryMonitor();
        default: return MonitorFromPoint(Point(r.Left + r.Width() / 2, r.Top + r.Height() / 2), mdNearest);
    }
}

TMonitor* TScreen::MonitorFromWindow(HWND hWnd, TMonitorDefaultTo def) const {
    if (auto* f = dynamic_cast<TCustomForm*>(FindControl(hWnd))) return MonitorFromRect(f->BoundsRect(), def);
    if (TWinControl* c = FindControl(hWnd)) {
        const TPoint o = c->ClientOrigin();
        return MonitorFromRect(Bounds(o.x, o.y, c->Width(), c->Height()), def);
    }
    return def == mdNull ? nullptr : PrimaryMonitor();
}

int TScreen::PixelsPerInch() const { return g_pixelsPerInch; }

void TScreen::SetPixelsPerInch(int v) {
    if (v <= 0) return;
    g_pixelsPerInch = v;
    SetScreenPixelsPerInch(v);
}

// ---- forms ------------------------------------------------------------------------------

int TScreen::FormCount() const { return int(FormList().size()); }

TCustomForm* TScreen::Forms(int index) const {
    const auto& list = FormList();
    return index >= 0 && index < int(list.size()) ? list[size_t(index)] : nullptr;
}

TCustomForm* TScreen::ActiveForm() const {
    UiState& s = State();
    if (s.activeForm) return s.activeForm;
    if (s.app)
        if (TControl* c = FindControlOfWidget(QApplication::activeWindow())) return GetParentForm(c);
    return nullptr;
}

TWinControl* TScreen::ActiveControl() const {
    TCustomForm* f = ActiveForm();
    return f ? f->ActiveControl() : nullptr;
}

// ---- cursors ----------------------------------------------------------------------------

void TScreen::SetCursor(TCursor v) {
    if (v == cursor_) return;
    const bool had = cursor_ != crDefault;
    cursor_ = v;
    // Cursors load through Xlib, which a lost server would not outlive.
    if (!State().app || DisplayLost()) return;
    if (had) QApplication::restoreOverrideCursor();
    if (v != crDefault) QApplication::setOverrideCursor(CursorFor(v));
}

HCURSOR TScreen::Cursors(int index) const {
    if (!IsSystemCursor(index)) {
        auto it = CustomCursors().find(index);
        return it == CustomCursors().end() ? nullptr : it->second;
    }
    return SystemCursor(TCursor(index));
}

void TScreen::SetCursors(int index, HCURSOR cursor) {
    if (IsSystemCursor(index)) return;
    if (cursor) CustomCursors()[index] = cursor;
    else CustomCursors().erase(index);
}

// ---- mouse ------------------------------------------------------------------------------

TPoint TMouse::CursorPos() const {
    TPoint p;
    desktop::Desktop::Current().GetCursorPos(p);
    return p;
}

void TMouse::SetCursorPos(const TPoint& p) { desktop::Desktop::Current().SetCursorPos(p); }

HWND TMouse::Capture() const {
    QWidget* g = State().app ? QWidget::mouseGrabber() : nullptr;
    if (!g) return 0;
    if (auto* wc = dynamic_cast<TWinControl*>(FindControlOfWidget(g))) return wc->Handle();
    return 0;
}

void TMouse::SetCapture(HWND hWnd) {
    if (!hWnd) {
        if (State().app)
            if (QWidget* g = QWidget::mouseGrabber()) g->releaseMouse();
        return;
    }
    if (TWinControl* c = FindControl(hWnd)) c->SetMouseCapture(true);
}

TControl* TMouse::CaptureControl() const {
    QWidget* g = State().app ? QWidget::mouseGrabber() : nullptr;
    return g ? FindControlOfWidget(g) : nullptr;
}

void TMouse::SetCaptureControl(TControl* control) {
    if (control) control->SetMouseCapture(true);
    else SetCapture(0);
}
