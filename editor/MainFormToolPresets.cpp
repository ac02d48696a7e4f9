// Object tool presets: small settings files that keep the controls of one tool page (or of
// all) in the preset folder, and the menu that lists them. They go through a store and a
// property saver of their own, whose keys live in the section the main settings give the
// tool pages, so a preset file reads like that part of the settings file.
#include "app/CommandMap.h"
#include "app/MainForm.h"

#include "app/OptionsForm.h"
#include "platform/graphics/Color.h"
#include "platform/ui/AcNumberEdit.h"
#include "platform/ui/BMSpinEdit.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/SaveDialog.h"
#include "platform/ui/TBSeparatorItem.h"
#include "platform/ui/TBXDockablePanel.h"
#include "platform/ui/TBXItem.h"
#include "platform/ui/TabSheet.h"
#include "platform/ui/TrackBar.h"
#include "storage/rsIniData.h"
#include "storage/rsPropSaver.h"
#include "storage/rsStorage.h"
#include "util/FlagScope.h"
#include "util/HxConfigManager.h"
#include "util/ui/RtColorPicker.h"

#include <exception>
#include <string>
#include <string_view>

namespace {

// Category, a colon, and the saver's entry. The font list is the main form's
// scFontComboBox_Text; preset files name it "pvFontComboBox_Text", so its key is given.
constexpr const char* kPresetProperties[] = {
    "clipart:BMSpinEdit_Clipart_Transparency.Value",
    "clipart:TrackBar_Clipart_Transparency.Position",
    "clipart:ComboBox_ClipartDir.Text",
    "clipart:CheckBox_Clipart_Shadow.Checked",
    "clipart:BMSpinEditClipartSize.Value",
    "clipart:ComboBoxBitmapBlend.ItemIndex",
    "text:TrackBar_Transparency_Text.Position",
    "text:ColorPickCombo_Border_Box.ActiveColor",
    "text:ColorPickCombo_Border_Text.ActiveColor",
    "text:ColorPickCombo_Inner_Text.ActiveColor",
    "text:ComboBox_TextBox_BlendMode.ItemIndex",
    "text:acNumberEdit_FontSize_Text.Value",
    "text:CheckBox_Shadow_Text.Checked",
    "text:CheckBox_TextBorder.Checked",
    "text:CheckBox_TextInner.Checked",
    "text:Button_Bold.Down",
    "text:Button_Center.Down",
    "text:Button_Italic.Down",
    "text:Button_Justify.Down",
    "text:Button_Left.Down",
    "text:Button_Right.Down",
    "text:Button_Underline.Down",
    "text:ColorPickCombo_Text.ActiveColor",
    "text:scFontComboBox_Text.FontName,\"\",\"pvFontComboBox_Text.FontName\",EPD",
    "text:NumberEdit_FontSize_Text.Value",
    "text:BMSpinEdit_Text_Transparency.Value",
    "text:acNumberEdit_LineWidth_Text.Value",
    "highlight:BMSpinEdit_Highlight_Transparency.Value",
    "highlight:ComboBoxHighlightBox_BlendMode.ItemIndex",
    "highlight:Button_ShapeCircle.Down",
    "highlight:Button_ShapeSquare.Down",
    "highlight:CheckBox_Shadow_Box.Checked",
    "highlight:CheckBox_Border_Box.Checked",
    "highlight:CheckBox_Inner_Box.Checked",
    "highlight:TrackBar_Transparency_Box.Position",
    "highlight:NumberEdit_LineWidth_Box.Value",
    "highlight:ColorPickCombo_Inner_Box.ActiveColor",
    "highlight:acNumberEdit_LineWidth_Box.Value",
    "highlight:BMSpinEdit_Box_Transparency.Value",
    "arrow:acNumberEdit_LineWidth_Line.Value",
    "arrow:acNumberEdit_Size_Arrow_Start.Value",
    "arrow:acNumberEditSize_Arrow_End.Value",
    "arrow:ColorPickCombo_Arrow_End.ActiveColor",
    "arrow:ColorPickCombo_Arrow_Start.ActiveColor",
    "arrow:ColorPickCombo_Line.ActiveColor",
    "arrow:CheckBox_Arrow_End.Checked",
    "arrow:CheckBox_Arrow_Start.Checked",
    "arrow:CheckBox_Label_Line.Checked",
    "arrow:CheckBox_Shadow_Line.Checked",
    "arrow:TrackBar_Transparency_Line.Position",
    "arrow:acNumberEditSize_Arrow.Value",
    "arrow:ColorPickCombo_Arrow.ActiveColor",
    "arrow:acNumberEdit_LineText.Value",
    "arrow:NumberEditSize_Arrow.Value",
    "arrow:ColorPickComboArrowTextBackground.ActiveColor",
    "arrow:ColorPickComboArrowTextForeground.ActiveColor",
    "arrow:ComboBoxArrowTextPos.ItemIndex",
    "arrow:ComboBoxLineTextBorder.ItemIndex",
    "arrow:ComboBoxArrowEndShape.ItemIndex",
    "arrow:ComboBoxArrowStartShape.ItemIndex",
    "arrow:NumberEdit_LineText.Value",
    "arrow:NumberEdit_LineWidth_Line.Value",
    "arrow:BMSpinEdit_Transparency_Line.Value",
    "paintbrush:acNumberEdit_Width_Brush.Value",
    "paintbrush:NumberEdit_Width_Brush.Value",
    "paintbrush:ColorPickCombo_Brush.ActiveColor",
    "paintbrush:TrackBar_Transparency_Brush.Position",
    "paintbrush:ComboBox_PaintMode.ItemIndex",
    "paintbrush:BMSpinEdit_Brush_Transparency.Value",
    "frame:TrackBar_Frame_Transparency.Position",
    "frame:BMSpinEdit_Frame_Transparency.Value",
    "frame:BMSpinEdit_Frame_Transparency.Value",
    "all:SavedObjectMode,\"0\",\"SavedObjectMode\",EUD",
};

// The tool pages a preset can name: the default file name (and dialog label), the rows it
// keeps, the tool that shows it and the handler that applies it.
struct PresetPage {
    int Kind;
    TTabSheet* TMainForm::*Page;
    const char* Name;
    const char* Category;
    const char* ToolButton;
    void (TMainForm::*Choose)(TObject*);
    void (TMainForm::*Refresh)(TObject*);
};

const PresetPage kPages[] = {
    {1, &TMainForm::TabSheetSelector, "", "all", "TBItem_CursorObject", &TMainForm::TBItem_CursorObjectClick,
     nullptr},
    {2, &TMainForm::TabSheetArrows, "arrow", "arrow", "TBItem_ArrowObject", &TMainForm::TBItem_ArrowObjectClick,
     &TMainForm::LineChange},
    {3, &TMainForm::TabSheetHighlight, "highlight box", "highlight", "TBItem_HighlightObject",
     &TMainForm::TBItem_HighlightObjectClick, &TMainForm::PropHighlightChange},
    {4, &TMainForm::TabSheetTextbox, "text memo", "text", "TBItem_TextObject", &TMainForm::TBItem_TextObjectClick,
     &TMainForm::PropTextChange},
    {5, &TMainForm::TabSheetClipart, "clipart", "clipart", "TBItem_ClipartObject",
     &TMainForm::TBItem_ClipartObjectClick, &TMainForm::ComboBox_ClipartDirChange},
    {7, &TMainForm::TabSheetPaintbrush, "paintbrush", "paintbrush", "TBItem_PaintbrushObject",
     &TMainForm::TBItem_PaintbrushObjectClick, &TMainForm::PropBrushChange},
    {8, &TMainForm::TabSheetFrame, "frame", "frame", "TBItem_FrameObject", &TMainForm::AddFrameItemClick,
     &TMainForm::FrameChange},
};

const PresetPage* FindPage(int kind) {
    for (const PresetPage& page : kPages)
        if (page.Kind == kind) return &page;
    return nullptr;
}

// Names of the preset files that no visible control carries: each is a hidden control of
// the kind its name tells, on its page, that keeps what a preset gives it and drives nothing.
enum class Hidden { TrackBar, Number, Spin, Colour, Check };

struct HiddenControl {
    TTabSheet* TMainForm::*Page;
    Hidden Kind;
    const char* Name;
    int Min, Max, Value;
};

const HiddenControl kHiddenControls[] = {
    {&TMainForm::TabSheetClipart, Hidden::TrackBar, "TrackBar_Clipart_Transparency", 0, 255, 255},
    {&TMainForm::TabSheetTextbox, Hidden::TrackBar, "TrackBar_Transparency_Text", 0, 255, 255},
    {&TMainForm::TabSheetTextbox, Hidden::Number, "acNumberEdit_FontSize_Text", 6, 400, 40},
    {&TMainForm::TabSheetHighlight, Hidden::Spin, "BMSpinEdit_Highlight_Transparency", 0, 255, 255},
    {&TMainForm::TabSheetHighlight, Hidden::TrackBar, "TrackBar_Transparency_Box", 0, 255, 255},
    {&TMainForm::TabSheetHighlight, Hidden::Number, "acNumberEdit_LineWidth_Box", 1, 60, 2},
    {&TMainForm::TabSheetArrows, Hidden::Number, "acNumberEdit_LineWidth_Line", 1, 60, 2},
    {&TMainForm::TabSheetArrows, Hidden::Number, "acNumberEdit_Size_Arrow_Start", 5, 150, 20},
    {&TMainForm::TabSheetArrows, Hidden::Number, "acNumberEditSize_Arrow_End", 5, 150, 20},
    {&TMainForm::TabSheetArrows, Hidden::Colour, "ColorPickCombo_Arrow_End", 0, 0, clRed},
    {&TMainForm::TabSheetArrows, Hidden::Colour, "ColorPickCombo_Arrow_Start", 0, 0, clRed},
    {&TMainForm::TabSheetArrows, Hidden::Check, "CheckBox_Arrow_End", 0, 1, 0},
    {&TMainForm::TabSheetArrows, Hidden::Check, "CheckBox_Arrow_Start", 0, 1, 1},
    {&TMainForm::TabSheetArrows, Hidden::Check, "CheckBox_Label_Line", 0, 1, 0},
    {&TMainForm::TabSheetArrows, Hidden::TrackBar, "TrackBar_Transparency_Line", 0, 255, 255},
    {&TMainForm::TabSheetArrows, Hidden::Number, "acNumberEditSize_Arrow", 5, 150, 20},
    {&TMainForm::TabSheetArrows, Hidden::Number, "acNumberEdit_LineText", 6, 500, 30},
    {&TMainForm::TabSheetArrows, Hidden::Colour, "ColorPickComboArrowTextForeground", 0, 0, clBlack},
    {&TMainForm::TabSheetPaintbrush, Hidden::Number, "acNumberEdit_Width_Brush", 1, 100, 4},
    {&TMainForm::TabSheetPaintbrush, Hidden::TrackBar, "TrackBar_Transparency_Brush", 0, 255, 255},
    {&TMainForm::TabSheetFrame, Hidden::TrackBar, "TrackBar_Frame_Transparency", 0, 255, 255},
};

template <class T>
T* MakeRanged(TComponent* owner, const HiddenControl& row) {
    T* c = CreateComponent<T>(owner);
    c->SetMinValue(row.Min);
    c->SetMaxValue(row.Max);
    c->SetValue(row.Value);
    return c;
}

TControl* MakeHidden(TComponent* owner, const HiddenControl& row) {
    switch (row.Kind) {
    case Hidden::TrackBar: {
        auto* t = CreateComponent<TTrackBar>(owner);
        t->SetMax(row.Max);
        t->SetPosition(row.Value);
        return t;
    }
    case Hidden::Number: return MakeRanged<TacNumberEdit>(owner, row);
    case Hidden::Spin: return MakeRanged<TBMSpinEdit>(owner, row);
    case Hidden::Colour: {
        auto* c = CreateComponent<TColorPickCombo>(owner);
        c->SetActiveColor(TColor(row.Value));
        return c;
    }
    case Hidden::Check: {
        auto* c = CreateComponent<TCheckBox>(owner);
        c->SetChecked(row.Value != 0);
        return c;
    }
    }
    return nullptr;
}

// The entry shows the picture of its command.
TTBXItem* AddEntry(TMainForm* form, TMenuItem* menu, const AnsiString& caption, int tag, const char* handler) {
    auto* item = CreateComponent<TTBXItem>(form);
    item->SetCaption(caption);
    item->SetTag(tag);
    item->SetImageIndex(form->CommandImageIndex(handler));
    item->OnClick = CommandClickHandler(form, handler);
    menu->Add(item);
    return item;
}

}  // namespace

void TMainForm::BuildToolPresetComponents() {
    for (const HiddenControl& row : kHiddenControls) {
        TControl* control = MakeHidden(this, row);
        control->SetName(row.Name);
        control->SetVisible(false);
        control->SetParent(this->*row.Page);
    }

    rsIniDataToolPreset = CreateComponent<TrsIniData>(this);
    rsIniDataToolPreset->SetName("rsIniDataToolPreset");
    rsIniDataToolPreset->SetFileDir(fdCustom);
    // The file is the full path given: neither the program's name nor a made folder.
    rsIniDataToolPreset->SetOptions(TrsStreamDataOptions{});
    rsStorageToolPreset = CreateComponent<TrsStorage>(this);
    rsStorageToolPreset->SetName("rsStorageToolPreset");
    rsStorageToolPreset->SetOptions(TrsStorageOptions{});
    rsStorageToolPreset->SetActive(true);  // before it has a file, so opening reads nothing
    rsStorageToolPreset->SetStorageData(rsIniDataToolPreset);
    rsPropSaverToolPreset = CreateComponent<TrsPropSaver>(this);
    rsPropSaverToolPreset->SetName("rsPropSaverToolPreset");
    rsPropSaverToolPreset->SetStorage(rsStorageToolPreset);
    rsPropSaverToolPreset->SetRootSection("MainForm.rsPropSaverAfterDisplay");
    rsPropSaverToolPreset->SetFormPlacementOptions(TrsPropSaverFormPlacements{});
    rsPropSaverToolPreset->OnGetUserProperty =
        TrsUserPropertyEvent(this, &TMainForm::rsPropSaverToolPresetGetUserProperty);
    rsPropSaverToolPreset->OnSetUserProperty =
        TrsUserPropertyEvent(this, &TMainForm::rsPropSaverToolPresetSetUserProperty);
}

AnsiString TMainForm::GetObjectPresetFolder() { return ObjectPresetsFolder; }

int TMainForm::GetActiveToolPanelKind() {
    if (!TBXDockablePanel_Tools->Visible()) return 0;
    TTabSheet* shown = PageControlToolOptions->ActivePage();
    for (const PresetPage& page : kPages)
        if (shown && shown == this->*page.Page) return page.Kind;
    return 0;
}

void TMainForm::SelectPresetProperties(const AnsiString& category) {
    TStrings* list = rsPropSaverToolPreset->Properties();
    list->Clear();
    rsStorageToolPreset->ClearAll();
    const std::string_view wanted = category.str();
    for (std::string_view row : kPresetProperties) {
        const size_t colon = row.find(':');
        const std::string_view rowCategory = row.substr(0, colon);
        if (rowCategory == wanted || wanted == "all" || rowCategory == "all")
            list->Add(AnsiString(std::string(row.substr(colon + 1))));
    }
}

AnsiString TMainForm::GetPresetNameForToolPanel(AnsiString& label) {
    const PresetPage* page = FindPage(GetActiveToolPanelKind());
    const AnsiString name = page ? page->Name : "";
    label = name.IsEmpty() ? AnsiString("ALL OBJECT SETTINGS") : name;
    SelectPresetProperties(page ? page->Category : "all");
    return name;
}

bool TMainForm::SwitchToToolPanel(int kind) {
    if (kind == -1 || kind == GetActiveToolPanelKind()) return false;
    if (kind == 0) {
        LeaveObjectMode();
        return true;
    }
    const PresetPage* page = FindPage(kind);
    if (!page) return false;
    auto* button = dynamic_cast<TTBCustomItem*>(FindComponent(page->ToolButton));
    if (!button) return false;
    button->SetChecked(true);
    (this->*page->Choose)(button);
    return true;
}

void TMainForm::RefreshToolPanel() {
    const PresetPage* page = FindPage(GetActiveToolPanelKind());
    if (page && page->Refresh) (this->*page->Refresh)(this);
}

void TMainForm::SaveObjectToolPreset() {
    AnsiString label;
    const AnsiString name = GetPresetNameForToolPanel(label);
    TSaveDialog* dialog = OptionsForm->SaveDialog;
    dialog->SetFileName(name);
    dialog->SetInitialDir(GetObjectPresetFolder());
    dialog->SetFilter("Object Tool Preset Files (*.ini)|*.ini|All Files (*.*)|*.*");
    dialog->SetTitle("Save Object Tool Preset (" + label + ") file as..");
    dialog->SetDefaultExt(".ini");
    // Stays on for the dialog's later users.
    dialog->SetOptions(dialog->Options() << ofOverwritePrompt);
    if (!dialog->Execute()) return;
    SaveObjectPresetFile(dialog->FileName());
    FillObjectPresetMenu();
}

bool TMainForm::SaveObjectPresetFile(const AnsiString& file) {
    try {
        rsIniDataToolPreset->SetFileName(file);
        rsPropSaverToolPreset->SaveValues();
        rsStorageToolPreset->Save();
        return true;
    } catch (const std::exception& e) {
        ShowTrayBalloon("PV error",
                        "ERROR: Object Preset Tool settings could not be saved to file " + file + ". " + e.what(),
                        10, false);
        for (int i = 0; i < 3; ++i) Beep();
        return false;
    }
}

// An unreadable file raises to the caller; the panels' change handlers work again all the same.
bool TMainForm::LoadObjectPresetFile(const AnsiString& file) {
    SelectPresetProperties("all");
    {
        FlagScope loading(LoadingObjectPanel);
        SavedToolKind = -1;
        rsIniDataToolPreset->SetFileName(file);
        rsStorageToolPreset->Load();
        rsPropSaverToolPreset->LoadValues();
    }
    const bool switched = SwitchToToolPanel(SavedToolKind);
    RefreshToolPanel();
    if (!switched) {
        UpdateObjectMode(false, false, true);
        SetObjectProps_AllSelected(false);
    }
    return true;
}

void TMainForm::ApplyObjectPresetMenuItem(int tag) {
    if (tag < 0 || tag >= PresetFileCollector->GetEntryCount()) return;
    LoadObjectPresetFile(PresetFileCollector->GetEntry(tag)->GetFullPath().c_str());
}

void TMainForm::ExplorePresetFolder() { ExploreFolders(GetObjectPresetFolder()); }

void TMainForm::FillObjectPresetMenu() {
    HxConfigManager<ConfigEntry>& presets = *PresetFileCollector;
    presets.SetSearchFolders(GetObjectPresetFolder().str());
    presets.SetFileFilter("*.ini", false, true);
    presets.ClearEntries();
    presets.Scan(true);
    presets.SortEntries();
    const std::string shortfall = presets.ShortfallText("saved object panel settings");
    if (!shortfall.empty()) SetStatusText(shortfall.c_str(), 0);

    auto* inObjects = dynamic_cast<TTBCustomItem*>(FindComponent("TBXSubmenuItemObjectPresets"));
    auto* onBar = dynamic_cast<TTBCustomItem*>(FindComponent("TBXSubmenuItemObjectPresetsMain"));
    const bool root = OptionsForm->CheckBoxObjectsPresetsAsRootMenu->Checked();
    inObjects->Clear();
    onBar->Clear();
    onBar->SetVisible(root);
    inObjects->SetVisible(!root);
    TMenuItem* menu = root ? onBar : inObjects;
    for (int i = 0; i < presets.GetEntryCount(); ++i) {
        std::string label = presets.GetEntry(i)->GetLabel();
        if (label.size() > 1 && label[0] == '/') label.erase(0, 1);
        AddEntry(this, menu, label.c_str(), i, "TBXItemPresetObjectToolClick");
    }
    // Said in the menu too: the status bar's word is gone by the time the menu opens.
    if (!shortfall.empty()) {
        TTBXItem* note = AddEntry(this, menu, AnsiString("Not every saved setting is listed: " + presets.ShortfallBrief()), -1, "");
        note->SetEnabled(false);
        note->SetHint(AnsiString(shortfall));
    }
    menu->Add(CreateComponent<TTBSeparatorItem>(this));
    AddEntry(this, menu, "&Save Current Object Panel Settings As..", -1, "TBXItemToolPresetSaveClick");
    AddEntry(this, menu, "&Explore Saved Object Panel Settings directory", -1, "TBXItemToolPresetManageClick");
}
