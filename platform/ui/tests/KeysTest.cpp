// Keys reach program code as virtual-key codes through one table; the form previews keys
// when KeyPreview is on, and a handler that sets the key to 0 consumes it. Shortcuts have
// the class library's form and texts.
#include "platform/desktop/VirtualKeys.h"
#include "platform/ui/Application.h"
#include "platform/ui/CustomEdit.h"
#include "platform/ui/Form.h"
#include "platform/ui/KeyMap.h"
#include "platform/ui/ShortCuts.h"
#include "platform/ui/testing/GuiTest.h"

#include <QtCore/Qt>
#include <QtWidgets/QLineEdit>

#include <gtest/gtest.h>

using namespace desktop;

namespace {

TEST(KeyTable, QtKeysGiveVirtualKeys) {
    struct Case {
        int qtKey;
        bool keypad;
        Word vk;
    };
    const Case cases[] = {
        {Qt::Key_A, false, 'A'},          {Qt::Key_Z, false, 'Z'},          {Qt::Key_5, false, '5'},
        {Qt::Key_1, true, 0x61},          {Qt::Key_0, true, VK_NUMPAD0},    {Qt::Key_Asterisk, true, VK_MULTIPLY},
        {Qt::Key_Plus, true, VK_ADD},     {Qt::Key_Period, true, VK_DECIMAL}, {Qt::Key_Enter, true, VK_RETURN},
        {Qt::Key_Home, true, VK_HOME},    {Qt::Key_F1, false, VK_F1},       {Qt::Key_F12, false, 0x7B},
        {Qt::Key_Escape, false, VK_ESCAPE}, {Qt::Key_Return, false, VK_RETURN}, {Qt::Key_PageUp, false, VK_PRIOR},
        {Qt::Key_PageDown, false, VK_NEXT}, {Qt::Key_Left, false, VK_LEFT}, {Qt::Key_Print, false, VK_SNAPSHOT},
        {Qt::Key_Shift, false, VK_SHIFT}, {Qt::Key_Control, false, VK_CONTROL}, {Qt::Key_Alt, false, VK_MENU},
        {Qt::Key_Backtab, false, VK_TAB}, {Qt::Key_Exclam, false, '1'},    {Qt::Key_Colon, false, VK_OEM_1},
        {Qt::Key_Minus, false, VK_OEM_MINUS}, {Qt::Key_Backslash, false, VK_OEM_5}, {0x0431, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.qtKey);
        EXPECT_EQ(VirtualKeyFromQtKey(c.qtKey, c.keypad), c.vk);
    }
    // A letter of another layout goes by its key's place: key code 54 is C on a US keyboard.
    EXPECT_EQ(VirtualKeyFromQtKey(0x0441, false, 54), 'C');
}

TEST(KeyTable, VirtualKeysGoBackToQtKeys) {
    for (Word vk : {Word('A'), Word('7'), Word(VK_NUMPAD0 + 3), Word(VK_F1 + 4), Word(VK_RETURN), Word(VK_ESCAPE),
                    Word(VK_OEM_PERIOD), Word(VK_SNAPSHOT), Word(VK_DIVIDE)}) {
        SCOPED_TRACE(vk);
        bool keypad = false;
        const int qtKey = QtKeyFromVirtualKey(vk, &keypad);
        EXPECT_EQ(VirtualKeyFromQtKey(qtKey, keypad), vk);
    }
}

TEST(ShortCuts, TextsAreTheClassLibrarys) {
    struct Case {
        TShortCut sc;
        const char* text;
    };
    const Case cases[] = {
        {TShortCut('A' | scCtrl | scShift), "Shift+Ctrl+A"}, {TShortCut(VK_F1 + 4), "F5"},
        {TShortCut(VK_NEXT | scAlt), "Alt+PgDn"},            {TShortCut(VK_DELETE | scCtrl), "Ctrl+Del"},
        {TShortCut(VK_SNAPSHOT), "Prnt Scrn"},               {TShortCut(VK_NUMPAD0 + 1), "1"},
        {TShortCut(VK_RETURN), "Enter"},                     {TShortCut(VK_OEM_PLUS | scCtrl), "Ctrl+="},
        {0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ShortCutToText(c.sc), c.text);
        if (c.sc != TShortCut(VK_NUMPAD0 + 1)) {  // keypad digits read back as the digit keys
            EXPECT_EQ(TextToShortCut(c.text), c.sc);
        }
    }
    EXPECT_EQ(TextToShortCut("ctrl+shift+a"), TShortCut('A' | scCtrl | scShift)) << "any order and case";
    EXPECT_EQ(TextToShortCut("^S"), TShortCut('S' | scCtrl));
    EXPECT_EQ(TextToShortCut("Ctrl+"), 0);
    EXPECT_EQ(TextToShortCut("Hyper+Q"), 0);
    EXPECT_EQ(ShortCut(VK_F1, TShiftState{ssAlt, ssLeft}), TShortCut(VK_F1 | scAlt));
    Word key = 0;
    TShiftState shift;
    ShortCutToKey(TShortCut('Q' | scShift | scAlt), key, shift);
    EXPECT_EQ(key, 'Q');
    EXPECT_EQ(shift, (TShiftState{ssShift, ssAlt}));
}

struct KeyFixture : ::testing::Test {
    void SetUp() override {
        form = CreateComponent<TForm>(Application);
        form->SetBounds(0, 0, 200, 100);
        edit = new TCustomEdit(form);
        edit->SetParent(form);
        edit->SetBounds(10, 10, 100, 24);
        form->OnKeyDown = TKeyEvent::FromFunction([this](TObject*, Word& key, TShiftState) {
            log.push_back("form " + std::to_string(key));
            if (key == VK_ESCAPE) key = 0;
        });
        edit->OnKeyDown = TKeyEvent::FromFunction([this](TObject*, Word& key, TShiftState shift) {
            log.push_back("edit " + std::to_string(key) + (shift.Contains(ssShift) ? " shift" : ""));
        });
        edit->OnKeyPress = TKeyPressEvent::FromFunction([this](TObject*, char& ch) {
            log.push_back(std::string("press ") + ch);
            if (ch == 'x') ch = 0;
        });
        form->Show();
        edit->SetFocus();
    }
    void TearDown() override {
        form->Hide();
        form->Free();
    }
    TForm* form = nullptr;
    TCustomEdit* edit = nullptr;
    std::vector<std::string> log;
};

TEST_F(KeyFixture, WithoutKeyPreviewOnlyTheControlSeesTheKey) {
    uitest::KeyStroke(edit, 'B', TShiftState{ssShift});
    EXPECT_EQ(log, (std::vector<std::string>{"edit 16 shift", "edit 66 shift", "press B"}))
        << "the Shift key itself comes first, as VK_SHIFT";
    EXPECT_EQ(edit->Text(), "B");
}

TEST_F(KeyFixture, KeyPreviewLetsTheFormSeeAndConsumeFirst) {
    form->SetKeyPreview(true);
    uitest::KeyStroke(edit, VK_ESCAPE);
    EXPECT_EQ(log, (std::vector<std::string>{"form 27"})) << "consumed by the form";
    log.clear();
    uitest::KeyStroke(edit, VK_NUMPAD0 + 1);
    EXPECT_EQ(log, (std::vector<std::string>{"form 97", "edit 97", "press 1"}));
}

// The form asks the widget a key goes to whether it keeps the key: a text field keeps its
// editing keys, a button none of them.
TEST_F(KeyFixture, TheFormKnowsWhichKeysATextFieldKeeps) {
    auto* button = new TWinControl(form);
    button->SetParent(form);
    button->SetBounds(10, 40, 80, 24);
    button->SetTabStop(true);
    form->SetKeyPreview(true);
    std::vector<std::string> kept;
    form->OnKeyDown = TKeyEvent::FromFunction([&](TObject*, Word& key, TShiftState shift) {
        if (shift.Contains(ssCtrl) && key != VK_CONTROL)
            kept.push_back(std::to_string(key) + (form->FocusTakesKey(key, shift) ? " kept" : ""));
    });
    for (TWinControl* c : {static_cast<TWinControl*>(edit), button}) {
        for (Word key : {Word('Z'), Word('Y'), Word('C'), Word('S')}) uitest::KeyStroke(c, key, TShiftState{ssCtrl});
    }
    EXPECT_EQ(kept, (std::vector<std::string>{"90 kept", "89 kept", "67 kept", "83", "90", "89", "67", "83"}));
    edit->SetReadOnly(true);
    kept.clear();
    uitest::KeyStroke(edit, 'Z', TShiftState{ssCtrl});
    EXPECT_EQ(kept, std::vector<std::string>{"90"}) << "nothing to undo in a field that takes no typing";
}

TEST_F(KeyFixture, AConsumedKeyPressNeverReachesTheWidget) {
    uitest::KeyStroke(edit, 'X');
    uitest::KeyStroke(edit, 'Y');
    EXPECT_EQ(edit->Text(), "y") << "x was consumed by OnKeyPress";
}

}  // namespace
