// TImageEnVect: drawing objects of every kind, straight onto the destination or, for
// shadows, highlights, translucent text, blend operations and alpha targets, through an
// off-screen work bitmap that is then composited.
#include "vector/IEVFont.h"
#include "vector/ievect.h"

#include "platform/imaging/IESoftShadow.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr TRect kEmptyBounds(2000000000, 2000000000, -2000000000, -2000000000);

// A one-pixel line from p to q (q left out) on a canvas w pixels wide whose picture spans the
// rows [top, bottom); far-away ends are first brought to the picture's edge, so a huge object
// costs no more than a small one.
void DrawClippedLine(TCanvas* c, TPoint p, TPoint q, int w, int top, int bottom) {
    const double lo = -2.0, hx = w + 2.0, ly = top - 2.0, hy = bottom + 2.0;
    auto far = [&](const TPoint& t) { return t.x < lo || t.y < ly || t.x > hx || t.y > hy; };
    if (far(p) || far(q)) {
        // Liang-Barsky against the picture grown by two pixels.
        double t0 = 0, t1 = 1;
        const double dx = double(q.x) - p.x, dy = double(q.y) - p.y;
        const double pk[4] = {-dx, dx, -dy, dy}, qk[4] = {p.x - lo, hx - p.x, p.y - ly, hy - p.y};
        for (int i = 0; i < 4; ++i) {
            if (pk[i] == 0) {
                if (qk[i] < 0) return;
                continue;
            }
            const double t = qk[i] / pk[i];
            if (pk[i] < 0) t0 = std::max(t0, t);
            else t1 = std::min(t1, t);
        }
        if (t0 > t1) return;
        const TPoint np(int(std::lround(p.x + t0 * dx)), int(std::lround(p.y + t0 * dy)));
        const TPoint nq(int(std::lround(p.x + t1 * dx)), int(std::lround(p.y + t1 * dy)));
        p = np;
        q = nq;
    }
    c->MoveTo(p.x, p.y);
    c->LineTo(q.x, q.y);
}

// A drawing size from a stored value: absurd values from damaged files stay drawable.
int DrawSize(double v) { return int(std::clamp(std::trunc(v), -100000.0, 100000.0)); }

TColor Gray(int t) {
    t = std::clamp(t, 0, 255);
    return TColor(t | (t << 8) | (t << 16));
}

// Runs f with the pixels of dest (destIE, else dest wrapped) as a TIEBitmap-like target:
// a 24-bit TIEBitmap view of dest is made only when no destIE is given.
void SetTargetPixel(TBitmap* dest, TIEBitmap* destIE, int x, int y, TRGB c) {
    if (destIE) {
        destIE->SetPixels(x, y, c);
        if (destIE->HasAlphaChannel()) destIE->SetAlpha(x, y, 255);
        return;
    }
    dest->SetPixel(x, y, TColor(c.r | (c.g << 8) | (c.b << 16)));
}

}  // namespace

int TImageEnVect::AdjustCoords(TIEVObject& obj, int& x1, int& y1, int& x2, int& y2, int& x2n, int& y2n,
                               double zoomX, double zoomY) {
    (void)x1;
    (void)y1;
    if (!zoomObjectsWidth_) return std::clamp(obj.PenWidth, 0, 100000);
    const int width = DrawSize(std::ceil(std::max(std::min(zoomX, zoomY) * obj.PenWidth, 1.0)));
    if (obj.Kind == iekBITMAP) {
        if (zoomX != 1) x2 = x2n - 1;
        if (zoomY != 1) y2 = y2n - 1;
    }
    return width;
}

// ---- all objects ------------------------------------------------------------------------------

void TImageEnVect::DrawObjects(bool toBitmap, TBitmap* dest, bool antialias, int hobj, int layer,
                               TIEBitmap* destIE) {
    (void)antialias;  // only the supersampling path would use it; this platform always smooths
    if (allObjectsHidden_ || !dest || dest->Empty()) return;
    const bool destAlpha = destIE && destIE->HasAlphaChannel();
    const std::vector<int> handles = hobj == IEV_ALL ? order_ : std::vector<int>{hobj};
    for (int h : handles) {
        TIEVObject* o = GetObj(h);
        if (!o) continue;
        const bool needsWork = (o->SoftShadow && o->SoftShadow->Enabled) || o->BoxHighLight ||
                               (o->Transparency < 255 && (o->Kind == iekTEXT || o->Kind == iekMEMO)) ||
                               o->BlendOperation != ielNormal || destAlpha;
        if (!needsWork || (FastDrag && FastDragEnable)) {
            DrawObject(*o, h, dest, !toBitmap, !toBitmap, nullptr, 1, false, layer);
            continue;
        }
        DrawComposited(*o, h, toBitmap, dest, layer, destIE);
    }
}

// The work bitmap is kept clean between objects (colour workFill_, alpha 0; the alpha
// drawing bitmap black), so each object touches and restores only the region it drew.
void TImageEnVect::DrawComposited(TIEVObject& o, int h, bool toBitmap, TBitmap* dest, int layer,
                                  TIEBitmap* destIE) {
    const int w = dest->Width(), hgt = dest->Height();
    const TColor fill = o.PenStyle == psClear ? clNone : TColor(ColorToRGB(o.PenColor));
    if (!workBitmap_ || workBitmap_->Width() != w || workBitmap_->Height() != hgt) {
        workBitmap_ = std::make_unique<TIEBitmap>();
        alphaDraw_ = std::make_unique<TBitmap>();
        if (!workBitmap_->Allocate(w, hgt, ie24RGB)) {
            workBitmap_.reset();
            return;
        }
        alphaDraw_->SetPixelFormat(pf24bit);
        alphaDraw_->SetSize(w, hgt);
        workBitmap_->SetLocation(ieTBitmap);
        workBitmap_->AlphaChannel()->Fill(0);
        workFill_ = fill;
        workBitmap_->Fill(fill);
    }
    TIEBitmap* work = workBitmap_.get();
    TIEBitmap* alpha = work->AlphaChannel();
    // Smoothed edges blend with what lies under them: the object's own pen colour.
    if (fill != workFill_) {
        work->Fill(fill);
        workFill_ = fill;
    }

    if (o.BoxHighLight) {
        // The highlight combines with what lies under it: bring that into the work bitmap.
        const int l = o.Layer;
        int x1 = o.x1, y1 = o.y1, x2 = o.x2 + 1, y2 = o.y2 + 1;
        if (x1 > x2) std::swap(x1, x2);
        if (y1 > y2) std::swap(y1, y2);
        const int sx1 = std::max(VXBmp2Scr(x1, !toBitmap, l, 1), 0), sy1 = std::max(VYBmp2Scr(y1, !toBitmap, l, 1), 0);
        const int sx2 = std::min(VXBmp2Scr(x2, !toBitmap, l, 1), w), sy2 = std::min(VYBmp2Scr(y2, !toBitmap, l, 1), hgt);
        for (int y = sy1; y < sy2; ++y) {
            const uint8_t* src = dest->ScanLine(y);
            uint8_t* row = work->Scanline(y);
            const int bpp = dest->PixelFormat() == pf32bit ? 4 : 3;
            for (int x = sx1; x < sx2; ++x) std::memcpy(row + 3 * x, src + bpp * x, 3);
        }
    }

    compositing_ = true;
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{compositing_};
    bool drawn = DrawObject(o, h, work->VclBitmap(), !toBitmap, !toBitmap, work, 1, false, layer);

    // What the object may have touched: its drawn bounds, the pen around them and a pixel of
    // smoothing; empty when nothing was drawn.
    const int64_t pw = int64_t(o.DrawnPenWidth) + 2;
    TRect r(int(std::max<int64_t>(o.DrawnBounds.Left - pw, 0)), int(std::max<int64_t>(o.DrawnBounds.Top - pw, 0)),
            int(std::min<int64_t>(o.DrawnBounds.Right + pw, w - 1)),
            int(std::min<int64_t>(o.DrawnBounds.Bottom + pw, hgt - 1)));
    if (!drawn || r.Right < r.Left || r.Bottom < r.Top) r = TRect(0, 0, -1, -1);

    if (drawn && r.Right >= r.Left) {
        if (o.Kind == iekMEMO && o.BrushStyle == bsSolid && !o.MemoHasBitmap) {
            // A memo on a solid box covers its rectangle evenly: laying its text out again
            // for the alpha would give the same.
            alpha->FillRect(std::max(o.DrawnBounds.Left, 0), std::max(o.DrawnBounds.Top, 0),
                            std::min(o.DrawnBounds.Right, w - 1), std::min(o.DrawnBounds.Bottom, hgt - 1),
                            Gray(o.Transparency));
        } else if (o.Kind == iekBITMAP && GetBitmap(o.BitmapIdx)) {
            for (int y = r.Top; y <= r.Bottom; ++y) std::memset(alpha->Scanline(y) + r.Left, 0, size_t(r.Right - r.Left + 1));
            DrawObject(o, h, work->VclBitmap(), !toBitmap, !toBitmap, work, 1, false, layer);
        } else {
            const TColor pen = o.PenColor, brush = o.BrushColor, label = o.LabelBrushColor, border = o.MemoBorderColor;
            o.PenColor = o.BrushColor = o.LabelBrushColor = o.MemoBorderColor = Gray(o.Transparency);
            const TRect bounds = o.DrawnBounds;
            DrawObject(o, h, alphaDraw_.get(), !toBitmap, !toBitmap, nullptr, 1, true, layer);
            o.DrawnBounds = bounds;
            o.PenColor = pen;
            o.BrushColor = brush;
            o.LabelBrushColor = label;
            o.MemoBorderColor = border;
            // The alpha pass drew grey levels: their red byte is the opacity.
            for (int y = r.Top; y <= r.Bottom; ++y) {
                uint8_t* src = alphaDraw_->ScanLine(y);
                uint8_t* a = alpha->Scanline(y);
                for (int x = r.Left; x <= r.Right; ++x) a[x] = src[3 * x + 2];
                std::memset(src + 3 * r.Left, 0, size_t(r.Right - r.Left + 1) * 3);
            }
        }
    }

    int rw = r.Right - r.Left + 1, rh = r.Bottom - r.Top + 1;
    if (drawn && rw > 0 && rh > 0 && o.SoftShadow && o.SoftShadow->Enabled) {
        // Settings from damaged files stay within what the screen can show.
        const TIEVSoftShadow& s = *o.SoftShadow;
        const double radius = std::isfinite(s.Radius) ? std::clamp(s.Radius, 0.0, 200.0) : 0.0;
        const int offX = std::clamp(s.OffsetX, -2000, 2000), offY = std::clamp(s.OffsetY, -2000, 2000);
        const int m = IEAddSoftShadowRect(work, radius, offX, offY, std::clamp(s.Intensity, 0, 100), s.ShadowColor,
                                          TRect(r.Left, r.Top, r.Left + rw, r.Top + rh));
        r.Left = std::max(r.Left - m, 0);
        r.Top = std::max(r.Top - m, 0);
        rw = std::min(rw + 2 * m, w - r.Left);
        rh = std::min(rh + 2 * m, hgt - r.Top);
    }
    alpha->Full = false;
    if (drawn && rw > 0 && rh > 0) {
        if (destIE && destIE->HasAlphaChannel()) {
            work->RenderToTIEBitmap(destIE, r.Left, r.Top, rw, rh, r.Left, r.Top, rw, rh, true, false, 0, 255, rfNone,
                                    o.BlendOperation);
        } else {
            work->RenderToTBitmap(dest, r.Left, r.Top, rw, rh, r.Left, r.Top, rw, rh, true, false, 0, 255, rfNone,
                                  o.BlendOperation);
        }
    }
    // Clean again for the next object: the composited region, and the highlight's copy.
    if (rw > 0 && rh > 0) {
        work->FillRect(r.Left, r.Top, r.Left + rw - 1, r.Top + rh - 1, workFill_);
        alpha->FillRect(r.Left, r.Top, r.Left + rw - 1, r.Top + rh - 1, 0);
    }
    if (o.BoxHighLight) {
        work->FillRect(VXBmp2Scr(std::min(o.x1, o.x2), !toBitmap, o.Layer, 1),
                       VYBmp2Scr(std::min(o.y1, o.y2), !toBitmap, o.Layer, 1),
                       VXBmp2Scr(std::max(o.x1, o.x2) + 1, !toBitmap, o.Layer, 1),
                       VYBmp2Scr(std::max(o.y1, o.y2) + 1, !toBitmap, o.Layer, 1), workFill_);
    }
}

// ---- bands ------------------------------------------------------------------------------------------

void TImageEnVect::SetDrawBand(int top, int pictureHeight) {
    bandTop_ = top;
    bandPictureHeight_ = pictureHeight;
}

int TImageEnVect::DrawReach() const {
    int reach = 0;
    for (int h : order_) {
        const TIEVObject* o = GetObj(h);
        if (!o || !o->SoftShadow || !o->SoftShadow->Enabled) continue;
        // As DrawComposited bounds the shadow's settings, with the pen and smoothing around it.
        const TIEVSoftShadow& s = *o->SoftShadow;
        const double radius = std::isfinite(s.Radius) ? std::clamp(s.Radius, 0.0, 200.0) : 0.0;
        const int offset = std::max(std::abs(std::clamp(s.OffsetX, -2000, 2000)), std::abs(std::clamp(s.OffsetY, -2000, 2000)));
        reach = std::max(reach, int(std::ceil(radius)) + offset + 2);
    }
    return reach;
}

void TImageEnVect::ReleaseDrawScratch() {
    workBitmap_.reset();
    alphaDraw_.reset();
}

int TImageEnVect::PictureTop() const { return -bandTop_; }

int TImageEnVect::PictureBottom(int destHeight) const {
    return bandPictureHeight_ < 0 ? destHeight : bandPictureHeight_ - bandTop_;
}

// ---- one object ---------------------------------------------------------------------------------

bool TImageEnVect::DrawObject(TIEVObject& obj, int hobj, TBitmap* dest, bool checkBounds, bool toScreen,
                              TIEBitmap* destIE, int multiplier, bool drawingAlpha, int layer) {
    if (allObjectsHidden_ || !dest) return false;
    if (LayerAnchored && (layer == -1 ? obj.Layer : layer) != obj.Layer) return false;

    const int m = std::max(multiplier, 1);
    double zx = toScreen ? ZoomX() / 100.0 : 1.0, zy = toScreen ? ZoomY() / 100.0 : 1.0;
    if (m > 1) {
        zx *= m;
        zy *= m;
    }
    const int l = obj.Layer;
    int x1 = VXBmp2Scr(obj.x1, toScreen, l, m), y1 = VYBmp2Scr(obj.y1, toScreen, l, m);
    int x2 = VXBmp2Scr(obj.x2, toScreen, l, m), y2 = VYBmp2Scr(obj.y2, toScreen, l, m);
    int x2n = VXBmp2Scr(obj.x2 + 1, toScreen, l, m), y2n = VYBmp2Scr(obj.y2 + 1, toScreen, l, m);

    if (obj.BoxHighLight) obj.PenWidth = 1;
    const int pw = AdjustCoords(obj, x1, y1, x2, y2, x2n, y2n, zx, zy);

    TIECanvas canvas(dest->Canvas(), objAntialias_ && !(FastDrag && FastDragEnable));
    const int opacity = compositing_ || drawingAlpha ? 255 : std::clamp(obj.Transparency, 0, 255);
    canvas.Pen.Style = obj.PenStyle;
    canvas.Pen.Width = pw;
    canvas.Pen.Mode = pmCopy;
    canvas.Pen.Color = obj.PenStyle == psClear ? clNone : obj.PenColor;
    canvas.Pen.Transparency = opacity;
    canvas.Brush.Transparency = opacity;
    canvas.Brush.Style = obj.BrushStyle;
    canvas.Brush.Color = obj.BrushStyle == bsClear ? clNone : obj.BrushColor;

    obj.DrawnBounds = kEmptyBounds;
    obj.DrawnPenWidth = pw;
    drawToScreen_ = toScreen;
    drawMultiplier_ = m;

    if (!obj.Style.Contains(ievsVisible)) return false;
    if (checkBounds) {
        int lx, ly, lw, lh;
        VGetLayerCoords(lx, ly, lw, lh, l);
        TRect area(lx * m, ly * m, (lx + lw) * m, (ly + lh) * m);
        TRect objRect = NormalizeRect(TRect(x1, y1, x2 + 1, y2 + 1));
        TRect out;
        if (!IntersectRect(out, objRect, area)) return false;
    }

    bool handled = false;
    const TRect destRect(x1, y1, x2, y2);
    if (OnBeforeDrawObject) {
        OnBeforeDrawObject(this, hobj, dest, destRect, drawingAlpha, handled);
        IEVWidenBounds(obj.DrawnBounds, x1, y1);
        IEVWidenBounds(obj.DrawnBounds, x2, y2);
    }
    TRect& b = obj.DrawnBounds;
    if (!handled) {
        switch (obj.Kind) {
            case iekLINE:
            case iekLINELABEL: {
                auto setPen = [&] {
                    canvas.Pen.Mode = pmCopy;
                    canvas.Pen.Width = pw;
                    canvas.Pen.Color = obj.PenStyle == psClear ? clNone : obj.PenColor;
                    canvas.Pen.Style = pw > 1 ? psSolid : obj.PenStyle;
                    canvas.Pen.LineCap = ielcRound;
                    canvas.Pen.LineJoin = ieljRound;
                    canvas.Brush.Style = obj.BrushStyle;
                    canvas.Brush.Color = obj.BrushStyle == bsClear ? clNone : obj.BrushColor;
                };
                setPen();
                canvas.MoveTo(x1, y1);
                canvas.LineTo(x2, y2);
                IEVWidenBounds(b, x1, y1);
                IEVWidenBounds(b, x2, y2);
                const int sw = DrawSize(obj.ShapeWidth * zx);
                const int sh = DrawSize(obj.ShapeHeight * zy);
                DrawLineShape(obj, &canvas, x1, y1, x2, y2, obj.BeginShape, sw, sh, b);
                const bool label = obj.Kind == iekLINELABEL;
                if (obj.LabelBorder != ielNone) {
                    DrawLineShape(obj, &canvas, x2, y2, x1, y1, obj.EndShape, sw, sh, b);
                    if (label) DrawObjectLineLabel(&canvas, x1, y1, x2, y2, obj, zx, zy, b);
                } else {
                    if (label) DrawObjectLineLabel(&canvas, x1, y1, x2, y2, obj, zx, zy, b);
                    setPen();
                    DrawLineShape(obj, &canvas, x2, y2, x1, y1, obj.EndShape, sw, sh, b);
                }
                break;
            }
            case iekBOX: {
                canvas.Pen.LineJoin = ieljMiter;
                IEVWidenBounds(b, x1, y1);
                IEVWidenBounds(b, x2, y2);
                if (obj.BoxHighLight) {
                    DrawHighlight(dest, destIE, x1, y1, x2, y2, obj.BrushColor, drawingAlpha);
                } else {
                    canvas.Rectangle(x1, y1, x2 + 1, y2 + 1);
                }
                break;
            }
            case iekELLIPSE:
                IEVWidenBounds(b, x1, y1);
                IEVWidenBounds(b, x2, y2);
                canvas.Ellipse(x1, y1, x2 + 1, y2 + 1);
                break;
            case iekARC: {
                const double hx = (x2 - x1) / 2.0, hy = (y2 - y1) / 2.0;
                const int sx = x1 + int(std::trunc(hx + std::cos(obj.ArcStartingAngle) * hx));
                const int sy = y1 + int(std::trunc(hy + std::sin(obj.ArcStartingAngle) * hy));
                const int ex = x1 + int(std::trunc(hx + std::cos(obj.ArcEndingAngle) * hx));
                const int ey = y1 + int(std::trunc(hy + std::sin(obj.ArcEndingAngle) * hy));
                canvas.Arc(x1, y1, x2 + 1, y2 + 1, sx, sy, ex, ey);
                IEVWidenBounds(b, x1, y1);
                IEVWidenBounds(b, x2, y2);
                break;
            }
            case iekBITMAP:
                IEVWidenBounds(b, x1, y1);
                IEVWidenBounds(b, x2, y2);
                DrawBitmapObject(dest, obj, x1, y1, x2, y2, destIE, pw);
                break;
            case iekTEXT:
            case iekMEMO:
                canvas.Pen.LineJoin = ieljMiter;
                IEVWidenBounds(b, x1, y1);
                IEVWidenBounds(b, x2, y2);
                if (obj.Kind == iekMEMO && obj.MemoHasBitmap && !drawingAlpha)
                    DrawBitmapObject(dest, obj, x1, y1, x2, y2, destIE, pw);
                DrawObjectText(&canvas, x1, y1, x2, y2, obj, hobj, zx, zy, drawingAlpha, b, pw);
                break;
            case iekRULER: {
                canvas.Pen.LineJoin = ieljMiter;
                double cx, cy;
                CalcCoef(cx, cy, obj.RulerUnit);
                const double len =
                    std::hypot(std::abs(double(obj.x2) - obj.x1) * cx, std::abs(double(obj.y2) - obj.y1) * cy);
                LOGFONTA lf = obj.Font ? *obj.Font : LOGFONTA();
                DrawRuler(&canvas, len, x1, y1, x2, y2, obj.RulerUnit, obj.PenColor, obj.PenWidth, obj.RulerType,
                          1 / zx, 1 / zy, b, lf);
                break;
            }
            case iekPOLYLINE: {
                canvas.Pen.LineJoin = ieljRound;
                const TRect& base = obj.PolyBaseRect;
                const bool singlePoint = base.Left == base.Right && base.Top == base.Bottom;
                if (!singlePoint && !obj.PolyPoints.empty()) {
                    double fx, fy;
                    CalcZxZyPolyline(obj, fx, fy);
                    obj.ScreenPolyPoints.resize(obj.PolyPoints.size());
                    for (size_t i = 0; i < obj.PolyPoints.size(); ++i) {
                        const TPoint p = obj.PolyPoints[i];
                        const int bx = IEVRoundCoord(obj.x1 + std::nearbyint((double(p.x) - base.Left) * fx));
                        const int by = IEVRoundCoord(obj.y1 + std::nearbyint((double(p.y) - base.Top) * fy));
                        obj.ScreenPolyPoints[i] = TPoint(VXBmp2Scr(bx, toScreen, l, m), VYBmp2Scr(by, toScreen, l, m));
                    }
                    if (obj.PolylineClosed) canvas.Polygon(obj.ScreenPolyPoints);
                    else canvas.Polyline(obj.ScreenPolyPoints);
                    if (m != 1)
                        for (TPoint& p : obj.ScreenPolyPoints) p = TPoint(p.x / m, p.y / m);
                }
                IEVWidenBounds(b, x1, y1);
                IEVWidenBounds(b, x2, y2);
                break;
            }
            case iekANGLE: {
                canvas.Pen.LineJoin = ieljMiter;
                LOGFONTA lf = obj.Font ? *obj.Font : LOGFONTA();
                DrawAngle(&canvas, obj.AnglePoints, obj.PenColor, obj.PenWidth, b, toScreen, m, 1 / zx, 1 / zy, lf, l);
                break;
            }
            case iekEXTENDED:
                IEVWidenBounds(b, x1, y1);
                IEVWidenBounds(b, x2, y2);
                if (obj.ExtendedObject) obj.ExtendedObject->Draw(dest, x1, y1, x2, y2, drawingAlpha, zx, zy);
                break;
            case iekNONE:
                break;
        }
    }
    if (OnAfterDrawObject) {
        OnAfterDrawObject(this, hobj, dest, destRect, drawingAlpha, handled);
        IEVWidenBounds(obj.DrawnBounds, x1, y1);
        IEVWidenBounds(obj.DrawnBounds, x2, y2);
    }
    dest->PixelsChanged();
    return true;
}

void TImageEnVect::DrawHighlight(TBitmap* dest, TIEBitmap* destIE, int x1, int y1, int x2, int y2, TColor color,
                                 bool drawingAlpha) {
    (void)destIE;
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    x1 = std::max(x1, 0);
    y1 = std::max(y1, 0);
    x2 = std::min(x2, dest->Width() - 1);
    y2 = std::min(y2, dest->Height() - 1);
    if (x2 < x1 || y2 < y1) return;
    const TColorRef c = ColorToRGB(color);
    const uint8_t r = GetRValue(c), g = GetGValue(c), bl = GetBValue(c);
    const TPixelFormat pf = dest->PixelFormat();
    const int bpp = pf == pf24bit ? 3 : pf == pf32bit ? 4 : pf == pf8bit ? 1 : 0;
    if (!bpp) return;
    for (int y = y1; y <= y2; ++y) {
        uint8_t* row = dest->ScanLine(y);
        for (int x = x1; x <= x2; ++x) {
            uint8_t* p = row + x * bpp;
            if (bpp == 1 || drawingAlpha) {
                // An alpha pass marks the box with the object's opacity.
                for (int i = 0; i < std::min(bpp, 3); ++i) p[i] = r;
            } else {
                p[0] &= bl;
                p[1] &= g;
                p[2] &= r;
            }
        }
    }
}

void TImageEnVect::DrawLineShape(TIEVObject& obj, TIECanvas* canvas, int x1, int y1, int x2, int y2, TIEShape shape,
                                 int w, int h, TRect& bounds) {
    (void)obj;
    switch (shape) {
        case iesINARROW:
        case iesOUTARROW: {
            double dx = x2 - x1, dy = y2 - y1;
            double len = std::hypot(dx, dy);
            if (len == 0) {
                dx = 0;
                dy = -1;
                len = 1;
            }
            const double ux = dx / len, uy = dy / len;   // along the line
            const double nx = -uy, ny = ux;               // across it
            const TPoint a(x1 + int(std::trunc(ux * h)), y1 + int(std::trunc(uy * h)));
            const double half = w / 2.0;
            const int ox = int(std::trunc(nx * half)), oy = int(std::trunc(ny * half));
            TPoint pts[3];
            if (shape == iesINARROW) {
                pts[0] = TPoint(x1 + ox, y1 + oy);
                pts[1] = a;
                pts[2] = TPoint(x1 - ox, y1 - oy);
            } else {
                pts[0] = TPoint(a.x + ox, a.y + oy);
                pts[1] = TPoint(x1, y1);
                pts[2] = TPoint(a.x - ox, a.y - oy);
            }
            canvas->Polygon(pts);
            for (const TPoint& p : pts) IEVWidenBounds(bounds, p.x, p.y);
            break;
        }
        case iesCircle: {
            int r = w / 2;
            if (r < 0) r = 1;
            canvas->Ellipse(x1 - r, y1 - r, x1 + r, y1 + r);
            IEVWidenBounds(bounds, x1 - r, y1 - r);
            IEVWidenBounds(bounds, x1 + r, y1 + r);
            break;
        }
        case iesNONE:
            break;
    }
}

void TImageEnVect::DrawBitmapObject(TBitmap* dest, TIEVObject& obj, int x1, int y1, int x2, int y2,
                                    TIEBitmap* destIE, int penWidth) {
    TIEBitmap* bmp = GetBitmap(obj.BitmapIdx);
    if (!bmp) {
        // A crossed frame stands for the missing picture, in one-pixel lines of the
        // object's pen colour.
        TCanvas* c = dest->Canvas();
        c->Pen()->SetColor(obj.PenColor);
        c->Pen()->SetWidth(1);
        c->Pen()->SetStyle(psSolid);
        c->Pen()->SetMode(pmCopy);
        const TPoint a(x1, y1), b(x2, y1), cc(x2, y2), d(x1, y2);
        for (const auto& [p, q] : {std::pair{a, cc}, {b, d}, {a, b}, {b, cc}, {cc, d}, {d, a}})
            DrawClippedLine(c, p, q, dest->Width(), PictureTop(), PictureBottom(dest->Height()));
        c->SetPixel(x2, y2, obj.PenColor);  // lines leave out their last pixel; the frame has it
        return;
    }
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    if (obj.BitmapBorder) {
        const TColorRef c = ColorToRGB(obj.PenColor);
        const TRGB rgb{GetBValue(c), GetGValue(c), GetRValue(c)};
        const int w = destIE ? destIE->Width() : dest->Width();
        const int h = destIE ? destIE->Height() : dest->Height();
        for (int i = 0; i < penWidth; ++i) {
            const int l = x1 + i, t = y1 + i, r = x2 - i, btm = y2 - i;
            if (l > r || t > btm) break;
            for (int x = std::max(l, 0); x <= std::min(r, w - 1); ++x) {
                if (t >= 0 && t < h) SetTargetPixel(dest, destIE, x, t, rgb);
                if (btm >= 0 && btm < h) SetTargetPixel(dest, destIE, x, btm, rgb);
            }
            for (int y = std::max(t, 0); y <= std::min(btm, h - 1); ++y) {
                if (l >= 0 && l < w) SetTargetPixel(dest, destIE, l, y, rgb);
                if (r >= 0 && r < w) SetTargetPixel(dest, destIE, r, y, rgb);
            }
        }
        x1 += penWidth;
        y1 += penWidth;
        x2 -= penWidth;
        y2 -= penWidth;
    }
    if (x2 < x1 || y2 < y1) return;
    const TResampleFilter filter = moving_ ? rfNone : bitmapResampleFilter_;
    const int t = std::clamp(obj.Transparency, 0, 255);
    double sx = 0, sy = 0, sw = bmp->Width(), sh = bmp->Height();
    int dx = x1, dy = y1, dw = x2 - x1 + 1, dh = y2 - y1 + 1;
    const int tw = destIE ? destIE->Width() : dest->Width();
    const int top = PictureTop(), bottom = PictureBottom(destIE ? destIE->Height() : dest->Height());
    if (dw > 4 * tw + 16 || dh > 4 * (bottom - top) + 16) {
        // Zoomed far in: stretch only the part of the picture that lands on the target (the
        // whole picture's part, when a band of it is drawn).
        const int cx1 = std::max(dx, 0), cy1 = std::max(dy, top);
        const int cx2 = std::min(dx + dw, tw), cy2 = std::min(dy + dh, bottom);
        if (cx2 <= cx1 || cy2 <= cy1) return;
        sx = (cx1 - dx) * sw / dw;
        sy = (cy1 - dy) * sh / dh;
        sw = std::max((cx2 - cx1) * sw / dw, 1.0);
        sh = std::max((cy2 - cy1) * sh / dh, 1.0);
        dx = cx1, dy = cy1, dw = cx2 - cx1, dh = cy2 - cy1;
    }
    const int isx = int(sx), isy = int(sy);
    const int isw = std::max(int(std::ceil(sw)), 1), ish = std::max(int(std::ceil(sh)), 1);
    if (destIE) {
        bmp->StretchRectTo(destIE, dx, dy, dw, dh, isx, isy, isw, ish, filter, t);
    } else {
        bmp->RenderToTBitmap(dest, dx, dy, dw, dh, isx, isy, isw, ish, true, false, 0, t, filter, ielNormal);
    }
}

void TImageEnVect::DrawPolylinePoints(TCanvas* canvas) {
    if (selected_.size() != 1) return;
    const TIEVObject* o = GetObj(selected_[0]);
    if (!o || o->Kind != iekPOLYLINE) return;
    canvas->Brush()->SetColor(clRed);
    canvas->Brush()->SetStyle(bsSolid);
    canvas->Pen()->SetColor(clBlack);
    canvas->Pen()->SetStyle(psSolid);
    canvas->Pen()->SetWidth(1);
    canvas->Pen()->SetMode(pmCopy);
    for (const TPoint& p : o->ScreenPolyPoints) canvas->Ellipse(p.x - 3, p.y - 3, p.x + 3, p.y + 3);
}
