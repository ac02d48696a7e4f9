#pragma once
// TSpliceForm: the splice and edge-effects dialog (global SpliceForm, created once at
// start-up). The splice and edge-effect commands preset it, show it in one of its two forms
// (the splice direction, or the sides to affect) and read its controls on OK; its saver keeps
// the settings between runs. GUI thread only.

#include "platform/ui/Form.h"

class TButton;
class TCheckBox;
class TColorPickCombo;
class TComboBox;
class TGroupBox;
class TRadioGroup;
class TSpinEdit;
class TrsPropSaver;

class TSpliceForm : public TForm {
    PICTAVO_CLASS(TSpliceForm)
public:
    explicit TSpliceForm(TComponent* AOwner);

    // The direction shown, the sides hidden.
    TModalResult ExecuteSplice();
    // The sides shown, the direction hidden.
    TModalResult ExecuteEdgeEffects();

    // 0 horizontal (rows go), 1 vertical (columns go). Its font colour tells whether the
    // direction was guessed with certainty.
    TRadioGroup* RadioGroupSpliceDirection = nullptr;
    // 0 no effect, 1 ragged edge, 2 fade, 3 blur.
    TComboBox* ComboBoxGapEffect = nullptr;
    TSpinEdit* SpinEditGapSize = nullptr;
    TColorPickCombo* ColorPickComboGap = nullptr;  // the ragged edge's colour
    TSpinEdit* SpinEditEffectStrength = nullptr;   // hidden
    // 0 grow (the effect spreads outward from the selection), 1 shrink (it intrudes).
    TRadioGroup* ComboBoxGapIntrusionMode = nullptr;
    TCheckBox* CheckBoxAutoApplyShadow = nullptr;
    TGroupBox* GroupBoxWhichSides = nullptr;
    TCheckBox* CheckBoxEffectTopSide = nullptr;
    TCheckBox* CheckBoxEffectBottomSide = nullptr;
    TCheckBox* CheckBoxEffectRightSide = nullptr;
    TCheckBox* CheckBoxEffectLeftSide = nullptr;
    TButton* ButtonOk = nullptr;
    TButton* ButtonCancel = nullptr;
    TrsPropSaver* rsPropSaver = nullptr;
};

extern TSpliceForm* SpliceForm;
