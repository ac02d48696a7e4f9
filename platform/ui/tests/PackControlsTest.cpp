// The component pack's controls that the options dialog is made of: each property through
// the reflection as the settings savers reach it, the number edit's text and range, the
// check group box enabling what it holds, the labelled combo box's label, and the combo
// box that forces the case of its text.
#include "platform/core/StrUtils.h"
#include "platform/core/TypInfo.h"
#include "platform/ui/AcCheckBox.h"
#include "platform/ui/AcCheckGroupBox.h"
#include "platform/ui/AcComboBox.h"
#include "platform/ui/AcEdit.h"
#include "platform/ui/AcLabel.h"
#include "platform/ui/AcLabeledComboBox.h"
#include "platform/ui/AcNumberEdit.h"
#include "platform/ui/Application.h"
#include "platform/ui/BMSpinEdit.h"
#include "platform/ui/Form.h"
#include "platform/ui/testing/GuiTest.h"

#include <QtTest/QTest>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

struct PackControls : ::testing::Test {
    void SetUp() override { form = CreateComponent<TForm>(Application); }
    void TearDown() override { form->Free(); }
    template <class T>
    T* Make() {
        auto* c = CreateComponent<T>(form);
        c->SetParent(form);
        return c;
    }
    TForm* form = nullptr;
};

// One published property: the value set through the reflection and what reading it back
// gives as the settings store's text.
struct PropertyCase {
    const char* property;
    Variant set;
    const char* readBack;
};

struct ControlCase {
    const char* name;
    std::function<TControl*(TForm*)> make;
    std::vector<PropertyCase> properties;
};

template <class T>
std::function<TControl*(TForm*)> Maker() {
    return [](TForm* f) {
        auto* c = CreateComponent<T>(f);
        c->SetParent(f);
        return c;
    };
}

TEST_F(PackControls, EveryPropertyGoesThroughTheReflection) {
    TStringList items;
    items.SetText("one\ntwo\nthree");
    const ControlCase cases[] = {
        {"TacNumberEdit",
         [](TForm* f) {
             auto* e = CreateComponent<TacNumberEdit>(f);
             e->SetParent(f);
             e->SetMinValue(0);
             e->SetMaxValue(500);
             return e;
         },
         {{"Value", Variant(42), "42"}, {"Text", Variant(AnsiString("77")), "77"}, {"Value", Variant(900), "500"}}},
        {"TacLabeledComboBox",
         [&items](TForm* f) {
             auto* c = CreateComponent<TacLabeledComboBox>(f);
             c->SetParent(f);
             c->Items()->Assign(&items);
             return c;
         },
         {{"ItemIndex", Variant(2), "2"}, {"Text", Variant(AnsiString("two")), "two"}}},
        {"TacCheckGroupBox", Maker<TacCheckGroupBox>(),
         {{"Checked", Variant(false), "False"}, {"Checked", Variant(true), "True"}}},
        {"TacEdit", Maker<TacEdit>(), {{"Text", Variant(AnsiString("smtp.example.org")), "smtp.example.org"}}},
        {"TacCheckBox", Maker<TacCheckBox>(), {{"Checked", Variant(true), "True"}}},
        {"TacLabel", Maker<TacLabel>(), {{"Caption", Variant(AnsiString("Min Size:")), "Min Size:"}}},
        {"TBMSpinEdit",
         [](TForm* f) {
             auto* e = CreateComponent<TBMSpinEdit>(f);
             e->SetParent(f);
             e->SetMinValue(1);
             e->SetMaxValue(50);
             return e;
         },
         {{"Value", Variant(15.5), "15.5"}, {"Value", Variant(0.25), "1"}}},
        {"TacComboBox", Maker<TacComboBox>(),
         {{"CharCase", Variant(AnsiString("ecLowerCase")), "ecLowerCase"}, {"Text", Variant(AnsiString("Mixed")), "mixed"}}},
    };
    for (const ControlCase& c : cases) {
        SCOPED_TRACE(c.name);
        TControl* control = c.make(form);
        EXPECT_EQ(AnsiString(control->ClassInfo()->Name), c.name);
        for (const PropertyCase& p : c.properties) {
            SCOPED_TRACE(p.property);
            SetPropValue(control, p.property, p.set);
            EXPECT_EQ(GetPropValue(control, p.property).AsString(), p.readBack);
        }
    }
}

TEST_F(PackControls, TheNumberEditsTextIsItsValue) {
    auto* e = Make<TacNumberEdit>();
    e->SetMinValue(-10);
    e->SetMaxValue(2000);
    struct {
        const char* text;
        int value;
        const char* shown;
    } const cases[] = {
        {"1000", 1000, "1000"}, {" 250 ", 250, "250"},  {"-7", -7, "-7"},
        {"abc", -7, "-7"},      {"12x", -7, "-7"},      {"", -7, "-7"},
        {"99999", 2000, "2000"}, {"-50", -10, "-10"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        e->SetText(c.text);
        EXPECT_EQ(e->Value(), c.value);
        EXPECT_EQ(e->Text(), c.shown);
    }
    e->SetValue(31);
    EXPECT_EQ(e->Text(), "31") << "the text follows a value set by the program";
}

// A number box made, given a range and a value while its form is hidden shows its value
// once the form shows, and again after a range change while shown.
TEST_F(PackControls, TheNumberEditShowsItsValueOnceShown) {
    struct Case {
        const char* what;
        std::function<void(TacNumberEdit*)> set;
        const char* shown;
    };
    const Case cases[] = {
        {"nothing set", [](TacNumberEdit*) {}, "0"},
        {"a range that holds the value", [](TacNumberEdit* e) { e->SetMinValue(-5), e->SetMaxValue(5); }, "0"},
        {"a range above the value", [](TacNumberEdit* e) { e->SetMinValue(5), e->SetMaxValue(10); }, "5"},
        {"a value, then its range", [](TacNumberEdit* e) { e->SetValue(70), e->SetMaxValue(100); }, "70"},
    };
    std::vector<std::pair<const Case*, TacNumberEdit*>> boxes;
    for (const Case& c : cases) {
        boxes.emplace_back(&c, Make<TacNumberEdit>());
        c.set(boxes.back().second);
    }
    form->Show();
    for (auto [c, e] : boxes) {
        SCOPED_TRACE(c->what);
        EXPECT_EQ(e->Widget()->findChild<QLineEdit*>()->text().toStdString(), c->shown);
        EXPECT_EQ(e->Text(), c->shown);
    }
    TacNumberEdit* shown = boxes.back().second;
    shown->SetMinValue(80);
    EXPECT_EQ(shown->Widget()->findChild<QLineEdit*>()->text().toStdString(), "80");
    form->Hide();
}

// Unchecking disables the controls inside, also ones put in later; checking enables them
// again; the user's click on the caption does the same and fires OnClick.
TEST_F(PackControls, TheCheckGroupBoxEnablesWhatItHolds) {
    auto* group = Make<TacCheckGroupBox>();
    group->SetCaption("Enable Scanner Features");
    auto* inside = CreateComponent<TacEdit>(form);
    inside->SetParent(group);
    auto* outside = Make<TacEdit>();
    int clicks = 0;
    group->OnClick = TNotifyEvent::FromFunction([&](TObject*) { ++clicks; });

    EXPECT_TRUE(group->Checked());
    EXPECT_TRUE(inside->Enabled());
    group->SetChecked(false);
    EXPECT_FALSE(inside->Enabled());
    EXPECT_TRUE(outside->Enabled());
    auto* later = CreateComponent<TacCheckBox>(form);
    later->SetParent(group);
    EXPECT_FALSE(later->Enabled()) << "a control put into an unchecked group";
    group->SetChecked(true);
    EXPECT_TRUE(inside->Enabled());
    EXPECT_TRUE(later->Enabled());
    EXPECT_EQ(clicks, 2);

    form->Show();
    auto* box = group->Widget()->findChild<QCheckBox*>();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->text(), "Enable Scanner Features");
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
    EXPECT_FALSE(group->Checked());
    EXPECT_FALSE(inside->Enabled());
    EXPECT_EQ(clicks, 3);
}

TEST_F(PackControls, TheLabelStaysBesideItsComboBox) {
    auto* box = Make<TacLabeledComboBox>();
    TLabel* label = box->EditLabel();
    ASSERT_TRUE(label);
    EXPECT_EQ(label->Parent(), form);
    box->SetLabelPosition(lpLeft);
    label->SetCaption("Inactive Memory Use: ");
    box->SetBounds(200, 40, 150, 21);
    EXPECT_EQ(label->Left() + label->Width() + box->LabelSpacing(), 200);
    label->SetCaption("A much longer label than before: ");
    EXPECT_EQ(label->Left() + label->Width() + box->LabelSpacing(), 200) << "a new caption keeps its right edge";
    box->SetLabelPosition(lpAbove);
    EXPECT_EQ(label->Left(), 200);
    EXPECT_EQ(label->Top() + label->Height() + box->LabelSpacing(), 40);
    box->SetVisible(false);
    EXPECT_FALSE(label->Visible());
    box->SetEnabled(false);
    EXPECT_FALSE(label->Enabled());
    label->Free();
    EXPECT_EQ(box->EditLabel(), nullptr);
    box->SetBounds(10, 10, 100, 21);  // no label to move any more
}

TEST_F(PackControls, TheComboBoxForcesTheCaseOfItsText) {
    auto* box = Make<TacComboBox>();
    box->SetText("Keep Me");
    EXPECT_EQ(box->Text(), "Keep Me") << "ecNormal leaves the text";
    box->SetCharCase(ecLowerCase);
    EXPECT_EQ(box->Text(), "keep me") << "switching turns the current text";
    std::vector<AnsiString> reported;
    box->OnChange = TNotifyEvent::FromFunction([&](TObject*) { reported.push_back(box->Text()); });
    form->Show();
    box->SetText("");
    box->SetFocus();
    uitest::TypeText(box, "AbC");
    EXPECT_EQ(box->Text(), "abc");
    ASSERT_FALSE(reported.empty());
    for (const AnsiString& t : reported) EXPECT_EQ(t, LowerCase(t)) << "OnChange sees only the cased text";
    EXPECT_EQ(static_cast<QComboBox*>(box->Widget())->currentText(), "abc");
    box->SetCharCase(ecUpperCase);
    EXPECT_EQ(box->Text(), "ABC");
}

}  // namespace
