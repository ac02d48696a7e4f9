#include "platform/imaging/ImageEnView.h"

#include "platform/core/Exceptions.h"
#include "platform/core/SysUtils.h"
#include "platform/graphics/Bitmap.h"
#include "platform/imaging/ImageEnIO.h"
#include "platform/imaging/ImageEnProc.h"
#include "platform/imaging/ProcArea.h"
#include "platform/graphics/Resources.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Timer.h"
#include "platform/ui/qt/UiPrivate.h"

#include <QtCore/QTimer>
#include <QtCore/QtGlobal>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QStyle>
#include <QtWidgets/QWidget>

#include <algorithm>
#include <cmath>
#include <cstring>

PICTAVO_CLASS_INFO(TImageEnView, TCustomControl)

// The resource initialiser must be named outside any namespace; calling it also keeps the
// pictures in a program linked from this static library.
static void InitImagingResources() { Q_INIT_RESOURCE(imaging_cursors); }

struct TImageEnView::Bars {
    QScrollBar* h = nullptr;
    QScrollBar* v = nullptr;
    int thickness = 16;
};

namespace {
constexpr double kMinZoom = 0.5, kMaxZoom = 10000;
constexpr unsigned kDelayZoomMs = 300;
constexpr unsigned kAntsMs = 150;
int ToScreen(double b, double zoom) { return int(std::ceil(b * zoom - 1e-9)); }
int ToBitmap(double s, double zoom) { return int(std::floor(s / zoom + 1e-9)); }

// The view's own cursors come from the pictures the layer carries; once per application.
void RegisterViewCursors() {
    if (!Screen) return;
    static const bool pictures = (InitImagingResources(), true);
    (void)pictures;
    const std::pair<TCursor, const char*> cursors[] = {
        {crIEViewArrow, "IEVIEWARROW"}, {crIEGrabHand, "IEGRABHAND"}, {crIEPaintBrush, "IEPAINTBRUSH"}};
    for (const auto& [number, name] : cursors)
        if (!Screen->Cursors(number))
            if (HCURSOR c = LoadCursor(HInstance, name)) Screen->SetCursors(number, c);
}
}  // namespace

TImageEnView::TImageEnView(TComponent* AOwner) : TCustomControl(AOwner) {
    SetControlStyle(ControlStyle() << csOpaque);
    SetTabStop(true);
    layers_.push_back(std::make_unique<TIELayer>(this));
    layers_[0]->Bitmap()->SetLocation(ieTBitmap);
    io_ = std::make_unique<TImageEnIO>(layers_[0]->Bitmap());
    io_->SetAttachedImageEnView(this);
    proc_ = new TImageEnProc(this);
    proc_->SetAttachedImageEnView(this);
    backBuffer_ = std::make_unique<TIEBitmap>();
    bars_ = std::make_unique<Bars>();
    bars_->h = new QScrollBar(Qt::Horizontal, Widget());
    bars_->v = new QScrollBar(Qt::Vertical, Widget());
    bars_->thickness = bars_->v->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    bars_->h->hide();
    bars_->v->hide();
    for (QScrollBar* bar : {bars_->h, bars_->v})
        QObject::connect(bar, &QScrollBar::valueChanged, bar, [this](int) {
            if (syncingBars_) return;
            ui_detail::CallProgram(this, [this] { SetViewXY(bars_->h->value(), bars_->v->value()); });
        });
    delayTimer_ = new TTimer(this);
    delayTimer_->SetEnabled(false);
    delayTimer_->SetInterval(kDelayZoomMs);
    delayTimer_->OnTimer = TNotifyEvent::FromFunction([this](TObject*) {
        delayTimer_->SetEnabled(false);
        Invalidate();
    });
    antsTimer_ = new TTimer(this);
    antsTimer_->SetEnabled(false);
    antsTimer_->SetInterval(kAntsMs);
    antsTimer_->OnTimer = TNotifyEvent::FromFunction([this](TObject*) { StepSelectionAnimation(); });
    InstallPresent();
    RegisterViewCursors();
    SetCursor(crIEViewArrow);
}

// A view freed inside a handler leaves its widget to be deleted later, and the release timer
// with it: the timer goes with the view.
TImageEnView::~TImageEnView() { delete releaseTimer_; }

void TImageEnView::Assign(TPersistent* Source) {
    if (!Source) {
        Clear();
        return;
    }
    auto* src = dynamic_cast<TImageEnView*>(Source);
    if (!src) {
        TCustomControl::Assign(Source);
        return;
    }
    if (src == this) return;
    layers_.clear();
    for (const auto& l : src->layers_) {
        auto* bmp = new TIEBitmap;
        bmp->Assign(l->Bitmap());
        auto copy = std::make_unique<TIELayer>(this, bmp);
        copy->PosX = l->PosX, copy->PosY = l->PosY, copy->Visible = l->Visible;
        copy->Selectable = l->Selectable, copy->Locked = l->Locked, copy->Transparency = l->Transparency;
        copy->Operation = l->Operation, copy->Name = l->Name, copy->UserData = l->UserData;
        copy->ResampleFilter = l->ResampleFilter;
        if (l->IsResized()) copy->SetWidth(l->Width()), copy->SetHeight(l->Height());
        layers_.push_back(std::move(copy));
    }
    layersCurrent_ = std::min(src->layersCurrent_, LayersCount() - 1);
    background_ = src->background_;
    zoomX_ = src->zoomX_, zoomY_ = src->zoomY_;
    dpiX_ = src->dpiX_, dpiY_ = src->dpiY_;
    io_->AttachIEBitmap(IEBitmap());
    DeSelect();
    ImageChange();
}

// ---- the image ------------------------------------------------------------------------------

TIEBitmap* TImageEnView::IEBitmap() { return layers_[size_t(layersCurrent_)]->Bitmap(); }
TBitmap* TImageEnView::Bitmap() { return IEBitmap()->VclBitmap(); }

TImageEnIO* TImageEnView::IO() {
    io_->AttachIEBitmap(IEBitmap());
    return io_.get();
}

TImageEnProc* TImageEnView::Proc() { return proc_; }

int TImageEnView::ImageWidth() const { return layers_[0]->Bitmap()->Width(); }
int TImageEnView::ImageHeight() const { return layers_[0]->Bitmap()->Height(); }
bool TImageEnView::IsEmpty() const { return layers_[0]->Bitmap()->IsEmpty(); }

void TImageEnView::ImageChange() {
    ApplyAutoFit();
    ClampView();
    Invalidate();
    if (navigator_) UpdateNavigator();
    if (OnImageChange) OnImageChange(this);
}

void TImageEnView::SetExternalBitmap(std::shared_ptr<TIEBitmap> bitmap) {
    const bool own = !bitmap;
    layers_.clear();
    layers_.push_back(std::make_unique<TIELayer>(this, std::move(bitmap)));
    if (own) layers_[0]->Bitmap()->SetLocation(ieTBitmap);
    layersCurrent_ = 0;
    io_->AttachIEBitmap(IEBitmap());
    // A selection of the same size still fits the picture (a magnifier mirrors one).
    if (mask_.Width() != ImageWidth() || mask_.Height() != ImageHeight()) DeSelect();
    ImageChange();
}

std::shared_ptr<TIEBitmap> TImageEnView::IEBitmapShared() const {
    return layers_[size_t(layersCurrent_)]->SharedBitmap();
}

void TImageEnView::Clear() {
    layers_.resize(1);
    layersCurrent_ = 0;
    layers_[0]->Bitmap()->FreeImage();
    layers_[0]->PosX = layers_[0]->PosY = 0;
    DeSelect();
    ImageChange();
}

void TImageEnView::SetBackground(TColor v) {
    if (background_ == v) return;
    background_ = v;
    Invalidate();
}

void TImageEnView::SetDPIX(int v) { dpiX_ = v; }
void TImageEnView::SetDPIY(int v) { dpiY_ = v; }

// ---- zoom, scrolling, coordinates -----------------------------------------------------------

void TImageEnView::SetZoom(double v) {
    v = std::clamp(v, kMinZoom, kMaxZoom);
    if (v == zoomX_ && v == zoomY_) return;
    ViewChanging(ievcZoom);
    zoomX_ = zoomY_ = v;
    ClampView();
    ViewChange(ievcZoom);
    Invalidate();
}

void TImageEnView::SetZoomX(double v) {
    v = std::clamp(v, kMinZoom, kMaxZoom);
    if (v == zoomX_) return;
    ViewChanging(ievcZoom);
    zoomX_ = v;
    ClampView();
    ViewChange(ievcZoom);
    Invalidate();
}

void TImageEnView::SetZoomY(double v) {
    v = std::clamp(v, kMinZoom, kMaxZoom);
    if (v == zoomY_) return;
    ViewChanging(ievcZoom);
    zoomY_ = v;
    ClampView();
    ViewChange(ievcZoom);
    Invalidate();
}

void TImageEnView::ZoomAt(int x, int y, double zoom) {
    const double bx = (x + viewX_ - OffsetX()) / (zoomX_ / 100.0);
    const double by = (y + viewY_ - OffsetY()) / (zoomY_ / 100.0);
    zoom = std::clamp(zoom, kMinZoom, kMaxZoom);
    ViewChanging(ievcZoom);
    zoomX_ = zoomY_ = zoom;
    viewX_ = int(std::lround(bx * zoom / 100.0 - (x - OffsetX())));
    viewY_ = int(std::lround(by * zoom / 100.0 - (y - OffsetY())));
    ClampView();
    ViewChange(ievcZoom);
    Invalidate();
}

void TImageEnView::Fit(bool enlarge) {
    if (IsEmpty() || ClientWidth() <= 0 || ClientHeight() <= 0) return;
    double z = std::min(100.0 * ClientWidth() / ImageWidth(), 100.0 * ClientHeight() / ImageHeight());
    if (!enlarge) z = std::min(z, 100.0);
    SetZoom(z);
}

void TImageEnView::FitToWidth() {
    if (IsEmpty() || ClientWidth() <= 0) return;
    SetZoom(100.0 * ClientWidth() / ImageWidth());
}

void TImageEnView::FitToHeight() {
    if (IsEmpty() || ClientHeight() <= 0) return;
    SetZoom(100.0 * ClientHeight() / ImageHeight());
}

void TImageEnView::ZoomSelection() {
    if (!Selected() || ClientWidth() <= 0 || ClientHeight() <= 0) return;
    const int w = SelX2() - SelX1() + 1, h = SelY2() - SelY1() + 1;
    // Scroll bars that the new zoom brings take client space: fit once more within what is left.
    for (int pass = 0; pass < 2; ++pass) {
        const double z = std::min(100.0 * ClientWidth() / w, 100.0 * ClientHeight() / h);
        if (pass == 0 || z < Zoom()) SetZoom(z);
    }
    const double cx = (SelX1() + w / 2.0) * Zoom() / 100.0, cy = (SelY1() + h / 2.0) * Zoom() / 100.0;
    SetViewXY(int(std::lround(cx - ClientWidth() / 2.0)), int(std::lround(cy - ClientHeight() / 2.0)));
}

void TImageEnView::DrawZoomedImage(TIEBitmap* dest) const {
    if (!dest) return;
    const TIEBitmap* source = layers_[size_t(layersCurrent_)]->Bitmap();
    dest->Assign(source);
    if (source->IsEmpty()) return;
    IEResampleBitmap(*dest, std::max(1, ExtentX()), std::max(1, ExtentY()), zoomFilter_);
}

// No refit when a switch goes off: with the other one still on, that refit would undo the
// fit just made (a large image shown at 100 % while shrinking is switched off first).
void TImageEnView::SetAutoShrink(bool v) {
    if (autoShrink_ == v) return;
    autoShrink_ = v;
    if (v) ApplyAutoFit();
}

void TImageEnView::SetAutoStretch(bool v) {
    if (autoStretch_ == v) return;
    autoStretch_ = v;
    if (v) ApplyAutoFit();
}

// Fitted to the whole control: a fitting image needs no scroll bars.
void TImageEnView::ApplyAutoFit() {
    if ((!autoShrink_ && !autoStretch_) || IsEmpty() || width_ <= 0 || height_ <= 0) return;
    double z = std::min(100.0 * width_ / ImageWidth(), 100.0 * height_ / ImageHeight());
    if (z < 100 ? !autoShrink_ : !autoStretch_) z = 100;
    SetZoom(z);
}

void TImageEnView::SetZoomFilter(TResampleFilter v) {
    zoomFilter_ = v;
    Invalidate();
}

bool TImageEnView::DelayZoomRunning() const { return delayTimer_ && delayTimer_->Enabled(); }

void TImageEnView::StartDelayZoom() {
    if (!delayZoomFilter_ || zoomFilter_ == rfNone) return;
    delayTimer_->SetEnabled(false);
    delayTimer_->SetEnabled(true);
}

int TImageEnView::ExtentX() const { return ToScreen(ImageWidth(), zoomX_ / 100.0); }
int TImageEnView::ExtentY() const { return ToScreen(ImageHeight(), zoomY_ / 100.0); }
int TImageEnView::MaxViewX() const { return std::max(0, ExtentX() - ClientWidth()); }
int TImageEnView::MaxViewY() const { return std::max(0, ExtentY() - ClientHeight()); }
int TImageEnView::OffsetX() const { return center_ && ExtentX() < ClientWidth() ? (ClientWidth() - ExtentX()) / 2 : 0; }
int TImageEnView::OffsetY() const {
    return center_ && ExtentY() < ClientHeight() ? (ClientHeight() - ExtentY()) / 2 : 0;
}

void TImageEnView::SetCenter(bool v) {
    center_ = v;
    Invalidate();
}

void TImageEnView::CenterImage() {
    SetCenter(true);
    SetViewXY(MaxViewX() / 2, MaxViewY() / 2);
}

void TImageEnView::ClampView() {
    UpdateScrollBars();
    viewX_ = std::clamp(viewX_, 0, MaxViewX());
    viewY_ = std::clamp(viewY_, 0, MaxViewY());
    syncingBars_ = true;
    if (hBar_) bars_->h->setValue(viewX_);
    if (vBar_) bars_->v->setValue(viewY_);
    syncingBars_ = false;
}

int TImageEnView::ClientWidth() const { return std::max(0, width_ - (vBar_ ? bars_->thickness : 0)); }
int TImageEnView::ClientHeight() const { return std::max(0, height_ - (hBar_ ? bars_->thickness : 0)); }

void TImageEnView::SetScrollBars(TScrollStyle v) {
    scrollBars_ = v;
    ClampView();
    Invalidate();
}

// Each bar shows when the image overflows the room the other bar leaves.
void TImageEnView::UpdateScrollBars() {
    if (!bars_) return;
    const bool allowH = scrollBars_ == ssHorizontal || scrollBars_ == ssBoth;
    const bool allowV = scrollBars_ == ssVertical || scrollBars_ == ssBoth;
    const int t = bars_->thickness, ex = ExtentX(), ey = ExtentY();
    bool h = false, v = false;
    for (int pass = 0; pass < 2; ++pass) {
        h = allowH && ex > width_ - (v ? t : 0);
        v = allowV && ey > height_ - (h ? t : 0);
    }
    const bool changed = h != hBar_ || v != vBar_;
    hBar_ = h, vBar_ = v;
    syncingBars_ = true;
    bars_->h->setVisible(h);
    bars_->v->setVisible(v);
    if (h) {
        bars_->h->setGeometry(0, height_ - t, ClientWidth(), t);
        bars_->h->setRange(0, std::max(0, ex - ClientWidth()));
        bars_->h->setPageStep(std::max(1, ClientWidth()));
        bars_->h->setSingleStep(std::max(1, ClientWidth() / 20));
    }
    if (v) {
        bars_->v->setGeometry(width_ - t, 0, t, ClientHeight());
        bars_->v->setRange(0, std::max(0, ey - ClientHeight()));
        bars_->v->setPageStep(std::max(1, ClientHeight()));
        bars_->v->setSingleStep(std::max(1, ClientHeight() / 20));
    }
    syncingBars_ = false;
    if (changed) Invalidate();
}

void TImageEnView::SetViewXY(int x, int y) {
    UpdateScrollBars();
    x = std::clamp(x, 0, MaxViewX());
    y = std::clamp(y, 0, MaxViewY());
    if (x == viewX_ && y == viewY_) return;
    ViewChanging(ievcScroll);
    viewX_ = x, viewY_ = y;
    ClampView();
    ViewChange(ievcScroll);
    Invalidate();
}

int TImageEnView::XBmp2Scr(int x) const { return ToScreen(x, zoomX_ / 100.0) - viewX_ + OffsetX(); }
int TImageEnView::YBmp2Scr(int y) const { return ToScreen(y, zoomY_ / 100.0) - viewY_ + OffsetY(); }
int TImageEnView::XScr2Bmp(int x) const { return ToBitmap(x + viewX_ - OffsetX(), zoomX_ / 100.0); }
int TImageEnView::YScr2Bmp(int y) const { return ToBitmap(y + viewY_ - OffsetY(), zoomY_ / 100.0); }

void TImageEnView::ViewChange(int change) {
    if (change == ievcZoom || change == ievcScroll) StartDelayZoom();
    if (navigator_) UpdateNavigator();
    FireEvent(this, OnViewChange, this, change);
}

void TImageEnView::ViewChanging(int change) { FireEvent(this, OnViewChanging, this, change); }

void TImageEnView::SubMouseMoveScroll(int dx, int dy) { SetViewXY(viewX_ + dx, viewY_ + dy); }

bool TImageEnView::MouseMoveScroll(int x, int y) {
    constexpr int kEdge = 8;
    auto step = [](int p, int size) {
        if (p < kEdge) return p - kEdge;
        if (p >= size - kEdge) return p - (size - kEdge) + 1;
        return 0;
    };
    int dx = step(x, ClientWidth()), dy = step(y, ClientHeight());
    dx = std::clamp(viewX_ + dx, 0, MaxViewX()) - viewX_;
    dy = std::clamp(viewY_ + dy, 0, MaxViewY()) - viewY_;
    if (dx == 0 && dy == 0) return false;
    SubMouseMoveScroll(dx, dy);
    return true;
}

void TImageEnView::Resize() {
    ApplyAutoFit();
    ClampView();
    TCustomControl::Resize();
    ViewChange(ievcSize);
    Invalidate();
}

// ---- navigator ------------------------------------------------------------------------------

void TImageEnView::SetNavigator(TImageEnView* navigator, TIENavigatorOptions options) {
    if (navigator == this) navigator = nullptr;
    if (navigator_ && navigator_ != navigator) {
        TImageEnView* old = navigator_;
        navigator_ = nullptr;
        old->navigated_ = nullptr;
        old->navigatorDrag_ = false;
        old->polySel_.clear();
        old->mask_.AllocateBits(0, 0);
        ++old->selectionSerial_;
        old->UpdateAnimation();
        old->Invalidate();
        RemoveFreeNotification(old);
    }
    navigatorOptions_ = options;
    if (!navigator) return;
    if (navigator->navigated_ && navigator->navigated_ != this) navigator->navigated_->SetNavigator(nullptr);
    navigator_ = navigator;
    navigator->navigated_ = this;
    FreeNotification(navigator);
    UpdateNavigator();
}

// The navigator shares the image, fits it whole and selects the part this view shows.
void TImageEnView::UpdateNavigator() {
    TImageEnView* nav = navigator_;
    if (!nav || nav->IsDestroying() || IsDestroying()) return;
    navigator_ = nullptr;  // the navigator's own changes must not come back here
    if (nav->LayersCount() != 1 || nav->layers_[0]->SharedBitmap() != layers_[0]->SharedBitmap())
        nav->SetExternalBitmap(layers_[0]->SharedBitmap());
    nav->Fit(true);
    nav->polySel_.clear();
    nav->baseMask_.AllocateBits(0, 0);
    if (!IsEmpty()) {
        const int x1 = std::clamp(XScr2Bmp(0), 0, ImageWidth()), y1 = std::clamp(YScr2Bmp(0), 0, ImageHeight());
        const int x2 = std::clamp(XScr2Bmp(ClientWidth() - 1) + 1, 0, ImageWidth());
        const int y2 = std::clamp(YScr2Bmp(ClientHeight() - 1) + 1, 0, ImageHeight());
        if (x2 > x1 && y2 > y1) nav->polySel_ = {Point(x1, y1), Point(x2, y1), Point(x2, y2), Point(x1, y2)};
    }
    nav->RebuildMaskFromPolygons();
    ++nav->selectionSerial_;
    nav->UpdateAnimation();
    nav->Invalidate();
    navigator_ = nav;
}

// A press picks the mark up where it is hit (or by its centre elsewhere); moves carry it,
// and the navigated view scrolls to show what it covers.
void TImageEnView::NavigatorMouse(int x, int y, bool press) {
    TImageEnView* src = navigated_;
    if (!src || !Selected()) return;
    const int bx = XScr2Bmp(x), by = YScr2Bmp(y);
    if (press) {
        const bool inside = bx >= SelX1() && bx <= SelX2() && by >= SelY1() && by <= SelY2();
        navigatorGrip_ = inside ? Point(bx - SelX1(), by - SelY1())
                                : Point((SelX2() - SelX1() + 1) / 2, (SelY2() - SelY1() + 1) / 2);
        navigatorDrag_ = true;
    }
    const double left = bx - navigatorGrip_.x, top = by - navigatorGrip_.y;
    src->SetViewXY(int(std::lround(left * src->ZoomX() / 100.0)), int(std::lround(top * src->ZoomY() / 100.0)));
}

void TImageEnView::Notification(TComponent* AComponent, TOperation Operation) {
    if (Operation == opRemove) {
        if (AComponent == navigator_) navigator_ = nullptr;
        if (AComponent == navigated_) navigated_ = nullptr, navigatorDrag_ = false;
    }
    TCustomControl::Notification(AComponent, Operation);
}

// ---- layers ---------------------------------------------------------------------------------

TIELayer* TImageEnView::Layers(int index) const {
    if (index < 0 || index >= LayersCount()) throw EListError("List index out of bounds (" + IntToStr(index) + ")");
    return layers_[size_t(index)].get();
}

void TImageEnView::SetLayersCurrent(int v) {
    if (v < 0 || v >= LayersCount() || v == layersCurrent_) return;
    layersCurrent_ = v;
    io_->AttachIEBitmap(IEBitmap());
    DeSelect();
    if (OnLayerNotify) OnLayerNotify(this);
}

int TImageEnView::LayersAdd() {
    auto* bmp = new TIEBitmap(std::max(ImageWidth(), 1), std::max(ImageHeight(), 1));
    bmp->Fill(0);
    return LayersAdd(bmp);
}

int TImageEnView::LayersAdd(TIEBitmap* bitmap) {
    layers_.push_back(std::make_unique<TIELayer>(this, bitmap));
    SetLayersCurrent(LayersCount() - 1);
    ViewChange(ievcLayers);
    Invalidate();
    return LayersCount() - 1;
}

int TImageEnView::LayersInsert(int index) {
    index = std::clamp(index, 1, LayersCount());
    auto* bmp = new TIEBitmap(std::max(ImageWidth(), 1), std::max(ImageHeight(), 1));
    layers_.insert(layers_.begin() + index, std::make_unique<TIELayer>(this, bmp));
    layersCurrent_ = -1;
    SetLayersCurrent(index);
    ViewChange(ievcLayers);
    Invalidate();
    return index;
}

void TImageEnView::LayersRemove(int index) {
    if (index < 0 || index >= LayersCount()) return;
    if (index == 0) {
        layers_[0]->Bitmap()->FreeImage();
    } else {
        layers_.erase(layers_.begin() + index);
        if (layersCurrent_ >= LayersCount()) layersCurrent_ = LayersCount() - 1;
        else if (layersCurrent_ > index) --layersCurrent_;
        io_->AttachIEBitmap(IEBitmap());
    }
    ViewChange(ievcLayers);
    Invalidate();
}

void TImageEnView::LayersClear() {
    layers_.resize(1);
    layersCurrent_ = 0;
    io_->AttachIEBitmap(IEBitmap());
    ViewChange(ievcLayers);
    Invalidate();
}

void TImageEnView::LayersMove(int from, int to) {
    if (from < 0 || from >= LayersCount() || to < 0 || to >= LayersCount() || from == to) return;
    auto layer = std::move(layers_[size_t(from)]);
    layers_.erase(layers_.begin() + from);
    layers_.insert(layers_.begin() + to, std::move(layer));
    if (layersCurrent_ == from) layersCurrent_ = to;
    io_->AttachIEBitmap(IEBitmap());
    ViewChange(ievcLayers);
    Invalidate();
}

int TImageEnView::FindLayerAt(int x, int y, bool selectablePixel) const {
    for (int i = LayersCount() - 1; i >= 0; --i) {
        const TIELayer* l = layers_[size_t(i)].get();
        if (!l->Visible || !PtInRect(l->ClientAreaBox(), Point(x, y))) continue;
        if (selectablePixel) {
            const TIEBitmap* b = l->Bitmap();
            if (b->IsEmpty()) continue;
            const int bx = std::clamp(l->ConvXScr2Bmp(x), 0, b->Width() - 1);
            const int by = std::clamp(l->ConvYScr2Bmp(y), 0, b->Height() - 1);
            if (b->GetAlpha(bx, by) == 0) continue;
        }
        return i;
    }
    return -1;
}

void TImageEnView::LayersMergeAll() {
    if (LayersCount() < 2) return;
    TIEBitmap* base = layers_[0]->Bitmap();
    for (int i = 1; i < LayersCount(); ++i) {
        const TIELayer* l = layers_[size_t(i)].get();
        if (!l->Visible || l->Bitmap()->IsEmpty()) continue;
        l->Bitmap()->RenderToTIEBitmap(base, l->PosX, l->PosY, l->Width(), l->Height(), 0, 0, l->Bitmap()->Width(),
                                       l->Bitmap()->Height(), true, false, 0, l->Transparency, rfNone, l->Operation);
    }
    LayersClear();
    ImageChange();
}

// ---- undo hooks -----------------------------------------------------------------------------

void TImageEnView::SaveObjectsUndo(TStream*) {}
void TImageEnView::LoadObjectsUndo(TStream*) {}

void TImageEnView::DoSaveUndo(TIEUndoSource source) {
    if (OnSaveUndo) OnSaveUndo(this, source);
}
