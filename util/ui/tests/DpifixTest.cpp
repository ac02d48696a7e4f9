// Glyphs and colour boxes after the high-DPI fix, with an injected screen DPI.
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"
#include "platform/ui/Application.h"
#include "platform/ui/BitBtn.h"
#include "platform/ui/ColorBox.h"
#include "platform/ui/Form.h"
#include "platform/ui/GroupBox.h"
#include "platform/ui/Panel.h"
#include "platform/ui/Screen.h"
#include "platform/ui/SpeedButton.h"
#include "platform/ui/testing/GuiTest.h"
#include "util/ui/Dpifix.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// A glyph of cells x 16 by 16 pixels, red left of its middle and blue right of it.
std::unique_ptr<TBitmap> MakeGlyph(int cells) {
    auto b = std::make_unique<TBitmap>(cells * 16, 16, pf32bit);
    b->Canvas()->Brush()->SetColor(clRed);
    b->Canvas()->FillRect(Rect(0, 0, cells * 8, 16));
    b->Canvas()->Brush()->SetColor(clBlue);
    b->Canvas()->FillRect(Rect(cells * 8, 0, cells * 16, 16));
    return b;
}

template <class T>
T* Make(TWinControl* parent) {
    auto* c = CreateComponent<T>(parent);
    c->SetParent(parent);
    return c;
}

// A form with a one-cell and a four-cell bitmap button, one without a glyph, a panel
// holding a speed button and a colour box, and a group box holding another bitmap button.
struct Sampler {
    Sampler() {
        const auto one = MakeGlyph(1), four = MakeGlyph(4);
        form = CreateComponent<TForm>(Application);
        oneCell = Make<TBitBtn>(form);
        oneCell->SetGlyph(one.get());
        fourCells = Make<TBitBtn>(form);
        fourCells->SetGlyph(four.get());
        fourCells->SetNumGlyphs(4);
        noGlyph = Make<TBitBtn>(form);
        auto* panel = Make<TPanel>(form);
        speed = Make<TSpeedButton>(panel);
        speed->SetGlyph(one.get());
        colours = Make<TColorBox>(panel);
        colours->SetHeight(22);
        colours->SetItemHeight(16);
        auto* group = Make<TGroupBox>(form);
        nested = Make<TBitBtn>(group);
        nested->SetGlyph(one.get());
    }
    ~Sampler() { form->Free(); }
    TForm* form = nullptr;
    TBitBtn *oneCell = nullptr, *fourCells = nullptr, *noGlyph = nullptr, *nested = nullptr;
    TSpeedButton* speed = nullptr;
    TColorBox* colours = nullptr;
};

class Dpifix : public ::testing::Test {
protected:
    void TearDown() override { Screen->SetPixelsPerInch(saved); }
    int saved = Screen->PixelsPerInch();
};

TEST_F(Dpifix, NothingChangesUpToOneHundredFiftyPercent) {
    for (int dpi : {96, 120, 144}) {
        Sampler s;
        Screen->SetPixelsPerInch(dpi);
        ResizeControlsforHighDPI(s.form);
        EXPECT_EQ(s.oneCell->Glyph()->Width(), 16) << dpi;
        EXPECT_EQ(s.fourCells->Glyph()->Width(), 64) << dpi;
        EXPECT_EQ(s.speed->Glyph()->Width(), 16) << dpi;
        EXPECT_EQ(s.colours->Height(), 22) << dpi;
        EXPECT_EQ(s.colours->ItemHeight(), 16) << dpi;
    }
}

TEST_F(Dpifix, GlyphsGrowToCellsOfTheDpiAndColourBoxesGrowTall) {
    struct Case {
        int dpi, cell, height, itemHeight;
    } cases[] = {
        {168, 28, 39, 28},  // 175 %: 22 x 1.75 = 38.5 rounds up
        {192, 32, 44, 32},  // 200 %: doubled
    };
    for (const Case& c : cases) {
        Sampler s;
        Screen->SetPixelsPerInch(c.dpi);
        ResizeControlsforHighDPI(s.form);
        SCOPED_TRACE(c.dpi);
        EXPECT_EQ(s.oneCell->Glyph()->Width(), c.cell);
        EXPECT_EQ(s.oneCell->Glyph()->Height(), c.cell);
        EXPECT_EQ(s.fourCells->Glyph()->Width(), 4 * c.cell);
        EXPECT_EQ(s.fourCells->Glyph()->Height(), c.cell);
        EXPECT_TRUE(s.noGlyph->Glyph()->Empty()) << "no glyph stays without one";
        EXPECT_EQ(s.speed->Glyph()->Width(), c.cell) << "reached inside the panel";
        EXPECT_EQ(s.nested->Glyph()->Width(), c.cell) << "reached inside the group box";
        EXPECT_EQ(s.colours->Height(), c.height);
        EXPECT_EQ(s.colours->ItemHeight(), c.itemHeight);
        // The whole glyph is stretched over the whole new one.
        const TBitmap* g = s.fourCells->Glyph();
        EXPECT_EQ(g->GetPixel(0, 0), clRed);
        EXPECT_EQ(g->GetPixel(2 * c.cell - 1, c.cell - 1), clRed);
        EXPECT_EQ(g->GetPixel(2 * c.cell, 0), clBlue);
        EXPECT_EQ(g->GetPixel(4 * c.cell - 1, c.cell - 1), clBlue);
    }
}

}  // namespace
