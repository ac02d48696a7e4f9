#include "editor/SpliceForm.h"

#include "editor/DialogControls.h"
#include "editor/DialogSaver.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/GroupBox.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/SpinEdit.h"
#include "util/ui/Dpifix.h"
#include "util/ui/RtColorPicker.h"

PICTAVO_CLASS_INFO(TSpliceForm, TForm)

TSpliceForm* SpliceForm = nullptr;

namespace {

TLabel* PlaceSpliceNote(TComponent* owner, TWinControl* parent, const char* text, int top, int height) {
    TLabel* label = PlaceLabel(owner, parent, text, 8, top);
    label->SetAutoSize(false);
    label->SetWordWrap(true);
    label->SetBounds(8, top, 424, height);
    return label;
}

}  // namespace

TSpliceForm::TSpliceForm(TComponent* AOwner) : TForm(AOwner) {
    SetName("SpliceForm");
    SetCaption("Deluxe Splice/Crop/Edge Effects");
    SetBorderStyle(bsDialog);
    SetBorderIcons(TBorderIcons{});
    SetPosition(poMainFormCenter);
    SetOwnerWindow(owMainForm);
    // The frame's size, with room for the window manager's frame around the controls.
    SetWidth(448);
    SetHeight(378);

    PlaceSpliceNote(this, this,
                    "Splicing allows you to remove a vertical or horizontal section of the image (either at an edge or "
                    "from the middle).",
                    8, 30);
    PlaceSpliceNote(this, this, "You can also apply a range of effects to the edge adjacent to the removed splice.", 40,
                    16);

    RadioGroupSpliceDirection = PlaceList<TRadioGroup>(this, this, "RadioGroupSpliceDirection",
                                                       {"Horizontal Splice", "Vertical Splice"}, 0, 8, 62, 424, 46);
    RadioGroupSpliceDirection->SetCaption(" Splice Direction ");
    RadioGroupSpliceDirection->SetColumns(2);

    // In the direction's place when the sides are asked for.
    GroupBoxWhichSides = PlaceControl<TGroupBox>(this, this, "GroupBoxWhichSides", 8, 62, 424, 46);
    GroupBoxWhichSides->SetCaption(" What sides to affect? ");
    const struct {
        TCheckBox** field;
        const char* name;
        const char* caption;
    } sides[] = {
        {&CheckBoxEffectTopSide, "CheckBoxEffectTopSide", "Top"},
        {&CheckBoxEffectBottomSide, "CheckBoxEffectBottomSide", "Bottom"},
        {&CheckBoxEffectRightSide, "CheckBoxEffectRightSide", "Right"},
        {&CheckBoxEffectLeftSide, "CheckBoxEffectLeftSide", "Left"},
    };
    int left = 12;
    for (const auto& side : sides) {
        *side.field = PlaceControl<TCheckBox>(this, GroupBoxWhichSides, side.name, left, 20, 96, 20);
        (*side.field)->SetCaption(side.caption);
        left += 102;
    }
    GroupBoxWhichSides->SetVisible(false);

    PlaceLabel(this, this, "Gap Effect:", 8, 122);
    ComboBoxGapEffect = PlaceList<TComboBox>(
        this, this, "ComboBoxGapEffect",
        {"No effect / No Gap (just remove splice)", "Ragged Edge", "Fade In/Out", "Blur"}, 1, 100, 118, 332, 21);
    ComboBoxGapEffect->SetStyle(csDropDownList);
    ComboBoxGapEffect->SetItemIndex(1);

    PlaceLabel(this, this, "Gap size:", 8, 152);
    SpinEditGapSize = PlaceNumber<TSpinEdit>(this, this, "SpinEditGapSize", 15, 0, 500, 100, 148, 64);
    PlaceLabel(this, this, "Effect Color:", 196, 152);
    ColorPickComboGap = PlaceControl<TColorPickCombo>(this, this, "ColorPickComboGap", 288, 148, 100, 22);
    ColorPickComboGap->SetActiveColor(clBlack);
    TLabel* strength = PlaceLabel(this, this, "Effect Strength:", 8, 182);
    strength->SetVisible(false);
    SpinEditEffectStrength = PlaceNumber<TSpinEdit>(this, this, "SpinEditEffectStrength", 10, 0, 500, 100, 178, 64);
    SpinEditEffectStrength->SetVisible(false);

    ComboBoxGapIntrusionMode = PlaceList<TRadioGroup>(this, this, "ComboBoxGapIntrusionMode",
                                                      {"Grow selection - effect will expand outward from selection",
                                                       "Shrink selection - effect will intrude inside selection lines"},
                                                      0, 8, 180, 424, 64);
    ComboBoxGapIntrusionMode->SetCaption(" Edge Intrusion ");

    CheckBoxAutoApplyShadow = PlaceControl<TCheckBox>(this, this, "CheckBoxAutoApplyShadow", 8, 252, 424, 20);
    CheckBoxAutoApplyShadow->SetCaption("Automatically apply shadow effect to image afterwards");

    PlaceSpliceNote(
        this, this,
        "TIP: After performing this operation, enhance the look by hitting the Shadow button on the toolbar to "
        "create a nice shadow effect.",
        280, 30);

    ButtonOk = PlaceCloseButton(this, this, "ButtonOk", "&OK", mrOk, 276, 320, 75);
    ButtonCancel = PlaceCloseButton(this, this, "ButtonCancel", "&Cancel", mrCancel, 357, 320, 75);

    rsPropSaver = MakeDialogSaver(
        this, "rsPropSaver", "SpliceForm.rsPropSaver", TrsPropSaverFormPlacements{}, false,
        {"RadioGroupSpliceDirection.ItemIndex", "ComboBoxGapEffect.ItemIndex", "SpinEditGapSize.Value",
         "ColorPickComboGap.ActiveColor", "SpinEditEffectStrength.Value", "ComboBoxGapIntrusionMode.ItemIndex",
         "CheckBoxAutoApplyShadow.Checked", "CheckBoxEffectTopSide.Checked", "CheckBoxEffectBottomSide.Checked",
         "CheckBoxEffectRightSide.Checked", "CheckBoxEffectLeftSide.Checked"});

    ResizeControlsforHighDPI(this);
}

TModalResult TSpliceForm::ExecuteSplice() {
    RadioGroupSpliceDirection->SetVisible(true);
    GroupBoxWhichSides->SetVisible(false);
    return ShowModal();
}

TModalResult TSpliceForm::ExecuteEdgeEffects() {
    RadioGroupSpliceDirection->SetVisible(false);
    GroupBoxWhichSides->SetVisible(true);
    return ShowModal();
}
