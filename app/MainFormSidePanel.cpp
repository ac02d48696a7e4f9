// The side panel's name and comment tracking, the browser's search bar, the zoom track bar
// and label with the navigator switch, the object toolbar's button checklist, the folder and
// image choosers, the help file and the standalone screenshot window.
#include "app/MainForm.h"

#include "app/OptionsForm.h"
#include "app/ViewZoomRules.h"

#include "editor/CombineImagesForm.h"
#include "editor/ShotForm.h"
#include "platform/core/StrUtils.h"
#include "platform/core/SysUtils.h"
#include "platform/imaging/ImageEnProc.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Edit.h"
#include "platform/ui/JamShellList.h"
#include "platform/ui/Label.h"
#include "platform/ui/MenuItem.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/Panel.h"
#include "platform/ui/RichEdit.h"
#include "platform/ui/ScFontComboBox.h"
#include "platform/ui/TBXItem.h"
#include "platform/ui/TBXToolbar.h"
#include "platform/ui/TabSheet.h"
#include "platform/ui/TrackBar.h"
#include "util/Hxutils.h"
#include "util/Hxutils_shell.h"
#include "util/ui/BrwsFldr.h"
#include "util/ui/Dropper.h"
#include "util/ui/Hxutils_mini_ui.h"
#include "vector/TImageEnVideoView.h"

#include <cmath>

namespace {

// Fields the user edits count only when the form is ready and the program is not filling them.
bool TracksFieldEdits(const TMainForm* form) {
    return form->IsReady() && !form->LoadingFile && !form->SettingFieldsByProgram;
}

}  // namespace

void TMainForm::NameEditChange(TObject*) {
    if (!TracksFieldEdits(this)) return;
    // A name change of an otherwise clean image stays a rename.
    const bool renameOnly = (!Modified && !PendingSave) || NameOnlyChange;
    SetDirty(true);
    // SetDirty clears the mark; only a rename keeps it.
    NameOnlyChange = renameOnly;
}

void TMainForm::RichEditChange(TObject*) {
    if (!TracksFieldEdits(this)) return;
    SetDirty(true);
    NameOnlyChange = false;  // the comment changed too: a full save
}

void TMainForm::NameEditKeyPress(TObject*, char& Key) {
    if (Key != '\r') return;
    RefreshDirtyStateBeforeSave(true);
    ConditionallySaveCurrentFile(true, false, false, false, "", false, true, "");
}

void TMainForm::RichEditKeyDown(TObject*, Word& Key, TShiftState Shift) {
    if (Key == 'A' && Shift.Contains(ssCtrl) && !Shift.Contains(ssAlt)) {
        RichEdit->SelectAll();
        return;
    }
    const bool selection = RichEdit->SelLength() > 0;
    if (selection || !HandleCtrlC(Key, Shift))
        MemoTyped = true;
    else
        Key = 0;  // the Ctrl+C option copied its own thing, not comment text
}

bool TMainForm::SaveChangesIfModified() {
    return ConditionallySaveCurrentFile(false, false, false, false, "", false, false, "");
}

AnsiString TMainForm::GetCurrentOrNewFileName() {
    if (!CurrentFile.IsEmpty()) return CurrentFile;
    AnsiString chosen;
    const AnsiString stem = BuildUniqueFilename(GetScreenshotPath(), CurrentFile, true, true, chosen, "_ver", false,
                                                "", NameEdit->Text(), "");
    // Every number taken: no name, which callers report as a failed save.
    if (stem.IsEmpty()) return "";
    return stem + "." + GetDefaultImageExtension("");
}

// The help file is a Windows help document; the desktop opens it if it can.
void TMainForm::ContentsItemClick(TObject*) {
    Hxb_ShellExecEx("open", ProgramFolder + "Pictavo.chm", "", "", 1, 0, "", false);
}

void TMainForm::TBItem_ColorAdjustGoClick(TObject* Sender) { TBItemImageCorrectionToolClick(Sender); }

void TMainForm::acSplitterPanelFileSideBarResize(TObject*) {
    static bool inside = false;
    if (!IsInitialized() || inside || OptionsForm->ThumbnailSizeComboBox->ItemIndex() != 4) return;
    inside = true;
    try {
        AutoSizeThumbnails();
    } catch (...) {
        inside = false;
        throw;
    }
    inside = false;
}

// The box stays in place; only its open list is widened, which is what moving and widening
// the box achieved.
void TMainForm::scFontComboBox_TextDropDown(TObject*) { scFontComboBox_Text->SetDropDownWidth(183); }

void TMainForm::scFontComboBox_TextExit(TObject*) { scFontComboBox_Text->SetDropDownWidth(0); }

void TMainForm::ToggleSearchBar() {
    if (PanelSearch->Visible()) {
        PanelSearch->SetVisible(false);
        SetSearchFilter("", false);
    } else {
        PanelSearch->SetVisible(true);
        SetSearchFilter(ComboBoxSearch->Text(), false);
    }
}

void TMainForm::SetSearchText(const AnsiString& text) {
    ComboBoxSearch->SetText(text);
    // The box reports only the user's edits; the filter follows the program's as well.
    ComboBoxSearchChange(ComboBoxSearch);
}

void TMainForm::SetSearchFilter(const AnsiString& text, bool force) {
    AnsiString t = text.Trim();
    const bool inverted = t.SubString(1, 1) == "~";
    if (inverted) t = t.SubString(2, t.Length() - 1);
    if (t == SearchText && inverted == SearchInverted && !force) return;
    SearchText = t;
    SearchInverted = inverted;
    RequestRefresh(true);
}

void TMainForm::SyncZoomControls(bool moveBar) {
    if (LoadingFile || !IsInitialized()) return;
    const int zoom = int(std::lround(ImageEnWin->Zoom()));
    if (moveBar) {
        ZoomTrackBarFollows = false;
        ZoomTrackBar->SetPosition(zoom);
        ZoomTrackBarFollows = true;
    }
    UpdateZoomLabel();
    ScheduleUpdateSmoothing();
    if (!OptionsForm->CheckBoxAutoSwitchNav->Checked()) return;
    TTabSheet* page = zoom < 499 ? TabSheetCloseUp : TabSheetNavigator;
    if (PageControlNavigator->ActivePage() != page) PageControlNavigator->SetActivePage(page);
}

void TMainForm::UpdateZoomLabel() {
    ZoomLevelLabel->SetCaption(IntToStr(int(std::lround(ImageEnWin->Zoom()))) + "%");
    ZoomLevelLabel->SetTop(zoomrules::ZoomLabelTop(ZoomTrackBar->Position(), ZoomTrackBar->Max(),
                                                   ZoomLevelPanel->Height(), ZoomLevelLabel->Height(),
                                                   Hxb_ScaleByDpi(3), Hxb_ScaleByDpi(0)));
}

void TMainForm::ApplyToolbarButtonChecklist() {
    const AnsiString off = OptionsForm->EditDisabledToolbarButtonsChecklist->Text();
    TMenuItem* items = TBXToolbar_Object->Items();
    for (int i = 0; i < items->Count(); ++i) {
        TMenuItem* item = items->Items(i);
        item->SetVisible(off.Pos("'" + item->Caption() + "'") == 0);
    }
}

AnsiString TMainForm::BrowseForScreenshotFolder() {
    FolderDialog->SetTitle("Browse for Folder");
    FolderDialog->SetPath(GetScreenshotPath());
    return FolderDialog->Execute() ? FolderDialog->Path() : AnsiString();
}

AnsiString TMainForm::ChooseScreenshotFolder(bool alsoSetOption) {
    const AnsiString folder = BrowseForScreenshotFolder();
    if (folder.IsEmpty()) return folder;
    // Every capture would fail to be saved there: the folder is refused as the command line
    // refuses it, and the current one stays.
    if (FolderExistsOrUnc(folder, false) && !HX_IsFolderWritable(folder.str())) {
        AnsiString current = ScreenshotPath;
        if (current.Length() > 1 && current.str().back() == '/') current = current.SubString(1, current.Length() - 1);
        ShowMessageGuarded("WARNING: Requested Screenshot directory '" + folder +
                           "' was found but is not writeable.\r\n The screenshot directory stays '" + current + "'.");
        return AnsiString();
    }
    SwitchToScreenshotFolder(folder, true);
    if (alsoSetOption) OptionsForm->FolderPathEdit->SetText(folder);
    return folder;
}

void TMainForm::OpenImageFileDialog() {
    AnsiString file;
    if (!ExecuteOpenImageEnDialog(file) || file.IsEmpty()) return;
    SwitchToScreenshotFolder(ExtractFilePath(file), true);
    RequestFileHighlight(file, true, false, false);
}

bool TMainForm::CombineWithImageFile(const AnsiString& file) {
    if (!CombineImagesForm->Execute(file)) return false;
    return CombineImagesForm->DoCombine();
}

bool TMainForm::IsShotFormEnabled() { return TBItemToggleShotForm->Checked(); }

void TMainForm::UpdateShotFormPlacement() {
    if (!NormalBrowserParent) NormalBrowserParent = PanelThumbFile->Parent();
    if (IsShotFormEnabled()) {
        if (!ShotForm->Visible()) ShotForm->Show();
        if (ImageEnWin->Parent() != ShotForm->PanelMain) ImageEnWin->SetParent(ShotForm->PanelMain);
        if (PanelThumbFile->Parent() != PanelMainContainer) {
            PanelThumbFile->SetParent(PanelMainContainer);
            SetScreenshotPanelMode();
            JamShellList->SetVisible(true);
        }
    } else {
        if (ShotForm->Visible()) ShotForm->ForceClose();
        ImageEnWin->SetParent(PanelMainContainer);
        if (PanelThumbFile->Parent() != NormalBrowserParent) {
            PanelThumbFile->SetParent(NormalBrowserParent);
            SetScreenshotPanelMode();
        }
    }
    ReSelectCurrentItem();
    ApplyThumbnailSize();
    // The editor view's window changed: drops reach it there.
    if (FileDropperMain) FileDropperMain->Reinitialize();
}

void TMainForm::CloseShotForm() {
    TBItemToggleShotForm->SetChecked(false);
    UpdateShotFormPlacement();
}

bool TMainForm::ShowEffectsPreview() { return RunEffectsPreviews(ivec->Proc()); }

void TMainForm::ZeroActiveRegion() {
    for (int& v : ActiveRegion) v = 0;
}
