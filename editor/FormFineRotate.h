#pragma once
// TFormFineRotate: the fine rotation dialog "Rotate and Align Preview" (global FormFineRotate,
// created once at start-up). Execute shows it modally over the main form: while it is open
// the main form's scratch view ImageEnView_Temp2 stands in the editor view's place and shows
// a reduced copy of the image (at most 80 % of the view), turned by the angle at preview
// quality; OK turns the full image once at best quality. Angles are degrees, positive
// anticlockwise. GUI thread only.

#include "platform/ui/Form.h"

#include <memory>

class TButton;
class TIEBitmap;
class TImageEnView;
class TLabel;
class TacEdit;
class TacLabeledComboBox;

class TFormFineRotate : public TForm {
    PICTAVO_CLASS(TFormFineRotate)
public:
    explicit TFormFineRotate(TComponent* AOwner);
    ~TFormFineRotate() override;

    TModalResult Execute();
    // What Execute does before the dialog shows: the preview in the editor's place, the angle
    // 0, the detection when asked for on opening. Errors leave the preview as far as it got.
    void OpenPreview();

    // The edit's angle, a comma read as a decimal point; 0 when it is no number.
    double GetAngle();
    // Writes the angle in the number format of the locale and redraws the preview.
    void SetAngle(double angle);
    void SetupPreview();
    void ApplyZoom();
    void UpdatePreview(bool bestQuality);
    void TearDownPreview();
    // The editor's image turned by the angle at best quality, under the hourglass.
    void RotateOriginal();

    void ButtonRotateLeftBigClick(TObject* Sender);
    void ButtonRotateLeftClick(TObject* Sender);
    void ButtonRotateRightClick(TObject* Sender);
    void ButtonRotateRightBigClick(TObject* Sender);
    void acEditAngleChange(TObject* Sender);
    void acEditAngleEnter(TObject* Sender);
    void acEditAngleKeyPress(TObject* Sender, char& Key);
    void ButoonZoomOutClick(TObject* Sender);
    void ButoonZoomInClick(TObject* Sender);
    void ButtonAutoSkewClick(TObject* Sender);
    void ButtonHqPreviewClick(TObject* Sender);
    void acLabeledComboBoxPreviewModeChange(TObject* Sender);
    void ButtonOkClick(TObject* Sender);
    void ButtonCancelClick(TObject* Sender);
    void FormClose(TObject* Sender, TCloseAction& Action);

    TLabel* LabelRotate = nullptr;
    TButton* ButtonRotateLeftBig = nullptr;   // "<<"
    TButton* ButtonRotateLeft = nullptr;      // "<"
    TButton* ButtonRotateRight = nullptr;     // ">"
    TButton* ButtonRotateRightBig = nullptr;  // ">>"
    TLabel* LabelAngle = nullptr;
    TacEdit* acEditAngle = nullptr;
    TLabel* LabelZoom = nullptr;
    TButton* ButoonZoomOut = nullptr;  // "-"
    TButton* ButoonZoomIn = nullptr;   // "+"
    TButton* ButtonAutoSkew = nullptr;
    TButton* ButtonHqPreview = nullptr;
    TacLabeledComboBox* acLabeledComboBoxPreviewMode = nullptr;  // hidden; index 0 stays in force
    TLabel* Label3 = nullptr;
    TButton* ButtonOk = nullptr;
    TButton* ButtonCancel = nullptr;

    // Set by the scanner's flow to run "Autodetect Skew" once when the dialog opens.
    bool AutoSkewOnOpen = false;
    int Zoom = 125;  // percent, of the preview

private:
    TImageEnView* Scratch() const;
    // Writes the edit without the redraw its change would start.
    void WriteAngle(double angle);
    void StepAngle(double degrees);

    std::unique_ptr<TIEBitmap> previewSource_;
    bool previewSetUp_ = false;
    bool writingAngle_ = false;
    TWinControl* scratchParent_ = nullptr;  // where the scratch view was before it stood in
};

extern TFormFineRotate* FormFineRotate;
