// The multi-page export: screenshot files as the pages of one PDF document or the frames of
// one animated GIF, built on a worker (its builder, files/MultiPictureBuilder.h, is here too).
// The document is written under a hidden name first; only once it is complete, and the user
// has agreed to what it lacks, does a file of the chosen name go to the trash and the new one
// take its name. A PDF is named after what went into it, which only the build tells; an
// animated GIF takes long to build, so its name is asked for first.
#include "app/MainForm.h"

#include "app/EndNote.h"
#include "app/OptionsForm.h"
#include "files/HiddenTemporary.h"
#include "files/MultiPictureBuilder.h"
#include "files/SaveAsRules.h"
#include "files/SaveCallers.h"
#include "platform/core/Exceptions.h"
#include "platform/core/StrUtils.h"
#include "platform/core/SysUtils.h"
#include "platform/graphics/PictureMemory.h"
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
#include <cstdio>
#include <exception>
#include <new>
#include <vector>

// ---- the builder ---------------------------------------------------------------------------

namespace {

std::function<void()>& FrameHook() {
    static std::function<void()> hook;
    return hook;
}

// What a build this short costs the window is not worth a window of its own.
constexpr int kQuietMs = 500;
int gQuietMs = kQuietMs;
// A picture whose file says no resolution is laid out at this one.
constexpr int kDefaultPageDpi = 80;

constexpr const char* kNoPicture = "it is damaged, or no picture";

// Why a file could not be read, in the user's words.
AnsiString LoadFailureText(const TImageEnIO& io) {
    if (io.LastFailure() == ielfTooLarge || io.LastFailure() == ielfMemory) {
        AnsiString text = io.LastError();
        if (text.Length() > 0 && text[text.Length()] == '.') text = text.SubString(1, text.Length() - 1);
        return text;
    }
    return kNoPicture;
}

// A page as large as the picture at its own resolution.
void PreparePage(TIOParams& params, const TIEBitmap& picture) {
    params.JPEG_Quality = 99;
    params.PDF_Compression = ioPDF_JPEG;
    if (params.DPIX <= 0) params.DPIX = kDefaultPageDpi;
    if (params.DPIY <= 0) params.DPIY = kDefaultPageDpi;
    params.PDF_PaperWidth = saveas::PixelsToPoints(picture.Width(), params.DPIX);
    params.PDF_PaperHeight = saveas::PixelsToPoints(picture.Height(), params.DPIY);
}

}  // namespace

void TMultiPictureBuilder::SetFrameHook(std::function<void()> hook) { FrameHook() = std::move(hook); }

void SetMultiPictureQuietTime(int ms) { gQuietMs = ms < 0 ? kQuietMs : ms; }

TMultiPictureBuilder::TMultiPictureBuilder(TKind kind, std::vector<AnsiString> files, AnsiString target, int gifDelay)
    : kind_(kind), files_(std::move(files)), target_(std::move(target)), delay_(gifDelay) {}

TMultiPictureBuilder::~TMultiPictureBuilder() {
    cancel_ = true;
    if (thread_.joinable()) thread_.join();
}

void TMultiPictureBuilder::Start() {
    if (thread_.joinable()) return;
    thread_ = std::thread([this] { Run(); });
}

bool TMultiPictureBuilder::WaitFor(int ms) {
    std::unique_lock lock(mutex_);
    ended_.wait_for(lock, std::chrono::milliseconds(ms > 0 ? ms : 0), [this] { return bool(finished_); });
    return finished_;
}

AnsiString TMultiPictureBuilder::Current() const {
    const int i = done_;
    return i < Count() ? files_[size_t(i)] : AnsiString();
}

void TMultiPictureBuilder::Run() {
    TOutcome outcome;
    const bool gif = kind_ == TKind::AnimatedGif;
    try {
        // A bitmap of its own: the worker touches nothing the window shows.
        TImageEnIO io;
        if (gif) io.CreateGIFFile(target_);
        else io.CreatePDFFile(target_);
        for (const AnsiString& file : files_) {
            if (const std::function<void()>& hook = FrameHook()) hook();
            if (cancel_) break;
            // What the last file said (its delay, its resolution) must not pass for this one.
            io.Params.SetDefaultParams();
            if (!io.LoadFromFile(file)) {
                outcome.LeftOut.push_back({file, LoadFailureText(io)});
                ++done_;
                continue;
            }
            if (cancel_) break;
            try {
                if (gif) {
                    io.Params.GIF_DelayTime = delay_;
                    io.SaveToGIF();
                } else {
                    PreparePage(io.Params, *io.IEBitmap());
                    io.SaveToPDF();
                }
                if (outcome.Written++ == 0) outcome.FirstWritten = file;
            } catch (const EPictureMemory& e) {
                outcome.LeftOut.push_back({file, e.Message});
            } catch (const std::bad_alloc&) {
                const TIEBitmap* b = io.IEBitmap();
                outcome.LeftOut.push_back({file, EPictureMemory(b->Width(), b->Height()).Message});
            }
            // The next picture may need the memory this one holds.
            io.IEBitmap()->FreeImage();
            ++done_;
        }
        outcome.Cancelled = cancel_;
        if (!outcome.Cancelled && outcome.Written > 0) {
            if (gif) io.CloseGIFFile();
            else io.ClosePDFFile();
        }
    } catch (const std::bad_alloc&) {
        outcome.Error = "not enough memory";
    } catch (const std::exception& e) {
        outcome.Error = e.what();
    }
    for (TLeftOut& l : outcome.LeftOut)
        if (l.Why.Length() > 0 && l.Why[l.Why.Length()] == '.') l.Why = l.Why.SubString(1, l.Why.Length() - 1);
    std::lock_guard lock(mutex_);
    outcome_ = outcome;
    finished_ = true;
    ended_.notify_all();
}

bool RunMultiPictureBuilder(TMultiPictureBuilder& builder, TCustomForm* owner,
                            const std::function<void()>& givenUpAtEnd) {
    builder.Start();
    if (builder.WaitFor(gQuietMs)) return false;

    const bool gif = builder.Kind() == TMultiPictureBuilder::TKind::AnimatedGif;
    bool endOfProgram = false;
    const auto ending = [] { return ProgramEnding() || (MainForm && MainForm->IsQuitRequested()); };
    const auto giveUp = [&] {
        if (endOfProgram) return;
        endOfProgram = true;
        builder.Cancel();
        // Said before the worker is waited for: the end may not wait long.
        if (givenUpAtEnd) givenUpAtEnd();
    };

    TForm* form = CreateComponent<TForm>(owner);
    form->SetCaption(gif ? "Saving animated GIF" : "Saving PDF");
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
    const auto show = [&builder, label, gif] {
        if (builder.Cancelling()) return;
        label->SetCaption(AnsiString(gif ? "Frame " : "Page ") +
                          IntToStr(std::min(builder.Done() + 1, builder.Count())) + " of " +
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
        if (!builder.Finished() && ending()) {
            giveUp();
            label->SetCaption("Cancelling..");
        }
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
    if (!builder.Finished() && ending()) giveUp();
    builder.Cancel();
    builder.WaitFor(60000);
    form->Free();
    return endOfProgram;
}

// ---- the export ----------------------------------------------------------------------------

namespace {

// Names listed in a question or the status bar; the rest are counted.
constexpr size_t kNamedFiles = 8;

AnsiString NoneReadText(int files) {
    return files == 1 ? AnsiString("ERROR: The selected file could not be read; nothing was saved.")
                      : "ERROR: None of the " + IntToStr(files) + " selected files could be read; nothing was saved.";
}

AnsiString DocumentWord(const AnsiString& extension) { return extension == "gif" ? "animated GIF" : "PDF"; }

// The files left out, one a line with why, the rest counted.
AnsiString LeftOutLines(const std::vector<TMultiPictureBuilder::TLeftOut>& leftOut) {
    AnsiString text;
    for (size_t i = 0; i < leftOut.size() && i < kNamedFiles; ++i)
        text += "\n    " + ExtractFileName(leftOut[i].File) + ": " + leftOut[i].Why + ".";
    if (leftOut.size() > kNamedFiles) text += "\n    ... and " + IntToStr(int(leftOut.size() - kNamedFiles)) + " more.";
    return text;
}

AnsiString LeftOutNames(const std::vector<TMultiPictureBuilder::TLeftOut>& leftOut) {
    AnsiString text;
    for (size_t i = 0; i < leftOut.size() && i < kNamedFiles; ++i)
        text += (i ? ", " : "") + ExtractFileName(leftOut[i].File);
    if (leftOut.size() > kNamedFiles) text += ", ...";
    return text;
}

// A document that lacks some of the pictures is written only when the user says so, having
// been told which and why. An end that nobody may be asked at counts as no.
bool AgreeToWhatIsLeftOut(TMainForm& f, const TMultiPictureBuilder::TOutcome& outcome, int files,
                          const AnsiString& extension) {
    if (outcome.LeftOut.empty()) return true;
    const int left = int(outcome.LeftOut.size());
    const AnsiString text = IntToStr(left) + " of the " + IntToStr(files) + " pictures could not be put into the " +
                            DocumentWord(extension) + ":\n" + LeftOutLines(outcome.LeftOut) + "\n\nSave the " +
                            DocumentWord(extension) + " with the other " + IntToStr(outcome.Written) + " without " +
                            (left == 1 ? "it" : "them") + "?";
    if (f.IsQuitRequested() || !SessionInteractionAllowed()) return false;
    f.ShowMainFormIfMinimizedOrNonForeground();
    return MessageDlg(text, mtConfirmation, mbYesNo, 0) == mrYes;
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

void TellSaved(TMainForm& f, const AnsiString& name, const TMultiPictureBuilder::TOutcome& outcome, int files,
               bool openAfterwards) {
    AnsiString text = "Saved '" + name + "' (" + f.FormatFileSizeText(name) + ")";
    if (!outcome.LeftOut.empty())
        text += " without " + IntToStr(int(outcome.LeftOut.size())) + " of the " + IntToStr(files) +
                " pictures: " + LeftOutNames(outcome.LeftOut);
    f.SetStatusText(text + ".", 0);
    if (openAfterwards) f.ShellOpenFile(name);
}

// A document given up because the program ended is said where it can still be read: on
// stderr, and in the note for the next start, which the end may have written already.
void NoteGivenUp(TMainForm& f, const AnsiString& output, const AnsiString& what) {
    std::fprintf(stderr, "Pictavo: %s was not written: Pictavo ended while it was being made (%s)\n", what.c_str(),
                 output.c_str());
    f.EndNote.Add(AnsiString(endnote::kUnwritten) + "\t" + output + "\t" +
                  endnote::Shown((what + " was not written: Pictavo ended while it was being made").str(), 1000));
    f.WriteEndNote();
}

// Whether the build went through; if not, the status says why and nothing is left behind.
bool BuildWentThrough(TMainForm& f, const TMultiPictureBuilder::TOutcome& outcome, const AnsiString& temporary,
                      const AnsiString& name, int files, bool givenUp) {
    if (!outcome.Cancelled && outcome.Error.IsEmpty() && outcome.Written > 0 && HX_FileExists(temporary.str()))
        return true;
    HX_DeleteFile(temporary.str());
    if (givenUp) {
        f.SetStatusText("Not saved: Pictavo is ending.", 0);
    } else if (outcome.Cancelled) {
        f.SetStatusText("Cancelled: '" + name + "' was not saved.", 0);
    } else if (outcome.Written == 0 && outcome.Error.IsEmpty()) {
        // Pictures that open by themselves but could not be had here are not "unreadable":
        // the user is told which and why.
        const bool onlyNoPictures =
            std::all_of(outcome.LeftOut.begin(), outcome.LeftOut.end(),
                        [](const TMultiPictureBuilder::TLeftOut& l) { return l.Why == kNoPicture; });
        if (onlyNoPictures) {
            f.SetStatusText(NoneReadText(files), 0);
        } else {
            const AnsiString none = "Nothing was saved: " + (files == 1 ? AnsiString("the picture could not be added")
                                                                        : "none of the " + IntToStr(files) +
                                                                              " pictures could be added");
            f.SetStatusText("ERROR: " + none + " (" + LeftOutNames(outcome.LeftOut) + ").", 0);
            if (!f.IsQuitRequested() && SessionInteractionAllowed()) {
                f.ShowMainFormIfMinimizedOrNonForeground();
                MessageBox(f.Handle(), (none + ":\n" + LeftOutLines(outcome.LeftOut)).c_str(), "Error",
                           MB_OK | MB_ICONERROR);
            }
        }
    } else {
        // Why, in terms of the file the user knows rather than its hidden name.
        AnsiString why = outcome.Error;
        if (const int at = why.Pos(temporary); at > 0)
            why = why.SubString(1, at - 1) + name + why.SubString(at + temporary.Length(), why.Length());
        if (why.Length() > 0 && why[why.Length()] == '.') why = why.SubString(1, why.Length() - 1);
        f.SetStatusText("ERROR: Failed to save '" + name + "'" + (why.IsEmpty() ? AnsiString() : ": " + why) + ".", 0);
    }
    return false;
}

// The name first, then the frames in one pass away from the window's thread. The name is
// offered after the first file that looks like a picture: reading a large one whole would
// hold the window.
void ExportAnimatedGif(TMainForm& f, const TStringList& files, const AnsiString& purpose, bool skipDialog,
                       bool openAfterwards, bool recycle) {
    // Hundredths of a second, at least one.
    const int delay = std::max(int(OptionsForm->acNumberEditAnimatedGifInterval->Value()) / 10, 1);
    AnsiString firstPage;
    for (int j = 0; j < files.Count() && firstPage.IsEmpty(); ++j)
        if (TImageEnIO::FindFileFormat(files.Strings(j)) != ioUnknown) firstPage = files.Strings(j);
    if (firstPage.IsEmpty()) {
        f.SetStatusText(NoneReadText(files.Count()), 0);
        return;
    }
    AnsiString name;
    // The frames are made from the files with settings of their own: no page of one picture
    // applies to them.
    if (!f.PromptSaveAsFilename(name, nullptr, purpose, saveas::PagesSuffix(files.Count()), firstPage,
                                saveas::ExportFilter("gif"), "gif", skipDialog))
        return;

    const AnsiString temporary = HiddenTemporaryFor(name);
    std::vector<AnsiString> sources;
    for (int j = 0; j < files.Count(); ++j) sources.push_back(files.Strings(j));
    TMultiPictureBuilder builder(TMultiPictureBuilder::TKind::AnimatedGif, std::move(sources), temporary, delay);
    const bool givenUp = RunMultiPictureBuilder(builder, &f, [&] {
        NoteGivenUp(f, name, "The animated GIF of " + IntToStr(files.Count()) + " pictures");
    });
    const TMultiPictureBuilder::TOutcome& outcome = builder.Outcome();
    if (!BuildWentThrough(f, outcome, temporary, name, files.Count(), givenUp)) return;
    if (!AgreeToWhatIsLeftOut(f, outcome, files.Count(), "gif")) {
        HX_DeleteFile(temporary.str());
        f.SetStatusText("Not saved: '" + name + "' would have lacked " + IntToStr(int(outcome.LeftOut.size())) +
                            " of the " + IntToStr(files.Count()) + " pictures.",
                        0);
        return;
    }
    if (PlaceDocument(f, temporary, name, recycle)) TellSaved(f, name, outcome, files.Count(), openAfterwards);
}

// The pages first, under a hidden name in the temporary folder: the document is named after
// what went into it (its first page's file and the number of pages).
void ExportPdf(TMainForm& f, const TStringList& files, const AnsiString& purpose, bool skipDialog,
               bool openAfterwards, bool recycle) {
    const AnsiString temporaryFolder = HX_FolderExists(f.TempFolder.str()) ? f.TempFolder : GetTempFolder();
    AnsiString temporary = HiddenTemporaryFor(IncludeTrailingPathDelimiter(temporaryFolder) + "export.pdf");
    std::vector<AnsiString> sources;
    for (int j = 0; j < files.Count(); ++j) sources.push_back(files.Strings(j));
    TMultiPictureBuilder builder(TMultiPictureBuilder::TKind::Pdf, std::move(sources), temporary);
    const auto wouldBeNamed = [&](const AnsiString& first, int pages) {
        AnsiString name;
        f.PromptSaveAsFilename(name, nullptr, purpose, saveas::PagesSuffix(pages), first, saveas::ExportFilter("pdf"),
                               "pdf", true);
        return name;
    };
    const bool givenUp = RunMultiPictureBuilder(builder, &f, [&] {
        NoteGivenUp(f, wouldBeNamed(files.Strings(0), files.Count()),
                    "The PDF of " + IntToStr(files.Count()) + " pictures (the first " +
                        ExtractFileName(files.Strings(0)) + ")");
    });
    const TMultiPictureBuilder::TOutcome& outcome = builder.Outcome();
    const int pages = outcome.Written;
    const bool complete = !outcome.Cancelled && !givenUp && pages > 0;
    const AnsiString suggested = complete ? outcome.FirstWritten : files.Strings(0);
    // A document that could not be written is not offered under a name: the error names the
    // one it would have had.
    if (!BuildWentThrough(f, outcome, temporary, wouldBeNamed(suggested, complete ? pages : files.Count()),
                          files.Count(), givenUp))
        return;
    if (!AgreeToWhatIsLeftOut(f, outcome, files.Count(), "pdf")) {
        HX_DeleteFile(temporary.str());
        f.SetStatusText("Not saved: the PDF would have lacked " + IntToStr(int(outcome.LeftOut.size())) + " of the " +
                            IntToStr(files.Count()) + " pictures.",
                        0);
        return;
    }
    // The document is made: a preview or a parameter page of one picture would show settings
    // that do not apply to it, and a size that is not its own.
    AnsiString name;
    if (!f.PromptSaveAsFilename(name, nullptr, purpose, saveas::PagesSuffix(pages), suggested,
                                saveas::ExportFilter("pdf"), "pdf", skipDialog)) {
        HX_DeleteFile(temporary.str());
        return;
    }
    // Beside the chosen name, so that the earlier file goes only for a complete new one.
    const AnsiString beside = HiddenTemporaryFor(name);
    if (!Hxb_RenameFile(temporary, beside)) {
        HX_DeleteFile(temporary.str());
        f.SetStatusText("ERROR: Failed to save '" + name + "'.", 0);
        return;
    }
    if (PlaceDocument(f, beside, name, recycle)) TellSaved(f, name, outcome, files.Count(), openAfterwards);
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
    ImageEnViewFileExporter->Clear();
    if (extension == "gif") ExportAnimatedGif(*this, files, purpose, skipDialog, openAfterwards, recycle);
    else if (extension == "pdf") ExportPdf(*this, files, purpose, skipDialog, openAfterwards, recycle);
}
