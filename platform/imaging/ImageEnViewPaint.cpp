// The view's picture: composing the back buffer, showing it without a copy into the kept
// image, the gadgets drawn over the layers (pixel grid, shading outside the selection, the
// selection outline) and the marching outline that repaints only the band around it.
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/PictureMemory.h"
#include "platform/imaging/IEBackground.h"
#include "platform/imaging/IEPixelRows.h"
#include "platform/imaging/IEResampleWorkers.h"
#include "platform/imaging/ImageEnView.h"
#include "platform/ui/Application.h"
#include "platform/ui/Timer.h"
#include "platform/ui/qt/UiPrivate.h"

#include <QtGui/QPaintEngine>
#include <QtCore/QTimer>
#include <QtGui/QPainter>
#include <QtWidgets/QWidget>

#include <algorithm>
#include <cstring>
#include <utility>


namespace {

TRect Clipped(const QRect& q, int w, int h) {
    TRect r;
    if (!IntersectRect(r, Rect(q.left(), q.top(), q.right() + 1, q.bottom() + 1), Rect(0, 0, w, h))) return TRect();
    return r;
}

// Calls f(x, y) for each screen pixel of t on the selection outline: a selected pixel with an
// unselected one beside it. xs and ys map screen columns and rows to mask pixels.
template <class F>
void ScanOutline(const TIEMask& mask, const TIELayer* l, const TRect& t, F&& f) {
    const int w = t.Width() + 2, h = t.Height() + 2;
    if (w <= 2 || h <= 2) return;
    std::vector<int> xs(static_cast<size_t>(w)), ys(static_cast<size_t>(h));
    l->ConvXScr2BmpRun(t.Left - 1, w, xs.data());
    l->ConvYScr2BmpRun(t.Top - 1, h, ys.data());
    const bool straight = xs.back() - xs.front() == w - 1;
    // The selected flags of three screen rows, rebuilt only when the mask row changes.
    std::vector<uint8_t> buf(size_t(w) * 3);
    int rowOf[3] = {-2, -2, -2};
    auto flags = [&](int slot, int j) -> const uint8_t* {
        uint8_t* row = buf.data() + size_t(slot) * size_t(w);
        const int by = ys[size_t(j)];
        const int key = by >= 0 && by < mask.Height() ? by : -1;
        if (rowOf[slot] == key) return row;
        rowOf[slot] = key;
        if (key < 0) {
            std::memset(row, 0, size_t(w));
            return row;
        }
        const uint8_t* m = mask.Scanline(by);
        if (straight && xs.front() >= 0 && xs.back() < mask.Width()) {
            std::memcpy(row, m + xs.front(), size_t(w));
            return row;
        }
        for (int i = 0; i < w; ++i) {
            const int bx = xs[size_t(i)];
            row[i] = bx >= 0 && bx < mask.Width() ? m[bx] : 0;
        }
        return row;
    };
    for (int j = 0; j < t.Height(); ++j) {
        const int y = t.Top + j;
        const uint8_t* up = flags((j + 0) % 3, j);
        const uint8_t* cur = flags((j + 1) % 3, j + 1);
        const uint8_t* down = flags((j + 2) % 3, j + 2);
        for (int i = 1; i < w - 1; ++i)
            if (cur[i] && !(cur[i - 1] && cur[i + 1] && up[i] && down[i])) f(t.Left + i - 1, y);
    }
}

}  // namespace

// ---- painting -------------------------------------------------------------------------------

// Only the client area: the scroll bars beside it need no repaint for a new picture.
void TImageEnView::Invalidate() {
    ui_detail::PaintSurface* s = ui_detail::ControlAccess::Surface(this);
    if (!s) return;
    s->Invalid = QRegion(0, 0, ClientWidth(), ClientHeight());
    if (QWidget* w = Widget()) w->update(0, 0, ClientWidth(), ClientHeight());
}

void TImageEnView::Update() {
    ApplyAutoFit();
    Invalidate();
    if (QWidget* w = Widget(); w && w->isVisible()) w->repaint(0, 0, ClientWidth(), ClientHeight());
}

void TImageEnView::UpdateRect(const TRect& r) {
    ui_detail::PaintSurface* s = ui_detail::ControlAccess::Surface(this);
    if (!s || IsRectEmpty(r)) return;
    s->Invalid += ToQRect(r);
    if (QWidget* w = Widget(); w && w->isVisible()) w->repaint(ToQRect(r));
}

// The window shows the back buffer itself; the kept image takes its pixels only when
// something draws on it or reads it.
void TImageEnView::InstallPresent() {
    ui_detail::PaintSurface* s = ui_detail::ControlAccess::Surface(this);
    if (!s) return;
    s->Present = [this](QPainter& p, const QRegion& region) {
        RestoreBackBuffer();
        TIEBitmap* bb = backBuffer_.get();
        if (bb->PixelFormat() != ie24RGB) return;
        // Painting into a window's raster image: the pixels go straight into it.
        QPaintEngine* engine = p.paintEngine();
        auto* target = engine && engine->type() == QPaintEngine::Raster ? dynamic_cast<QImage*>(engine->paintDevice())
                                                                        : nullptr;
        const QTransform& dt = p.deviceTransform();
        if (target && dt.type() <= QTransform::TxTranslate && target->devicePixelRatio() == 1 &&
            (target->format() == QImage::Format_RGB32 || target->format() == QImage::Format_ARGB32 ||
             target->format() == QImage::Format_ARGB32_Premultiplied)) {
            const int dx = int(dt.dx()), dy = int(dt.dy());
            QRegion device = region.translated(dx, dy) & QRegion(target->rect());
            if (const QRegion system = engine->systemClip(); !system.isEmpty()) device &= system;
            // The painter shares the image: write through the shared pixels, never a copy.
            uchar* const pixels = const_cast<uchar*>(target->constBits());
            const qsizetype pitch = target->bytesPerLine();
            const uint8_t* const from = std::as_const(*bb).Scanline(0);
            const size_t fromPitch = size_t(bb->RowLen());
            for (const QRect& q : device) {
                const TRect t = Clipped(q.translated(-dx, -dy), bb->Width(), bb->Height());
                if (IsRectEmpty(t)) continue;
                IERunPixelRows(t.Width(), t.Height(), [&](int y0, int y1) {
                    for (int y = t.Top + y0; y < t.Top + y1; ++y) {
                        auto* row = reinterpret_cast<uint32_t*>(pixels + (y + dy) * pitch);
                        IEBgrToXrgb(from + size_t(y) * fromPitch + t.Left * 3, row + t.Left + dx, t.Width());
                    }
                });
            }
            return;
        }
        // Elsewhere a few rows at a time through a strip that stays in the cache.
        constexpr int kRows = 32;
        p.setCompositionMode(QPainter::CompositionMode_Source);
        for (const QRect& q : region) {
            const TRect t = Clipped(q, bb->Width(), bb->Height());
            const int w = t.Width();
            if (w <= 0 || t.Height() <= 0) continue;
            presentStrip_.resize(size_t(w) * kRows);
            for (int y = t.Top; y < t.Bottom; y += kRows) {
                const int n = std::min(kRows, t.Bottom - y);
                for (int k = 0; k < n; ++k)
                    IEBgrToXrgb(bb->Scanline(y + k) + t.Left * 3, presentStrip_.data() + size_t(k) * size_t(w), w);
                const QImage strip(reinterpret_cast<const uchar*>(presentStrip_.data()), w, n, w * 4,
                                   QImage::Format_RGB32);
                p.drawImage(t.Left, y, strip);
            }
        }
    };
    s->Refresh = [this](QImage& image, const QRegion& region) {
        RestoreBackBuffer();
        TIEBitmap* bb = backBuffer_.get();
        if (bb->PixelFormat() != ie24RGB || image.format() != QImage::Format_RGB32) return;
        for (const QRect& q : region) {
            const TRect t = Clipped(q, std::min(bb->Width(), image.width()), std::min(bb->Height(), image.height()));
            for (int y = t.Top; y < t.Bottom; ++y)
                IEBgrToXrgb(bb->Scanline(y) + t.Left * 3, reinterpret_cast<uint32_t*>(image.scanLine(y)) + t.Left,
                          t.Width());
        }
    };
}

namespace {
// A paint that ran short of memory was reported and none has succeeded since: the box of the
// report uncovers the view, whose paint would fail and report again.
bool gPaintShortReported = false;
}  // namespace

void TImageEnView::Paint() {
    AnsiString text;
    try {
        PaintBackBuffer();
        gPaintShortReported = false;
        return;
    } catch (const EPictureMemory& e) {
        text = e.Message;
    } catch (const std::bad_alloc&) {
        text = EPictureMemory(ImageWidth(), ImageHeight()).Message;
    }
    // What the view showed before stays; the message waits until the paint is over.
    if (!gPaintShortReported) {
        gPaintShortReported = true;
        ui_detail::InvokeLater([text] {
            try {
                throw EOutOfMemory(text);
            } catch (...) {
                ui_detail::HandleCaughtException(Application);
            }
        });
    }
}

void TImageEnView::PaintBackBuffer() {
    ClampView();  // the image may have changed size through IO or Proc
    const int w = std::max(ClientWidth(), 0), h = std::max(ClientHeight(), 0);
    if (w == 0 || h == 0) return;
    ui_detail::PaintSurface* s = ui_detail::ControlAccess::Surface(this);
    const QRect bounds = s ? s->PaintBounds() : QRect();
    TRect clip = s ? Rect(bounds.left(), bounds.top(), bounds.right() + 1, bounds.bottom() + 1) : Canvas()->ClipRect();
    if (!IntersectRect(clip, clip, Rect(0, 0, w, h))) return;
    const bool resized =
        backBuffer_->Width() != w || backBuffer_->Height() != h || backBuffer_->PixelFormat() != ie24RGB;
    // Handlers may draw past the clip in the back buffer: whatever the kept image still has
    // to take from it outside the clip is taken first.
    if (s) s->SyncStale(resized ? QRegion() : QRegion(ToQRect(clip)));
    if (resized) {
        backBuffer_->Allocate(w, h, ie24RGB);
        backBuffer_->SetLocation(ieTBitmap);
        // A new buffer holds nothing yet: all of it is drawn, whatever part the window asked for.
        clip = Rect(0, 0, w, h);
        backBufferReleased_ = false;
    }
    RenderBackBuffer(clip);
    ArmBackBufferRelease();
}

void TImageEnView::RenderBackBuffer(TRect clip) {
    const int h = backBuffer_->Height();
    std::vector<uint8_t*> rows(static_cast<size_t>(h));
    for (int y = 0; y < h; ++y) rows[size_t(y)] = backBuffer_->Scanline(y);
    PaintToEx(backBuffer_.get(), rows.data(), &clip, true, true);
    // Marked first, so that a handler drawing on the control's own canvas finds the kept
    // image up to date.
    if (ui_detail::PaintSurface* s = ui_detail::ControlAccess::Surface(this)) s->Stale += ToQRect(clip);
    FireEvent(this, OnDrawBackBuffer, this);
    if (OnDrawCanvas) FireEvent(this, OnDrawCanvas, this, backBuffer_->VclBitmap()->Canvas(), clip);
}

// An idle view keeps no copy of what it shows: a window-sized back buffer is megabytes.
std::chrono::milliseconds TImageEnView::BackBufferIdle{2000};

void TImageEnView::ArmBackBufferRelease() {
    lastPaint_ = std::chrono::steady_clock::now();
    QWidget* w = Widget();
    if (!w) return;
    if (!releaseTimer_) {
        releaseTimer_ = new QTimer(w);
        releaseTimer_->setSingleShot(true);
        QObject::connect(releaseTimer_, &QTimer::timeout, w, [this] { ReleaseIdleBackBuffer(); });
    }
    if (!releaseTimer_->isActive()) releaseTimer_->start(BackBufferIdle);
}

void TImageEnView::ReleaseIdleBackBuffer() {
    const auto idle = std::chrono::steady_clock::now() - lastPaint_;
    if (idle < BackBufferIdle) {
        releaseTimer_->start(std::chrono::duration_cast<std::chrono::milliseconds>(BackBufferIdle - idle) +
                             std::chrono::milliseconds(1));
        return;
    }
    if (backBuffer_->IsEmpty()) return;
    TPixelsToSystem direct;
    backBuffer_->FreeImage();
    backBufferReleased_ = true;
}

// The released buffer is drawn again whole before anything shows or reads it, so it holds
// exactly what it held.
void TImageEnView::RestoreBackBuffer() {
    if (!backBufferReleased_) return;
    const int w = std::max(ClientWidth(), 0), h = std::max(ClientHeight(), 0);
    if (w == 0 || h == 0) return;
    backBufferReleased_ = false;
    backBuffer_->Allocate(w, h, ie24RGB);
    backBuffer_->SetLocation(ieTBitmap);
    ui_detail::PaintSurface* s = ui_detail::ControlAccess::Surface(this);
    const QRegion stale = s ? s->Stale : QRegion();
    RenderBackBuffer(Rect(0, 0, w, h));
    // Only what was newer than the kept image before the release is newer now.
    if (s) s->Stale = stale;
    ArmBackBufferRelease();
}

TIEBitmap* TImageEnView::BackBuffer() {
    RestoreBackBuffer();
    return backBuffer_.get();
}

void TImageEnView::AfterDrawLayer(int, TIEBitmap*, const TRect&) {}

void TImageEnView::PaintToEx(TIEBitmap* bitmap, uint8_t** rows, const TRect* updateRect, bool drawBackground,
                             bool drawGadgets) {
    (void)rows;
    if (!bitmap || bitmap->IsEmpty() || bitmap->PixelFormat() != ie24RGB) return;
    TRect r = Rect(0, 0, bitmap->Width(), bitmap->Height());
    if (updateRect && !IntersectRect(r, r, *updateRect)) return;
    bool handled = false;
    if (drawBackground && OnDrawBackground)
        FireEvent(this, OnDrawBackground, this, bitmap->VclBitmap()->Canvas(), r, handled);
    if (drawBackground && !handled) {
        // Only what an opaque layer 0 leaves uncovered needs the background.
        const TIELayer* base = layers_[0].get();
        const TIEBitmap* b0 = base->Bitmap();
        const bool opaque = base->Visible && !b0->IsEmpty() && base->Transparency >= 255 &&
                            (!b0->HasAlphaChannel() || b0->AlphaChannelOrNull()->Full);
        TRect hole;
        if (!opaque || !IntersectRect(hole, base->ClientAreaBox(), r)) hole = TRect();
        const TColorRef bg = ColorToRGB(background_);
        const bool gradient = backgroundStyle_ == iebsGradient && gradientEndColor_ != clNone;
        const TIEBackgroundStyle style = backgroundStyle_ == iebsGradient && !gradient ? iebsSolid : backgroundStyle_;
        const TColorRef end = gradient ? ColorToRGB(gradientEndColor_) : bg;
        IEFillBackground(bitmap, r, bg, style, end, hole);
    }
    const bool filtered = zoomFilter_ != rfNone && !(delayZoomFilter_ && DelayZoomRunning());
    for (int i = 0; i < LayersCount(); ++i) {
        if (!layers_[size_t(i)]->Visible) continue;
        DrawLayer(i, bitmap, r, filtered);
        AfterDrawLayer(i, bitmap, layers_[size_t(i)]->ClientAreaBox());
    }
    if (displayGrid_ && zoomX_ >= 400 && zoomY_ >= 400) DrawGrid(bitmap, r);
    if (!drawGadgets || !Selected()) return;
    const bool markOuter = selectionOptions_.Contains(iesoMarkOuter) ||
                           (navigated_ && navigated_->navigatorOptions_.Contains(ienoMarkOuter));
    if (markOuter) DrawOuterMark(bitmap, r);
    DrawSelectionOutline(bitmap, r);
}

void TImageEnView::SetDisplayGrid(bool v) {
    if (displayGrid_ == v) return;
    displayGrid_ = v;
    Invalidate();
}

// Grey lines along the left and top edges of every pixel of layer 0.
void TImageEnView::DrawGrid(TIEBitmap* bitmap, const TRect& clip) {
    const TIELayer* l = layers_[0].get();
    TRect t;
    if (!IntersectRect(t, l->ClientAreaBox(), clip)) return;
    constexpr uint8_t kGrey = 128;
    for (int bx = std::max(l->ConvXScr2Bmp(t.Left), 0);; ++bx) {
        const int x = l->ConvXBmp2Scr(bx);
        if (x >= t.Right) break;
        if (x < t.Left) continue;
        for (int y = t.Top; y < t.Bottom; ++y) std::memset(bitmap->Scanline(y) + x * 3, kGrey, 3);
    }
    for (int by = std::max(l->ConvYScr2Bmp(t.Top), 0);; ++by) {
        const int y = l->ConvYBmp2Scr(by);
        if (y >= t.Bottom) break;
        if (y < t.Top) continue;
        std::memset(bitmap->Scanline(y) + t.Left * 3, kGrey, size_t(t.Width()) * 3);
    }
}

// The image outside the selection at half brightness.
void TImageEnView::DrawOuterMark(TIEBitmap* bitmap, const TRect& clip) {
    const TIELayer* l = layers_[size_t(layersCurrent_)].get();
    TRect t;
    if (!IntersectRect(t, l->ClientAreaBox(), clip)) return;
    std::vector<int> xs(static_cast<size_t>(t.Width())), ys(static_cast<size_t>(t.Height()));
    l->ConvXScr2BmpRun(t.Left, t.Width(), xs.data());
    l->ConvYScr2BmpRun(t.Top, t.Height(), ys.data());
    for (int y = t.Top; y < t.Bottom; ++y) {
        const int by = ys[size_t(y - t.Top)];
        const uint8_t* m = by >= 0 && by < mask_.Height() ? mask_.Scanline(by) : nullptr;
        uint8_t* row = bitmap->Scanline(y) + t.Left * 3;
        for (int i = 0; i < t.Width(); ++i) {
            const int bx = xs[size_t(i)];
            if (m && bx >= 0 && bx < mask_.Width() && m[bx]) continue;
            row[i * 3] >>= 1, row[i * 3 + 1] >>= 1, row[i * 3 + 2] >>= 1;
        }
    }
}

// The outline as black and white dashes of four screen pixels, moved along by the phase of
// the marching outline.
void TImageEnView::DrawSelectionOutline(TIEBitmap* bitmap, const TRect& clip) {
    const TIELayer* l = layers_[size_t(layersCurrent_)].get();
    TRect t;
    if (!IntersectRect(t, l->ClientAreaBox(), clip)) return;
    const int phase = antsPhase_;
    ScanOutline(mask_, l, t, [&](int x, int y) {
        const uint8_t v = ((x + y + 8 - phase) / 4) % 2 ? 255 : 0;
        std::memset(bitmap->Scanline(y) + x * 3, v, 3);
    });
}

// ---- the marching outline ---------------------------------------------------------------------

void TImageEnView::SetSelectionOptions(TIESelectionOptions v) {
    if (selectionOptions_ == v) return;
    selectionOptions_ = v;
    UpdateAnimation();
    Invalidate();
}

void TImageEnView::UpdateAnimation() {
    antsTimer_->SetEnabled(selectionOptions_.Contains(iesoAnimated) && Selected());
}

void TImageEnView::StepSelectionAnimation() {
    if (!Selected() || !Showing()) return;
    antsPhase_ = (antsPhase_ + 1) % 8;
    for (const TRect& r : OutlineBand()) UpdateRect(r);
}

// Tiles of the client holding outline pixels, merged into few rectangles: along each row of
// tiles, then down where a run has the same columns as the one above.
std::vector<TRect> TImageEnView::OutlineBand() {
    const TIELayer* l = layers_[size_t(layersCurrent_)].get();
    const TRect box = l->ClientAreaBox();
    const std::vector<double> key = {double(selectionSerial_), zoomX_, zoomY_, double(viewX_), double(viewY_),
                                     double(OffsetX()), double(OffsetY()), double(ClientWidth()),
                                     double(ClientHeight()), double(box.Left), double(box.Top), double(box.Right),
                                     double(box.Bottom), double(mask_.X1()), double(mask_.Y1()), double(mask_.X2()),
                                     double(mask_.Y2()), double(layersCurrent_)};
    if (outline_.key == key) return outline_.band;
    outline_.key = key;
    outline_.band.clear();
    // The selection's box on screen, one pixel wider for the neighbours.
    TRect t = Rect(l->ConvXBmp2Scr(mask_.X1()) - 1, l->ConvYBmp2Scr(mask_.Y1()) - 1,
                   l->ConvXBmp2Scr(mask_.X2() + 1) + 1, l->ConvYBmp2Scr(mask_.Y2() + 1) + 1);
    if (!Selected() || !IntersectRect(t, t, box) || !IntersectRect(t, t, Rect(0, 0, ClientWidth(), ClientHeight())))
        return outline_.band;
    constexpr int kTile = 32;
    const int tx0 = t.Left / kTile, ty0 = t.Top / kTile;
    const int tw = (t.Right - 1) / kTile - tx0 + 1, th = (t.Bottom - 1) / kTile - ty0 + 1;
    std::vector<uint8_t> tiles(size_t(tw) * size_t(th), 0);
    ScanOutline(mask_, l, t, [&](int x, int y) {
        tiles[size_t(y / kTile - ty0) * size_t(tw) + size_t(x / kTile - tx0)] = 1;
    });
    std::vector<TRect> open;  // rectangles that reached the previous row of tiles
    for (int ty = 0; ty < th; ++ty) {
        std::vector<TRect> next;
        for (int tx = 0; tx < tw;) {
            if (!tiles[size_t(ty) * size_t(tw) + size_t(tx)]) {
                ++tx;
                continue;
            }
            const int from = tx;
            while (tx < tw && tiles[size_t(ty) * size_t(tw) + size_t(tx)]) ++tx;
            TRect run = Rect((tx0 + from) * kTile, (ty0 + ty) * kTile, (tx0 + tx) * kTile, (ty0 + ty + 1) * kTile);
            IntersectRect(run, run, t);
            auto above = std::find_if(open.begin(), open.end(), [&](const TRect& o) {
                return o.Left == run.Left && o.Right == run.Right && o.Bottom == run.Top;
            });
            if (above != open.end()) {
                above->Bottom = run.Bottom;
                next.push_back(*above);
                open.erase(above);
            } else {
                next.push_back(run);
            }
        }
        outline_.band.insert(outline_.band.end(), open.begin(), open.end());
        open = std::move(next);
    }
    outline_.band.insert(outline_.band.end(), open.begin(), open.end());
    return outline_.band;
}

// ---- layers into the back buffer ------------------------------------------------------------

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
        layer->ConvXScr2BmpRun(t.Left, t.Width(), xs.data());
        layer->ConvYScr2BmpRun(t.Top, t.Height(), ys.data());
        for (int& x : xs) x = std::clamp(x, 0, sw - 1);
        for (int& y : ys) y = std::clamp(y, 0, sh - 1);
    }
    const TIEBitmap* fromAlpha = from == src ? alpha : (alpha && scaled.HasAlphaChannel() ? scaled.AlphaChannelOrNull() : nullptr);
    const bool identityX = from == src && box.Width() == sw && xs.front() + t.Width() - 1 == xs.back();

    // Source byte offsets per screen column.
    std::vector<int> offs(xs.size());
    for (size_t i = 0; i < xs.size(); ++i) offs[i] = xs[i] * (grey ? 1 : 3);
    // The plain copy moves four bytes a pixel while the fourth stays inside the source row;
    // from column `wide` on (the row's last pixel, magnified over several) it moves three.
    const int last = t.Width() - 1;
    const size_t rowBytes = size_t(from->Width()) * 3;
    int wide = 0;
    while (wide < last && size_t(offs[size_t(wide)]) + 4 <= rowBytes) ++wide;
    // Rows y0 to y1 (screen rows from t.Top); parts of the layer go on several threads.
    uint8_t* const dst0 = bitmap->Scanline(0);
    const size_t dstStride = size_t(bitmap->RowLen());
    const auto rowsPart = [&](int y0, int y1) {
        int lastSy = -1;
        uint8_t* lastRow = nullptr;
        for (int y = t.Top + y0; y < t.Top + y1; ++y) {
            const int sy = ys[size_t(y - t.Top)];
            const uint8_t* srow = from->Scanline(sy);
            uint8_t* drow = dst0 + size_t(y) * dstStride + size_t(t.Left) * 3;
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
                // A reduced view skips through its source rows: the row two screen rows on is
                // asked for ahead, one cache line a step, where the hardware would not guess it.
                const int nextSy = y + 2 < t.Bottom ? ys[size_t(y + 2 - t.Top)] : sy;
                const uint8_t* ahead = nextSy != sy ? from->Scanline(nextSy) : nullptr;
                int i = 0;
                if (ahead) {
                    const int step = std::max(1, 64 / std::max(1, offs.size() > 1 ? offs[1] - offs[0] : 3));
                    for (; i + step <= wide; i += step) {
                        __builtin_prefetch(ahead + offs[size_t(i)]);
                        for (int k = i; k < i + step; ++k) {
                            uint32_t v;
                            std::memcpy(&v, srow + offs[size_t(k)], 4);
                            std::memcpy(drow + k * 3, &v, 4);
                        }
                    }
                }
                for (; i < wide; ++i) {
                    uint32_t v;
                    std::memcpy(&v, srow + offs[size_t(i)], 4);
                    std::memcpy(drow + i * 3, &v, 4);
                }
                for (; i <= last; ++i) {
                    const uint8_t* p = srow + offs[size_t(i)];
                    drow[i * 3] = p[0], drow[i * 3 + 1] = p[1], drow[i * 3 + 2] = p[2];
                }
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
    };
    IERunPixelRows(t.Width(), t.Height(), rowsPart);
}
