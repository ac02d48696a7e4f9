// The controls and requests the program's start-up needs of the layer: the folder path edit
// with its folder dialog, the font family box, and the tray icon's task-bar button.
#include "platform/core/TypInfo.h"
#include "platform/ui/Application.h"
#include "platform/ui/Form.h"
#include "platform/ui/FolderDialog.h"
#include "platform/ui/JamPathEdit.h"
#include "platform/ui/ScFontComboBox.h"
#include "platform/ui/SpeedButton.h"
#include "platform/ui/TrayIcon.h"
#include "platform/ui/testing/DialogScript.h"
#include "platform/ui/testing/GuiTest.h"

#include <gtest/gtest.h>

namespace {

struct FormFixture : ::testing::Test {
    void SetUp() override { form = CreateComponent<TForm>(Application); }
    void TearDown() override { form->Free(); }
    TForm* form = nullptr;
};

using JamPathEdit = FormFixture;

TEST_F(JamPathEdit, PathIsTheTextAndAPublishedProperty) {
    auto* edit = CreateComponent<TJamPathEdit>(form);
    edit->SetParent(form);
    int changes = 0;
    edit->OnChange = TNotifyEvent::FromFunction([&](TObject*) { ++changes; });
    SetStrProp(edit, "Path", "/tmp/shots");
    EXPECT_EQ(edit->Text(), "/tmp/shots");
    EXPECT_EQ(GetStrProp(edit, "Path"), "/tmp/shots");
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(edit->Button()->Left() + edit->Button()->Width(), edit->ClientWidth()) << "button at the right edge";
}

// The button opens the folder dialog on the current path; a chosen folder becomes the path,
// a cancel leaves it.
TEST_F(JamPathEdit, TheButtonChoosesAFolder) {
    auto* edit = CreateComponent<TJamPathEdit>(form);
    edit->SetParent(form);
    edit->SetPath("/start");
    AnsiString openedOn;
    uitest::ScriptDialogs({[&](TCommonDialog* d) {
                               auto* fd = dynamic_cast<TFolderDialog*>(d);
                               if (!fd) return false;
                               openedOn = fd->Path();
                               fd->SetPath("/chosen/folder");
                               return true;
                           },
                           [](TCommonDialog* d) {
                               dynamic_cast<TFolderDialog*>(d)->SetPath("/not/this");
                               return false;
                           }});
    edit->Button()->Click();
    EXPECT_EQ(openedOn, "/start");
    EXPECT_EQ(edit->Path(), "/chosen/folder");
    EXPECT_FALSE(edit->BrowseForFolder());
    EXPECT_EQ(edit->Path(), "/chosen/folder");
}

using FontComboBox = FormFixture;

TEST_F(FontComboBox, ListsTheInstalledFamiliesAndKeepsOtherNames) {
    auto* box = CreateComponent<TscFontComboBox>(form);
    box->SetParent(form);
    ASSERT_GT(box->Items()->Count(), 0);
    const int liberation = box->Items()->IndexOf("Liberation Sans");
    ASSERT_GE(liberation, 0) << "the test fonts are installed";
    SetStrProp(box, "FontName", "liberation sans");
    EXPECT_EQ(box->ItemIndex(), liberation) << "families match without regard to case";
    EXPECT_EQ(box->FontName(), "Liberation Sans");
    box->SetFontName("Arial");
    EXPECT_EQ(box->FontName(), "Arial") << "a name without its family installed stays";
}

// The button is the skip-taskbar state of the icon's form, even while that form is still
// being built and the application does not know it yet.
TEST(TrayIconTaskbarButton, FollowsTheOwnerForm) {
    auto* form = CreateComponent<TForm>(Application);
    auto* icon = CreateComponent<TTrayIcon>(form);
    icon->HideTaskbarIcon();
    EXPECT_TRUE(form->SkipTaskbar());
    icon->ShowTaskbarIcon();
    EXPECT_FALSE(form->SkipTaskbar());
    form->Free();
}

}  // namespace
