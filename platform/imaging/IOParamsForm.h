#pragma once
// The parameter page of one file format, which the save dialog's "Advanced..." button opens
// (TImageEnIO::DoPreviews): the settings of TIOParams that the format's writer takes, beside
// a preview of the image as it would be written with them and the size of that file.
//
// Settings per format: JPEG quality; PNG compression level; TIFF compression (none, LZW,
// ZIP, JPEG with its quality); GIF version and comment; BMP header (Windows or OS/2); TGA
// compression; the portable formats' comment; the JPEG 2000 rate (JP2, J2K); PDF paper size
// and compression (with the JPEG quality). PCX and DCX have none of their own. A full page
// adds the secondary settings (the JPEG quality of TIFF and PDF, the GIF comment) and the
// resolution every format stores; a simplified page shows the main ones alone.
//
// With "Lock preview" checked the preview follows every change (encoded off the main
// thread); unchecked it changes on "Preview" only. OK writes the settings into the
// parameters; a choice the page cannot show (a TIFF packed with PackBits, a custom paper
// size) stays as it was unless the user picks another.

#include "platform/imaging/IEEncodePreview.h"
#include "platform/imaging/IOParams.h"
#include "platform/ui/Form.h"

#include <memory>
#include <vector>

class TButton;
class TIEBitmap;
class TCheckBox;
class TImageEnView;
class TLabel;

// "JPEG", "PNG", "TIFF", ... as the pages and the save dialog name the formats.
AnsiString IEFileTypeCaption(TIOFileType type);

class TIOParamsForm : public TForm {
    PICTAVO_CLASS(TIOParamsForm)
public:
    explicit TIOParamsForm(TComponent* AOwner);
    ~TIOParamsForm() override;

    // Builds the page of type with params' values and starts the preview of image.
    void Prepare(const TIEBitmap* image, const TIOParams& params, TIOFileType type, bool simplified,
                 bool lockPreview);
    // The page's settings written into params (the others left alone).
    void ApplyTo(TIOParams& params) const;
    // The control of the setting with this caption; null when the page shows none.
    TControl* Setting(const AnsiString& caption) const;
    // Encodes with the page's settings now, locked or not.
    void UpdatePreview();
    bool PreviewBusy() const { return encoder_ && encoder_->Busy(); }
    // What the preview shows (the encoded size, the image read back).
    const TIEEncodeResult& PreviewResult() const { return result_; }

    TImageEnView* PreviewView = nullptr;
    TLabel* SizeLabel = nullptr;
    TCheckBox* LockPreviewCheck = nullptr;
    TButton* PreviewButton = nullptr;
    TButton* OkButton = nullptr;
    TButton* CancelButton = nullptr;

private:
    struct Row;
    void Layout(TObject* Sender);
    void SettingChanged(TObject* Sender);
    void PreviewClick(TObject* Sender);
    void ShowResult(const TIEEncodeResult& result);
    void UpdateEnabled();

    TIOFileType type_ = ioUnknown;
    const TIEBitmap* image_ = nullptr;
    TIOParams base_;
    std::vector<std::unique_ptr<Row>> rows_;
    std::unique_ptr<TIEEncodePreview> encoder_;
    TIEEncodeResult result_;
    bool preparing_ = false;
};
