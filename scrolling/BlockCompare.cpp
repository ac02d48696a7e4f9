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

// The plain search over lines (rows or columns). Attempt by attempt, block 1's candidate
// line h0 moves up from n1End - 1 while block 2's line starts at `start`; an attempt follows
// equal lines down both blocks. Reaching the end of either block's lines ends the search, as
// does a match of more than 100 counted lines.
template <class Equal>
TOverlapMatch Search(int n1End, int n2End, int start, int low, Equal&& equal, const bool* abort) {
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
            }
            if (!eq || h >= n1End || i >= n2End) {
                endSearch = h >= n1End || i >= n2End;
                break;
            }
        }
        if (anyEqual) run = 0;
        if (endSearch) break;
    }
    return match;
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

bool RowNonUniform(const TBitmap& b1, int a, int L, int end) {
    const uint8_t* row = b1.ScanLine(a);
    const uint8_t* first = row + size_t(L) * 3;
    for (int x = L + 1; x < end; ++x) {
        if (!SamePixel(row + size_t(x) * 3, first)) return true;
    }
    return false;
}

bool ColumnSpanEqual(const TBitmap& b1, int a, const TBitmap& b2, int b, int firstRow, int endRow) {
    for (int y = firstRow; y < endRow; ++y) {
        if (!SamePixel(b1.ScanLine(y) + size_t(a) * 3, b2.ScanLine(y) + size_t(b) * 3)) return false;
    }
    return true;
}

bool ColumnNonUniform(const TBitmap& b1, int a, int firstRow, int endRow) {
    if (firstRow >= endRow) return false;
    const uint8_t* first = b1.ScanLine(firstRow) + size_t(a) * 3;
    for (int y = firstRow + 1; y < endRow; ++y) {
        if (!SamePixel(b1.ScanLine(y) + size_t(a) * 3, first)) return true;
    }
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

}  // namespace

bool BlocksEqual(const TBitmap* a, const TBitmap* b) {
    if (!a || !b || !SameSize(*a, *b) || a->PixelFormat() != b->PixelFormat()) return false;
    const size_t bytes = (size_t(a->Width()) * size_t(TBitmap::BitsPerPixel(a->PixelFormat())) + 7) / 8;
    for (int y = 0; y < a->Height(); ++y)
        if (std::memcmp(a->ScanLine(y), b->ScanLine(y), bytes) != 0) return false;
    return true;
}

void PackGrab(const TBitmap& grab, TBitmap& block, TGrabMatch& match) {
    const int w = grab.Width(), h = grab.Height();
    block.SetPixelFormat(pf24bit);
    block.SetSizeUncleared(w, h);
    for (int i = 0; i < 2; ++i) {
        const TBitmap* r = match.Reference[i];
        match.Equal[i] = r && r->PixelFormat() == pf24bit && SameSize(*r, block);
    }
    for (int y = 0; y < h; ++y) {
        const uint8_t* from = grab.ScanLine(y);
        uint8_t* to = block.ScanLine(y);
        // Each pixel goes as a whole word whose fourth byte the next pixel overwrites; the
        // last one as three bytes, so nothing past the row is touched.
        for (int x = 1; x < w; ++x) std::memcpy(to + size_t(x - 1) * 3, from + size_t(x - 1) * 4, 4);
        if (w > 0) std::memcpy(to + size_t(w - 1) * 3, from + size_t(w - 1) * 4, 3);
        for (int i = 0; i < 2; ++i)
            match.Equal[i] = match.Equal[i] && std::memcmp(to, match.Reference[i]->ScanLine(y), size_t(w) * 3) == 0;
    }
}

void GuessAssembly_Margins_CompareBitmaps_TopBottom(const TBitmap* a, const TBitmap* b, int& top, int& bottom) {
    top = -1;
    bottom = -1;
    if (!a || !b || a->Width() != b->Width() || a->Height() != b->Height() || a->Height() == 0) return;
    if (a->PixelFormat() != pf24bit || b->PixelFormat() != pf24bit) return;
    // Signed: a block 56 pixels wide or narrower leaves nothing between the skipped bands.
    const int64_t span = int64_t(a->Stride()) - 168;
    if (span <= 0) return;
    const int H = a->Height();
    const auto differs = [&](int y) { return std::memcmp(a->ScanLine(y) + 18, b->ScanLine(y) + 18, size_t(span)) != 0; };
    int y = 0;
    while (y < H && !differs(y)) ++y;
    if (y == H) return;
    top = y;
    y = H - 1;
    while (!differs(y)) --y;
    bottom = H - 1 - y;
}

void CompareBitmaps_LeftRight(const TBitmap* a, const TBitmap* b, int& left, int& right) {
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
                                         const bool* abort) {
    return Vertical(b1, b2, L, R, T, B, [&](int n1End, int n2End, int start, int low) {
        return Search(n1End, n2End, start, low,
                      [&](int h, int i, bool& nu) { return BlockRowsEqual(b1, h, b2, i, L, R, nu); }, abort);
    });
}

TOverlapMatch SearchVerticalOverlap(const TBitmap& b1, const TBitmap& b2, int L, int R, int T, int B,
                                    const bool* abort) {
    return Vertical(b1, b2, L, R, T, B, [&](int n1End, int n2End, int start, int low) {
        const int end = b2.Width() - R;
        LineClasses classes(
            b1.Height(), b2.Height(), [&](int h, int i) { return RowSpanEqual(b1, h, b2, i, L, R); },
            [&](int h) { return RowNonUniform(b1, h, L, end); });
        return Search(n1End, n2End, start, low, classes, abort);
    });
}

TOverlapMatch SearchHorizontalOverlapPlain(const TBitmap& b1, const TBitmap& b2, int L, int R, int T, int B,
                                           const bool* abort) {
    return Horizontal(b1, b2, L, R, T, B, [&](int n1End, int n2End, int start, int low) {
        return Search(n1End, n2End, start, low,
                      [&](int h, int i, bool& nu) { return BlockColumnsEqual(b1, h, b2, i, T, B, nu); }, abort);
    });
}

TOverlapMatch SearchHorizontalOverlap(const TBitmap& b1, const TBitmap& b2, int L, int R, int T, int B,
                                      const bool* abort) {
    return Horizontal(b1, b2, L, R, T, B, [&](int n1End, int n2End, int start, int low) {
        const int endRow = b2.Height() - B;
        LineClasses classes(
            b1.Width(), b2.Width(), [&](int h, int i) { return ColumnSpanEqual(b1, h, b2, i, T, endRow); },
            [&](int h) { return ColumnNonUniform(b1, h, T, endRow); });
        return Search(n1End, n2End, start, low, classes, abort);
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
    return m.Best >= 5 ? b1.Height() - m.Shift - B - T : -1;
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
    return m.Best >= 5 ? b1.Width() - m.Shift - R - L : -1;
}
