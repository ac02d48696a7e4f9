#pragma once
// TCombineImagesForm: the combine images dialog (global CombineImagesForm, created once at
// start-up). Execute loads a dropped image file into the main form's scratch view ivec and
// asks on which side of the edited image it goes, which of the two is scaled so that the
// joined edges match (or neither, the smaller one centred), and with what gap and
// background; DoCombine then joins it to the edited image, the objects following. The layout
// itself is CombineLayout.h. Failures are told in a message box. GUI thread only.

#include "editor/CombineLayout.h"
#include "platform/ui/Form.h"

class TButton;
class TCheckBox;
class TColorPickCombo;
class TGroupBox;
class TLabel;
class TRadioButton;
class TacCheckGroupBox;
class TacNumberEdit;
class TrsPropSaver;

class TCombineImagesForm : public TForm {
    PICTAVO_CLASS(TCombineImagesForm)
public:
    explicit TCombineImagesForm(TComponent* AOwner);
    // Loads file and asks how to combine it; true when confirmed with OK.
    bool Execute(const AnsiString& file);
    // The dropped image into ivec, the sizes read and the texts updated; false (after the
    // message) when the file or either image is unusable.
    bool LoadDroppedImage(const AnsiString& file);
    // Combines as confirmed; true when the image changed.
    bool DoCombine();
    // The layout from the two sizes and the controls.
    void ComputeLayout();
    // The layout, the explanation, the resize buttons and the sizes shown.
    void UpdateInfo();
    void CombineOptionChange(TObject* Sender);

    TCombineSide Side() const;
    TCombineResize ResizeChoice() const;
    const TCombineLayout& Layout() const { return layout_; }

    TGroupBox* GroupBoxPlacement = nullptr;
    TRadioButton* RadioButtonPositionAbove = nullptr;
    TRadioButton* RadioButtonPositionLeft = nullptr;
    TRadioButton* RadioButtonPositionRight = nullptr;
    TRadioButton* RadioButtonPositionBelow = nullptr;
    TGroupBox* GroupBoxResizing = nullptr;
    TLabel* LabelResizeInfo = nullptr;
    TRadioButton* RadioButtonResizeCurrent = nullptr;
    TRadioButton* RadioButtonResizeDropped = nullptr;
    TRadioButton* RadioButtonResizeCenter = nullptr;
    TacCheckGroupBox* CheckGroupBoxAddGap = nullptr;
    TacNumberEdit* acNumberEditGapSize = nullptr;
    TGroupBox* GroupBoxBackground = nullptr;
    TCheckBox* CheckBoxUseTransparentBackground = nullptr;
    TColorPickCombo* ColorPickCombo_GapColor = nullptr;
    TLabel* LabelResizeFinalSizeInfo = nullptr;
    TButton* ButtonOk = nullptr;
    TButton* ButtonCancel = nullptr;
    TrsPropSaver* rsPropSaver1 = nullptr;

private:
    int droppedWidth_ = 0, droppedHeight_ = 0;
    int currentWidth_ = 0, currentHeight_ = 0;
    TCombineLayout layout_;
};

extern TCombineImagesForm* CombineImagesForm;
