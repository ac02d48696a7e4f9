// Thumbnail creation: the open image or its selection, flattened and cropped, fitted into the
// thumbnail dialog's box, decorated with border and shadow, and written beside the source
// under a new numbered name. The source file itself is never touched: whatever happens, the
// editor ends with the written thumbnail or with the source as it was saved.
#include "app/MainForm.h"

#include "app/OptionsForm.h"
#include "app/SplitCommandLine.h"
#include "app/ThumbnailFitRules.h"
#include "editor/ThumbnailerForm.h"
#include "files/SaveCallers.h"
#include "platform/imaging/IEBitmap.h"
#include "platform/imaging/IELayer.h"
#include "platform/imaging/ImageEnProc.h"
#include "platform/ui/AcCheckBox.h"
#include "platform/ui/AcEdit.h"
#include "platform/ui/AcLabeledComboBox.h"
#include "platform/ui/AcNumberEdit.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/SpinEdit.h"
#include "vector/TImageEnVideoView.h"

namespace {

enum { kShadowNone = 0, kShadowInside = 1, kShadowOutside = 2, kShadowInsideAndOutside = 3 };
enum { kCopyNothing = 0, kCopyPath = 1, kCopyImage = 2 };

// The command borrows the main border width and hides the editor while it works; both come
// back however it ends.
class ThumbnailWorkScope {
public:
    explicit ThumbnailWorkScope(TMainForm* form)
        : form_(form), borderWidth_(OptionsForm->BorderWidthEdit->Value()), visible_(form->ImageEnWin->Visible()) {}
    ~ThumbnailWorkScope() {
        OptionsForm->BorderWidthEdit->SetValue(borderWidth_);
        form_->ImageEnWin->SetVisible(visible_);
    }
    ThumbnailWorkScope(const ThumbnailWorkScope&) = delete;
    ThumbnailWorkScope& operator=(const ThumbnailWorkScope&) = delete;

private:
    TMainForm* form_;
    int borderWidth_;
    bool visible_;
};

void AddThumbnailShadow(TImageEnVideoView* view) {
    const int size = ThumbnailerForm->acNumberEditShadowSize->Value();
    if (size < 1) return;
    const int offset = size == 1 ? 1 : size - 1;
    view->SetEnableAlphaChannel(true);
    view->Proc()->AddSoftShadow(size, offset, offset, true, clBlack, 100);
}

}  // namespace

void TMainForm::ItemSaveThumbClick(TObject*) {
    TIEBitmap* image = ImageEnWin->IEBitmap();
    if (ThumbnailerForm->Execute(image->Width(), image->Height())) MakeThumbnail();
}

void TMainForm::TBItem_SaveThumbnailClick(TObject*) { MakeThumbnail(); }

void TMainForm::MakeThumbnail() {
    if (!ConditionallySaveCurrentFile(savecallers::FinishOpenFile)) return;
    TThumbnailerForm* t = ThumbnailerForm;
    ThumbnailWorkScope scope(this);
    ImageEnWin->Hide();

    LeaveObjectMode();
    SelectWholeImageIfNone();
    FlattenObjects();
    CroptoSelectionItemClick(nullptr);
    ClearActiveRegion();
    DeselectAll();

    OptionsForm->BorderWidthEdit->SetValue(t->acNumberEditBorderWidth->Value());
    const double boxWidth = t->acNumberEditMaxWidth->Value(), boxHeight = t->acNumberEditMaxHeight->Value();
    const bool keepBounds = t->acCheckBoxKeepBounds->Checked();
    // Kept here rather than as a redo step: every undo step the fitting and the decoration
    // store would drop the redo list.
    TIEBitmap unfitted;
    if (keepBounds) unfitted.Assign(ImageEnWin->Layers(0)->Bitmap());
    FitImageToThumbnailBox(boxWidth, boxHeight);
    const int fittedWidth = ImageEnWin->ImageWidth(), fittedHeight = ImageEnWin->ImageHeight();
    DecorateThumbnail();
    if (keepBounds) {
        const int addedWidth = ImageEnWin->ImageWidth() - fittedWidth;
        const int addedHeight = ImageEnWin->ImageHeight() - fittedHeight;
        ImageEnWin->SetLayersCurrent(0);
        ImageEnWin->Layers(0)->Bitmap()->Assign(&unfitted);
        unfitted.FreeImage();
        ImageEnWin->ImageChange();
        FitImageToThumbnailBox(thumbrules::ReducedLimit(boxWidth, addedWidth),
                               thumbrules::ReducedLimit(boxHeight, addedHeight));
        DecorateThumbnail();
    }

    MergeAlphaWithBackground();
    SetDirty(false);
    ClearActiveRegion();
    LeaveObjectMode();
    DeselectAll();

    // The name: beside the source, the dialog's suffix and a number, never an existing file.
    AnsiString path;
    const AnsiString source = GetCurrentOrNewFileName();
    if (!source.IsEmpty()) {
        AnsiString folder, name, ext, arguments;
        SplitCommandLineExecutable(source, folder, name, ext, arguments);
        if (ext.IsEmpty()) ext = GetDefaultImageExtension("");
        AnsiString chosen;
        const AnsiString stem = BuildUniqueFilename(folder, CurrentFile, true, true, chosen,
                                                    t->acEditFileSuffix->Text(), true, "", name, ext);
        if (!stem.IsEmpty()) path = stem + "." + ext;
    }
    const bool show = t->acCheckBoxViewThumb->Checked() || CurrentFile.IsEmpty();

    bool written = false;
    if (path.IsEmpty())
        ShowMessageGuarded("ERROR Saving file: there is no free file name left for the thumbnail.");
    else
        written = SaveImageToFile(path, false, false, false, false, show);

    if (written) {
        // The browser opens a file only once it lists it, and never outside the folder it
        // shows: a thumbnail to be shown is opened now, so it is the current file at once.
        if (show) LoadAnImageFile(path, true);
        const int copy = t->ComboBoxPostThumbCopy->ItemIndex();
        if (copy == kCopyPath && !LastSavedFile.IsEmpty()) Clipboard()->SetAsText(LastSavedFile);
        if (copy == kCopyImage) CopyEntireImageToClipboard();
    } else {
        // The thumbnail is in the editor under the source's name: never leave it there.
        ClearPendingFileForBrowser();
    }
    if (!written || !show) DiscardChanges();
}

void TMainForm::FitImageToThumbnailBox(double maxWidth, double maxHeight) {
    TThumbnailerForm* t = ThumbnailerForm;
    thumbrules::TFitOptions options;
    options.PreserveAspect = t->acCheckBoxPreserveAspect->Checked();
    options.EnlargeSmaller = t->acCheckBoxEnlargeSmaller->Checked();
    options.StretchUpTo = t->acNumberEditStretchUpTo->Value();
    int width = 0, height = 0;
    if (!thumbrules::FitToBox(ImageEnWin->ImageWidth(), ImageEnWin->ImageHeight(), maxWidth, maxHeight, options,
                              width, height))
        return;
    ImageEnWin->SetLayersCurrent(0);
    ImageEnWin->Proc()->Resample(width, height, ResampleFilterFromIndex(t->acLabeledComboBoxFilter->ItemIndex()));
}

void TMainForm::DecorateThumbnail() {
    const int shadow = ThumbnailerForm->ComboBoxShadowPos->ItemIndex();
    if (shadow == kShadowInside || shadow == kShadowInsideAndOutside) AddThumbnailShadow(ImageEnWin);
    MergeAlphaWithBackground();
    AddBorderByType(ThumbnailerForm->ComboBoxBorder->ItemIndex());
    if (shadow == kShadowOutside || shadow == kShadowInsideAndOutside) AddThumbnailShadow(ImageEnWin);
}
