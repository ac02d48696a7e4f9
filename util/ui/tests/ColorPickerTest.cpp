// The colour picker combo: its colour tables, the palette's placement and picks, custom
// colours through the colour dialog, and sizes at high DPI.
#include "platform/ui/Application.h"
#include "platform/ui/ColorDialog.h"
#include "platform/ui/Form.h"
#include "platform/ui/Screen.h"
#include "platform/ui/testing/DialogScript.h"
#include "platform/ui/testing/GuiTest.h"
#include "util/ui/RtColorPicker.h"

#include <set>

#include <QWidget>

namespace {

struct ColorPicker : ::testing::Test {
    void SetUp() override {
        form = CreateComponent<TForm>(Application);
        form->SetBounds(100, 100, 300, 200);
        combo = CreateComponent<TColorPickCombo>(form);
        combo->SetParent(form);
        combo->SetLeft(20);
        combo->OnChanged = TNotifyEvent::FromFunction([this](TObject*) { ++changes; });
        form->Show();
    }
    void TearDown() override {
        if (form) form->Free();
        if (ColorPickerForm) ColorPickerForm->Hide();
    }
    TColorPickerForm* Palette() { return ColorPickerForm; }
    int DownButton() {
        int down = -1;
        for (int i = 0; i < 84; ++i)
            if (Palette()->Buttons(i)->Down()) {
                EXPECT_EQ(down, -1) << "one button down at most";
                down = i;
            }
        return down;
    }

    TForm* form = nullptr;
    TColorPickCombo* combo = nullptr;
    int changes = 0;
};

TEST_F(ColorPicker, PaletteTablesAndPlaces) {
    const struct {
        int button;
        TColor color;
        int left, top;
        const char* hint;
    } cases[] = {
        {1, TColor(RGB(0, 0, 0)), 5, 5, ""},
        {2, TColor(RGB(128, 128, 128)), 25, 5, ""},
        {50, TColor(RGB(255, 255, 255)), 25, 125, ""},  // the last grey
        {3, TColor(RGB(64, 0, 0)), 45, 5, ""},           // red, row 0
        {30, TColor(RGB(0, 255, 255)), 105, 65, ""},     // cyan, row 3
        {36, TColor(RGB(255, 255, 64)), 65, 85, ""},     // yellow, row 4
        {56, TColor(RGB(255, 192, 255)), 145, 125, ""},  // magenta, row 6
        {57, clActiveBorder, 170, 5, "Active Border"},
        {81, clWindow, 170, 125, "Window"},
        {83, clWindowText, 210, 125, "Window Text"},
    };
    for (const auto& c : cases) {
        TColBtn* b = Palette()->Buttons(c.button);
        EXPECT_EQ(b->SqareColor(), c.color) << c.button;
        EXPECT_EQ(b->BoundsRect(), Bounds(c.left, c.top, 20, 20)) << c.button;
        EXPECT_EQ(b->Hint(), c.hint) << c.button;
    }
    std::set<TColor> distinct;
    for (int i = 1; i < 84; ++i) distinct.insert(Palette()->Buttons(i)->SqareColor());
    EXPECT_EQ(distinct.size(), 83u);
    EXPECT_EQ(Palette()->Buttons(0)->BoundsRect(), Bounds(5, 150, 20, 20));
    EXPECT_EQ(Palette()->OtherBtn->BoundsRect(), Bounds(28, 150, Palette()->Width() - 33, 20));
    EXPECT_EQ(Palette()->ClientWidth(), 255);
    EXPECT_EQ(Palette()->ClientHeight(), 177);
}

TEST_F(ColorPicker, DropDownOpensThePaletteInsteadOfTheList) {
    combo->SetActiveColor(TColor(RGB(64, 0, 0)));
    changes = 0;
    combo->SetDropDnColor(clWhite);
    combo->SetOtherBtnCaption("More...");
    combo->SetDroppedDown(true);
    EXPECT_FALSE(combo->DroppedDown());
    ASSERT_TRUE(Palette()->Visible());
    EXPECT_EQ(Palette()->Serving(), combo);
    const TPoint below = combo->ClientToScreen(TPoint(0, combo->Height()));
    EXPECT_EQ(TPoint(Palette()->Left(), Palette()->Top()), below);
    EXPECT_EQ(Palette()->Widget()->pos(), QPoint(below.x, below.y)) << "the window goes there on its first show too";
    EXPECT_EQ(Palette()->Color(), clWhite);
    EXPECT_EQ(Palette()->OtherBtn->Caption(), "More...");
    EXPECT_EQ(DownButton(), 3);

    uitest::Click(Palette()->Buttons(3));  // the colour it already has
    EXPECT_FALSE(Palette()->Visible());
    EXPECT_EQ(changes, 0);

    combo->SetDroppedDown(true);
    uitest::Click(Palette()->Buttons(81));
    EXPECT_EQ(combo->ActiveColor(), clWindow) << "the system colour, not its current RGB";
    EXPECT_EQ(changes, 1);
    combo->SetActiveColor(clWindow);
    EXPECT_EQ(changes, 1) << "the same value again fires nothing";
}

TEST_F(ColorPicker, OtherColoursGoToTheCustomButton) {
    const TColor odd = TColor(RGB(1, 2, 3));
    combo->SetActiveColor(odd);
    combo->SetDroppedDown(true);
    EXPECT_EQ(DownButton(), 0);
    EXPECT_EQ(Palette()->Buttons(0)->SqareColor(), odd);

    uitest::ScriptDialogs({[](TCommonDialog* d) {
        static_cast<TColorDialog*>(d)->SetColor(TColor(RGB(10, 20, 30)));
        return true;
    }});
    uitest::Click(Palette()->OtherBtn);
    EXPECT_EQ(combo->ActiveColor(), TColor(RGB(10, 20, 30)));
    EXPECT_EQ(Palette()->Buttons(0)->SqareColor(), TColor(RGB(10, 20, 30)));
    EXPECT_FALSE(Palette()->Visible());

    combo->SetDroppedDown(true);
    uitest::ScriptDialogs({[](TCommonDialog*) { return false; }});
    uitest::Click(Palette()->OtherBtn);
    EXPECT_EQ(combo->ActiveColor(), TColor(RGB(10, 20, 30))) << "a cancelled dialog changes nothing";
    EXPECT_TRUE(Palette()->Visible());

    Palette()->FormDeactivate(Palette());
    EXPECT_FALSE(Palette()->Visible()) << "clicking elsewhere dismisses it";
    combo->SetDroppedDown(true);
    uitest::KeyStroke(Palette(), 27);
    EXPECT_FALSE(Palette()->Visible()) << "and so does Esc";
}

TEST_F(ColorPicker, NearTheScreensCornerThePaletteOpensAboveAndShiftsLeft) {
    form->SetBounds(Screen->Width() - 60, Screen->Height() - 60, 60, 60);
    combo->SetLeft(0);
    combo->SetDroppedDown(true);
    const TPoint below = combo->ClientToScreen(TPoint(0, combo->Height()));
    EXPECT_EQ(Palette()->Left(), Screen->Width() - Palette()->Width());
    EXPECT_EQ(Palette()->Top(), below.y - Palette()->Height() - combo->Height());
}

TEST(ColorPickerDpi, SizesFollowTheScreenAbove96) {
    const int ppi = Screen->PixelsPerInch();
    Screen->SetPixelsPerInch(144);
    auto* combo = CreateComponent<TColorPickCombo>(Application);
    EXPECT_EQ(combo->Height(), 33);
    EXPECT_EQ(combo->Width(), 59);
    EXPECT_EQ(combo->ItemHeight(), 24);
    combo->Free();
    Screen->SetPixelsPerInch(ppi);
    EXPECT_EQ(HxbDpiFixHeight(22), ppi <= 96 ? 22 : (22 * ppi + 48) / 96);
}

TEST(ColorPickerDpi, APaletteMadeAbove96ScalesItsButtonsWithTheRest) {
    if (ColorPickerForm) ColorPickerForm->Free();
    const int ppi = Screen->PixelsPerInch();
    Screen->SetPixelsPerInch(144);
    TForm* form = CreateComponent<TForm>(Application);
    CreateComponent<TColorPickCombo>(form);
    Screen->SetPixelsPerInch(ppi);
    ASSERT_NE(ColorPickerForm, nullptr);
    TColorPickerForm* palette = ColorPickerForm;
    // The custom colour's button shares its row with the button to the colour dialog.
    EXPECT_EQ(palette->Buttons(0)->Top(), palette->OtherBtn->Top());
    EXPECT_EQ(palette->Buttons(0)->Height(), palette->OtherBtn->Height());
    EXPECT_GT(palette->Buttons(1)->Width(), 20);
    EXPECT_LT(palette->Buttons(0)->Left(), palette->OtherBtn->Left());
    palette->Free();
    form->Free();
}

TEST_F(ColorPicker, ThePaletteFreedBeforeTheComboLeavesNoDanglingPicker) {
    Palette()->SetServing(combo);
    Palette()->Free();
    EXPECT_EQ(ColorPickerForm, nullptr);
    form->Free();  // the combo no longer reaches the freed palette
    form = nullptr;
    // A new combo makes a new palette.
    TForm* other = CreateComponent<TForm>(Application);
    CreateComponent<TColorPickCombo>(other);
    EXPECT_NE(ColorPickerForm, nullptr);
    other->Free();
}

}  // namespace
