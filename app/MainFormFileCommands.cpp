// The file commands of the main window: saving now or as a new version, discarding changes,
// new blank and clipboard images, deleting the open, the selected or all screenshots, the
// dated and archive MoveTo entries, the folder entries, the multi-image exports and the
// extra check box of the "Save Copy of Image As.." dialog. The work itself is the file
// subsystem's; these choose the requests and the questions.
#include "app/MainForm.h"

#include "app/OptionsForm.h"
#include "editor/SaveOverwriteForm.h"
#include "files/MoveRules.h"
#include "files/SaveCallers.h"
#include "platform/core/Paths.h"
#include "platform/core/SysUtils.h"
#include "platform/imaging/IEBitmap.h"
#include "platform/imaging/ImageEnProc.h"
#include "platform/imaging/SaveImageEnDialog.h"
#include "platform/ui/AcCheckGroupBox.h"
#include "platform/ui/AcNumberEdit.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/JamShellList.h"
#include "platform/ui/Panel.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/TBXItem.h"
#include "util/Hxutils.h"
#include "util/Hxutils_mini.h"
#include "vector/TImageEnVideoView.h"

namespace {

constexpr int kOverwriteExistingFile = 3;  // "Save Changes and &Overwrite Existing File"

// The open image's unsaved-changes marks. A delete command clears them first, so that a
// deleted file blanks the editor without a question; when the document outlives the
// command (declined, failed, or not among the files deleted) they are put back, or its edits
// would be lost at the next switch without a question.
class TDocumentMarks {
public:
    explicit TDocumentMarks(TMainForm* f)
        : f_(f), file_(f->CurrentFile), modified_(f->Modified), pending_(f->PendingSave), nameOnly_(f->NameOnlyChange) {}

    void PutBackIfDocumentStays() {
        if (f_->CurrentFile != file_) return;
        const bool stays = file_.IsEmpty() ? !f_->ReportIfNoImage(false) : HX_FileExists(file_);
        if (!stays) return;
        f_->SetDirty(modified_);
        f_->PendingSave = pending_;
        f_->NameOnlyChange = nameOnly_;
    }

private:
    TMainForm* f_;
    AnsiString file_;
    bool modified_, pending_, nameOnly_;
};

}  // namespace

// ---- saving ----------------------------------------------------------------------------

void TMainForm::SaveChangesNowItemClick(TObject*) {
    MarkModifiedForSave();
    TRadioGroup* choice = SaveOverwriteForm->OverwriteRadioGroup;
    const int remembered = choice->ItemIndex();
    choice->SetItemIndex(kOverwriteExistingFile);
    try {
        ConditionallySaveCurrentFile(savecallers::SaveChangesNow);
    } catch (...) {
        choice->SetItemIndex(remembered);
        throw;
    }
    choice->SetItemIndex(remembered);
    SaveSettings();
}

void TMainForm::TBItem_SaveNewVersionMenuClick(TObject*) {
    MarkModifiedForSave();
    ConditionallySaveCurrentFile(savecallers::SaveNewVersion);
}

void TMainForm::DiscardChanges() {
    if (CurrentFile.IsEmpty()) return;
    SetDirty(false);
    LoadAnImageFile(CurrentFile, true);
}

void TMainForm::DiscardAllChangesItemClick(TObject*) { DiscardChanges(); }

void TMainForm::TBItemClearFileClick(TObject*) { SaveAndCloseCurrentFile(); }

// ---- new images ------------------------------------------------------------------------

void TMainForm::TBItemCreateNewBlankClick(TObject*) {
    if (!ConditionallySaveCurrentFile(savecallers::BlankNewFileFirst)) return;
    ClearToNewBlankImage(true);
    SetNameEditText("New");
    SetDirty(true);
    ConditionallySaveCurrentFile(savecallers::NewFileAfterPasteOrBlank);
    ImageEnWin->Update();
    SetZoomPercent(100);
}

void TMainForm::TBItemPasteImageAsNewFileClick(TObject*) {
    if (!TImageEnProc::IsClipboardAvailable()) {
        Beep();
        return;
    }
    if (!ConditionallySaveCurrentFile(savecallers::PasteAsNewFileFirst)) return;
    ClearToNewBlankImage(false);
    SetNameEditText("Clip");
    ImageEnWin->Proc()->PasteFromClipboard();
    if (ImageEnWin->IEBitmap()->Width() <= 1 && ImageEnWin->IEBitmap()->Height() <= 1) return;
    SetDirty(true);
    ConditionallySaveCurrentFile(savecallers::NewFileAfterPasteOrBlank);
}

// ---- deleting --------------------------------------------------------------------------

void TMainForm::TBItemDeleteFileClick(TObject*) {
    TDocumentMarks marks(this);
    SetDirty(false);
    if (CurrentFile.IsEmpty() || !HX_FileExists(CurrentFile)) {
        CheckIfImageShouldBeBlanked(true);
        return;
    }
    const bool recycle = UseRecycleBinForDelete();
    if (!ConfirmAndDeleteFiles(1, recycle)) {
        marks.PutBackIfDocumentStays();
        return;
    }
    RememberFirstSelectedIndex();
    if (!DeleteImageWithObjectFile(CurrentFile, recycle)) {
        marks.PutBackIfDocumentStays();
        SetStatusText(moving::MoveStatusText(true, 0, 1, ""), 0);
        return;
    }
    DoCheckIfImageShouldBeBlanked();
    SelectAfterDelete();
}

void TMainForm::TBItem_ToolbarDeleteImageClick(TObject* Sender) {
    if (JamShellList->SelCount() < 2) TBItemDeleteFileClick(Sender);
    else DeleteSelectedScreenshots();
}

void TMainForm::TBItemDeleteSelectedClick(TObject*) { DeleteSelectedScreenshots(); }

// Every item of the folder (not its folders), also when nothing or one is selected; three or
// more ask first.
void TMainForm::TBItemDeleteAllFilesClick(TObject*) {
    TDocumentMarks marks(this);
    SetDirty(false);
    MoveScreenshotsToFolder("_delete_", true, true, false, 0, "", false, false, false, UseRecycleBinForDelete());
    marks.PutBackIfDocumentStays();
}

// ---- moving ----------------------------------------------------------------------------

// Today's date each time: the program may have run since an earlier day.
void TMainForm::TBSubmenuItem_MoveToPopup(TObject*, bool) {
    DatedMoveSubPath = StrftimeNow("OLDER/PV_%Y_%m_%d");
    TBItemMoveAllToDatedFolder->SetCaption("Move selected screenshots to OLDER subdir with today's date: \"" +
                                           DatedMoveSubPath + "\"");
}

// Only the selection moves; without one not even the folder is made.
void TMainForm::TBItemMoveAllToDatedFolderClick(TObject*) {
    if (JamShellList->SelCount() == 0) {
        Beep();
        return;
    }
    if (DatedMoveSubPath.IsEmpty()) TBSubmenuItem_MoveToPopup(nullptr, false);
    if (!HX_IsRelativePath(DatedMoveSubPath.c_str())) return;
    MoveScreenshotsToFolder(IncludeTrailingSlash(GetScreenshotPath()) + DatedMoveSubPath, false, false, true, 0, "",
                            false, false, false, true);
}

namespace {

// The archive commands say so when nothing was old enough to move; a move reports itself,
// and a folder that could not be made has said so already.
void ArchiveFromMenu(TMainForm* form, int days) {
    if (form->DoMoveOldScreenshots(days) != 0) return;
    AnsiString text;
    if (days != 0 && form->GetScreenshotPath().Pos("OLDER"))
        text = "Nothing moved: the screenshot folder is inside an OLDER archive.";
    else if (days != 0)
        text = "No screenshots " + IntToStr(days) + " or more days old to move into the OLDER archive subdirectory.";
    else
        text = "No screenshots to move into the OLDER archive subdirectory.";
    form->SetStatusText(text, 0);
}

}  // namespace

void TMainForm::TBItemMoveOldScreenshotsClick(TObject*) {
    ArchiveFromMenu(this, OptionsForm->acCheckGroupBoxAutoFile->Checked()
                              ? 0
                              : int(OptionsForm->acNumberEditAutoFileDays->Value()));
}

void TMainForm::TBItemMoveAllToOldArchiveClick(TObject*) { ArchiveFromMenu(this, 0); }

// ---- folders and files -----------------------------------------------------------------

void TMainForm::TBItemOpenFileClick(TObject*) { OpenImageFileDialog(); }

void TMainForm::BrowseforScreenshotDirectoryItemClick(TObject*) { ChooseScreenshotFolder(true); }

void TMainForm::ExploreatScreenshotDirectoryItemClick(TObject*) { ExploreFolder(GetScreenshotPath()); }

// ---- multi-image export ----------------------------------------------------------------

void TMainForm::TBItemSaveSelectedAsPdfClick(TObject*) {
    ExportFilesToMultiImage(false, "pdfout", "pdf", false, OptionsForm->CheckBoxOpenAutoSavedPdf->Checked());
}

void TMainForm::TBItemSaveSelectedAsAnimatedGifClick(TObject*) {
    ExportFilesToMultiImage(false, "defaultout", "gif", false, false);
}

// ---- the save-copy dialog's check box --------------------------------------------------

bool TMainForm::ExecuteSaveCopyDialog() { return SaveImageEnDialog->Execute(); }

// The panel is new for every run of the dialog, and the box goes with it.
void TMainForm::SaveImageEnDialogCreateCustomControls(TObject*) {
    if (CheckBoxRemoveMetaData) return;
    try {
        TPanel* panel = SaveImageEnDialog->CustomControlsPanel();
        if (!panel) return;
        TCheckBox* box = CreateComponent<TCheckBox>(panel);
        box->SetName("CheckBoxRemoveMetaData");
        box->SetParent(panel);
        box->SetCaption("Remove all meta data (image comments)");
        box->SetChecked(SaveAsClearMetaDataFlag);
        box->SetBounds(300, 0, 250, 23);
        box->FreeNotification(this);
        CheckBoxRemoveMetaData = box;
    } catch (const std::exception&) {
        // The dialog works without its extra box.
    }
}

void TMainForm::SaveImageEnDialogDestroyCustomControls(TObject* Sender) { SaveImageEnDialogClose(Sender); }

void TMainForm::SaveImageEnDialogClose(TObject*) {
    if (CheckBoxRemoveMetaData) SaveAsClearMetaDataFlag = CheckBoxRemoveMetaData->Checked();
}
