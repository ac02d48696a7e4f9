// The save-changes question: only OK closes it, the combo box writes the save option at once,
// and the answer is remembered across a restart.
#include "app/MainForm.h"
#include "app/OptionsForm.h"
#include "app/tests/ProgramFormsSupport.h"
#include "editor/SaveOverwriteForm.h"
#include "platform/desktop/VirtualKeys.h"
#include "platform/ui/Button.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/testing/GuiTest.h"
#include "platform/ui/testing/WindowRequests.h"

#include <gtest/gtest.h>

namespace {

using namespace desktop;

class SaveQuestion : public ProgramFormsTest {
protected:
    void SetUp() override {
        ProgramFormsTest::SetUp();
        CreateForms();
        form_ = SaveOverwriteForm;
    }
    TSaveOverwriteForm* form_ = nullptr;
};

TEST_F(SaveQuestion, OnlyOkClosesIt) {
    form_->OverwriteRadioGroup->SetItemIndex(3);
    const TModalResult result = uitest::ShowModalAndDo(form_, [&](TCustomForm*) {
        uitest::KeyStroke(form_->OverwriteRadioGroup, VK_ESCAPE);
        uitest::RequestWindowClose(form_);
        uitest::KeyStroke(form_->OverwriteRadioGroup, VK_F1 + 3, TShiftState{ssAlt});
        form_->Close();  // what every close request comes down to
        uitest::ProcessEvents();
        EXPECT_TRUE(form_->Visible()) << "a close without an answer is refused";
        EXPECT_TRUE(form_->Modal());
        uitest::Click(form_->OkButton);
    });
    EXPECT_EQ(result, mrOk);
    EXPECT_FALSE(form_->Visible());
    EXPECT_EQ(form_->OverwriteRadioGroup->ItemIndex(), 3);

    // Enter answers with the choice made.
    EXPECT_EQ(uitest::ShowModalAndDo(form_, [&](TCustomForm*) { uitest::KeyStroke(form_->OverwriteRadioGroup, VK_RETURN); }),
              mrOk);
    EXPECT_TRUE(form_->BorderIcons().Empty()) << "no close box";
    EXPECT_FALSE(form_->OkButton->Cancel());
}

// The combo box shows the option when the question opens and writes it at once, also when
// the question is then answered with cancel.
TEST_F(SaveQuestion, TheComboBoxIsTheSaveOption) {
    OptionsForm->SaveRadioGroup->SetItemIndex(2);
    MainForm->Show();
    uitest::ShowModalAndDo(form_, [&](TCustomForm*) {
        EXPECT_EQ(form_->ConfirmComboBox->ItemIndex(), 2);
        form_->ConfirmComboBox->SetItemIndex(1);
        form_->ConfirmComboBoxChange(form_->ConfirmComboBox);
        form_->OverwriteRadioGroup->SetItemIndex(1);
        uitest::Click(form_->OkButton);
    });
    EXPECT_EQ(OptionsForm->SaveRadioGroup->ItemIndex(), 1);
    EXPECT_EQ(form_->OverwriteRadioGroup->ItemIndex(), 1);
}

// Even "Abandon" is remembered: it is the preselected answer after a restart.
TEST_F(SaveQuestion, TheAnswerSurvivesARestart) {
    FreeProgramForms();
    StartProgram(kShownSettings);
    EXPECT_EQ(SaveOverwriteForm->OverwriteRadioGroup->ItemIndex(), 1) << "cancel by default";
    SaveOverwriteForm->OverwriteRadioGroup->SetItemIndex(0);
    ASSERT_TRUE(MainForm->SaveSettings());
    FreeProgramForms();

    CreateForms();
    MainForm->DoInitialize();
    EXPECT_EQ(SaveOverwriteForm->OverwriteRadioGroup->ItemIndex(), 0);
}

// A hidden main window comes back before the question; tests answer it without showing it.
TEST_F(SaveQuestion, ExecuteRestoresAHiddenMainWindow) {
    ASSERT_TRUE(MainForm->IsMainWindowHidden());
    form_->AnswerWithoutShowing = 3;
    EXPECT_EQ(form_->Execute(), mrOk);
    EXPECT_EQ(form_->OverwriteRadioGroup->ItemIndex(), 3);
    EXPECT_FALSE(MainForm->IsMainWindowHidden());
    EXPECT_EQ(form_->Executions, 1);
}

}  // namespace
