// Copies from the editor to the clipboard: the selected objects in the object layer's own
// format, else the selected region, else the whole image. Images go out as a save would
// render them (objects and paint drawn) with the editor's alpha, flattened onto the save
// colour only in the formats without alpha, and a region keeps its selection mask as
// transparency. On X11 the
// clipboard holds the image only while the program runs, unless a clipboard manager takes
// it over at exit.
#include "app/MainForm.h"

#include "app/OptionsForm.h"
#include "platform/imaging/IELayer.h"
#include "platform/imaging/ImageEnProc.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/TBCustomItem.h"
#include "util/ui/RtColorPicker.h"
#include "vector/TImageEnVideoView.h"

namespace {

// The Ctrl+C option's item that copies the full screenshot whatever is selected.
constexpr int kCtrlCFullScreenshot = 0;

bool ObjectsSelected(const TMainForm* form) { return form->IsObjectMode() && form->ImageEnWin->SelObjectsCount() > 0; }

// The editor's picture in the work view, as saving renders it, in its own colours with the
// editor's alpha. A picture with alpha also gets `flat`, the render flattened onto the save
// colour, for the clipboard formats without alpha; one without is flattened itself.
TImageEnVect* RenderForCopy(TMainForm* form, TIEBitmap& flat) {
    const TColor background = OptionsForm->ColorBackgroundSave->ActiveColor();
    // The render also takes the editor's resolution and save parameters along.
    TImageEnVect* work = form->RenderFlattenedView(background, false, false, false);
    const TIEBitmap* alpha = form->ImageEnWin->Layers(0)->Bitmap()->AlphaChannelOrNull();
    TIEBitmap own;
    // Flattened and then given the alpha, the colours would be blended twice where the
    // clipboard keeps the alpha.
    if (alpha) own.Assign(work->IEBitmap());
    form->FlattenOntoBackground(work, true);
    TIEBitmap* image = work->IEBitmap();
    if (!alpha) {
        image->RemoveAlphaChannel();
        return work;
    }
    flat.Assign(image);
    flat.RemoveAlphaChannel();
    image->Assign(&own);
    image->AlphaChannel()->Assign(alpha);
    image->AlphaChannel()->SyncFull();
    return work;
}

// The work view holds a full copy of the image: its memory goes back however the copy ends
// (a picture whose copy for the clipboard cannot be had raises, and the clipboard keeps what
// it held).
class TReleaseWork {
public:
    explicit TReleaseWork(TImageEnVect* work) : work_(work) {}
    ~TReleaseWork() {
        work_->DeSelect();
        work_->IEBitmap()->FreeImage();
    }
    TReleaseWork(const TReleaseWork&) = delete;
    TReleaseWork& operator=(const TReleaseWork&) = delete;

private:
    TImageEnVect* work_;
};

}  // namespace

void TMainForm::CopyToClipboard() {
    if (ObjectsSelected(this))
        CopySelectedObjectsToClipboard();
    else if (ImageEnWin->Selected())
        CopySelectedRegionToClipboard();
    else
        CopyEntireImageToClipboard();
}

void TMainForm::CopySelectedObjectsToClipboard() {
    ImageEnWin->ObjCopyToClipboard();
    SetStatusText("Copied object(s) to clipboard.", 0);
}

void TMainForm::CopySelectedRegionToClipboard() {
    TIEBitmap flat;
    const TReleaseWork release(ImageEnVectVect);  // the view every render for a copy fills
    TImageEnVect* work = RenderForCopy(this, flat);
    work->SetSelectionBase(iesbBitmap);
    CopySelectionToView(ImageEnWin, work);
    // With alpha: outside the mask the copy is transparent.
    work->Proc()->SelCopyToClip(true, flat.IsEmpty() ? nullptr : &flat);
    SetStatusText("Copied selected image region clipboard.", 0);
}

void TMainForm::CopyEntireImageToClipboard() {
    TIEBitmap flat;
    const TReleaseWork release(ImageEnVectVect);  // the view every render for a copy fills
    TImageEnVect* work = RenderForCopy(this, flat);
    work->Proc()->CopyToClipboard(true, flat.IsEmpty() ? nullptr : &flat);
    SetStatusText("Copied entire image to clipboard.", 0);
}

bool TMainForm::CopyViewToClipboard(TImageEnView* view) { return view->Proc()->CopyToClipboard(true); }

void TMainForm::CopyByCtrlCOption() {
    if (OptionsForm->RadioGroupCtrlC->ItemIndex() == kCtrlCFullScreenshot)
        CopyEntireImageToClipboard();
    else
        CopyToClipboard();
}

bool TMainForm::HandleCtrlC(Word& Key, TShiftState Shift, bool onlyWhenFull) {
    if (Key != 'C' || !Shift.Contains(ssCtrl)) return false;
    if (onlyWhenFull && OptionsForm->RadioGroupCtrlC->ItemIndex() != kCtrlCFullScreenshot) return false;
    CopyByCtrlCOption();
    return true;
}

void TMainForm::UpdateCopyMenuItem() {
    AnsiString caption;
    if (ObjectsSelected(this))
        caption = "Copy currently &selected *object(s)* to clipboard for pasting";
    else if (ImageEnWin->Selected())
        caption = "Copy currently &selected *region* to clipboard (as bitmap)";
    for (const char* name : {"CopyItemToClipboardItem", "TBItemToolButtonCopyItem"})
        if (auto* item = dynamic_cast<TTBCustomItem*>(FindComponent(name))) {
            item->SetCaption(caption);
            item->SetVisible(!caption.IsEmpty());
        }
}

void TMainForm::CopySelectionToView(TImageEnView* source, TImageEnView* target) {
    target->Select(source->SelX1(), source->SelY1(), source->SelX2() + 1, source->SelY2() + 1, iespReplace);
    target->SelectionMask()->Assign(source->SelectionMask());
}
