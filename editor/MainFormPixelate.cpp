// Pixelation inside or outside the selected rectangle: blocks of the average colour, with
// grid lines between them when the blocks are large enough.
#include "app/MainForm.h"

#include "app/CommandUndoStep.h"
#include "app/OptionsForm.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/Pen.h"
#include "platform/imaging/ImageEnProc.h"
#include "platform/ui/AcNumberEdit.h"
#include "platform/ui/CheckBox.h"
#include "util/ui/RtColorPicker.h"
#include "vector/TImageEnVideoView.h"

#include <algorithm>

namespace {

// Inclusive pixel rectangle.
struct PixelSpan {
    int x1, y1, x2, y2;
    bool Contains(int x, int y) const { return x >= x1 && x <= x2 && y >= y1 && y <= y2; }
};

// Colour sums of the counted pixels of a block or of the whole region.
struct ColourSum {
    uint64_t r = 0, g = 0, b = 0, n = 0;
};

// The block size for a region whose shorter side is shortSide: the goal count shrinks
// (not below 4) until the blocks reach the smallest size, then the size is clamped.
double PixelBlockSize(int shortSide, int minSize, int maxSize, int goal) {
    goal = std::max(goal, 1);
    minSize = std::max(minSize, 1);
    maxSize = std::max(maxSize, 1);
    double size;
    do {
        size = double(shortSide / goal);
        --goal;
    } while (size < minSize && goal > 4);
    if (size <= minSize) return minSize;
    if (size >= maxSize) return maxSize;
    return size;
}

// Calls row(y, x1, x2) for the runs of each row of block that lie outside excluded (or
// for the whole rows when there is none).
template <class Row>
void ForEachCountedRun(const PixelSpan& block, const PixelSpan* excluded, Row row) {
    for (int y = block.y1; y <= block.y2; ++y) {
        if (!excluded || y < excluded->y1 || y > excluded->y2 || block.x2 < excluded->x1 || block.x1 > excluded->x2) {
            row(y, block.x1, block.x2);
            continue;
        }
        if (block.x1 < excluded->x1) row(y, block.x1, excluded->x1 - 1);
        if (block.x2 > excluded->x2) row(y, excluded->x2 + 1, block.x2);
    }
}

}  // namespace

void TMainForm::TBItemPixelateClick(TObject*) { PixelateSelection(true); }
void TMainForm::TBItemPixelateOutsideClick(TObject*) { PixelateSelection(false); }

void TMainForm::PixelateSelection(bool inside) {
    LeaveObjectMode();
    if (WarnIfNoSelection()) return;
    TImageEnVideoView* v = ImageEnWin;
    // One step, the merge of the transparency before it included.
    const CommandUndoStep step(v->Proc(), "Pixelating", ieuImage);
    MergeTransparencyIfAsked();
    const int left = v->SelX1(), top = v->SelY1(), right = v->SelX2(), bottom = v->SelY2();
    TOptionsForm* o = OptionsForm;
    PixelateBitmap(v->IEBitmap(), left, top, right, bottom, o->acNumberEditPixelateMinSize->Value(),
                   o->acNumberEditPixelateMaxSize->Value(), o->acNumberEditPixelateGridCountGoal->Value(),
                   o->CheckBoxPixelateGridmarks->Checked(), inside);
    v->Update();
    SetDirty(true);
}

void TMainForm::PixelateBitmap(TIEBitmap* bitmap, int left, int top, int right, int bottom, int minSize, int maxSize,
                               int goalCount, bool gridmarks, bool inside) {
    const int width = bitmap->Width(), height = bitmap->Height();
    // The region in bitmap pixels; outside, the rectangle is excluded from it.
    const PixelSpan region = inside ? PixelSpan{std::max(left, 0), std::max(top, 0), std::min(right, width - 1),
                                                std::min(bottom, height - 1)}
                                    : PixelSpan{0, 0, width - 1, height - 1};
    const PixelSpan hole{left, top, right, bottom};
    const PixelSpan* excluded = inside ? nullptr : &hole;
    const int w = region.x2 - region.x1 + 1, h = region.y2 - region.y1 + 1;
    if (w < 1 || h < 1) return;

    const double size = PixelBlockSize(std::min(w, h), minSize, maxSize, goalCount);
    const int nx = std::max(1, int(w / size)), ny = std::max(1, int(h / size));
    const double sx = double(w) / nx, sy = double(h) / ny;
    const int bpp = bitmap->PixelFormat() == ie8g ? 1 : 3;
    TIEBitmap* alpha = bitmap->HasAlphaChannel() ? bitmap->AlphaChannel() : nullptr;

    ColourSum all;
    for (int j = 0; j < ny; ++j)
        for (int i = 0; i < nx; ++i) {
            const PixelSpan block{region.x1 + int(i * sx), region.y1 + int(j * sy),
                                  region.x1 + int((i + 1) * sx) - 1, region.y1 + int((j + 1) * sy) - 1};
            ColourSum sum;
            ForEachCountedRun(block, excluded, [&](int y, int x1, int x2) {
                const uint8_t* p = bitmap->Scanline(y) + x1 * bpp;
                for (int x = x1; x <= x2; ++x, p += bpp) {
                    sum.b += p[0];
                    sum.g += p[bpp == 3 ? 1 : 0];
                    sum.r += p[bpp == 3 ? 2 : 0];
                }
                sum.n += uint64_t(x2 - x1 + 1);
            });
            if (sum.n == 0) continue;
            all.r += sum.r, all.g += sum.g, all.b += sum.b, all.n += sum.n;
            const uint8_t r = uint8_t(sum.r / sum.n), g = uint8_t(sum.g / sum.n), b = uint8_t(sum.b / sum.n);
            const uint8_t grey = uint8_t((299 * r + 587 * g + 114 * b + 500) / 1000);
            ForEachCountedRun(block, excluded, [&](int y, int x1, int x2) {
                uint8_t* p = bitmap->Scanline(y) + x1 * bpp;
                for (int x = x1; x <= x2; ++x, p += bpp) {
                    if (bpp == 3)
                        p[0] = b, p[1] = g, p[2] = r;
                    else
                        p[0] = grey;
                }
                if (alpha) {
                    uint8_t* a = alpha->Scanline(y);
                    for (int x = x1; x <= x2; ++x)
                        if (a[x] > 0) a[x] = 255;
                }
            });
        }

    if (!gridmarks || size <= 6.0) return;
    TCanvas* canvas = bitmap->VclBitmap()->Canvas();
    const TColor pen = OptionsForm->CheckBoxPixelateUseAvgColor->Checked() && all.n > 0
                           ? TColor(RGB(uint8_t(all.r / all.n), uint8_t(all.g / all.n), uint8_t(all.b / all.n)))
                           : OptionsForm->ColorPickComboPixelationGrid->ActiveColor();
    canvas->Pen()->SetColor(pen);
    canvas->Pen()->SetStyle(psSolid);
    canvas->Pen()->SetWidth(1);
    const auto line = [canvas](int x1, int y1, int x2, int y2) {
        canvas->MoveTo(x1, y1);
        canvas->LineTo(x2, y2);
    };
    for (int l = 0; l <= nx; ++l) {
        int x = region.x1 + int(l * sx);
        if (l == nx && x > region.x2) --x;
        if (!excluded || x < hole.x1 || x > hole.x2) {
            line(x, region.y1, x, region.y2 + 1);
        } else {
            line(x, region.y1, x, hole.y1);
            line(x, hole.y2, x, region.y2 + 1);
        }
    }
    for (int m = 0; m <= ny; ++m) {
        int y = region.y1 + int(m * sy);
        if (m == ny && y > region.y2) --y;
        if (!excluded || y < hole.y1 || y > hole.y2) {
            line(region.x1, y, region.x2 + 1, y);
        } else {
            line(region.x1, y, hole.x1, y);
            line(hole.x2, y, region.x2 + 1, y);
        }
    }
    if (excluded) {
        canvas->MoveTo(hole.x1, hole.y1);
        canvas->LineTo(hole.x2, hole.y1);
        canvas->LineTo(hole.x2, hole.y2);
        canvas->LineTo(hole.x1, hole.y2);
        canvas->LineTo(hole.x1, hole.y1);
    }
}
