// The view's own mouse modes: zoom, scroll, selections and moving layers; the wheel; and the
// navigator's mark dragged with the mouse.
#include "platform/desktop/VirtualKeys.h"
#include "platform/imaging/ImageEnView.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {
constexpr double kZoomStep = 1.25;
constexpr int kWheelScroll = 40;  // pixels per notch
constexpr int kDefaultWheelZoomPercent = 25;
// A click this near the first point of a polygon being drawn closes it.
constexpr int kCloseDistance = 4;
}  // namespace

void TImageEnView::SetMouseInteract(TIEMouseInteract v) {
    mouseInteract_ = v;
    TCursor c = crIEViewArrow;
    if (v.Contains(miZoom)) c = crCross;
    else if (v.Contains(miScroll)) c = crHandPoint;
    else if (v.Contains(miSelect) || v.Contains(miSelectPolygon) || v.Contains(miSelectCircle) ||
             v.Contains(miSelectZoom) || v.Contains(miSelectMagicWand) || v.Contains(miSelectLasso))
        c = crCross;
    else if (v.Contains(miMoveLayers)) c = crSizeAll;
    SetCursor(c);
}

// The zoom the mouse asks for, as OnZoomIn / OnZoomOut leave it.
double TImageEnView::UserZoom(double zoom, bool in) {
    FireEvent(this, in ? OnZoomIn : OnZoomOut, this, zoom);
    return zoom;
}

void TImageEnView::DragSelection(int x, int y) {
    const std::vector<TPoint> shape =
        mouseInteract_.Contains(miSelectCircle)
            ? EllipseShape((pressX_ + x) / 2, (pressY_ + y) / 2, std::abs(x - pressX_), std::abs(y - pressY_), true)
            : RectangleShape(std::min(pressX_, x), std::min(pressY_, y), std::max(pressX_, x) + 1,
                             std::max(pressY_, y) + 1, true);
    polySel_ = pressSel_;
    if (!polySel_.empty()) polySel_.push_back(Point(IESELBREAK, IESELBREAK));
    polySel_.insert(polySel_.end(), shape.begin(), shape.end());
    RebuildMaskFromPolygons();
}

void TImageEnView::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TCustomControl::MouseDown(Button, Shift, X, Y);
    if (CanFocus() && !Focused()) SetFocus();
    pressX_ = lastX_ = X, pressY_ = lastY_ = Y;
    pressViewX_ = viewX_, pressViewY_ = viewY_;
    pressButton_ = Button;
    buttonDown_ = true;
    SetMouseCapture(true);
    dragSelecting_ = false;
    if (IsEmpty()) return;
    if (navigated_) {
        if (Button == mbLeft) NavigatorMouse(X, Y, true);
        return;
    }

    if (mouseInteract_.Contains(miZoom)) {
        const bool in = Button != mbRight;
        ZoomAt(X, Y, UserZoom(in ? zoomX_ * kZoomStep : zoomX_ / kZoomStep, in));
        return;
    }
    if (Button != mbLeft) return;
    if (mouseInteract_.Contains(miMoveLayers)) {
        movingLayer_ = FindLayerAt(X, Y);
        if (movingLayer_ > 0 && !layers_[size_t(movingLayer_)]->Locked) {
            movingLayerX_ = layers_[size_t(movingLayer_)]->PosX;
            movingLayerY_ = layers_[size_t(movingLayer_)]->PosY;
            SetLayersCurrent(movingLayer_);
        } else {
            movingLayer_ = -1;
        }
        return;
    }
    if (mouseInteract_.Contains(miSelectMagicWand)) {
        const TIELayer* l = layers_[size_t(layersCurrent_)].get();
        SelectMagicWand(l->ConvXScr2Bmp(X), l->ConvYScr2Bmp(Y), Shift.Contains(ssShift) ? iespAdd : iespReplace);
        return;
    }
    if (mouseInteract_.Contains(miSelectPolygon)) {
        if (Shift.Contains(ssDouble)) {
            EndSelect();
            return;
        }
        if (selecting_) {
            // A click on the first point of the polygon being drawn closes it.
            auto start = polySel_.end();
            while (start != polySel_.begin() && (start - 1)->x != IESELBREAK) --start;
            if (polySel_.end() - start >= 3) {
                const TIELayer* l = layers_[size_t(layersCurrent_)].get();
                const int half = int(zoomX_ / 200);
                const int sx = l->ConvXBmp2Scr(start->x) + half, sy = l->ConvYBmp2Scr(start->y) + half;
                const int near = std::max(kCloseDistance, half);
                if (std::abs(X - sx) <= near && std::abs(Y - sy) <= near) {
                    EndSelect();
                    return;
                }
            }
        }
        if (!selecting_) {
            const bool add = Shift.Contains(ssShift) && Selected();
            BeginAddTo(add);
            if (add) AddSelBreak();
            else polySel_.clear();
            // A new polygon, alone or added to the selection.
            selecting_ = true;
        }
        const TIESelectionBase keep = selectionBase_;
        selectionBase_ = iesbClientArea;
        AddSelPoint(X, Y);
        selectionBase_ = keep;
        SelectionChanging();
        return;
    }
    if (mouseInteract_.Contains(miSelectLasso)) {
        const bool add = Shift.Contains(ssShift) && Selected();
        BeginAddTo(add);
        if (add) AddSelBreak();
        else polySel_.clear();
        selecting_ = true;
        polySel_.push_back(ToSelectionPoint(X, Y));
        return;
    }
    if (mouseInteract_.Contains(miSelect) || mouseInteract_.Contains(miSelectCircle) ||
        mouseInteract_.Contains(miSelectZoom)) {
        BeginAddTo(Shift.Contains(ssShift) && !mouseInteract_.Contains(miSelectZoom));
        dragSelecting_ = true;
        return;
    }
}

void TImageEnView::MouseMove(TShiftState Shift, int X, int Y) {
    TCustomControl::MouseMove(Shift, X, Y);
    if (!buttonDown_) {
        lastX_ = X, lastY_ = Y;
        return;
    }
    if (navigatorDrag_) {
        NavigatorMouse(X, Y, false);
    } else if (pressButton_ == mbLeft && mouseInteract_.Contains(miScroll) && !mouseInteract_.Contains(miZoom) &&
               !dragSelecting_ && movingLayer_ < 0 && !selecting_) {
        SetViewXY(pressViewX_ - (X - pressX_), pressViewY_ - (Y - pressY_));
    } else if (movingLayer_ > 0) {
        TIELayer* l = layers_[size_t(movingLayer_)].get();
        l->PosX = movingLayerX_ + int(std::lround((X - pressX_) / (zoomX_ / 100.0)));
        l->PosY = movingLayerY_ + int(std::lround((Y - pressY_) / (zoomY_ / 100.0)));
        Invalidate();
    } else if (dragSelecting_) {
        MouseMoveScroll(X, Y);
        DragSelection(X, Y);
        SelectionChanging();
    } else if (selecting_ && mouseInteract_.Contains(miSelectLasso)) {
        const TPoint p = ToSelectionPoint(X, Y);
        if (polySel_.empty() || polySel_.back() != p) polySel_.push_back(p);
        RebuildMaskFromPolygons();
        SelectionChanging();
    }
    lastX_ = X, lastY_ = Y;
}

void TImageEnView::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TCustomControl::MouseUp(Button, Shift, X, Y);
    if (!buttonDown_) return;
    buttonDown_ = false;
    SetMouseCapture(false);
    navigatorDrag_ = false;
    if (dragSelecting_) {
        dragSelecting_ = false;
        if (X == pressX_ && Y == pressY_) {
            if (pressSel_.empty() && baseMask_.IsEmpty()) DeSelect();
        } else if (mouseInteract_.Contains(miSelectZoom)) {
            // Zoom so that the dragged rectangle fills the view.
            const int bx1 = XScr2Bmp(std::min(X, pressX_)), by1 = YScr2Bmp(std::min(Y, pressY_));
            const int bx2 = XScr2Bmp(std::max(X, pressX_)), by2 = YScr2Bmp(std::max(Y, pressY_));
            DeSelect();
            if (bx2 > bx1 && by2 > by1) {
                const double z =
                    std::min(100.0 * ClientWidth() / (bx2 - bx1 + 1), 100.0 * ClientHeight() / (by2 - by1 + 1));
                SetZoom(UserZoom(z, z >= zoomX_));
                SetViewXY(int(bx1 * zoomX_ / 100.0), int(by1 * zoomY_ / 100.0));
            }
        } else {
            DragSelection(X, Y);
            if (!baseMask_.IsEmpty()) {
                polySel_.clear();  // the rectangle joined a mask-only selection
                baseMask_.AllocateBits(0, 0);
            }
            SelectionChanged();
        }
        pressSel_.clear();
    } else if (selecting_ && mouseInteract_.Contains(miSelectLasso)) {
        EndSelect();
    }
    movingLayer_ = -1;
}

void TImageEnView::KeyDown(Word& Key, TShiftState Shift) {
    TCustomControl::KeyDown(Key, Shift);
    if (Key == desktop::VK_ESCAPE && selecting_) {
        DeSelect();
        Key = 0;
    }
}

bool TImageEnView::DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos) {
    if (TCustomControl::DoMouseWheel(Shift, WheelDelta, MousePos)) return true;
    if (MouseWheelParams.Action == iemwNone) return false;
    if (MouseWheelParams.InvertDirection) WheelDelta = -WheelDelta;
    const TPoint p = ScreenToClient(MousePos);
    if (MouseWheelParams.Action == iemwZoom || MouseWheelZoomPercent > 0) {
        const int percent = MouseWheelZoomPercent > 0 ? MouseWheelZoomPercent : kDefaultWheelZoomPercent;
        const double f = 1 + percent / 100.0;
        const bool in = WheelDelta > 0;
        ZoomAt(p.x, p.y, UserZoom(in ? zoomX_ * f : zoomX_ / f, in));
        return true;
    }
    const int step = WheelDelta / 120 * kWheelScroll;
    if (Shift.Contains(ssShift)) SetViewXY(viewX_ - step, viewY_);
    else SetViewXY(viewX_, viewY_ - step);
    return true;
}

// A sideways tilt scrolls sideways, whatever the vertical wheel does.
bool TImageEnView::DoMouseHWheel(TShiftState Shift, int WheelDelta, TPoint MousePos) {
    if (TCustomControl::DoMouseHWheel(Shift, WheelDelta, MousePos)) return true;
    if (MouseWheelParams.Action == iemwNone) return false;
    SetViewXY(viewX_ + WheelDelta / 120 * kWheelScroll, viewY_);
    return true;
}
