// The warning before an image with objects is resized (its two texts, the answers, the
// option that skips it) and opening a folder for the user.
#include "app/MainForm.h"
#include "app/OptionsForm.h"
#include "app/tests/ProgramFormsSupport.h"
#include "platform/ui/Button.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/Edit.h"
#include "platform/ui/testing/GuiTest.h"
#include "util/ui/UserDlg.h"
#include "vector/TImageEnVideoView.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

class ResizeWarning : public ProgramFormsTest {
protected:
    void SetUp() override {
        ProgramFormsTest::SetUp();
        StartProgram(kShownSettings);
        OptionsForm->CheckBoxDontWarnResizeWithObjects->SetChecked(false);
        MainForm->ImageEnWin->IEBitmap()->Allocate(40, 30);
        MainForm->ImageEnWin->ImageChange();
    }
    // Answers the warning with its first button (Yes) or its second (Cancel); keeps what
    // it showed.
    void Answer(bool yes) {
        uitest::WhenModal([this, yes](TCustomForm* form) {
            title_ = form->Caption().str();
            message_ = MainForm->UserDlgOther->Message()->Text().str();
            if (message_.ends_with("\r\n")) message_.resize(message_.size() - 2);  // the list's own line end
            static_cast<TButton*>(form->FindComponent(yes ? "btn0" : "btn1"))->Click();
        });
    }
    std::string title_, message_;
};

TEST_F(ResizeWarning, AsksOnlyWithObjectsAndSaysWhetherTheFileIsSaved) {
    EXPECT_TRUE(MainForm->ConfirmResizeWithObjects()) << "no objects: nothing to ask";
    EXPECT_TRUE(message_.empty());

    MainForm->ImageEnWin->AddNewObject(iekBOX, TRect(2, 2, 10, 10), clRed);
    MainForm->Modified = true;
    Answer(true);
    EXPECT_TRUE(MainForm->ConfirmResizeWithObjects());
    EXPECT_EQ(title_, "WARNING: You have objects that may not resize properly");
    EXPECT_EQ(message_.rfind("You are about to resize an image that contains objects (arrows, textboxes, etc.)\r\n"
                             " and some objects may not be repositioned or resized perfectly.\r\n\r\n"
                             "It is highly recommended that you cancel this operation",
                             0),
              0u)
        << message_;
    EXPECT_NE(message_.find("\r\n  all objects to be permanently merged"), std::string::npos) << "leading blanks stay";
    const std::string last = "\r\n\r\nDo you wish to proceed with the resizing now?";
    EXPECT_EQ(message_.substr(message_.size() - last.size()), last);

    MainForm->Modified = false;
    Answer(false);
    EXPECT_FALSE(MainForm->ConfirmResizeWithObjects()) << "Cancel abandons the resize";
    EXPECT_EQ(message_.find("highly recommended"), std::string::npos);
    EXPECT_NE(message_.find("\r\n\r\nYour current file has been saved recently, so if the result is not to your "
                            "liking,\r\n you can Undo"),
              std::string::npos);

    OptionsForm->CheckBoxDontWarnResizeWithObjects->SetChecked(true);
    EXPECT_TRUE(MainForm->ConfirmResizeWithObjects()) << "the option skips the question";
    MainForm->ImageEnWin->RemoveAllObjects();
    MainForm->Modified = false;
}

TEST_F(ResizeWarning, FoldersOpenInTheConfiguredBrowserElseOnTheDesktop) {
    RecordingLauncher launcher;
    const std::string folder = std::filesystem::temp_directory_path().string();
    OptionsForm->FileBrowserEdit->SetText("");
    MainForm->ExploreFolder(folder.c_str());
    ASSERT_EQ(launcher.started.size(), 1u);
    EXPECT_EQ(launcher.started[0].rfind(folder, 0), 0u) << launcher.started[0];

    OptionsForm->FileBrowserEdit->SetText("thunar");
    MainForm->ExploreFolder("/tmp/shots/");
    EXPECT_EQ(launcher.started, (std::vector<std::string>{launcher.started[0], "thunar"}));
    OptionsForm->FileBrowserEdit->SetText("");
}

}  // namespace
