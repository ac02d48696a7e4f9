// The options tree connector: a tree view as the index of a page control.
#include "platform/ui/Application.h"
#include "platform/ui/Form.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/TabSheet.h"
#include "platform/ui/TreeView.h"
#include "platform/ui/testing/GuiTest.h"
#include "util/ui/VtOptionsTreeUnit.h"

namespace {

// Pages "General", "Capture" (named TabCapture, captioned "Capturing"), "Keys",
// TabSheetInternalDebug and TabSheetHidden2, and a fallback page; the tree holds General,
// a heading "Advanced" over "Misc" over "Keys", TabCapture and "Nowhere".
struct OptionsTree : ::testing::Test {
    void SetUp() override {
        form = CreateComponent<TForm>(Application);
        tree = CreateComponent<TTreeView>(form);
        tree->SetParent(form);
        pages = CreateComponent<TPageControl>(form);
        pages->SetParent(form);
        general = AddPage("TabGeneral", "General");
        capture = AddPage("TabCapture", "Capturing");
        keys = AddPage("TabKeys", "Keys");
        AddPage("TabSheetInternalDebug", "Debug");
        AddPage("TabSheetHidden2", "Secret");
        fallback = AddPage("TabFallback", "Fallback");
        pages->SetActivePage(general);
        TTreeNodes* n = tree->Items();
        nGeneral = n->Add(nullptr, "General");
        nAdvanced = n->Add(nullptr, "Advanced");
        nMisc = n->AddChild(nAdvanced, "Misc");
        nKeys = n->AddChild(nMisc, "Keys");
        nCapture = n->Add(nullptr, "TabCapture");
        nNowhere = n->Add(nullptr, "Nowhere");
        connector = CreateComponent<TVtOptionsTree_Connector>(form);
        connector->OnChange = TTVChangedEvent::FromFunction([this](TObject*, TTreeNode* node) { changes.push_back(node); });
    }
    void TearDown() override { form->Free(); }
    TTabSheet* AddPage(const char* name, const char* caption) {
        auto* s = CreateComponent<TTabSheet>(form);
        s->SetName(name);
        s->SetCaption(caption);
        s->SetPageControl(pages);
        return s;
    }
    void Connect() {
        connector->SetExtTreeView(tree);
        connector->SetExtPageControl(pages);
        changes.clear();
    }

    TForm* form = nullptr;
    TTreeView* tree = nullptr;
    TPageControl* pages = nullptr;
    TTabSheet *general = nullptr, *capture = nullptr, *keys = nullptr, *fallback = nullptr;
    TTreeNode *nGeneral = nullptr, *nAdvanced = nullptr, *nMisc = nullptr, *nKeys = nullptr, *nCapture = nullptr,
              *nNowhere = nullptr;
    TVtOptionsTree_Connector* connector = nullptr;
    std::vector<TTreeNode*> changes;
};

TEST_F(OptionsTree, NodesShowTheirPagesAndPagesSelectTheirNodes) {
    Connect();
    EXPECT_EQ(tree->Selected(), nGeneral) << "the active page's node is selected at once";
    EXPECT_TRUE(nMisc->Expanded());
    EXPECT_FALSE(tree->HideSelection());
    for (int i = 0; i < pages->PageCount(); ++i) EXPECT_FALSE(pages->Pages(i)->TabVisible());
    EXPECT_EQ(pages->ActivePage(), general) << "hiding the tabs keeps the active page";

    tree->SetSelected(nCapture);  // by the component name
    EXPECT_EQ(pages->ActivePage(), capture);
    tree->SetSelected(nKeys);
    EXPECT_EQ(pages->ActivePage(), keys);
    EXPECT_EQ(changes, (std::vector<TTreeNode*>{nCapture, nKeys}));

    changes.clear();
    connector->OptionTree_PageControlChangeForce(general);
    EXPECT_EQ(tree->Selected(), nGeneral);
    EXPECT_EQ(changes, std::vector<TTreeNode*>{nGeneral});
    connector->OptionTree_PageControlChangeForce(fallback);  // no node names it
    EXPECT_EQ(pages->ActivePage(), fallback);
    EXPECT_EQ(tree->Selected(), nGeneral);

    pages->SetActivePage(keys);
    connector->UpdateTreeToMatchActivePage();
    EXPECT_EQ(tree->Selected(), nKeys);
    EXPECT_EQ(changes.size(), 1u) << "a page change does not report a node change";
}

TEST_F(OptionsTree, NodesWithoutAPageFollowTheMissingMode) {
    Connect();
    const struct Case {
        TEnumVtTreeNodeMissingMode mode;
        bool withFallback;
        TTreeNode* clicked;
        TTabSheet* page;       // the active page afterwards
        TTreeNode* selected;   // the selected node afterwards
        const char* message;   // the start of the message shown, or null
    } cases[] = {
        {tnmNothing, false, nNowhere, keys, nNowhere, nullptr},
        {tnmBlank, false, nNowhere, nullptr, nNowhere, nullptr},
        {tnmMissingNodeTabsheet, true, nNowhere, fallback, nNowhere, nullptr},
        {tnmMissingNodeTabsheet, false, nNowhere, keys, nNowhere,
         "Internal OptionsTree Error: The Special MissingNode TabSheet was not specified\r\n"
         "It was expected because of missing node property value.\r\n Node caption is \"Nowhere\"."},
        {tnmChildShow, false, nAdvanced, keys, nAdvanced, nullptr},
        {tnmChildSwitch, false, nAdvanced, keys, nKeys, nullptr},
        {tnmChildShow, false, nNowhere, keys, nNowhere,
         "Internal OptionsTree Error: Cannot find any captioned TabSheet matching\r\n a child node which was "
         "fallback when failure to find TabSheet with caption of \"Nowhere\"."},
        {tnmError, false, nNowhere, keys, nNowhere,
         "Internal OptionsTree Error: Cannot find and switch to PageControl TabSheet\r\n with caption of \"Nowhere\"."},
    };
    for (const Case& c : cases) {
        connector->SetNodeMissingMode(c.mode);
        connector->SetMissingNodeTabSheet(c.withFallback ? fallback : nullptr);
        connector->OptionTree_PageControlChangeForce(keys);
        changes.clear();
        const size_t boxes = uitest::ShownMessageBoxes().size();
        if (c.message) uitest::ScriptMessageBoxes({mrOk});
        tree->SetSelected(c.clicked);
        EXPECT_EQ(pages->ActivePage(), c.page) << int(c.mode);
        EXPECT_EQ(tree->Selected(), c.selected) << int(c.mode);
        EXPECT_EQ(changes, std::vector<TTreeNode*>{c.clicked}) << "once, for the clicked node";
        if (c.message) {
            ASSERT_EQ(uitest::ShownMessageBoxes().size(), boxes + 1);
            EXPECT_EQ(uitest::ShownMessageBoxes().back().Text, c.message);
        } else {
            EXPECT_EQ(uitest::ShownMessageBoxes().size(), boxes) << int(c.mode);
        }
    }
}

TEST_F(OptionsTree, BuildsNodesForUnnamedPagesButInternalOnes) {
    connector->SetMissingNodeTabSheet(fallback);
    Connect();
    tree->Items()->Clear();
    tree->Items()->Add(nullptr, "General");
    connector->CreateMissingTreeNodesFromPageControl();
    std::vector<AnsiString> texts;
    for (int i = 0; i < tree->Items()->Count(); ++i) texts.push_back(tree->Items()->Item(i)->Text());
    EXPECT_EQ(texts, (std::vector<AnsiString>{"General", "Capturing", "Keys"}));

    connector->ReCreateAllTreeNodesFromPageControl();
    EXPECT_EQ(tree->Items()->Count(), 3);
    connector->RemoveTabAndNodeByTabSheet(capture);
    EXPECT_EQ(tree->Items()->Count(), 2);
    EXPECT_EQ(tree->Items()->Item(1)->Text(), "Keys");
}

TEST_F(OptionsTree, HooksAndTheirOptions) {
    // A handler the tree had becomes the connector's OnChange.
    std::vector<TTreeNode*> own;
    connector->OnChange = nullptr;
    tree->OnChange = TTVChangedEvent::FromFunction([&](TObject*, TTreeNode* node) { own.push_back(node); });
    connector->SetAutoTweakApperance(false);
    connector->SetExtTreeView(tree);
    tree->SetSelected(nKeys);
    EXPECT_EQ(own, std::vector<TTreeNode*>{nKeys});

    bool pageHandler = false;
    pages->OnChange = TNotifyEvent::FromFunction([&](TObject*) { pageHandler = true; });
    connector->SetExtPageControl(pages);
    EXPECT_TRUE(general->TabVisible()) << "without the tweak the tabs stay";
    EXPECT_TRUE(pages->OnChange);
    pages->OnChange(pages);
    EXPECT_TRUE(pageHandler) << "and the page control keeps its handler";

    tree->Free();
    EXPECT_EQ(connector->ExtTreeView(), nullptr);
    connector->OptionTree_PageControlChangeForce(keys);  // no tree: only the page
    EXPECT_EQ(pages->ActivePage(), keys);
    EXPECT_EQ(connector->ComponentVersion(), "v1.05.01 - November 5, 2010");
}

}  // namespace
