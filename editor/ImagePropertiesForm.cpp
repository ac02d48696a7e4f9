#include "editor/ImagePropertiesForm.h"

#include "editor/DialogControls.h"
#include "platform/ui/AcNumberEdit.h"
#include "platform/ui/GroupBox.h"
#include "platform/ui/RadioGroup.h"
#include "util/ui/Dpifix.h"

PICTAVO_CLASS_INFO(TImagePropertiesForm, TForm)

TImagePropertiesForm* ImagePropertiesForm = nullptr;

TImagePropertiesForm::TImagePropertiesForm(TComponent* AOwner) : TForm(AOwner) {
    SetName("ImagePropertiesForm");
    SetCaption("Image Properties");
    SetBorderStyle(bsToolWindow);
    SetPosition(poMainFormCenter);
    SetOwnerWindow(owMainForm);
    // The frame's size, with room for the window manager's frame around the controls.
    SetWidth(372);
    SetHeight(324);

    PlaceLabel(this, this, "Actual Colors Used:", 8, 10);
    LabelColorsUsed = PlaceLabel(this, this, "unknown", 120, 10);
    LabelColorsUsed->SetName("LabelColorsUsed");

    RadioGroupColorDepth =
        PlaceList<TRadioGroup>(this, this, "RadioGroupColorDepth",
                               {"No Change", "24 bit", "Specifc Color Count", "Grayscale",
                                "Black&White (FloydSteinberg)", "Black&White (Ordered)", "Black&White (Threshold)"},
                               0, 8, 30, 216, 176);
    RadioGroupColorDepth->SetCaption(" Actual Colors ");

    PlaceLabel(this, this, "Color count:", 236, 34);
    acNumberEditImageColorCount =
        PlaceNumber<TacNumberEdit>(this, this, "acNumberEditImageColorCount", 256, 2, 256, 236, 50, 72);

    auto* dpi = PlaceControl<TGroupBox>(this, this, "GroupBoxDPI", 236, 86, 120, 84);
    dpi->SetCaption(" DPI ");
    PlaceLabel(this, dpi, "DPI X:", 8, 26);
    acNumberEditDPIX = PlaceNumber<TacNumberEdit>(this, dpi, "acNumberEditDPIX", 300, 1, 99999, 44, 22, 72);
    PlaceLabel(this, dpi, "DPI Y:", 8, 54);
    acNumberEditDPIY = PlaceNumber<TacNumberEdit>(this, dpi, "acNumberEditDPIY", 300, 1, 99999, 44, 50, 72);

    RadioGroupSamplesPer = PlaceList<TRadioGroup>(this, this, "RadioGroupSamplesPer",
                                                  {"Color Mapped (8 bit)", "True Color (32 bit)"}, 1, 8, 212, 348, 46);
    RadioGroupSamplesPer->SetCaption(" Color Depth ");
    RadioGroupSamplesPer->SetColumns(2);

    ButtonOk = PlaceCloseButton(this, this, "ButtonOk", "&Ok", mrOk, 200, 268, 75);
    ButtonCancel = PlaceCloseButton(this, this, "ButtonCancel", "&Cancel", mrCancel, 281, 268, 75);

    ResizeControlsforHighDPI(this);
}

TModalResult TImagePropertiesForm::Execute() { return ShowModal(); }
