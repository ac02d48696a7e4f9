// Writing the editor's image to one file: a flattened render with the objects drawn in, the
// comment and compression in its save parameters, and the object file beside it.
#include "app/MainForm.h"

#include "app/OptionsForm.h"
#include "app/SplitCommandLine.h"
#include "platform/core/Exceptions.h"
#include "platform/core/SysUtils.h"
#include "platform/graphics/PictureMemory.h"
#include "platform/imaging/IEBitmap.h"
#include "platform/imaging/ImageEnIO.h"
#include "platform/imaging/ImageEnProc.h"
#include "platform/imaging/SaveImageEnDialog.h"
#include "platform/ui/Panel.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Session.h"
#include "util/Hxutils.h"
#include "util/Hxutils_mini.h"
#include "util/ui/RtColorPicker.h"
#include "vector/TImageEnVideoView.h"

#include <cstdio>
#include <exception>

bool TMainForm::ReportIfNoImage(bool tell) {
    TIEBitmap* image = ImageEnWin->IEBitmap();
    if (image->Width() > 1 || image->Height() > 1) return false;
    if (tell) {
        Beep();
        ShowMessageGuarded("There is no image to save.\r\n\r\nWhy not take a screenshot or create a blank new file "
                           "before you try saving anything?");
    }
    return true;
}

// An end that cannot wait keeps what did not save in Temp and names it at the next start: a
// box nobody is left to answer would hold that end until the session manager kills.
void TMainForm::ReportSaveFailure(const AnsiString& text) {
    LastSaveFailure = text;
    if (ForcedQuit || !SessionInteractionAllowed()) {
        std::fprintf(stderr, "Pictavo: %s\n", text.c_str());
        return;
    }
    ShowMessageGuarded(text);
}

bool TMainForm::SaveImageToFile(AnsiString path, bool saveCopyAs, bool plainImage, bool skipObjectFile,
                                bool cropToSelection, bool selectInBrowser) {
    return WriteImageFile(path, AnsiString(), saveCopyAs, plainImage, skipObjectFile, cropToSelection,
                          selectInBrowser);
}

bool TMainForm::WriteImageFile(AnsiString path, const AnsiString& typeName, bool saveCopyAs, bool plainImage,
                               bool skipObjectFile, bool cropToSelection, bool selectInBrowser) {
    if (ReportIfNoImage(true)) {
        SetDirty(false);
        return false;
    }
    SavingImage = true;
    LastSavedFile = "";
    SaveMemoryFailure = "";
    ImageEnWin->SetEnabled(false);
    ImageEnWin->SetLayersCurrent(0);
    ImageEnWin->IO()->Params.ImageIndex = 0;

    TOptionsForm* o = OptionsForm;
    const TColor background = o->ColorBackgroundSave->ActiveColor();
    bool flatten = (saveCopyAs && o->CheckBoxFlattenBackgroundSaveAs->Checked()) ||
                   o->CheckBoxFlattenBackgroundAlways->Checked() ||
                   (!saveCopyAs && o->CheckBoxFlattenBackgroundSaveStd->Checked() && !plainImage) ||
                   (!saveCopyAs && !FileTypeKeepsAlpha(typeName.IsEmpty() ? path : typeName));
    // Save Copy As names the copy before the render (files/MainFormSaveCopyAs.cpp); without a
    // name the dialog comes here, on the render, and a copy that cannot hold transparency
    // shows the save background there, as a save does.
    const bool named = !saveCopyAs || !path.IsEmpty();
    if (saveCopyAs && named && !FileTypeKeepsAlpha(path)) flatten = true;
    const bool firstFlatten = flatten || !named;

    bool ok = false;
    TImageEnVect* render = nullptr;
    // Whatever a codec throws, the editor comes back and the save is over.
    auto finish = [&] {
        if (render) render->IEBitmap()->FreeImage();
        // An outside tool's "please wait" text may stand in the view's place.
        if (auto* panel = dynamic_cast<TPanel*>(ImageEnWin->Parent())) panel->SetCaption("");
        ImageEnWin->Show();
        ImageEnWin->SetEnabled(true);
        SavingImage = false;
    };
    try {
        render = RenderFlattenedView(background, plainImage, firstFlatten, false);
        if (firstFlatten) FlattenOntoBackground(render, true);
        if (cropToSelection && ImageEnWin->Selected()) {
            CopySelectionToView(ImageEnWin, render);
            if (render->Selected()) render->Proc()->CropSel();
        }
        render->IO()->Params.Assign(ImageEnWin->IO()->Params);

        WriteFileComment(render, !o->CheckBoxDontSaveFileMetaInfo->Checked());
        ApplyCompressionSettings(render, -1);
        CopySaveParamsFromEditor(render);
        if (saveCopyAs) {
            if (named) {
                if (SaveCopyChoices) render->IO()->Params.Assign(*SaveCopyChoices);
            } else {
                AnsiString chosen;
                if (!PromptSaveAsFilename(chosen, render, "defaultout", "", GetCurrentOrNewFileName(), "", "",
                                          false)) {
                    SaveImageEnDialog->SetFileName("");
                    finish();
                    return true;
                }
                path = chosen;
                if (!FileTypeKeepsAlpha(path)) flatten = true;
            }
            if (SaveAsClearMetaDataFlag) ResetImageInfoParams(render);
            if (o->CheckBoxObjectsNotWhenSaveAs->Checked()) skipObjectFile = true;
            LastSavedFile = path;
        }
        if (flatten != firstFlatten) RenderObjectsIntoView(render, background, plainImage, flatten, false);
        EnsureMinimumBitDepthForSave(render->IO()->Params);
        if (typeName.IsEmpty()) {
            render->IO()->SaveToFile(path);
        } else {
            const TIOFileType type = IEFileTypeOfName(typeName);
            if (type == ioUnknown) throw Exception("Unknown file extension: \"" + typeName + "\"");
            render->IO()->SaveToFileFormat(path, type);
        }
        LastSavedFile = path;
        ok = !render->IO()->Aborting();
    } catch (const EPictureMemory& e) {
        SaveMemoryFailure = e.Message;
        ok = false;
    } catch (const std::bad_alloc&) {
        SaveMemoryFailure = EPictureMemory(ImageEnWin->ImageWidth(), ImageEnWin->ImageHeight()).Message;
        ok = false;
    } catch (const Exception& e) {
        ReportSaveFailure("ERROR Saving file: " + e.Message);
        ok = false;
    } catch (const std::exception& e) {
        ReportSaveFailure("ERROR Saving file: " + AnsiString(e.what()));
        ok = false;
    }
    // Memory that ran short is said once: by the sequence's box when it runs the write.
    if (!SaveMemoryFailure.IsEmpty() && !SaveSequenceReports) ReportSaveFailure("ERROR Saving file: " + SaveMemoryFailure);
    if (!ok) LastSavedFile = "";
    if (render) render->IEBitmap()->FreeImage();
    render = nullptr;

    if (ok && !skipObjectFile) {
        const AnsiString objectPath = path + ".objects";
        if (HasObjectsOrPaint())
            ok = SaveObjectFile(objectPath);
        else if (HX_FileExists(objectPath))
            Hxb_DeleteFileOrRecycle(objectPath, true);  // a stale object file never outlives its objects
    }
    finish();
    if (selectInBrowser) RequestFileHighlight_Select(path, true);
    if (ok) {
        UpdateFileSizeText(LastSavedFile);
        UpdateImageSizeStatus(false);
    }
    ChangeToProgramFolder();
    return ok;
}

void TMainForm::SetDirty(bool modified) {
    if (!modified) {
        CleanStateDigest = DocumentDigest();
        CleanStateKnown = true;
        CleanPendingSave = false;
    } else if (!Modified) {
        // Set alone after a reload that kept the objects: the clean state still needs a save.
        CleanPendingSave = PendingSave;
    }
    Modified = PendingSave = modified;
    NameOnlyChange = false;
    // A change after an undo or redo is no longer that step: its report would mislead.
    DropUndoStatusReport();
    SetStatusText(modified ? "modified [" + IntToStr(ImageEnWin->Proc()->UndoCount()) + "]" : AnsiString(), 4);
}

void TMainForm::ResetImageInfoParams(TImageEnView* view) { view->IO()->Params.ResetInfo(); }

// Loaded files may say grey or fewer bits; a screenshot is written in full colour.
void TMainForm::EnsureMinimumBitDepthForSave(TIOParams& params) {
    params.BitsPerSample = 8;
    params.SamplesPerPixel = 3;
}

void TMainForm::TBItemSaveRegionAsFileClick(TObject*) {
    if (WarnIfNoSelection()) return;
    AnsiString folder, name, ext, arguments;
    SplitCommandLineExecutable(GetCurrentOrNewFileName(), folder, name, ext, arguments);
    std::string withSlash = folder.str();
    HX_AddTrailingBackslash(withSlash);
    if (ext.IsEmpty()) ext = GetDefaultImageExtension("");
    AnsiString chosen;
    const AnsiString stem =
        BuildUniqueFilename(withSlash, CurrentFile, true, true, chosen, "_reg", true, "", "", ext);
    if (stem.IsEmpty()) {
        Beep();
        return;
    }
    SaveImageToFile(stem + "." + ext, false, false, true, true, false);
}
