// TImageEnVect: creating objects with the mouse, moving and resizing them by their grips,
// polyline point editing, and the keys of the object modes.
#include "vector/ievect.h"

#include "platform/desktop/VirtualKeys.h"
#include "platform/imaging/IEEdit.h"
#include "platform/imaging/IEGeometry.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

constexpr Word kVkF2 = desktop::VK_F1 + 1;

bool IsLineKind(int k) { return k == iekLINE || k == iekRULER || k == iekLINELABEL; }

TCursor GripCursor(TIEVGripping g) {
    switch (g) {
        case iegrTopLeft:
        case iegrBottomRight: return crSizeNWSE;
        case iegrTopRight:
        case iegrBottomLeft:
        case iegrAngle0:
        case iegrAngle1:
        case iegrAngle2: return crSizeNESW;
        case iegrLeft:
        case iegrRight: return crSizeWE;
        case iegrUpper:
        case iegrBottom: return crSizeNS;
        case iegrTranslation: return crSizeAll;
        default: return crDefault;
    }
}

// Ctrl on boxes and ellipses: a square from the anchor.
void CastSquare(int ax, int ay, int& x, int& y) {
    const int d = std::abs(ay - y) < std::abs(ax - x) ? x - ax : y - ay;
    x = ax + d;
    y = ay + d;
}

}  // namespace

void TImageEnVect::InitInteraction() {
    gripPen_ = std::make_unique<TPen>();
    gripPen_->SetColor(clBlack);
    gripBrush_ = std::make_unique<TBrush>();
    gripBrush_->SetColor(TColor(0xBAFFFF));
    gripBrush_->SetStyle(bsSolid);
    rubberPen_ = std::make_unique<TPen>();
    rubberPen_->SetColor(clBlack);
    rubberPen_->SetMode(pmNot);
}

// ---- modes ---------------------------------------------------------------------------------------

void TImageEnVect::SetMouseInteractVt(TIEMouseInteractVt modes) {
    CancelInteracts();
    const TIEMouseInteractVt old = mouseInteractVt_;
    bool editItemNew = false;
    if (modes != old) {
        static constexpr TIEMouseInteractVtItems kOrder[] = {
            miArea,     miLineLen,   miPutLine,     miPutLineLabel, miPutBox,      miPutEllipse,
            miPutBitmap, miPutText,  miPutMemo,     miObjectSelect, miDragLen,     miPutRuler,
            miPutPolyLine, miPutAngle, miPutExtendedObject, miEditPolyline};
        int item = -1;
        for (TIEMouseInteractVtItems m : kOrder)
            if (modes.Contains(m) && !old.Contains(m)) {
                item = m;
                break;
            }
        if (item < 0) {
            mouseInteractVt_ = modes;
        } else {
            TIEMouseInteractVt next{TIEMouseInteractVtItems(item)};
            if (modes.Contains(miUnStampMode)) next << miUnStampMode;
            mouseInteractVt_ = next;
            editItemNew = item == miEditPolyline;
            if (item != miArea && item != miLineLen) TImageEnView::SetMouseInteract(TIEMouseInteract());
        }
    }
    if (mouseInteractVt_.Contains(miArea) || mouseInteractVt_.Contains(miLineLen)) {
        lastMeasure_ = 0;
        HintRestore();
        hintVisible_ = true;
        HintShow(ClientWidth() / 2, ClientHeight() / 2);
    } else {
        HintRestore();
        hintVisible_ = false;
        lastMeasure_ = 0;
    }
    if (old.Contains(miEditPolyline) || editItemNew) Update();
}

void TImageEnVect::SetMouseInteract(TIEMouseInteract v) {
    TImageEnView::SetMouseInteract(v);
    if (!v.Empty()) {
        TIEMouseInteractVt keep;
        for (TIEMouseInteractVtItems m : {miArea, miLineLen, miUnStampMode})
            if (mouseInteractVt_.Contains(m)) keep << m;
        mouseInteractVt_ = keep;
    }
    CancelInteracts();
}

void TImageEnVect::CancelInteracts() {
    mouseOverObject_ = -1;
    insertingKind_ = 0;
    currentGrip_ = iegrNone;
    polylineBuilding_ = -1;
    angleBuilding_ = -1;
    moving_ = false;
    if (textEditing_ >= 0) {
        RemoveTextEdit();
        textEditing_ = -1;
        Update();
    }
}

// ---- object changes ------------------------------------------------------------------------------

void TImageEnVect::TranslateObject(int hobj, int dx, int dy) {
    TIEVObject* o = GetObj(hobj);
    if (!o) return;
    o->x1 += dx, o->x2 += dx, o->y1 += dy, o->y2 += dy;
    if (o->Kind == iekANGLE)
        for (TPoint& p : o->AnglePoints)
            if (p.x != IEV_UNSET) p.x += dx, p.y += dy;
}

void TImageEnVect::ChangeObjectCoor(int hobj, int dLeft, int dTop, int dRight, int dBottom, bool keepAspect,
                                    TIEVGripping grip) {
    TIEVObject* o = GetObj(hobj);
    if (!o) return;
    o->x1 += dLeft, o->y1 += dTop, o->x2 += dRight, o->y2 += dBottom;
    if (!keepAspect) return;
    const double w0 = o->GripStartRect.Right - o->GripStartRect.Left;
    const double h0 = o->GripStartRect.Bottom - o->GripStartRect.Top;
    if (w0 == 0 || h0 == 0) return;
    switch (grip) {
        case iegrTopLeft:
        case iegrTopRight:
        case iegrBottomRight:
        case iegrRight:
        case iegrBottomLeft:
        case iegrLeft: {
            if (o->x2 == o->x1) return;
            const double h = (o->x2 - o->x1) * h0 / w0;
            if (grip == iegrTopLeft || grip == iegrTopRight) o->y1 = IEVRoundCoord(o->y2 - h);
            else o->y2 = IEVRoundCoord(o->y1 + h);
            break;
        }
        case iegrUpper:
        case iegrBottom: {
            if (o->y2 == o->y1) return;
            const double w = (o->y2 - o->y1) * w0 / h0;
            if (grip == iegrUpper) o->x1 = IEVRoundCoord(o->x2 - w);
            else o->x2 = IEVRoundCoord(o->x1 + w);
            break;
        }
        default: break;
    }
}

void TImageEnVect::CheckClosePolyline(int hobj) {
    if (polylineBuilding_ < 0) return;
    TIEVObject* o = GetObj(hobj);
    if (!o) return;
    if (PolylineClosing == iecmAlways) {
        o->PolylineClosed = true;
    } else if (PolylineClosing == iecmOnNearFinish) {
        const int n = GetObjPolylinePointsCount(hobj);
        if (n >= 2) {
            const TPoint a = GetObjPolylinePoints(hobj, 0), b = GetObjPolylinePoints(hobj, n - 1);
            if (std::abs(a.x - b.x) <= 4 && std::abs(a.y - b.y) <= 4) o->PolylineClosed = true;
        }
    }
}

int TImageEnVect::FindPolylinePoint(int x, int y) {
    if (selected_.size() != 1) return -1;
    const TIEVObject* o = GetObj(selected_[0]);
    if (!o || o->Kind != iekPOLYLINE) return -1;
    for (size_t i = 0; i < o->ScreenPolyPoints.size(); ++i) {
        const TPoint p = o->ScreenPolyPoints[i];
        if (std::abs(x - p.x) <= 3 && std::abs(y - p.y) <= 3) return int(i);
    }
    return -1;
}

int TImageEnVect::FindPolylineIntraPoint(int x, int y) {
    if (selected_.size() != 1) return -1;
    const TIEVObject* o = GetObj(selected_[0]);
    if (!o || o->Kind != iekPOLYLINE) return -1;
    const auto& p = o->ScreenPolyPoints;
    for (size_t i = 0; i + 1 < p.size(); ++i)
        if (IEDistPoint2Seg(x, y, p[i].x, p[i].y, p[i + 1].x, p[i + 1].y) < 1.5) return int(i);
    if (o->PolylineClosed && p.size() > 1 &&
        IEDistPoint2Seg(x, y, p.back().x, p.back().y, p.front().x, p.front().y) < 1.5)
        return int(p.size()) - 1;
    return -1;
}

void TImageEnVect::SubMouseMoveScroll(int dx, int dy) {
    TImageEnView::SubMouseMoveScroll(dx, dy);
    current_.x -= dx;
    current_.y -= dy;
}

// ---- previews --------------------------------------------------------------------------------------

void TImageEnVect::DrawLineInserting(bool erase) {
    if (rubberPen_->Mode() != pmNot && erase) {
        TRect r(std::min(anchor_.x, current_.x) - 1, std::min(anchor_.y, current_.y) - 1,
                std::max(anchor_.x, current_.x) + 2, std::max(anchor_.y, current_.y) + 2);
        UpdateRect(r);
        return;
    }
    TCanvas* c = Canvas();
    c->SetPen(rubberPen_.get());
    c->MoveTo(anchor_.x, anchor_.y);
    c->LineTo(current_.x, current_.y);
}

void TImageEnVect::DrawBoxInserting(bool erase) {
    if (rubberPen_->Mode() != pmNot && erase) {
        DrawLineInserting(true);
        return;
    }
    TCanvas* c = Canvas();
    c->SetPen(rubberPen_.get());
    c->MoveTo(anchor_.x, anchor_.y);
    c->LineTo(current_.x, anchor_.y);
    c->LineTo(current_.x, current_.y);
    c->LineTo(anchor_.x, current_.y);
    c->LineTo(anchor_.x, anchor_.y);
}

void TImageEnVect::DrawEllipseInserting(bool erase) {
    if (rubberPen_->Mode() != pmNot && erase) {
        DrawLineInserting(true);
        return;
    }
    TCanvas* c = Canvas();
    c->SetPen(rubberPen_.get());
    c->Brush()->SetStyle(bsClear);
    c->Ellipse(std::min(anchor_.x, current_.x), std::min(anchor_.y, current_.y), std::max(anchor_.x, current_.x) + 1,
               std::max(anchor_.y, current_.y) + 1);
}

void TImageEnVect::DrawRulerInserting() {
    TIECanvas canvas(Canvas(), objAntialias_);
    TRect bounds(1000000, 1000000, -1000000, -1000000);
    const LOGFONTA font = template_.Font ? *template_.Font : LOGFONTA();
    DrawRuler(&canvas, -1, anchor_.x, anchor_.y, current_.x, current_.y, template_.RulerUnit, template_.PenColor,
              template_.PenWidth, template_.RulerType, 100.0 / ZoomX(), 100.0 / ZoomY(), bounds, font);
}

void TImageEnVect::DrawAngleInserting() {
    TIEVObject* o = GetObj(angleBuilding_);
    if (!o) return;
    TPoint pts[3] = {o->AnglePoints[0], o->AnglePoints[1], o->AnglePoints[2]};
    for (TPoint& p : pts)
        if (p.x == IEV_UNSET) {
            p = TPoint(VXScr2Bmp(current_.x, o->Layer), VYScr2Bmp(current_.y, o->Layer));
            break;
        }
    TIECanvas canvas(Canvas(), objAntialias_);
    TRect bounds(1000000, 1000000, -1000000, -1000000);
    const LOGFONTA font = o->Font ? *o->Font : LOGFONTA();
    DrawAngle(&canvas, pts, o->PenColor, o->PenWidth, bounds, true, 1, 100.0 / ZoomX(), 100.0 / ZoomY(), font,
              o->Layer);
}

// ---- mouse ------------------------------------------------------------------------------------------

namespace {
// The object a put mode creates, in the order the modes are tried.
int KindOfMode(const TIEMouseInteractVt& m) {
    static constexpr struct {
        TIEMouseInteractVtItems mode;
        TIEVObjectKind kind;
    } kModes[] = {{miPutLine, iekLINE},   {miPutLineLabel, iekLINELABEL}, {miPutRuler, iekRULER},
                  {miPutBox, iekBOX},     {miPutEllipse, iekELLIPSE},     {miPutBitmap, iekBITMAP},
                  {miPutText, iekTEXT},   {miPutMemo, iekMEMO},           {miDragLen, iekLINE},
                  {miPutExtendedObject, iekEXTENDED}};
    for (const auto& e : kModes)
        if (m.Contains(e.mode)) return e.kind;
    return 0;
}
}  // namespace

void TImageEnVect::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TImageEnView::MouseDown(Button, Shift, X, Y);
    dblClick_ = Shift.Contains(ssDouble);
    clickedSelected_ = false;
    pressLayer_ = VFindLayerAt(X, Y);
    int lx, ly, lw, lh;
    VGetLayerCoords(lx, ly, lw, lh, pressLayer_);
    const int cx = std::clamp(X, lx, std::max(lx, lx + lw - 1)), cy = std::clamp(Y, ly, std::max(ly, ly + lh - 1));
    anchor_ = TPoint(cx, cy);
    undoSaved_ = false;
    if (Button != mbLeft || IsEmpty()) return;
    if (textEditing_ >= 0) {
        RemoveTextEdit();
        textEditing_ = -1;
        Update();
    }
    pickedSegment_ = -1;
    if (insertingKind_ == 0) {
        changed_ = false;
        BeginGestureUndo();
    }
    current_ = TPoint(X, Y);
    dragX_ = dragY_ = 0;
    const TIEMouseInteractVt& m = mouseInteractVt_;
    const bool ctrl = Shift.Contains(ssCtrl);
    if (const int kind = KindOfMode(m)) {
        insertingKind_ = kind;
    } else if (m.Contains(miPutAngle) && !dblClick_) {
        if (angleBuilding_ < 0) {
            changed_ = true;
            insertingKind_ = iekANGLE;
            template_.Kind = iekANGLE;
            const int l = template_.Layer;
            template_.AnglePoints[0] = TPoint(VXScr2Bmp(X, l), VYScr2Bmp(Y, l));
            template_.AnglePoints[1] = template_.AnglePoints[2] = TPoint(IEV_UNSET, IEV_UNSET);
            template_.x1 = template_.y1 = 1000000;
            template_.x2 = template_.y2 = -1000000;
            angleBuilding_ = AddVObject(template_);
            UnSelAllObjectsNU();
        } else if (TIEVObject* o = GetObj(angleBuilding_)) {
            int bx = VXScr2Bmp(X, o->Layer), by = VYScr2Bmp(Y, o->Layer);
            TPoint* p = o->AnglePoints;
            if (p[1].x == IEV_UNSET) {
                if (ctrl) {
                    CastPolySelCC(p[0].x, p[0].y, bx, by);
                    anchor_ = TPoint(VXBmp2Scr(bx, o->Layer), VYBmp2Scr(by, o->Layer));
                }
                p[1] = TPoint(bx, by);
            } else {
                if (ctrl) CastPolySelCC(p[1].x, p[1].y, bx, by);
                p[2] = TPoint(bx, by);
                const int hw = std::abs(p[1].x - std::max(p[0].x, p[2].x));
                const int hh = std::abs(p[1].y - std::max(p[0].y, p[2].y));
                o->x1 = p[1].x - hw, o->y1 = p[1].y - hh, o->x2 = p[1].x + hw, o->y2 = p[1].y + hh;
                template_.x1 = o->x1, template_.y1 = o->y1, template_.x2 = o->x2, template_.y2 = o->y2;
                const int h = angleBuilding_;
                angleBuilding_ = -1;
                AddSelObjectEx(h);
                DoVectorialChanged();
                DoNewObject(h);
                insertingKind_ = 0;
            }
        }
        Update();
    } else if (m.Contains(miPutPolyLine)) {
        TPoint p = PolylinePointsOutside ? TPoint(X, Y) : TPoint(cx, cy);
        if (polylineBuilding_ < 0) {
            insertingKind_ = iekPOLYLINE;
            ObjResetPolylinePoints(template_);
            template_.Kind = iekPOLYLINE;
            template_.x1 = template_.y1 = 1000000;
            template_.x2 = template_.y2 = -1000000;
            changed_ = true;
            polylineBuilding_ = AddVObject(template_);
            lastPolyPoint_ = p;
            const int l = template_.Layer;
            AddPolyLinePoint(polylineBuilding_, VXScr2Bmp(p.x, l), VYScr2Bmp(p.y, l));
            UnSelAllObjectsNU();
        } else {
            if (ctrl) {
                CastPolySelCC(lastPolyPoint_.x, lastPolyPoint_.y, p.x, p.y);
                anchor_ = p;
            }
            lastPolyPoint_ = p;
            const int l = GetObjLayer(polylineBuilding_);
            AddPolyLinePoint(polylineBuilding_, VXScr2Bmp(p.x, l), VYScr2Bmp(p.y, l));
            if (dblClick_ && PolylineEnding == ieemDoubleClick) {
                const int h = polylineBuilding_;
                if (const TIEVObject* o = GetObj(h))
                    template_.x1 = o->x1, template_.y1 = o->y1, template_.x2 = o->x2, template_.y2 = o->y2;
                CheckClosePolyline(h);
                polylineBuilding_ = -1;
                AddSelObjectEx(h);
                DoVectorialChanged();
                changed_ = false;
                DoNewObject(h);
                insertingKind_ = 0;
            }
        }
        current_ = p;
        Update();
    } else if (m.Contains(miEditPolyline)) {
        const TPoint p = PolylinePointsOutside ? TPoint(X, Y) : TPoint(cx, cy);
        pickedPoint_ = FindPolylinePoint(p.x, p.y);
        pickedSegment_ = pickedPoint_ < 0 ? FindPolylineIntraPoint(p.x, p.y) : -1;
    } else if (m.Contains(miObjectSelect)) {
        if (dblClick_) {
            double d;
            const int h = FindNearObj(X, Y, true, d);
            if (h >= 0) {
                DoObjectDblClick(h);
                const TIEVObjectKind k = GetObjKind(h);
                if ((k == iekTEXT || k == iekMEMO) && d == 0) {
                    for (int s : std::vector<int>(selected_))
                        if (s != h) DoUserDeselectObject(s);
                    const bool was = IsSelObject(h);
                    selected_.clear();
                    AddSelObjectEx(h);
                    if (!was) DoUserSelectObject(h);
                    textEditing_ = h;
                    ActivateTextEdit();
                    Update();
                }
            }
        } else {
            TIEVGripping g;
            FindSelGrip(X, Y, g);
            if ((g == iegrNone || (g == iegrTranslation && !CentreGrip)) && SelectOnMouseDown) {
                MouseSelect(Shift, X, Y, true);
                FindSelGrip(X, Y, g);
            }
            currentGrip_ = g;
            if (g != iegrNone)
                for (int h : selected_)
                    if (TIEVObject* o = GetObj(h)) o->GripStartRect = TRect(o->x1, o->y1, o->x2, o->y2);
        }
        double d;
        const int h = FindObjectAt(X, Y, d);
        if (h >= 0 && d == 0)
            if (TIEExtendedObject* e = GetObjExtendedObject(h)) e->MouseDown(Button, Shift, X, Y);
    }
}

void TImageEnVect::MouseMove(TShiftState Shift, int X, int Y) {
    if (dblClick_) {
        dblClick_ = false;
        return;
    }
    HintRestore();
    TImageEnView::MouseMove(Shift, X, Y);
    const bool held = MouseButtonDown();
    if (held && X == PressX() && Y == PressY()) return;
    lastMouse_ = TPoint(X, Y);
    {
        int lx, ly, lw, lh;
        VGetLayerCoords(lx, ly, lw, lh, pressLayer_);
        X = std::clamp(X, lx, std::max(lx, lx + lw - 1));
        Y = std::clamp(Y, ly, std::max(ly, ly + lh - 1));
    }
    const bool ctrl = Shift.Contains(ssCtrl);
    const TIEMouseInteractVt& m = mouseInteractVt_;
    if (held) {
        if (insertingKind_ != 0 && insertingKind_ != iekPOLYLINE && insertingKind_ != iekANGLE) {
            moving_ = true;
            if (!template_.Style.Contains(ievsSizeable)) {
                anchor_ = current_ = TPoint(X, Y);
            } else {
                const int k = insertingKind_;
                auto erase = [&] {
                    if (k == iekELLIPSE) DrawEllipseInserting(true);
                    else if (k == iekLINE || k == iekLINELABEL) DrawLineInserting(true);
                    else if (k != iekRULER) DrawBoxInserting(true);
                };
                erase();
                MouseMoveScroll(X, Y);
                current_ = TPoint(X, Y);
                switch (k) {
                    case iekLINE:
                    case iekLINELABEL:
                        if (m.Contains(miDragLen)) {
                            current_ = lastMouse_;
                            hintVisible_ = true;
                        }
                        if (ctrl) CastPolySelCC(anchor_.x, anchor_.y, current_.x, current_.y);
                        DrawLineInserting(false);
                        break;
                    case iekBOX:
                    case iekEXTENDED:
                        if (ctrl) CastSquare(anchor_.x, anchor_.y, current_.x, current_.y);
                        DrawBoxInserting(false);
                        break;
                    case iekELLIPSE:
                        if (ctrl) CastSquare(anchor_.x, anchor_.y, current_.x, current_.y);
                        DrawEllipseInserting(false);
                        break;
                    case iekBITMAP: {
                        TIEBitmap* b = GetBitmap(template_.BitmapIdx);
                        if ((Shift.Contains(ssAlt) || KeepAspect || template_.AspectRatio) && b && b->Width() > 0)
                            current_.y = int(double(b->Height()) / b->Width() * (current_.x - anchor_.x) + anchor_.y);
                        DrawBoxInserting(false);
                        break;
                    }
                    case iekRULER:
                        if (ctrl) CastPolySelCC(anchor_.x, anchor_.y, current_.x, current_.y);
                        Update();
                        DrawRulerInserting();
                        break;
                    default: DrawBoxInserting(false); break;
                }
            }
        } else if (insertingKind_ == iekANGLE && angleBuilding_ >= 0) {
            current_ = TPoint(X, Y);
            Update();
            DrawAngleInserting();
        } else if (insertingKind_ == iekPOLYLINE && polylineBuilding_ >= 0) {
            const TPoint p = PolylinePointsOutside ? lastMouse_ : TPoint(X, Y);
            const int l = GetObjLayer(polylineBuilding_);
            AddPolyLinePoint(polylineBuilding_, VXScr2Bmp(p.x, l), VYScr2Bmp(p.y, l));
            lastPolyPoint_ = p;
            Update();
        } else if (currentGrip_ != iegrNone) {
            DoBeforeVectorialChange();
            moving_ = true;
            MouseMoveScroll(X, Y);
            TIEVObject* first = selected_.empty() ? nullptr : GetObj(selected_[0]);
            const bool lineCtrl = first && IsLineKind(first->Kind) && ctrl;
            if (lineCtrl && (currentGrip_ == iegrTopLeft || currentGrip_ == iegrBottomRight)) {
                const int l = first->Layer;
                const bool start = currentGrip_ == iegrTopLeft;
                const int fx = start ? first->x2 : first->x1, fy = start ? first->y2 : first->y1;
                CastPolySelCC(VXBmp2Scr(fx, l), VYBmp2Scr(fy, l), X, Y);
            }
            const int tx = int((X - PressX()) * (100.0 / ZoomX())), ty = int((Y - PressY()) * (100.0 / ZoomY()));
            const int stepX = tx - dragX_, stepY = ty - dragY_;
            dragX_ = tx, dragY_ = ty;
            const TRect bounds = GetSelectedObjectsRect();
            for (int h : std::vector<int>(selected_)) {
                TIEVObject* o = GetObj(h);
                if (!o) continue;
                const bool keep = Shift.Contains(ssAlt) || KeepAspect || o->AspectRatio;
                int sx = stepX, sy = stepY;
                DoObjectMoveResize(h, currentGrip_, sx, sy);
                if (o->Style.Contains(ievsSizeable)) {
                    switch (currentGrip_) {
                        case iegrTopLeft: ChangeObjectCoor(h, sx, sy, 0, 0, keep, currentGrip_); break;
                        case iegrBottomRight: ChangeObjectCoor(h, 0, 0, sx, sy, keep, currentGrip_); break;
                        case iegrTopRight: ChangeObjectCoor(h, 0, sy, sx, 0, keep, currentGrip_); break;
                        case iegrBottomLeft: ChangeObjectCoor(h, sx, 0, 0, sy, keep, currentGrip_); break;
                        case iegrLeft: ChangeObjectCoor(h, sx, 0, 0, 0, keep, currentGrip_); break;
                        case iegrRight: ChangeObjectCoor(h, 0, 0, sx, 0, keep, currentGrip_); break;
                        case iegrUpper: ChangeObjectCoor(h, 0, sy, 0, 0, keep, currentGrip_); break;
                        case iegrBottom: ChangeObjectCoor(h, 0, 0, 0, sy, keep, currentGrip_); break;
                        case iegrAngle0:
                        case iegrAngle1:
                        case iegrAngle2: {
                            TPoint& p = o->AnglePoints[currentGrip_ - iegrAngle0];
                            p.x += sx, p.y += sy;
                            break;
                        }
                        default: break;
                    }
                    if (lineCtrl && h == selected_[0]) {
                        if (currentGrip_ == iegrTopLeft) CastPolySelCC(o->x2, o->y2, o->x1, o->y1);
                        else if (currentGrip_ == iegrBottomRight) CastPolySelCC(o->x1, o->y1, o->x2, o->y2);
                    }
                }
                if (o->Style.Contains(ievsMoveable) && currentGrip_ == iegrTranslation) {
                    const int w = ImageWidth(), hgt = ImageHeight();
                    const bool inside = bounds.Left + sx >= 0 && bounds.Left + sx < w && bounds.Top + sy >= 0 &&
                                        bounds.Top + sy < hgt && bounds.Right + sx < w && bounds.Bottom + sy < hgt;
                    if (inside || MoveOutsideImage) TranslateObject(h, sx, sy);
                }
            }
            Update();
        } else if (m.Contains(miEditPolyline) && pickedPoint_ >= 0 && selected_.size() == 1) {
            MouseMoveScroll(X, Y);
            TIEVObject* o = GetObj(selected_[0]);
            if (o && o->Kind == iekPOLYLINE && size_t(pickedPoint_) < o->PolyPoints.size()) {
                const int tx = int((X - anchor_.x) * (100.0 / ZoomX())), ty = int((Y - anchor_.y) * (100.0 / ZoomY()));
                const int l = o->Layer;
                const TRect before(VXBmp2Scr(o->x1 - 8, l), VYBmp2Scr(o->y1 - 8, l), VXBmp2Scr(o->x2 + 8, l),
                                   VYBmp2Scr(o->y2 + 8, l));
                TPoint& p = o->PolyPoints[size_t(pickedPoint_)];
                p.x += tx - dragX_, p.y += ty - dragY_;
                dragX_ = tx, dragY_ = ty;
                moving_ = true;
                RecalcPolylineBox(*o);
                const TRect after(VXBmp2Scr(o->x1 - 8, l), VYBmp2Scr(o->y1 - 8, l), VXBmp2Scr(o->x2 + 8, l),
                                  VYBmp2Scr(o->y2 + 8, l));
                TRect both;
                UnionRect(both, before, after);
                UpdateRect(both);
            }
        } else if (m.Contains(miObjectSelect) && RubberBandSelect) {
            DrawBoxInserting(true);
            MouseMoveScroll(X, Y);
            current_ = TPoint(X, Y);
            if (!Shift.Contains(ssShift)) {
                selected_.clear();
                if (OnSelectObject) OnSelectObject(this);
            }
            const int l = pressLayer_;
            SelInRect(IEV_ALL, VXScr2Bmp(std::min(anchor_.x, current_.x), l),
                      VYScr2Bmp(std::min(anchor_.y, current_.y), l), VXScr2Bmp(std::max(anchor_.x, current_.x), l),
                      VYScr2Bmp(std::max(anchor_.y, current_.y), l));
            if (OnSelectObject) OnSelectObject(this);
            Update();
            DrawBoxInserting(false);
        }
    } else {
        if (polylineBuilding_ >= 0 && insertingKind_ == iekPOLYLINE) {
            DrawLineInserting(true);
            MouseMoveScroll(X, Y);
            if (ctrl) CastPolySelCC(lastPolyPoint_.x, lastPolyPoint_.y, lastMouse_.x, lastMouse_.y);
            current_ = lastMouse_;
            anchor_ = lastPolyPoint_;
            DrawLineInserting(false);
        } else if (angleBuilding_ >= 0) {
            MouseMoveScroll(X, Y);
            current_ = TPoint(X, Y);
            if (ctrl) CastPolySelCC(anchor_.x, anchor_.y, current_.x, current_.y);
            Update();
            DrawAngleInserting();
        } else if (OnObjectOver) {
            double d;
            const int h = FindNearObj(X, Y, false, d);
            if (h >= 0) DoObjectOver(h);
        }
        if (m.Contains(miEditPolyline)) {
            TCursor c = crDefault;
            if (FindPolylinePoint(X, Y) >= 0) c = ctrl ? crNo : crSizeAll;
            else if (FindPolylineIntraPoint(X, Y) >= 0) c = crCross;
            SetCursor(c);
        } else if (m.Contains(miObjectSelect)) {
            TIEVGripping g;
            FindSelGrip(X, Y, g);
            SetCursor(GripCursor(g));
        }
    }
    HintShow(lastMouse_.x, lastMouse_.y);
    if (insertingKind_ == 0) {
        double d;
        int h = FindObjectAt(X, Y, d);
        if (d != 0) h = -1;
        // -1 would reach the template's own extended object.
        auto extended = [this](int hobj) { return hobj >= 0 ? GetObjExtendedObject(hobj) : nullptr; };
        if (h != mouseOverObject_) {
            if (TIEExtendedObject* e = extended(mouseOverObject_)) e->MouseLeave();
            if (TIEExtendedObject* e = extended(h)) e->MouseEnter();
        }
        mouseOverObject_ = h;
        if (TIEExtendedObject* e = extended(h)) e->MouseMove(Shift, X, Y);
    }
}

bool TImageEnVect::PressOnLayer() const {
    int lx, ly, lw, lh;
    VGetLayerCoords(lx, ly, lw, lh, pressLayer_);
    return PressX() >= lx && PressX() < lx + lw && PressY() >= ly && PressY() < ly + lh;
}

void TImageEnVect::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TImageEnView::MouseUp(Button, Shift, X, Y);
    dblClick_ = Shift.Contains(ssDouble);
    // Released where the anchor is (a stamp's anchor follows the mouse), or where the press
    // was: the anchor is the press limited to the image, so a click beside the image is no
    // drag from its edge.
    const bool notMoved = (X == anchor_.x && Y == anchor_.y) || (X == PressX() && Y == PressY());
    const TIEMouseInteractVt& m = mouseInteractVt_;
    const bool selectMode = m.Contains(miObjectSelect);
    if ((insertingKind_ != iekPOLYLINE || PolylineEnding == ieemMouseUp) && insertingKind_ != iekANGLE &&
        Button == mbLeft) {
        // A click beside the image puts nothing: the anchor there is the press limited to the
        // image, and a stamp at its edge would lie mostly off the picture, where the user did
        // not point. A drag from beside the image still starts at its edge.
        const bool clickBeside = notMoved && X == PressX() && Y == PressY() && insertingKind_ != 0 &&
                                 insertingKind_ != iekPOLYLINE && !m.Contains(miDragLen) && !PressOnLayer();
        const bool stampRefused =
            clickBeside ||
            (notMoved && m.Contains(miUnStampMode) && !selectMode && !m.Contains(miLineLen) && !m.Contains(miArea));
        if (stampRefused) {
            insertingKind_ = 0;
        } else if (textEditing_ >= 0) {
            return;
        } else {
            if (insertingKind_ != 0) {
                TIEVObject& t = template_;
                const int l = t.Layer;
                if (notMoved) {
                    // The template keeps the last drag as it went; a box drawn leftwards
                    // must not put the next stamp left of the click. Lines keep their way.
                    int w = t.x2 - t.x1, h = t.y2 - t.y1;
                    if (!IsLineKind(insertingKind_)) w = std::abs(w), h = std::abs(h);
                    t.x1 = VXScr2Bmp(anchor_.x, l) - (StampCentred ? w / 2 : 0);
                    t.y1 = VYScr2Bmp(anchor_.y, l) - (StampCentred ? h / 2 : 0);
                    t.x2 = t.x1 + w, t.y2 = t.y1 + h;
                } else {
                    t.x1 = VXScr2Bmp(anchor_.x, l), t.y1 = VYScr2Bmp(anchor_.y, l);
                    t.x2 = VXScr2Bmp(current_.x, l), t.y2 = VYScr2Bmp(current_.y, l);
                }
                const int kind = insertingKind_;
                if (kind != iekPOLYLINE) t.Kind = TIEVObjectKind(kind);
                if (kind == iekPOLYLINE) {
                    if (const TIEVObject* p = GetObj(polylineBuilding_)) t.x1 = p->x1, t.y1 = p->y1, t.x2 = p->x2, t.y2 = p->y2;
                }
                if (m.Contains(miDragLen)) {
                    HintRestore();
                    hintVisible_ = false;
                    if (OnDragLenEnd) OnDragLenEnd(this, lastMeasure_);
                } else {
                    DoBeforeVectorialChange();
                    DoNewObjectPre(int(objects_.size()));
                    int h;
                    if (kind == iekPOLYLINE) {
                        h = polylineBuilding_;
                        CheckClosePolyline(h);
                        polylineBuilding_ = -1;
                    } else {
                        h = AddVObject(t);
                    }
                    UnSelAllObjectsNU();
                    newObjectStamped_ = notMoved;
                    DoNewObject(h);
                    newObjectStamped_ = false;
                    AddSelObjectEx(h);
                    changed_ = true;
                    if (EditTextOnCreate && (kind == iekTEXT || kind == iekMEMO)) {
                        textEditing_ = h;
                        ActivateTextEdit();
                    } else {
                        DoVectorialChanged();
                    }
                }
            } else {
                const TIEVGripping g = currentGrip_;
                const bool moved = !notMoved;
                if ((g != iegrNone && (moved || g != iegrTranslation)) ||
                    !(selectMode || m.Contains(miEditPolyline)) || moved) {
                    // A press on a grip that never moved changed nothing.
                    if (g != iegrNone && moving_) {
                        for (int h : selected_) {
                            TIEVObject* o = GetObj(h);
                            if (!o || IsLineKind(o->Kind) || o->Kind == iekPOLYLINE) continue;
                            if (o->x1 > o->x2) std::swap(o->x1, o->x2);
                            if (o->y1 > o->y2) std::swap(o->y1, o->y2);
                        }
                        DoVectorialChanged();
                    }
                } else if (!SelectOnMouseDown || clickedSelected_) {
                    MouseSelect(Shift, X, Y, false);
                }
            }
            if (pickedPoint_ >= 0 && selected_.size() == 1) {
                TIEVObject* o = GetObj(selected_[0]);
                if (o && o->Kind == iekPOLYLINE) {
                    if (Shift.Contains(ssCtrl)) {
                        if (o->PolyPoints.size() > 2 && size_t(pickedPoint_) < o->PolyPoints.size()) {
                            o->PolyPoints.erase(o->PolyPoints.begin() + pickedPoint_);
                            RecalcPolylineBox(*o);
                            DoVectorialChanged();
                        }
                    } else if (moving_) {
                        DoVectorialChanged();
                    }
                }
            }
            if (pickedSegment_ >= 0 && selected_.size() == 1) {
                TIEVObject* o = GetObj(selected_[0]);
                if (o && o->Kind == iekPOLYLINE && size_t(pickedSegment_) < o->PolyPoints.size()) {
                    double fx, fy;
                    CalcZxZyPolyline(*o, fx, fy);
                    const int bx = VXScr2Bmp(X, o->Layer), by = VYScr2Bmp(Y, o->Layer);
                    const TPoint p(IEVRoundCoord((bx + o->PolyBaseRect.Left * fx - o->x1) / fx),
                                   IEVRoundCoord((by + o->PolyBaseRect.Top * fy - o->y1) / fy));
                    o->PolyPoints.insert(o->PolyPoints.begin() + pickedSegment_ + 1, p);
                    RecalcPolylineBox(*o);
                    DoVectorialChanged();
                }
                pickedSegment_ = -1;
            }
            pickedPoint_ = -1;
            Update();
            insertingKind_ = 0;
            currentGrip_ = iegrNone;
            if (moving_) {
                moving_ = false;
                Invalidate();
            }
            if (selectMode) {
                double d;
                const int h = FindObjectAt(X, Y, d);
                if (h >= 0) DoObjectClick(h);
            }
        }
    }
    EndGestureUndo();
    {
        double d;
        const int h = FindObjectAt(X, Y, d);
        if (h >= 0 && d == 0)
            if (TIEExtendedObject* e = GetObjExtendedObject(h)) e->MouseUp(Button, Shift, X, Y);
    }
    if (selected_.empty() && !notMoved && selectMode && !MouseInteract().Contains(miSelect) && !dblClick_ &&
        insertingKind_ == 0 && OnObjectRegionSelectFail && std::abs(X - PressX()) > 10 &&
        std::abs(Y - PressY()) > 10) {
        const int l = pressLayer_;
        OnObjectRegionSelectFail(VXScr2Bmp(anchor_.x, l), VYScr2Bmp(anchor_.y, l), VXScr2Bmp(X, l), VYScr2Bmp(Y, l));
    }
    HintShow(X, Y);
}

// ---- keys ------------------------------------------------------------------------------------------

void TImageEnVect::KeyDown(Word& Key, TShiftState Shift) {
    if (Key == desktop::VK_ESCAPE) {
        if (polylineBuilding_ < 0 || PolylineEnding == ieemManual) {
            if (textEditing_ >= 0) {
                RemoveTextEdit();
                textEditing_ = -1;
            }
        } else {
            const int h = polylineBuilding_;
            CheckClosePolyline(h);
            polylineBuilding_ = -1;
            AddSelObjectEx(h);
            DoVectorialChanged();
            DoNewObject(h);
            insertingKind_ = 0;
            Update();
        }
    } else if (Key == kVkF2 && !selected_.empty()) {
        const TIEVObjectKind k = GetObjKind(selected_[0]);
        if (k == iekTEXT || k == iekMEMO) SetObjTextEditMode(selected_[0]);
    }
    TImageEnView::KeyDown(Key, Shift);
    if (Key != 0 && selected_.size() == 1)
        if (TIEExtendedObject* e = GetObjExtendedObject(selected_[0])) e->KeyDown(Key, Shift);
}

bool TImageEnVect::WantsKey(Word Key) const {
    return (Key >= desktop::VK_LEFT && Key <= desktop::VK_DOWN) || TImageEnView::WantsKey(Key);
}
