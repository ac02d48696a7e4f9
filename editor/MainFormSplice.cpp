// Splicing a strip out of the image, with or without an effect along the join, and the edge
// effects that cut the image's sides the same way. The work is done on copies in the scratch
// view, on the image layer and the paint layer in step, so both keep one size. Each command
// is one undo step holding every layer and the objects, which close up with the image: a
// splice with the shadow after it, and an edge-effect run over all its sides, where the objects
// move after each side by what that side cut.
#include "app/MainForm.h"

#include "app/CommandUndoStep.h"
#include "editor/SpliceForm.h"
#include "editor/SpliceRules.h"
#include "platform/imaging/IELayer.h"
#include "platform/imaging/ImageEnProc.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/SpinEdit.h"
#include "util/Hxutils.h"
#include "util/ui/RtColorPicker.h"
#include "util/ui/UserDlg.h"
#include "vector/TImageEnVideoView.h"

#include <algorithm>
#include <utility>

namespace {

bool PaintLayerPresent(TMainForm* f) {
    return f->PaintLayerIndex >= 0 && f->PaintLayerIndex < f->ImageEnWin->LayersCount();
}

// The undo source of a step that must hold the objects and the paint layer too when there are.
TIEUndoSource SpliceUndoSource(TMainForm* f) {
    if (f->ImageEnWin->ObjectsCount() > 0) return ieuObjectsAndLayers;
    return PaintLayerPresent(f) ? ieuLayer : ieuImage;
}

// Selects the rectangle (x1, y1)-(x2, y2), right and bottom outside, in image pixels.
void SelectImagePixels(TImageEnView* view, int x1, int y1, int x2, int y2) {
    const TIESelectionBase base = view->SelectionBase();
    view->SetSelectionBase(iesbBitmap);
    view->Select(x1, y1, x2, y2, iespReplace);
    view->SetSelectionBase(base);
}

// The lines across the join (rows of a horizontal splice, columns of a vertical one) on the
// copy, from first to last inclusive, clipped to it.
void SelectJoinLines(TImageEnView* view, int direction, int first, int last) {
    const int size = direction == 0 ? view->ImageHeight() : view->ImageWidth();
    first = std::max(first, 0);
    last = std::min(last, size - 1);
    if (first > last) {
        view->DeSelect();
        return;
    }
    if (direction == 0)
        SelectImagePixels(view, 0, first, view->ImageWidth(), last + 1);
    else
        SelectImagePixels(view, first, 0, last + 1, view->ImageHeight());
}

// Pixel (along, across) of a join that runs along rows (direction 0) or columns.
struct TJoinPixels {
    TIEBitmap* bitmap;
    int direction;
    int Along() const { return direction == 0 ? bitmap->Width() : bitmap->Height(); }
    int Across() const { return direction == 0 ? bitmap->Height() : bitmap->Width(); }
    bool Inside(int across) const { return across >= 0 && across < Across(); }
    void SetColour(int along, int across, TRGB colour) const {
        if (direction == 0)
            bitmap->SetPixels(along, across, colour);
        else
            bitmap->SetPixels(across, along, colour);
    }
    uint8_t Alpha(int along, int across) const {
        return direction == 0 ? bitmap->GetAlpha(along, across) : bitmap->GetAlpha(across, along);
    }
    void SetAlpha(int along, int across, uint8_t alpha) const {
        if (direction == 0)
            bitmap->SetAlpha(along, across, alpha);
        else
            bitmap->SetAlpha(across, along, alpha);
    }
};

TRGB RgbOfColour(TColor colour) {
    const TColorRef c = ColorToRGB(colour);
    return TRGB{uint8_t(c >> 16), uint8_t(c >> 8), uint8_t(c)};
}

// The current layer's bitmap copied into the scratch view with the strip removed: the lines
// after it moved up (or left) over it, alpha too, and the rest cut off.
TIEBitmap* CopyWithoutStrip(TMainForm* f, int x1, int y1, int x2, int y2, int width, int height, int sw, int sh,
                            int direction) {
    TImageEnVect* scratch = f->ivec;
    scratch->DeSelect();
    scratch->SetLayersCurrent(0);
    TIEBitmap* copy = scratch->IEBitmap();
    copy->Assign(f->ImageEnWin->Layers(f->ImageEnWin->LayersCurrent())->Bitmap());
    const bool alpha = copy->HasAlphaChannel();
    if (direction == 0) {
        copy->CopyRectTo(copy, 0, y2, 0, y1, width, height - y2, alpha);
        scratch->Proc()->Crop(0, 0, width - 1, height - sh - 1);
    } else {
        copy->CopyRectTo(copy, x2, 0, x1, 0, width - x2, height, alpha);
        scratch->Proc()->Crop(0, 0, width - sw - 1, height - 1);
    }
    return scratch->IEBitmap();
}

// The copy back into the current layer.
void PutBackIntoLayer(TMainForm* f) {
    f->ivec->DeSelect();
    TIELayer* layer = f->ImageEnWin->Layers(f->ImageEnWin->LayersCurrent());
    layer->Bitmap()->Assign(f->ivec->IEBitmap());
    layer->SetWidth(-1);
    layer->SetHeight(-1);
    f->ivec->IEBitmap()->FreeImage();
}

// Runs the work on the image layer and then on the paint layer.
template <class Work>
void OnEveryLayer(TMainForm* f, Work work) {
    TImageEnVect* v = f->ImageEnWin;
    // The paint layer is cut alike; synchronised layers would be scaled instead.
    const bool sync = v->LayersSync;
    v->LayersSync = false;
    v->SetLayersCurrent(0);
    work();
    if (PaintLayerPresent(f)) {
        v->SetLayersCurrent(f->PaintLayerIndex);
        work();
        v->SetLayersCurrent(0);
    }
    v->LayersSync = sync;
    v->ImageChange();
}

void FinishSplice(TMainForm* f) {
    f->FitPaintLayerToImage(false);
    f->ImageEnWin->DeSelect();
    f->ImageEnWin->Update();
    f->UpdateImageSizeStatus(true);
    f->SetDirty(true);
    f->RefreshCloseupView();
}

}  // namespace

// ---- the plain splice -------------------------------------------------------------------------

void TMainForm::SpliceOutStrip(int margin) {
    LeaveObjectMode();
    if (WarnIfNoSelection()) return;
    TImageEnVect* v = ImageEnWin;
    int x1 = v->SelX1(), y1 = v->SelY1(), x2 = v->SelX2() + 1, y2 = v->SelY2() + 1;
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    const int sw = x2 - x1, sh = y2 - y1, width = v->ImageWidth(), height = v->ImageHeight();

    int direction = splice::PlainDirection(sw, sh, width, height);
    if (direction < 0) {
        TUserDlg* dlg = UserDlgOther;
        dlg->Message()->SetText("What kind of splice do you want to perform?");
        dlg->SetTitle("What kind of Splice?");
        dlg->Buttons()->SetText("Horizontal\nVertical\nCancel");
        dlg->SetCheckboxCaption("");
        dlg->SetButtonsOnRows(false);
        dlg->SetDefault(-1);
        dlg->SetCancel(2);
        direction = dlg->Show();
        if (direction != 0 && direction != 1) return;
    }

    v->Proc()->SaveUndoCaptioned("Spliced out strip", SpliceUndoSource(this));
    v->DeSelect();
    OnEveryLayer(this, [&] { SpliceLayer(x1, y1, x2, y2, width, height, sw, sh, margin, margin, direction); });
    FollowSplice(direction, direction == 0 ? y1 : x1, direction == 0 ? sh : sw);
    FinishSplice(this);
}

void TMainForm::SpliceLayer(int x1, int y1, int x2, int y2, int width, int height, int sw, int sh, int margin,
                            int blurRadius, int direction) {
    CopyWithoutStrip(this, x1, y1, x2, y2, width, height, sw, sh, direction);
    // The seam: the margin lines before the join.
    const int join = direction == 0 ? y1 : x1;
    const int size = direction == 0 ? height - sh : width - sw;
    if (blurRadius > 0 && join - margin >= 0 && join <= size) {
        SelectJoinLines(ivec, direction, join - margin, join - 1);
        ivec->Proc()->Blur(blurRadius);
    }
    PutBackIntoLayer(this);
}

void TMainForm::MenuItemSpliceOutClick(TObject*) { SpliceOutStrip(0); }
void TMainForm::MenuItemSpliceOutBlurClick(TObject*) { SpliceOutStrip(2); }
void TMainForm::MenuItemSpliceOutDeluxeClick(TObject*) { ShowSpliceForSelection(); }

// ---- the deluxe splice ------------------------------------------------------------------------

void TMainForm::ShowSpliceForSelection() {
    LeaveObjectMode();
    if (WarnIfNoSelection()) return;
    TImageEnVect* v = ImageEnWin;
    const int sw = std::abs(v->SelX2() - v->SelX1()), sh = std::abs(v->SelY2() - v->SelY1());
    const splice::TGuess guess = splice::DeluxeDirection(sw, sh, v->ImageWidth(), v->ImageHeight());
    TRadioGroup* directionGroup = SpliceForm->RadioGroupSpliceDirection;
    directionGroup->SetItemIndex(guess.Direction);
    directionGroup->Font()->SetColor(guess.Uncertain ? clRed : clWindowText);
    if (SpliceForm->ExecuteSplice() != mrOk || !v->Selected()) return;
    v->SetLayersCurrent(0);
    const CommandUndoStep step(v->Proc(), "Splicing out strip", SpliceUndoSource(this));
    ApplySpliceEffects();
    if (SpliceForm->CheckBoxAutoApplyShadow->Checked()) AddShadowItemClick(nullptr);
}

void TMainForm::ApplySpliceEffects() {
    if (!ImageEnWin->Selected()) return;
    ApplySpliceEffectsTo(ImageEnWin->SelX1(), ImageEnWin->SelY1(), ImageEnWin->SelX2(), ImageEnWin->SelY2(), true);
}

void TMainForm::ApplySpliceEffectsTo(int x1, int y1, int x2, int y2, bool objectsFollow) {
    TImageEnVect* v = ImageEnWin;
    TSpliceForm* d = SpliceForm;
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    const int width = v->ImageWidth(), height = v->ImageHeight();
    const int direction = d->RadioGroupSpliceDirection->ItemIndex() == 1 ? 1 : 0;
    const int effect = d->ComboBoxGapEffect->ItemIndex();
    int& first = direction == 0 ? y1 : x1;
    int& last = direction == 0 ? y2 : x2;
    const splice::TGapStrip strip =
        splice::LimitGap(first, last, direction == 0 ? height : width, d->SpinEditGapSize->Value(),
                         d->ComboBoxGapIntrusionMode->ItemIndex() == 1, effect > 0);
    first = strip.First;
    last = strip.Last;
    const int sw = x2 - x1, sh = y2 - y1;

    v->SetLayersCurrent(0);
    const CommandUndoStep step(v->Proc(), "Splicing out strip", SpliceUndoSource(this));
    v->SetEnableAlphaChannel(true);
    v->DeSelect();
    OnEveryLayer(
        this, [&] { SpliceLayerWithGapEffect(x1, y1, x2, y2, width, height, sw, sh, strip.Gap, direction, effect); });
    if (objectsFollow) FollowSplice(direction, first, direction == 0 ? sh : sw);
    FinishSplice(this);
}

void TMainForm::SpliceLayerWithGapEffect(int x1, int y1, int x2, int y2, int width, int height, int sw, int sh, int gap,
                                         int direction, int effect) {
    TIEBitmap* copy = CopyWithoutStrip(this, x1, y1, x2, y2, width, height, sw, sh, direction);
    if (effect <= 0 || gap <= 0) {
        PutBackIntoLayer(this);
        return;
    }
    const TJoinPixels join{copy, direction};
    const int centre = direction == 0 ? y1 : x1;
    switch (effect) {
    case 1: {
        // A jagged transparent gap between two lines of the edge colour.
        const TRGB colour = RgbOfColour(SpliceForm->ColorPickComboGap->ActiveColor());
        const std::vector<int> offsets = splice::RaggedEdgeOffsets(join.Along(), centre, gap, join.Across() - 1,
                                                                   [](int a, int b) { return HX_RandomInRange(a, b); });
        for (int along = 0; along < join.Along(); ++along) {
            const int o = offsets[size_t(along)];
            for (int across : {o, o + gap})
                if (join.Inside(across)) join.SetColour(along, across, colour);
            for (int across = std::max(o + 1, 0); across < o + gap && across < join.Across(); ++across)
                join.SetAlpha(along, across, 0);
        }
        break;
    }
    case 2: {
        // Out to transparency at the join and back.
        const std::vector<int> levels = splice::FadeLevels(gap);
        for (int i = 0; i < int(levels.size()); ++i) {
            const int across = centre - gap + i;
            if (!join.Inside(across)) continue;
            const uint8_t level = uint8_t(levels[size_t(i)]);
            for (int along = 0; along < join.Along(); ++along)
                if (join.Alpha(along, across) > level) join.SetAlpha(along, across, level);
        }
        copy->AlphaChannel()->SyncFull();
        break;
    }
    case 3:
        // Strongest at the join: every narrower band is blurred once more.
        for (const auto& [first, last] : splice::BlurBands(centre - gap, centre + gap)) {
            SelectJoinLines(ivec, direction, first, last);
            if (ivec->Selected()) ivec->Proc()->Blur(1);
        }
        break;
    default:
        break;
    }
    PutBackIntoLayer(this);
}

// ---- the edge effects -------------------------------------------------------------------------

void TMainForm::ShowSpliceEffectsDialog(bool wholeImage) {
    LeaveObjectMode();
    SelectWholeImageIfNone();
    if (WarnIfNoSelection()) return;
    TImageEnVect* v = ImageEnWin;
    TSpliceForm* d = SpliceForm;
    int x1 = v->SelX1(), y1 = v->SelY1(), x2 = v->SelX2(), y2 = v->SelY2();
    int width = v->ImageWidth(), height = v->ImageHeight();

    d->CheckBoxEffectTopSide->SetChecked(wholeImage || y1 > 1);
    d->CheckBoxEffectBottomSide->SetChecked(wholeImage || y2 < height - 1);
    d->CheckBoxEffectLeftSide->SetChecked(wholeImage || x1 > 1);
    d->CheckBoxEffectRightSide->SetChecked(wholeImage || x2 < width - 1);
    if (d->ExecuteEdgeEffects() != mrOk) return;
    v->SetLayersCurrent(0);
    const CommandUndoStep step(v->Proc(), wholeImage ? "Adding border effect" : "Cropping with border effects",
                               SpliceUndoSource(this));
    const bool top = d->CheckBoxEffectTopSide->Checked(), bottom = d->CheckBoxEffectBottomSide->Checked();
    const bool left = d->CheckBoxEffectLeftSide->Checked(), right = d->CheckBoxEffectRightSide->Checked();

    const int gap = d->SpinEditGapSize->Value();
    if (d->ComboBoxGapIntrusionMode->ItemIndex() == 0) {
        if (top) y1 = std::max(y1 - gap, 0);
        if (bottom) y2 = std::min(y2 + gap, height - 1);
        if (left) x1 = std::max(x1 - gap, 0);
        if (right) x2 = std::min(x2 + gap, width - 1);
    }
    const bool anyEffect = d->ComboBoxGapEffect->ItemIndex() > 0 && gap > 0;

    // One side: the strip between the image's edge and the selection, rows or columns from
    // first to last as the selection would report them. With its box checked it goes with the
    // effect (an empty strip only gets the effect at the edge); otherwise a non-empty one is
    // cropped away. Objects move by what went at the top or the left.
    const auto side = [&](bool checked, int direction, int sx1, int sy1, int sx2, int sy2, bool empty) {
        const int oldWidth = v->ImageWidth(), oldHeight = v->ImageHeight();
        if (checked && (!empty || anyEffect)) {
            d->RadioGroupSpliceDirection->SetItemIndex(direction);
            ApplySpliceEffectsTo(sx1, sy1, sx2, sy2);
        } else if (!checked && !empty) {
            // The rest of the image: the strip is the complement of it along the direction.
            if (direction == 0) {
                if (sy1 == 0)
                    SelectImagePixels(v, 0, sy2, oldWidth, oldHeight);
                else
                    SelectImagePixels(v, 0, 0, oldWidth, sy1);
            } else {
                if (sx1 == 0)
                    SelectImagePixels(v, sx2, 0, oldWidth, oldHeight);
                else
                    SelectImagePixels(v, 0, 0, sx1, oldHeight);
            }
            {
                const CommandUndoStep crop(v->Proc(), IEProcCaption::Crop, SpliceUndoSource(this));
                CropImageToSelection();
            }
            v->DeSelect();
            SetDirty(true);
        } else {
            return;
        }
        const int cutLeft = sx1 == 0 ? oldWidth - v->ImageWidth() : 0;
        const int cutTop = sy1 == 0 ? oldHeight - v->ImageHeight() : 0;
        OffsetObjectsForCanvasChange(direction == 1 ? cutLeft : 0, direction == 0 ? cutTop : 0, 0, 0, true);
    };

    side(top, 0, 0, 0, width - 1, y1, y1 <= 0);
    y2 -= height - v->ImageHeight();
    height = v->ImageHeight();
    y1 = 0;
    side(bottom, 0, 0, y2 + 1, width - 1, height, y2 + 1 >= height);
    height = v->ImageHeight();
    side(left, 1, 0, 0, x1, height - 1, x1 <= 0);
    x2 -= width - v->ImageWidth();
    width = v->ImageWidth();
    side(right, 1, x2 + 1, 0, width, height - 1, x2 + 1 >= width);
    DeselectAll();
    UpdateImageSizeStatus(true);
    RefreshCloseupView();
}
