// The screenshot folder: a requested folder made usable (templates, fall-backs, creation, a
// writability probe) and made current for the browser list and the folder watcher.
#include "app/MainForm.h"

#include "app/OptionsForm.h"
#include "platform/core/SafeReplace.h"
#include "platform/core/SysUtils.h"
#include "platform/system/OxygenDirectorySpy.h"
#include "platform/ui/AcCheckGroupBox.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/Edit.h"
#include "platform/ui/JamShellList.h"
#include "platform/ui/Timer.h"
#include "util/Hxutils.h"
#include "util/Hxutils_mini.h"

#include <filesystem>

void TMainForm::BuildScreenshotFolderComponents() {
    TimerPendingFileSelect = CreateComponent<TTimer>(this);
    TimerPendingFileSelect->SetName("TimerPendingFileSelect");
    TimerPendingFileSelect->SetEnabled(false);
    TimerPendingFileSelect->SetInterval(1000);
    TimerPendingFileSelect->OnTimer = TNotifyEvent(this, &TMainForm::TimerPendingFileSelectTimer);
    JamShellList->OnPathChanged = TNotifyEvent(this, &TMainForm::JamShellListPathChanged);
}

bool TMainForm::SwitchToScreenshotFolder(const AnsiString& path, bool userChoice) {
    if (!SaveChangesIfModified()) return false;
    OptionsForm->FolderPathEdit->SetText(path);
    const AnsiString folder = Hxb_TrimSlashes(path);
    ScreenshotFolderSwitched = true;
    if (userChoice) {
        OptionsForm->acCheckGroupBoxAutoFile->SetChecked(false);
        OptionsForm->CheckBoxAutoCreateMyJunk->SetChecked(false);
    }
    SetScreenshotShellFolderPath(folder, !userChoice);
    // An unchanged image from another folder leaves the editor; unsaved edits keep it there.
    if (!Modified && !CurrentFile.IsEmpty() && !IsCurrentScreenshotFolder(ExtractFilePath(CurrentFile)))
        CheckIfImageShouldBeBlanked(true);
    return true;
}

void TMainForm::SetInitialScreenshotPath(const AnsiString& path) { SwitchToScreenshotFolder(path, false); }

bool TMainForm::SwitchToScreenshotFolderIfExists(const AnsiString& path) {
    if (!FolderExistsOrUnc(path, false)) return false;
    return SwitchToScreenshotFolder(path, true);
}

bool TMainForm::SetScreenshotShellFolderPath(AnsiString path, bool alwaysCheckWritable) {
    path = FixScreenshotPath(path);
    if (path.IsEmpty()) return false;
    // A network path is never found by the folder test, so it is always probed.
    if (alwaysCheckWritable || !HX_FolderExists(path.str())) {
        if (!HX_IsFolderWritable(path.str())) {
            const bool exists = FolderExistsOrUnc(path, false);
            // Created when missing: the next capture is saved there. The warning names the
            // folder that is used, which may be the very folder it warns about.
            const AnsiString fallback = DefaultScreenshotFolder;
            HX_ForceDirectories(fallback.str());
            std::error_code ec;
            AnsiString outcome;
            if (std::filesystem::equivalent(path.str(), fallback.str(), ec))
                outcome = "It is the default screenshot directory and stays in use: captures cannot be saved there "
                          "until it can be written.";
            else if (!HX_IsFolderWritable(fallback.str()))
                outcome = "Reverting to default screenshot directory '" + fallback + "', which cannot be written "
                          "either.";
            else
                outcome = "Reverting to default screenshot directory '" + fallback + "'.";
            ShowMessageGuarded("WARNING: Requested Screenshot directory '" + path +
                               (exists ? "' was found but is not writeable." : "' was not found.") + "\r\n " +
                               outcome);
            path = fallback;
        }
    }
    if (OptionsForm->CheckBoxAutoAddEveryFolderToMovetoList->Checked()) AddFavoriteFolder(path, -1);
    SetCurrentScreenshotPath(path);
    return true;
}

namespace {

// The folder a folder setting names: fields expanded, then relative paths, "%CONFIGDIR%" and
// "%CURDIR%" all meaning the configuration folder (the process's own current folder is never
// used).
AnsiString ResolveFolderSetting(TMainForm& f, const AnsiString& path, bool create) {
    const std::string config = f.ConfigFolder.str();
    const AnsiString expanded = f.ExpandFolderTemplate(path, true);
    return AnsiString(
        HX_ResolveFolderSetting(expanded.str(), "Screenshots", config, config, config, f.ProgramFolder.str(), create));
}

}  // namespace

AnsiString TMainForm::FixScreenshotPath(const AnsiString& path) {
    const auto exists = [this](const AnsiString& folder) { return FolderExistsOrUnc(folder, false); };
    const auto created = [&](const AnsiString& folder) {
        if (!folder.IsEmpty()) HX_ForceDirectories(folder.str());
        return exists(folder);
    };
    const std::string config = ConfigFolder.str();
    const AnsiString result = ResolveFolderSetting(*this, path, true);
    if (exists(result)) return result;
    if (!result.IsEmpty() && !config.empty() && HX_IsRelativePath(result.c_str())) {
        const AnsiString joined(HX_JoinRelativePath(result.str(), config));
        if (exists(joined)) return joined;
    }
    if (created(result)) return result;
    if (exists(DefaultScreenshotFolder) || created(DefaultScreenshotFolder)) return DefaultScreenshotFolder;
    const AnsiString configShots = ConfigFolder + "Screenshots";
    if (exists(configShots) || created(configShots)) return configShots;
    if (exists(ConfigFolder)) return ConfigFolder;
    return AnsiString();
}

void TMainForm::SetCurrentScreenshotPath(AnsiString path) {
    if (!path.IsEmpty() && path.str().back() != '/') path += "/";
    // Assigned before the list moves, so the list's path event finds it current.
    ScreenshotPath = path;
    // A save killed part-way left its hidden temporary here.
    RemoveAbandonedReplacements(path.str());
    SetShellListFolder(path);
    ScreenshotPathChanged();
}

AnsiString TMainForm::GetScreenshotPath() { return ScreenshotPath; }

void TMainForm::RecreateScreenshotFolderIfGone(const AnsiString& folder) {
    if (ScreenshotPath.IsEmpty() || HX_FolderExists(folder.str()) || !IsCurrentScreenshotFolder(folder)) return;
    HX_ForceDirectories(ScreenshotPath.str());
    // The watch went with the old folder (or follows it to where it was moved).
    if (HX_FolderExists(ScreenshotPath.str())) SetShellListFolder(ScreenshotPath);
}

// The folder option keeps the folder as the user wrote it ("Screenshots", fields): it names
// the current folder also when it resolves to it, so that applying the options does not
// switch (and ask about unsaved changes) every time.
bool TMainForm::IsCurrentScreenshotFolder(const AnsiString& folder) {
    if (Hxb_SameFolder(folder, ScreenshotPath)) return true;
    return !ScreenshotPath.IsEmpty() && Hxb_SameFolder(ResolveFolderSetting(*this, folder, false), ScreenshotPath);
}

void TMainForm::SetShellListFolder(const AnsiString& path) {
    JamShellList->SetPath(path);
    WatchScreenshotFolder(path);
}

void TMainForm::WatchScreenshotFolder(const AnsiString& path) {
    OxygenDirectorySpy->Directories()->Clear();
    OxygenDirectorySpy->Directories()->Add(path);
}

// The list moved into another folder (a folder item or ".." opened): it becomes the
// screenshot folder.
void TMainForm::JamShellListPathChanged(TObject* /*Sender*/) {
    if (!IsReady()) return;
    const AnsiString listed = JamShellList->Path();
    if (!IsCurrentScreenshotFolder(listed)) SwitchToScreenshotFolder(listed, true);
}
