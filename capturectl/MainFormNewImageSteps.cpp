// The automatic steps of the new-image pipeline, between placing the image and saving it:
// where the captured window lies, the window's shape, the outside effects, the post-capture
// dialog, the view and the main window, name and comment, the scanner steps, border,
// shadow, watermark, zoom, caption and the re-selection.
#include "capturectl/NewImageRun.h"

#include "app/OptionsForm.h"
#include "capture/ZIDCapture.h"
#include "capturectl/CaptureModes.h"
#include "capturectl/PostCapture2Form.h"
#include "util/ui/SsButtonEd.h"
#include "platform/imaging/ImageEnView.h"
#include "platform/ui/AcLabeledComboBox.h"
#include "platform/ui/AcNumberEdit.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Edit.h"
#include "util/ui/RtColorPicker.h"
#include "vector/TImageEnVideoView.h"

namespace {

void ReplaceAll(std::string& text, const std::string& what, const std::string& with) {
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
}

// The main form's own fit switch; checked until the zoom bar has one.
bool MainAutoFitChecked(TMainForm* form) {
    auto* box = dynamic_cast<TCheckBox*>(form->FindComponent("AutoFitCheckBox"));
    return !box || box->Checked();
}

}  // namespace

AnsiString newimage::ComposeCaptionText(const AnsiString& comment, bool templateWanted,
                                        const AnsiString& captionTemplate,
                                        const std::function<AnsiString(const AnsiString&)>& expand) {
    if (!templateWanted || comment.IsEmpty()) return comment;
    if (captionTemplate.Pos("%filememo%") > 0) return captionTemplate;
    std::string t = expand(captionTemplate).str();
    ReplaceAll(t, "\r\n", "\n");
    ReplaceAll(t, "\\n", "\n");
    ReplaceAll(t, "\n\n", "\n");
    const AnsiString trimmed = AnsiString(t).Trim();
    return trimmed.IsEmpty() ? comment : comment + "\n" + trimmed;
}

bool TMainForm::NewImageAutomaticSteps(TNewImageRun& run) {
    TOptionsForm* o = OptionsForm;
    TASGScreenCapture* c = ZIDScreenCapture;

    // Step 15: where the component's capture lies.
    if (run.fromcomponent) {
        CapturedRegion = {c->ObjectRLeft(), c->ObjectRTop(), c->ObjectRWidth(), c->ObjectRHeight()};
        if (CanRememberRegionForMode(ComponentCaptureMode))
            SetLastRegion(CapturedRegion.X, CapturedRegion.Y, CapturedRegion.Width, CapturedRegion.Height);
        if (c->ObjectHwnd()) run.hforeewin = c->ObjectHwnd();
        ActiveRegion[0] = c->ObjectLeft();
        ActiveRegion[1] = c->ObjectTop();
        ActiveRegion[2] = c->ObjectLeft() + c->ObjectWidth();
        ActiveRegion[3] = c->ObjectTop() + c->ObjectHeight();
        run.shapeapplied = PostCapWindowSelectCrop();
        run.wholewindow = IsWindowShapeCapture();
    }

    // Steps 16 and 17: the scanned object against the bed, the window in the image.
    if (run.fromscanner && o->CheckBoxSelectForeground->Checked())
        SelectAutoCropRect(o->acNumberEditScanBedColorTolerance->Value(), o->ColorPickComboScanBed->ActiveColor());
    if (run.fromcomponent && !run.shapeapplied)
        FixupActiveWindowSelectionAfterCapture(CapturedRegion.X, CapturedRegion.Y, CapturedRegion.Width,
                                               CapturedRegion.Height, c->ObjectHwnd(),
                                               LastCaptureMode == capmode::activewindow ||
                                                   LastCaptureMode == capmode::object);

    // Step 18: the effects outside the active window; a window capture is all window.
    const bool blur = o->CapBlurCheckBox->Checked(), grey = o->CapGreyCheckBox->Checked(),
               dim = o->CapDimCheckBox->Checked();
    if (!run.wholewindow && (blur || grey || dim)) {
        if (!run.shapeapplied) PostCapSelectActiveWinRegion(true, false);
        if (HasActiveRegion() && ImageEnWin->Selected())
            EnhanceSelection(blur, grey, dim, false, false, false, false, false, false, 0);
    }

    // Step 19: the post-capture dialog.
    if (run.showindex == 2) {
        run.saveimage = true;
        PostCapture2Form->ImageEnView->SetZoomFilter(ResampleFilterFromIndex(o->acLabeledComboBoxFilter->ItemIndex()));
        PostCapture2Form->ImageEnView->IEBitmap()->Share(ImageEnWin->IEBitmap());
        PostCapture2Form->ImageEnView->Update();
        PostCapture2Form->CheckBoxAutoFitClick(this);
        // An earlier run's dialog now shows this image; that run goes on when it closes.
        if (PostCapture2Form->Visible()) return false;
        HandlePostCaptureChoice(run.saveimage, run.restoreapp, run.popcopypath, run.popcopyfile, run.popthumbnail,
                                run.popupload, run.DpiX, run.DpiY, run.popcopiedimage);
        run.popcomment = PostCapture2Form->ssButtonEditImageComment->Text();
        run.popfilename = PostCapture2Form->EditCustomFilename->Text();
        ReplaceTemplateField(run.popcomment, "\\n", "\n", false);
        if (!run.restoreapp) run.stayhidden = true;
        if (!run.saveimage) NewCaptureDiscarded = true;
    }
    const bool kept = !NewCaptureDiscarded;

    // Step 20: the view and the main window.
    if (MainAutoFitChecked(this)) ViewtoFitItemClick(this);
    SetupCloseupView();
    if (IsMainWindowHidden() && !IsCaptureHelperFormVisible()) {
        if (run.restoreapp)
            RestoreMainWindow(run.restoreapp);
        else
            StayMinimizedAfterOtherFormShown();
    }

    // Steps 21 and 22: no file yet; the comment and the name to save under.
    ClearCurrentFileInfo();
    if (!IsMainWindowHidden() && NameEdit && NameEdit->Visible()) NameEdit->SetFocus();
    ApplyDefaultCommentToMemo(run.popcomment);
    SetNameEditText(BuildDefaultFilenameUnlessOverride(run.popfilename));

    // Step 23: the scanner's own steps.
    if (run.fromscanner && kept) {
        if (o->CheckBoxScanAutoInvertColors->Checked()) TBItemInvertColorsClick(this);
        if (o->CheckBoxScanAutoDeskew->Checked() && !o->CheckBoxAutoLaunchRotationDialog->Checked()) AutoDeskew();
        if (o->CheckBoxAutoCropAfterScan->Checked()) TBItemAutoCropClick(this);
        if (o->CheckBoxScanAutoContrast->Checked()) EnhanceScannedImage();
    }

    // Steps 24 and 25: border, shadow, watermark.
    const bool border = o->AutoDropShadowCheckBox->Checked(), shadow = o->DropShadowCheckBox->Checked();
    if (border && kept) AddBorderByType(o->ComboBoxBorderType->ItemIndex());
    if (shadow && kept) AddShadowItemClick(this);
    if (o->CheckBoxAutoWatermark->Checked() && kept) {
        const AnsiString name = o->EditAutoWatermarkFile->Text();
        if (!name.IsEmpty()) {
            AnsiString file = name;
            const AnsiString clipartDir = o->UserClipartDirEdit->Text();
            if (!newimage::FileExists(file) && !clipartDir.IsEmpty()) file = clipartDir + "/" + name;
            if (!newimage::FileExists(file)) file = ConfigFolder + "MyClipart/" + name;
            if (newimage::FileExists(file)) ApplyWatermark(file);
        }
    }

    // Steps 26 and 27: zoom and caption.
    if (o->AutoZoomCheckBox->Checked() && kept && ImageEnWin->Selected()) ZoomtoSelectionItemClick(this);
    const bool captionWanted = o->CheckBoxAutoAddCaptionAfterCapture->Checked();
    if ((captionWanted || (o->CheckBoxAddCaptionForCustomComments->Checked() && !run.popcomment.IsEmpty())) && kept) {
        const AnsiString text = newimage::ComposeCaptionText(
            run.popcomment, captionWanted, o->EditImageCaption->Text(),
            [this](const AnsiString& t) { return ExpandFilenameTemplate(t, false); });
        AddAutoCaption(ImageEnWin, false, text);
    }

    // Step 28: the selection again, the whole image when it grew.
    if ((!run.wholewindow || shadow || border) && kept) {
        if (border || shadow)
            ResetSelection(o->AutoSelectCheckBox->Checked(), true);
        else
            PostCapSelectActiveWinRegion(o->AutoSelectCheckBox->Checked(), o->CheckBoxDontAutoSelectIfFullSize->Checked());
        UpdateSelectionInfo(true);
    }

    // Step 29.
    if (kept) {
        SetStatusText("Captured new image (not yet saved).", 0);
        SetStatusText("", 1);
    }
    return true;
}
