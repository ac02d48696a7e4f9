// Writing the editor's image to one file: a flattened render with the objects drawn in, the
// comment and compression in its save parameters, and the object file beside it.
#include "app/MainForm.h"

#include "app/OptionsForm.h"
#include "app/SplitCommandLine.h"
#include "platform/core/Exceptions.h"
#include "platform/core/SysUtils.h"
#include "platform/graphics/PictureMemory.h"
#include "platform/imaging/IEBitmap.h"
#include "platform/imaging/IERowSource.h"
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
#include <algorithm>
#include <filesystem>
#include <memory>

#include <sys/mman.h>

namespace {
// The PNG level of a copy kept before an end that cannot wait.
constexpr int kFastestPngLevel = 0;
}  // namespace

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
    // name the dialog comes here, on a whole render for its preview, and a copy that cannot
    // hold transparency shows the save background there, as a save does.
    const bool named = !saveCopyAs || !path.IsEmpty();
    if (saveCopyAs && named && !FileTypeKeepsAlpha(path)) flatten = true;

    bool ok = false;
    // The render view holds the save parameters; its pixels only when a whole picture is
    // needed (the Save Copy As dialog's preview, a crop to the selection).
    TImageEnVect* render = ImageEnVectVect;
    // Whatever a codec throws, the editor comes back and the save is over.
    auto finish = [&] {
        render->IEBitmap()->FreeImage();
        render->IO()->StopWriting = nullptr;
        // An outside tool's "please wait" text may stand in the view's place.
        if (auto* panel = dynamic_cast<TPanel*>(ImageEnWin->Parent())) panel->SetCaption("");
        ImageEnWin->Show();
        ImageEnWin->SetEnabled(true);
        SavingImage = false;
    };
    try {
        if (!named) {
            render = RenderFlattenedView(background, plainImage, true, false);
            FlattenOntoBackground(render, true);
        } else {
            CopySaveParamsFromEditor(render);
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
            // The copy is written from the editor's picture, a band at a time.
            render->IEBitmap()->FreeImage();
        }
        EnsureMinimumBitDepthForSave(render->IO()->Params);
        // Kept before an end that cannot wait: time counts more than the size of the file.
        if (SaveFastest) render->IO()->Params.PNG_Compression = kFastestPngLevel;
        const TIOFileType type = IEFileTypeOfName(typeName.IsEmpty() ? path : typeName);
        if (type == ioUnknown) throw Exception("Unknown file extension: \"" + (typeName.IsEmpty() ? path : typeName) + "\"");
        // The program's own copies (in its Temp folder) are the user's alone from the start.
        const ReplaceRules rules{.FollowLinks = true, .OwnerOnly = IsProgramTempFile(path)};
        if (cropToSelection && ImageEnWin->Selected()) {
            RenderObjectsIntoView(render, background, plainImage, flatten, false);
            if (flatten) FlattenOntoBackground(render, true);
            CopySelectionToView(ImageEnWin, render);
            if (render->Selected()) render->Proc()->CropSel();
            render->IO()->SaveToFileFormat(path, type, rules);
        } else {
            // A save that an end of the program began during is given up at its next band,
            // so that the end keeps the picture in its own way instead of waiting.
            const bool endingAlready = ProgramEnding();
            render->IO()->StopWriting = [endingAlready] { return !endingAlready && ProgramEnding(); };
            std::unique_ptr<TIERowSource> rows = FlattenedRows(background, plainImage, flatten);
            render->IO()->SaveRowsToFile(path, type, *rows, rules);
            AfterFlattenedRows(*rows);
        }
        LastSavedFile = path;
        ok = !render->IO()->Aborting();
    } catch (const EPictureMemory&) {
        // Named by the picture's size, whatever part of it (a band) could not be had.
        SaveMemoryFailure = EPictureMemory(ImageEnWin->ImageWidth(), ImageEnWin->ImageHeight()).Message;
        ok = false;
    } catch (const std::bad_alloc&) {
        SaveMemoryFailure = EPictureMemory(ImageEnWin->ImageWidth(), ImageEnWin->ImageHeight()).Message;
        ok = false;
    } catch (const EIEWriteStopped& e) {
        // Nobody is to be asked: the end that stopped it keeps the picture.
        LastSaveFailure = e.Message;
        std::fprintf(stderr, "Pictavo: the save of \"%s\" was given up for the end of the program\n", path.c_str());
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
    render->IEBitmap()->FreeImage();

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

bool TMainForm::IsProgramTempFile(const AnsiString& path) const {
    if (TempFolder.IsEmpty()) return false;
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::weakly_canonical(TempFolder.str(), error);
    if (error) return false;
    const std::filesystem::path parent = std::filesystem::weakly_canonical(std::filesystem::path(path.str()).parent_path(), error);
    return !error && parent == folder;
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
    if (modified) WarnIfChangesCannotBeSaved();
    else SaveMemoryWarned = false;
}

size_t TMainForm::SaveWorkingBytes(int width, int height) const {
    // A band of the picture with its alpha, the drawing's scratch bitmaps of a band, and the
    // PNG writer's filtered and deflated rows of a stripe; then what the libraries take.
    const size_t pixels = size_t(std::max(width, 1)) * size_t(std::max(height, 1));
    const size_t band = std::min(RenderBandBytes, pixels * 4);
    const size_t stripe = std::min(size_t(32) << 20, pixels * 4);
    return 3 * band + 2 * stripe + (size_t(48) << 20);
}

// Asked as the memory a save will ask for: the address space the process may still take (what
// `ulimit -v` bounds), without touching a page of it.
bool TMainForm::SaveMemoryCanBeHad(int width, int height) const {
    const size_t bytes = SaveWorkingBytes(width, height);
    try {
        PictureMemoryClaim(bytes, width, height);
    } catch (const EPictureMemory&) {
        return false;
    }
    void* probe = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (probe == MAP_FAILED) return false;
    ::munmap(probe, bytes);
    return true;
}

void TMainForm::WarnIfChangesCannotBeSaved() {
    if (SaveMemoryWarned || ReportIfNoImage(false)) return;
    const int w = ImageEnWin->ImageWidth(), h = ImageEnWin->ImageHeight();
    if (SaveMemoryCanBeHad(w, h)) return;
    SaveMemoryWarned = true;
    const AnsiString text = "Pictavo cannot save this picture of " + IntToStr(w) + " x " + IntToStr(h) +
                            " pixels now: the memory a save needs beside the picture (about " +
                            IntToStr(int(SaveWorkingBytes(w, h) >> 20)) +
                            " MB) cannot be had.\r\n\r\nThe change stays in the editor, but it cannot be written to "
                            "a file until memory is free: close other programs, or make the picture smaller, then "
                            "save.";
    SetStatusText("cannot be saved: memory is short", 0);
    ShowMessageGuarded(text);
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
