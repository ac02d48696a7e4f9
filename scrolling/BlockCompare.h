#pragma once
// Pixel comparisons of two blocks of a scrolling capture, on 24-bit bitmaps (B, G, R bytes,
// rows top-down, Stride() bytes each). All of it is pure: no form, no messages.
//
// Margin tests find the bands in which two grabs of one window agree (toolbars, headers,
// scroll bars that did not move). Overlap searches find how far the content moved between
// two neighbouring grabs: block 2's content line `start` is looked for in block 1 from the
// bottom (the right) upwards, and a candidate counts once at least 5 non-uniform lines in a
// row agree; lines of one colour may be part of a match but never count, so blank areas
// alone never make one. Margins passed to the searches are the working ones, with the
// allowances for scroll bars and frames already added.
//
// An attempt that agrees down to block 1's end ends the search when it counted at least 5
// lines: blank lines at both ends agree at many candidates near the end and make no match,
// so the candidates above them are still tried. The searches also stop at a match of more
// than 100 counted lines. SearchVerticalOverlap and SearchHorizontalOverlap give exactly
// the results of the plain line-by-line search (the *Plain twins, kept as the reference)
// but remember which lines were found equal or different, so that repeated content is
// compared once, and pass stretches of blank lines in one step: blocks of one colour would
// otherwise cost a comparison per line pair.

class TBitmap;

// Two grabs of one cell are the same picture: both there, of one size and format, and every
// row equal over its pixels. The padding at the end of a row is left out: a grab's buffer may
// be a reused one, so those bytes hold whatever they held before.
bool BlocksEqual(const TBitmap* a, const TBitmap* b);

// A text caret blinks in a window that does not move: two grabs of it that differ only
// within one box at most this wide and tall show the same picture. A scroll changes far
// more than that, however little content the window shows.
constexpr int kCaretWidth = 4, kCaretHeight = 64;
// The same picture but for a caret: both there, of one size and format, and every pixel in
// which they differ inside one caret-sized box (none at all included).
bool BlocksAlike(const TBitmap* a, const TBitmap* b);

// How a grab stands to the blocks it may repeat (its left and upper neighbours).
struct TGrabMatch {
    const TBitmap* Reference[2] = {nullptr, nullptr};  // none: not compared
    bool Equal[2] = {false, false};                    // as BlocksAlike gives it
};
// Copies a pf32bit grab into block as pf24bit pixels of the grab's size, and compares each
// row with the references' while it is fresh in the cache: a block and its duplicate check
// in one pass over the pixels.
void PackGrab(const TBitmap& grab, TBitmap& block, TGrabMatch& match);

// How the content moved between two neighbouring blocks: b's pixel (x, y) shows a's pixel
// (x + DX, y + DY). Both 0: not known.
struct TContentShift {
    int DX = 0, DY = 0;
    bool Known() const { return DX != 0 || DY != 0; }
};

// The shift of b's content against a's along the pair's axis (b below a when vertical, else
// right of it). Whatever changed in place between the two moved with the content, so the
// overlap search over the changed part (as the band tests below find it, without a shift)
// tells how far. Not known when nothing changed, nothing matched, or the match stood still.
TContentShift ContentShiftOf(const TBitmap* a, const TBitmap* b, bool vertical);

// Top and bottom bands in which a and b agree, comparing each row from byte 18 for
// (stride - 168) bytes (6 pixels skipped at the left, about 50 at the right where a
// vertical scroll bar sits). Top is the first differing row from the top, bottom counts the
// rows below the last differing one. Both -1: nothing to compare (a bitmap missing, sizes
// differ, no rows, or a block 56 pixels wide or narrower) or no row differs.
//
// A band stands still while the content scrolls. Content that repeats itself at the scroll's
// distance (lines of one text but for a number, a table of like rows) also agrees in place,
// but it moved: with the pair's shift known, a line that agrees in place, is not of one
// colour and also agrees with its counterpart at the shift counts as differing.
void GuessAssembly_Margins_CompareBitmaps_TopBottom(const TBitmap* a, const TBitmap* b, int& top, int& bottom,
                                                    TContentShift shift = {});
// Left and right bands, comparing the rows 6 to H - 51 (a horizontal scroll bar sits at the
// bottom). Both -1 when nothing is compared or no column differs. The shift as above.
void CompareBitmaps_LeftRight(const TBitmap* a, const TBitmap* b, int& left, int& right,
                              TContentShift shift = {});

// Row a of b1 against row b of b2 over the pixels L up to (b2's width - R). nonUniform:
// some pixel of that span in row a differs from its first one (set only when equal).
bool BlockRowsEqual(const TBitmap& b1, int a, const TBitmap& b2, int b, int L, int R, bool& nonUniform);
// Column a of b1 against column b of b2 over the rows firstRow up to (b2's height -
// bottomSkip), exclusive. nonUniform as for rows (set only when equal).
bool BlockColumnsEqual(const TBitmap& b1, int a, const TBitmap& b2, int b, int firstRow, int bottomSkip,
                       bool& nonUniform);

// The best match of a search: Best counted lines, found with block 1's line = block 2's line
// + Shift. Best 0: nothing matched.
struct TOverlapMatch {
    int Best = 0;
    int Shift = 0;
};

// Working margins L, R, T, B; abort, when given, is read between attempts. Bitmaps of
// different sizes, and margins that leave no line or no span, give no match. longest: no
// attempt that agrees down to block 1's end ends the search; every candidate is tried and
// the longest match kept, the one with the most counted lines in common.
TOverlapMatch SearchVerticalOverlap(const TBitmap& b1, const TBitmap& b2, int L, int R, int T, int B,
                                    const bool* abort = nullptr, bool longest = false);
TOverlapMatch SearchVerticalOverlapPlain(const TBitmap& b1, const TBitmap& b2, int L, int R, int T, int B,
                                         const bool* abort = nullptr, bool longest = false);
TOverlapMatch SearchHorizontalOverlap(const TBitmap& b1, const TBitmap& b2, int L, int R, int T, int B,
                                      const bool* abort = nullptr, bool longest = false);
TOverlapMatch SearchHorizontalOverlapPlain(const TBitmap& b1, const TBitmap& b2, int L, int R, int T, int B,
                                           const bool* abort = nullptr, bool longest = false);

// The overlap of block 1 (above) and block 2 (below) for the window margins as the user
// set them: the allowances are added here (50 right and 6 left for a vertical scroll bar and
// a frame when the block is wide enough, 3 top and bottom when it is tall enough), and the
// result is H1 - Shift - B - T. -1 when no match of at least 5 counted rows was found.
int VerticalOverlapOf(const TBitmap& b1, const TBitmap& b2, int L, int T, int R, int B, const bool* abort = nullptr);
// The same across columns, block 1 left of block 2: W1 - Shift - R - L.
int HorizontalOverlapOf(const TBitmap& b1, const TBitmap& b2, int L, int T, int R, int B,
                        const bool* abort = nullptr);
