// What follows the image when its canvas changes, a strip is spliced out of it or it is
// resampled: the objects (never the frame, which is refitted instead), the active region and
// the paint layer. A canvas change is also added to the newest undo step's record, so undo
// and redo can move everything back and forth by exactly that change.
#include "app/MainForm.h"

#include "platform/imaging/ImageEnProc.h"
#include "vector/TImageEnVideoView.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// Read as stored: the region is in the coordinates of the image before the change, so it is
// not checked against the changed image first.
bool HasStoredRegion(const int (&region)[4]) {
    return std::any_of(std::begin(region), std::end(region), [](int v) { return v != 0; });
}

}  // namespace

void TMainForm::OffsetObjectsForCanvasChange(int dx, int dy, int dRight, int dBottom, bool refit, bool record,
                                             bool moveObjects) {
    if (dx == 0 && dy == 0 && dRight == 0 && dBottom == 0) return;
    TImageEnVect* v = ImageEnWin;
    // First, so that a paint-layer step stored below does not take the command's record.
    if (record) v->Proc()->AddUndoCanvasChange(Rect(dx, dy, dRight, dBottom));

    if (HasStoredRegion(ActiveRegion)) {
        int* r = ActiveRegion;
        r[0] = std::max(r[0] - dx, 0);
        r[1] = std::max(r[1] - dy, 0);
        r[2] = r[2] - dx + dRight;
        r[3] = r[3] - dy + dBottom;
        if (r[2] < r[0] || r[3] < r[1]) ClearActiveRegion();
        UpdateSelectionInfo(false);
    }

    if (moveObjects) {
        for (int i = 0; i < v->ObjectsCount(); ++i) {
            const int hobj = v->GetObjFromIndex(i);
            if (hobj == BackgroundObjectIndex) continue;
            TRect r;
            v->GetObjRect(hobj, r);
            v->SetObjRect(hobj, Rect(r.Left - dx, r.Top - dy, r.Right - dx, r.Bottom - dy));
        }
    }

    if (PaintLayerIndex >= 0 && PaintLayerIndex < v->LayersCount()) {
        const TIEBitmap* paint = v->Layers(PaintLayerIndex)->Bitmap();
        if (paint->Width() != v->ImageWidth() || paint->Height() != v->ImageHeight())
            ResizePaintLayer(paint->Width() - dx, paint->Height() - dy, iehRight, ievBottom, false);
    }
    if (refit) FitPaintLayerToImage(false);
    v->Update();
    UpdateObjectSelectButton();
    UpdateImageSizeStatus(false);
}

void TMainForm::ScaleObjectsForResize(double fx, double fy) {
    TImageEnVect* v = ImageEnWin;
    if (HasStoredRegion(ActiveRegion)) {
        int* r = ActiveRegion;
        r[0] = static_cast<int>(r[0] * fx);
        r[2] = static_cast<int>(r[2] * fx);
        r[1] = static_cast<int>(r[1] * fy);
        r[3] = static_cast<int>(r[3] * fy);
    }
    for (int i = 0; i < v->ObjectsCount(); ++i) {
        const int hobj = v->GetObjFromIndex(i);
        if (hobj == BackgroundObjectIndex) continue;
        TRect r;
        v->GetObjRect(hobj, r);
        v->SetObjRect(hobj, Rect(static_cast<int>(r.Left * fx), static_cast<int>(r.Top * fy),
                                 static_cast<int>(r.Right * fx), static_cast<int>(r.Bottom * fy)));
    }
    FitPaintLayerToImage(false);
    v->Update();
    UpdateImageSizeStatus(false);
}

// Pixel p of the old image lands on R (p - c0) + c1, R the anticlockwise turn (y downwards)
// and c0, c1 the centres of the old and the new image: exactly so for quarter turns. The
// view turns an object's points about the origin, and the rest is one shift in whole pixels.
void TMainForm::RotateObjectsWithImage(double angle, int oldWidth, int oldHeight, int newWidth, int newHeight) {
    if (!std::isfinite(angle)) return;
    angle = std::fmod(angle, 360.0);
    if (angle < 0) angle += 360;
    if (angle == 0) return;
    TImageEnVect* v = ImageEnWin;
    const double a = angle * std::numbers::pi / 180, sinA = std::sin(a), cosA = std::cos(a);
    const auto turned = [&](double x, double y) {
        return std::pair{x * cosA + y * sinA, -x * sinA + y * cosA};
    };
    const double c0x = (oldWidth - 1) / 2.0, c0y = (oldHeight - 1) / 2.0;
    const double c1x = (newWidth - 1) / 2.0, c1y = (newHeight - 1) / 2.0;
    const auto [r0x, r0y] = turned(c0x, c0y);
    const int shiftX = int(std::lround(c1x - r0x)), shiftY = int(std::lround(c1y - r0y));
    const bool quarter = std::fmod(angle, 90.0) == 0;

    for (int i = 0; i < v->ObjectsCount(); ++i) {
        const int hobj = v->GetObjFromIndex(i);
        if (hobj == BackgroundObjectIndex) continue;
        TIEVObject* o = v->GetObj(hobj);
        if (!o) continue;
        const TIEVObjectKind kind = o->Kind;
        const bool upright = kind == iekMEMO ||
                             (!quarter && (kind == iekBOX || kind == iekELLIPSE || kind == iekBITMAP));
        if (upright) {
            // Such a box cannot lean: it keeps its size, its centre goes where the image takes it.
            const double cx = (double(o->x1) + o->x2) / 2, cy = (double(o->y1) + o->y2) / 2;
            const auto [tx, ty] = turned(cx - c0x, cy - c0y);
            const bool wasOnImage = o->x1 >= 0 && o->y1 >= 0 && o->x2 < oldWidth && o->y2 < oldHeight;
            int dx = int(std::lround(c1x + tx - cx)), dy = int(std::lround(c1y + ty - cy));
            // A text box that was on the image stays on it where it fits, its text whole.
            if (kind == iekMEMO && wasOnImage) {
                const auto inside = [](int d, int low, int high, int size) {
                    if (high - low >= size) return d;
                    return std::clamp(d, -low, size - 1 - high);
                };
                dx = inside(dx, o->x1, o->x2, newWidth);
                dy = inside(dy, o->y1, o->y2, newHeight);
            }
            v->TranslateObject(hobj, dx, dy);
            continue;
        }
        v->RotateObjectEx(*o, angle, sinA, cosA, 0, 0);
        if (kind == iekBOX || kind == iekELLIPSE || kind == iekBITMAP || kind == iekARC) {
            if (o->x1 > o->x2) std::swap(o->x1, o->x2);
            if (o->y1 > o->y2) std::swap(o->y1, o->y2);
        }
        v->TranslateObject(hobj, shiftX, shiftY);
    }
    FitPaintLayerToImage(false);
    v->Update();
    UpdateObjectSelectButton();
    UpdateImageSizeStatus(false);
}

void TMainForm::FollowSplice(int direction, int first, int size) {
    if (size <= 0) return;
    // A strip at the start is a cut at that edge; any other shortens the far edge.
    const int cut = first <= 0 ? size : 0, shortened = first <= 0 ? 0 : -size;
    if (direction == 0)
        OffsetObjectsForCanvasChange(0, cut, 0, shortened, false, true, false);
    else
        OffsetObjectsForCanvasChange(cut, 0, shortened, 0, false, true, false);

    // Each edge stays on its content: past the strip it moves back with it, inside the strip
    // it comes to the join. An object wholly inside the strip keeps its size at the join
    // rather than shrinking to nothing.
    const int end = first + size;
    const auto follow = [first, size, end](int c) { return c >= end ? c - size : c > first ? first : c; };
    TImageEnVect* v = ImageEnWin;
    for (int i = 0; i < v->ObjectsCount(); ++i) {
        const int hobj = v->GetObjFromIndex(i);
        if (hobj == BackgroundObjectIndex) continue;
        TRect r;
        v->GetObjRect(hobj, r);
        int& a = direction == 0 ? r.Top : r.Left;
        int& b = direction == 0 ? r.Bottom : r.Right;
        const int near = std::min(a, b);
        if (near >= first && std::max(a, b) < end) {
            a -= near - first;
            b -= near - first;
        } else {
            a = follow(a);
            b = follow(b);
        }
        v->SetObjRect(hobj, r);
    }
    v->Update();
}
