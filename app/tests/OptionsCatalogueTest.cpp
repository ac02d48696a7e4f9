// The options dialog as the catalogue builds it: every row's control on its page, of its
// class, with its default, reachable by "Name.Property" as the settings savers reach it;
// the savers' entries in table order; the tree and its pages; the dialog's frame.
#include "app/MainForm.h"
#include "app/OptionsCatalogue.h"
#include "app/OptionsForm.h"
#include "app/tests/ProgramFormsSupport.h"
#include "platform/core/Strings.h"
#include "platform/core/TypInfo.h"
#include "platform/ui/AcEdit.h"
#include "platform/ui/Button.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/ColorBox.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Memo.h"
#include "platform/ui/MenuItem.h"
#include "platform/ui/OpenDialog.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/TabSheet.h"
#include "platform/ui/TreeNode.h"
#include "platform/ui/TreeNodes.h"
#include "platform/ui/TreeView.h"
#include "platform/ui/Label.h"
#include "storage/rsPropSaver.h"
#include "storage/rsStorage.h"
#include "util/ui/Dropper.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using OptionsCatalogue = ProgramFormsTest;

std::vector<AnsiString> Properties(const char* list) {
    std::vector<AnsiString> out;
    AnsiString rest = list;
    while (!rest.IsEmpty()) {
        const int comma = rest.Pos(",");
        out.push_back(comma ? rest.SubString(1, comma - 1) : rest);
        rest = comma ? rest.SubString(comma + 1, rest.Length()) : AnsiString();
    }
    return out;
}

AnsiString EntryName(const AnsiString& entry) {
    return entry.SubString(1, entry.Pos(",") ? entry.Pos(",") - 1 : entry.Length());
}

// A property's value as the control holds it, by "Name.Property"; a string list as its
// whole text.
AnsiString ControlValue(const AnsiString& path) {
    const int dot = path.Pos(".");
    TComponent* control = OptionsForm->FindComponent(path.SubString(1, dot - 1));
    if (!control) return "<no control>";
    const AnsiString property = path.SubString(dot + 1, path.Length());
    const TPropInfo* p = GetPropInfo(control, property);
    if (!p) return "<no property>";
    if (p->PropType->Kind == tkClass)
        if (auto* list = dynamic_cast<TStrings*>(GetObjectProp(control, p))) return list->Text();
    return GetPropValue(control, p).AsString();
}

TEST_F(OptionsCatalogue, EveryRowsControlStandsOnItsPageWithItsDefault) {
    CreateForms();
    ASSERT_TRUE(OptionsForm);
    std::set<std::string> names;
    for (const TOptionRow& row : OptionRows()) {
        SCOPED_TRACE(row.Name);
        EXPECT_TRUE(names.insert(row.Name).second) << "one row per name";
        if (!row.HasControl()) continue;
        TComponent* control = OptionsForm->FindComponent(row.Name);
        ASSERT_TRUE(control);
        EXPECT_EQ(control->ClassInfo(), &row.Class());
        TWinControl* home = OptionsForm;
        if (*row.Page) {
            auto* page = dynamic_cast<TTabSheet*>(OptionsForm->FindComponent(row.Page));
            ASSERT_TRUE(page);
            EXPECT_EQ(page->PageControl(), OptionsForm->OptionTreePageControl);
            home = page;
        }
        TControl* c = dynamic_cast<TControl*>(control);
        while (c && c->Parent() != home) c = c->Parent();
        EXPECT_TRUE(c) << "inside " << home->Name().str();

        TrsPropSaver* saver = row.Saver == TOptionSaver::Saver1 ? OptionsForm->rsPropSaver1 : OptionsForm->rsPropSaver2;
        bool first = true;
        for (const AnsiString& property : Properties(row.Properties)) {
            const AnsiString path = AnsiString(row.Name) + "." + property;
            Variant value;
            ASSERT_TRUE(saver->GetPublishProperty(path, value)) << path.str();
            if (first && *row.Default) {
                EXPECT_EQ(ControlValue(path), row.Default) << path.str();
            }
            first = false;
        }
    }
}

// The values the rest of the program relies on, as the controls hold them after start-up
// built the dialog (no settings file).
TEST_F(OptionsCatalogue, TheStatedDefaultsAreTheControlsValues) {
    CreateForms();
    const std::pair<const char*, const char*> cases[] = {
        {"StartMinimizedCheckBox.Checked", "True"},
        {"OnCaptureRadio.ItemIndex", "2"},
        {"FolderPathEdit.Text", "Screenshots"},
        {"HotkeyCombo_ShiftPrtScr.ItemIndex", "3"},
        {"HotkeyCombo_AltPrtScr.ItemIndex", "2"},
        {"HotKey_CapActive.HotKey", "0"},
        {"ComboBoxSingleClickTriggers.ItemIndex", "6"},
        {"CustomDateEdit.Text", "%y%m%d"},
        {"DefaultFilenameEdit.Text", "Screenshot - %datetime%"},
        {"DelayNumberEdit.Value", "1000"},
        {"DelayNumberEdit.Text", "1000"},
        {"AutoCaputreTypeComboBoxNew.ItemIndex", "4"},
        {"CompressionTrackBar.Position", "5"},
        {"BMSpinEditDefaultDPI.Value", "96"},
        {"BMSpinEditMouseSpeed.Value", "15"},
        {"ComboBoxDefaultImageFormat.ItemIndex", "1"},
        {"acNumberEdit_QuickCap_HideTransparency.Value", "64"},
        {"ColorBackgroundView.Selected", "-16777201"},  // clBtnFace
        {"ColorThumbPanel.Selected", "-16777211"},      // clWindow
        {"ColorThumbText.Selected", "-16777208"},       // clWindowText
        {"acNumberEditAeroFlattenAlphaAbove.Value", "255"},
        {"acNumberEditBackgroundRemovalBlackThreshold.Value", "60"},
        {"RadioGroupRedBox.ItemIndex", "1"},
        {"acNumberEdit_SelectRegionZoom_BoxSize.Value", "16"},
        {"NumberEditRegionSizeX.Value", "320"},
        {"MemoFavoriteFolders.Lines", "MyJunk\r\n"},
        {"MemoFavoriteSizes.Lines", "1024x768\r\n640x480\r\n320x240\r\n160x120\r\n200%\r\n50%\r\n25%\r\n"},
        {"ComboBoxFontScaling.ItemIndex", "1"},
        {"RadioGroupEmailMethod.ItemIndex", "1"},
        {"acNumberEditSmtpPort.Value", "25"},
        {"scFontComboBoxAutoCaption.FontName", "Arial"},
        {"ScannerDPICombo.Text", "75"},
        {"ComboBoxColorMode.ItemIndex", "2"},
        {"acEditScanMarginWidth.Text", "8.5"},
        {"acNumberEditLastMV.Value", "4"},
        {"CheckBoxNeedsSendmailComlineFix.Checked", "True"},
        {"EditLastSaveAsFileExt.Text", "png"},
        {"EditDisabledToolbarButtonsChecklist.Text",
         "'Resize image..'|'Undo'|'Save selected region as new (flattened) file'|"
         "'Copy current screenshot to clipboard as bitmap'"},
        {"ComboBoxSafetyKludge.ItemIndex", "1"},
        {"CheckBoxDontConfirmDelete.Checked", "False"},
    };
    for (auto [path, expected] : cases) EXPECT_EQ(ControlValue(path), expected) << path;

    EXPECT_EQ(OptionsForm->ComboBoxCommandlineEmail->Items()->Strings(0), DefaultCommandlineEmail);
    EXPECT_FALSE(OptionsForm->CheckBoxDontConfirmDelete->Visible()) << "the user never sees it";
    EXPECT_EQ(OptionsForm->acEditSmtpPassword->PasswordChar(), '*');
}

TEST_F(OptionsCatalogue, TheSaversKeepTheirRowsInTableOrder) {
    CreateForms();
    for (auto [saver, which] : {std::pair{OptionsForm->rsPropSaver1, TOptionSaver::Saver1},
                                std::pair{OptionsForm->rsPropSaver2, TOptionSaver::Saver2}}) {
        std::vector<AnsiString> expected;
        for (const TOptionRow& row : OptionRows()) {
            if (row.Saver != which) continue;
            if (row.User) expected.push_back(row.Name);
            for (const AnsiString& property : Properties(row.Properties))
                expected.push_back(AnsiString(row.Name) + "." + property);
        }
        std::vector<AnsiString> entries;
        for (int i = 0; i < saver->Properties()->Count(); ++i)
            entries.push_back(EntryName(saver->Properties()->Strings(i)));
        EXPECT_EQ(entries, expected);
    }
    TStrings* one = OptionsForm->rsPropSaver1->Properties();
    TStrings* two = OptionsForm->rsPropSaver2->Properties();
    EXPECT_EQ(one->Count(), 33);
    EXPECT_EQ(two->Count(), 313);
    int text = -1, value = -1;
    for (int i = 0; i < one->Count(); ++i) {
        if (EntryName(one->Strings(i)) == "DelayNumberEdit.Text") text = i;
        if (EntryName(one->Strings(i)) == "DelayNumberEdit.Value") value = i;
    }
    EXPECT_EQ(value, text + 1) << "the value, read second, wins";
    for (int i = 0; i < two->Count(); ++i) {
        const AnsiString entry = two->Strings(i);
        const std::pair<const char*, const char*> expected[] = {
            {"acEditSmtpPassword.Text", "acEditSmtpPassword.Text,\"\",\"\",EPDC"},
            {"UserLastRegion_X", "UserLastRegion_X,\"\",\"\",EUD"},
            {"CheckBoxFirstUse.Checked", "CheckBoxFirstUse.Checked,\"True\",\"\","},
        };
        for (auto [name, text] : expected) {
            if (EntryName(entry) == name) {
                EXPECT_EQ(entry, text);
            }
        }
    }
}

// A settings file's values reach the controls through the savers' entries.
TEST_F(OptionsCatalogue, TheSettingsFileReachesTheControls) {
    CreateForms();
    WriteSettings(
        "[OptionsForm.rsPropSaver1]\nFolderPathEdit.Text=\"My Shots\"\nDelayNumberEdit.Text=\"250\"\n"
        "DelayNumberEdit.Value=750\n"
        "[OptionsForm.rsPropSaver2]\nComboBoxDefaultImageFormat.ItemIndex=3\nJamPathEditStartupFolder.Path=\"/x\"\n"
        "CheckBoxDontConfirmDelete.Checked=True\n");
    MainForm->LoadSettings();
    EXPECT_EQ(ControlValue("FolderPathEdit.Text"), "My Shots");
    EXPECT_EQ(ControlValue("ComboBoxDefaultImageFormat.ItemIndex"), "3");
    EXPECT_EQ(ControlValue("JamPathEditStartupFolder.Path"), "/x");
    EXPECT_EQ(ControlValue("DelayNumberEdit.Value"), "750") << "the value is read second";
    EXPECT_EQ(ControlValue("CheckBoxDontConfirmDelete.Checked"), "True");
}

// Keys of controls the dialog does not have are removed by every save.
TEST_F(OptionsCatalogue, KeysWithoutAControlNeverReachTheStoreAfterASave) {
    CreateForms();
    WriteSettings(
        "[OptionsForm.rsPropSaver1]\nFileFormatRadioGroup.ItemIndex=2\nCopyToClipboardCheckBox.Checked=True\n"
        "[OptionsForm.rsPropSaver2]\nPageControl.ActivePage=\"TabSheet1\"\nMemoAutoScrollExceptions.Lines=\"a\"\n"
        "CheckBoxFocusPostCapOnCommentField.Checked=True\n");
    MainForm->LoadSettings();
    OptionsForm->rsPropSaver1->SaveValues();
    OptionsForm->rsPropSaver2->SaveValues();
    MainForm->rsStorage1->Save();
    const std::string saved = ReadFileText((MainForm->ConfigFolder + "Pictavo.ini").str());
    EXPECT_NE(saved.find("CheckBoxFirstUse.Checked"), std::string::npos) << saved;
    for (const TOptionRow& row : OptionRows()) {
        if (!row.HasControl() && !row.User) {
            EXPECT_EQ(saved.find(AnsiString(row.Name).str() + "."), std::string::npos) << row.Name;
        }
    }
}

TEST_F(OptionsCatalogue, TheTreeIndexesThePages) {
    CreateForms();
    TPageControl* pages = OptionsForm->OptionTreePageControl;
    ASSERT_EQ(size_t(pages->PageCount()), OptionPages().size());
    for (size_t i = 0; i < OptionPages().size(); ++i) {
        EXPECT_EQ(pages->Pages(int(i))->Name(), OptionPages()[i].Name);
        EXPECT_EQ(pages->Pages(int(i))->Caption(), OptionPages()[i].Caption);
    }
    EXPECT_EQ(pages->ActivePage()->Name(), "TabSheetGeneral");

    // Four groups, 24 pages under them, in page order; each page node's text is its page's
    // caption, and selecting it shows that page.
    TTreeView* tree = OptionsForm->OptionTreeTreeView;
    EXPECT_TRUE(tree->ReadOnly());
    std::vector<AnsiString> groups;
    size_t page = 0;
    for (int i = 0; i < tree->Items()->Count(); ++i) {
        TTreeNode* node = tree->Items()->Item(i);
        if (!node->Parent()) {
            groups.push_back(node->Text());
            tree->SetSelected(node);
            EXPECT_EQ(pages->ActivePage(), OptionsForm->TabSheetDefaultMissingNodePage) << node->Text().str();
            continue;
        }
        ASSERT_LT(page, OptionPages().size());
        EXPECT_EQ(node->Parent()->Text(), OptionPages()[page].Group);
        EXPECT_EQ(node->Text(), OptionPages()[page].Caption);
        tree->SetSelected(node);
        EXPECT_EQ(pages->ActivePage()->Name(), OptionPages()[page].Name);
        ++page;
    }
    EXPECT_EQ(groups, (std::vector<AnsiString>{"The Basics", "Basic Capturing", "Advanced Tweaking", "Tools"}));
    EXPECT_EQ(page, 24u);
    EXPECT_EQ(OptionsForm->TabSheetDefaultMissingNodePage->Caption(), "Blank Parent Page");
}

TEST_F(OptionsCatalogue, TheDialogsFrame) {
    CreateForms();
    EXPECT_EQ(OptionsForm->Caption(), "Pictavo Options");
    EXPECT_EQ(OptionsForm->BorderStyle(), bsSingle);
    EXPECT_TRUE(OptionsForm->BorderIcons().Empty());
    EXPECT_EQ(OptionsForm->FormStyle(), fsStayOnTop);
    EXPECT_EQ(OptionsForm->OwnerWindow(), owNone);
    EXPECT_EQ(OptionsForm->MenuItem_File->Caption(), "&File");
    EXPECT_EQ(OptionsForm->MenuItem_SaveSettings->Caption(), "Backup Settings to..");
    EXPECT_EQ(OptionsForm->MenuItem_RestoreSettings->Caption(), "Restore Settings from..");
    EXPECT_EQ(OptionsForm->ButtonAccept->Caption(), "&Accept");
    EXPECT_EQ(OptionsForm->ButtonCancel->Caption(), "&Cancel");
    EXPECT_EQ(OptionsForm->ButtonApply->Caption(), "A&pply");
    EXPECT_EQ(OptionsForm->FileOpenDialog->Title(), "Select the Program to Use");
    EXPECT_TRUE(OptionsForm->FileOpenDialog->DefaultExt().IsEmpty());
    EXPECT_EQ(ParseFileFilter(OptionsForm->FileOpenDialog->Filter()).front().Masks,
              std::vector<AnsiString>{ExecutableFilesMask});
    EXPECT_EQ(OptionsForm->FileDropperFaves->DropSite(), OptionsForm->MemoFavoriteFolders);
    EXPECT_TRUE(OptionsForm->FileDropperFaves->AllowDir());
    EXPECT_FALSE(OptionsForm->FileDropperFaves->RecurseAllSubFolders());
    EXPECT_FALSE(OptionsForm->FileDropperFaves->RecurseOneSubFolder());
}

// The rows are placed when the dialog first shows, where a layout made while it was built
// puts them, whatever changed in between: its size restored, heights scaled for the
// screen, a label's new text.
TEST_F(OptionsCatalogue, TheRowsStandWhereALayoutMadeAtOnceWouldPutThem) {
    CreateForms();
    auto* atOnce = CreateComponent<TOptionsForm>(nullptr);
    atOnce->ArrangeRows();
    for (TOptionsForm* form : {OptionsForm, atOnce}) {
        form->SetBounds(form->Left(), form->Top(), form->Width() + 180, form->Height() + 80);
        form->ColorThumbText->SetHeight(form->ColorThumbText->Height() * 2);
        form->LabelInfoHiddenAero1->SetCaption("A text that was not there when the dialog was built");
    }
    for (TOptionsForm* form : {OptionsForm, atOnce}) form->Show();
    ASSERT_EQ(OptionsForm->ComponentCount(), atOnce->ComponentCount());
    for (int i = 0; i < atOnce->ComponentCount(); ++i) {
        auto* expected = dynamic_cast<TControl*>(atOnce->Components(i));
        auto* shown = dynamic_cast<TControl*>(OptionsForm->Components(i));
        if (!expected) continue;
        ASSERT_TRUE(shown);
        SCOPED_TRACE(expected->Name().IsEmpty() ? "label " + std::to_string(i) : expected->Name().c_str());
        EXPECT_EQ(shown->BoundsRect(), expected->BoundsRect());
        if (auto* check = dynamic_cast<TCheckBox*>(expected)) {
            EXPECT_EQ(static_cast<TCheckBox*>(shown)->WordWrap(), check->WordWrap());
        }
    }
    for (TOptionsForm* form : {OptionsForm, atOnce}) form->Hide();
    atOnce->Free();
}

TEST_F(OptionsCatalogue, AnEmptyFavouriteSizesMemoOffersTheSevenUsualSizes) {
    CreateForms();
    EXPECT_EQ(OptionsForm->GetFavoriteSizesText(),
              "1024x768\r\n640x480\r\n320x240\r\n160x120\r\n200%\r\n50%\r\n25%\r\n");
    OptionsForm->MemoFavoriteSizes->Lines()->Clear();
    EXPECT_EQ(OptionsForm->GetFavoriteSizesText(), "160x120\n320x240\n640x480\n1024x768\n200%\n50%\n25%");
}

}  // namespace
