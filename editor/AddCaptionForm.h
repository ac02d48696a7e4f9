#pragma once
// TAddCaptionForm: the caption dialog (global AddCaptionForm, created once at start-up). The
// "Add caption" command shows it and adds a caption with its settings; its saver keeps them
// (and the window's placement) between runs. Its hidden FontPaintBox lends every caption,
// also the automatic ones, the canvas their lines are measured on. GUI thread only.

#include "platform/ui/Form.h"

class TButton;
class TCheckBox;
class TColorPickCombo;
class TCustomComboBox;
class TMemo;
class TPaintBox;
class TRadioGroup;
class TacNumberEdit;
class TrsPropSaver;
class TscFontComboBox;

class TAddCaptionForm : public TForm {
    PICTAVO_CLASS(TAddCaptionForm)
public:
    explicit TAddCaptionForm(TComponent* AOwner);

    TMemo* Memo1 = nullptr;        // the template fields, read-only
    TMemo* MemoCaption = nullptr;  // the caption text, lines joined by line feeds
    TRadioGroup* RadioGroupCaptionLocation = nullptr;  // 0 top, 1 bottom
    // 0 all around, 1 top and bottom, 2 only for the caption, 3 none.
    TRadioGroup* RadioGroupBorder = nullptr;
    TRadioGroup* RadioGroupCaptionAlign = nullptr;  // 0 left, 1 centre
    TacNumberEdit* acNumberEditCaptionHeight = nullptr;  // the font size
    TscFontComboBox* pvFontComboBoxAutoCaption = nullptr;
    TCheckBox* CheckBox_UseInner = nullptr;
    TColorPickCombo* CaptionColorPickCombo_Inner_Text = nullptr;
    TCheckBox* CheckBox_UseBorder = nullptr;
    TColorPickCombo* CaptionColorPickCombo_Border = nullptr;
    TColorPickCombo* CaptionColorPickCombo_Text = nullptr;
    TPaintBox* FontPaintBox = nullptr;  // hidden
    TButton* ButtonOk = nullptr;
    TButton* ButtonCancel = nullptr;
    TrsPropSaver* rsPropSaver1 = nullptr;
};

extern TAddCaptionForm* AddCaptionForm;

// Above 96 DPI the combo box's height and item height grow with the screen; at 96 DPI
// nothing changes.
void ScaleComboBoxForDPI(TCustomComboBox* combo);
