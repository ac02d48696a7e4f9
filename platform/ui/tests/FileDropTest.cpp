// File drops: a control that accepts URI lists gets each drop's URIs as the list has them.
#include "platform/ui/Application.h"
#include "platform/ui/FileDrop.h"
#include "platform/ui/Form.h"
#include "platform/ui/Memo.h"
#include "platform/ui/Panel.h"
#include "platform/ui/testing/GuiTest.h"

#include <gtest/gtest.h>

namespace {

TEST(FileDrop, UriListsLoseCommentsEmptyLinesAndLineEnds) {
    EXPECT_EQ(ParseUriList("# from a file manager\r\nfile:///a%20b\r\n\r\nfile:///c\nhttps://x/y"),
              (std::vector<AnsiString>{"file:///a%20b", "file:///c", "https://x/y"}));
    EXPECT_TRUE(ParseUriList("").empty());
}

TEST(FileDrop, OnlyAcceptingControlsTakeDrops) {
    TForm* form = CreateComponent<TForm>(Application);
    form->SetBounds(50, 50, 300, 200);
    TPanel* panel = CreateComponent<TPanel>(form);
    panel->SetParent(form);
    panel->SetAlign(alTop);
    TMemo* memo = CreateComponent<TMemo>(form);  // a scroll area: drops arrive in its viewport
    memo->SetParent(form);
    memo->SetAlign(alClient);
    form->Show();
    EXPECT_FALSE(uitest::DropUris(panel, {"file:///tmp/x"}));

    std::vector<std::vector<AnsiString>> drops;
    SetDropFilesHandler(memo, [&](const std::vector<AnsiString>& uris) { drops.push_back(uris); });
    EXPECT_TRUE(AcceptsDroppedFiles(memo));
    EXPECT_TRUE(uitest::DropUris(memo, {"file:///tmp/x%20y", "file:///tmp/z"}));
    ASSERT_EQ(drops.size(), 1u);
    EXPECT_EQ(drops[0], (std::vector<AnsiString>{"file:///tmp/x%20y", "file:///tmp/z"}));
    EXPECT_EQ(memo->Text(), "") << "the memo itself does not take the text";

    SetDropFilesHandler(panel, [&](const std::vector<AnsiString>& uris) { drops.push_back(uris); });
    EXPECT_TRUE(uitest::DropUris(panel, {"file:///p"}));
    SetDropFilesHandler(panel, nullptr);
    EXPECT_FALSE(AcceptsDroppedFiles(panel));
    EXPECT_FALSE(uitest::DropUris(panel, {"file:///tmp/x"}));
    EXPECT_EQ(drops.size(), 2u);
    form->Free();
}

}  // namespace
