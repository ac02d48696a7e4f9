// Tree views: nodes are added, walked and deleted in tree order, and a selection change
// (from the user or the program) asks OnChanging before OnChange reports it.
#include "platform/ui/Application.h"
#include "platform/ui/TreeView.h"
#include "platform/ui/testing/GuiTest.h"

#include <QtWidgets/QTreeWidget>

#include <gtest/gtest.h>

namespace {

struct TreeFixture : ::testing::Test {
    void SetUp() override {
        form = CreateComponent<TForm>(Application);
        form->SetPosition(poDesigned);
        form->SetBounds(0, 0, 300, 300);
        tree = new TTreeView(form);
        tree->SetParent(form);
        tree->SetBounds(5, 5, 250, 250);
        TTreeNodes* n = tree->Items();
        basics = n->Add(nullptr, "The Basics");
        startup = n->AddChild(basics, "Startup Options");
        naming = n->AddChild(basics, "File Naming");
        capturing = n->Add(basics, "Basic Capturing");
        post = n->AddChildObject(capturing, "Post-Capture Options", &payload);
        interface = n->Insert(naming, "Interface Options");
    }
    void TearDown() override {
        form->Hide();
        form->Free();
    }
    std::vector<std::string> Walk() const {
        std::vector<std::string> out;
        for (TTreeNode* n = tree->Items()->GetFirstNode(); n; n = n->GetNext())
            out.push_back(std::string(n->Level(), '>') + n->Text().str());
        return out;
    }
    TForm* form = nullptr;
    TTreeView* tree = nullptr;
    int payload = 7;
    TTreeNode *basics, *startup, *naming, *capturing, *post, *interface;
};

TEST_F(TreeFixture, NodesGoWhereTheyAreAddedAndWalkInTreeOrder) {
    EXPECT_EQ(Walk(), (std::vector<std::string>{"The Basics", ">Startup Options", ">Interface Options", ">File Naming",
                                                "Basic Capturing", ">Post-Capture Options"}));
    EXPECT_EQ(tree->Items()->Count(), 6);
    EXPECT_EQ(tree->Items()->Item(4), capturing);
    EXPECT_EQ(post->AbsoluteIndex(), 5);
    EXPECT_EQ(naming->Parent(), basics);
    EXPECT_EQ(naming->Index(), 2);
    EXPECT_EQ(basics->Count(), 3);
    EXPECT_EQ(basics->getFirstChild(), startup);
    EXPECT_EQ(startup->getNextSibling(), interface);
    EXPECT_EQ(capturing->GetPrev(), naming);
    EXPECT_EQ(post->Data(), &payload);
    EXPECT_EQ(post->TreeView(), tree);
    EXPECT_EQ(tree->Items()->AddFirst(capturing, "Zero")->AbsoluteIndex(), 0);
    EXPECT_THROW(tree->Items()->Item(7), EListError);
}

TEST_F(TreeFixture, DeletingFreesTheSubtreeAndTellsOnDeletion) {
    std::vector<std::string> deleted;
    tree->OnDeletion = TTVExpandedEvent::FromFunction([&](TObject*, TTreeNode* n) { deleted.push_back(n->Text().str()); });
    basics->Delete();
    EXPECT_EQ(deleted, (std::vector<std::string>{"File Naming", "Interface Options", "Startup Options", "The Basics"}));
    EXPECT_EQ(tree->Items()->Count(), 2);
    EXPECT_EQ(Walk(), (std::vector<std::string>{"Basic Capturing", ">Post-Capture Options"}));
    tree->Items()->Clear();
    EXPECT_EQ(tree->Items()->Count(), 0);
    EXPECT_EQ(tree->Items()->GetFirstNode(), nullptr);
}

TEST_F(TreeFixture, SelectingFromTheProgramAsksAndReports) {
    std::vector<std::string> log;
    bool allow = true;
    tree->OnChanging = TTVChangingEvent::FromFunction([&](TObject*, TTreeNode* n, bool& ok) {
        log.push_back("changing " + n->Text().str());
        ok = allow;
    });
    tree->OnChange = TTVChangedEvent::FromFunction([&](TObject*, TTreeNode* n) { log.push_back("change " + n->Text().str()); });
    tree->SetSelected(naming);
    EXPECT_EQ(log, (std::vector<std::string>{"changing File Naming", "change File Naming"}));
    EXPECT_TRUE(naming->Selected());
    allow = false;
    post->SetSelected(true);
    EXPECT_EQ(tree->Selected(), naming) << "OnChanging refused";
    EXPECT_EQ(log.size(), 3u);
}

TEST_F(TreeFixture, TheUsersSelectionCanBeRefused) {
    tree->FullExpand();
    tree->SetSelected(startup);
    bool allow = false;
    int changes = 0;
    tree->OnChanging = TTVChangingEvent::FromFunction([&](TObject*, TTreeNode*, bool& ok) { ok = allow; });
    tree->OnChange = TTVChangedEvent::FromFunction([&](TObject*, TTreeNode*) { ++changes; });
    form->Show();
    tree->SetFocus();
    uitest::KeyStroke(tree, 0x28);  // down
    EXPECT_EQ(tree->Selected(), startup);
    EXPECT_EQ(changes, 0);
    allow = true;
    uitest::KeyStroke(tree, 0x28);
    EXPECT_EQ(tree->Selected(), interface);
    EXPECT_EQ(changes, 1);
}

TEST_F(TreeFixture, DeletingTheSelectedNodeReportsTheNewSelection) {
    tree->SetSelected(naming);
    TTreeNode* reported = nullptr;
    tree->OnChange = TTVChangedEvent::FromFunction([&](TObject*, TTreeNode* n) { reported = n; });
    naming->Delete();
    EXPECT_NE(tree->Selected(), nullptr);
    EXPECT_EQ(reported, tree->Selected());
}

TEST_F(TreeFixture, ExpandingFollowsTheNodes) {
    EXPECT_FALSE(basics->Expanded());
    tree->FullExpand();
    EXPECT_TRUE(basics->Expanded() && capturing->Expanded());
    tree->FullCollapse();
    EXPECT_FALSE(basics->Expanded());
    post->MakeVisible();
    EXPECT_TRUE(capturing->Expanded());
    auto* item = static_cast<QTreeWidget*>(tree->Widget())->topLevelItem(1);
    EXPECT_TRUE(item->isExpanded());
}

}  // namespace
