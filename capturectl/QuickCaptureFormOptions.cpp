// The quick-capture bar's mirror of the capture options, its captures and commands, and its
// persisted placement.
#include "capturectl/QuickCaptureForm.h"

#include "app/MainForm.h"
#include "app/OptionsForm.h"
#include "platform/ui/AcNumberEdit.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/TBXItem.h"
#include "platform/ui/TabSheet.h"
#include "util/FlagScope.h"

namespace {

// The check items of the settings menu and the options they mirror.
struct TMirroredOption {
    TTBXItem* TQuickCaptureForm::*Item;
    TCheckBox* TOptionsForm::*Option;
};
constexpr TMirroredOption kMirroredOptions[] = {
    {&TQuickCaptureForm::TBXItemCaptureCursor2, &TOptionsForm::CursorCapCheckBox},
    {&TQuickCaptureForm::TBXItemDelay2, &TOptionsForm::UseDelayCheckBox},
    {&TQuickCaptureForm::TBXItemPrint2, &TOptionsForm::CheckBoxAutoPrint},
    {&TQuickCaptureForm::TBXItemUpload2, &TOptionsForm::CheckBoxAutoZuploaderQueue},
    {&TQuickCaptureForm::TBXItemPlaySound2, &TOptionsForm::CaptureSoundCheckBox},
    {&TQuickCaptureForm::TBXItemShowBalloon2, &TOptionsForm::CheckBoxBalloonFilename},
    {&TQuickCaptureForm::TBXItemLaunchEditor2, &TOptionsForm::LaunchEditOnCaptureCheckBox},
};

// The copy items in the order of the clipboard option's entries 1, 2 and 3.
constexpr TTBXItem* TQuickCaptureForm::*kCopyItems[] = {
    &TQuickCaptureForm::TBXItemCopyImage2, &TQuickCaptureForm::TBXItemCopyPath2, &TQuickCaptureForm::TBXItemCopyFile2};

int BarItemTag(TObject* Sender) {
    const auto* component = dynamic_cast<const TComponent*>(Sender);
    return component ? component->Tag() : -1;
}

}  // namespace

// ---- options to bar and back ------------------------------------------------------------

void TQuickCaptureForm::ReadOptionsIntoBar() {
    const TOptionsForm* o = OptionsForm;
    if (!o) return;
    FlagScope reading(updating);
    for (const TMirroredOption& m : kMirroredOptions) (this->*m.Item)->SetChecked((o->*m.Option)->Checked());
    SetThenChoice(o->OnCaptureRadio->ItemIndex());
    const int copy = o->ComboBoxPostCapCopyClipboard->ItemIndex();
    for (int i = 0; i < 3; ++i) (this->*kCopyItems[i])->SetChecked(copy == i + 1);
    TBXItemDelay2->SetCaption("Delay every capture (" + o->DelayNumberEdit->Text() + "ms)");
    TacAppBarEdges& edges = acAppBar->AllowedEdges;
    edges << bpFloat;
    if (o->CheckBoxAllowQuickCapBarDock->Checked()) edges << bpTop << bpBottom;
    else edges >> bpTop >> bpBottom;
}

void TQuickCaptureForm::WriteBarIntoOptions() {
    TOptionsForm* o = OptionsForm;
    if (!o) return;
    {
        FlagScope writing(updating);
        for (const TMirroredOption& m : kMirroredOptions) (o->*m.Option)->SetChecked((this->*m.Item)->Checked());
        o->OnCaptureRadio->SetItemIndex(ComboBox_Quick_ThenWhat->ItemIndex());
        int copy = 0;
        for (int i = 0; i < 3 && copy == 0; ++i)
            if ((this->*kCopyItems[i])->Checked()) copy = i + 1;
        o->ComboBoxPostCapCopyClipboard->SetItemIndex(copy);
    }
    if (MainForm) MainForm->SyncCaptureOptionMenus(false);
    ReadOptionsIntoBar();
}

void TQuickCaptureForm::SetThenChoice(int index) {
    ComboBox_Quick_ThenWhat->SetItemIndex(index);
    for (TTBXItem* item : {TBXItemMiniSaveShow, TBXItemMiniSaveHide, TBXItemMiniPrompt, TBXItemMenuSaveButShow2,
                           TBXItemMenuSaveButHide2, TBXItemMenuThenPrompt2})
        item->SetChecked(item->Tag() == index);
}

void TQuickCaptureForm::OnCaptureOptionChange(TObject*) {
    if (!updating) WriteBarIntoOptions();
}

void TQuickCaptureForm::ComboBox_Quick_WhatCaptureChange(TObject*) {
    if (!updating) WriteBarIntoOptions();
}

void TQuickCaptureForm::ComboBox_Quick_ThenWhatChange(TObject*) {
    if (!updating) WriteBarIntoOptions();
}

void TQuickCaptureForm::TBXItem_MiniButton_ThenClick(TObject* Sender) {
    if (updating) return;
    {
        FlagScope choosing(updating);
        SetThenChoice(BarItemTag(Sender));
    }
    WriteBarIntoOptions();
}

void TQuickCaptureForm::MenuItemWhatThenChoice(TObject* Sender) { TBXItem_MiniButton_ThenClick(Sender); }

// ---- captures and commands --------------------------------------------------------------

void TQuickCaptureForm::Button_Quick_CaptureClick(TObject*) {
    if (MainForm) MainForm->ScreenShot(MainForm->CaptureModeFromChoiceIndex(ComboBox_Quick_WhatCapture->ItemIndex()));
}

void TQuickCaptureForm::TBXItem_MiniButton_Click(TObject* Sender) {
    if (MainForm) MainForm->ScreenShot(MainForm->CaptureModeFromChoiceIndex(BarItemTag(Sender)));
}

void TQuickCaptureForm::Button_Quick_CloseClick(TObject*) {
    if (!OptionsForm || !MainForm) return;
    OptionsForm->CheckBoxEnableQuickCaptureBar->SetChecked(false);
    MainForm->UpdateQuickCaptureBarVisibility(false);
}

void TQuickCaptureForm::Button_Quick_OptionsClick(TObject*) {
    if (OptionsForm)
        ShowOptionsPage(dynamic_cast<TTabSheet*>(OptionsForm->FindComponent("TabSheetQuickCaptureBar")));
}

void TQuickCaptureForm::Button_Toggle_MainFormClick(TObject*) {
    if (MainForm) MainForm->ToggleMainWindowVisibility();
}

// ---- persistence ------------------------------------------------------------------------

namespace {

// The bar's values the saver keeps under their names.
struct TBarValue {
    const char* Name;
    int (*Get)(TQuickCaptureForm& f);
    void (*Set)(TQuickCaptureForm& f, int v);
};

// A stored placement that names none leaves the current one.
bool IsBarPlacement(int v) { return v >= bpLeft && v <= bpFloat; }

const TBarValue kBarValues[] = {
    {"Place", [](TQuickCaptureForm& f) { return int(f.acAppBar->Placement()); },
     [](TQuickCaptureForm& f, int v) {
         if (IsBarPlacement(v)) f.PersistedPlacement = TacAppBarPlacement(v);
     }},
    {"LastPlace", [](TQuickCaptureForm& f) { return int(f.acAppBar->LastDockingPlace); },
     [](TQuickCaptureForm& f, int v) {
         if (IsBarPlacement(v)) f.acAppBar->LastDockingPlace = TacAppBarPlacement(v);
     }},
    {"DockWidth", [](TQuickCaptureForm& f) { return int(f.acAppBar->Docking()->Width()); },
     [](TQuickCaptureForm& f, int v) { f.acAppBar->Docking()->SetWidth(uint16_t(v)); }},
    {"DockHeight", [](TQuickCaptureForm& f) { return int(f.acAppBar->Docking()->Height()); },
     [](TQuickCaptureForm& f, int v) { f.acAppBar->Docking()->SetHeight(uint16_t(v)); }},
    {"Dock_NonfullVertTop", [](TQuickCaptureForm& f) { return f.acAppBar->Docking()->NonfullVertTop; },
     [](TQuickCaptureForm& f, int v) { f.acAppBar->Docking()->NonfullVertTop = v; }},
    {"Dock_NonfullVertHeight", [](TQuickCaptureForm& f) { return f.acAppBar->Docking()->NonfullVertHeight; },
     [](TQuickCaptureForm& f, int v) { f.acAppBar->Docking()->NonfullVertHeight = v; }},
    {"Dock_NonfullHorzLeft", [](TQuickCaptureForm& f) { return f.acAppBar->Docking()->NonfullHorzLeft; },
     [](TQuickCaptureForm& f, int v) { f.acAppBar->Docking()->NonfullHorzLeft = v; }},
    {"Dock_NonfullHorzWidth", [](TQuickCaptureForm& f) { return f.acAppBar->Docking()->NonfullHorzWidth; },
     [](TQuickCaptureForm& f, int v) { f.acAppBar->Docking()->NonfullHorzWidth = v; }},
    {"AppBarMonitorId", [](TQuickCaptureForm& f) { return f.acAppBar->CurrentMonitorId(); },
     [](TQuickCaptureForm& f, int v) { f.acAppBar->SetCurrentMonitorId(v); }},
    {"FloatLeft", [](TQuickCaptureForm& f) { return f.FloatLeft; }, [](TQuickCaptureForm& f, int v) { f.FloatLeft = v; }},
    {"FloatTop", [](TQuickCaptureForm& f) { return f.FloatTop; }, [](TQuickCaptureForm& f, int v) { f.FloatTop = v; }},
    {"FloatWidth", [](TQuickCaptureForm& f) { return f.FloatWidth; },
     [](TQuickCaptureForm& f, int v) { f.FloatWidth = v; }},
    {"FloatHeight", [](TQuickCaptureForm& f) { return f.FloatHeight; },
     [](TQuickCaptureForm& f, int v) { f.FloatHeight = v; }},
};

const TBarValue* FindBarValue(const AnsiString& name) {
    for (const TBarValue& v : kBarValues)
        if (name == v.Name) return &v;
    return nullptr;
}

}  // namespace

void TQuickCaptureForm::rsPropSaverGetUserProperty(TObject*, const AnsiString& PropName, Variant& Value) {
    if (const TBarValue* v = FindBarValue(PropName)) Value = v->Get(*this);
}

// A value that is no integer raises: the saver lists the key as skipped and the value stays.
void TQuickCaptureForm::rsPropSaverSetUserProperty(TObject*, const AnsiString& PropName, Variant& Value) {
    if (const TBarValue* v = FindBarValue(PropName)) v->Set(*this, Value.AsInteger());
}

void TQuickCaptureForm::SaveFloatRect() {
    const TRect r = acAppBar->GetFloatRect();
    FloatLeft = r.Left;
    FloatTop = r.Top;
    FloatWidth = r.Width();
    FloatHeight = r.Height();
}

void TQuickCaptureForm::SaveBarPlacement() {
    SaveFloatRect();
    PersistedPlacement = acAppBar->Placement();
}

void TQuickCaptureForm::RestoreBarPlacement() {
    FloatHeight = Height();
    if (acAppBar->Placement() == bpFloat) SetBounds(FloatLeft, FloatTop, FloatWidth, FloatHeight);
    acAppBar->SetFloatRect(TRect(FloatLeft, FloatTop, FloatLeft + FloatWidth, FloatTop + FloatHeight));
    acAppBar->SetPlacement(PersistedPlacement);
}
