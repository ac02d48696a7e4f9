// The options dialog's page buttons (choosers, help texts, hand-overs to other parts of the
// program) and the change handlers that make some options take effect while the dialog shows.
#include "app/OptionsForm.h"

#include "app/MainForm.h"
#include "editor/ThumbnailerForm.h"
#include "output/UploaderForm.h"
#include "platform/imaging/IEBitmap.h"
#include "platform/imaging/ImageEnView.h"
#include "vector/TImageEnVideoView.h"
#include "platform/ui/AcCheckGroupBox.h"
#include "platform/ui/AcNumberEdit.h"
#include "platform/ui/Button.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/CheckListBox.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Edit.h"
#include "platform/ui/GroupBox.h"
#include "platform/ui/Label.h"
#include "platform/ui/OpenDialog.h"
#include "platform/ui/RadioGroup.h"
#include "util/ui/BrwsFldr.h"
#include "util/ui/Dropper.h"
#include "util/ui/Hxutils_mini_ui.h"

#include <initializer_list>
#include <utility>

namespace {

// Favourite folders chosen or dropped here go to the end of the list.
constexpr int kAtTheEnd = -1;

constexpr const char* kAeroHiddenText =
    "The Aero-capture options normally shown here are not needed on Windows 8/10; advanced users may force them "
    "visible on the Miscelaneous Tweaks tab.";

constexpr const char* kStrftimeHelp =
    "Fields for use in custom date format (from strftime function in c library):\n"
    "%a - Abbreviated weekday name\n"
    "%A - Full weekday name\n"
    "%b - Abbreviated month name\n"
    "%B - Full month name\n"
    "%c - Date and time representation appropriate for locale\n"
    "%d - Day of month as decimal number (01 - 31)\n"
    "%H - Hour in 24-hour format (00 - 23)\n"
    "%I - Hour in 12-hour format (01 - 12)\n"
    "%j - Day of year as decimal number (001 - 366)\n"
    "%m - Month as decimal number (01 - 12)\n"
    "%M - Minute as decimal number (00 - 59)\n"
    "%p - Current locale's A.M./P.M. indicator for 12-hour clock\n"
    "%S - Second as decimal number (00 - 59)\n"
    "%U - Week of year as decimal number, with Sunday as first day of week (00 - 53)\n"
    "%w - Weekday as decimal number (0 - 6; Sunday is 0)\n"
    "%W - Week of year as decimal number, with Monday as first day of week (00 - 53)\n"
    "%x - Date representation for current locale\n"
    "%X - Time representation for current locale\n"
    "%y - Year without century, as decimal number (00 - 99)\n"
    "%Y - Year with century, as decimal number\n"
    "%z,%Z - Time-zone name or abbreviation; no characters if time zone is unknown";

}  // namespace

// ---- Choosers ---------------------------------------------------------------------------

void TOptionsForm::FolderPathButtonClick(TObject*) { MainForm->ChooseScreenshotFolder(true); }

// The dialog has no default extension: a program's name stays as chosen.
void TOptionsForm::ChooseProgramInto(TEdit* edit) {
    if (FileOpenDialog->Execute()) edit->SetText(FileOpenDialog->FileName());
}

void TOptionsForm::ImageEditorButtonClick(TObject*) { ChooseProgramInto(ImageEditorEdit); }
void TOptionsForm::FileBrowserButtonClick(TObject*) { ChooseProgramInto(FileBrowserEdit); }
void TOptionsForm::SpeedButtonUnicodeEditorClick(TObject*) { ChooseProgramInto(GlyphsmithEdit); }
void TOptionsForm::ButtonBrowseCustomEditorClick(TObject*) { ChooseProgramInto(EditCustomUploader); }
void TOptionsForm::ButtonBrowseCustomVideoEditorClick(TObject*) { ChooseProgramInto(EditCustomVideoEditor); }

void TOptionsForm::UserClipartButtonClick(TObject*) {
    BrowseForFolder->SetTitle("Select Clipart Folder");
    if (!UserClipartDirEdit->Text().IsEmpty()) BrowseForFolder->SetPath(UserClipartDirEdit->Text());
    if (BrowseForFolder->Execute()) UserClipartDirEdit->SetText(BrowseForFolder->Path());
}

void TOptionsForm::Button_FavoriteFolderBrowseClick(TObject*) {
    BrowseForFolder->SetTitle("Select Folder");
    if (BrowseForFolder->Execute()) MainForm->AddFavoriteFolder(BrowseForFolder->Path(), kAtTheEnd);
}

void TOptionsForm::FileDropperFavesDrop(TObject*, const AnsiString& FileName) {
    MainForm->AddFavoriteFolder(FileName, kAtTheEnd);
}

void TOptionsForm::ButtonAddCurrentFolderToListClick(TObject*) {
    MainForm->AddFavoriteFolder(MainForm->GetScreenshotPath(), kAtTheEnd);
}

void TOptionsForm::SpeedButtonSetCustomCaptureSoundFileClick(TObject*) {
    OpenDialogSoundFile->SetInitialDir(MainForm->ProgramFolder + "Sounds");
    if (OpenDialogSoundFile->Execute()) EditCustomCaptureSoundFile->SetText(OpenDialogSoundFile->FileName());
}

void TOptionsForm::ButtonBrowseAutoWatermarkImageClick(TObject*) {
    AnsiString file = EditAutoWatermarkFile->Text();
    if (MainForm->ExecuteOpenImageEnDialog(file)) EditAutoWatermarkFile->SetText(file);
}

// ---- Other buttons ----------------------------------------------------------------------

void TOptionsForm::CustomDateHelpButtonClick(TObject*) { ShowMessage(kStrftimeHelp); }
void TOptionsForm::ButtonArchiveNameHelpClick(TObject*) { ShowMessage(kStrftimeHelp); }

void TOptionsForm::ButtonRemoveOrphanPbjectsClick(TObject*) { MainForm->RemoveOrphanObjectFiles(); }

// The dialog's presets refer to the size of the image in the editor.
void TOptionsForm::ButtonEditThumbnailOptionsClick(TObject*) {
    TIEBitmap* image = MainForm->ImageEnWin->IEBitmap();
    ThumbnailerForm->Execute(image->Width(), image->Height());
}

// The list is saved and read back whatever the editor's answer, so the tools menu shows
// exactly what the tools file holds, followed by the tool files' tools.
void TOptionsForm::EditToolsMenuButtonClick(TObject*) {
    MainForm->EditToolsList();
    MainForm->SaveToolsFile();
    MainForm->LoadToolsFile();
    MainForm->LoadToolFiles();
}

void TOptionsForm::ButtonVisitZUploaderPageClick(TObject*) { MainForm->OpenLinkSetting("UploaderDownloadUrl"); }

void TOptionsForm::ButtonConfigBuiltInUploaderClick(TObject*) {
    UploaderForm->CheckBoxAutoShowWindowOnQueue->SetChecked(true);
    UploaderForm->SetWindowShown(true);
}

// ---- Change handlers --------------------------------------------------------------------

void TOptionsForm::UseDelayCheckBoxClick(TObject*) { DelayNumberEdit->SetEnabled(UseDelayCheckBox->Checked()); }

void TOptionsForm::OnChangeQuickCapBarSetting(TObject*) {
    if (Visible()) MainForm->UpdateQuickCaptureBarVisibility(true);
}

void TOptionsForm::CheckListBoxToolbarButtonsClickCheck(TObject*) {
    EditDisabledToolbarButtonsChecklist->SetText(Hxb_CheckListToText(CheckListBoxToolbarButtons));
    MainForm->ApplyToolbarButtonChecklist();
}

void TOptionsForm::OnChangeOptionsFormOptions(TObject*) {
    if (MainForm->IsReady()) RefreshAeroOptionsVisibility();
}

void TOptionsForm::RadioGroupEmailMethodClick(TObject*) { RefreshAeroOptionsVisibility(); }

void TOptionsForm::RefreshAeroOptionsVisibility() {
    const bool shown = MainForm->AeroOptionsEnabled();
    for (TControl* group : std::initializer_list<TControl*>{
             acCheckGroupBoxTryAeroGlassCapture, acCheckGroupBoxEnableBackgroundColorRemoval, GroupBoxMiscWinCapOptions})
        group->SetVisible(shown);
    for (TLabel* label : {LabelInfoHiddenAero1, LabelInfoHiddenAero2}) {
        label->SetCaption(shown ? "" : kAeroHiddenText);
        label->SetVisible(!shown);
    }
}

// ---- Binding ----------------------------------------------------------------------------

void TOptionsForm::BindPageHandlers() {
    using Handler = void (TOptionsForm::*)(TObject*);
    const std::pair<TButton*, Handler> buttons[] = {
        {FolderPathButton, &TOptionsForm::FolderPathButtonClick},
        {ImageEditorButton, &TOptionsForm::ImageEditorButtonClick},
        {FileBrowserButton, &TOptionsForm::FileBrowserButtonClick},
        {SpeedButtonUnicodeEditor, &TOptionsForm::SpeedButtonUnicodeEditorClick},
        {ButtonBrowseCustomEditor, &TOptionsForm::ButtonBrowseCustomEditorClick},
        {ButtonBrowseCustomVideoEditor, &TOptionsForm::ButtonBrowseCustomVideoEditorClick},
        {UserClipartButton, &TOptionsForm::UserClipartButtonClick},
        {Button_FavoriteFolderBrowse, &TOptionsForm::Button_FavoriteFolderBrowseClick},
        {ButtonAddCurrentFolderToList, &TOptionsForm::ButtonAddCurrentFolderToListClick},
        {SpeedButtonSetCustomCaptureSoundFile, &TOptionsForm::SpeedButtonSetCustomCaptureSoundFileClick},
        {ButtonBrowseAutoWatermarkImage, &TOptionsForm::ButtonBrowseAutoWatermarkImageClick},
        {CustomDateHelpButton, &TOptionsForm::CustomDateHelpButtonClick},
        {ButtonArchiveNameHelp, &TOptionsForm::ButtonArchiveNameHelpClick},
        {ButtonRemoveOrphanPbjects, &TOptionsForm::ButtonRemoveOrphanPbjectsClick},
        {ButtonEditThumbnailOptions, &TOptionsForm::ButtonEditThumbnailOptionsClick},
        {EditToolsMenuButton, &TOptionsForm::EditToolsMenuButtonClick},
        {ButtonVisitZUploaderPage, &TOptionsForm::ButtonVisitZUploaderPageClick},
        {ButtonConfigBuiltInUploader, &TOptionsForm::ButtonConfigBuiltInUploaderClick},
        {ButtonTestScanner, &TOptionsForm::ButtonTestScannerClick},
        {ButtonRefreshScanners, &TOptionsForm::ButtonRefreshScannersClick},
        {ButtonAddNewSendTo, &TOptionsForm::ButtonAddNewSendToClick},
    };
    for (auto [button, handler] : buttons) button->OnClick = TNotifyEvent(this, handler);

    for (TCheckBox* box : {UseDelayCheckBox, CheckBoxCloseAfterPopupOption, CheckBoxPostCapAtMouse,
                           CheckBoxPrintPreviewFromPostCap, CheckBoxOverideBypassesQuickfield,
                           CheckBoxDisplayFormAfterEnterPostCap})
        box->OnClick = TNotifyEvent(this, &TOptionsForm::UseDelayCheckBoxClick);
    acNumberEdit_QuickCap_HideTransparency->OnChange = TNotifyEvent(this, &TOptionsForm::OnChangeQuickCapBarSetting);
    for (TCheckBox* box : {CheckBoxQuickCapShowOptionsButton, CheckBoxQuickCapShowLabelsBig,
                           CheckBoxQuickCapShowSmallButtons, CheckBoxQuickCapShowBigButtons,
                           CheckBoxQuickCapShowLabelsSmall, CheckBoxEnableQuickCaptureBar,
                           CheckBoxQuickCapToggleMainFormButton, CheckBoxMoveWhatThenToSubmenu,
                           CheckBoxQuickCapToggleClose, CheckBoxQuickCapShowCapOptionsButton})
        box->OnClick = TNotifyEvent(this, &TOptionsForm::OnChangeQuickCapBarSetting);
    CheckListBoxToolbarButtons->OnClickCheck = TNotifyEvent(this, &TOptionsForm::CheckListBoxToolbarButtonsClickCheck);
    CheckBoxEnableAeroOptionsWin810->OnClick = TNotifyEvent(this, &TOptionsForm::OnChangeOptionsFormOptions);
    RadioGroupEmailMethod->OnClick = TNotifyEvent(this, &TOptionsForm::RadioGroupEmailMethodClick);
    BindEmailResults();
    FileDropperFaves->OnDrop = TDropEvent(this, &TOptionsForm::FileDropperFavesDrop);
    // The sources show as their labels with an icon.
    ScannerComboBox->SetStyle(csOwnerDrawFixed);
    ScannerComboBox->OnChange = TNotifyEvent(this, &TOptionsForm::ScannerComboBoxChange);
    ScannerComboBox->OnDrawItem = TDrawItemEvent(this, &TOptionsForm::ScannerComboBoxDrawItem);
    // The delay's field starts in step with its check box; later changes keep it so.
    UseDelayCheckBoxClick(UseDelayCheckBox);
}
