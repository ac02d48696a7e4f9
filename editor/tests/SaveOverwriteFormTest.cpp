// The save-changes question: only OK closes it, the combo box writes the save option at once,
// and the answer is remembered across a restart.
#include "app/MainForm.h"
#include "app/OptionsForm.h"
#include "app/tests/ProgramFormsSupport.h"
#include "editor/SaveOverwriteForm.h"
#include "platform/desktop/VirtualKeys.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/Font.h"
#include "platform/core/SysUtils.h"
#include "platform/ui/Memo.h"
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

// A long path takes several lines: the question grows until all of them show, and a short
// question after it is of the usual size again.
TEST_F(SaveQuestion, TheWholePathShows) {
    const int usual = form_->Height();
    AnsiString path = "/home/someone/Documents/Vantrell/Pictavo/Screenshots";
    for (int i = 0; i < 8; ++i) path += "/a_rather_long_folder_name_number_" + IntToStr(i);
    form_->SaveOverwriteMemo->SetText("Save changes to 'name' ? \r\n\r\n" + path + "/name.png");
    uitest::ShowModalAndDo(form_, [&](TCustomForm*) {
        TBitmap measure(1, 1);
        measure.Canvas()->Font()->Assign(form_->SaveOverwriteMemo->Font());
        const int lines = 3 + measure.Canvas()->TextWidth(path) / form_->SaveOverwriteMemo->ClientWidth();
        EXPECT_GT(form_->Height(), usual);
        EXPECT_GE(form_->SaveOverwriteMemo->ClientHeight(), lines * measure.Canvas()->TextHeight("Ag"));
        EXPECT_LE(form_->OverwriteRadioGroup->Top() + form_->OverwriteRadioGroup->Height(), form_->OkButton->Top());
        uitest::Click(form_->OkButton);
    });
    form_->SaveOverwriteMemo->SetText("Save changes to 'name' ? \r\n\r\n/tmp/name.png");
    uitest::ShowModalAndDo(form_, [&](TCustomForm*) {
        EXPECT_EQ(form_->Height(), usual);
        uitest::Click(form_->OkButton);
    });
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
