// The freehand paint layer: one extra layer of the editor view over the image, its colour and
// alpha of the image's size (black and transparent where nothing is painted) and one blend
// operation for the whole layer. Strokes stamp hard-edged circles, the same pixels into the
// colour and the alpha: a soft rim would leave half-transparent pixels that a later flood
// fill cannot match. During a stroke only the boxes drawn since the last repaint are shown
// again.
#include "app/MainForm.h"

#include "editor/ResizeForm.h"
#include "platform/core/SysUtils.h"
#include "platform/graphics/Bitmap.h"
#include "platform/imaging/IELayer.h"
#include "platform/imaging/ImageEnProc.h"
#include "platform/ui/AcLabeledComboBox.h"
#include "platform/ui/AcNumberEdit.h"
#include "platform/ui/Application.h"
#include "platform/ui/BMSpinEdit.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/SpeedButton.h"
#include "util/FlagScope.h"
#include "util/Hxutils.h"
#include "util/ui/RtColorPicker.h"
#include "vector/TImageEnVideoView.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <vector>

namespace {

enum class PaintMode { Paint, Erase, Fill };

PaintMode CurrentPaintMode(const TMainForm* f) {
    if (f->SpeedButtonPaintModeErase->Down()) return PaintMode::Erase;
    if (f->SpeedButtonPaintModeFill->Down()) return PaintMode::Fill;
    return PaintMode::Paint;
}

// The pixels of a filled circle in a size x size box, as the canvas draws it (hard edges,
// right and bottom excluded); one mask per size, made on first use.
const std::vector<uint8_t>& CircleMask(int size) {
    static std::map<int, std::vector<uint8_t>> masks;
    auto [it, added] = masks.try_emplace(size);
    if (added) {
        TBitmap b(size, size, pf24bit);
        TCanvas* c = b.Canvas();
        c->Brush()->SetColor(clBlack);
        c->FillRect(Rect(0, 0, size, size));
        c->Pen()->SetColor(clWhite);
        c->Brush()->SetColor(clWhite);
        c->Ellipse(0, 0, size, size);
        it->second.resize(size_t(size) * size);
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) it->second[size_t(y) * size + x] = c->Pixels(x, y) != clBlack;
    }
    return it->second;
}

// What one stroke writes: the brush colour and opacity, or black and 0 when erasing.
struct Ink {
    TRGB colour;
    uint8_t alpha;
};

Ink BrushInk(const TMainForm* f) {
    if (CurrentPaintMode(f) == PaintMode::Erase) return {{0, 0, 0}, 0};
    const TColor c = ColorToRGB(f->ColorPickCombo_Brush->ActiveColor());
    return {{uint8_t(GetBValue(c)), uint8_t(GetGValue(c)), uint8_t(GetRValue(c))},
            uint8_t(std::clamp(static_cast<int>(f->BMSpinEdit_Brush_Transparency->Value()), 0, 255))};
}

class LayerPen {
public:
    LayerPen(TIEBitmap* colour, const Ink& ink) : colour_(colour), alpha_(colour->AlphaChannel()), ink_(ink) {
        alpha_->Full = false;
    }

    void Dot(int x, int y) {
        if (x < 0 || y < 0 || x >= colour_->Width() || y >= colour_->Height()) return;
        uint8_t* p = colour_->Scanline(y) + 3 * x;
        p[0] = ink_.colour.b;
        p[1] = ink_.colour.g;
        p[2] = ink_.colour.r;
        alpha_->Scanline(y)[x] = ink_.alpha;
    }

    // The circle whose box runs from (x1, y1) to (x2, y2), right and bottom excluded.
    TRect Circle(int x1, int y1, int x2, int y2) {
        const int size = x2 - x1;
        if (size <= 0) return {};
        const std::vector<uint8_t>& mask = CircleMask(size);
        const int top = std::max(y1, 0), bottom = std::min(y2, colour_->Height());
        const int left = std::max(x1, 0), right = std::min(x2, colour_->Width());
        for (int y = top; y < bottom; ++y) {
            const uint8_t* m = mask.data() + size_t(y - y1) * size;
            for (int x = left; x < right; ++x)
                if (m[x - x1]) Dot(x, y);
        }
        return Rect(x1, y1, x2, y2);
    }

    // A one-pixel line from (x1, y1) to (x2, y2), the end point excluded, as LineTo draws.
    TRect Line(int x1, int y1, int x2, int y2) {
        const int dx = std::abs(x2 - x1), dy = -std::abs(y2 - y1);
        const int sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
        int err = dx + dy, x = x1, y = y1;
        while (x != x2 || y != y2) {
            Dot(x, y);
            const int e2 = 2 * err;
            if (e2 >= dy) {
                err += dy;
                x += sx;
            }
            if (e2 <= dx) {
                err += dx;
                y += sy;
            }
        }
        return Rect(std::min(x1, x2), std::min(y1, y2), std::max(x1, x2) + 1, std::max(y1, y2) + 1);
    }

private:
    TIEBitmap* colour_;
    TIEBitmap* alpha_;
    Ink ink_;
};

TRect Union(const TRect& a, const TRect& b) {
    TRect u;
    UnionRect(u, a, b);
    return u;
}

bool HasPaintLayer(TMainForm* f) { return f->PaintLayerIndex >= 0 && f->PaintLayerIndex < f->ImageEnWin->LayersCount(); }

void ClearPaintBitmap(TIEBitmap* b) {
    b->Fill(0);
    b->AlphaChannel()->Fill(0);
    b->AlphaChannel()->Full = false;
}

}  // namespace

void TMainForm::PreparePaintLayer() {
    TImageEnVect* v = ImageEnWin;
    PaintStrokeInProgress = false;
    if (v->IsEmpty()) return;
    if (!HasPaintLayer(this)) {
        PaintLayerIndex = v->LayersAdd();
        v->SetLayersCurrent(PaintLayerIndex);
        TIEBitmap* b = v->Layers(PaintLayerIndex)->Bitmap();
        if (b->Width() != v->ImageWidth() || b->Height() != v->ImageHeight())
            b->Allocate(v->ImageWidth(), v->ImageHeight());
        ClearPaintBitmap(b);
    }
    v->SetLayersCurrent(PaintLayerIndex);
    v->Layers(PaintLayerIndex)->Operation = static_cast<TIERenderOperation>(
        std::clamp(ComboBox_PaintMode->ItemIndex(), 0, int(ielLuminosity)));
    PaintPrepared = true;
}

void TMainForm::PaintAtMouse(TShiftState Shift, int x, int y) {
    if (!PaintPrepared) return;
    TImageEnVect* v = ImageEnWin;
    if (!HasPaintLayer(this)) {
        PreparePaintLayer();
        if (!HasPaintLayer(this)) return;
    }
    const int px = v->XScr2Bmp(x), py = v->YScr2Bmp(y);
    const bool pressed = Shift.Contains(ssLeft);
    TIEBitmap* paint = v->Layers(PaintLayerIndex)->Bitmap();
    TImageEnProc* proc = v->Proc();

    if (CurrentPaintMode(this) == PaintMode::Fill) {
        if (PaintStrokeInProgress || !pressed) return;
        if (px < 0 || py < 0 || px >= paint->Width() || py >= paint->Height()) return;
        v->SetLayersCurrent(PaintLayerIndex);
        proc->SaveUndoCaptioned("Freehand Painting -- Flood Fill", ieuImage);
        const Ink ink = BrushInk(this);
        {
            // The step above is the fill's one step.
            const bool autoUndo = proc->AutoUndo;
            proc->AutoUndo = false;
            proc->CastColor(px, py, RGB(ink.colour.r, ink.colour.g, ink.colour.b), 0);
            proc->CastAlpha(px, py, ink.alpha, 0);
            proc->AutoUndo = autoUndo;
        }
        PaintStrokeInProgress = true;
        UpdateObjectSelectButton();
        SetDirty(true);
        v->Update();
        return;
    }

    const int width = std::max(static_cast<int>(NumberEdit_Width_Brush->Value()), 1);
    const int r = width / 2 + 1;
    if (px + r < 0 || py + r < 0 || px - r > paint->Width() || py - r > paint->Height()) return;
    // The view receives moves with the left button held only for a press that began on it:
    // the capture the stroke needs.
    if (!pressed) {
        PaintStrokeInProgress = false;
        return;
    }
    v->SetLayersCurrent(PaintLayerIndex);
    if (!PaintStrokeInProgress) {
        proc->SaveUndoCaptioned("Freehand Painting Stroke", ieuImage);
        PaintLastX = px;
        PaintLastY = py;
    }
    LayerPen pen(paint, BrushInk(this));
    TRect drawn;
    if (width >= 2) {
        const int dx = px - PaintLastX, dy = py - PaintLastY;
        if (std::abs(dx) > 1 || std::abs(dy) > 1) {
            const int n = std::max(std::abs(dx), std::abs(dy));
            const double sx = double(dx) / n, sy = double(dy) / n;
            double fx = PaintLastX, fy = PaintLastY;
            while (std::abs(fx - px) > 1 || std::abs(fy - py) > 1) {
                drawn = Union(drawn, pen.Circle(static_cast<int>(fx - r), static_cast<int>(fy - r),
                                                static_cast<int>(fx + r), static_cast<int>(fy + r)));
                fx += sx;
                fy += sy;
            }
        }
        drawn = Union(drawn, pen.Circle(px - r, py - r, px + r, py + r));
    } else {
        drawn = pen.Line(PaintLastX, PaintLastY, px, py);
    }
    SetDirty(true);
    UpdateObjectSelectButton();
    ScheduleEditorUpdateRect(drawn);
    PaintStrokeInProgress = true;
    PaintLastX = px;
    PaintLastY = py;
}

void TMainForm::PropBrushChange(TObject*) {
    if (!IsReady() || LoadingObjectPanel || ApplyingPanelChange || LoadingFile) return;
    {
        FlagScope applying(ApplyingPanelChange);
        PreparePaintLayer();
    }
    const PaintMode mode = CurrentPaintMode(this);
    BMSpinEdit_Brush_Transparency->SetEnabled(mode != PaintMode::Erase);
    ColorPickCombo_Brush->SetEnabled(mode != PaintMode::Erase);
    NumberEdit_Width_Brush->SetEnabled(mode != PaintMode::Fill);
    ComboBox_PaintMode->SetEnabled(true);
    ImageEnWin->Update();
}

void TMainForm::ButtonClearPaintClick(TObject*) {
    if (!HasPaintLayer(this)) return;
    if (Application->MessageBox("Clear all freehand painting on this image?", "Confirmation Request..",
                                MB_YESNO) != IDYES)
        return;
    TImageEnVect* v = ImageEnWin;
    v->SetLayersCurrent(PaintLayerIndex);
    v->Proc()->SaveUndoCaptioned("Clear Freehand Painting", ieuImage);
    SpeedButtonPaintModePaint->SetDown(true);
    PropBrushChange(SpeedButtonPaintModePaint);
    v->SetLayersCurrent(PaintLayerIndex);
    ClearPaintBitmap(v->Layers(PaintLayerIndex)->Bitmap());
    v->Update();
    SetDirty(true);
    UpdateObjectSelectButton();
}

void TMainForm::FitPaintLayerToImage(bool reapplyFrame) {
    TImageEnVect* v = ImageEnWin;
    if (HasPaintLayer(this)) {
        TIELayer* layer = v->Layers(PaintLayerIndex);
        // A layer of the image's size already has nothing to refit.
        if (layer->Bitmap()->Width() != v->ImageWidth() || layer->Bitmap()->Height() != v->ImageHeight()) {
            v->SetLayersCurrent(PaintLayerIndex);
            // Within a command that stored its own step (automatic undo suspended) that step holds it.
            if (v->Proc()->AutoUndo) v->Proc()->SaveUndoCaptioned("Resizing Paint Layer", ieuLayer);
            layer->SetWidth(v->ImageWidth());
            layer->SetHeight(v->ImageHeight());
            layer->ResampleFilter = ResampleFilterFromIndex(ResizeForm->acLabeledComboBoxFilter->ItemIndex());
            v->LayersFixSizesResample = true;
            v->LayersFixSizes(PaintLayerIndex);
            v->LayersFixSizesResample = false;
            v->SetLayersCurrent(0);
        }
    }
    if (!BackgroundObjectExists()) return;
    const AnsiString frame = v->GetObjText(BackgroundObjectIndex);
    if (reapplyFrame && !frame.IsEmpty() && HX_FileExists(frame)) {
        ApplyFrame(frame);
        return;
    }
    v->SetObjLeft(BackgroundObjectIndex, 0);
    v->SetObjTop(BackgroundObjectIndex, 0);
    v->SetObjWidth(BackgroundObjectIndex, v->ImageWidth());
    v->SetObjHeight(BackgroundObjectIndex, v->ImageHeight());
}
