// The class library's align algorithm: top, bottom, left, right and client bands in that
// order, each band sorted by position; anchored controls keep their distances to the
// parent's edges; constraints limit what an aligned control takes.
#include "platform/ui/Application.h"
#include "platform/ui/CustomControl.h"
#include "platform/ui/CustomEdit.h"
#include "platform/ui/Form.h"
#include "platform/ui/SizeConstraints.h"
#include "platform/ui/testing/GuiTest.h"

#include <gtest/gtest.h>

namespace {

struct AlignFixture : ::testing::Test {
    void SetUp() override {
        form = CreateComponent<TForm>(Application);
        form->SetBorderStyle(bsNone);
        host = new TWinControl(form);
        host->SetParent(form);
        host->SetBounds(0, 0, 300, 200);
    }
    void TearDown() override { form->Free(); }
    TControl* Add(int l, int t, int w, int h, TAlign align) {
        auto* c = new TWinControl(form);
        c->SetBounds(l, t, w, h);
        c->SetParent(host);
        c->SetAlign(align);
        return c;
    }
    TForm* form = nullptr;
    TWinControl* host = nullptr;
};

TEST_F(AlignFixture, BandsFillTheClientAreaInTheirOrder) {
    TControl* client = Add(0, 0, 10, 10, alClient);
    TControl* left = Add(0, 0, 40, 10, alLeft);
    TControl* bottom = Add(0, 0, 10, 30, alBottom);
    TControl* top = Add(0, 0, 10, 20, alTop);
    TControl* right = Add(0, 0, 50, 10, alRight);
    EXPECT_EQ(top->BoundsRect(), Rect(0, 0, 300, 20));
    EXPECT_EQ(bottom->BoundsRect(), Rect(0, 170, 300, 200));
    EXPECT_EQ(left->BoundsRect(), Rect(0, 20, 40, 170));
    EXPECT_EQ(right->BoundsRect(), Rect(250, 20, 300, 170));
    EXPECT_EQ(client->BoundsRect(), Rect(40, 20, 250, 170));

    host->SetBounds(0, 0, 400, 300);  // the parent grows: everything follows
    EXPECT_EQ(bottom->BoundsRect(), Rect(0, 270, 400, 300));
    EXPECT_EQ(client->BoundsRect(), Rect(40, 20, 350, 270));
}

TEST_F(AlignFixture, ControlsOfOneBandStackByPositionAndInvisibleOnesTakeNoRoom) {
    TControl* a = Add(0, 0, 10, 10, alTop);
    TControl* b = Add(0, -5, 10, 20, alTop);  // placed above a: goes first
    EXPECT_EQ(b->BoundsRect(), Rect(0, 0, 300, 20));
    EXPECT_EQ(a->BoundsRect(), Rect(0, 20, 300, 30));
    b->Hide();
    EXPECT_EQ(a->Top(), 0);
    b->Show();
    EXPECT_EQ(a->Top(), 20);
    // A control given a new height keeps its place in the band.
    b->SetHeight(40);
    EXPECT_EQ(a->Top(), 40);
}

TEST_F(AlignFixture, AnchoredControlsKeepTheirDistances) {
    TControl* right = Add(250, 10, 40, 20, alNone);
    right->SetAnchors(TAnchors{akRight, akTop});
    TControl* stretch = Add(10, 50, 280, 20, alNone);
    stretch->SetAnchors(TAnchors{akLeft, akRight, akTop});
    TControl* corner = Add(200, 150, 90, 40, alNone);
    corner->SetAnchors(TAnchors{akRight, akBottom});
    TControl* centred = Add(100, 100, 100, 20, alNone);
    centred->SetAnchors(TAnchors{});

    host->SetBounds(0, 0, 500, 300);
    EXPECT_EQ(right->BoundsRect(), Rect(450, 10, 490, 30));
    EXPECT_EQ(stretch->BoundsRect(), Rect(10, 50, 490, 70));
    EXPECT_EQ(corner->BoundsRect(), Rect(400, 250, 490, 290));
    EXPECT_EQ(centred->Left(), 150 * 500 / 300 - 50) << "the centre keeps its proportion";

    host->SetBounds(0, 0, 300, 200);  // and back
    EXPECT_EQ(corner->BoundsRect(), Rect(200, 150, 290, 190));
}

TEST_F(AlignFixture, ConstraintsLimitAlignedControls) {
    TControl* left = Add(0, 0, 200, 10, alLeft);
    left->Constraints()->SetMaxWidth(80);
    TControl* client = Add(0, 0, 10, 10, alClient);
    client->Constraints()->SetMaxHeight(50);
    EXPECT_EQ(left->BoundsRect(), Rect(0, 0, 80, 200));
    EXPECT_EQ(client->BoundsRect(), Rect(80, 0, 300, 50));
}

TEST_F(AlignFixture, DisableAlignDefersTheLayout) {
    host->DisableAlign();
    TControl* top = Add(0, 100, 10, 20, alTop);
    EXPECT_EQ(top->Top(), 100);
    host->EnableAlign();
    EXPECT_EQ(top->BoundsRect(), Rect(0, 0, 300, 20));
}

TEST_F(AlignFixture, AControlCanHoldChildControls) {
    // The button inside an edit: a windowed control parented to the edit, aligned right.
    auto* edit = new TCustomEdit(form);
    edit->SetParent(host);
    edit->SetBounds(10, 10, 200, 24);
    auto* button = new TCustomControl(form);
    button->SetBounds(0, 0, 20, 10);
    button->SetParent(edit);
    button->SetAlign(alRight);
    EXPECT_EQ(edit->ControlCount(), 1);
    EXPECT_EQ(button->BoundsRect(), Rect(180, 0, 200, 24));
    EXPECT_EQ(button->ClientOrigin(), Point(edit->ClientOrigin().x + 180, edit->ClientOrigin().y));
    edit->SetWidth(300);
    EXPECT_EQ(button->Left(), 280);
}

}  // namespace
