#pragma once
// The image layer's save dialog: the file dialog (TSaveDialog) with a side panel that shows
// the attached view's image as the chosen format would write it with the view's save
// parameters (encoded off the main thread after each change, with the size of the file),
// an "Advanced..." button that opens that format's parameter page for those parameters
// (TImageEnIO::DoPreviews), and a panel below the file list for the caller's own controls.
//
// The format is the one the typed name's extension names, else the chosen filter's, else
// DefaultFileType. At the start the first filter matching the file name's extension is
// chosen when the current one does not match it (a name without extension: the first filter
// of DefaultFileType). A filter whose description names "OS/2" writes BMP files with the OS/2
// header, another BMP filter with the Windows one.
//
// Each Execute raises OnCreateCustomControls (CustomControlsPanel exists from here), OnShow,
// OnClose, then OnDestroyCustomControls (the panel and what the caller put on it are freed
// right after); the panels live only within Execute.

#include "platform/core/Sets.h"
#include "platform/imaging/IEEncodePreview.h"
#include "platform/imaging/IOParams.h"
#include "platform/ui/SaveDialog.h"

#include <memory>

class TButton;
class TImageEnView;
class TLabel;
class TPanel;

enum TSaveDialogExOption { sdShowPreview, sdShowAdvanced };
PICTAVO_ENUM_INFO(TSaveDialogExOption, "sdShowPreview", "sdShowAdvanced")
using TSaveDialogExOptions = Set<TSaveDialogExOption, sdShowPreview, sdShowAdvanced>;
PICTAVO_SET_INFO(TSaveDialogExOptions)

class TSaveImageEnDialog : public TSaveDialog {
    PICTAVO_CLASS(TSaveImageEnDialog)
public:
    explicit TSaveImageEnDialog(TComponent* AOwner);
    ~TSaveImageEnDialog() override;

    TIOFileType DefaultFileType() const { return defaultFileType_; }
    void SetDefaultFileType(TIOFileType v) { defaultFileType_ = v; }
    // The view whose image is previewed and whose save parameters the pages edit; null
    // leaves the preview empty and "Advanced..." disabled.
    TImageEnView* AttachedImageEnView() const { return view_; }
    void SetAttachedImageEnView(TImageEnView* v);
    // The pixels of the picture the attached view's image is a reduced copy of, for the size
    // the preview estimates; 0 (as it starts) when the view holds the picture itself.
    void SetAttachedPicturePixels(int64_t pixels) { standsFor_ = pixels; }
    TSaveDialogExOptions ExOptions() const { return exOptions_; }
    void SetExOptions(TSaveDialogExOptions v) { exOptions_ = v; }

    bool Execute() override;

    // Within Execute only (null outside).
    TPanel* CustomControlsPanel() const { return customPanel_; }
    TPanel* PreviewPanel() const { return sidePanel_; }
    TImageEnView* PreviewView() const { return previewView_; }
    TLabel* PreviewSizeLabel() const { return sizeLabel_; }
    TButton* AdvancedButton() const { return advancedButton_; }
    // The format the preview and "Advanced..." use now; ioUnknown when none is known.
    TIOFileType CurrentFileType() const;
    bool PreviewBusy() const { return encoder_ && encoder_->Busy(); }
    const TIEEncodeResult& PreviewResult() const { return result_; }

    TNotifyEvent OnCreateCustomControls;
    TNotifyEvent OnDestroyCustomControls;

    TWinControl* SideArea() const override;
    TWinControl* CustomArea() const override;
    void DialogFileChanged(const AnsiString& path) override;
    void DialogFilterChanged(int index) override;
    void DialogNameTyped(const AnsiString& name) override;

protected:
    void Accepted() override;
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    void CreateAreas();
    void FreeAreas();
    void ChooseFilterForName();
    void AdvancedClick(TObject* Sender);
    void UpdatePreview();
    void ShowResult(const TIEEncodeResult& result);
    // The BMP header of filter index (from 1); -1 for a filter that is no BMP one.
    int BmpHeaderOfFilter(int index) const;
    void ApplyBmpHeaderOfFilter(int index);

    TIOFileType defaultFileType_ = ioJPEG;
    TImageEnView* view_ = nullptr;
    int64_t standsFor_ = 0;
    TSaveDialogExOptions exOptions_ = TSaveDialogExOptions{sdShowPreview, sdShowAdvanced};
    TPanel* customPanel_ = nullptr;
    TPanel* sidePanel_ = nullptr;
    TImageEnView* previewView_ = nullptr;
    TLabel* formatLabel_ = nullptr;
    TLabel* sizeLabel_ = nullptr;
    TButton* advancedButton_ = nullptr;
    std::unique_ptr<TIEEncodePreview> encoder_;
    TIEEncodeResult result_;
    AnsiString typed_;   // the name as typed while the dialog runs
    int filter_ = 1;     // the filter chosen while the dialog runs
};
