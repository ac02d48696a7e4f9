// Cutting a window capture to the window's visible shape: its window region, and the dark
// background that shows through inside its rectangle (rounded corners), joined to the
// rectangle's edges. The result is the view's selection, and for window captures the crop.
#include "app/MainForm.h"
#include "app/OptionsForm.h"
#include "capture/ZIDCapture.h"
#include "capturectl/CaptureModes.h"
#include "capturectl/WindowsObjectPickerForm.h"
#include "platform/desktop/Desktop.h"
#include "platform/graphics/Region.h"
#include "platform/imaging/IEBitmap.h"
#include "platform/imaging/ImageEnProc.h"
#include "platform/imaging/ImageEnView.h"
#include "platform/ui/AcCheckGroupBox.h"
#include "platform/ui/AcLabeledComboBox.h"
#include "platform/ui/AcNumberEdit.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/RadioGroup.h"
#include "util/ui/RtColorPicker.h"
#include "vector/TImageEnVideoView.h"

#include <algorithm>
#include <cstdlib>

namespace {

// A region pixel this transparent is not part of the window.
constexpr int kRegionAlphaMin = 10;

bool DiffersFromGray(int r, int g, int b, int variation) {
    const int mean = (r + g + b) / 3;
    return std::abs(r - mean) > variation || std::abs(g - mean) > variation || std::abs(b - mean) > variation;
}

// Dark and nearly grey: what shows through around a window's rounded corners. A value equal
// to a threshold still counts.
class BackgroundTest {
public:
    BackgroundTest(const TIEBitmap* image, int black, int variation)
        : image_(image), black_(black), variation_(variation) {}
    bool operator()(int x, int y) const {
        const TRGB p = image_->GetPixels(x, y);
        return p.r <= black_ && p.g <= black_ && p.b <= black_ && !DiffersFromGray(p.r, p.g, p.b, variation_);
    }

private:
    const TIEBitmap* image_;
    int black_, variation_;
};

// One column or row of the window rectangle in the mask, index 0 at its top or left.
struct MaskLine {
    TIEMask* mask;
    int x, y;    // the first pixel
    int dx, dy;  // the step along the line
    int length;
    int Get(int i) const { return mask->GetPixel(x + i * dx, y + i * dy); }
    void Set(int i, int v) const { mask->SetPixel(x + i * dx, y + i * dy, v); }
};

// Clears the background pixels that reach the line's ends, walking in from each end up to
// the first pixel that is not background; true when any was cleared.
bool WalkInFromBothEnds(const MaskLine& line, const BackgroundTest& background) {
    bool cleared = false;
    int i = 0;
    for (; i < line.length && background(line.x + i * line.dx, line.y + i * line.dy); ++i) line.Set(i, 0), cleared = true;
    for (int j = line.length - 1; j >= 0 && background(line.x + j * line.dx, line.y + j * line.dy); --j)
        line.Set(j, 0), cleared = true;
    return cleared;
}

// The window's own pixel next to the first selected one from each end is selected again
// when that pixel is not background: a border antialiased into the dark is kept whole.
void GrowAtBothEnds(const MaskLine& line, const BackgroundTest& background) {
    int i = 0;
    while (i < line.length && !line.Get(i)) ++i;
    if (i < line.length && i > 0 && !background(line.x + i * line.dx, line.y + i * line.dy)) line.Set(i - 1, 1);
    int j = line.length - 1;
    while (j >= 0 && !line.Get(j)) --j;
    if (j >= 0 && j < line.length - 1 && !background(line.x + j * line.dx, line.y + j * line.dy)) line.Set(j + 1, 1);
}

// Gaps between selected runs of a line (and, with cornersConcave, long gaps at its ends):
// mode 1 clears the whole line, mode 2 fills the gap.
void FixConcavity(const MaskLine& line, int mode, bool cornersConcave) {
    const int limit = int(0.75 * line.length);
    int runStart = -1, gapStart = -1, gapEnd = -1, lastSelected = -1;
    for (int i = 0; i < line.length; ++i) {
        bool selected = line.Get(i) != 0;
        // A long gap that runs into the far end counts as closed there.
        if (!selected && cornersConcave && gapStart != -1 && lastSelected != -1 && i == line.length - 1 &&
            gapEnd - gapStart > limit)
            selected = true;
        if (selected) {
            if (runStart == -1 && gapStart != -1 &&
                (lastSelected != -1 || (cornersConcave && gapEnd - gapStart > limit))) {
                if (mode == 1) {
                    for (int k = 0; k < line.length; ++k) line.Set(k, 0);
                    return;
                }
                for (int k = gapStart; k <= i; ++k) line.Set(k, 1);
            }
            if (runStart == -1) runStart = i, gapStart = -1;
            lastSelected = i;
        } else if (gapStart == -1) {
            gapStart = gapEnd = i;
            runStart = -1;
        } else {
            gapEnd = i;
        }
    }
}

}  // namespace

bool TMainForm::ColorDiffersFromGray(TColor colour, int variation) {
    const TColorRef c = ColorToRGB(colour);
    return DiffersFromGray(GetRValue(c), GetGValue(c), GetBValue(c), variation);
}

bool TMainForm::IsWindowShapeCapture() {
    switch (ComponentCaptureMode) {
        case capmode::activewindow:
        case capmode::self:
            return true;
        case capmode::object:
            // Without a picker only "Use Never" makes the pick a window.
            return OptionsForm->RadioGroupRedBox->ItemIndex() == 2 ||
                   (WindowsObjectPickerForm && !WindowsObjectPickerForm->WasAutoScrollPick());
        default:
            return false;
    }
}

bool TMainForm::PostCapWindowSelectCrop() {
    TOptionsForm* o = OptionsForm;
    TASGScreenCapture* c = ZIDScreenCapture;
    if (!IsWindowShapeCapture()) return false;
    if (c->HasAlphaMask())
        return CropAeroAlphaBorder(c, ImageEnWin, o->acNumberEditAeroForceTransparentAlpha->Value(),
                                   o->acNumberEditAeroBorderAlphaThreshold->Value(),
                                   o->acNumberEditAeroFlattenAlphaAbove->Value(),
                                   o->ColorPickComboAeroFlattenBackground->ActiveColor(),
                                   !o->CheckBoxAeroBorderSquare->Checked(), c->ObjectHwnd(),
                                   o->CheckBoxAeroGrowOnePixel->Checked(), o->CheckBoxAeroFlattenInBorder->Checked());
    if (!c->ObjectHwnd()) return false;
    const bool shaped = MaskSelectWindowRegion(c->ObjectHwnd(), c->ObjectLeft(), c->ObjectTop(), c->ObjectWidth(),
                                               c->ObjectHeight(), ImageEnWin, true);
    // Right and bottom one past the last pixel, as the active region has them.
    ActiveRegion[0] = 0;
    ActiveRegion[1] = 0;
    ActiveRegion[2] = ImageEnWin->IEBitmap()->Width();
    ActiveRegion[3] = ImageEnWin->IEBitmap()->Height();
    DeselectAll();
    return shaped;
}

void TMainForm::PostCapSelectActiveWinRegion(bool select, bool dropFullImageRegion) {
    TASGScreenCapture* c = ZIDScreenCapture;
    const HWND window = c->ObjectHwnd();
    if (window) {
        LeaveObjectMode();
        if (select && !MaskSelectWindowRegion(window, c->ObjectLeft(), c->ObjectTop(), c->ObjectWidth(),
                                              c->ObjectHeight(), ImageEnWin, false)) {
            if (dropFullImageRegion) DropFullImageActiveRegion();
            if (HasActiveRegion()) ResetSelection(select, true);
            else DeselectAll();
        }
        UpdateSelectionInfo(false);
    } else {
        if (dropFullImageRegion) DropFullImageActiveRegion();
        if (HasActiveRegion()) ResetSelection(select, true);
    }
    UpdateReselectActiveItem();
}

bool TMainForm::MaskSelectWindowRegion(HWND window, int left, int top, int width, int height, TImageEnView* view,
                                       bool crop) {
    if (!window || width < 1 || height < 1 || !view) return false;
    TOptionsForm* o = OptionsForm;
    TIEBitmap* image = view->IEBitmap();
    const int w = image->Width(), h = image->Height();
    const TIESelectionBase selectionBase = view->SelectionBase();
    view->SetSelectionBase(iesbBitmap);

    // An empty selection that the passes write pixel by pixel; the mask has the image's size.
    view->AddSelPoint(0, 0);
    view->EndSelect();
    view->AddSelPoint(0, 0);
    TIEMask* mask = view->SelectionMask();
    mask->SetPixel(0, 0, 0);
    const int mw = mask->Width(), mh = mask->Height();
    bool excluded = false, shaped = false;

    // The window region, in window coordinates.
    HRGN region = CreateRectRgn(0, 0, 0, 0);
    TRect box;
    bool regionPass = false;
    if (desktop::Desktop::Current().GetWindowRgn(window, region) != ERROR && GetRgnBox(region, &box) != NULLREGION) {
        regionPass = shaped = true;
        if (box.Left > 0 || box.Top > 0 || box.Right < mw || box.Bottom < mh) excluded = true;
        box.Left = std::max(box.Left, 0);
        box.Top = std::max(box.Top, 0);
        box.Right = std::min(box.Right, w);
        box.Bottom = std::min(box.Bottom, h);
        for (int x = box.Left; x < box.Right; ++x)
            for (int y = box.Top; y < box.Bottom; ++y) {
                const int ix = left + x, iy = top + y;
                if (ix < 0 || iy < 0 || ix >= w || iy >= h) continue;
                const bool inside = PtInRegion(region, x, y) && image->GetAlpha(ix, iy) >= kRegionAlphaMin;
                if (inside) mask->SetPixel(ix, iy, 1);
                else excluded = true;
            }
    }

    // The dark background inside the rectangle, only when a margin shows at left and top.
    int x1 = 0, y1 = 0;
    bool darkPass = false;
    const bool removeBackground = (AeroOptionsEnabled() && o->acCheckGroupBoxEnableBackgroundColorRemoval->Checked()) ||
                                  !crop;
    if (removeBackground && !image->IsEmpty() && left > 0 && top > 0 && width < w && height < h) {
        darkPass = true;
        const int x0 = std::max(left, 0), y0 = std::max(top, 0);
        x1 = std::min(x0 + width, w);
        y1 = std::min(y0 + height, h);
        if (!excluded) view->Select(x0, y0, x1, y1, iespReplace);
        const BackgroundTest background(image, o->acNumberEditBackgroundRemovalBlackThreshold->Value(),
                                        o->acNumberEditBackgroundRemovalColorDifThreshold->Value());
        const auto column = [&](int x) { return MaskLine{mask, x, y0, 0, 1, y1 - y0}; };
        const auto row = [&](int y) { return MaskLine{mask, x0, y, 1, 0, x1 - x0}; };
        for (int x = x0; x < x1; ++x)
            if (WalkInFromBothEnds(column(x), background)) excluded = shaped = true;
        for (int y = y0; y < y1; ++y)
            if (WalkInFromBothEnds(row(y), background)) excluded = shaped = true;
        if (excluded && crop) {
            if (o->CheckBoxTransparentGrowNonBlack1Pixel->Checked()) {
                for (int x = x0; x < x1; ++x) GrowAtBothEnds(column(x), background);
                for (int y = y0; y < y1; ++y) GrowAtBothEnds(row(y), background);
            }
            const int mode = o->acLabeledComboBoxTweakTransparentConvexity->ItemIndex();
            if (mode == 1 || mode == 2) {
                const bool cornersConcave = o->CheckBoxTransTreatCornersConcave->Checked();
                for (int x = x0; x < x1; ++x) FixConcavity(column(x), mode, cornersConcave);
                for (int y = y0; y < y1; ++y) FixConcavity(row(y), mode, cornersConcave);
            }
        }
    }

    if (excluded || (shaped && (left > 0 || top > 0))) {
        view->SelectCustom();
        if (crop) {
            // The editor's crop cuts its paint layer along with the image.
            if (view == ImageEnWin) CropImageToSelection();
            else view->Proc()->CropSel(false);
            view->Update();
        } else {
            if (!darkPass && regionPass) {
                x1 = std::min(left + box.Right, w);
                y1 = std::min(top + box.Bottom, h);
            }
            ActiveRegion[0] = left;
            ActiveRegion[1] = top;
            ActiveRegion[2] = x1;
            ActiveRegion[3] = y1;
            if (excluded) view->Update();
        }
    }
    ActiveRegion[0] = std::max(ActiveRegion[0], 0);
    ActiveRegion[1] = std::max(ActiveRegion[1], 0);
    DeleteObject(region);
    view->SetSelectionBase(selectionBase);
    return excluded;
}
