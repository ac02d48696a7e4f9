// Window placement in the system's ten-integer form, centred positions, and scaling from the
// designed 96 pixels per inch.
#include "platform/core/AppRegistry.h"
#include "platform/ui/Application.h"
#include "platform/ui/Form.h"
#include "platform/ui/Screen.h"
#include "platform/ui/testing/GuiTest.h"

#include <gtest/gtest.h>

namespace {

struct PlacementFixture : ::testing::Test {
    void SetUp() override {
        form = CreateComponent<TForm>(Application);
        form->SetPosition(poDesigned);
        form->SetBounds(40, 30, 300, 200);
    }
    void TearDown() override {
        form->Hide();
        form->Free();
    }
    TForm* form = nullptr;
};

TEST_F(PlacementFixture, ReadingAndWritingBackMovesNothing) {
    TWindowPlacementData wp;
    ASSERT_TRUE(ApplicationServices().GetWindowPlacement(form, wp));
    EXPECT_EQ(wp.ShowCmd, 1);
    EXPECT_EQ((std::vector<int>{wp.NormalLeft, wp.NormalTop, wp.NormalRight, wp.NormalBottom}),
              (std::vector<int>{40, 30, 340, 230}));
    wp.ShowCmd = 0;  // as the settings saver does for a hidden form
    ASSERT_TRUE(ApplicationServices().SetWindowPlacement(form, wp));
    EXPECT_FALSE(form->Visible());
    EXPECT_EQ(form->BoundsRect(), Rect(40, 30, 340, 230));
}

TEST_F(PlacementFixture, APlacementMovesSizesAndSetsTheState) {
    TWindowPlacementData wp;
    wp.ShowCmd = 0;
    wp.MinX = wp.MinY = wp.MaxX = wp.MaxY = -1;
    wp.NormalLeft = 100;
    wp.NormalTop = 80;
    wp.NormalRight = 500;
    wp.NormalBottom = 380;
    ASSERT_TRUE(form->SetWindowPlacement(wp));
    EXPECT_EQ(form->BoundsRect(), Rect(100, 80, 500, 380));

    wp.ShowCmd = 3;  // shown maximised
    ASSERT_TRUE(form->SetWindowPlacement(wp));
    EXPECT_TRUE(form->Visible());
    EXPECT_EQ(form->WindowState(), wsMaximized);
    TWindowPlacementData back;
    form->GetWindowPlacement(back);
    EXPECT_EQ(back.ShowCmd, 3);
    EXPECT_EQ(back.NormalRight, 500) << "the normal rectangle survives the maximised state";
    form->SetWindowState(wsNormal);
}

TEST_F(PlacementFixture, APlaceKeptFromALargerScreenComesBackWholeOnTheMonitor) {
    SetMonitorSource([] { return std::vector<TMonitorInfo>{{Rect(0, 0, 1280, 720), Rect(0, 0, 1280, 690), true}}; });
    struct Case {
        TRect kept, placed;
    } cases[] = {
        {Rect(510, 100, 1410, 620), Rect(380, 100, 1280, 620)},   // centred on 1920 pixels
        {Rect(1700, 900, 2000, 1100), Rect(980, 490, 1280, 690)},  // wholly past the corner
        {Rect(-200, -50, 100, 150), Rect(0, 0, 300, 200)},
        {Rect(100, 80, 1500, 900), Rect(0, 0, 1400, 820)},         // larger: its top left on it
        {Rect(40, 30, 340, 230), Rect(40, 30, 340, 230)},          // whole: stays
    };
    for (const Case& c : cases) {
        TWindowPlacementData wp;
        wp.ShowCmd = 0;
        wp.MinX = wp.MinY = wp.MaxX = wp.MaxY = -1;
        wp.NormalLeft = c.kept.Left;
        wp.NormalTop = c.kept.Top;
        wp.NormalRight = c.kept.Right;
        wp.NormalBottom = c.kept.Bottom;
        ASSERT_TRUE(form->SetWindowPlacement(wp));
        EXPECT_EQ(form->BoundsRect(), c.placed) << c.kept.Left << "," << c.kept.Top;
    }
    SetMonitorSource(nullptr);
}

TEST_F(PlacementFixture, NoFormNoPlacement) {
    TComponent plain(nullptr);
    TWindowPlacementData wp;
    EXPECT_FALSE(ApplicationServices().GetWindowPlacement(&plain, wp));
    EXPECT_FALSE(ApplicationServices().IsForm(&plain));
    EXPECT_TRUE(ApplicationServices().IsForm(form));
}

TEST_F(PlacementFixture, CentredPositionsFollowTheClassLibrary) {
    form->SetPosition(poScreenCenter);
    form->Show();
    TMonitor* m = Screen->PrimaryMonitor();
    EXPECT_EQ(form->Left(), m->Left() + (m->Width() - 300) / 2);
    EXPECT_EQ(form->Top(), m->Top() + (m->Height() - 200) / 2);
    form->Hide();

    auto* owner = CreateComponent<TForm>(Application);
    owner->SetPosition(poDesigned);
    owner->SetBounds(0, 0, 200, 100);
    auto* dialog = CreateComponent<TForm>(owner);
    dialog->SetBounds(0, 0, 100, 60);
    dialog->SetPosition(poOwnerFormCenter);
    dialog->Show();
    EXPECT_EQ(dialog->BoundsRect(), Rect(50, 20, 150, 80));
    dialog->Hide();
    // Never left of or above the desktop.
    owner->SetBounds(Screen->DesktopLeft(), Screen->DesktopTop(), 50, 50);
    dialog->Show();
    EXPECT_EQ(dialog->Left(), Screen->DesktopLeft());
    EXPECT_EQ(dialog->Top(), Screen->DesktopTop());
    dialog->Hide();
    owner->Free();
}

class TDesignedForm : public TForm {
public:
    explicit TDesignedForm(TComponent* owner) : TForm(owner) {
        SetPosition(poDesigned);
        SetBorderStyle(bsNone);
        SetBounds(10, 20, 400, 300);
        Font()->SetHeight(-11);
        panel = new TWinControl(this);
        panel->SetParent(this);
        panel->SetBounds(8, 8, 100, 50);
        right = new TWinControl(this);
        right->SetParent(this);
        right->SetBounds(300, 8, 92, 20);
        right->SetAnchors(TAnchors{akTop, akRight});
    }
    TWinControl* panel;
    TWinControl* right;
};

TEST(Scaling, FormsScaleOnceFromNinetySixToTheScreen) {
    const int before = Screen->PixelsPerInch();
    Screen->SetPixelsPerInch(144);
    auto* f = CreateComponent<TDesignedForm>(Application);
    EXPECT_EQ(f->Left(), 10) << "the form keeps its place";
    EXPECT_EQ(f->ClientWidth(), 600);
    EXPECT_EQ(f->ClientHeight(), 450);
    EXPECT_EQ(f->panel->BoundsRect(), Rect(12, 12, 162, 87));
    EXPECT_EQ(f->Font()->Height(), -17);
    EXPECT_EQ(f->panel->Font()->Height(), -17) << "children follow the form's font";
    EXPECT_EQ(f->right->BoundsRect(), Rect(450, 12, 588, 42)) << "anchored: scaled once, not moved again";
    EXPECT_EQ(f->PixelsPerInch(), 144);
    f->SetClientWidth(700);
    EXPECT_EQ(f->right->Left(), 550) << "the anchor rules were scaled too";
    f->Free();

    Screen->SetPixelsPerInch(96);
    auto* same = CreateComponent<TDesignedForm>(Application);
    EXPECT_EQ(same->panel->BoundsRect(), Rect(8, 8, 108, 58));
    same->Free();
    Screen->SetPixelsPerInch(before);
}

}  // namespace
