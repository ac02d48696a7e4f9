// List boxes keep their items in the widget (sorted on request, with objects), report
// selections made by the user only, and hand owner-drawn items to the program's canvas;
// combo boxes draw their face that way too; colour boxes and value lists keep their values.
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"
#include "platform/ui/Application.h"
#include "platform/ui/CheckListBox.h"
#include "platform/ui/ColorBox.h"
#include "platform/ui/ColorDialog.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/ValueListEditor.h"
#include "platform/ui/testing/DialogScript.h"
#include "platform/ui/testing/GuiTest.h"

#include <QtTest/QTest>
#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QTableWidget>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

struct ListFixture : ::testing::Test {
    void SetUp() override {
        form = CreateComponent<TForm>(Application);
        form->SetPosition(poDesigned);
        form->SetBorderStyle(bsNone);
        form->SetBounds(0, 0, 320, 240);
    }
    void TearDown() override {
        form->Hide();
        form->Free();
    }
    template <class T>
    T* Make(int left, int top, int width, int height) {
        T* c = new T(form);
        c->SetParent(form);
        c->SetBounds(left, top, width, height);
        return c;
    }
    TForm* form = nullptr;
};

TEST_F(ListFixture, SortedListBoxesInsertInOrderAndKeepObjects) {
    auto* box = Make<TListBox>(10, 10, 120, 100);
    TObject tag;
    box->Items()->AddObject("pear", &tag);
    box->Items()->Add("Apple");
    box->SetSorted(true);
    EXPECT_EQ(box->Items()->Add("banana"), 1);
    EXPECT_EQ(box->Items()->Add("zucchini"), 3);
    EXPECT_EQ(box->Items()->Text(), "Apple\r\nbanana\r\npear\r\nzucchini\r\n");
    EXPECT_EQ(box->Items()->Objects(2), &tag);
    EXPECT_EQ(box->Items()->IndexOf("PEAR"), 2);
    box->Items()->Delete(0);
    EXPECT_EQ(static_cast<QListWidget*>(box->Widget())->count(), 3);
}

TEST_F(ListFixture, OnlyTheUsersSelectionClicks) {
    auto* box = Make<TListBox>(10, 10, 120, 100);
    box->Items()->SetText("one\r\ntwo\r\nthree\r\n");
    int clicks = 0;
    box->OnClick = TNotifyEvent::FromFunction([&](TObject*) { ++clicks; });
    form->Show();
    box->SetItemIndex(1);
    box->Items()->Insert(0, "zero");
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(box->ItemIndex(), 2) << "the selected item moved with the insert";
    box->SetFocus();
    uitest::KeyStroke(box, 0x28);  // down
    EXPECT_EQ(box->ItemIndex(), 3);
    EXPECT_EQ(clicks, 1);
    // The mouse lands on the list's viewport, as a real click does.
    auto* list = static_cast<QListWidget*>(box->Widget());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
    EXPECT_EQ(box->ItemIndex(), 0);
    EXPECT_EQ(clicks, 2);
}

TEST_F(ListFixture, MultiSelectListsReportEverySelectedItem) {
    auto* box = Make<TListBox>(10, 10, 120, 100);
    box->Items()->SetText("a\r\nb\r\nc\r\n");
    EXPECT_EQ(box->SelCount(), -1) << "-1 without MultiSelect";
    box->SetMultiSelect(true);
    box->SetSelected(0, true);
    box->SetSelected(2, true);
    EXPECT_EQ(box->SelCount(), 2);
    EXPECT_TRUE(box->Selected(2));
    EXPECT_FALSE(box->Selected(1));
    EXPECT_THROW(box->Selected(3), EListError);
    box->ClearSelection();
    EXPECT_EQ(box->SelCount(), 0);
}

TEST_F(ListFixture, CheckListsKeepMarksAndReportTheUsersToggles) {
    auto* list = Make<TCheckListBox>(10, 10, 150, 100);
    list->Items()->SetText("Blur - soft\r\nGlow\r\nShadow\r\n");
    list->SetChecked(1, true);
    EXPECT_TRUE(list->Checked(1));
    EXPECT_FALSE(list->Checked(0));
    int toggles = 0;
    list->OnClickCheck = TNotifyEvent::FromFunction([&](TObject*) { ++toggles; });
    list->SetState(2, cbGrayed);
    EXPECT_EQ(list->State(2), cbGrayed);
    EXPECT_EQ(toggles, 0) << "a mark set by the program is no toggle";
    auto* item = static_cast<QListWidget*>(list->Widget())->item(0);
    item->setCheckState(Qt::Checked);  // as the user's click on the box sets it
    EXPECT_EQ(toggles, 1);
    EXPECT_TRUE(list->Checked(0));
    list->CheckAll(cbUnchecked, false);
    EXPECT_FALSE(list->Checked(0));
    EXPECT_EQ(list->State(2), cbGrayed) << "grayed items kept when not allowed";
}

// The item canvas comes prepared with the item's colours; what the handler paints is what
// the widget shows.
TEST_F(ListFixture, OwnerDrawnListItemsArePaintedByTheHandler) {
    auto* box = Make<TListBox>(10, 10, 120, 100);
    box->Items()->SetText("red\r\ngreen\r\n");
    box->SetStyle(lbOwnerDrawFixed);
    box->SetItemHeight(20);
    struct Call {
        int index;
        TRect rect;
        bool selected;
    };
    std::vector<Call> calls;
    box->OnDrawItem = TDrawItemEvent::FromFunction([&](TWinControl* c, int index, TRect rect, TOwnerDrawState state) {
        calls.push_back({index, rect, state.Contains(odSelected)});
        TCanvas* canvas = static_cast<TListBox*>(c)->Canvas();
        canvas->Brush()->SetColor(index == 0 ? clRed : clLime);
        canvas->FillRect(rect);
    });
    box->SetItemIndex(1);
    form->Show();
    ASSERT_TRUE(uitest::WaitUntil([&] { return calls.size() >= 2; }));
    const auto first = std::find_if(calls.begin(), calls.end(), [](const Call& c) { return c.index == 0; });
    const auto second = std::find_if(calls.begin(), calls.end(), [](const Call& c) { return c.index == 1; });
    ASSERT_NE(first, calls.end());
    ASSERT_NE(second, calls.end());
    EXPECT_EQ(first->rect.Height(), 20);
    EXPECT_EQ(second->rect.Top, first->rect.Bottom);
    EXPECT_FALSE(first->selected);
    EXPECT_TRUE(second->selected);
    TBitmap shot;
    uitest::GrabControl(box, &shot);
    const TRect r0 = box->ItemRect(0), r1 = box->ItemRect(1);
    EXPECT_EQ(shot.GetPixel(r0.Left + 30, r0.Top + 10), clRed);
    EXPECT_EQ(shot.GetPixel(r1.Left + 30, r1.Top + 10), clLime);
}

TEST_F(ListFixture, OwnerDrawnCombosPaintTheirFaceThroughTheHandler) {
    auto* combo = Make<TComboBox>(10, 10, 150, 24);
    combo->Items()->SetText("one\r\ntwo\r\n");
    combo->SetStyle(csOwnerDrawFixed);
    combo->SetItemIndex(1);
    std::vector<std::pair<int, bool>> faces;
    combo->OnDrawItem = TDrawItemEvent::FromFunction([&](TWinControl*, int index, TRect rect, TOwnerDrawState state) {
        if (state.Contains(odComboBoxEdit)) faces.emplace_back(index, !IsRectEmpty(rect));
        combo->Canvas()->Brush()->SetColor(clBlue);
        combo->Canvas()->FillRect(rect);
    });
    form->Show();
    ASSERT_TRUE(uitest::WaitUntil([&] { return !faces.empty(); }));
    EXPECT_EQ(faces.front(), std::make_pair(1, true));
    TBitmap shot;
    uitest::GrabControl(combo, &shot);
    EXPECT_EQ(shot.GetPixel(20, 12), clBlue);
}

TEST_F(ListFixture, DropDownAndCloseUpReachTheProgram) {
    auto* combo = Make<TComboBox>(10, 10, 150, 24);
    combo->Items()->SetText("one\r\ntwo\r\n");
    std::vector<std::string> log;
    combo->OnDropDown = TNotifyEvent::FromFunction([&](TObject*) { log.push_back("drop"); });
    combo->OnCloseUp = TNotifyEvent::FromFunction([&](TObject*) { log.push_back("close"); });
    form->Show();
    auto* box = static_cast<QComboBox*>(combo->Widget());
    box->showPopup();
    box->hidePopup();
    EXPECT_EQ(log, (std::vector<std::string>{"drop", "close"}));
}

// A box builds its drop-down list when the list is first needed; what was set before then
// (the font, the owner-drawn items, editable or not) reaches it all the same.
TEST_F(ListFixture, WhatWasSetBeforeTheListWasBuiltReachesIt) {
    auto* combo = Make<TComboBox>(10, 10, 150, 24);
    combo->Items()->SetText("one\r\ntwo\r\n");
    combo->Font()->SetName("Courier New");
    combo->Font()->SetSize(14);
    combo->SetStyle(csOwnerDrawFixed);
    combo->SetItemHeight(37);
    auto* box = static_cast<QComboBox*>(combo->Widget());
    form->Show();
    EXPECT_FALSE(box->isEditable()) << "an owner-drawn box is a list";
    box->showPopup();
    QAbstractItemView* list = box->view();
    EXPECT_EQ(list->font().family(), box->font().family());
    EXPECT_EQ(list->font().pointSizeF(), box->font().pointSizeF());
    QStyleOptionViewItem option;
    option.initFrom(list);
    EXPECT_EQ(list->itemDelegate()->sizeHint(option, list->model()->index(0, 0)).height(), 37)
        << "the program measures the list's items";
    box->hidePopup();

    auto* editable = Make<TComboBox>(10, 40, 150, 24);
    editable->SetStyle(csDropDownList);
    editable->SetStyle(csDropDown);
    editable->SetText("typed");
    EXPECT_TRUE(static_cast<QComboBox*>(editable->Widget())->isEditable());
    EXPECT_EQ(editable->Text(), "typed");
}

// A box that becomes editable only when first needed ends as one that was editable from
// the start, whatever was done to its lines and text before: filled line by line, refilled,
// a line chosen, none chosen, a text typed before or after the lines.
TEST_F(ListFixture, AnEditableBoxEndsTheSameWhetherItsEditLineCameFirstOrLast) {
    struct Step {
        const char* what;
        std::function<void(TComboBox*)> run;
    };
    const std::vector<Step> linesFirst = {
        {"lines added one by one", [](TComboBox* c) { for (const char* s : {"a", "b", "c"}) c->Items()->Add(s); }},
        {"a line chosen", [](TComboBox* c) { c->SetItemIndex(1); }},
        {"a line added after the choice", [](TComboBox* c) { c->Items()->Add("d"); }},
        {"the lines replaced", [](TComboBox* c) { c->Items()->SetText("x\r\ny\r\n"); }},
        {"none chosen", [](TComboBox* c) { c->SetItemIndex(-1); }},
        {"a line chosen again", [](TComboBox* c) { c->SetItemIndex(0); }},
        {"a line removed", [](TComboBox* c) { c->Items()->Delete(1); }},
        {"a text typed", [](TComboBox* c) { c->SetText("typed"); }},
        {"a line added to the typed text", [](TComboBox* c) { c->Items()->Add("z"); }},
    };
    const std::vector<Step> textFirst = {
        {"a text typed before any line", [](TComboBox* c) { c->SetText("typed"); }},
        {"lines added under the typed text", [](TComboBox* c) { c->Items()->SetText("a\r\nb\r\n"); }},
        {"a text typed again", [](TComboBox* c) { c->SetText("again"); }},
        {"a line chosen over the typed text", [](TComboBox* c) { c->SetItemIndex(1); }},
        {"a text typed over the chosen line", [](TComboBox* c) { c->SetText("over"); }},
        {"the same line chosen again", [](TComboBox* c) { c->SetItemIndex(1); }},
        {"a text typed, then the lines replaced", [](TComboBox* c) {
             c->SetText("kept");
             c->Items()->SetText("x\r\ny\r\n");
         }},
        {"none chosen", [](TComboBox* c) { c->SetItemIndex(-1); }},
        {"a text typed last", [](TComboBox* c) { c->SetText("last"); }},
    };
    // For each run of steps from the first: a box left as built, against one made editable
    // at once; then both shown, which builds the first one's edit line.
    for (const std::vector<Step>& steps : {linesFirst, textFirst}) {
        for (size_t n = 1; n <= steps.size(); ++n) {
            auto* late = Make<TComboBox>(10, 10, 150, 24);
            auto* early = Make<TComboBox>(10, 40, 150, 24);
            static_cast<QComboBox*>(early->Widget())->setEditable(true);
            for (size_t i = 0; i < n; ++i)
                for (TComboBox* c : {late, early}) steps[i].run(c);
            SCOPED_TRACE(steps[n - 1].what);
            EXPECT_EQ(late->ItemIndex(), early->ItemIndex());
            EXPECT_EQ(late->Text(), early->Text());
            form->Show();
            auto* lateBox = static_cast<QComboBox*>(late->Widget());
            auto* earlyBox = static_cast<QComboBox*>(early->Widget());
            EXPECT_TRUE(lateBox->isEditable());
            EXPECT_EQ(lateBox->currentText(), earlyBox->currentText());
            EXPECT_EQ(lateBox->currentIndex(), earlyBox->currentIndex());
            EXPECT_EQ(late->Text(), early->Text());
            EXPECT_EQ(lateBox->count(), earlyBox->count());
            for (int i = 0; i < std::min(lateBox->count(), earlyBox->count()); ++i)
                EXPECT_EQ(lateBox->itemText(i), earlyBox->itemText(i));
            form->Hide();
            late->Free();
            early->Free();
        }
    }
}

TEST_F(ListFixture, TheOpenListCanBeWiderThanTheBox) {
    auto* combo = Make<TComboBox>(10, 10, 83, 24);
    combo->Items()->SetText("a rather long font name\r\n");
    auto* box = static_cast<QComboBox*>(combo->Widget());
    combo->SetDropDownWidth(183);
    EXPECT_GE(box->view()->minimumWidth(), 183);
    EXPECT_EQ(combo->Width(), 83) << "the box itself keeps its size";
    combo->SetDropDownWidth(0);
    EXPECT_EQ(box->view()->minimumWidth(), 0);
}

TEST_F(ListFixture, ColorBoxesKeepAnyColour) {
    auto* box = Make<TColorBox>(10, 10, 150, 22);
    EXPECT_EQ(box->ColorNames(0), "clBlack");
    EXPECT_EQ(box->Colors(box->Items()->IndexOf("clBtnFace")), clBtnFace) << "system colours stay system colours";
    box->SetSelected(clRed);
    EXPECT_EQ(box->Text(), "clRed");
    box->SetSelected(TColor(0x123456));
    EXPECT_EQ(box->Selected(), TColor(0x123456)) << "a colour outside the list is kept";
    EXPECT_EQ(box->ItemIndex(), -1);

    box->SetStyle(TColorBoxStyle{cbStandardColors, cbCustomColor, cbPrettyNames});
    EXPECT_EQ(box->ColorNames(0), "Custom...");
    EXPECT_EQ(box->ColorNames(1), "Black");
    EXPECT_EQ(box->ItemIndex(), 0) << "the kept colour shows as the custom one";
    EXPECT_EQ(box->Selected(), TColor(0x123456));

    // Picking "Custom..." asks the colour dialog.
    uitest::ScriptDialogs({[](TCommonDialog* d) {
        static_cast<TColorDialog*>(d)->SetColor(TColor(0x00AA00));
        return true;
    }});
    form->Show();
    auto* combo = static_cast<QComboBox*>(box->Widget());
    combo->setCurrentIndex(0);
    emit combo->activated(0);
    EXPECT_EQ(box->Selected(), TColor(0x00AA00));
}

TEST_F(ListFixture, ValueListsEditPairsByRow) {
    auto* v = Make<TValueListEditor>(10, 10, 250, 150);
    v->Strings()->SetText("user=me\r\nkey=secret\r\n");
    EXPECT_EQ(v->RowCount(), 3) << "the title row counts";
    EXPECT_EQ(v->Keys(1), "user");
    EXPECT_EQ(v->Values("KEY"), "secret");
    int row = 0;
    ASSERT_TRUE(v->FindRow("key", row));
    EXPECT_EQ(row, 2);
    v->SetValues("album", "x1");
    EXPECT_EQ(v->Strings()->Text(), "user=me\r\nkey=secret\r\nalbum=x1\r\n");
    v->DeleteRow(1);
    EXPECT_EQ(v->Keys(1), "key");

    auto* table = static_cast<QTableWidget*>(v->Widget());
    table->item(0, 1)->setText("other");  // an edit in the grid
    EXPECT_EQ(v->Values("key"), "other");
    v->SetKeyOptions(TKeyOptions{keyEdit, keyUnique});
    uitest::ScriptMessageBoxes({mrOk});
    table->item(1, 0)->setText("key");  // a second "key" is refused
    EXPECT_EQ(v->Keys(2), "album");
    EXPECT_EQ(table->item(1, 0)->text(), "album");
}

// Combo boxes and value lists take the changed lines only: after every kind of change, lines
// added one at a time among them, they show their list as it is.
TEST_F(ListFixture, BoxesAndValueListsShowTheirLinesAfterEveryChange) {
    auto* combo = Make<TComboBox>(10, 10, 150, 24);
    auto* values = Make<TValueListEditor>(10, 40, 250, 150);
    auto* box = static_cast<QComboBox*>(combo->Widget());
    auto* table = static_cast<QTableWidget*>(values->Widget());
    struct Step {
        const char* name;
        std::function<void(TStrings*)> run;
    };
    const Step steps[] = {
        {"lines added one by one", [](TStrings* l) { for (const char* s : {"c=3", "a=1", "d=4"}) l->Add(s); }},
        {"a line inserted", [](TStrings* l) { l->Insert(1, "b=2"); }},
        {"the first line deleted", [](TStrings* l) { l->Delete(0); }},
        {"a line replaced", [](TStrings* l) { l->SetString(1, "e=5"); }},
        {"two lines exchanged", [](TStrings* l) { l->Exchange(0, 2); }},
        {"a line moved", [](TStrings* l) { l->Move(2, 0); }},
        {"the lines sorted", [](TStrings* l) { static_cast<TStringList*>(l)->Sort(); }},
        {"lines added in an update", [](TStrings* l) {
             l->BeginUpdate();
             l->Add("f=6");
             l->Insert(0, "g=7");
             l->EndUpdate();
         }},
        {"a line added after the update", [](TStrings* l) { l->Add("h=8"); }},
        {"the lines replaced", [](TStrings* l) { l->SetText("x=1\r\ny=2\r\n"); }},
        {"a line added to them", [](TStrings* l) { l->Add("z=3"); }},
        {"the lines cleared", [](TStrings* l) { l->Clear(); }},
        {"a line added to none", [](TStrings* l) { l->Add("w=0"); }},
    };
    for (const Step& step : steps) {
        step.run(combo->Items());
        step.run(values->Strings());
        TStrings* items = combo->Items();
        ASSERT_EQ(box->count(), items->Count()) << step.name;
        for (int i = 0; i < items->Count(); ++i) EXPECT_EQ(box->itemText(i).toStdString(), items->Strings(i).str()) << step.name;
        TStrings* pairs = values->Strings();
        ASSERT_EQ(table->rowCount(), pairs->Count()) << step.name;
        for (int i = 0; i < pairs->Count(); ++i) {
            EXPECT_EQ(table->item(i, 0)->text().toStdString(), pairs->Names(i).str()) << step.name;
            EXPECT_EQ(table->item(i, 1)->text().toStdString(), pairs->ValueFromIndex(i).str()) << step.name;
        }
    }
}

// The values of masked keys show as a password edit shows its text, in the cell and in
// its editor; the other values as they are.
TEST_F(ListFixture, MaskedValuesShowAsAPasswordEditShowsItsText) {
    auto* v = Make<TValueListEditor>(10, 10, 250, 150);
    v->Strings()->SetText("user=me\r\nPassword=hunter2\r\n");
    TStringList masked;
    masked.Add("password");
    v->SetMaskedKeys(&masked);
    EXPECT_FALSE(v->ValueMasked(1));
    EXPECT_TRUE(v->ValueMasked(2)) << "keys compare without regard to case";
    EXPECT_EQ(v->DisplayValue(1), "me");
    const AnsiString shown = v->DisplayValue(2);
    EXPECT_EQ(QString::fromUtf8(shown.c_str()).size(), 7);
    EXPECT_EQ(shown.Pos("h"), 0);
    EXPECT_EQ(v->Values("Password"), "hunter2") << "the value itself stays";

    // The grid draws the masked cell as a plain cell that holds the mask.
    v->Strings()->Add("plain=" + shown);
    form->Show();
    auto* table = static_cast<QTableWidget*>(v->Widget());
    table->setCurrentCell(-1, -1);
    const QImage grid = table->viewport()->grab().toImage();
    const QRect maskedCell = table->visualRect(table->model()->index(1, 1));
    const QRect plainCell = table->visualRect(table->model()->index(2, 1));
    ASSERT_EQ(maskedCell.size(), plainCell.size());
    EXPECT_EQ(grid.copy(maskedCell), grid.copy(plainCell));

    table->editItem(table->item(1, 1));
    auto* edit = table->findChild<QLineEdit*>();
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->echoMode(), QLineEdit::Password);
    EXPECT_EQ(edit->text(), "hunter2");
    table->closePersistentEditor(table->item(1, 1));
}

}  // namespace
