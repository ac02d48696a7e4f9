// Opening one image file in the editor: the open image finished first, an unchanged file not
// read again, the image read by its extension or else by its content, videos and animated GIFs
// handed to the video view, then the comment, the objects and the document state.
#include "app/MainForm.h"

#include "app/OptionsForm.h"
#include "app/SplitCommandLine.h"
#include "platform/core/Exceptions.h"
#include "platform/core/StrUtils.h"
#include "platform/imaging/ImageEnIO.h"
#include "platform/imaging/ImageEnProc.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Edit.h"
#include "util/Hxutils.h"
#include "vector/TImageEnVideoView.h"

namespace {

const char kExtensionWarning[] = "WARNING: File extension does not match file format.";
// The image file shows the annotations drawn in; only their editable copy is lost.
const char kObjectFileWarning[] =
    "WARNING: The object file is damaged; the annotations are shown as saved in the image and cannot be edited.";

bool IsTiffName(const AnsiString& path) {
    const AnsiString ext = ExtractFileExt(path).LowerCase();
    return ext == ".tif" || ext == ".tiff";
}

}  // namespace

bool TMainForm::IsCurrentFileGif() { return IsGifFileName(CurrentFile); }

bool TMainForm::IsPdfFile(const AnsiString& path) { return ExtractFileExt(path).LowerCase() == ".pdf"; }

bool TMainForm::LoadAnImageFile(const AnsiString& path, bool forceReload) {
    if (!IsInitialized() || FolderExistsOrUnc(path, false)) return false;
    // Nothing is opened once the program ends (a browser timer between the session's end and
    // the close): the end keeps the open picture's changes its own way, not as a new version.
    if (IsQuitRequested()) return false;
    TImageEnVideoView* view = ImageEnWin;
    if (CurrentFile.IsEmpty() || !HasObjectsOrPaint()) ExternalEditPending = false;
    view->SetSelectionBase(iesbBitmap);

    const bool samePath = path == CurrentFile;
    if (samePath && !PendingSave && !Modified && !TransparencyEffectPending && !forceReload) {
        FILETIME written;
        if (HX_GetFileWriteTime(path.str(), written) && HX_FileTimesEqual(written, CurrentFileTime)) return true;
    }

    LoadingFile = true;
    bool mayGoOn = true;
    if (samePath) {
        if (!ExternalEditPending) mayGoOn = ConditionallySaveCurrentFile(false, false, false, false, "", false, true, "");
    } else {
        ExternalEditPending = false;
        mayGoOn = ConditionallySaveCurrentFile(true, false, false, false, "", false, true, "");
    }
    bool keptExternal = ExternalEditPending;
    if (!mayGoOn) {
        LoadingFile = false;
        return false;
    }
    BrowserSelectLoads = false;
    StopVideoPlayback();

    AnsiString errorText, corruptText, warning, folder, name, ext, arguments;
    const bool exists = HX_FileExists(path);
    if (exists) {
        SetNameEditText("");
        ClearFileMemo();
        ResetImageInfoParams(view);
        LeaveObjectMode();
        RemovePaintLayersAndObjects();
        DeselectAll();
        ClearActiveRegion();
        CurrentFile = path;
        UpdateWindowCaption();
        // Always the first page: the editor's parameters still describe the file shown before.
        view->IO()->Params.ImageIndex = 0;

        try {
            DocumentKind = 1;
            if (IsVideoFileName(CurrentFile)) {
                OpenVideoOrAnimation(false);
                DocumentKind = 2;
            } else {
                TImageEnIO* io = view->IO();
                io->LoadFromFile(CurrentFile);
                // A picture refused for its size, or for memory, was read by its own format:
                // another reader would only refuse it again.
                const auto refusedForSize = [io] {
                    return io->LastFailure() == ielfTooLarge || io->LastFailure() == ielfMemory;
                };
                if (io->Aborting()) {
                    if (Visible()) Beep();
                    if (!refusedForSize()) io->LoadFromFileAuto(CurrentFile);
                    if (io->Aborting()) {
                        if (refusedForSize()) {
                            corruptText = "The image file '" + CurrentFile + "' could not be loaded. " + io->LastError();
                        } else if (!IsPdfFile(CurrentFile) && IsExtensionInLoadableList(CurrentFile.LowerCase())) {
                            corruptText =
                                "The image file '" + CurrentFile + "' could not be loaded; it may be corrupt.";
                        } else {
                            errorText = "File '" + ExtractFileName(CurrentFile) +
                                        "' requires an external viewer; right-click for options.";
                            SetStatusText(errorText, 0);
                            Beep();
                        }
                        throw Exception("bad file");
                    }
                    warning = kExtensionWarning;
                }
                view->ImageChange();
                if (IsCurrentFileGif() && io->Params.ImageCount > 1) {
                    OpenVideoOrAnimation(true);
                    DocumentKind = 2;
                } else {
                    EnsureMinimumBitDepthForSave(io->Params);
                }
            }
        } catch (...) {
            ClearToNewBlankImage(false);
            CurrentFile = "";
        }

        if (!CurrentFile.IsEmpty()) {
            view->Proc()->ClearAllUndo();
            view->Proc()->ClearAllRedo();
            view->SetSelectionBase(iesbBitmap);
            ReadFileComment(view);
            SplitCommandLineExecutable(CurrentFile, folder, name, ext, arguments);
            CurrentExt = ext;
            CurrentFolder = folder;
            if (NameEdit->Text().IsEmpty()) SetNameEditText(name);
            if (IsTiffName(CurrentFile)) {
                view->IO()->Params.ImageIndex = 0;
                view->LoadObjectsFromTIFF(CurrentFile, 0);
                FindBackgroundObject();
            }
            const AnsiString objectFile = CurrentFile + ".objects";
            if (!HasObjectsOrPaint() && HX_FileExists(objectFile) && !LoadObjectFile(CurrentFile, objectFile, true))
                warning += AnsiString(warning.IsEmpty() ? "" : "; ") + kObjectFileWarning;
            DetachObjectsFromLayers(view);
        }
    }

    if (!(keptExternal && HasObjectsOrPaint())) keptExternal = ExternalEditPending = false;
    SetDirty(false);
    if (keptExternal) {
        PendingSave = true;
        ExternalEditPending = true;
    } else {
        TransparencyEffectPending = false;
    }

    const AnsiString warningTail = warning.IsEmpty() ? AnsiString() : "; " + warning;
    if (!exists) {
        // Nothing was read: say so rather than showing the open file as loaded.
        SetStatusText("Failed to load file " + path + warningTail, 0);
    } else if (!CurrentFile.IsEmpty()) {
        UpdateFileSizeText(CurrentFile);
        SetStatusText("Loaded '" + name + "." + ext + "'  -  (" + AnsiString(HX_GetFileDateText(CurrentFile.str())) +
                          ")" + warningTail,
                      0);
        UpdateImageSizeStatus(true);
        HX_GetFileWriteTime(CurrentFile.str(), CurrentFileTime);
    } else {
        SetStatusText((errorText.IsEmpty() ? "Failed to load file " + path : errorText) + warningTail, 0);
    }
    // Told once the window shows the failure: the editor emptied and the status line naming
    // this file, not the picture and the file of before.
    if (!corruptText.IsEmpty()) MessageBoxGuarded(corruptText, "Error Loading File", MB_OK | MB_ICONERROR);

    BrowserSelectLoads = true;
    LoadingFile = false;
    SyncZoomControls(true);
    if (OptionsForm->CheckBoxReselectActive->Checked() && HasActiveRegion()) ResetSelection(true, false);
    RefreshCloseupView();
    UpdateObjectSelectButton();
    UpdateVideoControlsVisibility();
    return exists && !CurrentFile.IsEmpty();
}
