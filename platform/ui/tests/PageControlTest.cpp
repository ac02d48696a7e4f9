// Page controls: a tab chosen by the user asks OnChanging and reports OnChange, a page set
// by the program does neither; pages fill the area below the tabs; hidden tabs leave their
// pages reachable from code.
#include "platform/ui/Application.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/Panel.h"
#include "platform/ui/testing/GuiTest.h"

#include <QtWidgets/QTabBar>

#include <gtest/gtest.h>

namespace {

struct PageFixture : ::testing::Test {
    void SetUp() override {
        form = CreateComponent<TForm>(Application);
        form->SetPosition(poDesigned);
        form->SetBounds(0, 0, 400, 300);
        pages = new TPageControl(form);
        pages->SetParent(form);
        pages->SetBounds(10, 10, 300, 200);
        for (const char* caption : {"Startup Options", "Interface Options", "File Naming"}) {
            auto* sheet = new TTabSheet(form);
            sheet->SetCaption(caption);
            sheet->SetPageControl(pages);
            sheets.push_back(sheet);
        }
        pages->OnChanging = TTabChangingEvent::FromFunction([this](TObject*, bool& allow) {
            log.push_back("changing from " + pages->ActivePage()->Caption().str());
            allow = allowChange;
        });
        pages->OnChange = TNotifyEvent::FromFunction(
            [this](TObject*) { log.push_back("change to " + pages->ActivePage()->Caption().str()); });
    }
    void TearDown() override {
        form->Hide();
        form->Free();
    }
    QTabBar* Tabs() const { return pages->Widget()->findChild<QTabBar*>(); }
    TForm* form = nullptr;
    TPageControl* pages = nullptr;
    std::vector<TTabSheet*> sheets;
    std::vector<std::string> log;
    bool allowChange = true;
};

TEST_F(PageFixture, TheProgramsChoiceFiresNothing) {
    EXPECT_EQ(pages->ActivePage(), sheets[0]) << "the first page is shown";
    pages->SetActivePage(sheets[2]);
    EXPECT_EQ(pages->ActivePageIndex(), 2);
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(sheets[2]->Visible());
    EXPECT_FALSE(sheets[0]->Visible());
    EXPECT_EQ(Tabs()->currentIndex(), 2);
}

TEST_F(PageFixture, TheUsersChoiceAsksFirst) {
    form->Show();
    Tabs()->setCurrentIndex(1);
    EXPECT_EQ(log, (std::vector<std::string>{"changing from Startup Options", "change to Interface Options"}));
    allowChange = false;
    Tabs()->setCurrentIndex(2);
    EXPECT_EQ(pages->ActivePage(), sheets[1]);
    EXPECT_EQ(Tabs()->currentIndex(), 1) << "the tab row went back";
    EXPECT_EQ(log.size(), 3u);
}

TEST_F(PageFixture, PagesFillTheAreaBelowTheTabs) {
    auto* panel = new TPanel(form);
    panel->SetParent(sheets[0]);
    panel->SetAlign(alClient);
    const TRect page = sheets[0]->BoundsRect();
    EXPECT_GT(page.Top, 10) << "below the tab row";
    EXPECT_LE(page.Bottom, 200);
    EXPECT_GT(page.Width(), 280);
    EXPECT_EQ(panel->BoundsRect(), Rect(0, 0, page.Width(), page.Height()));
    // Without visible tabs the pages take the whole frame.
    for (TTabSheet* s : sheets) s->SetTabVisible(false);
    EXPECT_FALSE(Tabs()->isVisibleTo(pages->Widget()));
    EXPECT_LT(sheets[0]->Top(), page.Top);
    pages->SetBounds(10, 10, 360, 250);
    EXPECT_EQ(panel->Width(), sheets[0]->Width()) << "aligned children follow the page";
}

// The pages start below the tab row as Qt measures it, whatever tabs come or go, and a
// larger font moves them down.
TEST_F(PageFixture, TheTabRowIsAsHighAsItsTabs) {
    const auto belowRow = [this] { return sheets[0]->Top() - Tabs()->sizeHint().height(); };
    const int top = sheets[0]->Top(), gap = belowRow();
    EXPECT_GE(gap, 0);
    sheets[1]->SetTabVisible(false);
    auto* extra = new TTabSheet(form);
    extra->SetCaption("A much longer caption for another page");
    extra->SetPageControl(pages);
    sheets[1]->SetTabVisible(true);
    EXPECT_EQ(belowRow(), gap);
    pages->Font()->SetSize(pages->Font()->Size() * 2);
    EXPECT_GT(sheets[0]->Top(), top);
    EXPECT_EQ(belowRow(), gap);
}

TEST_F(PageFixture, HiddenTabsAndOrder) {
    sheets[1]->SetTabVisible(false);
    EXPECT_EQ(Tabs()->count(), 2);
    EXPECT_EQ(sheets[1]->TabIndex(), -1);
    EXPECT_EQ(sheets[2]->TabIndex(), 1);
    pages->SetActivePage(sheets[1]);
    EXPECT_TRUE(sheets[1]->Visible()) << "a page without a tab can still be shown";
    EXPECT_EQ(pages->FindNextPage(sheets[0], true, true), sheets[2]);
    EXPECT_EQ(pages->FindNextPage(sheets[2], true, false), sheets[0]);
    sheets[2]->SetPageIndex(0);
    EXPECT_EQ(pages->Pages(0), sheets[2]);
    EXPECT_EQ(Tabs()->tabText(0), "File Naming");
}

TEST_F(PageFixture, FreeingTheActivePageShowsAnother) {
    pages->SetActivePage(sheets[1]);
    sheets[1]->Free();
    EXPECT_EQ(pages->PageCount(), 2);
    EXPECT_EQ(pages->ActivePage(), sheets[2]);
    EXPECT_TRUE(log.empty());
}

// Changes made between BeginUpdateTabs and EndUpdateTabs place the pages as they happen;
// the tab row shows them from the end on.
TEST_F(PageFixture, AnUpdateOfTheTabsEndsInTheSameRowAndPages) {
    const TRect before = sheets[0]->BoundsRect();
    pages->BeginUpdateTabs();
    for (const char* caption : {"Capture", "Printing"}) {
        auto* sheet = new TTabSheet(form);
        sheet->SetCaption(caption);
        sheet->SetPageControl(pages);
        sheets.push_back(sheet);
    }
    sheets[0]->SetTabVisible(false);
    pages->SetActivePage(sheets[3]);
    EXPECT_EQ(sheets[3]->BoundsRect(), before) << "below the row while it waits";
    EXPECT_EQ(sheets[3]->TabIndex(), 2);
    pages->EndUpdateTabs();
    ASSERT_EQ(Tabs()->count(), 4);
    EXPECT_EQ(Tabs()->tabText(3), "Printing");
    EXPECT_EQ(Tabs()->currentIndex(), 2);

    pages->BeginUpdateTabs();
    for (TTabSheet* s : sheets) s->SetTabVisible(false);
    EXPECT_LT(sheets[3]->Top(), before.Top) << "the pages take the row's place at once";
    pages->EndUpdateTabs();
    EXPECT_EQ(Tabs()->count(), 0);
    EXPECT_FALSE(Tabs()->isVisibleTo(pages->Widget()));
    EXPECT_TRUE(log.empty());
}

}  // namespace
