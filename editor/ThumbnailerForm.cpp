#include "editor/ThumbnailerForm.h"

#include "editor/DialogControls.h"
#include "editor/DialogSaver.h"
#include "platform/ui/AcCheckBox.h"
#include "platform/ui/AcEdit.h"
#include "platform/ui/AcLabeledComboBox.h"
#include "platform/ui/AcNumberEdit.h"
#include "platform/ui/ComboBox.h"
#include "util/FlagScope.h"
#include "util/Hxutils_mini.h"
#include "util/ui/Dpifix.h"

PICTAVO_CLASS_INFO(TThumbnailerForm, TForm)

TThumbnailerForm* ThumbnailerForm = nullptr;

namespace {

template <class T>
T* PlaceThumbList(TComponent* owner, TWinControl* parent, const char* name, std::initializer_list<const char*> items,
                  int index, int left, int top, int width) {
    T* box = PlaceList<T>(owner, parent, name, items, index, left, top, width, 21);
    box->SetStyle(csDropDownList);
    box->SetItemIndex(index);
    return box;
}

}  // namespace

TThumbnailerForm::TThumbnailerForm(TComponent* AOwner) : TForm(AOwner) {
    SetName("ThumbnailerForm");
    SetCaption("Thumbnail Maker");
    SetBorderStyle(bsDialog);
    SetFormStyle(fsStayOnTop);
    SetPosition(poMainFormCenter);
    SetOwnerWindow(owMainForm);
    // The frame's size, with room for the window manager's frame around the controls.
    SetWidth(530);
    SetHeight(328);

    // Left column: the size.
    PlaceLabel(this, this, "Presets:", 8, 12);
    ComboBoxPresets = PlaceThumbList<TComboBox>(this, this, "ComboBoxPresets",
                                                {"80x60", "160x120", "320x240", "640x480"}, 1, 118, 8, 120);
    PlaceLabel(this, this, "Maximum Width:", 8, 42);
    acNumberEditMaxWidth = PlaceNumber<TacNumberEdit>(this, this, "acNumberEditMaxWidth", 160, 0, 9999, 118, 38, 72);
    PlaceLabel(this, this, "Maximum Height:", 8, 70);
    acNumberEditMaxHeight = PlaceNumber<TacNumberEdit>(this, this, "acNumberEditMaxHeight", 120, 0, 9999, 118, 66, 72);
    PlaceLabel(this, this, "(set to 0 to ignore)", 118, 92);
    acCheckBoxPreserveAspect =
        PlaceCheck<TacCheckBox>(this, this, "acCheckBoxPreserveAspect", "Preserve Aspect Ratio", true, 8, 114, 236);
    acCheckBoxEnlargeSmaller =
        PlaceCheck<TacCheckBox>(this, this, "acCheckBoxEnlargeSmaller", "Enlarge If Smaller", false, 8, 138, 236);
    PlaceLabel(this, this, "But Stretch up to:", 24, 166);
    acNumberEditStretchUpTo =
        PlaceNumber<TacNumberEdit>(this, this, "acNumberEditStretchUpTo", 10, 0, 999, 134, 162, 72);
    acCheckBoxKeepBounds =
        PlaceCheck<TacCheckBox>(this, this, "acCheckBoxKeepBounds", "Keep within Size Bounds:", true, 8, 194, 236);

    // Right column: decoration and what follows.
    PlaceLabel(this, this, "Border:", 262, 12);
    ComboBoxBorder =
        PlaceThumbList<TComboBox>(this, this, "ComboBoxBorder",
                                  {"None", "Simple Inside", "Simple Outside", "Deluxe Black", "Deluxe White",
                                   "One Pixel TopLeft", "Thin Black Middle", "Thin White Middle"},
                                  2, 370, 8, 140);
    PlaceLabel(this, this, "Border Width:", 262, 42);
    acNumberEditBorderWidth = PlaceNumber<TacNumberEdit>(this, this, "acNumberEditBorderWidth", 2, 0, 50, 370, 38, 72);
    PlaceLabel(this, this, "Shadow Size:", 262, 70);
    acNumberEditShadowSize = PlaceNumber<TacNumberEdit>(this, this, "acNumberEditShadowSize", 3, 0, 50, 370, 66, 72);
    PlaceLabel(this, this, "Shadow Position:", 262, 98);
    ComboBoxShadowPos =
        PlaceThumbList<TComboBox>(this, this, "ComboBoxShadowPos",
                                  {"None", "Inside Border", "Outside Border", "Inside+Outside"}, 2, 370, 94, 140);
    acLabeledComboBoxFilter = PlaceThumbList<TacLabeledComboBox>(
        this, this, "acLabeledComboBoxFilter",
        {"None", "Triangle", "Hermite", "Bell", "BSpline", "Lanczos3", "Mitchell", "Nearest", "Linear", "FastLinear",
         "Bilinear", "Bicubic", "ProjectBW", "ProjectWB"},
        7, 370, 124, 140);
    acLabeledComboBoxFilter->SetLabelPosition(lpLeft);
    acLabeledComboBoxFilter->EditLabel()->SetCaption("Smoothing Filter");
    PlaceLabel(this, this, "File Suffix:", 262, 156);
    acEditFileSuffix = PlaceControl<TacEdit>(this, this, "acEditFileSuffix", 370, 152, 140, 21);
    acEditFileSuffix->SetText("_thumb");
    acCheckBoxViewThumb = PlaceCheck<TacCheckBox>(this, this, "acCheckBoxViewThumb",
                                                  "Switch to Thumbnail after Creation", true, 262, 182, 236);
    PlaceLabel(this, this, "After:", 262, 212);
    ComboBoxPostThumbCopy = PlaceThumbList<TComboBox>(
        this, this, "ComboBoxPostThumbCopy", {"Do Nothing", "Copy path to clipboard", "Thumb. image to clipboard"}, 1,
        370, 208, 140);

    TLabel* tip =
        PlaceLabel(this, this, "TIP: Use the thumbnail toolbar button to apply these settings without dialog.", 8, 244);
    tip->SetAutoSize(false);
    tip->SetWordWrap(true);
    tip->SetBounds(8, 244, 502, 16);

    ButtonOk = PlaceCloseButton(this, this, "ButtonOk", "&OK", mrOk, 354, 272, 75);
    ButtonCancel = PlaceCloseButton(this, this, "ButtonCancel", "&Cancel", mrCancel, 435, 272, 75);

    // Wired once the controls hold their first values.
    ComboBoxPresets->OnChange = TNotifyEvent(this, &TThumbnailerForm::ComboBoxPresetsChange);
    for (TacNumberEdit* edit : {acNumberEditMaxWidth, acNumberEditMaxHeight, acNumberEditStretchUpTo,
                                acNumberEditShadowSize, acNumberEditBorderWidth})
        edit->OnChange = TNotifyEvent(this, &TThumbnailerForm::SizeEditChange);

    // The preset last: the sizes loaded before it would clear it again.
    rsPropSaver1 = MakeDialogSaver(
        this, "rsPropSaver1", "ThumbnailerForm.rsPropSaver1", TrsPropSaverFormPlacements{}, true,
        {"acNumberEditMaxWidth.Value", "acNumberEditMaxHeight.Value", "acCheckBoxPreserveAspect.Checked",
         "acCheckBoxEnlargeSmaller.Checked", "acNumberEditStretchUpTo.Value", "acCheckBoxKeepBounds.Checked",
         "ComboBoxBorder.ItemIndex", "acNumberEditBorderWidth.Value", "acNumberEditShadowSize.Value",
         "ComboBoxShadowPos.ItemIndex", "acLabeledComboBoxFilter.ItemIndex", "acEditFileSuffix.Text",
         "acCheckBoxViewThumb.Checked", "ComboBoxPostThumbCopy.ItemIndex", "ComboBoxPresets.ItemIndex"});

    ResizeControlsforHighDPI(this);
}

bool TThumbnailerForm::Execute(int imageWidth, int imageHeight) {
    imageWidth_ = imageWidth;
    imageHeight_ = imageHeight;
    ComboBoxPresets->SetItemIndex(-1);
    return ShowModal() == mrOk;
}

void TThumbnailerForm::ComboBoxPresetsChange(TObject*) {
    const int index = ComboBoxPresets->ItemIndex();
    if (inPreset_ || index < 0) return;
    FlagScope guard(inPreset_);
    int width = 0, height = 0;
    if (!Hxb_ParseSizeText(ComboBoxPresets->Items()->Strings(index), width, height, imageWidth_, imageHeight_)) return;
    acNumberEditMaxWidth->SetValue(width);
    acNumberEditMaxHeight->SetValue(height);
}

void TThumbnailerForm::SizeEditChange(TObject*) {
    if (!inPreset_) ComboBoxPresets->SetItemIndex(-1);
}
