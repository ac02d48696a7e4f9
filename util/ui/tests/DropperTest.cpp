// The file-drop target: what a drop of files and folders reports under each option.
#include "platform/core/tests/ScratchDir.h"
#include "platform/system/FileUri.h"
#include "platform/ui/Application.h"
#include "platform/ui/Form.h"
#include "platform/ui/Panel.h"
#include "platform/ui/testing/GuiTest.h"
#include "util/Hxutils.h"
#include "util/ui/Dropper.h"

#include <unistd.h>

#include <fstream>

namespace {

// root: a.png b.txt .hidden.png, sub1/ (c.png, deep/ d.png), sub2/ e.txt, .git/ x.png
struct Dropper : ::testing::Test {
    void SetUp() override {
        root = dir.File("root");
        for (const char* d : {"sub1/deep", "sub2", ".git"}) HX_ForceDirectories(root + "/" + d);
        for (const char* f : {"a.png", "b.txt", ".hidden.png", "sub1/c.png", "sub1/deep/d.png", "sub2/e.txt", ".git/x.png"})
            std::ofstream(root + "/" + f) << "x";
        form = CreateComponent<TForm>(Application);
        panel = CreateComponent<TPanel>(form);
        panel->SetParent(form);
        dropper = CreateComponent<TFileDropper>(form);
        dropper->SetDropSite(panel);
        dropper->OnDrop = TDropEvent::FromFunction([this](TObject*, const AnsiString& name) {
            std::string n = name.str();
            if (n.compare(0, root.size(), root) == 0) n = "~" + n.substr(root.size());
            reported.push_back(n);
            indices.push_back({dropper->MultiDropIndex(), dropper->MultiDropTotal()});
        });
        form->Show();
    }
    void TearDown() override { form->Free(); }
    void Drop(const std::vector<std::string>& paths) {
        reported.clear();
        indices.clear();
        std::vector<AnsiString> uris;
        for (const std::string& p : paths) uris.push_back(p.rfind("file:", 0) == 0 || p.rfind("http", 0) == 0
                                                              ? AnsiString(p.c_str())
                                                              : FileUriFromPath(p.c_str()));
        ASSERT_TRUE(uitest::DropUris(panel, uris));
    }

    ScratchDir dir;
    std::string root;
    TForm* form = nullptr;
    TPanel* panel = nullptr;
    TFileDropper* dropper = nullptr;
    std::vector<std::string> reported;
    std::vector<std::pair<int, int>> indices;
};

using Names = std::vector<std::string>;

TEST_F(Dropper, FoldersUnderEachOption) {
    const struct Case {
        const char* what;
        bool one, all, dirs, leafs;
        const char* mask;
        Names names;
    } cases[] = {
        {"as it is", false, false, false, false, "", {"~"}},
        {"one level", true, false, false, false, "", {"~/a.png", "~/b.txt"}},
        {"one level, *.png", true, false, false, false, "*.png", {"~/a.png"}},
        {"all", false, true, false, false, "", {"~/a.png", "~/b.txt", "~/sub1/c.png", "~/sub1/deep/d.png", "~/sub2/e.txt"}},
        {"all folders", false, true, true, false, "", {"~", "~/sub1", "~/sub1/deep", "~/sub2"}},
        {"files of leaf folders", false, true, false, true, "", {"~/sub1/deep/d.png", "~/sub2/e.txt"}},
        {"leaf folders", false, true, true, true, "", {"~/sub1/deep", "~/sub2"}},
    };
    for (const Case& c : cases) {
        dropper->SetRecurseOneSubFolder(c.one);
        dropper->SetRecurseAllSubFolders(c.all);
        dropper->SetOnlyDirs(c.dirs);
        dropper->SetOnlyLeafs(c.leafs);
        dropper->SetFileMaskText(c.mask);
        Drop({root});
        EXPECT_EQ(reported, c.names) << c.what;
    }
}

TEST_F(Dropper, SeveralNamesFilesAndForeignUris) {
    Drop({root + "/a.png", "https://example.org/x.png", root + "/b.txt", root + "/sub2/e.txt"});
    EXPECT_EQ(reported, (Names{"~/a.png", "~/b.txt", "~/sub2/e.txt"}));
    EXPECT_EQ(indices, (std::vector<std::pair<int, int>>{{0, 3}, {1, 3}, {2, 3}}));

    dropper->SetAllowDir(false);
    Drop({root, root + "/a.png"});
    EXPECT_EQ(reported, Names{"~/a.png"}) << "no folders at all";
    dropper->SetAllowDir(true);
    dropper->SetOnlyDirs(true);
    Drop({root + "/a.png"});
    EXPECT_EQ(reported, Names{"~/a.png"}) << "a file takes the folder branch";

    // Decoded names, taken whole however long they are.
    const std::string longName = std::string(240, 'n') + " with blanks & %.png";
    const std::string longDir = root + "/" + std::string(200, 'd');
    HX_ForceDirectories(longDir);
    std::ofstream(longDir + "/" + longName) << "x";
    dropper->SetOnlyDirs(false);
    Drop({longDir + "/" + longName});
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_EQ(reported[0], "~/" + std::string(200, 'd') + "/" + longName);
}

TEST_F(Dropper, LinksBackUpThePathAreNotFollowedAgain) {
    ASSERT_EQ(symlink((root + "/sub1").c_str(), (root + "/sub1/deep/up").c_str()), 0);
    ASSERT_EQ(symlink((root + "/sub2").c_str(), (root + "/sub1/side").c_str()), 0);
    dropper->SetRecurseAllSubFolders(true);
    dropper->SetOnlyDirs(true);
    Drop({root + "/sub1"});
    EXPECT_EQ(reported, (Names{"~/sub1", "~/sub1/deep", "~/sub1/side"})) << "a link to a folder elsewhere is followed";
}

TEST_F(Dropper, HookFollowsTheDropSite) {
    EXPECT_TRUE(dropper->Hooked());
    dropper->Uninitialize();
    EXPECT_EQ(dropper->DropSite(), nullptr);
    EXPECT_FALSE(uitest::DropUris(panel, {FileUriFromPath(root.c_str())}));
    dropper->SetDropSite(panel);
    Drop({root});
    EXPECT_EQ(reported, Names{"~"});
    panel->Free();
    panel = nullptr;
    EXPECT_EQ(dropper->DropSite(), nullptr);
    EXPECT_FALSE(dropper->Hooked());
}

}  // namespace
