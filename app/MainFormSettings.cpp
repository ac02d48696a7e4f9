// Reading the settings: the store reads the settings file, then the savers copy it into the
// controls of the program's forms in a fixed order (app/SettingsSavers.h). While they do,
// IsReady answers false, so that the controls' change handlers keep quiet. The load also
// repairs what older releases wrote.
#include "app/MainForm.h"

#include "app/OptionsForm.h"
#include "app/PrintPreviewText.h"
#include "app/SettingsSavers.h"
#include "capturectl/PostCapture2Form.h"
#include "capturectl/QuickCaptureForm.h"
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

#include <cctype>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>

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

std::string FileBytes(const AnsiString& path) {
    std::ifstream in(path.str(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Settings text has no zero bytes and at least one section header; an empty file is a fresh
// start, not a damaged one.
bool LooksDamaged(const std::string& bytes) {
    if (bytes.empty()) return false;
    if (bytes.find('\0') != std::string::npos) return true;
    size_t pos = 0;
    while (pos < bytes.size()) {
        size_t end = bytes.find('\n', pos);
        if (end == std::string::npos) end = bytes.size();
        std::string_view line(bytes.data() + pos, end - pos);
        while (!line.empty() && std::isspace(static_cast<unsigned char>(line.front()))) line.remove_prefix(1);
        while (!line.empty() && std::isspace(static_cast<unsigned char>(line.back()))) line.remove_suffix(1);
        if (line.size() >= 2 && line.front() == '[' && line.back() == ']') return false;
        pos = end + 1;
    }
    return true;
}

// The newest copy the safe save left beside the file that holds the main window's settings
// (its own test of a sound file): the side file of the last write, the backup, or a recovery
// copy of a backup.
AnsiString NewestGoodCopy(const AnsiString& settings) {
    namespace fs = std::filesystem;
    const fs::path file(settings.str());
    const std::string name = file.filename().string();
    std::error_code ec;
    AnsiString best;
    fs::file_time_type bestTime{};
    for (const fs::directory_entry& e : fs::directory_iterator(file.parent_path(), ec)) {
        const std::string candidate = e.path().filename().string();
        const bool recovery = candidate.rfind(name + ".bak_", 0) == 0 && candidate.size() > name.size() + 14 &&
                              candidate.compare(candidate.size() - 9, 9, ".recovery") == 0;
        if (!recovery && candidate != name + ".bak" && candidate != name + ".new") continue;
        if (!e.is_regular_file(ec)) continue;
        const AnsiString path(e.path().string());
        if (FileBytes(path).find("[MainForm.") == std::string::npos) continue;
        const fs::file_time_type time = e.last_write_time(ec);
        if (best.IsEmpty() || time > bestTime) best = path, bestTime = time;
    }
    return best;
}

}  // namespace

void TMainForm::RecoverDamagedSettingsFile() {
    const AnsiString settings = rsIniData1->FileName();
    if (!LooksDamaged(FileBytes(settings))) return;
    const AnsiString aside = settings + "_" + FormatDateTime("yyyymmddhhnnss", Now()) + ".damaged";
    if (!Hxb_RenameFile(settings, aside))
        throw Exception("The damaged settings file \"" + settings + "\" could not be kept aside as \"" + aside + "\".");
    SettingsRecoveryNote = "The settings file \"" + settings + "\" was damaged. It was kept as \"" + aside + "\"";
    const AnsiString copy = NewestGoodCopy(settings);
    if (!copy.IsEmpty() && SafeCopyFileOver(copy.str(), settings.str()))
        SettingsRecoveryNote += ", and the settings were taken from the copy \"" + copy + "\".";
    else
        SettingsRecoveryNote += "; no good copy of it was found, so the program starts with its default settings.";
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
        text = "The settings file could not be read, so the program runs with its default settings and leaves "
               "the file as it is:\n" +
               SettingsLoadError;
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
