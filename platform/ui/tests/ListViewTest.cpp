// List views in report style: columns and rows with sub-items, OnSelectItem for every row
// that is selected or unselected (by the program too), OnColumnClick from the header.
#include "platform/ui/Application.h"
#include "platform/ui/ListView.h"
#include "platform/ui/testing/GuiTest.h"

#include <QtTest/QTest>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QTreeWidget>

#include <gtest/gtest.h>

namespace {

struct ListViewFixture : ::testing::Test {
    void SetUp() override {
        form = CreateComponent<TForm>(Application);
        form->SetPosition(poDesigned);
        form->SetBounds(0, 0, 400, 300);
        view = new TListView(form);
        view->SetParent(form);
        view->SetBounds(5, 5, 350, 250);
        view->SetViewStyle(vsReport);
        view->SetRowSelect(true);
        TListColumn* name = view->Columns()->Add();
        name->SetCaption("Filename");
        name->SetWidth(140);
        view->Columns()->Add()->SetCaption("Status");
        for (const char* file : {"a.png", "b.png", "c.png"}) {
            TListItem* i = view->Items()->Add();
            i->SetCaption(file);
            i->SubItems()->Add("pending");
        }
    }
    void TearDown() override {
        form->Hide();
        form->Free();
    }
    QTreeWidget* Tree() const { return static_cast<QTreeWidget*>(view->Widget()); }
    TForm* form = nullptr;
    TListView* view = nullptr;
};

TEST_F(ListViewFixture, RowsShowCaptionAndSubItemsUnderTheColumns) {
    EXPECT_EQ(Tree()->headerItem()->text(0), "Filename");
    EXPECT_EQ(Tree()->header()->sectionSize(0), 140);
    EXPECT_EQ(view->Columns()->Items(0)->Width(), 140);
    view->Items()->Item(1)->SubItems()->SetString(0, "Success --> http://x/b");
    EXPECT_EQ(Tree()->topLevelItem(1)->text(1), "Success --> http://x/b");
    int data = 3;
    TListItem* added = view->Items()->Insert(0);
    added->SetCaption("first.png");
    added->SetData(&data);
    EXPECT_EQ(view->Items()->Item(0)->Data(), &data);
    EXPECT_EQ(view->Items()->IndexOf(added), 0);
    EXPECT_EQ(view->Items()->Item(1)->Caption(), "a.png");
    view->Items()->Delete(0);
    EXPECT_EQ(view->Items()->Count(), 3);
    view->Clear();
    EXPECT_EQ(Tree()->topLevelItemCount(), 0);
}

TEST_F(ListViewFixture, SelectingReportsEveryRowThatChanges) {
    std::vector<std::string> log;
    view->OnSelectItem = TLVSelectItemEvent::FromFunction([&](TObject*, TListItem* item, bool selected) {
        log.push_back(item->Caption().str() + (selected ? " on" : " off"));
    });
    view->Items()->Item(0)->SetSelected(true);
    view->SetSelected(view->Items()->Item(2));
    EXPECT_EQ(log, (std::vector<std::string>{"a.png on", "a.png off", "c.png on"}));
    EXPECT_EQ(view->Selected(), view->Items()->Item(2));
    EXPECT_EQ(view->ItemIndex(), 2);
    EXPECT_EQ(view->SelCount(), 1);

    log.clear();
    form->Show();
    const QRect r = Tree()->visualItemRect(Tree()->topLevelItem(1));
    QTest::mouseClick(Tree()->viewport(), Qt::LeftButton, {}, r.center());
    EXPECT_EQ(log, (std::vector<std::string>{"c.png off", "b.png on"}));
}

TEST_F(ListViewFixture, HeaderClicksNameTheirColumn) {
    TListColumn* clicked = nullptr;
    view->OnColumnClick = TLVColumnClickEvent::FromFunction([&](TObject*, TListColumn* c) { clicked = c; });
    form->Show();
    emit Tree()->header()->sectionClicked(1);
    EXPECT_EQ(clicked, view->Columns()->Items(1));
    clicked = nullptr;
    view->SetColumnClick(false);
    emit Tree()->header()->sectionClicked(0);
    EXPECT_EQ(clicked, nullptr);
}

TEST_F(ListViewFixture, CheckBoxesReportTheUsersMarks) {
    view->SetCheckboxes(true);
    int checks = 0;
    view->OnItemChecked = TLVCheckedItemEvent::FromFunction([&](TObject*, TListItem*) { ++checks; });
    view->Items()->Item(0)->SetChecked(true);
    EXPECT_TRUE(view->Items()->Item(0)->Checked());
    EXPECT_EQ(checks, 0);
    Tree()->topLevelItem(1)->setCheckState(0, Qt::Checked);
    EXPECT_EQ(checks, 1);
    EXPECT_TRUE(view->Items()->Item(1)->Checked());
}

}  // namespace
