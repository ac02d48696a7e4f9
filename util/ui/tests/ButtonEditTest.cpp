// The button edit and its memo dialog: keys, results, newline conversion and sizes.
#include "platform/desktop/VirtualKeys.h"
#include "platform/ui/Application.h"
#include "platform/ui/BitBtn.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/Form.h"
#include "platform/ui/Label.h"
#include "platform/ui/Memo.h"
#include "platform/ui/testing/GuiTest.h"
#include "util/ui/ButtonMemoFormUnit.h"
#include "util/ui/SsButtonEd.h"

#include <functional>

namespace {

using namespace desktop;

struct ButtonEdit : ::testing::Test {
    void SetUp() override {
        form = CreateComponent<TForm>(Application);
        form->SetBounds(100, 100, 300, 120);
        edit = CreateComponent<TssButtonEdit>(form);
        edit->SetParent(form);
        edit->SetBounds(10, 10, 200, 23);
        form->Show();
    }
    void TearDown() override { form->Free(); }
    TForm* form = nullptr;
    TssButtonEdit* edit = nullptr;
};

TEST_F(ButtonEdit, TheButtonIsASquareAtTheRightEdge) {
    TBitBtn* b = edit->Button();
    EXPECT_EQ(b->Height(), edit->ClientHeight());
    EXPECT_EQ(b->Width(), b->Height());
    EXPECT_EQ(b->Left(), edit->ClientWidth() - b->Width());
    EXPECT_EQ(b->Top(), 0);
    EXPECT_FALSE(b->TabStop());
    edit->SetCtl3D(false);  // a flat single border keeps one pixel free
    EXPECT_EQ(b->BoundsRect(), Bounds(edit->ClientWidth() - (edit->ClientHeight() - 2) - 1, 1,
                                       edit->ClientHeight() - 2, edit->ClientHeight() - 2));
    edit->SetWidth(150);
    EXPECT_EQ(b->Left(), edit->ClientWidth() - b->Width() - 1) << "follows a resize";

    edit->SetEnabled(false);
    EXPECT_FALSE(b->Enabled());
    edit->SetEnabled(true);
    EXPECT_TRUE(b->Enabled());
}

TEST_F(ButtonEdit, CtrlASelectsAllAndTypesNothing) {
    edit->SetText("hello world");
    edit->SetFocus();
    edit->SetSelStart(3);
    uitest::KeyStroke(edit, 'A', TShiftState{ssCtrl});
    EXPECT_EQ(edit->Text(), "hello world");
    EXPECT_EQ(edit->SelStart(), 0);
    EXPECT_EQ(edit->SelLength(), 11);

    Word key = 0x61;  // the keypad's 1 has the code of a lower-case a
    edit->DefaultOnKeyDown(edit, key, TShiftState{ssCtrl});
    EXPECT_EQ(key, 0x61) << "not taken";
    key = 'A';
    edit->DefaultOnKeyDown(edit, key, TShiftState{ssCtrl, ssShift});
    EXPECT_EQ(key, 'A') << "only Ctrl alone";
}

TEST_F(ButtonEdit, ButtonFiresItsEventAndOpensTheMemoOnlyWhenAsked) {
    int clicks = 0;
    edit->OnButtonClick = TNotifyEvent::FromFunction([&](TObject*) { ++clicks; });
    edit->SetText("a\\nb");
    uitest::Click(edit->Button());
    EXPECT_EQ(clicks, 1);  // no dialog: an unexpected modal loop would fail the test

    edit->SetFlagAutoMemoEdit(true);
    edit->SetFlagConvertNewlines(true);
    edit->SetMemoTitle("Comment");
    uitest::WhenModal([&](TCustomForm* f) {
        auto* memoForm = dynamic_cast<TButtonMemoForm*>(f);
        ASSERT_NE(memoForm, nullptr);
        EXPECT_EQ(memoForm->Caption(), "Comment");
        EXPECT_EQ(memoForm->LabelTop->Caption(), "Edit the text and click Ok to save.");
        EXPECT_EQ(memoForm->Memo->Lines()->Count(), 2);
        EXPECT_EQ(memoForm->Memo->Lines()->Strings(1), "b");
        uitest::Click(memoForm->ButtonOk);
    });
    uitest::Click(edit->Button());
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(edit->Text(), "a\\nb\\n") << "the memo ends every line with a break";

    uitest::WhenModal([&](TCustomForm* f) {
        dynamic_cast<TButtonMemoForm*>(f)->Memo->SetText("changed");
        uitest::Click(dynamic_cast<TButtonMemoForm*>(f)->ButtonCancel);
    });
    uitest::Click(edit->Button());
    EXPECT_EQ(edit->Text(), "a\\nb\\n");
}

struct MemoForm : ::testing::Test {
    void SetUp() override { dialog = CreateComponent<TButtonMemoForm>(Application); }
    void TearDown() override { dialog->Free(); }
    TModalResult Present(AnsiString& text, bool convert, std::function<void(TButtonMemoForm*)> action) {
        uitest::WhenModal([&](TCustomForm*) { action(dialog); });
        return dialog->DoPresentModal(0, 0, "", "", text, convert);
    }
    TButtonMemoForm* dialog = nullptr;
};

TEST_F(MemoForm, KeysAndButtonsEndItAsTheySay) {
    using Action = std::function<void(TButtonMemoForm*)>;
    const struct Case {
        const char* what;
        Action action;
        TModalResult result;
        const char* text;
    } cases[] = {
        {"OK", [](TButtonMemoForm* d) { uitest::Click(d->ButtonOk); }, mrOk, "one\r\ntwo\r\n"},
        {"Cancel", [](TButtonMemoForm* d) { uitest::Click(d->ButtonCancel); }, mrCancel, "one\r\ntwo"},
        {"Esc", [](TButtonMemoForm* d) { uitest::KeyStroke(d->Memo, VK_ESCAPE); }, mrCancel, "one\r\ntwo"},
        {"window close", [](TButtonMemoForm* d) { d->Close(); }, mrCancel, "one\r\ntwo"},
        {"Ctrl+Enter", [](TButtonMemoForm* d) { uitest::KeyStroke(d->Memo, VK_RETURN, TShiftState{ssCtrl}); }, mrOk,
         "one\r\ntwo\r\n"},
        {"Enter, then Ctrl+Enter",
         [](TButtonMemoForm* d) {
             d->Memo->SetFocus();
             d->Memo->SetSelStart(3);
             uitest::KeyStroke(d->Memo, VK_RETURN);
             EXPECT_EQ(d->ModalResult(), mrNone) << "Enter makes a line";
             uitest::KeyStroke(d->Memo, VK_RETURN, TShiftState{ssCtrl});
         },
         mrOk, "one\r\n\r\ntwo\r\n"},
        {"Ctrl+A, then OK",
         [](TButtonMemoForm* d) {
             d->Memo->SetFocus();
             uitest::KeyStroke(d->Memo, 'A', TShiftState{ssCtrl});
             EXPECT_EQ(d->Memo->SelLength(), d->Memo->Text().Length());
             uitest::Click(d->ButtonOk);
         },
         mrOk, "one\r\ntwo\r\n"},
    };
    for (const Case& c : cases) {
        AnsiString text = "one\r\ntwo";
        EXPECT_EQ(Present(text, false, c.action), c.result) << c.what;
        EXPECT_EQ(text, c.text) << c.what;
    }
}

TEST_F(MemoForm, SizesTitlesAndClipboard) {
    AnsiString text = "x\\ny";
    Present(text, true, [](TButtonMemoForm* d) {
        EXPECT_EQ(d->Width(), 320);
        EXPECT_EQ(d->Height(), 180);
        EXPECT_EQ(d->Caption(), "Expanded Text Editor");
        EXPECT_FALSE(d->BorderIcons().Contains(biSystemMenu));
        d->CopyAllTextToClipboard();
        uitest::Click(d->ButtonOk);
    });
    EXPECT_EQ(Clipboard()->AsText(), "x\r\ny\r\n");
    EXPECT_EQ(text, "x\\ny\\n");

    dialog->SetSize(0, -5);
    EXPECT_EQ(dialog->Width(), 320);
    EXPECT_EQ(dialog->Height(), 180);
    dialog->SetSize(100, 50);
    EXPECT_EQ(dialog->Width(), 273) << "no smaller than its minimum";
    EXPECT_EQ(dialog->Height(), 120);
    dialog->SetTitleAndInstructions("T", "Do it");
    EXPECT_EQ(dialog->Caption(), "T");
    EXPECT_EQ(dialog->LabelTop->Caption(), "Do it");
}

}  // namespace
