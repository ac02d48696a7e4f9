// Cutting window captures to the window's shape, on small pictures: the dark-background
// walks and their grow and concavity passes, the window-region pass, and the alpha-mask
// trim with the active region it leaves.
#include "app/MainForm.h"
#include "app/OptionsForm.h"
#include "app/tests/ProgramFormsSupport.h"
#include "capture/ZIDCapture.h"
#include "capturectl/CaptureModes.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Region.h"
#include "platform/imaging/IEBitmap.h"
#include "platform/imaging/ImageEnView.h"
#include "platform/ui/AcCheckGroupBox.h"
#include "platform/ui/AcLabeledComboBox.h"
#include "platform/ui/AcNumberEdit.h"
#include "platform/ui/CheckBox.h"
#include "vector/TImageEnVideoView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr TRGB kWhite{255, 255, 255}, kBlack{0, 0, 0}, kGrey{128, 128, 128};

class WindowShape : public ProgramFormsTest {
protected:
    void SetUp() override {
        ProgramFormsTest::SetUp();
        CreateForms();
        desktop::FakeWindow w;
        w.Rect = TRect(100, 100, 200, 200);
        window_ = fake_->AddWindow(w);
        // The transparency options and the dark-background removal (off in a new dialog).
        OptionsForm->CheckBoxEnableAeroOptionsWin810->SetChecked(true);
        OptionsForm->acCheckGroupBoxEnableBackgroundColorRemoval->SetChecked(true);
        view_ = MainForm->ImageEnView_Temp2;
        // The mask as the selection holds it just before the crop.
        view_->OnSelectionChange = TNotifyEvent::FromFunction([this](TObject*) {
            if (view_->Selected()) lastMask_.Assign(view_->SelectionMask());
        });
    }
    void TearDown() override {
        view_->OnSelectionChange = TNotifyEvent();
        FreeProgramForms();
        ProgramFormsTest::TearDown();
    }
    // A w x h picture in grey with a white window rectangle (left, top, ww, wh) whose
    // listed pixels (window coordinates) are black.
    static void Paint(TImageEnView* v, int w, int h, const TRect& window, const std::vector<TPoint>& black = {}) {
        TIEBitmap* b = v->IEBitmap();
        b->Allocate(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) b->SetPixels(x, y, PtInRect(window, Point(x, y)) ? kWhite : kGrey);
        for (const TPoint& p : black) b->SetPixels(window.Left + p.x, window.Top + p.y, kBlack);
        v->Update();
    }
    // The window rectangle of the last mask, '#' selected.
    std::vector<std::string> MaskIn(const TRect& r) const {
        std::vector<std::string> out;
        for (int y = r.Top; y < r.Bottom; ++y) {
            std::string row;
            for (int x = r.Left; x < r.Right; ++x) row += lastMask_.GetPixel(x, y) ? '#' : '.';
            out.push_back(row);
        }
        return out;
    }
    bool Run(const TRect& r, bool crop) {
        lastMask_.AllocateBits(0, 0);
        return MainForm->MaskSelectWindowRegion(window_, r.Left, r.Top, r.Width(), r.Height(), view_, crop);
    }

    HWND window_ = 0;
    TImageEnView* view_ = nullptr;
    TIEMask lastMask_;
};

// Rounded corners: the three pixels at each corner of the rectangle (a quarter circle of
// radius 2) are black.
std::vector<TPoint> Corners(int w, int h) {
    std::vector<TPoint> out;
    for (const TPoint& p : {Point(0, 0), Point(1, 0), Point(0, 1), Point(2, 0), Point(0, 2), Point(1, 1)}) {
        out.push_back(p);
        out.push_back(Point(w - 1 - p.x, p.y));
        out.push_back(Point(p.x, h - 1 - p.y));
        out.push_back(Point(w - 1 - p.x, h - 1 - p.y));
    }
    return out;
}

TEST_F(WindowShape, BackgroundIsDarkAndGreyInclusiveOfTheThresholds) {
    EXPECT_FALSE(MainForm->ColorDiffersFromGray(RGB(60, 60, 60), 5));
    EXPECT_TRUE(MainForm->ColorDiffersFromGray(RGB(60, 50, 50), 5));   // mean 53, 7 away
    EXPECT_TRUE(MainForm->ColorDiffersFromGray(RGB(0, 0, 2), 1));  // the mean is truncated to 0
    // A select-only run walks the dark background even with its removal off.
    OptionsForm->acCheckGroupBoxEnableBackgroundColorRemoval->SetChecked(false);
    struct Case {
        TRGB corner;
        bool background;
    } cases[] = {{{60, 60, 60}, true}, {{60, 60, 61}, false}, {{50, 50, 60}, false}, {{0, 0, 5}, true}};
    const TRect r(3, 2, 10, 7);
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.corner.r));
        Paint(view_, 13, 9, r);
        view_->IEBitmap()->SetPixels(r.Left, r.Top, c.corner);
        MainForm->ActiveRegion[0] = MainForm->ActiveRegion[1] = MainForm->ActiveRegion[2] = MainForm->ActiveRegion[3] = 0;
        EXPECT_EQ(Run(r, false), c.background);
        EXPECT_EQ(view_->IEBitmap()->Width(), 13);  // never cropped
        if (c.background) {
            EXPECT_EQ(MaskIn(r)[0], ".######");
            EXPECT_EQ(std::vector<int>(MainForm->ActiveRegion, MainForm->ActiveRegion + 4),
                      (std::vector<int>{3, 2, 10, 7}));
        }
    }
}

TEST_F(WindowShape, RoundedCornersInAMarginAreCutAwayAndTheImageCropped) {
    const TRect r(20, 20, 29, 27);  // 9 x 7 inside 49 x 47
    Paint(view_, 49, 47, r, Corners(9, 7));
    EXPECT_TRUE(Run(r, true));
    // The walks clear every corner pixel; the grow pass gives back the one next to a white
    // pixel in each column, which the rows then keep.
    EXPECT_EQ(MaskIn(r), (std::vector<std::string>{"..#####..", ".#######.", "#########", "#########",
                                                   "#########", ".#######.", "..#####.."}));
    EXPECT_EQ(view_->IEBitmap()->Width(), 9);
    EXPECT_EQ(view_->IEBitmap()->Height(), 7);
    EXPECT_EQ(view_->IEBitmap()->GetPixels(2, 0), kBlack);
    EXPECT_EQ(view_->IEBitmap()->GetPixels(3, 0), kWhite);

    // Without the grow pass the corners stay cut as the walks left them.
    OptionsForm->CheckBoxTransparentGrowNonBlack1Pixel->SetChecked(false);
    Paint(view_, 49, 47, r, Corners(9, 7));
    EXPECT_TRUE(Run(r, true));
    EXPECT_EQ(MaskIn(r)[0], "...###...");
    EXPECT_EQ(MaskIn(r)[1], "..#####..");

    // Without the transparency options a crop runs no dark pass.
    OptionsForm->CheckBoxEnableAeroOptionsWin810->SetChecked(false);
    Paint(view_, 49, 47, r, Corners(9, 7));
    EXPECT_FALSE(Run(r, true));
    EXPECT_EQ(view_->IEBitmap()->Width(), 49);
}

TEST_F(WindowShape, WithoutAMarginOnlyARegionShapesTheWindow) {
    Paint(view_, 9, 7, TRect(0, 0, 9, 7), Corners(9, 7));
    EXPECT_FALSE(Run(TRect(0, 0, 9, 7), true));
    EXPECT_EQ(view_->IEBitmap()->Width(), 9);
    EXPECT_FALSE(view_->Selected());
    EXPECT_FALSE(MainForm->MaskSelectWindowRegion(0, 1, 1, 5, 5, view_, true));
    EXPECT_FALSE(MainForm->MaskSelectWindowRegion(window_, 1, 1, 0, 5, view_, true));
}

TEST_F(WindowShape, RegionPassKeepsTheRegionsOpaqueEnoughPixels) {
    Paint(view_, 9, 7, TRect(0, 0, 9, 7));
    TIEBitmap* b = view_->IEBitmap();
    b->SetAlpha(2, 3, 9);
    b->SetAlpha(5, 3, 10);
    HRGN whole = CreateRectRgn(0, 0, 9, 7);
    fake_->Window(window_)->Shape = *whole;
    DeleteObject(whole);
    EXPECT_TRUE(Run(TRect(0, 0, 9, 7), false));
    EXPECT_EQ(MaskIn(TRect(0, 0, 9, 7)), (std::vector<std::string>{"#########", "#########", "#########",
                                                                   "##.######", "#########", "#########",
                                                                   "#########"}));
    EXPECT_EQ(std::vector<int>(MainForm->ActiveRegion, MainForm->ActiveRegion + 4), (std::vector<int>{0, 0, 9, 7}));

    // A disc inside a window grabbed with a margin: the region, moved by the margin (the grow
    // pass would add the white pixel above each column's first).
    OptionsForm->CheckBoxTransparentGrowNonBlack1Pixel->SetChecked(false);
    HRGN disc = CreateEllipticRgn(0, 0, 7, 5);
    fake_->Window(window_)->Shape = *disc;
    Paint(view_, 11, 9, TRect(2, 2, 9, 7));
    EXPECT_TRUE(Run(TRect(2, 2, 9, 7), true));
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x) EXPECT_EQ(lastMask_.GetPixel(x + 2, y + 2) != 0, PtInRegion(disc, x, y)) << x << "," << y;
    DeleteObject(disc);
}

// A window 7 wide and 100 high in a one-pixel margin; its left column black over the given
// rows. Grow off, so that the walks alone make the gaps.
class Concavity : public WindowShape, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        WindowShape::SetUp();
        OptionsForm->CheckBoxTransparentGrowNonBlack1Pixel->SetChecked(false);
        OptionsForm->acLabeledComboBoxTweakTransparentConvexity->SetItemIndex(GetParam());
    }
    // The selected pixels of the left column, and whether the rest of the window is whole.
    std::string LeftColumn(int from, int to, bool cornersConcave, bool& restWhole) {
        OptionsForm->CheckBoxTransTreatCornersConcave->SetChecked(cornersConcave);
        std::vector<TPoint> black;
        for (int y = from; y < to; ++y) black.push_back(Point(0, y));
        Paint(view_, 9, 102, r_, black);
        EXPECT_TRUE(Run(r_, true));
        const auto rows = MaskIn(r_);
        std::string column;
        restWhole = true;
        for (const std::string& row : rows) {
            column += row[0];
            restWhole = restWhole && row.substr(1) == "######";
        }
        return column;
    }
    const TRect r_{1, 1, 8, 101};
};

TEST_P(Concavity, LongGapsAtTheEndsCountOnlyBeyondTheLimit) {
    const int mode = GetParam();
    const std::string cleared(100, '.'), whole(100, '#');
    struct Case {
        int from, to;  // black rows of the left column
        bool acts;
    } cases[] = {{22, 100, true}, {23, 100, false}, {0, 77, true}, {0, 76, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + ".." + std::to_string(c.to));
        bool rest = false;
        const std::string column = LeftColumn(c.from, c.to, true, rest);
        EXPECT_TRUE(rest);
        std::string left = std::string(size_t(c.from), '#') + std::string(size_t(c.to - c.from), '.') +
                           std::string(size_t(100 - c.to), '#');
        if (c.acts) left = mode == 1 ? cleared : whole;
        EXPECT_EQ(column, left);
    }
    // Without the heuristic a gap at an end is never closed.
    bool rest = false;
    EXPECT_EQ(LeftColumn(0, 90, false, rest), std::string(90, '.') + std::string(10, '#'));
}

TEST_P(Concavity, ANotchInTheLeftEdgeClearsItsColumnsOrIsFilled) {
    OptionsForm->CheckBoxTransTreatCornersConcave->SetChecked(false);
    const TRect r(1, 1, 10, 10);
    Paint(view_, 11, 11, r, {Point(0, 3), Point(0, 4), Point(0, 5), Point(1, 4)});
    EXPECT_TRUE(Run(r, true));
    const auto rows = MaskIn(r);
    for (int y = 0; y < 9; ++y) {
        SCOPED_TRACE(y);
        EXPECT_EQ(rows[size_t(y)], GetParam() == 1 ? "..#######" : "#########");
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, Concavity, ::testing::Values(1, 2),
                         [](const ::testing::TestParamInfo<int>& i) { return i.param == 1 ? "Trim" : "Enlarge"; });

TEST_F(WindowShape, CroppedWindowCaptureLeavesNoSelectionAndAWholeImageRegion) {
    TASGScreenCapture* c = MainForm->ZIDScreenCapture;
    const TRect r(20, 20, 29, 27);
    Paint(MainForm->ImageEnWin, 49, 47, r, Corners(9, 7));
    c->SetObjectHwnd(window_), c->SetObjectLeft(20), c->SetObjectTop(20), c->SetObjectWidth(9), c->SetObjectHeight(7);
    MainForm->ComponentCaptureMode = capmode::activewindow;
    EXPECT_TRUE(MainForm->PostCapWindowSelectCrop());
    EXPECT_EQ(MainForm->ImageEnWin->IEBitmap()->Width(), 9);
    EXPECT_FALSE(MainForm->ImageEnWin->Selected());
    EXPECT_EQ(std::vector<int>(MainForm->ActiveRegion, MainForm->ActiveRegion + 4), (std::vector<int>{0, 0, 9, 7}));
    EXPECT_FALSE(MainForm->HasActiveRegion());

    // A region capture is no window.
    Paint(MainForm->ImageEnWin, 49, 47, r, Corners(9, 7));
    MainForm->ComponentCaptureMode = capmode::region;
    EXPECT_FALSE(MainForm->PostCapWindowSelectCrop());
    EXPECT_EQ(MainForm->ImageEnWin->IEBitmap()->Width(), 49);
}

// ---- The alpha-mask trim ----------------------------------------------------------------------

class AlphaTrim : public WindowShape {
protected:
    struct Options {
        int f = 0, b = 200, l = 255;
        bool trimOutside = true, grow = false, flattenInBorder = false;
        int margin = 2;
        bool child = false;
    };
    // The image white; the capture's mask from rows of alpha values.
    bool Trim(const std::vector<std::vector<int>>& alpha, const Options& o) {
        const int h = int(alpha.size()), w = int(alpha[0].size());
        TImageEnView* v = MainForm->ImageEnWin;
        Paint(v, w, h, TRect(0, 0, w, h));
        TASGScreenCapture* c = MainForm->ZIDScreenCapture;
        c->AlphaMask()->SetSize(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) c->AlphaMask()->ScanLine(y)[x * 4 + 2] = uint8_t(alpha[size_t(y)][size_t(x)]);
        c->SetLastExtraMargin(o.margin);
        HWND target = window_;
        if (o.child) {
            desktop::FakeWindow sub;
            sub.Parent = window_;
            sub.Rect = TRect(110, 110, 150, 150);
            target = fake_->AddWindow(sub);
        }
        return MainForm->CropAeroAlphaBorder(c, v, o.f, o.b, o.l, clWhite, o.trimOutside, target, o.grow,
                                             o.flattenInBorder);
    }
    static TIEBitmap* Image() { return MainForm->ImageEnWin->IEBitmap(); }
    static std::vector<std::vector<int>> Alphas() {
        std::vector<std::vector<int>> out;
        for (int y = 0; y < Image()->Height(); ++y) {
            out.emplace_back();
            for (int x = 0; x < Image()->Width(); ++x) out.back().push_back(Image()->GetAlpha(x, y));
        }
        return out;
    }
};

// A window (201 and up, one pixel 150 inside) in a two-pixel shadow of 50 and 200; its
// top-left corner pixel is shadow too.
const std::vector<std::vector<int>> kShadowed = {
    {50, 50, 50, 50, 50, 50, 50},      {50, 200, 200, 200, 200, 200, 50}, {50, 200, 200, 201, 255, 200, 50},
    {50, 200, 201, 150, 255, 200, 50}, {50, 200, 255, 255, 255, 200, 50}, {50, 200, 200, 200, 200, 200, 50},
    {50, 50, 50, 50, 50, 50, 50}};

TEST_F(AlphaTrim, DefaultsCutTheShadowAndCropToTheWindow) {
    EXPECT_TRUE(Trim(kShadowed, {}));
    EXPECT_EQ(Alphas(), (std::vector<std::vector<int>>{{0, 201, 255}, {201, 150, 255}, {255, 255, 255}}));
    EXPECT_EQ(Image()->GetPixels(0, 0), kBlack);
    EXPECT_EQ(Image()->GetPixels(1, 1), kWhite);
    EXPECT_FALSE(MainForm->ImageEnWin->Selected());

    // The square border keeps the shadow's alpha inside the crop.
    Options square;
    square.trimOutside = false;
    EXPECT_TRUE(Trim(kShadowed, square));
    EXPECT_EQ(Alphas()[0], (std::vector<int>{200, 201, 255}));
}

TEST_F(AlphaTrim, WithoutAMarginOrForAChildOnlyZeroIsOutside) {
    std::vector<std::vector<int>> ringed = kShadowed;
    for (auto& row : ringed) row.front() = row.back() = 0;
    for (int x = 0; x < 7; ++x) ringed.front()[size_t(x)] = ringed.back()[size_t(x)] = 0;
    for (const bool child : {false, true}) {
        SCOPED_TRACE(child);
        Options o;
        o.margin = child ? 2 : 0;
        o.child = child;
        EXPECT_TRUE(Trim(ringed, o));
        ASSERT_EQ(Image()->Width(), 5);
        EXPECT_EQ(Alphas()[0], (std::vector<int>{200, 200, 200, 200, 200}));
    }
}

TEST_F(AlphaTrim, ForcedTransparencyAndFlattening) {
    // F = 50 with B = 0: alpha up to 49 is outside, and below 50 is cleared inside too.
    std::vector<std::vector<int>> a = {
        {0, 0, 0, 0, 0}, {0, 49, 255, 255, 0}, {0, 255, 30, 255, 0}, {0, 255, 50, 255, 0}, {0, 0, 0, 0, 0}};
    Options forced;
    forced.f = 50;
    forced.b = 0;
    EXPECT_TRUE(Trim(a, forced));
    EXPECT_EQ(Alphas(), (std::vector<std::vector<int>>{{0, 255, 255}, {255, 0, 255}, {255, 50, 255}}));
    EXPECT_EQ(Image()->GetPixels(1, 1), kBlack);
    EXPECT_EQ(Image()->GetPixels(1, 2), kWhite);

    // L = 250: 251 to 254 blend onto the flatten colour and turn opaque.
    Paint(MainForm->ImageEnWin, 2, 2, TRect(0, 0, 2, 2));
    std::vector<std::vector<int>> b = {{250, 251}, {254, 255}};
    Options flat;
    flat.l = 250;
    MainForm->ZIDScreenCapture->AlphaMask()->SetSize(2, 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x) {
            MainForm->ZIDScreenCapture->AlphaMask()->ScanLine(y)[x * 4 + 2] = uint8_t(b[size_t(y)][size_t(x)]);
            Image()->SetPixels(x, y, kBlack);
        }
    EXPECT_FALSE(MainForm->CropAeroAlphaBorder(MainForm->ZIDScreenCapture, MainForm->ImageEnWin, 0, 200, 250, clWhite,
                                               true, window_, false, false));
    EXPECT_EQ(Alphas(), (std::vector<std::vector<int>>{{250, 255}, {255, 255}}));
    EXPECT_EQ(Image()->GetPixels(0, 0), kBlack);
    EXPECT_EQ(Image()->GetPixels(1, 0), (TRGB{4, 4, 4}));  // (255 - 251) * 255 / 255
    EXPECT_EQ(Image()->GetPixels(0, 1), (TRGB{1, 1, 1}));
    EXPECT_EQ(Image()->GetPixels(1, 1), kBlack);
}

TEST_F(AlphaTrim, NothingAboveTheThresholdClearsAllAndCropsNothing) {
    EXPECT_TRUE(Trim({{10, 200, 10}, {200, 100, 200}}, {}));
    EXPECT_EQ(Alphas(), (std::vector<std::vector<int>>{{0, 0, 0}, {0, 0, 0}}));
}

TEST_F(AlphaTrim, GrowKeepsOneShadowPixelButNoneBeforeTheFirstRow) {
    // The window's border is on row 0 and column 0; below it a shadow row, with one shadow
    // pixel between window pixels.
    const std::vector<std::vector<int>> a = {{255, 255, 255}, {255, 255, 255}, {255, 120, 255}, {0, 0, 0}};
    EXPECT_TRUE(Trim(a, {}));
    EXPECT_EQ(Alphas()[2], (std::vector<int>{255, 0, 255}));
    Options grow;
    grow.grow = true;
    EXPECT_TRUE(Trim(a, grow));
    EXPECT_EQ(Alphas(), (std::vector<std::vector<int>>{{255, 255, 255}, {255, 255, 255}, {255, 120, 255}, {0, 0, 0}}));
}

// ---- The active region after the trim -------------------------------------------------------

TEST_F(AlphaTrim, ActiveRegionFollowsTheCrop) {
    // A 9 x 7 window in a 20-pixel shadow.
    std::vector<std::vector<int>> a(47, std::vector<int>(49, 100));
    for (int y = 20; y < 27; ++y)
        for (int x = 20; x < 29; ++x) a[size_t(y)][size_t(x)] = 255;
    int* region = MainForm->ActiveRegion;
    Options o;
    o.margin = 20;
    for (const bool grow : {false, true}) {
        SCOPED_TRACE(grow);
        region[0] = 20, region[1] = 20, region[2] = 29, region[3] = 27;
        o.grow = grow;
        EXPECT_TRUE(Trim(a, o));
        const int edge = grow ? 1 : 0;
        EXPECT_EQ(Image()->Width(), 9 + 2 * edge);
        EXPECT_EQ(std::vector<int>(region, region + 4), (std::vector<int>{edge, edge, 9 + edge, 7 + edge}));
        EXPECT_EQ(MainForm->HasActiveRegion(), grow);
    }
    // A trim that crops nothing leaves it.
    region[0] = 3, region[1] = 4, region[2] = 10, region[3] = 9;
    std::vector<std::vector<int>> inside(12, std::vector<int>(12, 255));
    inside[5][5] = 0;
    EXPECT_TRUE(Trim(inside, o));
    EXPECT_EQ(Image()->Width(), 12);
    EXPECT_EQ(std::vector<int>(region, region + 4), (std::vector<int>{3, 4, 10, 9}));
}

}  // namespace
