// The view's own mouse modes: zoom, scroll, selections and moving layers.
#include "platform/desktop/VirtualKeys.h"
#include "platform/imaging/ImageEnView.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {
constexpr double kZoomStep = 1.25;
}

void TImageEnView::SetMouseInteract(TIEMouseInteract v) {
    mouseInteract_ = v;
    TCursor c = crDefault;
    if (v.Contains(miZoom)) c = crCross;
    else if (v.Contains(miScroll)) c = crHandPoint;
    else if (v.Contains(miSelect) || v.Contains(miSelectPolygon) || v.Contains(miSelectCircle) ||
             v.Contains(miSelectZoom) || v.Contains(miSelectMagicWand) || v.Contains(miSelectLasso))
        c = crCross;
    else if (v.Contains(miMoveLayers)) c = crSizeAll;
    SetCursor(c);
}

void TImageEnView::DragSelection(int x, int y) {
    const std::vector<TPoint> base = pressSel_;
    if (mouseInteract_.Contains(miSelectCircle)) {
        SelectEllipse((pressX_ + x) / 2, (pressY_ + y) / 2, std::abs(x - pressX_), std::abs(y - pressY_));
    } else {
        const TIESelectionBase keep = selectionBase_;
        selectionBase_ = iesbClientArea;
        Select(std::min(pressX_, x), std::min(pressY_, y), std::max(pressX_, x) + 1, std::max(pressY_, y) + 1);
        selectionBase_ = keep;
    }
    if (!base.empty()) {
        std::vector<TPoint> merged = base;
        merged.push_back(Point(IESELBREAK, IESELBREAK));
        merged.insert(merged.end(), polySel_.begin(), polySel_.end());
        polySel_ = std::move(merged);
        RebuildMaskFromPolygons();
    }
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

    if (mouseInteract_.Contains(miZoom)) {
        ZoomAt(X, Y, Button == mbRight ? zoomX_ / kZoomStep : zoomX_ * kZoomStep);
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
        if (!selecting_ && Shift.Contains(ssShift) && !polySel_.empty()) {
            // A new polygon added to the selection.
            AddSelBreak();
            selecting_ = true;
        }
        const TIESelectionBase keep = selectionBase_;
        selectionBase_ = iesbClientArea;
        AddSelPoint(X, Y);
        selectionBase_ = keep;
        return;
    }
    if (mouseInteract_.Contains(miSelectLasso)) {
        if (Shift.Contains(ssShift) && !polySel_.empty()) {
            AddSelBreak();
            selecting_ = true;
        } else {
            polySel_.clear();
            selecting_ = true;
        }
        polySel_.push_back(ToSelectionPoint(X, Y));
        return;
    }
    if (mouseInteract_.Contains(miSelect) || mouseInteract_.Contains(miSelectCircle) ||
        mouseInteract_.Contains(miSelectZoom)) {
        pressSel_ = Shift.Contains(ssShift) && !mouseInteract_.Contains(miSelectZoom) ? polySel_ : std::vector<TPoint>();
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
    if (pressButton_ == mbLeft && mouseInteract_.Contains(miScroll) && !mouseInteract_.Contains(miZoom) &&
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
        Invalidate();
    } else if (selecting_ && mouseInteract_.Contains(miSelectLasso)) {
        const TPoint p = ToSelectionPoint(X, Y);
        if (polySel_.empty() || polySel_.back() != p) polySel_.push_back(p);
        RebuildMaskFromPolygons();
        Invalidate();
    }
    lastX_ = X, lastY_ = Y;
}

void TImageEnView::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TCustomControl::MouseUp(Button, Shift, X, Y);
    if (!buttonDown_) return;
    buttonDown_ = false;
    SetMouseCapture(false);
    if (dragSelecting_) {
        dragSelecting_ = false;
        if (X == pressX_ && Y == pressY_) {
            if (pressSel_.empty()) DeSelect();
        } else if (mouseInteract_.Contains(miSelectZoom)) {
            // Zoom so that the dragged rectangle fills the view.
            const int bx1 = XScr2Bmp(std::min(X, pressX_)), by1 = YScr2Bmp(std::min(Y, pressY_));
            const int bx2 = XScr2Bmp(std::max(X, pressX_)), by2 = YScr2Bmp(std::max(Y, pressY_));
            DeSelect();
            if (bx2 > bx1 && by2 > by1) {
                SetZoom(std::min(100.0 * ClientWidth() / (bx2 - bx1 + 1), 100.0 * ClientHeight() / (by2 - by1 + 1)));
                SetViewXY(int(bx1 * zoomX_ / 100.0), int(by1 * zoomY_ / 100.0));
            }
        } else {
            DragSelection(X, Y);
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
    const TPoint p = ScreenToClient(MousePos);
    if (MouseWheelZoomPercent > 0) {
        const double f = 1 + MouseWheelZoomPercent / 100.0;
        ZoomAt(p.x, p.y, WheelDelta > 0 ? zoomX_ * f : zoomX_ / f);
        return true;
    }
    const int step = WheelDelta / 120 * 40;
    if (Shift.Contains(ssShift)) SetViewXY(viewX_ - step, viewY_);
    else SetViewXY(viewX_, viewY_ - step);
    return true;
}
