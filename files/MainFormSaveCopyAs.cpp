// Save Copy As: the output name from a purpose tag and the save dialog, the copy of the
// edited image, and what follows it; the open dialog of image files.
#include "app/MainForm.h"

#include "app/OptionsForm.h"
#include "app/SplitCommandLine.h"
#include "files/SaveAsRules.h"
#include "platform/core/StrUtils.h"
#include "platform/core/SysUtils.h"
#include "platform/graphics/PictureMemory.h"
#include "platform/imaging/IEEncodePreview.h"
#include "platform/imaging/ImageEnIO.h"
#include "platform/imaging/ImageEnView.h"
#include "platform/imaging/OpenImageEnDialog.h"
#include "platform/imaging/SaveImageEnDialog.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Edit.h"
#include "platform/ui/JamPathEdit.h"
#include "util/Hxutils_mini.h"
#include "util/ui/RtColorPicker.h"
#include "vector/TImageEnVideoView.h"

#include <new>

void TMainForm::BuildSaveDialogComponents() {
    SaveImageEnDialog = CreateComponent<TSaveImageEnDialog>(this);
    SaveImageEnDialog->SetName("SaveImageEnDialog");
    SaveImageEnDialog->SetTitle("Save Copy of Image As..");
    SaveImageEnDialog->SetOptions(TOpenOptions{ofOverwritePrompt, ofHideReadOnly, ofEnableSizing});
    SaveImageEnDialog->SetExOptions(TSaveDialogExOptions{sdShowPreview, sdShowAdvanced});
    SaveImageEnDialog->OnCreateCustomControls = TNotifyEvent(this, &TMainForm::SaveImageEnDialogCreateCustomControls);
    SaveImageEnDialog->OnDestroyCustomControls = TNotifyEvent(this, &TMainForm::SaveImageEnDialogDestroyCustomControls);
    SaveImageEnDialog->OnClose = TNotifyEvent(this, &TMainForm::SaveImageEnDialogClose);

    OpenImageEnDialog = CreateComponent<TOpenImageEnDialog>(this);
    OpenImageEnDialog->SetName("OpenImageEnDialog");
    OpenImageEnDialog->SetTitle("Select Image File to Add to Screenshot");
    OpenImageEnDialog->SetFilter(saveas::OpenImageFilter());
    OpenImageEnDialog->SetOptions(TOpenOptions{ofHideReadOnly, ofPathMustExist, ofFileMustExist, ofEnableSizing});

    ImageEnViewFileExporter = CreateComponent<TImageEnView>(this);
    ImageEnViewFileExporter->SetName("ImageEnViewFileExporter");
    ImageEnViewFileExporter->SetVisible(false);
}

bool TMainForm::PromptSaveAsFilename(AnsiString& path, TImageEnView* view, const AnsiString& purpose,
                                     const AnsiString& suffix, const AnsiString& suggested, const AnsiString& filter,
                                     const AnsiString& extension, bool skipDialog) {
    TOptionsForm* o = OptionsForm;
    path = "";
    SaveImageEnDialog->SetAttachedImageEnView(view);
    if (view) {
        view->IO()->SimplifiedParamsDialogs = false;
        view->IO()->PreviewsParams = TIOPreviewsParams{ioppDefaultLockPreview};
    }

    AnsiString ext = extension, folder;
    const bool pdf = purpose == "pdfout";
    if (pdf) folder = o->JamPathEditDefaultDirectorySaveAsPdf->Text();
    if (folder.IsEmpty()) folder = o->JamPathEditDefaultDirectorySaveAsGeneric->Text();
    if (folder.IsEmpty()) folder = GetScreenshotPath();
    if (ext.IsEmpty()) ext = o->EditLastSaveAsFileExt->Text();
    if (ext.IsEmpty()) ext = "png";
    if (!filter.IsEmpty()) {
        SaveImageEnDialog->SetFilter(filter);
        if (!extension.IsEmpty()) ext = extension;
    } else {
        SaveImageEnDialog->SetFilter(saveas::ImageFilter());
    }
    if (pdf) ext = "pdf";
    folder = Hxb_TrimSlashes(folder);

    AnsiString suggestedFolder, name, suggestedExt, arguments;
    SplitCommandLineExecutable(suggested, suggestedFolder, name, suggestedExt, arguments);
    // An empty suggestion (every number taken) names nothing: no "folder/.png".
    if (!name.IsEmpty()) {
        path = (folder.IsEmpty() || folder[folder.Length()] == '/' ? folder : folder + "/") + name + suffix + "." + ext;
        if (o->CheckBoxUniquifySaveAs->Checked())
            path = Hxb_UniqueFilenameFromTemplate(path, o->SafeCharacterString->Text());
    }
    if (skipDialog) return !path.IsEmpty();

    SaveImageEnDialog->SetInitialDir(folder);
    SetSaveDialogDefaultType(ext);
    SaveImageEnDialog->SetFileName(ExtractFileName(path));
    if (!ExecuteSaveCopyDialog()) return false;
    path = SaveImageEnDialog->FileName();
    const AnsiString chosenFolder = ExtractFilePath(path);
    AnsiString chosenExt = ExtractFileExt(path);
    if (!chosenExt.IsEmpty()) chosenExt = chosenExt.SubString(2, chosenExt.Length());
    if (pdf) {
        o->JamPathEditDefaultDirectorySaveAsPdf->SetText(chosenFolder);
    } else if (purpose == "defaultout") {
        o->JamPathEditDefaultDirectorySaveAsGeneric->SetText(chosenFolder);
        if (extension.IsEmpty()) o->EditLastSaveAsFileExt->SetText(chosenExt);
    }
    return true;
}

void TMainForm::SetSaveDialogDefaultType(const AnsiString& extension) {
    const AnsiString lower = extension.LowerCase();
    SaveImageEnDialog->SetDefaultFileType(lower == "jpg" ? ioJPEG : lower == "gif" ? ioGIF : ioPNG);
    SaveImageEnDialog->SetDefaultExt("." + extension);
}

TImageEnView* TMainForm::PrepareSaveCopyPreview() {
    const TColor background = OptionsForm->ColorBackgroundSave->ActiveColor();
    TImageEnVect* render = ImageEnVectVect;
    // A picture the preview encodes whole is rendered whole for it: its render takes a moment.
    // A larger one is previewed from a reduced copy of its pixels, without its objects, so
    // that the dialog shows at once.
    if (int64_t(ImageEnWin->ImageWidth()) * ImageEnWin->ImageHeight() <= kIEPreviewPixels) {
        RenderFlattenedView(background, false, true, false);
        FlattenOntoBackground(render, true);
    } else {
        CopySaveParamsFromEditor(render);
        render->RemoveAllObjects();
        render->LayersClear();
        render->SetLayersCurrent(0);
        IEReduceForPreview(*ImageEnWin->Layers(0)->Bitmap(), *render->IEBitmap());
        FlattenOntoBackground(render, true);
    }
    render->IO()->Params.Assign(ImageEnWin->IO()->Params);
    WriteFileComment(render, !OptionsForm->CheckBoxDontSaveFileMetaInfo->Checked());
    ApplyCompressionSettings(render, -1);
    CopySaveParamsFromEditor(render);
    return render;
}

void TMainForm::SaveCopyAsItemClick(TObject*) {
    SaveImageEnDialog->SetFileName("");
    if (ReportIfNoImage(true)) {
        SetDirty(false);
        return;
    }
    TImageEnView* preview = nullptr;
    // Even the preview's memory may not be had: the dialog goes without it, and the write
    // says what its own memory allows.
    const auto withoutPreview = [this] { ImageEnVectVect->IEBitmap()->FreeImage(); };
    try {
        preview = PrepareSaveCopyPreview();
    } catch (const EPictureMemory&) {
        withoutPreview();
    } catch (const std::bad_alloc&) {
        withoutPreview();
    }
    AnsiString chosen;
    // The size the dialog shows is the copy's, not that of the reduced copy it previews.
    if (preview)
        SaveImageEnDialog->SetAttachedPicturePixels(int64_t(ImageEnWin->ImageWidth()) * ImageEnWin->ImageHeight());
    const bool named =
        PromptSaveAsFilename(chosen, preview, "defaultout", "", GetCurrentOrNewFileName(), "", "", false);
    SaveImageEnDialog->SetAttachedPicturePixels(0);
    TIOParams choices;
    if (preview) {
        choices.Assign(preview->IO()->Params);
        preview->IEBitmap()->FreeImage();
        SaveImageEnDialog->SetAttachedImageEnView(nullptr);
    }
    if (!named) {
        SaveImageEnDialog->SetFileName("");
        return;
    }
    SaveCopyChoices = preview ? &choices : nullptr;
    bool written = false;
    try {
        written = SaveImageToFile(chosen, true, false, false, false, false);
    } catch (...) {
        SaveCopyChoices = nullptr;
        throw;
    }
    SaveCopyChoices = nullptr;
    if (written) {
        AfterSaveCopyAs(SaveImageEnDialog->FileName());
        return;
    }
    const AnsiString name = SaveImageEnDialog->FileName();
    // Memory that ran short was said by the write.
    if (!name.IsEmpty() && SaveMemoryFailure.IsEmpty())
        MessageBox(Handle(), ("Error saving file '" + name + "'.").c_str(), "Information", MB_OK | MB_ICONERROR);
}

void TMainForm::AfterSaveCopyAs(const AnsiString& path) {
    if (path.IsEmpty()) return;
    const AnsiString folder = ExtractFilePath(path);
    if (IsCurrentScreenshotFolder(folder)) {
        if (!OptionsForm->CheckBoxSaveAsBrowse->Checked()) return;
        SetDirty(false);
        RequestFileHighlight_Select(path, true);
    } else if (OptionsForm->CheckBoxOpenAfterSaveAs->Checked()) {
        ExploreFolders(folder);
    }
}

int TMainForm::GetImageWidthInPoints(TImageEnView* view) {
    return saveas::PixelsToPoints(view->IEBitmap()->Width(), view->DPIX());
}

int TMainForm::GetImageHeightInPoints(TImageEnView* view) {
    return saveas::PixelsToPoints(view->IEBitmap()->Height(), view->DPIY());
}

bool TMainForm::ExecuteOpenImageEnDialog(AnsiString& file) {
    OpenImageEnDialog->SetFileName(file);
    OpenImageEnDialog->SetInitialDir(file.IsEmpty() ? GetScreenshotPath() : ExtractFilePath(file));
    if (!OpenImageEnDialog->Execute()) return false;
    file = OpenImageEnDialog->FileName();
    return true;
}
