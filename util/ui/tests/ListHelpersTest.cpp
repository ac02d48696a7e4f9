// Combo boxes filled from option texts and chosen by text; check lists as texts and back.
#include "platform/core/Strings.h"
#include "platform/ui/Application.h"
#include "platform/ui/CheckListBox.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Form.h"
#include "platform/ui/MenuItem.h"
#include "platform/ui/testing/GuiTest.h"
#include "util/ui/Hxutils_mini_ui.h"

#include <gtest/gtest.h>

namespace {

class ListHelpers : public ::testing::Test {
protected:
    void SetUp() override {
        form = CreateComponent<TForm>(Application);
        combo = CreateComponent<TComboBox>(form);
        combo->SetParent(form);
        checks = CreateComponent<TCheckListBox>(form);
        checks->SetParent(form);
    }
    void TearDown() override { form->Free(); }
    std::vector<AnsiString> Items() const {
        std::vector<AnsiString> v;
        for (int i = 0; i < combo->Items()->Count(); ++i) v.push_back(combo->Items()->Strings(i));
        return v;
    }
    TForm* form = nullptr;
    TComboBox* combo = nullptr;
    TCheckListBox* checks = nullptr;
};

TEST_F(ListHelpers, ComboSelectByTextFallsBackToTheDefault) {
    for (const char* s : {"Small", "Medium", "Large"}) combo->Items()->Add(s);
    struct Case {
        const char* text;
        int defaultIndex, before, expected;
    } cases[] = {
        {"medium", 0, -1, 1},  // whole text, any case
        {"Huge", 0, 2, 0},     // not there: the default
        {"", 2, 0, 2},         // empty: the default
        {"Huge", -1, 1, -1},   // -1 clears the selection
        {"Huge", 3, 1, 1},     // a default past the items changes nothing
        {"Med", 0, 2, 0},      // no partial matches
    };
    for (const Case& c : cases) {
        combo->SetItemIndex(c.before);
        Hxb_ComboSelectByText(combo, c.text, c.defaultIndex);
        EXPECT_EQ(combo->ItemIndex(), c.expected) << c.text;
        EXPECT_EQ(combo->Style(), csDropDownList);
    }
}

TEST_F(ListHelpers, FillListFromLinesSkipsCommentsAndKeepsTheChoice) {
    const AnsiString lines = "640x480\r\n\n// presets\n  800x600  \n/1280x1024\n1024x768";
    Hxb_FillListFromLines(combo, lines, "");
    EXPECT_EQ(Items(), (std::vector<AnsiString>{"640x480", "800x600", "1024x768"}));
    EXPECT_EQ(combo->ItemIndex(), 0) << "nothing was chosen: the first";

    combo->SetStyle(csDropDownList);
    combo->SetItemIndex(1);
    Hxb_FillListFromLines(combo, "1024x768\n800x600", "");
    EXPECT_EQ(combo->ItemIndex(), 1) << "800x600 stays chosen";
    EXPECT_EQ(combo->Text(), "800x600");

    Hxb_FillListFromLines(combo, "1024x768\n800x600", "Size ");
    EXPECT_EQ(Items(), (std::vector<AnsiString>{"Size 1024x768", "Size 800x600"}));
    EXPECT_EQ(combo->ItemIndex(), 0) << "the chosen text is gone: the first";

    Hxb_FillListFromLines(combo, "\n/only a comment\n", "");
    EXPECT_TRUE(Items().empty());
    EXPECT_EQ(combo->ItemIndex(), -1);
}

TEST_F(ListHelpers, CheckListsRoundTripThroughTheirText) {
    for (const char* s : {"Blur - soft", "Glow", "Sharpen-more", "Emboss"}) checks->Items()->Add(s);
    for (int i = 0; i < 4; ++i) checks->SetChecked(i, true);
    EXPECT_EQ(Hxb_CheckListToText(checks), "");
    checks->SetChecked(0, false);
    checks->SetChecked(1, false);
    EXPECT_EQ(Hxb_CheckListToText(checks), "'Blur'|'Glow'");
    checks->SetChecked(2, false);
    EXPECT_EQ(Hxb_CheckListToText(checks), "'Blur'|'Glow'|'Sharpen'");

    Hxb_CheckListFromText(checks, "'Blur'|'Glow'");
    EXPECT_EQ((std::vector<bool>{checks->Checked(0), checks->Checked(1), checks->Checked(2), checks->Checked(3)}),
              (std::vector<bool>{false, false, true, true}));
    Hxb_CheckListFromText(checks, "'blur'|'Emboss'");  // keys compare exactly
    EXPECT_EQ((std::vector<bool>{checks->Checked(0), checks->Checked(1), checks->Checked(2), checks->Checked(3)}),
              (std::vector<bool>{true, true, true, false}));
    Hxb_CheckListFromText(checks, "");
    EXPECT_EQ(Hxb_CheckListToText(checks), "");
}

TEST(MenuHelpers, FindByExactCaptionAndTheFirstCheckedChild) {
    TMenuItem root(nullptr);
    EXPECT_EQ(Hxb_FindCheckedMenuItem(&root), nullptr);
    std::vector<TMenuItem*> items;
    for (const char* caption : {"&File", "Edit", "View", "Tools"}) {
        auto* item = new TMenuItem(&root);
        item->SetCaption(caption);
        root.Add(item);
        items.push_back(item);
    }
    items[2]->SetChecked(true);
    items[3]->SetChecked(true);
    EXPECT_EQ(Hxb_FindMenuItemByCaption(&root, "Edit"), items[1]);
    EXPECT_EQ(Hxb_FindMenuItemByCaption(&root, "edit"), nullptr) << "exactly, case included";
    EXPECT_EQ(Hxb_FindMenuItemByCaption(&root, "File"), nullptr) << "exactly, \"&\" included";
    EXPECT_EQ(Hxb_FindMenuItemByCaption(&root, "&File"), items[0]);
    EXPECT_EQ(Hxb_FindCheckedMenuItem(&root), items[2]);
}

TEST(MenuHelpers, DeviceMenusAreRadioItemsTaggedWithTheirIndex) {
    TMenuItem root(nullptr);
    auto* old = new TMenuItem(&root);
    old->SetCaption("Old camera");
    root.Add(old);
    std::vector<int> clicked;
    const TNotifyEvent onClick = TNotifyEvent::FromFunction([&](TObject* sender) {
        clicked.push_back(static_cast<TMenuItem*>(sender)->Tag());
    });
    TStringList names;
    names.Add("Camera A");
    names.Add("Camera B");
    Hxb_FillDeviceMenu(&root, &names, onClick);
    ASSERT_EQ(root.Count(), 2) << "the old children are gone";
    for (int i = 0; i < 2; ++i) {
        TMenuItem* item = root.Items(i);
        EXPECT_EQ(item->Caption(), names.Strings(i));
        EXPECT_EQ(item->Tag(), i);
        EXPECT_FALSE(item->Checked());
        EXPECT_TRUE(item->AutoCheck());
        EXPECT_TRUE(item->RadioItem());
        EXPECT_EQ(item->Owner(), &root);
    }
    root.Items(1)->Click();
    EXPECT_EQ(clicked, std::vector<int>{1});
    EXPECT_TRUE(root.Items(1)->Checked());

    names.Clear();
    Hxb_FillDeviceMenu(&root, &names, onClick);
    ASSERT_EQ(root.Count(), 1);
    TMenuItem* none = root.Items(0);
    EXPECT_EQ(none->Caption(), "No device found.");
    EXPECT_EQ(none->Tag(), -1);
    EXPECT_FALSE(none->AutoCheck());
    EXPECT_FALSE(none->RadioItem());
    none->Click();
    EXPECT_EQ(clicked.size(), 1u) << "no handler";
}

}  // namespace
