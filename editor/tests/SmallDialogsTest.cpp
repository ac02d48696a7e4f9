// The small editor dialogs: the e-mail dialog's address check by send method and its focus, the
// standalone screenshot window's close roads, the thumbnail maker's presets and its saved
// settings, and the savers the settings rows reach.
#include "editor/tests/EditorFixture.h"

#include "app/OptionsForm.h"
#include "app/SettingsSavers.h"
#include "capturectl/PostCapture2Form.h"
#include "editor/AddCaptionForm.h"
#include "editor/FormEmail.h"
#include "editor/ShotForm.h"
#include "editor/SpliceForm.h"
#include "editor/ThumbnailerForm.h"
#include "platform/desktop/VirtualKeys.h"
#include "platform/ui/AcCheckBox.h"
#include "platform/ui/AcEdit.h"
#include "platform/ui/AcLabeledComboBox.h"
#include "platform/ui/AcNumberEdit.h"
#include "platform/ui/Button.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Memo.h"
#include "platform/ui/Panel.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScFontComboBox.h"
#include "platform/ui/TBXItem.h"
#include "storage/rsPropSaver.h"

#include <gtest/gtest.h>

#include <tuple>

namespace {

class SmallDialogs : public EditorTest {
protected:
    void TearDown() override {
        if (ShotForm && ShotForm->Visible()) ShotForm->ForceClose();
        EditorTest::TearDown();
    }
};

// SMTP and the command-line mailer need an address; the desktop's mail client asks for one
// itself. Cancel never accepts.
TEST_F(SmallDialogs, TheEmailDialogRefusesABlankAddressUnlessTheMailClientSends) {
    struct Case {
        int method;
        const char* address;
        bool accepted;
    };
    const Case cases[] = {
        {0, "", false}, {2, "  ", false}, {1, "", true}, {0, "me@example.org", true}, {2, "me@example.org", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "method " << c.method << ", \"" << c.address << "\"");
        OptionsForm->RadioGroupEmailMethod->SetItemIndex(c.method);
        FormEmail->acEditSendToEmail->SetText(c.address);
        if (!c.accepted) uitest::ScriptMessageBoxes({mrOk});
        const size_t boxes = uitest::ShownMessageBoxes().size();
        uitest::WhenModal([&](TCustomForm* form) {
            EXPECT_EQ(form, FormEmail);
            FormEmail->ButtonOk->Click();
            if (c.accepted) return;
            EXPECT_EQ(FormEmail->ModalResult(), mrNone) << "the dialog stays open";
            FormEmail->ButtonCancel->Click();
        });
        const TModalResult result = FormEmail->Execute();
        EXPECT_EQ(result, c.accepted ? mrOk : mrCancel);
        EXPECT_EQ(FormEmail->GetAccepted(), c.accepted);
        if (!c.accepted) {
            ASSERT_EQ(uitest::ShownMessageBoxes().size(), boxes + 1);
            EXPECT_EQ(uitest::ShownMessageBoxes().back().Text, "To (email) cannot be blank; please edit or Cancel.");
        }
    }
    // A cancel after an accepted run clears the flag.
    uitest::WhenModal([](TCustomForm*) { FormEmail->ButtonCancel->Click(); });
    FormEmail->Execute();
    EXPECT_FALSE(FormEmail->GetAccepted());
}

TEST_F(SmallDialogs, TheEmailDialogStartsAtTheSubjectWhenTheAddressIsKnown) {
    for (const char* address : {"me@example.org", ""}) {
        FormEmail->acEditSendToEmail->SetText(address);
        TWinControl* active = nullptr;
        uitest::WhenModal([&](TCustomForm*) {
            active = FormEmail->ActiveControl();
            FormEmail->ButtonCancel->Click();
        });
        FormEmail->Execute();
        if (*address)
            EXPECT_EQ(active, FormEmail->acEditSendToSubject);
        else
            EXPECT_EQ(active, FormEmail->acEditSendToName);
    }
    EXPECT_EQ(FormEmail->MemoSendToMessage->Lines()->Text(), "--\r\n%comments%\r\n");
}

// The post-capture dialog stays above other windows; the e-mail dialog takes it out of that
// layer so as not to open behind it.
TEST_F(SmallDialogs, TheEmailDialogLowersThePostCaptureDialog) {
    PostCapture2Form->SetFormStyle(fsStayOnTop);
    PostCapture2Form->Show();
    PostCapture2Form->Handle();
    uitest::WhenModal([](TCustomForm*) {
        EXPECT_EQ(PostCapture2Form->FormStyle(), fsNormal);
        FormEmail->ButtonCancel->Click();
    });
    FormEmail->Execute();
    PostCapture2Form->Hide();
}

// Escape on the window ends the standalone mode and brings the editor view home; the forced
// close before a capture leaves the mode on.
TEST_F(SmallDialogs, EscapeClosesTheStandaloneWindowAndForceCloseKeepsTheMode) {
    const auto standalone = [] {
        MainForm->TBItemToggleShotForm->SetChecked(true);
        MainForm->UpdateShotFormPlacement();
        ASSERT_TRUE(ShotForm->Visible());
        ASSERT_EQ(MainForm->ImageEnWin->Parent(), ShotForm->PanelMain);
    };
    standalone();
    ShotForm->SetFocus();
    uitest::KeyStroke(ShotForm, desktop::VK_ESCAPE);
    EXPECT_FALSE(ShotForm->Visible());
    EXPECT_FALSE(MainForm->IsShotFormEnabled());
    EXPECT_EQ(MainForm->ImageEnWin->Parent(), MainForm->PanelMainContainer);

    standalone();
    ShotForm->ForceClose();
    EXPECT_FALSE(ShotForm->Visible());
    EXPECT_TRUE(MainForm->IsShotFormEnabled()) << "the capture shows the window again afterwards";
    EXPECT_EQ(MainForm->ImageEnWin->Parent(), ShotForm->PanelMain);
    MainForm->CloseShotForm();
    EXPECT_EQ(MainForm->ImageEnWin->Parent(), MainForm->PanelMainContainer);
}

// The favourite sizes are the presets; a preset fills both maxima (a percentage of the image
// given to Execute), and a size of one's own clears it.
TEST_F(SmallDialogs, TheThumbnailPresetsFillTheSizesAndTypingClearsThem) {
    OptionsForm->MemoFavoriteSizes->Lines()->SetText("100x50\n/a comment\n\n320x240\n50%");
    MainForm->RebuildPresetSizeLists();
    TComboBox* presets = ThumbnailerForm->ComboBoxPresets;
    ASSERT_EQ(presets->Items()->Count(), 3);
    EXPECT_EQ(presets->Items()->Strings(1), "320x240");

    presets->SetItemIndex(0);
    uitest::WhenModal([presets](TCustomForm* form) {
        EXPECT_EQ(form, ThumbnailerForm);
        EXPECT_EQ(presets->ItemIndex(), -1) << "each run starts without a preset";
        presets->SetItemIndex(1);
        ThumbnailerForm->ComboBoxPresetsChange(presets);
        EXPECT_EQ(ThumbnailerForm->acNumberEditMaxWidth->Value(), 320);
        EXPECT_EQ(ThumbnailerForm->acNumberEditMaxHeight->Value(), 240);
        EXPECT_EQ(presets->ItemIndex(), 1) << "filling the sizes keeps the preset";
        presets->SetItemIndex(2);
        ThumbnailerForm->ComboBoxPresetsChange(presets);
        EXPECT_EQ(ThumbnailerForm->acNumberEditMaxWidth->Value(), 400);
        EXPECT_EQ(ThumbnailerForm->acNumberEditMaxHeight->Value(), 300);
        uitest::TypeText(ThumbnailerForm->acNumberEditMaxWidth, "1");
        EXPECT_EQ(presets->ItemIndex(), -1);
        ThumbnailerForm->ButtonOk->Click();
    });
    EXPECT_TRUE(ThumbnailerForm->Execute(800, 600));
    uitest::WhenModal([](TCustomForm*) { ThumbnailerForm->ButtonCancel->Click(); });
    EXPECT_FALSE(ThumbnailerForm->Execute(800, 600));
}

TEST_F(SmallDialogs, TheThumbnailSettingsSurviveASaveAndALoad) {
    TThumbnailerForm* t = ThumbnailerForm;
    TrsPropSaver* saver = SettingsSaverOf("ThumbnailerForm", "rsPropSaver1");
    ASSERT_EQ(saver, t->rsPropSaver1);
    MainForm->RebuildPresetSizeLists();
    const auto set = [t](int size, bool check, int index, const char* suffix) {
        for (TacNumberEdit* e : {t->acNumberEditMaxWidth, t->acNumberEditMaxHeight, t->acNumberEditStretchUpTo,
                                 t->acNumberEditBorderWidth, t->acNumberEditShadowSize})
            e->SetValue(size);
        for (TacCheckBox* b : {t->acCheckBoxPreserveAspect, t->acCheckBoxEnlargeSmaller, t->acCheckBoxKeepBounds,
                               t->acCheckBoxViewThumb})
            b->SetChecked(check);
        for (TComboBox* c :
             {t->ComboBoxBorder, t->ComboBoxShadowPos, static_cast<TComboBox*>(t->acLabeledComboBoxFilter),
              t->ComboBoxPostThumbCopy, t->ComboBoxPresets})
            c->SetItemIndex(index);
        t->acEditFileSuffix->SetText(suffix);
    };
    set(7, false, 2, "_small");
    saver->SaveValues();
    set(1, true, 0, "_x");
    saver->LoadValues();
    for (TacNumberEdit* e : {t->acNumberEditMaxWidth, t->acNumberEditMaxHeight, t->acNumberEditStretchUpTo,
                             t->acNumberEditBorderWidth, t->acNumberEditShadowSize})
        EXPECT_EQ(e->Value(), 7) << e->Name().str();
    for (TacCheckBox* b :
         {t->acCheckBoxPreserveAspect, t->acCheckBoxEnlargeSmaller, t->acCheckBoxKeepBounds, t->acCheckBoxViewThumb})
        EXPECT_FALSE(b->Checked()) << b->Name().str();
    for (TComboBox* c : {t->ComboBoxBorder, t->ComboBoxShadowPos, static_cast<TComboBox*>(t->acLabeledComboBoxFilter),
                         t->ComboBoxPostThumbCopy, t->ComboBoxPresets})
        EXPECT_EQ(c->ItemIndex(), 2) << c->Name().str();
    EXPECT_EQ(t->acEditFileSuffix->Text(), "_small");
    MainForm->RebuildPresetSizeLists();
    EXPECT_EQ(t->ComboBoxPresets->ItemIndex(), 2) << "a new list keeps the loaded preset";
}

// The settings rows reach the dialogs' savers, each with its section, its part of the window's
// placement and whether values at their defaults are written.
TEST_F(SmallDialogs, TheSettingsRowsReachTheDialogsSavers) {
    using P = TrsPropSaverFormPlacements;
    struct Case {
        const char* form;
        const char* saver;
        TrsPropSaver* expected;
        P placement;
        bool defaults;
    };
    const Case cases[] = {
        {"ShotForm", "rsPropSaver", ShotForm->rsPropSaver, P{pfpPlacement, pfpSize, pfpState}, false},
        {"SpliceForm", "rsPropSaver", SpliceForm->rsPropSaver, P{}, false},
        {"AddCaptionForm", "rsPropSaver1", AddCaptionForm->rsPropSaver1, P{pfpPlacement, pfpSize, pfpState}, true},
        {"ThumbnailerForm", "rsPropSaver1", ThumbnailerForm->rsPropSaver1, P{}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.form);
        TrsPropSaver* saver = SettingsSaverOf(c.form, c.saver);
        ASSERT_EQ(saver, c.expected);
        EXPECT_EQ(saver->FormPlacementOptions(), c.placement);
        EXPECT_EQ(saver->Options().Contains(poStoreDefValues), c.defaults);
        EXPECT_EQ(saver->Storage(), MainForm->rsStorage1);
        for (const TSettingsSaverRow& row : SettingsSaverRows()) {
            if (std::string(row.Form) == c.form) {
                EXPECT_EQ(saver->RootSection(), row.RootSection);
            }
        }
        // Every entry names a control of the form: an unknown one would drop its key at each save.
        for (int i = 0; i < saver->Properties()->Count(); ++i) {
            const AnsiString entry = saver->Properties()->Strings(i);
            EXPECT_NE(saver->Owner()->FindComponent(entry.SubString(1, entry.Pos(".") - 1)), nullptr) << entry.str();
        }
    }
    EXPECT_EQ(AddCaptionForm->pvFontComboBoxAutoCaption->FontName(), "Arial");
}

// The combo box grows with the screen above 96 pixels per inch, and only there.
TEST_F(SmallDialogs, ComboBoxesScaleForTheScreen) {
    const int saved = ::Screen->PixelsPerInch();
    TComboBox* combo = ThumbnailerForm->ComboBoxBorder;
    for (const auto& [dpi, height, item] : {std::tuple{96, 21, 16}, std::tuple{144, 31, 24}}) {
        SCOPED_TRACE(dpi);
        ::Screen->SetPixelsPerInch(dpi);
        combo->SetHeight(21);
        combo->SetItemHeight(16);
        ScaleComboBoxForDPI(combo);
        EXPECT_EQ(combo->Height(), height);
        EXPECT_EQ(combo->ItemHeight(), item);
    }
    ::Screen->SetPixelsPerInch(saved);
}

}  // namespace
