#include "platform/imaging/ImageEnView.h"

#include "platform/core/Exceptions.h"
#include "platform/core/SysUtils.h"
#include "platform/graphics/Bitmap.h"
#include "platform/imaging/IEBackground.h"
#include "platform/imaging/ImageEnIO.h"
#include "platform/imaging/ImageEnProc.h"
#include "platform/ui/Timer.h"
#include "platform/ui/qt/UiPrivate.h"

#include <QtWidgets/QScrollBar>
#include <QtWidgets/QStyle>
#include <QtWidgets/QWidget>

#include <algorithm>
#include <cmath>
#include <cstring>

PICTAVO_CLASS_INFO(TImageEnView, TCustomControl)

struct TImageEnView::Bars {
    QScrollBar* h = nullptr;
    QScrollBar* v = nullptr;
    int thickness = 16;
};

namespace {
constexpr double kMinZoom = 0.5, kMaxZoom = 10000;
constexpr unsigned kDelayZoomMs = 300;
int ToScreen(double b, double zoom) { return int(std::ceil(b * zoom - 1e-9)); }
int ToBitmap(double s, double zoom) { return int(std::floor(s / zoom + 1e-9)); }
}  // namespace

TImageEnView::TImageEnView(TComponent* AOwner) : TCustomControl(AOwner) {
    SetControlStyle(ControlStyle() << csOpaque);
    SetTabStop(true);
    layers_.push_back(std::make_unique<TIELayer>(this));
    layers_[0]->Bitmap()->SetLocation(ieTBitmap);
    io_ = std::make_unique<TImageEnIO>(layers_[0]->Bitmap());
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
}

TImageEnView::~TImageEnView() = default;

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
    ClampView();
    Invalidate();
    if (OnImageChange) OnImageChange(this);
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

// ---- painting -------------------------------------------------------------------------------

// Only the client area: the scroll bars beside it need no repaint for a new picture.
void TImageEnView::Invalidate() {
    ui_detail::PaintSurface* s = ui_detail::ControlAccess::Surface(this);
    if (!s) return;
    s->Invalid = QRegion(0, 0, ClientWidth(), ClientHeight());
    if (QWidget* w = Widget()) w->update(0, 0, ClientWidth(), ClientHeight());
}

void TImageEnView::Update() {
    Invalidate();
    if (QWidget* w = Widget(); w && w->isVisible()) w->repaint(0, 0, ClientWidth(), ClientHeight());
}

void TImageEnView::UpdateRect(const TRect& r) {
    ui_detail::PaintSurface* s = ui_detail::ControlAccess::Surface(this);
    if (!s || IsRectEmpty(r)) return;
    s->Invalid += ToQRect(r);
    if (QWidget* w = Widget(); w && w->isVisible()) w->repaint(ToQRect(r));
}

void TImageEnView::Paint() {
    ClampView();  // the image may have changed size through IO or Proc
    const int w = std::max(ClientWidth(), 0), h = std::max(ClientHeight(), 0);
    if (w == 0 || h == 0) return;
    if (backBuffer_->Width() != w || backBuffer_->Height() != h || backBuffer_->PixelFormat() != ie24RGB) {
        backBuffer_->Allocate(w, h, ie24RGB);
        backBuffer_->SetLocation(ieTBitmap);
    }
    TRect clip;
    IntersectRect(clip, Canvas()->ClipRect(), Rect(0, 0, w, h));
    if (IsRectEmpty(clip)) return;
    std::vector<uint8_t*> rows(static_cast<size_t>(h));
    for (int y = 0; y < h; ++y) rows[size_t(y)] = backBuffer_->Scanline(y);
    PaintToEx(backBuffer_.get(), rows.data(), &clip, true, true);

    // The buffer's pixels go straight into the kept image the window shows: B, G, R bytes
    // become B, G, R, 0xFF words, four bytes read at a time.
    ui_detail::PaintSurface* s = ui_detail::ControlAccess::Surface(this);
    if (!s || s->Image.isNull()) return;
    QImage& img = s->Image;
    const int right = std::min(clip.Right, img.width()), bottom = std::min(clip.Bottom, img.height());
    const int n = right - clip.Left;
    if (n <= 0) return;
    for (int y = clip.Top; y < bottom; ++y) {
        const uint8_t* src = rows[size_t(y)] + clip.Left * 3;
        auto* dst = reinterpret_cast<uint32_t*>(img.scanLine(y)) + clip.Left;
        for (int x = 0; x < n - 1; ++x) {
            uint32_t v;
            std::memcpy(&v, src + x * 3, 4);
            dst[x] = v | 0xFF000000u;
        }
        const uint8_t* last = src + (n - 1) * 3;
        dst[n - 1] = 0xFF000000u | uint32_t(last[2]) << 16 | uint32_t(last[1]) << 8 | last[0];
    }
}

void TImageEnView::AfterDrawLayer(int, TIEBitmap*, const TRect&) {}

void TImageEnView::PaintToEx(TIEBitmap* bitmap, uint8_t** rows, const TRect* updateRect, bool drawBackground,
                             bool drawGadgets) {
    (void)rows;
    if (!bitmap || bitmap->IsEmpty() || bitmap->PixelFormat() != ie24RGB) return;
    TRect r = Rect(0, 0, bitmap->Width(), bitmap->Height());
    if (updateRect && !IntersectRect(r, r, *updateRect)) return;
    if (drawBackground) {
        // Only what an opaque layer 0 leaves uncovered needs the background.
        const TIELayer* base = layers_[0].get();
        const TIEBitmap* b0 = base->Bitmap();
        const bool opaque = base->Visible && !b0->IsEmpty() && base->Transparency >= 255 &&
                            (!b0->HasAlphaChannel() || b0->AlphaChannelOrNull()->Full);
        TRect hole;
        if (!opaque || !IntersectRect(hole, base->ClientAreaBox(), r)) hole = TRect();
        const TColorRef bg = ColorToRGB(background_);
        auto fill = [&](int x1, int y1, int x2, int y2) {
            IEFillBackground(bitmap, Rect(x1, y1, x2, y2), bg, backgroundStyle_);
        };
        if (IsRectEmpty(hole)) {
            fill(r.Left, r.Top, r.Right, r.Bottom);
        } else {
            fill(r.Left, r.Top, r.Right, hole.Top);
            fill(r.Left, hole.Bottom, r.Right, r.Bottom);
            fill(r.Left, hole.Top, hole.Left, hole.Bottom);
            fill(hole.Right, hole.Top, r.Right, hole.Bottom);
        }
    }
    const bool filtered = zoomFilter_ != rfNone && !(delayZoomFilter_ && DelayZoomRunning());
    for (int i = 0; i < LayersCount(); ++i) {
        if (!layers_[size_t(i)]->Visible) continue;
        DrawLayer(i, bitmap, r, filtered);
        AfterDrawLayer(i, bitmap, layers_[size_t(i)]->ClientAreaBox());
    }
    if (drawGadgets && Selected()) DrawSelectionOutline(bitmap, r);
}

void TImageEnView::DrawLayer(int index, TIEBitmap* bitmap, const TRect& clip, bool filtered) {
    TIELayer* layer = layers_[size_t(index)].get();
    const TIEBitmap* src = layer->Bitmap();
    if (src->IsEmpty() || layer->Transparency <= 0) return;
    const TRect box = layer->ClientAreaBox();
    TRect t;
    if (!IntersectRect(t, box, clip)) return;
    const TIEBitmap* alpha = src->AlphaChannelOrNull();
    if (alpha && alpha->Full) alpha = nullptr;
    const int sw = src->Width(), sh = src->Height();
    const bool grey = src->PixelFormat() == ie8g;
    const bool plain = !alpha && layer->Transparency >= 255 && layer->Operation == ielNormal && !grey;

    // With a smoothing filter the visible part is first resampled to its shown size.
    TIEBitmap scaled;
    const TIEBitmap* from = src;
    int ox = 0, oy = 0;  // from's pixel (0, 0) is at screen (ox, oy)
    std::vector<int> xs(static_cast<size_t>(t.Width())), ys(static_cast<size_t>(t.Height()));
    if (filtered && (box.Width() != sw || box.Height() != sh)) {
        const int bx1 = std::clamp(layer->ConvXScr2Bmp(t.Left), 0, sw - 1);
        const int by1 = std::clamp(layer->ConvYScr2Bmp(t.Top), 0, sh - 1);
        const int bx2 = std::clamp(layer->ConvXScr2Bmp(t.Right - 1), 0, sw - 1);
        const int by2 = std::clamp(layer->ConvYScr2Bmp(t.Bottom - 1), 0, sh - 1);
        const int sx0 = layer->ConvXBmp2Scr(bx1), sy0 = layer->ConvYBmp2Scr(by1);
        const int sx1 = layer->ConvXBmp2Scr(bx2 + 1), sy1 = layer->ConvYBmp2Scr(by2 + 1);
        if (sx1 > sx0 && sy1 > sy0) {
            scaled.Allocate(sx1 - sx0, sy1 - sy0, src->PixelFormat());
            src->StretchRectTo(&scaled, 0, 0, scaled.Width(), scaled.Height(), bx1, by1, bx2 - bx1 + 1,
                               by2 - by1 + 1, zoomFilter_);
            from = &scaled;
            ox = sx0, oy = sy0;
            for (int x = t.Left; x < t.Right; ++x) xs[size_t(x - t.Left)] = std::clamp(x - ox, 0, scaled.Width() - 1);
            for (int y = t.Top; y < t.Bottom; ++y) ys[size_t(y - t.Top)] = std::clamp(y - oy, 0, scaled.Height() - 1);
        }
    }
    if (from == src) {
        for (int x = t.Left; x < t.Right; ++x) xs[size_t(x - t.Left)] = std::clamp(layer->ConvXScr2Bmp(x), 0, sw - 1);
        for (int y = t.Top; y < t.Bottom; ++y) ys[size_t(y - t.Top)] = std::clamp(layer->ConvYScr2Bmp(y), 0, sh - 1);
    }
    const TIEBitmap* fromAlpha = from == src ? alpha : (alpha && scaled.HasAlphaChannel() ? scaled.AlphaChannelOrNull() : nullptr);
    const bool identityX = from == src && box.Width() == sw && xs.front() + t.Width() - 1 == xs.back();

    // Source byte offsets per screen column.
    std::vector<int> offs(xs.size());
    for (size_t i = 0; i < xs.size(); ++i) offs[i] = xs[i] * (grey ? 1 : 3);
    int lastSy = -1;
    uint8_t* lastRow = nullptr;
    for (int y = t.Top; y < t.Bottom; ++y) {
        const int sy = ys[size_t(y - t.Top)];
        const uint8_t* srow = from->Scanline(sy);
        uint8_t* drow = bitmap->Scanline(y) + t.Left * 3;
        if (plain && identityX) {
            std::memcpy(drow, srow + xs[0] * 3, size_t(t.Width()) * 3);
            continue;
        }
        if (plain) {
            // A magnified row repeats the one above: copy it.
            if (sy == lastSy) {
                std::memcpy(drow, lastRow, size_t(t.Width()) * 3);
                continue;
            }
            // Four bytes at a time; each store's fourth byte is overwritten by the next pixel.
            const int last = t.Width() - 1;
            for (int i = 0; i < last; ++i) {
                uint32_t v;
                std::memcpy(&v, srow + offs[size_t(i)], 4);
                std::memcpy(drow + i * 3, &v, 4);
            }
            const uint8_t* p = srow + offs[size_t(last)];
            drow[last * 3] = p[0], drow[last * 3 + 1] = p[1], drow[last * 3 + 2] = p[2];
            lastSy = sy, lastRow = drow;
            continue;
        }
        const uint8_t* arow = fromAlpha ? fromAlpha->Scanline(sy) : nullptr;
        for (int i = 0; i < t.Width(); ++i, drow += 3) {
            const int sx = xs[size_t(i)];
            uint8_t s[3];
            if (grey) s[0] = s[1] = s[2] = srow[sx];
            else s[0] = srow[sx * 3], s[1] = srow[sx * 3 + 1], s[2] = srow[sx * 3 + 2];
            const int a = (arow ? arow[sx] : 255) * layer->Transparency / 255;
            if (a == 0) continue;
            uint8_t blended[3];
            IEBlendPixel(layer->Operation, s, drow, blended);
            for (int c = 0; c < 3; ++c) drow[c] = uint8_t((blended[c] * a + drow[c] * (255 - a) + 127) / 255);
        }
    }
}

// ---- zoom, scrolling, coordinates -----------------------------------------------------------

void TImageEnView::SetZoom(double v) {
    v = std::clamp(v, kMinZoom, kMaxZoom);
    if (v == zoomX_ && v == zoomY_) return;
    zoomX_ = zoomY_ = v;
    ClampView();
    ViewChange(ievcZoom);
    Invalidate();
}

void TImageEnView::SetZoomX(double v) {
    zoomX_ = std::clamp(v, kMinZoom, kMaxZoom);
    ClampView();
    ViewChange(ievcZoom);
    Invalidate();
}

void TImageEnView::SetZoomY(double v) {
    zoomY_ = std::clamp(v, kMinZoom, kMaxZoom);
    ClampView();
    ViewChange(ievcZoom);
    Invalidate();
}

void TImageEnView::ZoomAt(int x, int y, double zoom) {
    const double bx = (x + viewX_ - OffsetX()) / (zoomX_ / 100.0);
    const double by = (y + viewY_ - OffsetY()) / (zoomY_ / 100.0);
    zoom = std::clamp(zoom, kMinZoom, kMaxZoom);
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
    const int ox = viewX_, oy = viewY_;
    viewX_ = x, viewY_ = y;
    ClampView();
    if (ox == viewX_ && oy == viewY_) return;
    ViewChange(ievcScroll);
    Invalidate();
}

int TImageEnView::XBmp2Scr(int x) const { return ToScreen(x, zoomX_ / 100.0) - viewX_ + OffsetX(); }
int TImageEnView::YBmp2Scr(int y) const { return ToScreen(y, zoomY_ / 100.0) - viewY_ + OffsetY(); }
int TImageEnView::XScr2Bmp(int x) const { return ToBitmap(x + viewX_ - OffsetX(), zoomX_ / 100.0); }
int TImageEnView::YScr2Bmp(int y) const { return ToBitmap(y + viewY_ - OffsetY(), zoomY_ / 100.0); }

void TImageEnView::ViewChange(int change) {
    if (change == ievcZoom || change == ievcScroll) StartDelayZoom();
    if (OnViewChange) OnViewChange(this, change);
}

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
    ClampView();
    TCustomControl::Resize();
    ViewChange(ievcSize);
    Invalidate();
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
