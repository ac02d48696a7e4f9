// Reading the settings: the store reads the settings file, then the savers copy it into the
// controls of the program's forms in a fixed order (app/SettingsSavers.h). While they do,
// IsReady answers false, so that the controls' change handlers keep quiet. The load also
// repairs what older releases wrote.
#include "app/MainForm.h"

#include "app/OptionsForm.h"
#include "app/PrintPreviewText.h"
#include "app/SettingsFileCheck.h"
#include "app/SettingsSavers.h"
#include "capturectl/PostCapture2Form.h"
#include "capturectl/QuickCaptureForm.h"
#include "output/INIMenuStorage.h"
#include "output/UploaderForm.h"
#include "platform/core/Exceptions.h"
#include "platform/core/SafeReplace.h"
#include "platform/core/SysUtils.h"
#include "platform/imaging/ImageEnIO.h"
#include "platform/imaging/ImageEnView.h"
#include "platform/ui/AcNumberEdit.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/CheckListBox.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Edit.h"
#include "platform/ui/RadioGroup.h"
#include "storage/rsIniData.h"
#include "storage/rsPropSaver.h"
#include "storage/rsStorage.h"
#include "util/FlagScope.h"
#include "util/Hxutils_mini.h"
#include "util/Hxutils_win.h"
#include "util/ui/Hxutils_mini_ui.h"
#include "vector/TImageEnVideoView.h"
#include "vector/ievect.h"

#include <sys/stat.h>

namespace {

constexpr int kMigrationLevel = 4;

// The e-mail command line of an older release, which attached only one file.
constexpr const char* kLegacyEmailCommandLine =
    "%APPDIR%ToolssendEmailsendEmail.exe -f \"%from%\" -t \"%to%\" -u \"%subject%\" -m \"%body%\" "
    "-s %host%:%port% -xu \"%username%\" -xp \"%password%\" -a %files%";
constexpr const char* kRepairedEmailCommandLine =
    "%APPDIR%ToolssendEmailsendEmail.exe -f \"%from%\" -t \"%to%\" -u \"%subject%\" -m \"%body%\" "
    "-s %host%:%port% -xu \"%username%\" -xp \"%password%\" -a %file%";
constexpr const char* kClipboardBitmapButton = "'Copy current screenshot to clipboard as bitmap'";

void RepairSettings(TOptionsForm* options) {
    TComboBox* email = options->ComboBoxCommandlineEmail;
    if (email->Text() == kLegacyEmailCommandLine) email->SetText(kRepairedEmailCommandLine);

    TacNumberEdit* level = options->acNumberEditLastMV;
    if (level->Value() == 0 && options->OnCaptureRadio->ItemIndex() != 2) options->OnCaptureRadio->SetItemIndex(1);
    if (level->Value() < kMigrationLevel) {
        TEdit* disabled = options->EditDisabledToolbarButtonsChecklist;
        const AnsiString list = disabled->Text();
        if (list.Pos(kClipboardBitmapButton) == 0)
            disabled->SetText(list.IsEmpty() ? AnsiString(kClipboardBitmapButton)
                                             : list + "|" + kClipboardBitmapButton);
    }
    level->SetValue(kMigrationLevel);

    if (options->CheckBoxNeedsSendmailComlineFix->Checked()) {
        if (email->Items()->Count() > 0) email->SetText(email->Items()->Strings(0));
        options->CheckBoxNeedsSendmailComlineFix->SetChecked(false);
    }
}

// The two files a start reads, each with the name the user is told and the text every copy
// from before the completeness mark holds.
struct TCheckedFile {
    AnsiString path;
    const char* what;
    const char* marker;
    const char* fallback;  // what the program does without a good copy
};

// What was found and done, in short lines with each path on a line of its own: the box is as
// wide as its longest line.
AnsiString RecoveryNote(const TCheckedFile& f, const AnsiString& aside, const AnsiString& copy) {
    AnsiString note = AnsiString("The ") + f.what + " was cut short or damaged:\n    " + f.path +
                      "\nIt was kept as:\n    " + aside + "\n";
    if (!copy.IsEmpty()) return note + "Its last good copy took its place:\n    " + copy;
    return note + "No good copy of it was found, so " + f.fallback;
}

bool IsFolder(const AnsiString& path) {
    struct stat st{};
    return !path.IsEmpty() && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Why the start-up load failed, in plain words; a folder where a file belongs is named as
// such rather than by the reader's error.
AnsiString LoadProblemText(const AnsiString& settings, const AnsiString& tools, const AnsiString& error,
                           bool unsaved) {
    const AnsiString folder = IsFolder(settings) ? settings : IsFolder(tools) ? tools : AnsiString();
    AnsiString text;
    if (!folder.IsEmpty())
        text = AnsiString("In place of the ") + (folder == settings ? "settings" : "tools") +
               " file there is a folder:\n    " + folder +
               "\nPictavo runs with its default settings and leaves the folder as it is.";
    else
        text = "The settings could not be read:\n    " + error +
               "\nPictavo runs with its default settings and leaves the file as it is.";
    if (unsaved) text += "\nSettings you change now are not saved when Pictavo ends.";
    if (!folder.IsEmpty()) text += "\nMove or rename the folder, then start Pictavo again.";
    return text;
}

}  // namespace

void TMainForm::RecoverDamagedSettingsFile() {
    const TCheckedFile files[] = {
        {rsIniData1->FileName(), "settings file", "[MainForm.", "Pictavo starts with its default settings."},
        {ToolsINIMenuStorage->FileName(), "tools file", "[MainTools]", "the Tools menu starts without your tools."},
    };
    for (const TCheckedFile& f : files) {
        if (settingsfile::Examine(f.path, f.marker) != settingsfile::TState::Damaged) continue;
        const AnsiString aside = f.path + "_" + FormatDateTime("yyyymmddhhnnss", Now()) + ".damaged";
        if (!Hxb_RenameFile(f.path, aside))
            throw Exception("The damaged " + AnsiString(f.what) + " \"" + f.path + "\" could not be kept aside as \"" +
                            aside + "\".");
        AnsiString copy = settingsfile::NewestGoodCopy(f.path, f.marker);
        if (!copy.IsEmpty() && !SafeCopyFileOver(copy.str(), f.path.str())) copy = AnsiString();
        if (!SettingsRecoveryNote.IsEmpty()) SettingsRecoveryNote += "\n\n";
        SettingsRecoveryNote += RecoveryNote(f, aside, copy);
    }
}

bool TMainForm::LoadSettings() {
    {
        FlagScope loading(LoadingSettings);
        LoadSettingsSteps();
    }
    if (UploaderForm) UploaderForm->RefreshServiceOptions();
    if (PostCapture2Form) PostCapture2Form->UpdateClipboardButtonMode();
    FlipShutdownBugTest();
    return true;
}

void TMainForm::LoadSettingsSteps() {
    rsStorage1->Load();
    for (const TSettingsSaverRow& row : SettingsSaverRows()) {
        if (row.LoadOrder == 0) continue;  // after the window shows
        if (row.LoadOrder == 2) {
            LoadOptionsFormSettings();
            continue;
        }
        if (row.LoadOrder == 3) continue;  // with the options dialog's first saver
        TrsPropSaver* saver = row.Get ? row.Get() : nullptr;
        if (!saver) continue;
        // The quick-capture bar keeps the placement the file does not name.
        const bool bar = QuickCaptureForm && saver->Owner() == QuickCaptureForm;
        if (bar) QuickCaptureForm->SaveBarPlacement();
        saver->LoadValues();
        if (bar) QuickCaptureForm->RestoreBarPlacement();
    }
    RepairSettings(OptionsForm);
    // The safe save records the list's unchecked entries, so the list starts from the text.
    if (OptionsForm->CheckListBoxToolbarButtons->Items()->Count() > 0)
        Hxb_CheckListFromText(OptionsForm->CheckListBoxToolbarButtons,
                              OptionsForm->EditDisabledToolbarButtonsChecklist->Text());

    const struct {
        TEdit* edit;
        TImageEnIO* io;
    } prints[] = {{OptionsForm->EditStreamedPrintSettings, ivec->IO()},
                  {OptionsForm->EditStreamedPrintSettings2, ImageEnWin->IO()},
                  {OptionsForm->EditStreamedPrintSettings3,
                   PostCapture2Form ? PostCapture2Form->ImageEnView->IO() : nullptr}};
    for (const auto& p : prints)
        if (!p.edit->Text().IsEmpty()) LoadPrintPreviewParams(p.io, p.edit->Text());

    LoadToolsFile();
    LoadToolFiles();
}

bool TMainForm::LoadOptionsFormSettings() {
    FlagScope loading(LoadingOptionsSettings);
    OptionsForm->rsPropSaver1->LoadValues();
    OptionsForm->rsPropSaver2->LoadValues();
    HX_SetDpiAwareness(OptionsForm->ComboBoxHighDpiOverride->ItemIndex());
    return true;
}

bool TMainForm::SaveOptionsFormSettings() {
    OptionsForm->rsPropSaver1->SaveValues();
    OptionsForm->rsPropSaver2->SaveValues();
    return true;
}

bool TMainForm::LoadPostDisplaySettings() {
    flag_didloadpostdisplaysettings = true;
    rsPropSaverAfterDisplay->LoadValues();
    return true;
}

void TMainForm::FlipShutdownBugTest() {
    TComboBox* sentinel = OptionsForm->ComboBoxShutdownBugTest;
    sentinel->SetItemIndex(sentinel->ItemIndex() == 1 ? 0 : 1);
}

bool TMainForm::LoadSettingsFromFile(const AnsiString& path) {
    SetSettingsFileNamesTo(path);
    bool ok = true;
    try {
        LoadSettings();
        LoadPostDisplaySettings();
        ApplyOptionsToUI();
    } catch (...) {
        ok = false;
    }
    SetSettingsFileNames();
    return ok;
}

// A view that is absent keeps nothing: its text stays empty.
void TMainForm::LoadPrintPreviewParams(TImageEnIO* io, const AnsiString& text) {
    if (io) PrintPreviewParamsFromText(io->PrintPreviewParams, text);
}

AnsiString TMainForm::SavePrintPreviewParams(TImageEnIO* io) {
    return io ? PrintPreviewParamsToText(io->PrintPreviewParams) : AnsiString();
}

void TMainForm::ReportSettingsProblems() {
    AnsiString text;
    if (!SettingsLoadError.IsEmpty()) {
        text = LoadProblemText(rsIniData1->FileName(), ToolsINIMenuStorage->FileName(), SettingsLoadError,
                               !flag_didloadpostdisplaysettings);
    } else {
        AnsiString skipped;
        for (const TSettingsSaverRow& row : SettingsSaverRows()) {
            TrsPropSaver* saver = row.Get ? row.Get() : nullptr;
            if (!saver) continue;
            for (int i = 0; i < saver->SkippedKeys()->Count(); ++i)
                skipped += AnsiString("\n[") + row.RootSection + "] " + saver->SkippedKeys()->Strings(i);
        }
        if (!skipped.IsEmpty()) text = "Some settings could not be read and keep their default values:" + skipped;
    }
    SettingsLoadError = AnsiString();
    if (!SettingsRecoveryNote.IsEmpty()) text = SettingsRecoveryNote + (text.IsEmpty() ? "" : "\n\n") + text;
    SettingsRecoveryNote = AnsiString();
    if (!text.IsEmpty()) ShowMessageGuarded(text);
}
