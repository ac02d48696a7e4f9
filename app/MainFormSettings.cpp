// Reading the settings: the store reads the settings file, then the savers copy it into the
// controls of the program's forms in a fixed order (app/SettingsSavers.h). While they do,
// IsReady answers false, so that the controls' change handlers keep quiet. The load also
// repairs what older releases wrote.
#include "app/MainForm.h"

#include "app/OptionsCatalogue.h"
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
#include "storage/rsProperty.h"
#include "storage/rsStorage.h"
#include "storage/rsUserEncryptor.h"
#include "storage/rsUtils.h"
#include "util/FlagScope.h"
#include "util/Hxutils_mini.h"
#include "util/Hxutils_win.h"
#include "util/ui/Hxutils_mini_ui.h"
#include "vector/TImageEnVideoView.h"
#include "vector/ievect.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <vector>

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

// The two files a start reads, each with the name the user is told and how a whole copy of
// it looks.
struct TCheckedFile {
    AnsiString path;
    const char* what;
    settingsfile::TKind kind;
    const char* fallback;  // what the program does without a good copy
    const char* kept;      // what it does with the whole lines of a cut file
};

// The options dialog's pages, by the name of a key its savers keep; "" for a key of no page
// the user sees.
AnsiString OptionPageOfKey(const AnsiString& key) {
    const int dot = key.Pos(".");
    const AnsiString control = dot > 0 ? key.SubString(1, dot - 1) : key;
    for (const TOptionRow& row : OptionRows()) {
        if (control != row.Name) continue;
        for (const TOptionPage& page : OptionPages())
            if (std::strcmp(page.Name, row.Page) == 0 && *page.Group) return page.Caption;
        break;
    }
    return AnsiString();
}

// The settings a cut file lost: every key a saver writes that sorts after the last key the
// file still holds (the file is written section by section and key by key in that order).
// Options come as the pages that hold them, other sections by their name.
AnsiString LostSettings(const settingsfile::TLastKey& last) {
    std::vector<AnsiString> sections, pages;
    bool unpaged = false;
    const auto lost = [&](const AnsiString& section, const AnsiString& key) {
        const int order = RSLCompareText(section.str(), last.Section);
        return order > 0 || (order == 0 && RSLCompareText(key.str(), last.Key) > 0);
    };
    for (const TSettingsSaverRow& row : SettingsSaverRows()) {
        TrsPropSaver* saver = row.Get ? row.Get() : nullptr;
        if (!saver) continue;
        const AnsiString section = row.RootSection;
        const bool options = section.Pos("OptionsForm.") == 1;
        std::vector<AnsiString> keys;
        if (saver->Options().Contains(poStoreFormPlacement)) keys.push_back("FormPlacement");
        for (int i = 0; i < saver->Properties()->Count(); ++i) {
            TrsProperty entry;
            entry.SetAsString(saver->Properties()->Strings(i));
            if (entry.Valid && entry.Enabled && entry.State != psRead) keys.push_back(entry.DataName());
        }
        for (const AnsiString& key : keys) {
            if (!lost(section, key)) continue;
            if (!options) {
                if (std::find(sections.begin(), sections.end(), section) == sections.end()) sections.push_back(section);
                continue;
            }
            const AnsiString page = OptionPageOfKey(key);
            if (page.IsEmpty()) unpaged = true;
            else if (std::find(pages.begin(), pages.end(), page) == pages.end()) pages.push_back(page);
        }
    }
    AnsiString text;
    if (!pages.empty()) {
        std::vector<AnsiString> ordered;
        for (const TOptionPage& page : OptionPages())
            if (std::find(pages.begin(), pages.end(), AnsiString(page.Caption)) != pages.end())
                ordered.push_back(page.Caption);
        AnsiString line = "\n    Options:";
        for (size_t i = 0; i < ordered.size(); ++i) {
            const AnsiString item = " " + ordered[i] + (i + 1 < ordered.size() ? "," : "");
            if (line.Length() + item.Length() > 78) {
                text += line;
                line = "\n       ";
            }
            line += item;
        }
        text += line;
    }
    if (unpaged) text += "\n    Other values the options dialog keeps";
    std::sort(sections.begin(), sections.end(),
              [](const AnsiString& a, const AnsiString& b) { return RSLCompareText(a.str(), b.str()) < 0; });
    for (const AnsiString& section : sections) text += "\n    [" + section + "]";
    return text;
}

// What was found and done, in short lines with each path on a line of its own: the box is as
// wide as its longest line.
AnsiString RecoveryNote(const TCheckedFile& f, bool unreadable, const AnsiString& aside, const AnsiString& copy,
                        bool keptLines, const AnsiString& lost) {
    AnsiString note = AnsiString("The ") + f.what + (unreadable ? " could not be read" : " was cut short or damaged") +
                      ":\n    " + f.path + "\nIt was kept as:\n    " + aside + "\n";
    if (!copy.IsEmpty()) return note + "Its last good copy took its place:\n    " + copy;
    if (!keptLines) return note + "No good copy of it was found, so " + f.fallback;
    note += AnsiString("No good copy of it was found, so ") + f.kept;
    if (!lost.IsEmpty()) note += "\nThese settings were lost and went back to their defaults:" + lost;
    return note;
}

// How a file takes a damaged one's place: made anew for its owner, with the owner's rights
// of the damaged file, readable and writable; the umask's when that was no file.
ReplaceRules RestoredRules(const AnsiString& aside) {
    struct stat st{};
    const int mode = ::lstat(aside.c_str(), &st) == 0 && S_ISREG(st.st_mode) ? int(st.st_mode & 0700) | 0600 : -1;
    return ReplaceRules{.FollowLinks = false, .Mode = mode, .OwnerOnly = true};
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
    using settingsfile::TState;
    const TCheckedFile files[] = {
        {rsIniData1->FileName(), "settings file", settingsfile::kSettingsFile,
         "Pictavo starts with its default settings.", "Pictavo keeps the settings it holds."},
        {ToolsINIMenuStorage->FileName(), "tools file", settingsfile::kToolsFile,
         "the Tools menu starts without your tools.", "the Tools menu keeps the tools it holds."},
    };
    for (const TCheckedFile& f : files) {
        const TState state = settingsfile::Examine(f.path, f.kind);
        if (state != TState::Damaged && state != TState::Unreadable) continue;
        AnsiString copy = settingsfile::NewestGoodCopy(f.path, f.kind);
        // Nothing can be made of a file that cannot be read and has no good copy: the load
        // reports it, and no save replaces it.
        if (state == TState::Unreadable && copy.IsEmpty()) continue;
        // Without a good copy, a cut file still holds the settings before the cut.
        std::string whole;
        if (state == TState::Damaged && copy.IsEmpty()) {
            std::string bytes;
            if (settingsfile::ReadWhole(f.path, bytes)) whole = settingsfile::WholeLines(bytes, f.kind);
        }
        const AnsiString aside = f.path + "_" + FormatDateTime("yyyymmddhhnnss", Now()) + ".damaged";
        if (!Hxb_RenameFile(f.path, aside))
            throw Exception("The damaged " + AnsiString(f.what) + " \"" + f.path + "\" could not be kept aside as \"" +
                            aside + "\".");
        const ReplaceRules rules = RestoredRules(aside);
        if (!copy.IsEmpty() && !SafeCopyFileOver(copy.str(), f.path.str(), rules)) copy = AnsiString();
        const bool keptLines = copy.IsEmpty() && !whole.empty() && SafeReplaceFileWith(f.path.str(), whole, rules);
        const AnsiString lost =
            keptLines && f.kind.SectionsEndWithEmptyLine ? LostSettings(settingsfile::LastKey(whole)) : AnsiString();
        if (!SettingsRecoveryNote.IsEmpty()) SettingsRecoveryNote += "\n\n";
        SettingsRecoveryNote += RecoveryNote(f, state == TState::Unreadable, aside, copy, keptLines, lost);
    }
    // The damaged file set aside may hold secrets in clear.
    settingsfile::SealKeptCopies(files[0].path, rsUserEncryptor1);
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
