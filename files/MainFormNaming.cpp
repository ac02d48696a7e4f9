// File-name templates on the main form: the expander fed from the form's state and the
// options, the default file name and the default comment.
#include "app/MainForm.h"

#include "app/OptionsForm.h"
#include "files/FileNameTemplate.h"
#include "platform/core/Clock.h"
#include "platform/ui/AcNumberEdit.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Memo.h"
#include "util/Hxutils.h"

namespace {

// The quick field of the main window, where one is built.
AnsiString QuickFieldText(TMainForm* form) {
    auto* edit = dynamic_cast<TCustomEdit*>(form->FindComponent("DefaultPrefixEdit"));
    return edit ? edit->Text() : AnsiString();
}

filenames::TTemplateState TemplateStateOf(TMainForm* f, const AnsiString& text) {
    filenames::TTemplateState s;
    s.Now = ClockNow();
    s.CustomDateFormat = OptionsForm->CustomDateEdit->Text();
    s.Resolution = f->ResolutionText;
    s.FileSizeText = f->FileSizeText;
    s.CaptureModeName = f->CaptureModeName;
    s.ScrapeText = f->ScrapeText;
    s.QuickField = QuickFieldText(f);
    s.FileMemo = f->GetFileMemoText();
    filenames::TWindowDetails& w = s.Window;
    w.Title = f->ActiveWindowTitle;
    w.ExePath = f->ActiveWindowExePath;
    w.ExeName = f->ActiveWindowExeName;
    w.Filename = f->ActiveWindowFilename;
    w.Description = f->ActiveWindowDescription;
    w.FileVersion = f->ActiveWindowFileVersion;
    w.InternalName = f->ActiveWindowInternalName;
    w.Company = f->ActiveWindowCompany;
    w.ProductName = f->ActiveWindowProductName;
    w.VersionString = f->ActiveWindowVersionString;
    w.NiceName = f->ActiveWindowNiceName;
    w.BrowserUrl = f->ActiveWindowBrowserUrl;
    s.ProgramFolder = f->ProgramFolder;
    s.ConfigFolder = f->ConfigFolder;
    s.OpenFile = f->CurrentFile;
    // The screenshot folder is looked up only for a template that can ask for it.
    const auto asksFolder = [](const AnsiString& t) { return t.Pos("%folder%") || t.Pos("%file.path%"); };
    if (f->CurrentFile.IsEmpty() && (asksFolder(text) || asksFolder(s.QuickField)))
        s.ScreenshotFolder = f->GetScreenshotPath();
    s.AutoCaptureCount = f->AutoCaptureCount;
    s.AutoIncNum = uint32_t(OptionsForm->acNumberEditAutoIncNum->Value());
    return s;
}

}  // namespace

namespace {

AnsiString ExpandOnForm(TMainForm* f, const AnsiString& text, bool firstOnly, bool forFolder) {
    if (text.Length() < 4) return text;
    filenames::TTemplateState state = TemplateStateOf(f, text);
    state.OutsideValuesAsFolderLevel = forFolder;
    if (forFolder) state.FolderLevelSafeText = OptionsForm->SafeCharacterString->Text();
    const uint32_t before = state.AutoIncNum;
    const AnsiString result = filenames::ExpandTemplate(text, firstOnly, state);
    if (state.AutoIncNum != before) OptionsForm->acNumberEditAutoIncNum->SetValue(int(state.AutoIncNum));
    return result;
}

}  // namespace

AnsiString TMainForm::ExpandFilenameTemplate(const AnsiString& text, bool firstOnly) {
    return ExpandOnForm(this, text, firstOnly, false);
}

// A window title such as "../../x" must not lead the folder out of its place.
AnsiString TMainForm::ExpandFolderTemplate(const AnsiString& text, bool firstOnly) {
    return ExpandOnForm(this, text, firstOnly, true);
}

int TMainForm::ReplaceTemplateField(AnsiString& text, const AnsiString& field, const AnsiString& value,
                                    bool firstOnly) {
    return filenames::ReplaceTemplateField(text, field, value, firstOnly);
}

int TMainForm::ExpandDateItems(AnsiString& text) { return filenames::ExpandDateItems(text, ClockNow()); }

AnsiString TMainForm::StrftimeNow(const AnsiString& format) { return filenames::StrftimeLocal(ClockNow(), format); }

AnsiString TMainForm::StrftimeUtc(int64_t secondsSince1970, const AnsiString& format) {
    return filenames::StrftimeUtc(secondsSince1970, format);
}

AnsiString TMainForm::FormatCustomDate() {
    const AnsiString format = OptionsForm->CustomDateEdit->Text();
    return format.IsEmpty() ? AnsiString() : StrftimeNow(format);
}

int TMainForm::ExpandAutoIncrementNumber(AnsiString& text) {
    filenames::TTemplateState state;
    state.AutoIncNum = uint32_t(OptionsForm->acNumberEditAutoIncNum->Value());
    const int replaced = filenames::ExpandAutoIncrementNumber(text, state);
    if (replaced) OptionsForm->acNumberEditAutoIncNum->SetValue(int(state.AutoIncNum));
    return replaced;
}

AnsiString TMainForm::BuildDefaultFilename(const AnsiString& overrideName) {
    const AnsiString name =
        filenames::ComposeDefaultFilename(QuickFieldText(this), OptionsForm->DefaultFilenameEdit->Text(), overrideName);
    return ExpandFilenameTemplate(name, false);
}

AnsiString TMainForm::BuildDefaultFilenameUnlessOverride(const AnsiString& overrideName) {
    if (OptionsForm->CheckBoxOverideBypassesQuickfield->Checked() && !overrideName.IsEmpty()) return overrideName;
    return BuildDefaultFilename(overrideName);
}

AnsiString TMainForm::BuildDefaultComment() {
    if (!OptionsForm->CheckBoxAutoComment->Checked()) return AnsiString();
    const AnsiString comment = OptionsForm->DefaultCommentEdit->Text();
    return comment.IsEmpty() ? comment : ExpandFilenameTemplate(comment, true);
}

void TMainForm::ApplyDefaultCommentToMemo(const AnsiString& text) {
    const AnsiString comment = BuildDefaultComment();
    AnsiString memo = text;
    if (!memo.IsEmpty() && !comment.IsEmpty()) memo += "\n";
    SetFileMemoText(memo + comment);
}

void TMainForm::UpdateFileSizeText(const AnsiString& path) { FileSizeText = FormatFileSizeText(path); }

AnsiString TMainForm::FormatFileSizeText(const AnsiString& path) {
    return filenames::FormatFileSizeText(HX_GetFileSize(path.c_str()));
}
