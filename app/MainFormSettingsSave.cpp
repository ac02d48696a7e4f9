// The safe settings save: every form's settings go into the store, the store and the tools
// file are written to side files (".new") first, and the real files are replaced only when
// that write succeeded and produced more than a few bytes. The replacement itself is atomic,
// so an interrupted save leaves each file complete, old or new. A plain backup (".bak") is
// kept of each file, and a time-stamped recovery copy of a good backup when the current file
// looks damaged. Every file is made anew, never through a link at its name, for its owner
// only: the files and their copies hold folders, servers, senders and tools, and the secrets
// sealed. A file that could not be replaced is reported once, with the reason.
#include "app/MainForm.h"

#include "app/OptionsForm.h"
#include "app/SettingsFileCheck.h"
#include "app/SettingsSavers.h"
#include "capturectl/PostCapture2Form.h"
#include "output/INIMenuStorage.h"
#include "platform/core/Exceptions.h"
#include "platform/core/SafeReplace.h"
#include "platform/imaging/ImageEnView.h"
#include "platform/ui/CheckListBox.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Session.h"
#include "storage/rsIniData.h"
#include "storage/rsStorage.h"
#include "storage/rsUserEncryptor.h"
#include "util/Hxutils.h"
#include "util/Hxutils_mini.h"
#include "util/ui/Hxutils_mini_ui.h"
#include "vector/TImageEnVideoView.h"
#include "vector/ievect.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <exception>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

constexpr const char* kBalloonTitle = "PV error";
constexpr uint8_t kBalloonSeconds = 10;
constexpr off_t kSmallestSideFile = 5;  // a side file of this size or less is a failed write

AnsiString CurrentExceptionMessage() {
    try {
        throw;
    } catch (const Exception& e) {
        return e.Message;
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown exception";
    }
}

bool IsWritten(const AnsiString& sideFile) {
    struct stat st{};
    return ::stat(sideFile.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size > kSmallestSideFile;
}

off_t SizeOf(const AnsiString& file) {
    struct stat st{};
    return ::stat(file.c_str(), &st) == 0 && S_ISREG(st.st_mode) ? st.st_size : 0;
}

// The reason in plain words; detail is what the failed write said, for a reason no probe
// of the folder finds.
AnsiString CauseText(int error, const AnsiString& detail) {
    switch (error) {
    case 0: return detail.IsEmpty() ? AnsiString("The write failed.") : "The write failed: " + detail;
    case ENOSPC: return "The disk is full.";
    case EDQUOT: return "The disk quota is used up.";
    case EROFS: return "The disk is read-only.";
    case EACCES:
    case EPERM: return AnsiString("The folder does not let Pictavo change its files (") + std::strerror(error) + ").";
    default: return AnsiString(std::strerror(error)) + ".";
    }
}

// Short lines, each path on a line of its own: the box is as wide as its longest line.
AnsiString UnsavedText(const std::vector<std::pair<AnsiString, int>>& unsaved, const AnsiString& detail) {
    AnsiString text = "The settings could not be saved:";
    std::vector<AnsiString> causes;
    for (const auto& [file, error] : unsaved) {
        text += "\n    " + file;
        const AnsiString cause = CauseText(error, detail);
        if (std::find(causes.begin(), causes.end(), cause) == causes.end()) causes.push_back(cause);
    }
    for (const AnsiString& cause : causes) text += "\n" + cause;
    text += unsaved.size() > 1 ? "\nThe files keep the settings saved before."
                               : "\nThe file keeps the settings saved before.";
    return text;
}

// Points both stores back at their files on every way out.
class FileNamesRestore {
public:
    FileNamesRestore(TMainForm* form, AnsiString tools, AnsiString settings)
        : form_(form), tools_(std::move(tools)), settings_(std::move(settings)) {}
    ~FileNamesRestore() {
        form_->ToolsINIMenuStorage->SetFileName(tools_);
        form_->ToolsINIMenuStorage->SetWritesSideCopy(false);
        form_->rsIniData1->SetFileName(settings_);
        form_->rsIniData1->SetWritesSideCopy(false);
    }
    FileNamesRestore(const FileNamesRestore&) = delete;
    FileNamesRestore& operator=(const FileNamesRestore&) = delete;

private:
    TMainForm* form_;
    AnsiString tools_;
    AnsiString settings_;
};

}  // namespace

bool TMainForm::SaveSettings() {
    const auto step = [this](int number) {
        if (SaveStepHook) SaveStepHook(number);
    };
    step(0);
    SaveStageText = "Preparing to save";
    const int sentinel = OptionsForm->ComboBoxShutdownBugTest->ItemIndex();
    if (sentinel == -1) return true;
    if (!flag_didloadpostdisplaysettings) return false;
    const int kludge = OptionsForm->ComboBoxSafetyKludge->ItemIndex();
    if (kludge == 0 || kludge == -1) return true;
    step(1);

    const AnsiString toolsName = ToolsINIMenuStorage->FileName();
    const AnsiString settingsName = rsIniData1->FileName();
    const AnsiString T = toolsName;
    const AnsiString S = rsIniData1->GetFileName();
    step(2);

    // A damaged file would otherwise overwrite its good backup in the next step.
    Hxb_SaveRecoveryCopy(S, S + ".bak", "[MainForm.");
    Hxb_SaveRecoveryCopy(T, T + ".bak", "[MainTools]");
    step(3);

    // A damaged file never replaces the backup: the backup may be the last good copy. The
    // backup of the settings holds their secrets sealed, also those still clear in the file.
    using settingsfile::TState;
    if (HX_FileExists(T) && settingsfile::Examine(T, settingsfile::kToolsFile) != TState::Damaged)
        settingsfile::KeepCopy(T, T + ".bak", T, nullptr);
    if (HX_FileExists(S) && settingsfile::Examine(S, settingsfile::kSettingsFile) != TState::Damaged)
        settingsfile::KeepCopy(S, S + ".bak", S, rsUserEncryptor1);
    step(4);

    bool success = true;
    AnsiString failure;  // what the last failed write said
    std::vector<std::pair<AnsiString, int>> unsaved;  // each file not replaced, and why (errno)
    {
        FileNamesRestore restore(this, toolsName, settingsName);
        ToolsINIMenuStorage->SetFileName(T + ".new");
        ToolsINIMenuStorage->SetWritesSideCopy(true, settingsfile::CopyMode(T));
        rsIniData1->SetFileName(S + ".new");
        rsIniData1->SetWritesSideCopy(true, settingsfile::CopyMode(S));
        step(5);

        // Nothing stale may be merged into the new files.
        ::unlink((T + ".new").c_str());
        ::unlink((S + ".new").c_str());
        step(6);

        int state = 0;
        if (IsMainWindowHidden()) state = 1;
        else if (WindowState() == wsMaximized) state = 2;
        OptionsForm->ComboBoxWinState->SetItemIndex(state);
        step(7);

        OptionsForm->EditStreamedPrintSettings->SetText(SavePrintPreviewParams(ivec->IO()));
        OptionsForm->EditStreamedPrintSettings2->SetText(SavePrintPreviewParams(ImageEnWin->IO()));
        OptionsForm->EditStreamedPrintSettings3->SetText(
            SavePrintPreviewParams(PostCapture2Form ? PostCapture2Form->ImageEnView->IO() : nullptr));
        step(8);

        // A list not filled yet (start-up fills it from the object toolbar) knows no choice to
        // record.
        if (OptionsForm->CheckListBoxToolbarButtons->Items()->Count() > 0)
            OptionsForm->EditDisabledToolbarButtonsChecklist->SetText(
                Hxb_CheckListToText(OptionsForm->CheckListBoxToolbarButtons));
        step(9);

        // The tools file is replaced only when its writer finished: a write that stopped
        // part-way leaves a side file that must not take the real file's place.
        bool toolsWritten = false;
        try {
            for (const TSettingsSaveStage& stage : SettingsSaveStages()) {
                SaveStageText = stage.Text;
                const bool tools = SaveStageText == "Saving stage10";
                if (tools) SaveStageText += " via " + T + ".new";
                stage.Run(this);
                if (tools) toolsWritten = true;
            }
        } catch (...) {
            failure = CurrentExceptionMessage();
            ShowTrayBalloon(kBalloonTitle,
                            "ERROR: settings could not be saved (" + SaveStageText + ") - to file " + S + ".new" +
                                " -- will try once more; exception: " + failure,
                            kBalloonSeconds, false);
            for (int i = 0; i < 3; ++i) MessageBeep(0);
            std::this_thread::sleep_for(std::chrono::seconds(1));
            SaveStageText = "Saving final, really trying";
            try {
                rsStorage1->Save();
            } catch (...) {
                success = false;
                failure = CurrentExceptionMessage();
                ShowTrayBalloon(kBalloonTitle,
                                "ERROR: settings could not be saved (" + SaveStageText + ") - to file " + S + ".new" +
                                    "; exception: " + failure,
                                kBalloonSeconds, false);
            }
        }
        step(10);

        // A written side file gets the mark that tells it from one cut short later. A file
        // not replaced is reported with the errno of the step that failed, or, where the
        // write itself failed, with what stands in the way of writing in its folder.
        const auto replace = [&](const AnsiString& file, bool written) {
            const AnsiString side = file + ".new";
            int error = 0;
            if (written && IsWritten(side)) {
                if (!settingsfile::MarkComplete(side)) error = errno;
                else if (SafeCopyFileOver(side.str(), file.str(), settingsfile::kFileRules)) return;
                else error = errno;
            }
            if (error == 0)
                error = settingsfile::WriteProblem(file, int64_t(std::max(SizeOf(file), SizeOf(side))) + 4096);
            unsaved.emplace_back(file, error);
        };
        if (success) {
            replace(T, toolsWritten);
            step(11);
            replace(S, true);
        } else {
            replace(S, false);
            replace(T, false);
        }
        step(12);
    }
    step(13);
    // Copies from before (or set aside at start) may still hold secrets in clear.
    settingsfile::SealKeptCopies(S, rsUserEncryptor1);
    FlipShutdownBugTest();
    step(14);
    if (unsaved.empty()) {
        SettingsSaveProblem = AnsiString();
    } else {
        const AnsiString text = UnsavedText(unsaved, failure);
        if (text != SettingsSaveProblem && SessionInteractionAllowed()) {
            SettingsSaveProblem = text;
            ShowMessageGuarded(text);
        }
    }
    return true;
}

bool TMainForm::SaveSettingsToFile(const AnsiString& path) {
    SetSettingsFileNamesTo(path);
    bool ok = true;
    try {
        SaveSettings();
    } catch (...) {
        ok = false;
    }
    SetSettingsFileNames();
    return ok;
}
