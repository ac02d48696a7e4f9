// The multi-page export: screenshot files as the pages of one PDF document or the frames of
// one animated GIF (its builder, files/AnimatedGifBuilder.h, is here too). The document is written under a hidden name first; only once it is
// complete does a file of the chosen name go to the trash and the new one take its name. A PDF
// is named after what went into it, which reading every file tells; an animated GIF takes
// long to build, so its name is asked for first and the build runs with its progress shown.
#include "app/MainForm.h"

#include "app/OptionsForm.h"
#include "files/AnimatedGifBuilder.h"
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
#include "platform/ui/Button.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Form.h"
#include "platform/ui/Label.h"
#include "platform/ui/Session.h"
#include "platform/ui/Timer.h"
#include "util/Hxutils.h"
#include "util/Hxutils_mini.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <new>
#include <vector>

// ---- the animated GIF builder -------------------------------------------------------------

namespace {

std::function<void()>& FrameHook() {
    static std::function<void()> hook;
    return hook;
}

// What a build this short costs the window is not worth a window of its own.
constexpr int kQuietMs = 500;

}  // namespace

void TAnimatedGifBuilder::SetFrameHook(std::function<void()> hook) { FrameHook() = std::move(hook); }

TAnimatedGifBuilder::TAnimatedGifBuilder(std::vector<AnsiString> files, AnsiString target, int delay)
    : files_(std::move(files)), target_(std::move(target)), delay_(delay) {}

TAnimatedGifBuilder::~TAnimatedGifBuilder() {
    cancel_ = true;
    if (thread_.joinable()) thread_.join();
}

void TAnimatedGifBuilder::Start() {
    if (thread_.joinable()) return;
    thread_ = std::thread([this] { Run(); });
}

bool TAnimatedGifBuilder::WaitFor(int ms) {
    std::unique_lock lock(mutex_);
    ended_.wait_for(lock, std::chrono::milliseconds(ms > 0 ? ms : 0), [this] { return bool(finished_); });
    return finished_;
}

AnsiString TAnimatedGifBuilder::Current() const {
    const int i = done_;
    return i < Count() ? files_[size_t(i)] : AnsiString();
}

void TAnimatedGifBuilder::Run() {
    TOutcome outcome;
    try {
        // A bitmap of its own: the worker touches nothing the window shows.
        TImageEnIO io;
        io.CreateGIFFile(target_);
        for (const AnsiString& file : files_) {
            if (const std::function<void()>& hook = FrameHook()) hook();
            if (cancel_) break;
            // What the last file said (its delay, the frame shown) must not pass for this one.
            io.Params.SetDefaultParams();
            if (io.LoadFromFile(file)) {
                io.Params.GIF_DelayTime = delay_;
                io.SaveToGIF();
                ++outcome.Written;
            } else {
                ++outcome.Skipped;
            }
            ++done_;
        }
        outcome.Cancelled = cancel_;
        if (!outcome.Cancelled && outcome.Written > 0) io.CloseGIFFile();
    } catch (const std::bad_alloc&) {
        outcome.Error = "not enough memory";
    } catch (const std::exception& e) {
        outcome.Error = e.what();
    }
    std::lock_guard lock(mutex_);
    outcome_ = outcome;
    finished_ = true;
    ended_.notify_all();
}

void RunAnimatedGifBuilder(TAnimatedGifBuilder& builder, TCustomForm* owner) {
    builder.Start();
    if (builder.WaitFor(kQuietMs)) return;

    TForm* form = CreateComponent<TForm>(owner);
    form->SetCaption("Saving animated GIF");
    form->SetBorderStyle(bsDialog);
    form->SetPosition(owner ? poOwnerFormCenter : poMainFormCenter);
    form->SetClientWidth(420);
    form->SetClientHeight(96);
    auto* label = CreateComponent<TLabel>(form);
    label->SetName("LabelProgress");
    label->SetParent(form);
    label->SetBounds(12, 14, 396, 34);
    label->SetAutoSize(false);
    auto* cancel = CreateComponent<TButton>(form);
    cancel->SetName("ButtonCancel");
    cancel->SetParent(form);
    cancel->SetCaption("Cancel");
    cancel->SetCancel(true);
    cancel->SetBounds(170, 58, 80, 25);

    const auto ask = [&builder, label] {
        builder.Cancel();
        label->SetCaption("Cancelling..");
    };
    const auto show = [&builder, label] {
        if (builder.Cancelling()) return;
        label->SetCaption("Frame " + IntToStr(std::min(builder.Done() + 1, builder.Count())) + " of " +
                          IntToStr(builder.Count()) + ": " + ExtractFileName(builder.Current()));
    };
    cancel->OnClick = TNotifyEvent::FromFunction([&](TObject*) { ask(); });
    // The window stays until the worker has stopped: a close asks it to stop.
    form->OnCloseQuery = TCloseQueryEvent::FromFunction([&](TObject*, bool& canClose) {
        canClose = builder.Finished();
        if (!canClose) ask();
    });
    auto* timer = CreateComponent<TTimer>(form);
    timer->SetInterval(100);
    timer->OnTimer = TNotifyEvent::FromFunction([&](TObject*) {
        if (!builder.Cancelling() && (ProgramEnding() || (MainForm && MainForm->IsQuitRequested()))) ask();
        if (builder.Finished()) {
            timer->SetEnabled(false);
            form->SetModalResult(builder.Outcome().Cancelled ? mrCancel : mrOk);
            return;
        }
        show();
    });
    show();
    form->ShowModal();
    // A loop ended from outside (the display gone, the application ending) leaves the worker
    // to be stopped here.
    builder.Cancel();
    builder.WaitFor(60000);
    form->Free();
}

// ---- the export ----------------------------------------------------------------------------

namespace {

AnsiString NoneReadText(int files) {
    return files == 1 ? AnsiString("ERROR: The selected file could not be read; nothing was saved.")
                      : "ERROR: None of the " + IntToStr(files) + " selected files could be read; nothing was saved.";
}

// The complete document under its hidden name takes the chosen name; an earlier file of that
// name goes first (to the trash when recycle). False, with the status saying why, when it
// could not; the hidden file is gone then.
bool PlaceDocument(TMainForm& f, const AnsiString& temporary, const AnsiString& name, bool recycle) {
    const auto fail = [&](const AnsiString& text) {
        HX_DeleteFile(temporary.str());
        f.SetStatusText(text, 0);
        return false;
    };
    if (HX_FileExists(name.str()) && !Hxb_DeleteFileOrRecycle(name, recycle))
        return fail("ERROR: Failed to save new file '" + name + "' -- file open/in use?");
    if (!Hxb_RenameFile(temporary, name)) return fail("ERROR: Failed to save '" + name + "'.");
    return true;
}

void TellSaved(TMainForm& f, const AnsiString& name, int skipped, bool openAfterwards) {
    AnsiString text = "Saved '" + name + "' (" + f.FormatFileSizeText(name) + ")";
    if (skipped > 0) text += "; skipped " + IntToStr(skipped) + " unreadable file(s).";
    f.SetStatusText(text, 0);
    if (openAfterwards) f.ShellOpenFile(name);
}

// The name first, offered after the first file that can be read (the dialog shows it), then
// the frames in one pass away from the window's thread.
void ExportAnimatedGif(TMainForm& f, const TStringList& files, const AnsiString& purpose, bool skipDialog,
                       bool openAfterwards, bool recycle) {
    // Hundredths of a second, at least one.
    const int delay = std::max(int(OptionsForm->acNumberEditAnimatedGifInterval->Value()) / 10, 1);
    TImageEnView* exporter = f.ImageEnViewFileExporter;
    exporter->Clear();
    TImageEnIO* io = exporter->IO();
    AnsiString firstPage;
    for (int j = 0; j < files.Count() && firstPage.IsEmpty(); ++j) {
        io->Params.SetDefaultParams();
        if (io->LoadFromFile(files.Strings(j))) firstPage = files.Strings(j);
    }
    if (firstPage.IsEmpty()) {
        exporter->Clear();
        f.SetStatusText(NoneReadText(files.Count()), 0);
        return;
    }
    AnsiString name;
    const bool named = f.PromptSaveAsFilename(name, exporter, purpose, saveas::PagesSuffix(files.Count()), firstPage,
                                              saveas::ExportFilter("gif"), "gif", skipDialog);
    exporter->Clear();
    io->Params.SetDefaultParams();
    if (!named) return;

    const AnsiString temporary = HiddenTemporaryFor(name);
    std::vector<AnsiString> sources;
    for (int j = 0; j < files.Count(); ++j) sources.push_back(files.Strings(j));
    TAnimatedGifBuilder builder(std::move(sources), temporary, delay);
    RunAnimatedGifBuilder(builder, &f);
    const TAnimatedGifBuilder::TOutcome& outcome = builder.Outcome();
    if (outcome.Cancelled || !outcome.Error.IsEmpty() || outcome.Written == 0 || !HX_FileExists(temporary.str())) {
        HX_DeleteFile(temporary.str());
        f.SetStatusText(outcome.Cancelled            ? "Cancelled: '" + name + "' was not saved."
                        : outcome.Written == 0 && outcome.Error.IsEmpty() ? NoneReadText(files.Count())
                                                                          : "ERROR: Failed to save '" + name + "'.",
                        0);
        return;
    }
    if (PlaceDocument(f, temporary, name, recycle)) TellSaved(f, name, outcome.Skipped, openAfterwards);
}

}  // namespace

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
    if (extension == "gif") {
        ExportAnimatedGif(*this, files, purpose, skipDialog, openAfterwards, recycle);
        return;
    }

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
        fail(NoneReadText(files.Count()));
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
    if (PlaceDocument(*this, temporary, name, recycle)) TellSaved(*this, name, skipped, openAfterwards);
}
