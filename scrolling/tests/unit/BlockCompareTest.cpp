// Pixel comparisons of blocks: the margin tests, the run rule of the overlap search, and the
// remembering search against the plain one on synthetic and random pairs.
#include "scrolling/BlockCompare.h"

#include "platform/graphics/Bitmap.h"
#include "scrolling/tests/fixture/ScrollDocument.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <random>
#include <vector>

namespace {

// A row of the given kind: kind 0 is white (uniform); others are noise seeded by the kind.
void FillRow(TBitmap& b, int y, uint32_t kind) {
    uint8_t* row = b.ScanLine(y);
    if (kind == 0) {
        std::memset(row, 255, size_t(b.Width()) * 3);
        return;
    }
    std::mt19937 rng(kind);
    for (int x = 0; x < b.Width() * 3; ++x) row[x] = uint8_t(rng() & 0xC0);
}

using Bmp = std::unique_ptr<TBitmap>;

Bmp Rows(int w, const std::vector<uint32_t>& kinds) {
    auto b = std::make_unique<TBitmap>(w, int(kinds.size()), pf24bit);
    for (int y = 0; y < int(kinds.size()); ++y) FillRow(*b, y, kinds[size_t(y)]);
    return b;
}

TEST(BlockCompare, TopBottomMargins) {
    // 20 rows of toolbar and 17 of status bar agree; the rows between differ.
    std::vector<uint32_t> k1, k2;
    for (int y = 0; y < 80; ++y) {
        const bool band = y < 20 || y >= 63;
        k1.push_back(band ? 1000u + uint32_t(y) : 1u + uint32_t(y));
        k2.push_back(band ? 1000u + uint32_t(y) : 500u + uint32_t(y));
    }
    for (int w : {57, 61, 333}) {
        const Bmp a = Rows(w, k1), b = Rows(w, k2);
        int top = 0, bottom = 0;
        GuessAssembly_Margins_CompareBitmaps_TopBottom(a.get(), b.get(), top, bottom);
        EXPECT_EQ(top, 20) << w;
        EXPECT_EQ(bottom, 17) << w;
        GuessAssembly_Margins_CompareBitmaps_TopBottom(a.get(), a.get(), top, bottom);
        EXPECT_EQ(top, -1);
        EXPECT_EQ(bottom, -1);
    }
    // 56 pixels or narrower: nothing between the skipped bands.
    for (int w : {1, 9, 56}) {
        const Bmp a = Rows(w, k1), b = Rows(w, k2);
        int top = 0, bottom = 0;
        GuessAssembly_Margins_CompareBitmaps_TopBottom(a.get(), b.get(), top, bottom);
        EXPECT_EQ(top, -1) << w;
        EXPECT_EQ(bottom, -1) << w;
    }
    const Bmp a = Rows(100, k1), narrower = Rows(99, k2);
    int top = 0, bottom = 0;
    GuessAssembly_Margins_CompareBitmaps_TopBottom(a.get(), narrower.get(), top, bottom);
    EXPECT_EQ(top, -1);
    GuessAssembly_Margins_CompareBitmaps_TopBottom(a.get(), nullptr, top, bottom);
    EXPECT_EQ(bottom, -1);
}

TEST(BlockCompare, LeftRightMargins) {
    TBitmap a(133, 90, pf24bit), b(133, 90, pf24bit);
    // Columns 10 to 100 differ in row 20, column 7 in row 5 (skipped), column 120 in row 60
    // (in the bottom 50, skipped).
    b.ScanLine(20)[10 * 3] = 1;
    b.ScanLine(20)[100 * 3 + 2] = 1;
    b.ScanLine(5)[7 * 3] = 1;
    b.ScanLine(60)[120 * 3] = 1;
    int left = 0, right = 0;
    CompareBitmaps_LeftRight(&a, &b, left, right);
    EXPECT_EQ(left, 10);
    EXPECT_EQ(right, 132 - 100);
    CompareBitmaps_LeftRight(&a, &a, left, right);
    EXPECT_EQ(left, -1);
    EXPECT_EQ(right, -1);
}

using scrollfixture::ScrollDocument;

// A repeating text view scrolled down by docY rows, with a ruler of noise in place of its
// frame's first three columns: a band that stands still and is not of one colour.
Bmp RepeatingTextBlock(const ScrollDocument& doc, int docY) {
    auto b = std::make_unique<TBitmap>(doc.W, doc.H, pf24bit);
    for (int y = 0; y < doc.H; ++y) {
        for (int x = 0; x < doc.W; ++x) {
            const uint32_t p = x < 3 ? scrollfixture::Mix(uint64_t(y) * 3 + uint64_t(x)) : doc.Pixel(x, y, 0, docY);
            uint8_t* q = b->ScanLine(y) + x * 3;
            q[0] = uint8_t(p), q[1] = uint8_t(p >> 8), q[2] = uint8_t(p >> 16);
        }
    }
    return b;
}

Bmp Transposed(const TBitmap& b) {
    auto t = std::make_unique<TBitmap>(b.Height(), b.Width(), pf24bit);
    for (int y = 0; y < b.Height(); ++y)
        for (int x = 0; x < b.Width(); ++x) std::memcpy(t->ScanLine(x) + y * 3, b.ScanLine(y) + x * 3, 3);
    return t;
}

// Lines of one text but for their number, scrolled by 20 whole lines: in place the two blocks
// differ only where the numbers' tens are, the rest of the text agrees though it moved. The
// shift found over the part that changed tells that text from the ruler, which stood still;
// down the blocks as across them (the same pair turned).
TEST(BlockCompare, TextThatRepeatsAtTheShiftMovedWithIt) {
    ScrollDocument doc;
    doc.Text = doc.Repeating = true;
    doc.CaretOn = false;
    doc.W = 300;
    doc.H = 446;
    doc.DocH = 150 * ScrollDocument::kLineHeight;
    constexpr int kTextLeft = ScrollDocument::kFrame + ScrollDocument::kIndent;
    constexpr int kTextWidth = (ScrollDocument::kRepeatingCells - 1) * ScrollDocument::kCell;
    const int step = 20 * ScrollDocument::kLineHeight;
    const Bmp a = RepeatingTextBlock(doc, 0), b = RepeatingTextBlock(doc, step);
    const Bmp at = Transposed(*a), bt = Transposed(*b);
    for (bool across : {false, true}) {
        SCOPED_TRACE(across ? "across" : "down");
        const TBitmap* p = across ? at.get() : a.get();
        const TBitmap* q = across ? bt.get() : b.get();
        const auto bands = [&](TContentShift shift, int& first, int& second) {
            if (across) GuessAssembly_Margins_CompareBitmaps_TopBottom(p, q, first, second, shift);
            else CompareBitmaps_LeftRight(p, q, first, second, shift);
        };
        int first = 0, second = 0;
        bands({}, first, second);
        EXPECT_GE(first, kTextLeft + ScrollDocument::kCell) << "the tens only";
        EXPECT_LT(doc.W - 1 - second, kTextLeft + 2 * ScrollDocument::kCell);
        const TContentShift shift = ContentShiftOf(p, q, !across);
        EXPECT_EQ(across ? shift.DX : shift.DY, step);
        EXPECT_EQ(across ? shift.DY : shift.DX, 0);
        bands(shift, first, second);
        EXPECT_GE(first, 3) << "the ruler stood still";
        EXPECT_LE(first, kTextLeft + 1);
        EXPECT_GE(doc.W - 1 - second, kTextLeft + kTextWidth) << "the whole text moved";
    }
    // Blocks that agree everywhere have no shift, and nothing differs.
    EXPECT_FALSE(ContentShiftOf(a.get(), a.get(), true).Known());
}

// Block 2's first k rows end block 1; everything else differs.
void RunPair(int k, Bmp& b1, Bmp& b2) {
    std::vector<uint32_t> k1, k2;
    for (int y = 0; y < 50; ++y) {
        k1.push_back(y >= 50 - k ? 100u + uint32_t(y - (50 - k)) : 200u + uint32_t(y));
        k2.push_back(y < k ? 100u + uint32_t(y) : 300u + uint32_t(y));
    }
    b1 = Rows(60, k1);
    b2 = Rows(60, k2);
}

TEST(BlockCompare, FiveCountedRowsMakeAnOverlapFourDoNot) {
    Bmp b1, b2;
    RunPair(5, b1, b2);
    EXPECT_EQ(VerticalOverlapOf(*b1, *b2, 0, 0, 0, 0), 5);
    RunPair(4, b1, b2);
    EXPECT_EQ(VerticalOverlapOf(*b1, *b2, 0, 0, 0, 0), -1);
    // Uniform rows inside a match do not count.
    std::vector<uint32_t> k1(50), k2(50);
    for (int y = 0; y < 50; ++y) {
        k1[size_t(y)] = 200u + uint32_t(y);
        k2[size_t(y)] = 300u + uint32_t(y);
    }
    for (int y = 0; y < 8; ++y) k1[size_t(42 + y)] = k2[size_t(y)] = (y % 2) ? 0u : 100u + uint32_t(y);
    b1 = Rows(60, k1);
    b2 = Rows(60, k2);
    EXPECT_EQ(VerticalOverlapOf(*b1, *b2, 0, 0, 0, 0), -1);  // 4 counted, 4 white
}

// Lines of text scrolled by any number of rows: lines of 5 glyph rows between 3 and 2 blank
// ones, so that most shifts put blank rows at block 2's top and block 1's bottom. Those blank
// rows agree at every candidate near the bottom; the overlap lies further up and is found
// for every shift that leaves 5 glyph rows in common, across rows and across columns.
TEST(BlockCompare, BlankRowsAtBothEndsDoNotHideTheOverlap) {
    constexpr int kH = 50;
    std::vector<uint32_t> doc;
    for (uint32_t line = 1; doc.size() < 2 * kH; ++line) {
        for (int r = 0; r < 10; ++r) doc.push_back(r < 3 || r >= 8 ? 0u : line * 16 + uint32_t(r));
    }
    for (int shift = 1; shift < kH; ++shift) {
        SCOPED_TRACE(shift);
        const std::vector<uint32_t> k1(doc.begin(), doc.begin() + kH), k2(doc.begin() + shift, doc.begin() + shift + kH);
        int counted = 0;
        for (int y = shift; y < kH; ++y) counted += k1[size_t(y)] != 0;
        const Bmp b1 = Rows(60, k1), b2 = Rows(60, k2);
        EXPECT_EQ(VerticalOverlapOf(*b1, *b2, 0, 0, 0, 0), counted >= 5 ? kH - shift : -1);
        // The same pictures turned: the blocks side by side.
        TBitmap c1(kH, 60, pf24bit), c2(kH, 60, pf24bit);
        for (int y = 0; y < 60; ++y)
            for (int x = 0; x < kH; ++x) {
                std::memcpy(c1.ScanLine(y) + x * 3, b1->ScanLine(x) + y * 3, 3);
                std::memcpy(c2.ScanLine(y) + x * 3, b2->ScanLine(x) + y * 3, 3);
            }
        EXPECT_EQ(HorizontalOverlapOf(c1, c2, 0, 0, 0, 0), counted >= 5 ? kH - shift : -1);
    }
}

TEST(BlockCompare, MarginsLeavingNothingGiveNoOverlap) {
    Bmp b1, b2;
    RunPair(10, b1, b2);
    EXPECT_EQ(VerticalOverlapOf(*b1, *b2, 30, 0, 30, 0), -1);   // no span
    EXPECT_EQ(VerticalOverlapOf(*b1, *b2, 0, 50, 0, 0), -1);    // no rows in block 2
    EXPECT_EQ(VerticalOverlapOf(*b1, *b2, 0, 40, 0, 40), -1);
    EXPECT_EQ(HorizontalOverlapOf(*b1, *b2, 60, 0, 60, 0), -1);
    EXPECT_EQ(HorizontalOverlapOf(*b1, *b2, 0, 30, 0, 30), -1);
    const Bmp white = Rows(60, std::vector<uint32_t>(50, 0));
    EXPECT_EQ(VerticalOverlapOf(*white, *white, 0, 0, 0, 0), -1);
    bool abort = true;
    EXPECT_EQ(VerticalOverlapOf(*b1, *b2, 0, 0, 0, 0, &abort), -1);
}

// Random pairs from a small set of row kinds (white among them), so that rows repeat and
// runs start and break everywhere; both searches must agree on every pair and margin.
TEST(BlockCompare, RememberingSearchMatchesThePlainOne) {
    std::mt19937 rng(1234);
    int matches = 0;
    for (int trial = 0; trial < 400; ++trial) {
        const int w = 3 + int(rng() % 70);
        const int h = 3 + int(rng() % 90);
        const uint32_t kinds = 1 + rng() % 6;
        const int shift = int(rng() % uint32_t(h));
        std::vector<uint32_t> doc(size_t(h + shift));
        for (uint32_t& k : doc) k = (rng() % 3 == 0) ? 0u : 1u + rng() % kinds;
        if (trial % 4 == 0) {  // stripes
            const int period = 1 + int(rng() % 12);
            for (size_t y = 0; y < doc.size(); ++y) doc[y] = 1u + uint32_t((int(y) / period) % 2);
        }
        std::vector<uint32_t> k1(doc.begin(), doc.begin() + h), k2(doc.begin() + shift, doc.end());
        if (trial % 5 == 0) k2[size_t(rng() % uint32_t(h))] = 99;
        const Bmp b1 = Rows(w, k1), b2 = Rows(w, k2);
        const int L = int(rng() % 4), R = int(rng() % 4), T = int(rng() % 4), B = int(rng() % 4);
        for (bool longest : {false, true}) {
            const TOverlapMatch fast = SearchVerticalOverlap(*b1, *b2, L, R, T, B, nullptr, longest);
            const TOverlapMatch plain = SearchVerticalOverlapPlain(*b1, *b2, L, R, T, B, nullptr, longest);
            ASSERT_EQ(fast.Best, plain.Best) << trial << " " << longest;
            ASSERT_EQ(fast.Shift, plain.Shift) << trial << " " << longest;
            matches += plain.Best >= 5;
            // The same bitmaps searched across columns.
            const TOverlapMatch fastH = SearchHorizontalOverlap(*b1, *b2, L, R, T, B, nullptr, longest);
            const TOverlapMatch plainH = SearchHorizontalOverlapPlain(*b1, *b2, L, R, T, B, nullptr, longest);
            ASSERT_EQ(fastH.Best, plainH.Best) << trial << " " << longest;
            ASSERT_EQ(fastH.Shift, plainH.Shift) << trial << " " << longest;
        }
    }
    EXPECT_GT(matches, 40);  // the pairs did exercise real matches
}

// The pair that makes the plain search quadratic: white blocks, block 1 with one line at the
// bottom that block 2 lacks.
TEST(BlockCompare, WhiteWithADifferenceAtTheEnd) {
    std::vector<uint32_t> k1(301, 0), k2(301, 0);
    k1[299] = 5;
    for (int y = 0; y < 20; y += 3) k2[size_t(y)] = k1[size_t(y)] = 7;
    const Bmp b1 = Rows(90, k1), b2 = Rows(90, k2);
    const TOverlapMatch fast = SearchVerticalOverlap(*b1, *b2, 0, 0, 0, 0);
    const TOverlapMatch plain = SearchVerticalOverlapPlain(*b1, *b2, 0, 0, 0, 0);
    EXPECT_EQ(fast.Best, plain.Best);
    EXPECT_EQ(fast.Shift, plain.Shift);
}

// Equal pictures are equal whatever a row's padding holds; one differing byte, a size or a
// format apart, or a missing grab make them differ.
TEST(BlockCompare, BlocksEqualOverPixelsOnly) {
    for (int w : {1, 7, 9, 33}) {
        SCOPED_TRACE(w);
        const Bmp a = Rows(w, {3, 0, 4, 5}), b = Rows(w, {3, 0, 4, 5});
        for (int y = 0; y < 4; ++y) {
            std::memset(a->ScanLine(y) + w * 3, 0x11, size_t(a->Stride() - w * 3));
            std::memset(b->ScanLine(y) + w * 3, 0xEE, size_t(b->Stride() - w * 3));
        }
        EXPECT_EQ(a->Stride() > w * 3, w % 4 != 0);
        EXPECT_TRUE(BlocksEqual(a.get(), b.get()));
        b->ScanLine(3)[w * 3 - 1] ^= 1;  // the last byte of the last pixel
        EXPECT_FALSE(BlocksEqual(a.get(), b.get()));
    }
    const Bmp a = Rows(7, {3, 4}), taller = Rows(7, {3, 4, 5}), wider = Rows(8, {3, 4});
    EXPECT_FALSE(BlocksEqual(a.get(), taller.get()));
    EXPECT_FALSE(BlocksEqual(a.get(), wider.get()));
    EXPECT_FALSE(BlocksEqual(a.get(), nullptr));
    EXPECT_FALSE(BlocksEqual(nullptr, nullptr));
    TBitmap wide32;
    wide32.Assign(a.get());
    wide32.SetPixelFormat(pf32bit);
    EXPECT_FALSE(BlocksEqual(a.get(), &wide32));
}

// A blinking caret: pictures that differ only within a box of 4 x 64 pixels are alike, one
// pixel more either way is not; two boxes far apart count as one large one. Sizes and
// formats as for BlocksEqual.
TEST(BlockCompare, BlocksAlikeButForACaret) {
    const Bmp white = Rows(97, std::vector<uint32_t>(80, 0));
    struct Case {
        int x, y, w, h;
        bool alike;
    };
    for (const Case& c : {Case{0, 0, 0, 0, true}, Case{0, 0, 1, 1, true}, Case{93, 16, 4, 64, true},
                          Case{3, 5, 2, 17, true}, Case{3, 5, 5, 17, false}, Case{40, 0, 4, 65, false},
                          Case{0, 0, 97, 1, false}}) {
        SCOPED_TRACE(::testing::Message() << c.x << "," << c.y << " " << c.w << "x" << c.h);
        const Bmp caret = Rows(97, std::vector<uint32_t>(80, 0));
        for (int y = c.y; y < c.y + c.h; ++y) std::memset(caret->ScanLine(y) + c.x * 3, 0, size_t(c.w) * 3);
        EXPECT_EQ(BlocksAlike(white.get(), caret.get()), c.alike);
        EXPECT_EQ(BlocksAlike(caret.get(), white.get()), c.alike);
        EXPECT_EQ(BlocksEqual(white.get(), caret.get()), c.w == 0);
    }
    const Bmp twoCarets = Rows(97, std::vector<uint32_t>(80, 0));
    twoCarets->ScanLine(10)[3 * 3] = 0;
    twoCarets->ScanLine(10)[60 * 3] = 0;
    EXPECT_FALSE(BlocksAlike(white.get(), twoCarets.get()));
    const Bmp taller = Rows(97, std::vector<uint32_t>(81, 0));
    EXPECT_FALSE(BlocksAlike(white.get(), taller.get()));
    EXPECT_FALSE(BlocksAlike(white.get(), nullptr));
}

// A grab packed into a 24-bit block holds the grab's colours, and its comparisons say what
// BlocksAlike says of the packed block.
TEST(BlockCompare, PackGrabComparesAsItPacks) {
    for (int w : {1, 7, 9, 33}) {
        SCOPED_TRACE(w);
        TBitmap grab(w, 5, pf32bit);
        const Bmp same = std::make_unique<TBitmap>(w, 5, pf24bit);
        for (int y = 0; y < 5; ++y) {
            for (int x = 0; x < w; ++x) {
                const uint8_t pixel[4] = {uint8_t(x + y), 0x20, uint8_t(0x30 + x), 0x99};
                std::memcpy(grab.ScanLine(y) + x * 4, pixel, 4);
                std::memcpy(same->ScanLine(y) + x * 3, pixel, 3);
            }
        }
        // A caret's pixel apart: alike. Pixels in the first and the last column apart: not,
        // unless they are near enough for a caret.
        const Bmp caret = std::make_unique<TBitmap>(), other = std::make_unique<TBitmap>();
        caret->Assign(same.get());
        caret->ScanLine(4)[w * 3 - 1] ^= 1;
        other->Assign(caret.get());
        other->ScanLine(1)[0] ^= 1;
        const Bmp shorter = Rows(w, {1, 2, 3, 4});
        for (const TBitmap* second :
             std::initializer_list<const TBitmap*>{caret.get(), other.get(), shorter.get(), nullptr}) {
            TGrabMatch match;
            match.Reference[0] = same.get();
            match.Reference[1] = second;
            TBitmap block;
            PackGrab(grab, block, match);
            EXPECT_EQ(block.PixelFormat(), pf24bit);
            EXPECT_EQ(block.Width(), w);
            EXPECT_EQ(block.Height(), 5);
            EXPECT_TRUE(BlocksEqual(&block, same.get()));
            EXPECT_TRUE(match.Equal[0]);
            EXPECT_EQ(match.Equal[1], BlocksAlike(&block, second));
            EXPECT_EQ(match.Equal[1], second == caret.get() || (second == other.get() && w <= 4));
        }
    }
}

}  // namespace
