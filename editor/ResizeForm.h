#pragma once
// TResizeForm: the resize dialog (global ResizeForm, created once at start-up). It resamples
// the edited image to a new width and height, or expands its canvas by an amount at each
// edge; the objects, the active region and the paint layer follow. The size edits are linked:
// the percentages follow the pixel sizes and, with "Preserve Ratio", the other dimension
// follows the one typed last; a preset, the quick border or an edge amount sets the sizes in
// turn. Every conversion truncates toward zero. "&Preview" shows the result in the main
// form's scratch view in the editor's place until the dialog closes. ApplyResize also serves
// without the dialog (the canvas growth around the objects). GUI thread only.

#include "platform/ui/Form.h"

class TButton;
class TCheckBox;
class TColorPickCombo;
class TComboBox;
class TGroupBox;
class TImageEnView;
class TLabel;
class TacCheckGroupBox;
class TacLabeledComboBox;
class TacNumberEdit;
class TrsPropSaver;

class TResizeForm : public TForm {
    PICTAVO_CLASS(TResizeForm)
public:
    explicit TResizeForm(TComponent* AOwner);
    // Presets the dialog with the image size (100 %) and shows it; the dialog applies its result.
    void Execute(int imageWidth, int imageHeight);
    // Applies the dialog's settings to the view without showing it, the objects following
    // when adjustObjects; true when the image changed. A final size below 1 pixel is refused
    // with a beep, one above the largest image with a box that names it and the limit, before
    // anything changes.
    bool ApplyResize(TImageEnView* view, bool adjustObjects);
    // Hides the preview (when shown) and shows the editor again.
    void HidePreview();

    void acNumberEdit_xChange(TObject* Sender);
    void acNumberEdit_yChange(TObject* Sender);
    void acNumberEdit_XPercChange(TObject* Sender);
    void acNumberEdit_YPercChange(TObject* Sender);
    void acNumberEdit_xKeyPress(TObject* Sender, char& Key);
    void acNumberEdit_yKeyPress(TObject* Sender, char& Key);
    void acNumberEdit_XPercKeyPress(TObject* Sender, char& Key);
    void acNumberEdit_YPercKeyPress(TObject* Sender, char& Key);
    // Keys that type nothing (the arrows step the value) mark the dimension as well.
    void acNumberEdit_xKeyDown(TObject* Sender, Word& Key, TShiftState Shift);
    void acNumberEdit_yKeyDown(TObject* Sender, Word& Key, TShiftState Shift);
    void CheckBoxPreserveRatioClick(TObject* Sender);
    void ComboBoxPresetSizesChange(TObject* Sender);
    void acNumberEditQuickBorderChange(TObject* Sender);
    void NumberEdit_BorderPlusChange(TObject* Sender);
    void acCheckGroupBox_ResizeCheckBoxClick(TObject* Sender);
    void ButtonApplyClick(TObject* Sender);
    void ButtonOkClick(TObject* Sender);
    void ButtonCancelClick(TObject* Sender);
    void FormClose(TObject* Sender, TCloseAction& Action);

    TComboBox* ComboBoxPresetSizes = nullptr;
    TGroupBox* GroupBoxNewSize = nullptr;
    TacNumberEdit* acNumberEdit_x = nullptr;
    TacNumberEdit* acNumberEdit_y = nullptr;
    TacNumberEdit* acNumberEdit_XPerc = nullptr;
    TacNumberEdit* acNumberEdit_YPerc = nullptr;
    TCheckBox* CheckBoxPreserveRatio = nullptr;
    TGroupBox* GroupBoxQuickBorder = nullptr;
    TacNumberEdit* acNumberEditQuickBorder = nullptr;
    // The added space is fully transparent instead of opaque (default off).
    TCheckBox* CheckBoxUseTransparentBackground = nullptr;
    // The colour of added canvas (white).
    TColorPickCombo* ColorPickCombo_ResizeColor = nullptr;
    // The resampling filter: item i is the filter of ordinal i (5 "Lanczos3").
    TacLabeledComboBox* acLabeledComboBoxFilter = nullptr;
    // Checked: the canvas grows by the amounts at each edge instead of being resampled.
    TacCheckGroupBox* acCheckGroupBox_Resize = nullptr;
    TacNumberEdit* NumberEdit_BorderPlusLeft = nullptr;
    TacNumberEdit* NumberEdit_BorderPlusRight = nullptr;
    TacNumberEdit* NumberEdit_BorderPlusTop = nullptr;
    TacNumberEdit* NumberEdit_BorderPlusBottom = nullptr;
    TButton* ButtonApply = nullptr;
    TButton* ButtonOk = nullptr;
    TButton* ButtonCancel = nullptr;
    TrsPropSaver* rsPropSaver1 = nullptr;

private:
    // The edits of one dimension, its guards and starting sizes (the other's second).
    struct TSizeAxis {
        TacNumberEdit* size;
        TacNumberEdit* percent;
        TacNumberEdit* other;
        bool& inSize;
        bool& inPercent;
        bool& inOther;
        int start, otherStart;
    };
    TSizeAxis Axis(bool height);
    void SizeChanged(bool height);
    void PercentChanged(bool height);
    void SizeTyped();
    void EdgeAmountChanged();
    void MarkTyped(bool height);
    void ExpandCanvas(TImageEnView* view, bool adjustObjects);
    // Whether the view's image may take the dialog's size; says why not (see ApplyResize).
    bool SizeAllowed(TImageEnView* view);

    int startWidth_ = 0, startHeight_ = 0;
    bool heightTypedLast_ = false;
    bool initialised_ = false;
    bool inWidth_ = false, inHeight_ = false, inWidthPercent_ = false, inHeightPercent_ = false;
    bool inEdge_ = false, inPreset_ = false;
    bool previewShown_ = false;
};

extern TResizeForm* ResizeForm;
