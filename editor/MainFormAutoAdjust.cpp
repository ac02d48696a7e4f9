// Auto-adjust of a region selection to the content under it: stage 1 moves the rectangle's
// edges out over content and in over background; stage 2 cuts the background runs that touch
// the rectangle's sides out of the selection mask.
#include "app/MainForm.h"

#include "platform/imaging/IEBitmap.h"
#include "platform/imaging/IEMask.h"
#include "platform/imaging/ImageEnView.h"
#include "vector/TImageEnVideoView.h"

#include <algorithm>
#include <cstddef>

namespace {

constexpr int kAutoAdjustTolerance = 25;
// A phase gives up after this many steps that moved nothing.
constexpr int kMaxIdleSteps = 20;

// The image's pixels with positions kept inside it (a reference just outside an edge on the
// image border is the edge pixel itself). Colour rows are read in place; grey ones through
// the bitmap.
class PixelReader {
public:
    explicit PixelReader(const TIEBitmap& b)
        : b_(b), w_(b.Width()), h_(b.Height()), rgb_(b.PixelFormat() == ie24RGB && !b.IsEmpty()) {
        if (rgb_) first_ = b.Scanline(0), stride_ = ptrdiff_t(b.RowLen());
    }
    TRGB At(int x, int y) const {
        x = std::clamp(x, 0, w_ - 1), y = std::clamp(y, 0, h_ - 1);
        if (!rgb_) return b_.GetPixels(x, y);
        const uint8_t* p = first_ + ptrdiff_t(y) * stride_ + ptrdiff_t(x) * 3;
        return {p[0], p[1], p[2]};
    }
    int Width() const { return w_; }
    int Height() const { return h_; }

    // Whether every pixel of column x in rows y1..y2 (inclusive) is similar to reference.
    bool ColumnSimilar(int x, int y1, int y2, TRGB reference, int tolerance) const {
        for (int y = y1; y <= y2; ++y)
            if (!TMainForm::ColorsSimilar(reference, At(x, y), tolerance)) return false;
        return true;
    }
    bool RowSimilar(int y, int x1, int x2, TRGB reference, int tolerance) const {
        for (int x = x1; x <= x2; ++x)
            if (!TMainForm::ColorsSimilar(reference, At(x, y), tolerance)) return false;
        return true;
    }

private:
    const TIEBitmap& b_;
    int w_, h_;
    bool rgb_;
    const uint8_t* first_ = nullptr;
    ptrdiff_t stride_ = 0;
};

struct Edges {
    int L, T, R, B;  // R and B: the last column and row inside
};

// Runs one phase: horizontal and vertical steps, a step repeated while it moves an edge.
template <class Step>
void RunPhase(Step step) {
    bool horizontal = true;
    int idleInRow = 0, idle = 0;
    for (;;) {
        if (step(horizontal)) {
            idleInRow = 0;
            continue;
        }
        ++idle;
        if (++idleInRow >= 2 || idle > kMaxIdleSteps) return;
        horizontal = !horizontal;
    }
}

}  // namespace

void TMainForm::AutoAdjustSelection(bool grow, bool shrink) {
    if (WarnIfNoSelection()) return;
    LeaveObjectMode();
    AutoAdjustSelectionRect(kAutoAdjustTolerance, grow, shrink);
    TrimSelectionMaskToContent(kAutoAdjustTolerance, true);
}

void TMainForm::AutoAdjustSelectionRect(int tolerance, bool grow, bool shrink) {
    const PixelReader img(*ImageEnWin->IEBitmap());
    const int W = img.Width(), H = img.Height();
    if (W <= 0 || H <= 0) return;
    Edges e{ImageEnWin->SelX1(), ImageEnWin->SelY1(), ImageEnWin->SelX2(), ImageEnWin->SelY2()};
    // Keep going over uniform margins: only when growing alone.
    bool keepLeft = grow && !shrink, keepRight = keepLeft, keepTop = keepLeft, keepBottom = keepLeft;

    // Moves one edge outward when its line is crossed by content or its keep-going flag holds.
    auto growEdge = [&](bool canMove, bool& keep, bool lineSimilar, int& edge, int delta) {
        if (!canMove) {
            keep = false;
            return false;
        }
        const bool crossed = !lineSimilar;
        if (crossed) keep = false;
        if (!crossed && !keep) return false;
        edge += delta;
        return true;
    };
    auto growStep = [&](bool horizontal) {
        bool moved = false;
        if (horizontal) {
            moved |= growEdge(e.L > 0, keepLeft,
                              e.L > 0 && img.ColumnSimilar(e.L, e.T, e.B - 1, img.At(e.L, e.T + 1), tolerance), e.L, -1);
            moved |= growEdge(e.R < W - 1, keepRight,
                              e.R < W - 1 && img.ColumnSimilar(e.R, e.T, e.B - 1, img.At(e.R, e.T + 1), tolerance),
                              e.R, 1);
        } else {
            moved |= growEdge(e.T > 0, keepTop,
                              e.T > 0 && img.RowSimilar(e.T, e.L, e.R - 1, img.At(e.L + 1, e.T), tolerance), e.T, -1);
            moved |= growEdge(e.B < H - 1, keepBottom,
                              e.B < H - 1 && img.RowSimilar(e.B, e.L, e.R - 1, img.At(e.L + 1, e.B), tolerance),
                              e.B, 1);
        }
        return moved;
    };
    // Moves edges inward while they lie on background like the colour just outside them.
    auto shrinkStep = [&](bool horizontal) {
        if (e.R - e.L <= 1 || e.B - e.T <= 1) return false;
        bool moved = false;
        if (horizontal) {
            const TRGB left = img.At(e.L == 0 ? e.L : e.L - 1, e.T + 1);
            if (img.ColumnSimilar(e.L, e.T, e.B - 1, left, tolerance)) ++e.L, moved = true;
            const TRGB right = img.At(e.R >= W - 1 ? e.R : e.R + 1, e.T + 1);
            if (img.ColumnSimilar(e.R, e.T, e.B - 1, right, tolerance)) --e.R, moved = true;
        } else {
            const TRGB top = img.At(e.L + 1, e.T == 0 ? e.T : e.T - 1);
            if (img.RowSimilar(e.T, e.L, e.R - 1, top, tolerance)) ++e.T, moved = true;
            const TRGB bottom = img.At(e.L + 1, e.B >= H - 1 ? e.B : e.B + 1);
            if (img.RowSimilar(e.B, e.L, e.R - 1, bottom, tolerance)) --e.B, moved = true;
        }
        return moved;
    };
    if (grow) RunPhase(growStep);
    if (shrink) RunPhase(shrinkStep);

    ImageEnWin->SetSelectionBase(iesbBitmap);
    ImageEnWin->Select(e.L, e.T, e.R + 1, e.B + 1, iespReplace);
    UpdateSelectionInfo(false);
}

void TMainForm::TrimSelectionMaskToContent(int tolerance, bool rowsFirst) {
    const PixelReader img(*ImageEnWin->IEBitmap());
    TIEMask* mask = ImageEnWin->SelectionMask();
    if (img.Width() <= 0 || img.Height() <= 0 || !ImageEnWin->Selected()) return;
    const int L = ImageEnWin->SelX1(), T = ImageEnWin->SelY1(), R = ImageEnWin->SelX2(), B = ImageEnWin->SelY2();
    auto clear = [&](int x, int y) { mask->SetPixel(x, y, 0); };

    // Each line from both ends, up to its first pixel unlike the colour just outside that end.
    auto rows = [&] {
        for (int y = T; y <= B; ++y) {
            const TRGB left = img.At(L - 1, y);
            int s = L;
            for (; s <= R && ColorsSimilar(left, img.At(s, y), tolerance); ++s) clear(s, y);
            const TRGB right = img.At(R + 1, y);
            for (int x = R; x >= s && ColorsSimilar(right, img.At(x, y), tolerance); --x) clear(x, y);
        }
    };
    auto columns = [&] {
        for (int x = L; x <= R; ++x) {
            const TRGB top = img.At(x, T - 1);
            int s = T;
            for (; s <= B && ColorsSimilar(top, img.At(x, s), tolerance); ++s) clear(x, s);
            const TRGB bottom = img.At(x, B + 1);
            for (int y = B; y >= s && ColorsSimilar(bottom, img.At(x, y), tolerance); --y) clear(x, y);
        }
    };
    if (rowsFirst) rows(), columns();
    else columns(), rows();

    // Clearing leaves the mask's box as it was: the selection's bounds must hug what is left.
    mask->SyncRect();
    // The trimmed mask is the selection now, with no polygon to rebuild it from; setting it
    // again tells the view that it changed.
    TIEMask trimmed;
    trimmed.Assign(mask);
    ImageEnWin->SetSelection({}, &trimmed);
    UpdateSelectionInfo(false);
    ImageEnWin->Invalidate();
}

void TMainForm::TBXItemAutoAdjustSelectGrowClick(TObject*) { AutoAdjustSelection(true, false); }
void TMainForm::TBXItemAutoAdjustSelectShrinkClick(TObject*) { AutoAdjustSelection(false, true); }
void TMainForm::TBXItemAutoAdjustSelectGrowAndShrinkClick(TObject*) { AutoAdjustSelection(true, true); }
void TMainForm::TbItemAutoAdjustClick(TObject*) { AutoAdjustSelection(false, true); }
void TMainForm::TBItemAutoAdjustToolbarClick(TObject*) { AutoAdjustSelection(false, true); }
