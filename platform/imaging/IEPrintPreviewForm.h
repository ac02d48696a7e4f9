#pragma once
// The print preview of TImageEnIO::DoPrintPreviewDialog: the page on the current printer
// with the image laid out by the parameters, which the controls beside it edit in place
// (margins, width and height in the chosen unit; the 3 x 3 position; the size mode; gamma).
// Width and height are edited for "Specified size"; in the other modes they show the size the
// mode gives the picture on the page.
// "Print" prints on the chosen printer and closes the dialog; "Close" keeps the edits.

#include "platform/ui/Form.h"

#include <exception>
#include <memory>
#include <vector>

class TButton;
class TComboBox;
class TFloatSpinEdit;
class TImageEnIO;
class TLabel;
class TRadioGroup;

class TIEPrintPreviewForm : public TForm {
    PICTAVO_CLASS(TIEPrintPreviewForm)
public:
    explicit TIEPrintPreviewForm(TComponent* AOwner);
    ~TIEPrintPreviewForm() override;

    // Shows io's parameters; title names the printed document.
    void Prepare(TImageEnIO* io, const AnsiString& title);
    // Redraws the page with the parameters now.
    void UpdatePreview();
    // Why "Print" failed, to raise after the dialog closed; null when it did not.
    std::exception_ptr PrintError() const { return printError_; }

    TComboBox* PrinterCombo = nullptr;
    TComboBox* UnitsCombo = nullptr;
    TFloatSpinEdit* MarginLeftEdit = nullptr;
    TFloatSpinEdit* MarginTopEdit = nullptr;
    TFloatSpinEdit* MarginRightEdit = nullptr;
    TFloatSpinEdit* MarginBottomEdit = nullptr;
    TRadioGroup* PositionGroup = nullptr;
    TComboBox* SizeCombo = nullptr;
    TFloatSpinEdit* WidthEdit = nullptr;
    TFloatSpinEdit* HeightEdit = nullptr;
    TFloatSpinEdit* GammaEdit = nullptr;
    TButton* PrintButton = nullptr;
    TButton* CloseButton = nullptr;

private:
    void ShowValues();
    // Width and height show the size the page shows: the one given for "Specified size", else
    // the one the mode gave the picture when the page was last drawn.
    void ShowSize();
    void SettingChanged(TObject* Sender);
    void UnitsChanged(TObject* Sender);
    void PrintClick(TObject* Sender);
    void Layout(TObject* Sender);
    double Factor() const;

    TImageEnIO* io_ = nullptr;
    AnsiString title_;
    bool showing_ = false;
    double drawnWidth_ = 0, drawnHeight_ = 0;  // inches, as last drawn on the page
    std::exception_ptr printError_;
    std::vector<TLabel*> captions_;
    struct Page;
    std::unique_ptr<Page> page_;
};
