#pragma once
// TThumbnailerForm: the thumbnail maker's dialog (global ThumbnailerForm, created once at
// start-up). Execute presets it with the image's size (the reference of percentage presets)
// and shows it; the thumbnail command then reads its controls. Choosing a preset fills the two
// maximum sizes; typing a size of one's own clears the preset. Its saver keeps every setting.
// GUI thread only.

#include "platform/ui/Form.h"

class TButton;
class TComboBox;
class TacCheckBox;
class TacEdit;
class TacLabeledComboBox;
class TacNumberEdit;
class TrsPropSaver;

class TThumbnailerForm : public TForm {
    PICTAVO_CLASS(TThumbnailerForm)
public:
    explicit TThumbnailerForm(TComponent* AOwner);
    // Keeps the image's size, clears the preset and shows the dialog modally: true on OK.
    bool Execute(int imageWidth, int imageHeight);

    void ComboBoxPresetsChange(TObject* Sender);
    // A size, the stretch, the shadow size or the border width changed.
    void SizeEditChange(TObject* Sender);

    // The favourite sizes ("160x120", "50%"), filled by the main window.
    TComboBox* ComboBoxPresets = nullptr;
    TacNumberEdit* acNumberEditMaxWidth = nullptr;  // 0: no limit
    TacNumberEdit* acNumberEditMaxHeight = nullptr;
    TacCheckBox* acCheckBoxPreserveAspect = nullptr;
    TacCheckBox* acCheckBoxEnlargeSmaller = nullptr;
    TacNumberEdit* acNumberEditStretchUpTo = nullptr;
    TacCheckBox* acCheckBoxKeepBounds = nullptr;
    TComboBox* ComboBoxBorder = nullptr;
    TacNumberEdit* acNumberEditBorderWidth = nullptr;
    TacNumberEdit* acNumberEditShadowSize = nullptr;
    TComboBox* ComboBoxShadowPos = nullptr;
    // Item i is the resampling filter of ordinal i.
    TacLabeledComboBox* acLabeledComboBoxFilter = nullptr;
    TacEdit* acEditFileSuffix = nullptr;
    TacCheckBox* acCheckBoxViewThumb = nullptr;
    // "Do Nothing", "Copy path to clipboard", "Thumb. image to clipboard".
    TComboBox* ComboBoxPostThumbCopy = nullptr;
    TButton* ButtonOk = nullptr;
    TButton* ButtonCancel = nullptr;
    TrsPropSaver* rsPropSaver1 = nullptr;

private:
    int imageWidth_ = 0, imageHeight_ = 0;
    bool inPreset_ = false;
};

extern TThumbnailerForm* ThumbnailerForm;
