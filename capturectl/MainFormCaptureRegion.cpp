// The remembered region that the repeat-region capture grabs again, which captures may
// replace it, the preset sizes that the region overlays, the pickers and the editor offer,
// and the red-box picker's start and end.
#include "app/MainForm.h"
#include "app/MenuSections.h"
#include "app/OptionsForm.h"
#include "capturectl/CaptureModes.h"
#include "capturectl/WindowsObjectPickerForm.h"
#include "platform/core/StrUtils.h"
#include "platform/core/SysUtils.h"
#include "platform/ui/AcNumberEdit.h"
#include "platform/ui/Application.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/ColorBox.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/MenuItem.h"
#include "platform/ui/PopupMenu.h"
#include "platform/ui/RadioButton.h"
#include "platform/ui/RadioGroup.h"

// The repeat region is kept with the settings (MainFormSettingsUser.cpp), so that a repeat
// after a restart grabs what the last capture grabbed.
void TMainForm::SetLastRegion(int x, int y, int width, int height) {
    RepeatRegionX = x;
    RepeatRegionY = y;
    RepeatRegionWidth = width;
    RepeatRegionHeight = height;
}

void TMainForm::GetLastRegion(int& x, int& y, int& width, int& height) const {
    x = RepeatRegionX;
    y = RepeatRegionY;
    width = RepeatRegionWidth;
    height = RepeatRegionHeight;
}

bool TMainForm::CanRememberRegionForMode(int mode) {
    if (mode == capmode::region) return true;
    if (OptionsForm->CheckBoxRepeatRegionRestrict->Checked()) return false;
    return mode == capmode::activewindow || mode == capmode::object || mode == capmode::fixedregion ||
           mode == capmode::repeatregion;
}

// The first line answers digit 0: no preset in the editor, the latest size in the overlay.
AnsiString TMainForm::BuildPresetRegionSizes(bool withZeroLine) {
    const AnsiString favourites = OptionsForm->GetFavoriteSizesText();
    if (withZeroLine) return "0x0\n" + favourites;
    const bool captured = CapturedRegion.Width > 0;
    const int width = captured ? CapturedRegion.Width : int(OptionsForm->NumberEditRegionSizeX->Value());
    const int height = captured ? CapturedRegion.Height : int(OptionsForm->NumberEditRegionSizeY->Value());
    return IntToStr(width) + "x" + IntToStr(height) + "\n" + favourites;
}

void TMainForm::InsertPresetSizeMenuItems(TMenuItem* parent, TMenuItem* after, TMenuItem* before,
                                          const AnsiString& sizes, const AnsiString& prefix,
                                          const TNotifyEvent& onClick, int imageIndex) {
    FillMenuSectionFromLines(parent, after, before, sizes, prefix, onClick, imageIndex,
                             [](TComponent* owner) { return CreateComponent<TMenuItem>(owner); });
}

namespace {

// The decimal number, 0 for anything else.
int SizePart(const std::string& text) {
    const AnsiString t = Trim(AnsiString(text));
    if (t.IsEmpty()) return 0;
    for (char c : t.str())
        if (c < '0' || c > '9') return 0;
    return StrToIntDef(t, 0);
}

}  // namespace

void TMainForm::SelectPresetSizeRegionByIndex(int index) {
    const std::vector<std::string> lines = MenuSectionLines(BuildPresetRegionSizes(true));
    const bool found = index >= 0 && size_t(index) < lines.size();
    if (!found) {
        MessageBeep(0);
        DeselectAll();
        RefreshAfterDeselect();
        return;
    }
    const std::string& preset = lines[size_t(index)];
    const size_t bar = preset.rfind('|');
    const std::string size = Trim(AnsiString(bar == std::string::npos ? preset : preset.substr(bar + 1))).str();
    const size_t x = size.find('x');
    const int width = SizePart(size.substr(0, x));
    const int height = x == std::string::npos ? 0 : SizePart(size.substr(x + 1));
    if (width > 0 && height > 0) {
        SelectCenteredRegion(width, height);
        return;
    }
    DeselectAll();
    RefreshAfterDeselect();
}

void TMainForm::RefreshAfterDeselect() {
    // The selection texts; the editor's view repaints with them.
    UpdateSelectionInfo(false);
}

TBitmap* TMainForm::StartRedBoxPicker(bool objectMode, int width, int height) {
    if (!WindowsObjectPickerForm) {
        Application->CreateForm(WindowsObjectPickerForm);
        TWindowsObjectPickerForm* p = WindowsObjectPickerForm;
        InsertPresetSizeMenuItems(p->RightClickContextMenu->Items(), p->RightClickContextMenu_PresetStart,
                                  p->RightClickContextMenu_PresetEnd, OptionsForm->GetFavoriteSizesText(),
                                  "Preset Region Size: ", TNotifyEvent(p, &TPickerOverlayForm::OnPresetSizeSelect), -1);
    }
    TWindowsObjectPickerForm* p = WindowsObjectPickerForm;
    p->SetFontColor(OptionsForm->ColorBoxFont->Selected());
    p->SetBorderColor(OptionsForm->ColorBoxBorder->Selected());
    p->SetCaptionPosition(OptionsForm->RadioGroupCaptionPos->ItemIndex());
    p->RemainOpenAfterCapturing->SetChecked(OptionsForm->CheckBoxRedBoxStayOpen->Checked());
    p->ObjectSelectionModeItem->SetChecked(objectMode);
    if (width > 0 && height > 0) p->SetInitialRect(width, height);
    p->SetOnDone(TPickerDoneEvent(this, &TMainForm::CallbackRedBoxDone));
    p->SetWindowInfoTarget(&ScrapeText);
    p->SetCaptureComponent(ZIDScreenCapture);
    p->StartModeless();
    return nullptr;
}

void TMainForm::CallbackRedBoxDone(bool) {
    if (TWindowsObjectPickerForm* p = WindowsObjectPickerForm) {
        OptionsForm->ColorBoxFont->SetSelected(p->GetFontColor());
        OptionsForm->ColorBoxBorder->SetSelected(p->GetBorderColor());
        OptionsForm->RadioGroupCaptionPos->SetItemIndex(p->GetCaptionPosition());
        OptionsForm->CheckBoxRedBoxStayOpen->SetChecked(p->RemainOpenAfterCapturing->Checked());
        OptionsForm->RadioButtonRedBoxObjMode->SetChecked(p->ObjectSelectionModeItem->Checked());
        OptionsForm->RadioButtonRedBoxRegionMode->SetChecked(!OptionsForm->RadioButtonRedBoxObjMode->Checked());
    }
    RestorePostCaptureNormalness();
}
