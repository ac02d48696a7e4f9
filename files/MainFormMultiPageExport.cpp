// The multi-page export: screenshot files as the pages of one PDF document or the frames of
// one animated GIF. The document is written under a hidden name first and named after what
// went into it; only once it is complete does a file of the chosen name go to the trash and
// the new one take its name.
#include "app/MainForm.h"

#include "app/OptionsForm.h"
#include "files/HiddenTemporary.h"
#include "files/SaveAsRules.h"
#include "files/SaveCallers.h"
#include "platform/core/Exceptions.h"
#include "platform/core/StrUtils.h"
#include "platform/core/SysUtils.h"
#include "platform/imaging/ImageEnIO.h"
#include "platform/imaging/ImageEnView.h"
#include "platform/system/SpecialFolders.h"
#include "platform/ui/AcNumberEdit.h"
#include "platform/ui/Dialogs.h"
#include "util/Hxutils.h"
#include "util/Hxutils_mini.h"

#include <algorithm>
#include <exception>

void TMainForm::ExportFilesToMultiImage(bool openFileOnly, const AnsiString& purpose, const AnsiString& extension,
                                        bool skipDialog, bool openAfterwards) {
    // The pages are read from the files on disk: a video or an animation shown unchanged has
    // nothing to be saved first, so it is not marked changed (which only asked to save it).
    if (!ConditionallySaveCurrentFile(savecallers::MultiPageExport)) return;
    const bool recycle = UseRecycleBinForDelete();

    TStringList files;
    if (openFileOnly) {
        if (!CurrentFile.IsEmpty()) files.Add(CurrentFile);
    } else {
        GetSelectedBrowserFiles(&files);
    }
    if (files.Count() == 0) {
        Beep();
        ShowMessageGuarded("Select file(s) first.");
        return;
    }

    // Hundredths of a second, at least one.
    const int delay = std::max(int(OptionsForm->acNumberEditAnimatedGifInterval->Value()) / 10, 1);
    TImageEnView* exporter = ImageEnViewFileExporter;
    exporter->Clear();
    TImageEnIO* io = exporter->IO();

    // The document is named after what went into it (its first page's file and the number of
    // pages), which only reading every file tells: it is written first, under a hidden name in
    // the temporary folder, and named afterwards.
    const AnsiString temporaryFolder = HX_FolderExists(TempFolder.str()) ? TempFolder : GetTempFolder();
    AnsiString temporary = HiddenTemporaryFor(IncludeTrailingPathDelimiter(temporaryFolder) + "export." + extension);
    AnsiString firstPage;
    int written = 0, skipped = 0;
    bool failed = false;
    try {
        for (int j = 0; j < files.Count(); ++j) {
            const AnsiString source = files.Strings(j);
            // What the last source said (its DPI, the frame index written) must not pass for
            // what this one says.
            io->Params.SetDefaultParams();
            // An unreadable file would repeat the page before it.
            if (!io->LoadFromFile(source)) {
                ++skipped;
                continue;
            }
            if (firstPage.IsEmpty()) firstPage = source;
            io->Params.JPEG_Quality = 99;
            io->Params.PDF_Compression = ioPDF_JPEG;
            SetViewDpi(exporter, io->Params.DPIX, io->Params.DPIY);
            io->Params.PDF_PaperWidth = GetImageWidthInPoints(exporter);
            io->Params.PDF_PaperHeight = GetImageHeightInPoints(exporter);
            if (extension == "pdf") {
                if (written == 0) io->CreatePDFFile(temporary);
                io->SaveToPDF();
            } else if (extension == "gif") {
                io->Params.GIF_DelayTime = delay;
                if (written == 0) {
                    io->SaveToFileFormat(temporary, ioGIF);
                } else {
                    io->Params.ImageIndex = written;
                    io->InsertToFileGIF(temporary);
                }
            } else {
                continue;
            }
            ++written;
        }
        if (extension == "pdf" && written > 0) io->ClosePDFFile();
    } catch (const std::exception&) {
        // The document is incomplete: reported below, and the earlier file stays.
        failed = true;
        if (extension == "pdf") io->CreatePDFFile("");  // a new document drops the pages kept so far
    }
    io->Params.ImageIndex = 0;
    const auto drop = [&] {
        exporter->Clear();
        HX_DeleteFile(temporary.str());
    };
    const auto fail = [&](const AnsiString& text) {
        drop();
        SetStatusText(text, 0);
    };
    if (skipped == files.Count()) {
        fail(files.Count() == 1 ? AnsiString("ERROR: The selected file could not be read; nothing was saved.")
                                : "ERROR: None of the " + IntToStr(files.Count()) +
                                      " selected files could be read; nothing was saved.");
        return;
    }

    // A document that could not be written is not offered under a name: the error names the
    // one it would have had.
    const bool complete = !failed && written > 0 && HX_FileExists(temporary.str());
    AnsiString name;
    if (complete && !skipDialog) {
        // The dialog shows the first page.
        io->Params.SetDefaultParams();
        io->LoadFromFile(firstPage);
    }
    if (!PromptSaveAsFilename(name, exporter, purpose, saveas::PagesSuffix(files.Count() - skipped), firstPage,
                              saveas::ExportFilter(extension), extension, skipDialog || !complete)) {
        drop();
        return;
    }
    if (!complete) {
        fail("ERROR: Failed to save '" + name + "'.");
        return;
    }
    exporter->Clear();

    // Beside the chosen name, so that the earlier file goes only for a complete new one.
    {
        const AnsiString beside = HiddenTemporaryFor(name);
        if (!Hxb_RenameFile(temporary, beside)) {
            fail("ERROR: Failed to save '" + name + "'.");
            return;
        }
        temporary = beside;
    }
    if (HX_FileExists(name.str()) && !Hxb_DeleteFileOrRecycle(name, recycle)) {
        fail("ERROR: Failed to save new file '" + name + "' -- file open/in use?");
        return;
    }
    if (!Hxb_RenameFile(temporary, name)) {
        fail("ERROR: Failed to save '" + name + "'.");
        return;
    }
    AnsiString text = "Saved '" + name + "' (" + FormatFileSizeText(name) + ")";
    if (skipped > 0) text += "; skipped " + IntToStr(skipped) + " unreadable file(s).";
    SetStatusText(text, 0);
    if (openAfterwards) ShellOpenFile(name);
}
