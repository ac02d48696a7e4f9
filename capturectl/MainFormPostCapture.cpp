// The post-capture dialog's choices: the keywords the dialog answers, what each does to the
// pipeline's run flags, and the actions that leave the dialog open (a saved copy, print, the
// image to the clipboard, the options, help and forum). Also the tray's "After capture show.."
// items, which set the after-capture choice.
#include "app/MainForm.h"

#include "app/OptionsForm.h"
#include "capturectl/CaptureSound.h"
#include "capturectl/PostCapture2Form.h"
#include "platform/core/Exceptions.h"
#include "platform/imaging/IEBitmap.h"
#include "platform/imaging/ImageEnIO.h"
#include "platform/imaging/ImageEnView.h"
#include "platform/system/WavPlayer.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/Edit.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/TabSheet.h"
#include "util/ui/SsButtonEd.h"
#include "util/ui/VtOptionsTreeUnit.h"

namespace {

// Puts the dialog's form style back when an action that lowered it ends.
class NormalWhileBusy {
public:
    explicit NormalWhileBusy(TPostCapture2Form* form) : form_(form), style_(form->FormStyle()) {
        if (style_ == fsStayOnTop) form_->SetFormStyle(fsNormal);
    }
    ~NormalWhileBusy() {
        if (form_->FormStyle() != style_) form_->SetFormStyle(style_);
    }
    NormalWhileBusy(const NormalWhileBusy&) = delete;
    NormalWhileBusy& operator=(const NormalWhileBusy&) = delete;

private:
    TPostCapture2Form* form_;
    TFormStyle style_;
};

}  // namespace

void TMainForm::PlayClipboardSound() {
    if (!acWavPlayerClipSound) {
        acWavPlayerClipSound = new TacWavPlayer(this);
        acWavPlayerClipSound->SetName("acWavPlayerClipSound");
        acWavPlayerClipSound->SetData(BuiltInClipboardSound());
    }
    acWavPlayerClipSound->Play();
}

AnsiString TMainForm::HandlePostCaptureChoice(bool& saveimage, bool& restoreapp, bool& popcopypath, bool& popcopyfile,
                                              bool& popthumbnail, bool& popupload, int dpiX, int dpiY,
                                              bool& popcopiedimage) {
    TOptionsForm* o = OptionsForm;
    TPostCapture2Form* f = PostCapture2Form;
    saveimage = true;
    restoreapp = popcopypath = popcopyfile = false;
    if (PostCaptureChoiceRunning) {
        saveimage = false;
        return "close";
    }
    PostCaptureChoiceRunning = true;
    SetViewDpi(f->ImageEnView, dpiX, dpiY);
    f->ClearInputs();

    AnsiString keyword;
    bool firstPass = true;
    for (bool ends = false; !ends;) {
        keyword = f->PresentTheForm(firstPass);
        firstPass = false;
        const AnsiString comment = f->ssButtonEditImageComment->Text();
        const AnsiString overrideName = f->EditCustomFilename->Text();
        const bool closeAfter = o->CheckBoxCloseAfterPopupOption->Checked();
        ends = true;
        if (keyword == "discard" || keyword == "close") {
            saveimage = false;
        } else if (keyword == "keepshow") {
            saveimage = restoreapp = true;
        } else if (keyword == "hidekeep" || keyword == "email") {
            saveimage = true;
            restoreapp = false;
        } else if (keyword == "keep") {
            saveimage = true;
            restoreapp = o->CheckBoxDisplayFormAfterEnterPostCap->Checked() || !MainHiddenAtCaptureStart;
        } else if (keyword == "zupload") {
            saveimage = popupload = true;
            restoreapp = false;
        } else if (keyword == "saveas") {
            NormalWhileBusy normal(f);
            const AnsiString name = BuildDefaultFilenameUnlessOverride(overrideName);
            AnsiString path;
            ends = PromptSaveAsFilename(path, f->ImageEnView, "defaultout", "", name, "", "", false);
            if (ends) {
                TIOParams& params = f->ImageEnView->IO()->Params;
                params.EXIF_ImageDescription = "";
                params.EXIF_HasEXIFData = false;
                params.PDF_PaperWidth = GetImageWidthInPoints(f->ImageEnView);
                params.PDF_PaperHeight = GetImageHeightInPoints(f->ImageEnView);
                try {
                    f->ImageEnView->IO()->SaveToFile(path);
                } catch (const Exception& e) {
                    // Nothing was written: the capture stays, and the dialog waits again.
                    ShowMessageGuarded("The copy could not be saved as \"" + path + "\": " + e.Message);
                    ends = false;
                }
            }
            if (ends) {
                AfterSaveCopyAs(path);
                saveimage = restoreapp = false;
                ChangeToProgramFolder();
            }
        } else if (keyword == "print") {
            NormalWhileBusy normal(f);
            AnsiString caption = BuildDefaultComment();
            if (!comment.IsEmpty()) caption = caption.IsEmpty() ? comment : comment + "\n" + caption;
            DoPrintFull(f->ImageEnView, o->CheckBoxPrintPreviewFromPostCap->Checked(), caption, "");
            ends = closeAfter;
        } else if (keyword == "copyclipboard") {
            PlayClipboardSound();
            CopyViewToClipboard(f->ImageEnView);
            ends = closeAfter;
            popcopiedimage = true;
        } else if (keyword == "copyfilenameclipboard" || keyword == "copyfileshellclipboard") {
            saveimage = true;
            restoreapp = false;
            (keyword == "copyfilenameclipboard" ? popcopypath : popcopyfile) = true;
            PlayClipboardSound();
        } else if (keyword == "makethumbnail") {
            popthumbnail = saveimage = true;
            restoreapp = false;
            PlayClipboardSound();
            ends = closeAfter;
        } else if (keyword == "postcapoptions") {
            if (f->Visible()) f->SendToBack();
            o->DoShowTheForm();
            if (auto* page = dynamic_cast<TTabSheet*>(o->FindComponent("TabSheetQuickCaptureBar"))) {
                o->OptionTreePageControl->SetActivePage(page);
                o->TreeConnector->OptionTree_PageControlChange(o->OptionTreePageControl);
            }
            o->BringToFront();
            ends = false;
        } else if (keyword == "help") {
            ContentsItemClick(f);
            ends = false;
        } else if (keyword == "forum") {
            VisitForumItemClick(f);
            ends = false;
        } else {
            ShowMessageGuarded("Unknown postpopup '" + keyword + "'.");
        }
    }

    f->ForceCloseIfVisible();
    f->ImageEnView->IEBitmap()->FreeImage();
    f->ImageEnView->Update();
    PostCaptureChoiceRunning = false;
    return keyword;
}

namespace {

void SetAfterCaptureChoice(TMainForm* form, int index) {
    if (form->LoadingFile || !form->IsInitialized()) return;
    OptionsForm->OnCaptureRadio->SetItemIndex(index);
    form->SyncCaptureOptionMenus(true);
}

}  // namespace

void TMainForm::ItemPostCap_RestoreMainFormClick(TObject*) { SetAfterCaptureChoice(this, 0); }
void TMainForm::ItemPostCap_HideMainFormClick(TObject*) { SetAfterCaptureChoice(this, 1); }
void TMainForm::ItemPostCap_ShowPostCapturePopUpOptionsClick(TObject*) { SetAfterCaptureChoice(this, 2); }
