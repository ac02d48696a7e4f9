// Captured-window details on the main form, the default image extension, the name edit
// and the file memo, and the search for the Glyphsmith tool.
#include "app/MainForm.h"

#include "app/OptionsForm.h"
#include "files/WindowDetails.h"
#include "platform/core/StrUtils.h"
#include "platform/desktop/Desktop.h"
#include "platform/system/OneInstance.h"
#include "platform/system/SpecialFolders.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Edit.h"
#include "platform/ui/RichEdit.h"
#include "util/CFileVersion.h"
#include "util/CPSAPIT.h"
#include "util/Hxutils.h"
#include "util/Hxutils_mini.h"

#include <unistd.h>

namespace {

constexpr size_t kMaxTitleBytes = 498;
constexpr int kMaxOwnerSteps = 64;

filenames::TWindowDetails DetailsOf(const TMainForm* f) {
    filenames::TWindowDetails d;
    d.Title = f->ActiveWindowTitle;
    d.ExePath = f->ActiveWindowExePath;
    d.ExeName = f->ActiveWindowExeName;
    d.Filename = f->ActiveWindowFilename;
    return d;
}

void StoreDetails(TMainForm* f, const filenames::TWindowDetails& d) {
    f->ActiveWindowDescription = d.Description;
    f->ActiveWindowFileVersion = d.FileVersion;
    f->ActiveWindowInternalName = d.InternalName;
    f->ActiveWindowCompany = d.Company;
    f->ActiveWindowProductName = d.ProductName;
    f->ActiveWindowVersionString = d.VersionString;
    f->ActiveWindowNiceName = d.NiceName;
}

filenames::TVersionTexts VersionTextsOf(const AnsiString& path) {
    filenames::TVersionTexts v;
    CFileVersion version;
    if (!version.Open(path.str())) return v;
    v.Present = true;
    v.Description = version.GetFileDescription();
    v.FileVersion = version.GetFileVersion();
    v.InternalName = version.GetInternalName();
    v.Company = version.GetCompanyName();
    v.ProductName = version.GetProductName();
    v.VersionString = version.GetProductVersion();
    return v;
}

bool IsExecutableFile(const AnsiString& path) { return HX_FileExists(path) && access(path.c_str(), X_OK) == 0; }

}  // namespace

bool TMainForm::GetActiveWindowInfo(HWND window, bool climbToTop) {
    if (window != 0 && window == Handle()) return false;
    ClearActiveWindowInfo();
    if (window == 0) return false;
    desktop::IDesktop& desk = desktop::Desktop::Current();

    // The desktop often has no process behind it, so it is recognised first.
    const bool isDesktop = desk.IsDesktopWindow(window);
    if (isDesktop) {
        ActiveWindowHandle = window;
        ActiveWindowExeName = ActiveWindowFilename = "Desktop";
    } else {
        const uint32_t pid = ProcessReader->GetWindowProcessId(window);
        char buffer[500] = {};
        if (pid == 0 || !ProcessReader->GetProcessFileName(pid, buffer, sizeof buffer, true) || !buffer[0])
            return false;
        ActiveWindowExePath = buffer;
        ActiveWindowExeName = ExtractFileName(ActiveWindowExePath);
        ActiveWindowFilename = HX_ExtractFileBaseName(buffer);

        // Owners come from other programs: a chain that loops back ends the climb.
        for (int step = 0; climbToTop && step < kMaxOwnerSteps; ++step) {
            const HWND parent = desk.GetParent(window);
            if (parent == 0 || parent == window) break;
            window = parent;
        }
        ActiveWindowHandle = window;
        ActiveWindowTitle = one_instance::CutAtCharacter(desk.GetWindowText(window).str(), kMaxTitleBytes);

        // Browsers on this system answer no address queries; the options stay honoured.
        if (OptionsForm->CheckBoxCaptureBrowserUrl->Checked()) {
            const AnsiString exe = ActiveWindowExeName.LowerCase();
            if ((exe == "firefox" && !OptionsForm->CheckBoxCaptureBrowserUrlFirefox->Checked()))
                ActiveWindowBrowserUrl = Hxb_GetBrowserUrlByDde("Firefox");
            else if (exe == "opera")
                ActiveWindowBrowserUrl = Hxb_GetBrowserUrlByDde("Opera");
            else if (exe == "chrome")
                ActiveWindowBrowserUrl = Hxb_GetChromeUrl(window);
        }
    }

    filenames::TWindowDetails d = DetailsOf(this);
    filenames::ComposeWindowDetails(d, isDesktop ? filenames::TVersionTexts() : VersionTextsOf(ActiveWindowExePath));
    StoreDetails(this, d);
    return true;
}

void TMainForm::ClearActiveWindowInfo() {
    ActiveWindowHandle = 0;
    for (AnsiString* text : {&ActiveWindowTitle, &ActiveWindowExePath, &ActiveWindowExeName, &ActiveWindowFilename,
                             &ActiveWindowDescription, &ActiveWindowFileVersion, &ActiveWindowInternalName,
                             &ActiveWindowCompany, &ActiveWindowProductName, &ActiveWindowVersionString,
                             &ActiveWindowNiceName, &ActiveWindowBrowserUrl})
        *text = AnsiString();
}

void TMainForm::SetCaptureSourceInfo(const AnsiString& sourceTitle) {
    ClearActiveWindowInfo();
    ActiveWindowProductName = ActiveWindowNiceName = ActiveWindowTitle = sourceTitle;
    // A source without a window has no text read from one; an earlier window capture's
    // text is not its.
    ScrapeText = "";
}

AnsiString TMainForm::GetDefaultImageExtension(const AnsiString& source) {
    if (source == "Webcam") return "jpg";
    if (source == "Scanner" && OptionsForm->CheckBoxScanOverideFileFormat->Checked())
        return filenames::ImageExtensionOfFormatIndex(OptionsForm->ComboBoxScanFileFormat->ItemIndex());
    return filenames::ImageExtensionOfFormatIndex(OptionsForm->ComboBoxDefaultImageFormat->ItemIndex());
}

void TMainForm::LocateGlyphsmithExe() {
    const AnsiString current = OptionsForm->GlyphsmithEdit->Text();
    if (!current.IsEmpty() && HX_FileExists(current)) return;
    for (const AnsiString& candidate :
         {IncludeTrailingPathDelimiter(GetProgramFolder()) + "Glyphsmith", AnsiString("/opt/Glyphsmith/Glyphsmith")})
        if (IsExecutableFile(candidate)) {
            OptionsForm->GlyphsmithEdit->SetText(candidate);
            return;
        }
}

void TMainForm::SetNameEditText(const AnsiString& text) {
    const bool was = SettingFieldsByProgram;
    SettingFieldsByProgram = true;
    NameEdit->SetText(text);
    SettingFieldsByProgram = was;
}

AnsiString TMainForm::GetFileMemoText() { return RichEdit->Text(); }

void TMainForm::SetFileMemoText(const AnsiString& text) {
    std::string s = text.Trim().str();
    HX_ReplaceAll(s, "\r\n", "\n");
    const bool was = SettingFieldsByProgram;
    SettingFieldsByProgram = true;
    RichEdit->Clear();
    RichEdit->SetSelStart(0);
    RichEdit->SetSelText(s);
    SettingFieldsByProgram = was;
}

void TMainForm::ClearFileMemo() {
    const bool was = SettingFieldsByProgram;
    SettingFieldsByProgram = true;
    RichEdit->Clear();
    SettingFieldsByProgram = was;
}
