// The safe settings save: every form's settings go into the store, the store and the tools
// file are written to side files (".new") first, and the real files are replaced only when
// that write succeeded and produced more than a few bytes. The replacement itself is atomic,
// so an interrupted save leaves each file complete, old or new. A plain backup (".bak") is
// kept of each file, and a time-stamped recovery copy of a good backup when the current file
// looks damaged.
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
#include "storage/rsIniData.h"
#include "storage/rsStorage.h"
#include "util/Hxutils.h"
#include "util/Hxutils_mini.h"
#include "util/ui/Hxutils_mini_ui.h"
#include "vector/TImageEnVideoView.h"
#include "vector/ievect.h"

#include <chrono>
#include <exception>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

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

// Points both stores back at their files on every way out.
class FileNamesRestore {
public:
    FileNamesRestore(TMainForm* form, AnsiString tools, AnsiString settings)
        : form_(form), tools_(std::move(tools)), settings_(std::move(settings)) {}
    ~FileNamesRestore() {
        form_->ToolsINIMenuStorage->SetFileName(tools_);
        form_->rsIniData1->SetFileName(settings_);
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

    // A damaged file never replaces the backup: the backup may be the last good copy.
    if (HX_FileExists(T) && settingsfile::Examine(T, "[MainTools]") != settingsfile::TState::Damaged)
        HX_CopyFile(T.str(), (T + ".bak").str());
    if (HX_FileExists(S) && settingsfile::Examine(S, "[MainForm.") != settingsfile::TState::Damaged)
        HX_CopyFile(S.str(), (S + ".bak").str());
    step(4);

    bool success = true;
    {
        FileNamesRestore restore(this, toolsName, settingsName);
        ToolsINIMenuStorage->SetFileName(T + ".new");
        rsIniData1->SetFileName(S + ".new");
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
            ShowTrayBalloon(kBalloonTitle,
                            "ERROR: settings could not be saved (" + SaveStageText + ") - to file " + S + ".new" +
                                " -- will try once more; exception: " + CurrentExceptionMessage(),
                            kBalloonSeconds, false);
            for (int i = 0; i < 3; ++i) MessageBeep(0);
            std::this_thread::sleep_for(std::chrono::seconds(1));
            SaveStageText = "Saving final, really trying";
            try {
                rsStorage1->Save();
            } catch (...) {
                success = false;
                ShowTrayBalloon(kBalloonTitle,
                                "ERROR: settings could not be saved (" + SaveStageText + ") - to file " + S + ".new" +
                                    "; exception: " + CurrentExceptionMessage(),
                                kBalloonSeconds, false);
            }
        }
        step(10);

        // A written side file gets the mark that tells it from one cut short later.
        if (success) {
            if (toolsWritten && IsWritten(T + ".new") && settingsfile::MarkComplete(T + ".new"))
                SafeCopyFileOver((T + ".new").str(), T.str());
            step(11);
            if (IsWritten(S + ".new") && settingsfile::MarkComplete(S + ".new"))
                SafeCopyFileOver((S + ".new").str(), S.str());
        }
        step(12);
    }
    step(13);
    FlipShutdownBugTest();
    step(14);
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
