// DPI scaling with an injected screen DPI, frame bounds with fake windows, image lists at new
// sizes.
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/ImageList.h"
#include "platform/ui/Application.h"
#include "platform/ui/Form.h"
#include "platform/ui/StatusBar.h"
#include "platform/ui/testing/GuiTest.h"
#include "util/ui/Hxutils_mini_ui.h"
#include "util/ui/tests/FakeDesktopFixture.h"

#include <memory>

namespace {

// Runs with the screen at another DPI and puts the old one back.
class ScreenDpi {
public:
    explicit ScreenDpi(int dpi) : saved_(Screen->PixelsPerInch()) { Screen->SetPixelsPerInch(dpi); }
    ~ScreenDpi() { Screen->SetPixelsPerInch(saved_); }

private:
    int saved_;
};

TEST(DpiHelpers, ScaleByDpiTruncatesInSinglePrecision) {
    struct Case {
        int dpi, value, expected;
    } cases[] = {
        {96, 16, 16}, {120, 16, 20}, {144, 16, 24}, {168, 16, 28}, {192, 16, 32},
        {144, 7, 10},     // 10.5
        {120, -7, -8},    // -8.75 toward zero
        {110, 100, 114},  // 114.58
        {72, 33, 24},     // 24.75
    };
    for (const Case& c : cases) {
        ScreenDpi dpi(c.dpi);
        EXPECT_EQ(Hxb_ScaleByDpi(c.value), c.expected) << c.dpi << " " << c.value;
        EXPECT_EQ(Hxb_GetScreenDpi(), c.dpi);
        EXPECT_EQ(Hxb_IsDefaultDpi(), c.dpi <= 96);
    }
}

TEST(DpiHelpers, FontsGrowAboveAndShrinkToTheOldFaceBelowNinetySix) {
    struct Case {
        int screenDpi, dpi, size, expected;
        bool renamed;
    } cases[] = {
        {96, 120, 8, 10, false},
        {96, 144, 9, 13, false},  // 13.5
        {96, 72, 8, 11, true},    // 8 x 96 / 72 + 0.7 = 11.37
        {96, 96, 8, 8, false},
        {96, 40, 8, 8, false},
        {144, -1, 8, 12, false},  // the screen's
        {96, -1, 8, 8, false},
    };
    for (const Case& c : cases) {
        ScreenDpi dpi(c.screenDpi);
        auto* form = CreateComponent<TForm>(Application);
        form->Font()->SetName("Tahoma");
        form->Font()->SetSize(c.size);
        Hxb_ScaleFontForDpi(form, c.dpi);
        EXPECT_EQ(form->Font()->Size(), c.expected) << c.dpi << " " << c.size;
        EXPECT_EQ(form->Font()->Name(), c.renamed ? "Microsoft Sans Serif" : "Tahoma") << c.dpi;
        form->Free();
    }
}

TEST(DpiHelpers, StatusBarsScalePanelsAndOptionallyTheirHeight) {
    auto* form = CreateComponent<TForm>(Application);
    auto* bar = CreateComponent<TStatusBar>(form);
    bar->SetParent(form);
    for (int width : {50, 100, 75}) bar->Panels()->Add()->SetWidth(width);
    EXPECT_EQ(Hxb_StatusPanelsWidthExcept(bar, 1), 125);
    EXPECT_EQ(Hxb_StatusPanelsWidthExcept(bar, 3), 225) << "an index outside sums them all";
    EXPECT_EQ(Hxb_StatusPanelsWidthExcept(bar, -1), 225);
    bar->SetHeight(20);
    {
        ScreenDpi dpi(144);
        Hxb_ScaleStatusBarForDpi(bar, false);
        EXPECT_EQ(bar->Height(), 20);
        EXPECT_EQ(bar->Panels()->Items(2)->Width(), 112);  // 112.5
        Hxb_ScaleStatusBarForDpi(bar, true);
        EXPECT_EQ(bar->Height(), 30);
        EXPECT_EQ(bar->Panels()->Items(0)->Width(), 112);  // 75 x 1.5
    }
    form->Free();
}

class FrameBounds : public FakeDesktopTest {};

TEST_F(FrameBounds, TopLevelWindowsLoseTheirInvisibleMarginsWhenAsked) {
    desktop::FakeWindow csd;
    csd.Rect = Rect(100, 100, 500, 400);
    csd.GtkExtents = Rect(20, 10, 20, 30);  // shadow inside the client
    const HWND top = fake_->AddWindow(csd);
    csd.Owner = top;
    const HWND owned = fake_->AddWindow(csd);
    desktop::FakeWindow child;
    child.Parent = top;
    child.Rect = Rect(150, 150, 200, 200);
    const HWND sub = fake_->AddWindow(child);

    Hxb_UnloadDwmApi();
    EXPECT_FALSE(Hxb_DwmApiLoaded());
    Hxb_UnloadDwmApi();  // nothing bound: nothing happens
    TRect r;
    ASSERT_TRUE(Hxb_GetWindowRectDwm(top, r, false));
    EXPECT_EQ(r, Rect(100, 100, 500, 400));
    EXPECT_FALSE(Hxb_DwmApiLoaded()) << "bound only when asked for";
    ASSERT_TRUE(Hxb_GetWindowRectDwm(top, r, true));
    EXPECT_EQ(r, Rect(120, 110, 480, 370));
    EXPECT_TRUE(Hxb_DwmApiLoaded());
    ASSERT_TRUE(Hxb_GetWindowRectDwm(owned, r, true));
    EXPECT_EQ(r, Rect(100, 100, 500, 400)) << "an owned window has a parent";
    ASSERT_TRUE(Hxb_GetWindowRectDwm(sub, r, true));
    EXPECT_EQ(r, Rect(150, 150, 200, 200));
    EXPECT_FALSE(Hxb_GetWindowRectDwm(0x7FFFFF, r, true));

    Hxb_UnloadDwmApi();
    EXPECT_FALSE(Hxb_DwmApiLoaded());
    ASSERT_TRUE(Hxb_GetWindowRectDwm(top, r, true));
    EXPECT_EQ(r, Rect(120, 110, 480, 370));
    EXPECT_TRUE(Hxb_DwmApiLoaded()) << "bound again";
}

// Image lists: one 16 x 16 image, a red square with a blue corner pixel and a transparent
// two-pixel border.
class ImageLists : public ::testing::Test {
protected:
    void SetUp() override {
        list = std::make_unique<TImageList>(nullptr);
        list->SetSize(16, 16);
        TBitmap image(16, 16, pf32bit), mask(16, 16, pf32bit);
        image.Canvas()->Brush()->SetColor(clRed);
        image.Canvas()->FillRect(Rect(0, 0, 16, 16));
        image.SetPixel(2, 2, clBlue);
        mask.Canvas()->Brush()->SetColor(clWhite);
        mask.Canvas()->FillRect(Rect(0, 0, 16, 16));
        mask.Canvas()->Brush()->SetColor(clBlack);
        mask.Canvas()->FillRect(Rect(2, 2, 14, 14));
        ASSERT_EQ(list->Add(&image, &mask), 0);
    }
    // The image over white and its mask (black: covered).
    static std::pair<std::unique_ptr<TBitmap>, std::unique_ptr<TBitmap>> Picture(TImageList* l, int index) {
        auto image = std::make_unique<TBitmap>(l->Width(), l->Height(), pf32bit);
        auto mask = std::make_unique<TBitmap>(l->Width(), l->Height(), pf32bit);
        for (TBitmap* b : {image.get(), mask.get()}) {
            b->Canvas()->Brush()->SetColor(clWhite);
            b->Canvas()->FillRect(Rect(0, 0, b->Width(), b->Height()));
        }
        l->Draw(image->Canvas(), 0, 0, index, dsTransparent, itImage);
        l->Draw(mask->Canvas(), 0, 0, index, dsNormal, itMask);
        return {std::move(image), std::move(mask)};
    }
    std::unique_ptr<TImageList> list;
};

TEST_F(ImageLists, SlightlyLargerSizesAreCentredOthersStretched) {
    TImageList centred(nullptr);
    Hxb_RescaleImageList(list.get(), &centred, 18);  // ratio 1.125
    ASSERT_EQ(centred.Width(), 18);
    ASSERT_EQ(centred.Count(), 1);
    auto [image, mask] = Picture(&centred, 0);
    EXPECT_EQ(mask->GetPixel(2, 2), clWhite) << "one-pixel margin plus the image's own border";
    EXPECT_EQ(mask->GetPixel(3, 3), clBlack);
    EXPECT_EQ(image->GetPixel(3, 3), clBlue) << "the corner pixel moved by one";
    EXPECT_EQ(image->GetPixel(9, 9), clRed);
    EXPECT_EQ(mask->GetPixel(15, 15), clWhite);
    EXPECT_EQ(mask->GetPixel(14, 14), clBlack);

    TImageList stretched(nullptr);
    Hxb_RescaleImageList(list.get(), &stretched, 24);  // ratio 1.5
    auto [image24, mask24] = Picture(&stretched, 0);
    EXPECT_EQ(mask24->GetPixel(2, 2), clWhite);
    EXPECT_EQ(mask24->GetPixel(3, 3), clBlack) << "the border grew to three pixels";
    EXPECT_EQ(image24->GetPixel(3, 3), clBlue);
    EXPECT_EQ(image24->GetPixel(5, 5), clRed);
    EXPECT_EQ(mask24->GetPixel(20, 20), clBlack);
    EXPECT_EQ(mask24->GetPixel(21, 21), clWhite);

    TImageList smaller(nullptr);
    Hxb_RescaleImageList(list.get(), &smaller, 8);  // below 1: stretched too
    auto [image8, mask8] = Picture(&smaller, 0);
    EXPECT_EQ(mask8->GetPixel(0, 0), clWhite);
    EXPECT_EQ(mask8->GetPixel(4, 4), clBlack);
    EXPECT_EQ(image8->GetPixel(4, 4), clRed);
}

TEST_F(ImageLists, SameSizeCopiesInPlaceRedrawsAndNothingToDoChangesNothing) {
    int changes = 0;
    list->OnChange = TNotifyEvent::FromFunction([&](TObject*) { ++changes; });
    Hxb_RescaleImageList(list.get(), list.get(), 16);
    Hxb_RescaleImageList(list.get(), nullptr, 16);
    EXPECT_EQ(changes, 0) << "same list, same size";

    TImageList copy(nullptr);
    copy.SetSize(32, 32);
    Hxb_RescaleImageList(list.get(), &copy, 16);
    ASSERT_EQ(copy.Width(), 16);
    ASSERT_EQ(copy.Count(), 1);
    auto [a, am] = Picture(list.get(), 0);
    auto [b, bm] = Picture(&copy, 0);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            ASSERT_EQ(b->GetPixel(x, y), a->GetPixel(x, y)) << x << "," << y;
            ASSERT_EQ(bm->GetPixel(x, y), am->GetPixel(x, y)) << x << "," << y;
        }

    Hxb_RescaleImageList(list.get(), nullptr, 32);  // in place
    ASSERT_EQ(list->Width(), 32);
    ASSERT_EQ(list->Count(), 1);
    auto [big, bigMask] = Picture(list.get(), 0);
    EXPECT_EQ(big->GetPixel(5, 5), clBlue);
    EXPECT_EQ(bigMask->GetPixel(3, 3), clWhite);
}

}  // namespace
