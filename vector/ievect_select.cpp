// TImageEnVect: the object selection, hit testing by distance, and the grips of selected
// objects.
#include "vector/ievect.h"

#include "platform/imaging/IEGeometry.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

constexpr double kNoDistance = 2147483647.0;

bool IsLineKind(TIEVObjectKind k) { return k == iekLINE || k == iekRULER || k == iekLINELABEL; }

TRect Ordered(int x1, int y1, int x2, int y2) {
    return TRect(std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2));
}

// Both rectangles inclusive of all four edges.
bool Meets(const TRect& a, const TRect& b) {
    return a.Left <= b.Right && b.Left <= a.Right && a.Top <= b.Bottom && b.Top <= a.Bottom;
}

}  // namespace

// ---- selection ---------------------------------------------------------------------------------

void TImageEnVect::AddSelObject(int hobj) {
    if (hobj == IEV_LAST) hobj = int(objects_.size()) - 1;
    if (IsSelObject(hobj)) return;
    AddSelObjectEx(hobj);
    Update();
}

void TImageEnVect::AddSelObjectEx(int hobj) {
    AddSelObjectNS(hobj);
    if (OnSelectObject) OnSelectObject(this);
}

void TImageEnVect::AddSelObjectNS(int hobj) {
    if (hobj == IEV_LAST) hobj = int(objects_.size()) - 1;
    const TIEVObject* o = hobj >= 0 ? GetObj(hobj) : nullptr;
    if (o && o->Style.Contains(ievsSelectable)) selected_.push_back(hobj);
}

void TImageEnVect::UnSelAllObjects() {
    UnSelAllObjectsNU();
    Update();
}

void TImageEnVect::UnSelAllObjectsNU() {
    selected_.clear();
    if (OnSelectObject) OnSelectObject(this);
}

void TImageEnVect::SelAllObjects() {
    selected_.clear();
    // Objects dragged past the left or top edge have negative coordinates: they are
    // selected too.
    SelInRect(IEV_ALL, INT_MIN, INT_MIN, INT_MAX, INT_MAX);
    if (OnSelectObject) OnSelectObject(this);
    Update();
}

void TImageEnVect::SelInRect(int hobj, int x1, int y1, int x2, int y2) {
    if (hobj == IEV_ALL || hobj == IEV_ALL2) {
        for (int h : std::vector<int>(order_)) SelInRect(h, x1, y1, x2, y2);
        return;
    }
    const TIEVObject* o = hobj >= 0 ? GetObj(hobj) : nullptr;
    if (!o || IsSelObject(hobj)) return;
    const TRect r = Ordered(o->x1, o->y1, o->x2, o->y2);
    if (r.Left >= x1 && r.Right <= x2 && r.Top >= y1 && r.Bottom <= y2) AddSelObjectNS(hobj);
}

TRect TImageEnVect::GetSelectedObjectsRect() const {
    TRect r(ImageWidth(), ImageHeight(), 0, 0);
    for (int h : selected_) {
        const TIEVObject* o = GetObj(h);
        if (!o) continue;
        r.Left = std::min({r.Left, o->x1, o->x2});
        r.Top = std::min({r.Top, o->y1, o->y2});
        r.Right = std::max({r.Right, o->x1, o->x2});
        r.Bottom = std::max({r.Bottom, o->y1, o->y2});
    }
    return r;
}

// ---- hit testing -------------------------------------------------------------------------------

int TImageEnVect::FindNearObj(int x, int y, bool onlySelectable, double& distance) {
    const int layer = VFindLayerAt(x, y);
    const int bx = VXScr2Bmp(x, layer), by = VYScr2Bmp(y, layer);
    TRect area;
    if (LayerAnchored) {
        int lx, ly, lw, lh;
        VGetLayerCoords(lx, ly, lw, lh, layer);
        area = Ordered(VXScr2Bmp(lx, layer), VYScr2Bmp(ly, layer), VXScr2Bmp(lx + lw, layer),
                       VYScr2Bmp(ly + lh, layer));
    } else {
        area = TRect(XScr2Bmp(0), YScr2Bmp(0), XScr2Bmp(ClientWidth()), YScr2Bmp(ClientHeight()));
        if (area.Right == 0) area.Right = INT_MAX;
        if (area.Bottom == 0) area.Bottom = INT_MAX;
    }
    double best = kNoDistance;
    int result = IEV_ALL;
    for (auto it = order_.rbegin(); it != order_.rend(); ++it) {
        TIEVObject& o = objects_[size_t(*it)];
        if (LayerAnchored && o.Layer != layer) continue;
        if (!o.Style.Contains(ievsVisible)) continue;
        if (onlySelectable && !o.Style.Contains(ievsSelectable)) continue;
        if (!Meets(Ordered(o.x1, o.y1, o.x2, o.y2), area)) continue;
        const double d = CalcDistPtObj(&o, bx, by);
        if (d < best) best = d, result = *it;
    }
    if (SelectDistanceLimit >= 0 && best > SelectDistanceLimit * (100.0 / ZoomX())) result = IEV_ALL;
    distance = best;
    return result;
}

int TImageEnVect::FindObjectAt(int x, int y, double& distance) { return FindNearObj(x, y, false, distance); }

double TImageEnVect::CalcDistPtObj(TIEVObject* obj, int x, int y) {
    if (!obj) return -1;
    const TIEVObject& o = *obj;
    const bool filled = o.BrushStyle != bsClear || HitInsideClearShapes;
    const TRect r = Ordered(o.x1, o.y1, o.x2, o.y2);
    auto segment = [&] {
        double d = IEDistPoint2Seg(x, y, o.x1, o.y1, o.x2, o.y2);
        if (o.PenWidth > 1) d = d <= o.PenWidth / 2.0 ? 0 : d - o.PenWidth / 2.0;
        return d;
    };
    switch (o.Kind) {
        case iekLINE: return segment();
        case iekLINELABEL: {
            const double d = segment();
            const TRect& l = o.LabelRect;
            if (l.Left == 0 && l.Top == 0 && l.Right == 0 && l.Bottom == 0) return d;
            return std::min(d, IEDistPoint2Rect(x, y, l.Left, l.Top, l.Right, l.Bottom, 1, true));
        }
        case iekBOX: return IEDistPoint2Rect(x, y, r.Left, r.Top, r.Right, r.Bottom, o.PenWidth, filled);
        case iekELLIPSE: return IEDistPoint2Ellipse(x, y, r.Left, r.Top, r.Right, r.Bottom, o.PenWidth, filled);
        case iekARC: return IEDistPoint2Ellipse(x, y, r.Left, r.Top, r.Right, r.Bottom, o.PenWidth, false);
        case iekBITMAP: return CalcDistPtBitmap(obj, x, y);
        case iekTEXT:
        case iekMEMO:
        case iekEXTENDED: return IEDistPoint2Rect(x, y, r.Left, r.Top, r.Right, r.Bottom, 1, true);
        case iekRULER: return IEDistPoint2Seg(x, y, o.x1, o.y1, o.x2, o.y2);
        case iekPOLYLINE: {
            const int n = int(o.PolyPoints.size());
            if (n == 0) return IEDistPoint2Rect(x, y, r.Left, r.Top, r.Right, r.Bottom, 1, false);
            double fx, fy;
            CalcZxZyPolyline(o, fx, fy);
            std::vector<TPoint> pts(static_cast<size_t>(n));
            for (int i = 0; i < n; ++i) {
                const TPoint p = o.PolyPoints[size_t(i)];
                pts[size_t(i)] = TPoint(IEVRoundCoord((double(p.x) - o.PolyBaseRect.Left) * fx + o.x1),
                                        IEVRoundCoord((double(p.y) - o.PolyBaseRect.Top) * fy + o.y1));
            }
            if (o.PolylineClosed && filled && IEPointInPolygon(pts, x, y)) return 0;
            return IEDistPoint2Polyline(x, y, pts, o.PolylineClosed, o.PenWidth);
        }
        case iekANGLE: {
            const int n = CountAnglePoints(o.AnglePoints);
            if (n == 0) return kNoDistance;
            if (n == 1) return IEDistPoint2Point(x, y, o.AnglePoints[0].x, o.AnglePoints[0].y);
            return IEDistPoint2Polyline(x, y, std::span<const TPoint>(o.AnglePoints, size_t(n)), false, 1);
        }
        default: return -1;
    }
}

double TImageEnVect::CalcDistPtBitmap(TIEVObject* obj, int x, int y) {
    const TIEVObject& o = *obj;
    const TRect r = Ordered(o.x1, o.y1, o.x2, o.y2);
    const double d = IEDistPoint2Rect(x, y, r.Left, r.Top, r.Right, r.Bottom, 1, true);
    TIEBitmap* bmp = GetBitmap(o.BitmapIdx);
    if (d != 0 || !BitmapAlphaHit || !bmp || !bmp->HasAlphaChannel() || bmp->Width() < 1 || bmp->Height() < 1)
        return d;
    auto pixel = [](int p, int a, int b, int size) {
        double scale = double(b - a) / std::max(size, 1);
        if (scale == 0) scale = 1;
        return std::clamp(IEVRoundCoord((p - a) / scale), 0, size - 1);
    };
    const int px = pixel(x, o.x1, o.x2, bmp->Width()), py = pixel(y, o.y1, o.y2, bmp->Height());
    return bmp->GetAlpha(px, py) != 0 ? 0 : 1000;
}

// ---- grips ---------------------------------------------------------------------------------------

bool TImageEnVect::InGrip(int gripX, int gripY, int x, int y) const {
    return x >= gripX - GripHalfSize && x < gripX + GripHalfSize + 1 && y >= gripY - GripHalfSize &&
           y < gripY + GripHalfSize + 1;
}

int TImageEnVect::FindSelGrip(int x, int y, TIEVGripping& grip) {
    const int pointLayer = VFindLayerAt(x, y);
    for (size_t i = 0; i < selected_.size(); ++i) {
        TIEVObject* o = GetObj(selected_[i]);
        if (!o || (LayerAnchored && o->Layer != pointLayer)) continue;
        const int l = o->Layer;
        int x1 = VXBmp2Scr(o->x1, l), y1 = VYBmp2Scr(o->y1, l), x2 = VXBmp2Scr(o->x2, l), y2 = VYBmp2Scr(o->y2, l);
        int x2n = VXBmp2Scr(o->x2 + 1, l), y2n = VYBmp2Scr(o->y2 + 1, l);
        AdjustCoords(*o, x1, y1, x2, y2, x2n, y2n, ZoomX() / 100.0, ZoomY() / 100.0);
        const TRect ord = Ordered(x1, y1, x2, y2);
        int lx, ly, lw, lh;
        VGetLayerCoords(lx, ly, lw, lh, l);
        if (!Meets(ord, TRect(lx, ly, lx + lw, ly + lh))) continue;
        grip = iegrNone;
        if (InGrip(x1, y1, x, y)) {
            grip = iegrTopLeft;
        } else if (InGrip(x2, y2, x, y)) {
            grip = iegrBottomRight;
        } else if (!CentreGrip) {
            if (CalcDistPtObj(o, VXScr2Bmp(x, l), VYScr2Bmp(y, l)) < MoveGrabDistance) grip = iegrTranslation;
        } else if (InGrip(ord.Left + (ord.Width() + 1) / 2, ord.Top + (ord.Height() + 1) / 2, x, y)) {
            grip = iegrTranslation;
        }
        if (!IsLineKind(o->Kind)) {
            const int mx = (x1 + x2) / 2, my = (y1 + y2) / 2;
            const struct {
                int gx, gy;
                TIEVGripping g;
            } sides[] = {{x2, y1, iegrTopRight}, {x1, y2, iegrBottomLeft}, {x1, my, iegrLeft},
                         {x2, my, iegrRight},   {mx, y1, iegrUpper},      {mx, y2, iegrBottom}};
            for (const auto& s : sides)
                if (InGrip(s.gx, s.gy, x, y)) {
                    grip = s.g;
                    break;
                }
        }
        if (o->Kind == iekANGLE) {
            grip = iegrTranslation;
            for (int k = 0; k < 3; ++k) {
                const TPoint p = o->AnglePoints[k];
                if (p.x != IEV_UNSET && InGrip(VXBmp2Scr(p.x, l), VYBmp2Scr(p.y, l), x, y)) {
                    grip = TIEVGripping(iegrAngle0 + k);
                    break;
                }
            }
        }
        if (o->Kind == iekLINELABEL) {
            const int bx = VXScr2Bmp(x, l), by = VYScr2Bmp(y, l);
            const TRect& lr = o->LabelRect;
            if (bx >= lr.Left && bx <= lr.Right && by >= lr.Top && by <= lr.Bottom &&
                !(lr.Left == 0 && lr.Top == 0 && lr.Right == 0 && lr.Bottom == 0))
                grip = iegrBottomRight;
        }
        if (grip != iegrNone && !o->Style.Contains(ievsSizeable)) grip = iegrTranslation;
        if (grip != iegrNone) return int(i);
    }
    grip = iegrNone;
    return IEV_ALL2;
}

void TImageEnVect::DrawGrip(TCanvas* canvas, TIECanvas* gdiCanvas, int x, int y, int shape) {
    if (gripImage_->Graphic() && gripImage_->Width() > 0) {
        const int w = gripImage_->Width(), h = gripImage_->Height();
        GripHalfSize = std::max(w, h) / 2;
        canvas->Draw(x - w / 2, y - h / 2, gripImage_->Graphic());
        return;
    }
    gdiCanvas->Pen.Width = gripPen_->Width();
    gdiCanvas->Pen.Color = gripPen_->Color();
    gdiCanvas->Pen.Style = gripPen_->Style();
    gdiCanvas->Pen.Mode = gripPen_->Mode();
    gdiCanvas->Pen.Transparency = 180;
    gdiCanvas->Brush.Color = gripBrush_->Color();
    gdiCanvas->Brush.Style = gripBrush_->Style();
    gdiCanvas->Brush.Transparency = 180;
    const int h = GripHalfSize;
    if (shape == 0) {
        if (GripRound) gdiCanvas->Ellipse(x - h, y - h, x + h, y + h);
        else gdiCanvas->Rectangle(x - h, y - h, x + h, y + h);
        return;
    }
    gdiCanvas->Pen.Width = 1;
    const TPoint diamond[] = {{x, y - h}, {x + h, y}, {x, y + h}, {x - h, y}, {x, y - h}};
    gdiCanvas->Polygon(diamond);
}

void TImageEnVect::DrawObjectGrips(TCanvas* canvas, TIEVObject& obj) {
    if (obj.Style.Contains(ievsHideGrips) || !obj.Style.Contains(ievsSelectable)) return;
    const int l = obj.Layer;
    int x1 = VXBmp2Scr(obj.x1, l), y1 = VYBmp2Scr(obj.y1, l), x2 = VXBmp2Scr(obj.x2, l), y2 = VYBmp2Scr(obj.y2, l);
    int x2n = VXBmp2Scr(obj.x2 + 1, l), y2n = VYBmp2Scr(obj.y2 + 1, l);
    AdjustCoords(obj, x1, y1, x2, y2, x2n, y2n, ZoomX() / 100.0, ZoomY() / 100.0);
    const TRect ord = Ordered(x1, y1, x2, y2);
    int lx, ly, lw, lh;
    VGetLayerCoords(lx, ly, lw, lh, l);
    if (!Meets(ord, TRect(lx, ly, lx + lw, ly + lh))) return;
    TIECanvas gdi(canvas, objAntialias_);
    if (obj.Kind == iekANGLE) {
        for (const TPoint& p : obj.AnglePoints)
            if (p.x != IEV_UNSET) DrawGrip(canvas, &gdi, VXBmp2Scr(p.x, l), VYBmp2Scr(p.y, l), 0);
    } else {
        DrawGrip(canvas, &gdi, x1, y1, 0);
        DrawGrip(canvas, &gdi, x2, y2, 0);
        if (!IsLineKind(obj.Kind)) {
            const int mx = (x1 + x2) / 2, my = (y1 + y2) / 2;
            DrawGrip(canvas, &gdi, x2, y1, 0);
            DrawGrip(canvas, &gdi, x1, y2, 0);
            DrawGrip(canvas, &gdi, x1, my, 0);
            DrawGrip(canvas, &gdi, x2, my, 0);
            DrawGrip(canvas, &gdi, mx, y1, 0);
            DrawGrip(canvas, &gdi, mx, y2, 0);
        }
    }
    if (CentreGrip) DrawGrip(canvas, &gdi, ord.Left + (ord.Width() + 1) / 2, ord.Top + (ord.Height() + 1) / 2, 1);
}

void TImageEnVect::DrawSelGrips(TCanvas* canvas) {
    if (!canvas) return;
    for (int h : selected_)
        if (TIEVObject* o = GetObj(h)) DrawObjectGrips(canvas, *o);
}

// The grips are part of every paint of the view, so "erasing" and "redrawing" them around a
// change of the selection is one repaint.
void TImageEnVect::MouseSelect(TShiftState shift, int x, int y, bool onMouseDown) {
    double d;
    const int h = FindNearObj(x, y, true, d);
    auto deselectAll = [this](int keep) {
        for (int s : std::vector<int>(selected_))
            if (s != keep) DoUserDeselectObject(s);
        selected_.clear();
    };
    if (h < 0) {
        if (!shift.Contains(ssShift)) {
            deselectAll(-1);
            if (OnSelectObject) OnSelectObject(this);
            Update();
        }
        return;
    }
    const bool wasSelected = IsSelObject(h);
    if (wasSelected && SelectOnMouseDown && onMouseDown) {
        clickedSelected_ = true;
        return;
    }
    if (!wasSelected) {
        if (!shift.Contains(ssShift)) deselectAll(-1);
        AddSelObjectEx(h);
        DoUserSelectObject(h);
    } else if (shift.Contains(ssShift)) {
        DoUserDeselectObject(h);
        UnSelObject(h);
    } else {
        deselectAll(h);
        AddSelObjectEx(h);
    }
    Update();
}
