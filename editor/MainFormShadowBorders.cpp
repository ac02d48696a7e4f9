// The soft drop shadow, the borders around the image and the transparency merge. A command
// that grows the canvas is one undo step, whatever number of rings it adds; it tells the
// canvas follower after each ring, and the growths add up on that step, so its undo moves
// objects, active region and paint layer back by the whole border; a region selected before
// is selected again on its content.
#include "app/MainForm.h"

#include "app/CommandUndoStep.h"
#include "app/OptionsForm.h"
#include "editor/ImageSizeLimits.h"
#include "editor/ScratchFrames.h"
#include "platform/imaging/ImageEnProc.h"
#include "platform/ui/ColorBox.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/SpinEdit.h"
#include "util/ui/RtColorPicker.h"
#include "vector/TImageEnVideoView.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace {

// The region selected when a command starts; right and bottom inclusive.
struct RegionBefore {
    bool selected = false;
    int left = 0, top = 0, right = 0, bottom = 0;
};

RegionBefore RememberRegion(TImageEnView* v) {
    return {v->Selected(), v->SelX1(), v->SelY1(), v->SelX2(), v->SelY2()};
}

void ReselectShifted(TImageEnView* v, const RegionBefore& r, int dx, int dy) {
    if (r.selected) v->Select(r.left + dx, r.top + dy, r.right + dx + 1, r.bottom + dy + 1, iespReplace);
}

// The colour of a ring: the border colour of the options, white, black, or the border colour
// unless it equals the ring beside it (then the other of black and white).
enum RingColour : uint8_t { rcBorder, rcWhite, rcBlack, rcBorderElseBlack, rcBorderElseWhite };

struct Ring {
    RingColour colour;
    int width;  // 0: the border width of the options
};

// Rings from the inside out; all of a kind's rings are added with the same alignment.
struct OuterBorder {
    std::array<Ring, 3> rings;
    bool oneSided;  // one column and row per ring, on the sides the alignment leaves free
    TIEHAlign hAlign;
    TIEVAlign vAlign;
    bool recompute;  // the size status is taken from the image again
};

constexpr Ring kNoRing{rcBorder, -1};

constexpr OuterBorder kOutside{{Ring{rcBorder, 0}, kNoRing, kNoRing}, false, iehCenter, ievCenter, false};
constexpr OuterBorder kDeluxeBlack{{Ring{rcBorder, 1}, Ring{rcWhite, 5}, Ring{rcBorder, 4}}, false, iehCenter,
                                   ievCenter, true};
constexpr OuterBorder kDeluxeWhite{{Ring{rcWhite, 1}, Ring{rcBorder, 5}, Ring{rcWhite, 4}}, false, iehCenter,
                                   ievCenter, true};
constexpr OuterBorder kOnePixelTopLeft{{Ring{rcBlack, 1}, kNoRing, kNoRing}, true, iehRight, ievBottom, true};
constexpr OuterBorder kOnePixelBottomRight{{Ring{rcBlack, 1}, kNoRing, kNoRing}, true, iehLeft, ievTop, true};
constexpr OuterBorder kThinBlackMiddle{{Ring{rcWhite, 6}, Ring{rcBorderElseBlack, 2}, Ring{rcWhite, 7}}, false,
                                       iehCenter, ievCenter, true};
constexpr OuterBorder kThinWhiteMiddle{{Ring{rcBlack, 6}, Ring{rcBorderElseWhite, 2}, Ring{rcBlack, 7}}, false,
                                       iehCenter, ievCenter, true};

TColor RingColourOf(RingColour c) {
    const TColor border = OptionsForm->BorderColorPickCombo->ActiveColor();
    switch (c) {
        case rcWhite: return clWhite;
        case rcBlack: return clBlack;
        case rcBorderElseBlack: return ColorToRGB(border) == TColorRef(clWhite) ? clBlack : border;
        case rcBorderElseWhite: return ColorToRGB(border) == TColorRef(clBlack) ? clWhite : border;
        default: return border;
    }
}

// The pixels the old image moves right (down) when a ring of growth pixels is added.
int ShiftFor(int alignment, int growth) { return alignment == 1 ? growth / 2 : alignment == 2 ? growth : 0; }

int RingWidth(const Ring& ring) { return ring.width == 0 ? OptionsForm->BorderWidthEdit->Value() : ring.width; }

void AddOuterBorder(TMainForm* f, const OuterBorder& border) {
    f->LeaveObjectMode();
    TImageEnVideoView* v = f->ImageEnWin;
    // A border the image cannot take is refused whole, before anything changes.
    int64_t total = 0;
    for (const Ring& ring : border.rings) total += std::max(RingWidth(ring), 0) * (border.oneSided ? 1 : 2);
    if (v->IsEmpty() || !StepSizeAllowed("The border was not added", v->ImageWidth() + total, v->ImageHeight() + total))
        return;
    const RegionBefore region = RememberRegion(v);
    v->SetLayersCurrent(0);
    const bool paintLayer = f->PaintLayerIndex >= 0 && f->PaintLayerIndex < v->LayersCount();
    const CommandUndoStep step(v->Proc(), "Adding Border", paintLayer ? ieuLayer : ieuImage);
    int dx = 0, dy = 0;
    for (const Ring& ring : border.rings) {
        const int width = RingWidth(ring);
        if (width < 1) continue;
        const int growth = border.oneSided ? width : 2 * width;
        f->ResizeCanvasOfView(v, v->ImageWidth() + growth, v->ImageHeight() + growth, border.hAlign, border.vAlign,
                              RingColourOf(ring.colour), false);
        const int sx = ShiftFor(border.hAlign, growth), sy = ShiftFor(border.vAlign, growth);
        // The region keeps its size: only its left and top edges count as moved.
        f->OffsetObjectsForCanvasChange(-sx, -sy, 0, 0, true);
        dx += sx;
        dy += sy;
    }
    ReselectShifted(v, region, dx, dy);
    f->UpdateSelectionInfo(border.recompute);
    f->SetDirty(true);
    f->RefreshCloseupView();
}

}  // namespace

void TMainForm::AddShadowItemClick(TObject*) {
    LeaveObjectMode();
    TOptionsForm* o = OptionsForm;
    TImageEnVideoView* v = ImageEnWin;
    const RegionBefore region = RememberRegion(v);
    const int width = v->ImageWidth(), height = v->ImageHeight();
    if (v->IsEmpty()) return;
    // The shadow grows the canvas by its radius and offset on each side; a picture that cannot
    // take that is left as it was, its alpha channel too.
    const int64_t radius = std::clamp(o->ShadowRadiusEdit->Value(), 0, 1000000);
    const int64_t gx = radius + std::min(std::abs(int64_t(o->ShadowOffsetXEdit->Value())), int64_t(1000000));
    const int64_t gy = radius + std::min(std::abs(int64_t(o->ShadowOffsetYEdit->Value())), int64_t(1000000));
    if (!StepSizeAllowed("The shadow was not added", width + 2 * gx, height + 2 * gy)) return;
    v->SetLayersCurrent(0);
    v->SetEnableAlphaChannel(true);
    TImageEnProc* proc = v->Proc();
    // One step, the merge after it included; with a paint layer it holds that too, so that undo
    // gives both their old size.
    const bool paintLayer = PaintLayerIndex >= 0 && PaintLayerIndex < v->LayersCount();
    const CommandUndoStep step(proc, IEProcCaption::Shadow, paintLayer ? ieuLayer : ieuImage);
    proc->AddSoftShadow(o->ShadowRadiusEdit->Value(), o->ShadowOffsetXEdit->Value(), o->ShadowOffsetYEdit->Value(),
                        true, clBlack, 100);
    // The image lies in the middle of the grown canvas: the paint layer is laid the same way.
    ResizePaintLayer(v->ImageWidth(), v->ImageHeight(), iehCenter, ievCenter, false);
    const int dw = (v->ImageWidth() - width) / 2, dh = (v->ImageHeight() - height) / 2;
    OffsetObjectsForCanvasChange(-dw, -dh, 0, 0, true);
    SetDirty(true);
    ShadowAdded = true;
    if (o->CheckBoxFlattenBackgroundAlways->Checked()) MergeAlphaWithBackground();
    ReselectShifted(v, region, dw, dh);
    UpdateSelectionInfo(true);
    RefreshCloseupView();
    UpdateObjectSelectButton();
}

void TMainForm::MergeAlphaWithBackground() {
    const TColor save = OptionsForm->ColorBackgroundSave->ActiveColor();
    if (ImageEnWin->Background() != save) ImageEnWin->SetBackground(save);
    ImageEnWin->Proc()->RemoveAlphaChannel(true);
    ImageEnWin->SetBackground(GetViewBackgroundColor());
    ShadowAdded = false;
}

TColor TMainForm::GetViewBackgroundColor() { return OptionsForm->ColorBackgroundView->Selected(); }

void TMainForm::MergeTransparencyIfAsked() {
    if (OptionsForm->CheckBoxMergeTransparencyWhenApplyingEffect->Checked()) MergeAlphaWithBackground();
}

// Drawn inside the image: the canvas, the selection and the objects stay.
void TMainForm::AddBorderItemInsideClick(TObject*) {
    LeaveObjectMode();
    ImageEnWin->SetLayersCurrent(0);
    ImageEnWin->Proc()->SaveUndoCaptioned("Adding Border", ieuImage);
    DrawNestedFrames(ImageEnWin, ivec, TRect(0, 0, ImageEnWin->ImageWidth(), ImageEnWin->ImageHeight()),
                     OptionsForm->BorderWidthEdit->Value(), OptionsForm->BorderColorPickCombo->ActiveColor());
    ImageEnWin->Update();
    SetDirty(true);
    RefreshCloseupView();
}

void TMainForm::AddBorderItemOutsideClick(TObject*) { AddOuterBorder(this, kOutside); }
void TMainForm::BorderBoxDeluxeImageItemClick(TObject*) { AddOuterBorder(this, kDeluxeBlack); }
void TMainForm::BorderBoxWhiteDeluxeImageItemClick(TObject*) { AddOuterBorder(this, kDeluxeWhite); }
void TMainForm::TBItemOnePixelTopLeftClick(TObject*) { AddOuterBorder(this, kOnePixelTopLeft); }
void TMainForm::TBItemOnePixelBottomRightClick(TObject*) { AddOuterBorder(this, kOnePixelBottomRight); }
void TMainForm::TBItemThinBlackMiddleClick(TObject*) { AddOuterBorder(this, kThinBlackMiddle); }
void TMainForm::TBItemThinWhiteMiddleClick(TObject*) { AddOuterBorder(this, kThinWhiteMiddle); }

void TMainForm::AddBorderByType(int type) {
    switch (type) {
        case 1: AddBorderItemInsideClick(nullptr); break;
        case 2: AddBorderItemOutsideClick(nullptr); break;
        case 3: BorderBoxDeluxeImageItemClick(nullptr); break;
        case 4: BorderBoxWhiteDeluxeImageItemClick(nullptr); break;
        case 5: TBItemOnePixelTopLeftClick(nullptr); break;
        case 6: TBItemThinBlackMiddleClick(nullptr); break;
        case 7: TBItemThinWhiteMiddleClick(nullptr); break;
        default: break;
    }
}
