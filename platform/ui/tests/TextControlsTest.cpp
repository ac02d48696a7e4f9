// Memos keep lines as the system's edit control does (CR LF text, no empty last line after
// a final break), keep Enter and Esc for themselves when they want returns, and count
// selections in bytes; hotkey boxes record the combination pressed.
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/Edit.h"
#include "platform/ui/HotKey.h"
#include "platform/ui/MainMenu.h"
#include "platform/ui/Memo.h"
#include "platform/ui/MenuItem.h"
#include "platform/ui/PopupMenu.h"
#include "platform/ui/testing/GuiTest.h"

#include <QtGui/QContextMenuEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace {

struct TextFixture : ::testing::Test {
    void SetUp() override {
        form = CreateComponent<TForm>(Application);
        form->SetPosition(poDesigned);
        form->SetBounds(50, 50, 320, 240);
        memo = new TMemo(form);
        memo->SetParent(form);
        memo->SetBounds(10, 10, 200, 100);
    }
    void TearDown() override {
        form->Hide();
        form->Free();
    }
    TForm* form = nullptr;
    TMemo* memo = nullptr;
};

TEST_F(TextFixture, LinesFollowTheSystemsEditControl) {
    TStrings* lines = memo->Lines();
    EXPECT_EQ(lines->Count(), 0);
    lines->Add("a");
    EXPECT_EQ(memo->Text(), "a\r\n") << "a line added to an empty memo ends with a break";
    lines->Add("b");
    EXPECT_EQ(memo->Text(), "a\r\nb\r\n");
    EXPECT_EQ(lines->Count(), 2);
    memo->SetText("x\r\ny");
    EXPECT_EQ(lines->Count(), 2);
    lines->Add("z");
    EXPECT_EQ(memo->Text(), "x\r\ny\r\nz") << "past a last line without a break, the break comes first";
    lines->Insert(1, "new");
    lines->Delete(0);
    lines->SetString(2, "last");
    EXPECT_EQ(memo->Text(), "new\r\ny\r\nlast");
    lines->Delete(2);
    EXPECT_EQ(memo->Text(), "new\r\ny");
    EXPECT_EQ(lines->Text(), "new\r\ny\r\n");
    EXPECT_THROW(lines->Strings(2), EStringListError);
    lines->Clear();
    EXPECT_EQ(memo->Text(), "");
}

TEST_F(TextFixture, ChangesFireOnChangeAndSelectionsCountBytes) {
    int changes = 0;
    memo->OnChange = TNotifyEvent::FromFunction([&](TObject*) { ++changes; });
    memo->SetText("h\xC3\xA9llo\r\nw");  // "héllo"
    EXPECT_EQ(changes, 1);
    memo->SetSelStart(3);  // after "hé"
    memo->SetSelLength(5);
    EXPECT_EQ(memo->SelText(), "llo\r\n");
    memo->SetSelText("LLO ");
    EXPECT_EQ(memo->Text(), "h\xC3\xA9LLO w");
    EXPECT_EQ(memo->SelStart(), 7) << "the caret after the new text";
    EXPECT_GE(changes, 2);
    form->Show();
    memo->SetFocus();
    changes = 0;
    uitest::TypeText(memo, "!");
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(memo->Modified());
}

// A whole text, a list of lines and an update of many lines go into the memo as the lines
// added one by one would, and tell of the change once; lines changed one by one each tell.
TEST_F(TextFixture, WholeTextsAndUpdatesOfLinesChangeTheMemoOnce) {
    int changes = 0;
    memo->OnChange = TNotifyEvent::FromFunction([&](TObject*) { ++changes; });
    TStrings* lines = memo->Lines();
    struct Case {
        const char* text;
        int count;
        const char* memoText;
    };
    const Case cases[] = {
        {"a\r\nb\rc\nd", 4, "a\r\nb\r\nc\r\nd\r\n"},
        {"one\r\n\r\n", 2, "one\r\n\r\n"},
        {"\r\n", 1, "\r\n"},
        {"", 0, ""},
    };
    for (const Case& c : cases) {
        changes = 0;
        lines->SetText(c.text);
        EXPECT_EQ(lines->Count(), c.count) << c.text;
        EXPECT_EQ(memo->Text(), c.memoText) << c.text;
        EXPECT_EQ(changes, 1) << c.text;
    }

    TStringList list;
    for (const char* s : {"x", "y", "z"}) list.Add(s);
    changes = 0;
    lines->Assign(&list);
    EXPECT_EQ(memo->Text(), "x\r\ny\r\nz\r\n");
    EXPECT_EQ(changes, 1);
    memo->SetText("w");
    lines->AddStrings(&list);
    EXPECT_EQ(memo->Text(), "w\r\nx\r\ny\r\nz") << "past a last line without a break, the break comes first";

    changes = 0;
    lines->BeginUpdate();
    lines->Clear();
    for (int i = 0; i < 100; ++i) lines->Add("line " + AnsiString(i));
    lines->Delete(0);
    lines->SetString(0, "first");
    lines->EndUpdate();
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(lines->Count(), 99);
    EXPECT_EQ(lines->Strings(0), "first");
    EXPECT_EQ(memo->Text().SubString(1, 15), "first\r\nline 2\r\n");

    changes = 0;
    lines->Add("more");
    lines->Delete(1);
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(memo->Text().SubString(memo->Text().Length() - 5, 6), "more\r\n");
}

TEST_F(TextFixture, ReturnsStayInTheMemoOnlyWhenItWantsThem) {
    auto* ok = new TButton(form);
    ok->SetParent(form);
    ok->SetTop(150);
    ok->SetDefault(true);
    ok->SetModalResult(mrOk);
    memo->SetMaxLength(0);
    int clicks = 0;
    ok->OnClick = TNotifyEvent::FromFunction([&](TObject*) { ++clicks; });
    form->Show();
    memo->SetFocus();
    uitest::KeyStroke(memo, 0x0D);
    uitest::KeyStroke(memo, 0x1B);
    EXPECT_EQ(memo->Lines()->Count(), 1) << "Enter made a line";
    EXPECT_EQ(memo->Text(), "\r\n");
    EXPECT_EQ(clicks, 0);
    memo->SetWantReturns(false);
    uitest::KeyStroke(memo, 0x0D);
    EXPECT_EQ(clicks, 1) << "Enter went to the default button";
    EXPECT_EQ(memo->Text(), "\r\n");
    uitest::KeyStroke(memo, 0x0D, TShiftState{ssCtrl});
    EXPECT_EQ(memo->Text(), "\r\n\r\n") << "Ctrl+Enter still makes a line";
}

// The edit commands act on the selection through the clipboard; a read-only memo keeps its
// text.
TEST_F(TextFixture, EditCommandsUseTheSelectionTheClipboardAndTheMemosOwnUndo) {
    memo->SetText("one two");
    memo->SetSelStart(0);
    memo->SetSelLength(4);
    memo->CutToClipboard();
    EXPECT_EQ(memo->Text(), "two");
    EXPECT_EQ(Clipboard()->AsText(), "one ");
    memo->Undo();
    EXPECT_EQ(memo->Text(), "one two");
    memo->SetSelStart(4);
    memo->SetSelLength(3);
    memo->CopyToClipboard();
    EXPECT_EQ(Clipboard()->AsText(), "two");
    memo->ClearSelection();
    EXPECT_EQ(memo->Text(), "one ");
    memo->PasteFromClipboard();
    EXPECT_EQ(memo->Text(), "one two");

    memo->SetReadOnly(true);
    memo->SelectAll();
    memo->CutToClipboard();
    memo->ClearSelection();
    memo->PasteFromClipboard();
    memo->Undo();
    EXPECT_EQ(memo->Text(), "one two");
    Clipboard()->Clear();
}

// A right click in the memo (its viewport gets it) shows the program's popup menu when the
// memo has one.
TEST_F(TextFixture, TheMemosPopupMenuTakesTheRightClick) {
    auto* popup = new TPopupMenu(form);
    auto* item = new TMenuItem(form);
    item->SetCaption("Clear");
    popup->Items()->Add(item);
    memo->SetPopupMenu(popup);
    form->Show();
    auto* edit = static_cast<QPlainTextEdit*>(memo->Widget());
    const QPoint at(20, 20);
    QContextMenuEvent e(QContextMenuEvent::Mouse, at, edit->viewport()->mapToGlobal(at));
    QApplication::sendEvent(edit->viewport(), &e);
    EXPECT_TRUE(popup->Showing());
    popup->CloseMenu();
}

TEST_F(TextFixture, MaxLengthRefusesMoreText) {
    memo->SetMaxLength(5);
    memo->SetText("abc\r\ndef");
    EXPECT_EQ(memo->Text(), "abc\r\n");
}

// A long file name set by the program shows its start, as the system's edit control does.
TEST_F(TextFixture, ASetTextShowsItsStart) {
    auto* edit = new TEdit(form);
    edit->SetParent(form);
    edit->SetBounds(10, 120, 80, 21);
    form->Show();
    edit->SetFocus();
    edit->SetText("2024-01-31_screenshot_of_a_window_with_a_very_long_name.png");
    auto* line = static_cast<QLineEdit*>(edit->Widget());
    EXPECT_EQ(line->cursorPosition(), 0);
    QTest::keyClicks(line, "x");
    EXPECT_EQ(edit->Text().SubString(1, 2), "x2") << "typing goes on from the caret";
}

TEST_F(TextFixture, HotKeyBoxesRecordTheCombination) {
    auto* hotkey = new THotKey(form);
    hotkey->SetParent(form);
    hotkey->SetTop(120);
    auto* menu = new TMainMenu(form);
    auto* item = new TMenuItem(form);
    item->SetShortCut(ShortCut('P', TShiftState{ssCtrl}));
    int menuClicks = 0;
    item->OnClick = TNotifyEvent::FromFunction([&](TObject*) { ++menuClicks; });
    menu->Items()->Add(item);
    form->Show();
    hotkey->SetFocus();

    struct Case {
        Word key;
        TShiftState shift;
        TShortCut recorded;
    };
    const Case cases[] = {
        {'P', TShiftState{ssCtrl}, scCtrl | 'P'},  // a menu's shortcut is recorded, not run
        {0x2C, TShiftState{ssShift, ssCtrl}, scShift | scCtrl | 0x2C},
        {'A', TShiftState{}, scAlt | 'A'},          // plain keys take Modifiers
        {'B', TShiftState{ssShift}, scAlt | 'B'},   // so do shifted ones
        {0x70, TShiftState{ssAlt}, scAlt | 0x70},
        {0x08, TShiftState{}, 0},                   // Backspace clears
    };
    int changes = 0;
    hotkey->OnChange = TNotifyEvent::FromFunction([&](TObject*) { ++changes; });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.recorded);
        uitest::KeyStroke(hotkey, c.key, c.shift);
        EXPECT_EQ(hotkey->HotKey(), c.recorded);
        const AnsiString shown = c.recorded ? ShortCutToText(c.recorded) : AnsiString("None");
        EXPECT_EQ(static_cast<QLineEdit*>(hotkey->Widget())->text().toStdString(), shown.str());
    }
    EXPECT_EQ(menuClicks, 0);
    EXPECT_EQ(changes, 6);
    hotkey->SetInvalidKeys(THKInvalidKeys{});
    uitest::KeyStroke(hotkey, 'A');
    EXPECT_EQ(hotkey->HotKey(), TShortCut('A'));
}

}  // namespace
