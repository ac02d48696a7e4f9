#include "scrolling/BlockCompare.h"

#include "platform/graphics/Bitmap.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <unordered_set>
#include <vector>

namespace {

bool SameSize(const TBitmap& a, const TBitmap& b) { return a.Width() == b.Width() && a.Height() == b.Height(); }

bool SamePixel(const uint8_t* p, const uint8_t* q) { return p[0] == q[0] && p[1] == q[1] && p[2] == q[2]; }

// Counted lines a match needs.
constexpr int kMinCountedLines = 5;

// Known nothing: every pair is compared.
struct NoSkip {
    int operator()(int, int) const { return 0; }
};

// The plain search over lines (rows or columns). Attempt by attempt, block 1's candidate
// line h0 moves up from n1End - 1 while block 2's line starts at `start`; an attempt follows
// equal lines down both blocks. An attempt that follows them to the end of either block's
// lines ends the search once it counted a match; one that did not (blank lines at both
// ends, the last rows of a glyph) leaves the candidates above to be tried, where the true
// overlap of a text view lies. A match of more than 100 counted lines ends it too.
// After a pair of equal uniform lines, skip(h, i) may tell how many pairs from (h, i) on
// are equal uniform lines too, which count nothing: the attempt passes them at once.
// longest: every candidate is tried and the longest match kept (still ending above 100).
template <class Equal, class Skip = NoSkip>
TOverlapMatch Search(int n1End, int n2End, int start, int low, bool longest, Equal&& equal, const bool* abort,
                     Skip&& skip = Skip()) {
    TOverlapMatch match;
    if (start < 0 || start >= n2End) return match;
    int run = 0;
    for (int h0 = n1End - 1; h0 >= low; --h0) {
        if (abort && *abort) break;
        int h = h0;
        int i = start;
        bool anyEqual = false;
        bool endSearch = false;
        for (;;) {
            bool nonUniform = false;
            const bool eq = equal(h, i, nonUniform);
            if (eq) {
                anyEqual = true;
                if (nonUniform) ++run;
                if (run > match.Best) {
                    match.Best = run;
                    match.Shift = h - i;
                }
                if (match.Best > 100) {
                    endSearch = true;
                    break;
                }
                ++h;
                ++i;
                if (!nonUniform && h < n1End && i < n2End) {
                    const int k = skip(h, i);
                    h += k;
                    i += k;
                }
            }
            if (!eq || h >= n1End || i >= n2End) {
                endSearch = !longest && (h >= n1End || i >= n2End) && run >= kMinCountedLines;
                break;
            }
        }
        if (anyEqual) run = 0;
        if (endSearch) break;
    }
    return match;
}

// The stretches of uniform lines of one colour in a block, worked out as the search asks:
// Run(y) is the number of lines from y on (below end) uniform in y's colour, 0 when y is
// not uniform. uniform(y, colour) tells whether line y is uniform, and in which colour.
template <class Uniform>
class UniformRuns {
public:
    UniformRuns(int end, Uniform uniform)
        : end_(std::max(end, 0)), state_(size_t(end_), -1), run_(size_t(end_), -1), colour_(size_t(end_), 0),
          uniform_(uniform) {}

    int Run(int y) {
        if (run_[size_t(y)] >= 0) return run_[size_t(y)];
        if (!IsUniform(y)) return run_[size_t(y)] = 0;
        const uint32_t colour = colour_[size_t(y)];
        int last = y;
        while (last + 1 < end_ && run_[size_t(last + 1)] < 0 && IsUniform(last + 1) &&
               colour_[size_t(last + 1)] == colour)
            ++last;
        int below = 0;
        if (last + 1 < end_ && run_[size_t(last + 1)] > 0 && colour_[size_t(last + 1)] == colour)
            below = run_[size_t(last + 1)];
        for (int k = last; k >= y; --k) run_[size_t(k)] = ++below;
        return run_[size_t(y)];
    }
    uint32_t Colour(int y) const { return colour_[size_t(y)]; }

private:
    bool IsUniform(int y) {
        int8_t& s = state_[size_t(y)];
        if (s < 0) s = uniform_(y, colour_[size_t(y)]) ? 1 : 0;
        return s == 1;
    }

    int end_;
    std::vector<int8_t> state_;  // -1 not known yet, 0 not uniform, 1 uniform
    std::vector<int> run_;       // -1 not known yet
    std::vector<uint32_t> colour_;
    Uniform uniform_;
};

// Equal uniform pairs from (h, i) on: the shorter of the two stretches when both lines are
// uniform in one colour.
template <class Runs1, class Runs2>
int UniformPairs(Runs1& runs1, Runs2& runs2, int h, int i) {
    const int a = runs1.Run(h);
    if (a == 0) return 0;
    const int b = runs2.Run(i);
    if (b == 0 || runs1.Colour(h) != runs2.Colour(i)) return 0;
    return std::min(a, b);
}

// Remembers what the search learnt about lines: lines found equal share a class (union-find
// over block 1's lines followed by block 2's), classes found different are noted, and a
// class's uniformity is worked out once. Answers are those of the line comparison itself.
template <class LinesEqual, class LineNonUniform>
class LineClasses {
public:
    LineClasses(int n1, int n2, LinesEqual linesEqual, LineNonUniform nonUniform)
        : n1_(n1), parent_(size_t(n1 + n2)), size_(size_t(n1 + n2), 1), uniform_(size_t(n1 + n2), -1),
          linesEqual_(linesEqual), nonUniform_(nonUniform) {
        for (size_t k = 0; k < parent_.size(); ++k) parent_[k] = int(k);
    }

    bool operator()(int h, int i, bool& nonUniform) {
        int rx = Find(h);
        int ry = Find(n1_ + i);
        if (rx != ry) {
            // Only classes of repeated lines are worth noting: a pair of lines is met once.
            const bool note = size_[size_t(rx)] > 1 && size_[size_t(ry)] > 1;
            const uint64_t key = uint64_t(uint32_t(std::min(rx, ry))) << 32 | uint32_t(std::max(rx, ry));
            if (note && different_.count(key)) return false;
            if (!linesEqual_(h, i)) {
                if (note) different_.insert(key);
                return false;
            }
            if (size_[size_t(rx)] < size_[size_t(ry)]) std::swap(rx, ry);
            parent_[size_t(ry)] = rx;
            size_[size_t(rx)] += size_[size_t(ry)];
            if (uniform_[size_t(rx)] < 0) uniform_[size_t(rx)] = uniform_[size_t(ry)];
        }
        int8_t& u = uniform_[size_t(rx)];
        if (u < 0) u = nonUniform_(h) ? 1 : 0;
        nonUniform = u == 1;
        return true;
    }

private:
    int Find(int x) {
        while (parent_[size_t(x)] != x) {
            parent_[size_t(x)] = parent_[size_t(parent_[size_t(x)])];
            x = parent_[size_t(x)];
        }
        return x;
    }

    int n1_;
    std::vector<int> parent_;
    std::vector<int> size_;
    std::vector<int8_t> uniform_;  // by class root: -1 not known yet, 0 uniform, 1 not
    std::unordered_set<uint64_t> different_;
    LinesEqual linesEqual_;
    LineNonUniform nonUniform_;
};

bool RowSpanEqual(const TBitmap& b1, int a, const TBitmap& b2, int b, int L, int R) {
    const int64_t bytes = (int64_t(b2.Width()) - R - L) * 3;
    if (bytes <= 0) return true;
    return std::memcmp(b1.ScanLine(a) + size_t(L) * 3, b2.ScanLine(b) + size_t(L) * 3, size_t(bytes)) == 0;
}

uint32_t PixelOf(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16; }

// Row y of b over the pixels L up to end is of one colour: every pixel equals the one
// before it, which one comparison of the span with itself a pixel on tells.
bool RowUniform(const TBitmap& b, int y, int L, int end, uint32_t& colour) {
    const uint8_t* first = b.ScanLine(y) + size_t(L) * 3;
    if (end - L > 1 && std::memcmp(first, first + 3, size_t(end - L - 1) * 3) != 0) return false;
    colour = PixelOf(first);
    return true;
}

bool RowNonUniform(const TBitmap& b1, int a, int L, int end) {
    uint32_t colour = 0;
    return !RowUniform(b1, a, L, end, colour);
}

bool ColumnSpanEqual(const TBitmap& b1, int a, const TBitmap& b2, int b, int firstRow, int endRow) {
    for (int y = firstRow; y < endRow; ++y) {
        if (!SamePixel(b1.ScanLine(y) + size_t(a) * 3, b2.ScanLine(y) + size_t(b) * 3)) return false;
    }
    return true;
}

// Column x of b over the rows firstRow up to endRow is of one colour (none: uniform).
bool ColumnUniform(const TBitmap& b, int x, int firstRow, int endRow, uint32_t& colour) {
    if (firstRow >= endRow) return true;
    const uint8_t* first = b.ScanLine(firstRow) + size_t(x) * 3;
    for (int y = firstRow + 1; y < endRow; ++y) {
        if (!SamePixel(b.ScanLine(y) + size_t(x) * 3, first)) return false;
    }
    colour = PixelOf(first);
    return true;
}

bool ColumnNonUniform(const TBitmap& b1, int a, int firstRow, int endRow) {
    uint32_t colour = 0;
    return !ColumnUniform(b1, a, firstRow, endRow, colour);
}

// q's row qy against p's row py, x + dx there, over the pixels that lie between x0 and x1 in
// both: equal, and not of one colour. (Bands outside those, a frame or a scroll bar, stood
// still.)
bool RowMovedTo(const TBitmap& p, int py, const TBitmap& q, int qy, int dx, int x0, int x1) {
    const int xs = std::max(x0, x0 - dx), xe = std::min(x1, x1 - dx);
    if (xs >= xe) return false;
    uint32_t colour = 0;
    return std::memcmp(p.ScanLine(py) + size_t(xs + dx) * 3, q.ScanLine(qy) + size_t(xs) * 3,
                       size_t(xe - xs) * 3) == 0 &&
           !RowUniform(q, qy, xs, xe, colour);
}

// Row y, which agrees in place, moved with the content: it equals the row it came from in a,
// or, where that lies outside a, the row it went to in b.
bool RowMoved(const TBitmap& a, const TBitmap& b, int y, int x0, int x1, TContentShift s) {
    const int h = a.Height();
    if (y + s.DY >= 0 && y + s.DY < h) return RowMovedTo(a, y + s.DY, b, y, s.DX, x0, x1);
    if (y - s.DY >= 0 && y - s.DY < h) return RowMovedTo(b, y - s.DY, a, y, -s.DX, x0, x1);
    return false;
}

// The same down q's column qx and p's column px, y + dy there, between the rows y0 and y1.
bool ColumnMovedTo(const TBitmap& p, int px, const TBitmap& q, int qx, int dy, int y0, int y1) {
    const int ys = std::max(y0, y0 - dy), ye = std::min(y1, y1 - dy);
    if (ys >= ye) return false;
    for (int y = ys; y < ye; ++y) {
        if (!SamePixel(p.ScanLine(y + dy) + size_t(px) * 3, q.ScanLine(y) + size_t(qx) * 3)) return false;
    }
    uint32_t colour = 0;
    return !ColumnUniform(q, qx, ys, ye, colour);
}

// Column x over the rows y0 to y1 as RowMoved.
bool ColumnMoved(const TBitmap& a, const TBitmap& b, int x, int y0, int y1, TContentShift s) {
    const int w = a.Width();
    if (x + s.DX >= 0 && x + s.DX < w) return ColumnMovedTo(a, x + s.DX, b, x, s.DY, y0, y1);
    if (x - s.DX >= 0 && x - s.DX < w) return ColumnMovedTo(b, x - s.DX, a, x, -s.DY, y0, y1);
    return false;
}

// What both vertical searches share: the checks and the line ranges.
template <class Run>
TOverlapMatch Vertical(const TBitmap& b1, const TBitmap& b2, int L, int R, int T, int B, Run&& run) {
    if (!SameSize(b1, b2) || b1.PixelFormat() != pf24bit || b2.PixelFormat() != pf24bit) return {};
    if (L < 0 || R < 0 || T < 0 || B < 0 || L >= b2.Width() - R) return {};
    return run(b1.Height() - B, b2.Height() - B, T, T);
}

template <class Run>
TOverlapMatch Horizontal(const TBitmap& b1, const TBitmap& b2, int L, int R, int T, int B, Run&& run) {
    if (!SameSize(b1, b2) || b1.PixelFormat() != pf24bit || b2.PixelFormat() != pf24bit) return {};
    if (L < 0 || R < 0 || T < 0 || B < 0 || T >= b2.Height() - B) return {};
    return run(b1.Width() - R, b2.Width() - R, L, L);
}

// The box of the pixels in which two 24-bit pictures differ, grown row by row; it stops
// growing once it is larger than a caret.
class CaretBox {
public:
    // Rows y of both pictures, w pixels each.
    void AddRow(int y, const uint8_t* p, const uint8_t* q, int w) {
        if (!caretSized_ || std::memcmp(p, q, size_t(w) * 3) == 0) return;
        int first = 0;
        while (SamePixel(p + size_t(first) * 3, q + size_t(first) * 3)) ++first;
        int last = w - 1;
        while (SamePixel(p + size_t(last) * 3, q + size_t(last) * 3)) --last;
        if (top_ < 0) {
            top_ = y;
            left_ = first;
            right_ = last;
        }
        left_ = std::min(left_, first);
        right_ = std::max(right_, last);
        caretSized_ = right_ - left_ < kCaretWidth && y - top_ < kCaretHeight;
    }
    bool CaretSized() const { return caretSized_; }

private:
    int top_ = -1, left_ = 0, right_ = 0;
    bool caretSized_ = true;
};

bool Packed24(const TBitmap& a, const TBitmap& b) {
    return a.PixelFormat() == pf24bit && b.PixelFormat() == pf24bit && SameSize(a, b);
}

}  // namespace

bool BlocksEqual(const TBitmap* a, const TBitmap* b) {
    if (!a || !b || !SameSize(*a, *b) || a->PixelFormat() != b->PixelFormat()) return false;
    const size_t bytes = (size_t(a->Width()) * size_t(TBitmap::BitsPerPixel(a->PixelFormat())) + 7) / 8;
    for (int y = 0; y < a->Height(); ++y)
        if (std::memcmp(a->ScanLine(y), b->ScanLine(y), bytes) != 0) return false;
    return true;
}

bool BlocksAlike(const TBitmap* a, const TBitmap* b) {
    if (!a || !b || !Packed24(*a, *b)) return BlocksEqual(a, b);
    CaretBox box;
    for (int y = 0; y < a->Height() && box.CaretSized(); ++y) box.AddRow(y, a->ScanLine(y), b->ScanLine(y), a->Width());
    return box.CaretSized();
}

void PackGrab(const TBitmap& grab, TBitmap& block, TGrabMatch& match) {
    const int w = grab.Width(), h = grab.Height();
    block.SetPixelFormat(pf24bit);
    block.SetSizeUncleared(w, h);
    CaretBox boxes[2];
    bool compared[2];
    for (int i = 0; i < 2; ++i) compared[i] = match.Reference[i] && Packed24(*match.Reference[i], block);
    for (int y = 0; y < h; ++y) {
        const uint8_t* from = grab.ScanLine(y);
        uint8_t* to = block.ScanLine(y);
        // Each pixel goes as a whole word whose fourth byte the next pixel overwrites; the
        // last one as three bytes, so nothing past the row is touched.
        for (int x = 1; x < w; ++x) std::memcpy(to + size_t(x - 1) * 3, from + size_t(x - 1) * 4, 4);
        if (w > 0) std::memcpy(to + size_t(w - 1) * 3, from + size_t(w - 1) * 4, 3);
        for (int i = 0; i < 2; ++i)
            if (compared[i]) boxes[i].AddRow(y, to, match.Reference[i]->ScanLine(y), w);
    }
    for (int i = 0; i < 2; ++i) match.Equal[i] = compared[i] && boxes[i].CaretSized();
}

TContentShift ContentShiftOf(const TBitmap* a, const TBitmap* b, bool vertical) {
    int top = -1, bottom = -1, left = -1, right = -1;
    GuessAssembly_Margins_CompareBitmaps_TopBottom(a, b, top, bottom);
    if (top < 0) return {};
    CompareBitmaps_LeftRight(a, b, left, right);
    if (left < 0) return {};
    // Content that repeats agrees down to a block's end at candidates short of the shift.
    const TOverlapMatch m = vertical ? SearchVerticalOverlap(*a, *b, left, right, top, bottom, nullptr, true)
                                     : SearchHorizontalOverlap(*a, *b, left, right, top, bottom, nullptr, true);
    TContentShift shift;
    if (m.Best >= kMinCountedLines) (vertical ? shift.DY : shift.DX) = m.Shift;
    return shift;
}

void GuessAssembly_Margins_CompareBitmaps_TopBottom(const TBitmap* a, const TBitmap* b, int& top, int& bottom,
                                                    TContentShift shift) {
    top = -1;
    bottom = -1;
    if (!a || !b || a->Width() != b->Width() || a->Height() != b->Height() || a->Height() == 0) return;
    if (a->PixelFormat() != pf24bit || b->PixelFormat() != pf24bit) return;
    // Signed: a block 56 pixels wide or narrower leaves nothing between the skipped bands.
    const int64_t span = int64_t(a->Stride()) - 168;
    if (span <= 0) return;
    const int H = a->Height();
    const int x1 = int((18 + span) / 3);  // the pixels 6 to x1 hold the compared bytes
    const auto differs = [&](int y) {
        if (std::memcmp(a->ScanLine(y) + 18, b->ScanLine(y) + 18, size_t(span)) != 0) return true;
        return shift.Known() && RowMoved(*a, *b, y, 6, x1, shift);
    };
    int y = 0;
    while (y < H && !differs(y)) ++y;
    if (y == H) return;
    top = y;
    y = H - 1;
    while (!differs(y)) --y;
    bottom = H - 1 - y;
}

void CompareBitmaps_LeftRight(const TBitmap* a, const TBitmap* b, int& left, int& right, TContentShift shift) {
    left = -1;
    right = -1;
    if (!a || !b || a->Height() != b->Height() || a->Width() != b->Width() || a->Width() == 0) return;
    if (a->PixelFormat() != pf24bit || b->PixelFormat() != pf24bit) return;
    const int W = a->Width();
    int first = W;
    int last = -1;
    // Row by row: the first and last differing column over all rows are those of the
    // column-by-column test.
    for (int y = 6; y <= a->Height() - 51; ++y) {
        const uint8_t* p = a->ScanLine(y);
        const uint8_t* q = b->ScanLine(y);
        if (std::memcmp(p, q, size_t(W) * 3) == 0) continue;
        for (int x = 0; x < first; ++x) {
            if (!SamePixel(p + size_t(x) * 3, q + size_t(x) * 3)) {
                first = x;
                break;
            }
        }
        for (int x = W - 1; x > last; --x) {
            if (!SamePixel(p + size_t(x) * 3, q + size_t(x) * 3)) {
                last = x;
                break;
            }
        }
    }
    if (last < 0) return;
    // The columns outside first to last agree in place.
    if (shift.Known()) {
        const int y0 = 6, y1 = a->Height() - 50;
        for (int x = 0; x < first; ++x) {
            if (ColumnMoved(*a, *b, x, y0, y1, shift)) {
                first = x;
                break;
            }
        }
        for (int x = W - 1; x > last; --x) {
            if (ColumnMoved(*a, *b, x, y0, y1, shift)) {
                last = x;
                break;
            }
        }
    }
    left = first;
    right = W - 1 - last;
}

bool BlockRowsEqual(const TBitmap& b1, int a, const TBitmap& b2, int b, int L, int R, bool& nonUniform) {
    if (!RowSpanEqual(b1, a, b2, b, L, R)) return false;
    nonUniform = RowNonUniform(b1, a, L, b2.Width() - R);
    return true;
}

bool BlockColumnsEqual(const TBitmap& b1, int a, const TBitmap& b2, int b, int firstRow, int bottomSkip,
                       bool& nonUniform) {
    const int endRow = b2.Height() - bottomSkip;
    if (!ColumnSpanEqual(b1, a, b2, b, firstRow, endRow)) return false;
    nonUniform = ColumnNonUniform(b1, a, firstRow, endRow);
    return true;
}

TOverlapMatch SearchVerticalOverlapPlain(const TBitmap& b1, const TBitmap& b2, int L, int R, int T, int B,
                                         const bool* abort, bool longest) {
    return Vertical(b1, b2, L, R, T, B, [&](int n1End, int n2End, int start, int low) {
        return Search(n1End, n2End, start, low, longest,
                      [&](int h, int i, bool& nu) { return BlockRowsEqual(b1, h, b2, i, L, R, nu); }, abort);
    });
}

TOverlapMatch SearchVerticalOverlap(const TBitmap& b1, const TBitmap& b2, int L, int R, int T, int B,
                                    const bool* abort, bool longest) {
    return Vertical(b1, b2, L, R, T, B, [&](int n1End, int n2End, int start, int low) {
        const int end = b2.Width() - R;
        LineClasses classes(
            b1.Height(), b2.Height(), [&](int h, int i) { return RowSpanEqual(b1, h, b2, i, L, R); },
            [&](int h) { return RowNonUniform(b1, h, L, end); });
        UniformRuns runs1(n1End, [&](int y, uint32_t& c) { return RowUniform(b1, y, L, end, c); });
        UniformRuns runs2(n2End, [&](int y, uint32_t& c) { return RowUniform(b2, y, L, end, c); });
        return Search(n1End, n2End, start, low, longest, classes, abort,
                      [&](int h, int i) { return UniformPairs(runs1, runs2, h, i); });
    });
}

TOverlapMatch SearchHorizontalOverlapPlain(const TBitmap& b1, const TBitmap& b2, int L, int R, int T, int B,
                                           const bool* abort, bool longest) {
    return Horizontal(b1, b2, L, R, T, B, [&](int n1End, int n2End, int start, int low) {
        return Search(n1End, n2End, start, low, longest,
                      [&](int h, int i, bool& nu) { return BlockColumnsEqual(b1, h, b2, i, T, B, nu); }, abort);
    });
}

TOverlapMatch SearchHorizontalOverlap(const TBitmap& b1, const TBitmap& b2, int L, int R, int T, int B,
                                      const bool* abort, bool longest) {
    return Horizontal(b1, b2, L, R, T, B, [&](int n1End, int n2End, int start, int low) {
        const int endRow = b2.Height() - B;
        LineClasses classes(
            b1.Width(), b2.Width(), [&](int h, int i) { return ColumnSpanEqual(b1, h, b2, i, T, endRow); },
            [&](int h) { return ColumnNonUniform(b1, h, T, endRow); });
        UniformRuns runs1(n1End, [&](int x, uint32_t& c) { return ColumnUniform(b1, x, T, endRow, c); });
        UniformRuns runs2(n2End, [&](int x, uint32_t& c) { return ColumnUniform(b2, x, T, endRow, c); });
        return Search(n1End, n2End, start, low, longest, classes, abort,
                      [&](int h, int i) { return UniformPairs(runs1, runs2, h, i); });
    });
}

int VerticalOverlapOf(const TBitmap& b1, const TBitmap& b2, int L, int T, int R, int B, const bool* abort) {
    int l = L, r = R, t = T, b = B;
    if (b1.Width() > l + r + 156) {
        r += 50;
        l += 6;
    }
    if (b1.Height() > t + b + 106) {
        t += 3;
        b += 3;
    }
    const TOverlapMatch m = SearchVerticalOverlap(b1, b2, l, r, t, b, abort);
    return m.Best >= kMinCountedLines ? b1.Height() - m.Shift - B - T : -1;
}

int HorizontalOverlapOf(const TBitmap& b1, const TBitmap& b2, int L, int T, int R, int B, const bool* abort) {
    int l = L, r = R, t = T, b = B;
    if (b1.Width() > l + r + 106) {
        l += 3;
        r += 3;
    }
    if (b1.Height() > t + b + 156) {
        t += 6;
        b += 50;
    }
    const TOverlapMatch m = SearchHorizontalOverlap(b1, b2, l, r, t, b, abort);
    return m.Best >= kMinCountedLines ? b1.Width() - m.Shift - R - L : -1;
}
