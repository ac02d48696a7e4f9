// Buttons, check boxes and radio buttons fire OnClick as the class library does: once per
// click of the user, and for check marks set by the program too; buttons end modal forms
// with their ModalResult and answer Enter and Esc as default and cancel buttons.
#include "platform/ui/Application.h"
#include "platform/ui/BitBtn.h"
#include "platform/ui/Button.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/Edit.h"
#include "platform/ui/RadioButton.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/SpeedButton.h"
#include "platform/ui/testing/GuiTest.h"

#include <QtWidgets/QRadioButton>

#include <gtest/gtest.h>

namespace {

struct ButtonsFixture : ::testing::Test {
    void SetUp() override {
        form = CreateComponent<TForm>(Application);
        form->SetPosition(poDesigned);
        form->SetBounds(50, 50, 320, 200);
    }
    void TearDown() override {
        form->Hide();
        form->Free();
    }
    template <class T>
    T* Make(int left, int top) {
        T* c = new T(form);
        c->SetParent(form);
        c->SetLeft(left);
        c->SetTop(top);
        return c;
    }
    TNotifyEvent Count(int& n) {
        return TNotifyEvent::FromFunction([&n](TObject*) { ++n; });
    }
    TForm* form = nullptr;
};

TEST_F(ButtonsFixture, ButtonsEndAModalFormWithTheirResult) {
    auto* ok = Make<TButton>(10, 10);
    ok->SetModalResult(mrOk);
    int clicks = 0;
    ok->OnClick = Count(clicks);
    EXPECT_EQ(uitest::ShowModalAndDo(form, [&](TCustomForm*) { uitest::Click(ok); }), mrOk);
    EXPECT_EQ(clicks, 1) << "one click, not one from the widget and one from the mouse";
}

TEST_F(ButtonsFixture, EnterGoesToTheFocusedButtonElseTheDefaultOneAndEscToCancel) {
    auto* edit = Make<TEdit>(10, 10);
    auto* ok = Make<TBitBtn>(10, 40);
    ok->SetKind(bkOK);
    auto* cancel = Make<TBitBtn>(100, 40);
    cancel->SetKind(bkCancel);
    auto* other = Make<TButton>(190, 40);
    other->SetModalResult(mrRetry);

    EXPECT_EQ(uitest::ShowModalAndDo(form, [&](TCustomForm*) {
                  edit->SetFocus();
                  uitest::KeyStroke(edit, 0x0D);
              }),
              mrOk);
    EXPECT_EQ(uitest::ShowModalAndDo(form, [&](TCustomForm*) {
                  edit->SetFocus();
                  uitest::KeyStroke(edit, 0x1B);
              }),
              mrCancel);
    EXPECT_EQ(uitest::ShowModalAndDo(form, [&](TCustomForm*) {
                  other->SetFocus();
                  uitest::KeyStroke(other, 0x0D);
              }),
              mrRetry)
        << "a focused button takes Enter from the default one";
}

TEST_F(ButtonsFixture, ACloseKindButtonClosesItsForm) {
    auto* close = Make<TBitBtn>(10, 10);
    close->SetKind(bkClose);
    EXPECT_EQ(close->Caption(), "&Close");
    form->Show();
    close->Click();
    EXPECT_FALSE(form->Visible());
}

TEST_F(ButtonsFixture, CheckBoxesClickOnEveryChangeOfState) {
    auto* box = Make<TCheckBox>(10, 10);
    int clicks = 0;
    box->OnClick = Count(clicks);
    form->Show();
    box->SetChecked(true);
    EXPECT_EQ(clicks, 1) << "a change from the program clicks too";
    box->SetChecked(true);
    EXPECT_EQ(clicks, 1) << "no change, no click";
    uitest::Click(box, 6, 8);  // on the box itself
    EXPECT_FALSE(box->Checked());
    EXPECT_EQ(clicks, 2);

    box->SetAllowGrayed(true);
    std::vector<TCheckBoxState> seen;
    for (int i = 0; i < 3; ++i) {
        uitest::Click(box, 6, 8);
        seen.push_back(box->State());
    }
    EXPECT_EQ(seen, (std::vector<TCheckBoxState>{cbChecked, cbGrayed, cbUnchecked}));
    EXPECT_EQ(clicks, 5);
}

TEST_F(ButtonsFixture, RadioButtonsOfOneParentCheckOneAtATime) {
    auto* a = Make<TRadioButton>(10, 10);
    auto* b = Make<TRadioButton>(10, 30);
    int clicksA = 0, clicksB = 0;
    a->OnClick = Count(clicksA);
    b->OnClick = Count(clicksB);
    form->Show();
    a->SetChecked(true);
    uitest::Click(b, 6, 8);
    EXPECT_TRUE(b->Checked());
    EXPECT_FALSE(a->Checked());
    EXPECT_FALSE(static_cast<QRadioButton*>(a->Widget())->isChecked());
    uitest::Click(b, 6, 8);
    EXPECT_TRUE(b->Checked()) << "a click does not uncheck a radio button";
    EXPECT_EQ(clicksA, 1);
    EXPECT_EQ(clicksB, 1);
}

TEST_F(ButtonsFixture, RadioGroupsClickWhenTheirIndexChanges) {
    auto* group = Make<TRadioGroup>(10, 10);
    group->SetBounds(10, 10, 200, 100);
    group->Items()->SetText("Show Main Form\r\nStay Minimized\r\nPopUp Choice Dialog\r\n");
    int clicks = 0;
    group->OnClick = Count(clicks);
    form->Show();
    group->SetItemIndex(2);
    EXPECT_EQ(clicks, 1) << "the program's choice clicks, as the class library's group does";
    group->SetItemIndex(-1);
    EXPECT_EQ(clicks, 1) << "no button checked: no click";
    const auto buttons = group->Widget()->findChildren<QRadioButton*>();
    ASSERT_EQ(buttons.size(), 3);
    uitest::ProcessEvents();
    buttons[1]->click();
    EXPECT_EQ(group->ItemIndex(), 1);
    EXPECT_EQ(clicks, 2);
    // The buttons fill the group below its caption, one row each.
    EXPECT_LT(buttons[0]->y(), buttons[1]->y());
    EXPECT_GE(buttons[0]->y(), 10);
    group->SetColumns(3);
    EXPECT_EQ(buttons[0]->y(), buttons[2]->y());
    EXPECT_LT(buttons[0]->x(), buttons[2]->x());
}

TEST_F(ButtonsFixture, SpeedButtonsOfAGroupStayDownOneAtATime) {
    auto* a = Make<TSpeedButton>(10, 10);
    auto* b = Make<TSpeedButton>(40, 10);
    for (TSpeedButton* s : {a, b}) s->SetGroupIndex(1);
    std::vector<std::string> log;
    for (TSpeedButton* s : {a, b})
        s->OnClick = TNotifyEvent::FromFunction([&log, s, a](TObject*) {
            log.push_back(std::string(s == a ? "a" : "b") + (s->Down() ? " down" : " up"));
        });
    form->Show();
    uitest::Click(a);
    uitest::Click(b);
    uitest::Click(b);
    EXPECT_EQ(log, (std::vector<std::string>{"a down", "b down", "b down"}))
        << "the mark moves before OnClick; without AllowAllUp the down button stays down";
    EXPECT_FALSE(a->Down());
    a->SetAllowAllUp(true);
    EXPECT_TRUE(b->AllowAllUp()) << "the group shares AllowAllUp";
    uitest::Click(b);
    EXPECT_FALSE(b->Down());
    a->Click();
    EXPECT_FALSE(a->Down()) << "a click from code only fires the event";

    auto* plain = Make<TSpeedButton>(80, 10);
    plain->SetDown(true);
    EXPECT_FALSE(plain->Down()) << "a button outside any group never stays down";
}

}  // namespace
