// Object tool presets: which rows a page keeps, the files saving writes, what loading changes
// and which page it chooses, the presets' menu, a failed write and an unreadable preset.
#include "editor/tests/EditorFixture.h"

#include "app/OptionsForm.h"
#include "platform/core/Variant.h"
#include "platform/ui/AcNumberEdit.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/SaveDialog.h"
#include "platform/ui/ScFontComboBox.h"
#include "platform/ui/TrayIcon.h"
#include "platform/ui/testing/DialogScript.h"
#include "storage/rsPropSaver.h"
#include "util/ui/RtColorPicker.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const std::string kSection = "[MainForm.rsPropSaverAfterDisplay]";

class ToolPresets : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        StartWithEmptyUndo();
        ShowImage(120, 90, 0xFFFFFF);
        folder_ = MainForm->ObjectPresetsFolder.str();
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override {
        OptionsForm->CheckBoxObjectsPresetsAsRootMenu->SetChecked(false);
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        EditorTest::TearDown();
    }

    // The keys of the preset file, with the sections the file holds.
    static std::map<std::string, std::string> Keys(const std::string& path, std::vector<std::string>* sections = nullptr) {
        std::map<std::string, std::string> keys;
        std::string text = ReadFileText(path), line;
        for (size_t start = 0; start < text.size();) {
            size_t end = text.find('\n', start);
            if (end == std::string::npos) end = text.size();
            line = text.substr(start, end - start);
            start = end + 1;
            if (!line.empty() && line.back() == '\r') line.pop_back();
            if (line.empty()) continue;
            if (line[0] == '[') {
                if (sections) sections->push_back(line);
                continue;
            }
            const size_t eq = line.find('=');
            keys[line.substr(0, eq)] = line.substr(eq + 1);
        }
        return keys;
    }
    // The save command with the dialog confirmed on path; the dialog as it was shown.
    struct Shown {
        std::string FileName, InitialDir, Filter, Title, DefaultExt;
        bool OverwritePrompt = false;
    };
    Shown SaveThroughDialog(const std::string& path) {
        Shown shown;
        uitest::ScriptDialogs({[&](TCommonDialog* d) {
            auto* dialog = dynamic_cast<TSaveDialog*>(d);
            if (!dialog) return false;
            shown = {dialog->FileName().str(), dialog->InitialDir().str(), dialog->Filter().str(),
                     dialog->Title().str(),    dialog->DefaultExt().str(), dialog->Options().Contains(ofOverwritePrompt)};
            dialog->SetFileName(path.c_str());
            return true;
        }});
        MainForm->SaveObjectToolPreset();
        return shown;
    }
    TMenuItem* Submenu(const char* name) { return dynamic_cast<TMenuItem*>(MainForm->FindComponent(name)); }
    std::vector<std::string> Captions(TMenuItem* menu) {
        std::vector<std::string> captions;
        for (int i = 0; i < menu->Count(); ++i) captions.push_back(menu->Items(i)->Caption().str());
        return captions;
    }

    std::string folder_;
};

TEST_F(ToolPresets, EachCategoryListsItsRowsAndTheToolPageAndEveryRowReachesAControl) {
    const struct {
        const char* category;
        int rows;
    } cases[] = {{"clipart", 7}, {"text", 22}, {"highlight", 13}, {"arrow", 25},
                 {"paintbrush", 7}, {"frame", 4}, {"all", 73}};
    TStrings* list = MainForm->rsPropSaverToolPreset->Properties();
    for (const auto& c : cases) {
        MainForm->SelectPresetProperties(c.category);
        EXPECT_EQ(list->Count(), c.rows) << c.category;
        EXPECT_EQ(list->Strings(list->Count() - 1), "SavedObjectMode,\"0\",\"SavedObjectMode\",EUD") << c.category;
    }
    // Every control property of the table exists, the hidden ones included.
    for (int i = 0; i + 1 < list->Count(); ++i) {
        const std::string line = list->Strings(i).str(), path = line.substr(0, line.find(','));
        Variant value;
        EXPECT_TRUE(MainForm->rsPropSaverToolPreset->GetPublishProperty(path.c_str(), value)) << path;
    }
    auto* hidden = dynamic_cast<TControl*>(MainForm->FindComponent("CheckBox_Label_Line"));
    ASSERT_NE(hidden, nullptr);
    EXPECT_FALSE(hidden->Visible());
    EXPECT_EQ(hidden->Parent(), MainForm->TabSheetArrows);
}

TEST_F(ToolPresets, TheArrowPageSavesItsKeysAndLoadingThemChangesOnlyArrowsAndChoosesTheArrowTool) {
    ClickTool("TBItem_ArrowObject");
    MainForm->ColorPickCombo_Line->SetActiveColor(clGreen);
    dynamic_cast<TCheckBox*>(MainForm->FindComponent("CheckBox_Label_Line"))->SetChecked(true);
    const std::string arrow = folder_ + "/arrow.ini";
    const Shown shown = SaveThroughDialog(arrow);
    EXPECT_EQ(shown.FileName, "arrow");
    EXPECT_EQ(shown.InitialDir, folder_);
    EXPECT_EQ(shown.Filter, "Object Tool Preset Files (*.ini)|*.ini|All Files (*.*)|*.*");
    EXPECT_EQ(shown.Title, "Save Object Tool Preset (arrow) file as..");
    EXPECT_EQ(shown.DefaultExt, "ini");
    EXPECT_TRUE(shown.OverwritePrompt);

    std::vector<std::string> sections;
    const auto keys = Keys(arrow, &sections);
    EXPECT_EQ(sections, std::vector<std::string>{kSection});
    EXPECT_EQ(keys.size(), 25u);
    EXPECT_EQ(keys.at("SavedObjectMode"), "2");
    EXPECT_EQ(keys.at("CheckBox_Label_Line.Checked"), "\"True\"");
    EXPECT_EQ(keys.count("acNumberEdit_Size_Arrow_Start.Value"), 1u);
    EXPECT_EQ(Captions(Submenu("TBXSubmenuItemObjectPresets"))[0], "arrow") << "the menu was rebuilt";

    // From the text page, with the arrow controls changed meanwhile.
    MainForm->ColorPickCombo_Line->SetActiveColor(clBlue);
    dynamic_cast<TCheckBox*>(MainForm->FindComponent("CheckBox_Label_Line"))->SetChecked(false);
    ClickTool("TBItem_TextObject");
    const std::string before = folder_ + "/before.ini", after = folder_ + "/after.ini";
    MainForm->SelectPresetProperties("all");
    ASSERT_TRUE(MainForm->SaveObjectPresetFile(before.c_str()));
    EXPECT_TRUE(MainForm->LoadObjectPresetFile(arrow.c_str()));
    EXPECT_EQ(MainForm->CurrentTool, 2);
    EXPECT_EQ(MainForm->PageControlToolOptions->ActivePage(), MainForm->TabSheetArrows);
    EXPECT_EQ(MainForm->ColorPickCombo_Line->ActiveColor(), clGreen);
    EXPECT_FALSE(MainForm->LoadingObjectPanel);
    MainForm->SelectPresetProperties("all");
    ASSERT_TRUE(MainForm->SaveObjectPresetFile(after.c_str()));
    const auto was = Keys(before), is = Keys(after);
    for (const auto& [key, value] : is) {
        if (key == "SavedObjectMode" || was.at(key) == value) continue;
        EXPECT_EQ(keys.count(key), 1u) << key << " changed";
    }
}

TEST_F(ToolPresets, WithThePanelHiddenEveryRowIsSavedAndLoadingItLeavesObjectMode) {
    ASSERT_EQ(MainForm->GetActiveToolPanelKind(), 0);
    const std::string all = folder_ + "/all.ini";
    const Shown shown = SaveThroughDialog(all);
    EXPECT_EQ(shown.FileName, "");
    EXPECT_EQ(shown.Title, "Save Object Tool Preset (ALL OBJECT SETTINGS) file as..");
    const auto keys = Keys(all);
    EXPECT_EQ(keys.size(), 72u) << "the frame row listed twice is one key";
    EXPECT_EQ(keys.at("SavedObjectMode"), "0");
    EXPECT_EQ(keys.count("BMSpinEdit_Frame_Transparency.Value"), 1u);

    ClickTool("TBItem_HighlightObject");
    ASSERT_EQ(MainForm->GetActiveToolPanelKind(), 3);
    MainForm->LoadObjectPresetFile(all.c_str());
    EXPECT_EQ(MainForm->CurrentTool, 0);
    EXPECT_EQ(MainForm->GetActiveToolPanelKind(), 0);
}

// Each tool page a preset names is chosen with its tool, the frames page included; a kind
// that names no page changes nothing.
TEST_F(ToolPresets, APresetChoosesTheToolOfItsPage) {
    const std::string file = folder_ + "/page.ini";
    for (int kind : {1, 2, 3, 4, 5, 7, 8, 6, 42}) {
        const bool page = kind != 6 && kind != 42;
        MainForm->LeaveObjectMode();
        ClickTool("TBItem_TextObject");
        WriteFileText(file, kSection + ("\r\nSavedObjectMode=" + std::to_string(kind)));
        MainForm->LoadObjectPresetFile(file.c_str());
        EXPECT_EQ(MainForm->CurrentTool, page ? kind : 4) << kind;
        EXPECT_EQ(MainForm->GetActiveToolPanelKind(), page ? kind : 4) << kind;
    }
}

TEST_F(ToolPresets, TheFontListIsKeptUnderItsPresetName) {
    ClickTool("TBItem_TextObject");
    MainForm->scFontComboBox_Text->SetFontName("Liberation Sans");
    const std::string text = folder_ + "/text.ini";
    SaveThroughDialog(text);
    const auto keys = Keys(text);
    EXPECT_EQ(keys.size(), 22u);
    EXPECT_EQ(keys.at("pvFontComboBox_Text.FontName"), "\"Liberation Sans\"");
    EXPECT_EQ(keys.count("scFontComboBox_Text.FontName"), 0u);

    WriteFileText(text, kSection + "\r\npvFontComboBox_Text.FontName=\"Liberation Serif\"\r\n"
                                                "SavedObjectMode=4\r\n");
    MainForm->LoadObjectPresetFile(text.c_str());
    EXPECT_EQ(MainForm->scFontComboBox_Text->FontName(), "Liberation Serif");
}

TEST_F(ToolPresets, TheMenuListsThePresetsBelowTheFolderWhereTheOptionPutsIt) {
    TMenuItem* inObjects = Submenu("TBXSubmenuItemObjectPresets");
    TMenuItem* onBar = Submenu("TBXSubmenuItemObjectPresetsMain");
    const std::vector<std::string> commands = {"-", "&Save Current Object Panel Settings As..",
                                               "&Explore Saved Object Panel Settings directory"};
    MainForm->FillObjectPresetMenu();
    EXPECT_EQ(Captions(inObjects), commands) << "an empty folder: the separator and the two commands";
    EXPECT_TRUE(inObjects->Items(0)->IsLine());
    EXPECT_TRUE(inObjects->Visible());
    EXPECT_FALSE(onBar->Visible());

    fs::create_directories(folder_ + "/sub");
    WriteFileText(folder_ + "/sub/name.ini", kSection + "\r\nNumberEdit_LineWidth_Line.Value=7\r\n");
    WriteFileText(folder_ + "/red.ini", kSection + "\r\nNumberEdit_LineWidth_Line.Value=3\r\n");
    WriteFileText(folder_ + "/notes.txt", "");
    OptionsForm->CheckBoxObjectsPresetsAsRootMenu->SetChecked(true);
    MainForm->FillObjectPresetMenu();
    EXPECT_EQ(inObjects->Count(), 0);
    EXPECT_FALSE(inObjects->Visible());
    EXPECT_TRUE(onBar->Visible());
    std::vector<std::string> expected = {"red", "sub/name"};
    expected.insert(expected.end(), commands.begin(), commands.end());
    ASSERT_EQ(Captions(onBar), expected);
    for (int i = 0; i < onBar->Count(); ++i) {
        TMenuItem* entry = onBar->Items(i);
        if (entry->IsLine()) continue;
        EXPECT_TRUE(Assigned(entry->OnClick)) << entry->Caption().str();
        EXPECT_EQ(entry->Tag(), i < 2 ? i : -1);
        const char* command = i < 2 ? "TBXItemPresetObjectToolClick"
                              : i == 3 ? "TBXItemToolPresetSaveClick"
                                       : "TBXItemToolPresetManageClick";
        EXPECT_EQ(entry->ImageIndex(), MainForm->CommandImageIndex(command)) << "the picture of its command";
        EXPECT_GE(entry->ImageIndex(), 0);
    }
    onBar->Items(1)->Click();
    EXPECT_EQ(MainForm->NumberEdit_LineWidth_Line->Value(), 7);
    onBar->Items(0)->Click();
    EXPECT_EQ(MainForm->NumberEdit_LineWidth_Line->Value(), 3);
    MainForm->ApplyObjectPresetMenuItem(2);  // beyond the presets: nothing
    EXPECT_EQ(MainForm->NumberEdit_LineWidth_Line->Value(), 3);
}

// A link that leads back above the folder (here to the configuration folder, whose settings
// file is another ".ini") is no way to presets: nothing behind it is offered, and the menu says
// that the folder was not read in full, with the link named in its hint.
TEST_F(ToolPresets, ALinkOutOfTheFolderOffersNothingAndTheMenuSaysSo) {
    WriteFileText(folder_ + "/red.ini", kSection + "\r\nNumberEdit_LineWidth_Line.Value=3\r\n");
    fs::create_directory_symlink("..", folder_ + "/up");
    ASSERT_TRUE(fs::exists(folder_ + "/up/ObjectPresets/red.ini"));
    WriteFileText(folder_ + "/../another.ini", "[Other]\r\nkey=1\r\n");
    TMenuItem* menu = Submenu("TBXSubmenuItemObjectPresets");
    MainForm->FillObjectPresetMenu();
    EXPECT_EQ(Captions(menu), (std::vector<std::string>{"red", "Not every saved setting is listed: the link \"up\" leads out of the folder", "-",
                                                        "&Save Current Object Panel Settings As..",
                                                        "&Explore Saved Object Panel Settings directory"}));
    TMenuItem* note = menu->Items(1);
    EXPECT_FALSE(note->Enabled());
    EXPECT_EQ(note->Hint().str().rfind("The link \"" + folder_ + "/up\" leads out of the folder", 0), 0u)
        << note->Hint().str();
    fs::remove(folder_ + "/../another.ini");
}

TEST_F(ToolPresets, AFailedWriteIsReportedInTheTrayAndTheMenuRebuilt) {
    MainForm->CoolTrayIcon->SetVisible(true);
    const std::string blocker = folder_ + "/blocker.ini";
    WriteFileText(blocker, "");
    const std::string path = blocker + "/arrow.ini";
    const int beeps = BeepCount();
    SaveThroughDialog(path);
    EXPECT_EQ(BeepCount() - beeps, 3);
    const auto& balloons = tray_->Entry(MainForm->CoolTrayIcon)->Balloons;
    ASSERT_EQ(balloons.size(), 1u);
    EXPECT_EQ(balloons[0].Title, "PV error");
    EXPECT_EQ(balloons[0].TimeoutMs, 10000);
    const std::string start = "ERROR: Object Preset Tool settings could not be saved to file " + path + ". ";
    EXPECT_EQ(balloons[0].Text.str().substr(0, start.size()), start);
    EXPECT_GT(balloons[0].Text.Length(), int(start.size())) << "the reason follows";
    EXPECT_EQ(Captions(Submenu("TBXSubmenuItemObjectPresets"))[0], "blocker") << "the menu was rebuilt";
    MainForm->CoolTrayIcon->SetVisible(false);
}

// A preset that cannot be read raises, and the pages go on applying their changes.
TEST_F(ToolPresets, AnUnreadablePresetLeavesThePanelsWorking) {
    const int box = AddBox(10, 10, 60, 40, clRed);
    ClickTool("TBItem_CursorObject");
    Editor()->AddSelObject(box);
    fs::create_directories(folder_ + "/folder.ini");
    EXPECT_ANY_THROW(MainForm->LoadObjectPresetFile((folder_ + "/folder.ini").c_str()));
    EXPECT_FALSE(MainForm->LoadingObjectPanel);
    MainForm->NumberEdit_LineWidth_Box->SetValue(9);
    EXPECT_EQ(Editor()->GetObjPenWidth(box), 9);
}

}  // namespace
