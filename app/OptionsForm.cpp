#include "app/OptionsForm.h"

#include "app/MainForm.h"
#include "app/OptionsCatalogue.h"
#include "output/AFQuickMail.h"
#include "platform/net/acSendMail.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/ImageList.h"
#include "platform/ui/Button.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/MainMenu.h"
#include "platform/ui/Memo.h"
#include "platform/ui/MenuItem.h"
#include "platform/ui/OpenDialog.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/Panel.h"
#include "platform/ui/SaveDialog.h"
#include "platform/ui/ScFontComboBox.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TabSheet.h"
#include "platform/ui/TreeView.h"
#include "storage/rsPropSaver.h"
#include "util/ui/BrwsFldr.h"
#include "util/ui/Dpifix.h"
#include "util/ui/Dropper.h"
#include "util/ui/VtOptionsTreeUnit.h"

#include <cmath>

TOptionsForm* OptionsForm = nullptr;

PICTAVO_CLASS_INFO(TOptionsForm, TForm)

namespace {

template <class T>
T* Make(TComponent* owner, T*& member, const char* name) {
    member = CreateComponent<T>(owner);
    member->SetName(name);
    return member;
}

TMenuItem* MakeMenuItem(TOptionsForm* form, TMenuItem* parent, TMenuItem*& member, const char* name,
                        const char* caption) {
    Make(form, member, name)->SetCaption(caption);
    parent->Add(member);
    return member;
}

// Heights scaled by the screen's DPI over 96, rounded.
void ScaleComboHeights(TCustomComboBox* combo, int dpi) {
    const auto scaled = [dpi](int v) { return int(std::lround(double(v) * dpi / 96)); };
    combo->SetHeight(scaled(combo->Height()));
    combo->SetItemHeight(scaled(combo->ItemHeight()));
}

}  // namespace

TOptionsForm::TOptionsForm(TComponent* AOwner) : TForm(AOwner) {
    SetName("OptionsForm");
    SetCaption("Pictavo Options");
    SetBorderStyle(bsSingle);
    SetBorderIcons(TBorderIcons{});
    SetFormStyle(fsStayOnTop);
    // Its own top-level window: it keeps its place while the main window is hidden.
    SetOwnerWindow(owNone);
    SetPosition(poMainFormCenter);
    SetClientSize(920, 620);

    Make(this, MainMenu, "MainMenu");
    MakeMenuItem(this, MainMenu->Items(), MenuItem_File, "MenuItem_File", "&File");
    MakeMenuItem(this, MenuItem_File, MenuItem_SaveSettings, "MenuItem_SaveSettings", "Backup Settings to..");
    MakeMenuItem(this, MenuItem_File, MenuItem_RestoreSettings, "MenuItem_RestoreSettings", "Restore Settings from..");
    SetMenu(MainMenu);

    Make(this, PanelMain, "PanelMain")->SetParent(this);
    PanelMain->SetAlign(alClient);
    PanelMain->SetShowCaption(false);
    Make(this, PanelButtons, "PanelButtons")->SetParent(PanelMain);
    PanelButtons->SetShowCaption(false);
    PanelButtons->SetHeight(40);
    PanelButtons->SetAlign(alBottom);
    struct ButtonDef {
        TButton*& member;
        const char* name;
        const char* caption;
    };
    int right = ClientWidth() - 8;
    for (const ButtonDef& b : {ButtonDef{ButtonApply, "ButtonApply", "A&pply"},
                               ButtonDef{ButtonCancel, "ButtonCancel", "&Cancel"},
                               ButtonDef{ButtonAccept, "ButtonAccept", "&Accept"}}) {
        Make(this, b.member, b.name)->SetParent(PanelButtons);
        b.member->SetCaption(b.caption);
        right -= 90;
        b.member->SetBounds(right, 8, 82, 25);
    }
    ButtonAccept->SetDefault(true);

    Make(this, OptionTreeTreeView, "OptionTreeTreeView")->SetParent(PanelMain);
    OptionTreeTreeView->SetReadOnly(true);
    OptionTreeTreeView->SetWidth(210);
    OptionTreeTreeView->SetAlign(alLeft);
    Make(this, OptionTreePageControl, "OptionTreePageControl")->SetParent(PanelMain);
    OptionTreePageControl->SetStyle(tsFlatButtons);
    OptionTreePageControl->SetAlign(alClient);
    // The tree connector hides every tab the pages bring: the tab row is made once, empty.
    OptionTreePageControl->BeginUpdateTabs();
    arrangeRows_ = BuildOptionsCatalogue(this);
    TabSheetDefaultMissingNodePage = static_cast<TTabSheet*>(FindComponent("TabSheetDefaultMissingNodePage"));

    Make(this, TreeConnector, "TreeConnector");
    TreeConnector->SetNodeMissingMode(tnmMissingNodeTabsheet);
    TreeConnector->SetMissingNodeTabSheet(TabSheetDefaultMissingNodePage);
    TreeConnector->SetExtPageControl(OptionTreePageControl);
    TreeConnector->SetExtTreeView(OptionTreeTreeView);
    OptionTreePageControl->EndUpdateTabs();

    Make(this, FileOpenDialog, "FileOpenDialog");
    FileOpenDialog->SetFilter(AnsiString("Executables|") + ExecutableFilesMask + "|All Files (*.*)|*.*");
    FileOpenDialog->SetTitle("Select the Program to Use");
    FileOpenDialog->SetOptions(FileOpenDialog->Options() << ofFileMustExist);
    Make(this, OpenDialogSoundFile, "OpenDialogSoundFile");
    OpenDialogSoundFile->SetFilter("Wav Files (*.wav)|*.wav|All Files (*.*)|*.*");
    OpenDialogSoundFile->SetTitle("Select the WAV Sound File to Use");
    Make(this, SaveDialog, "SaveDialog");
    Make(this, OpenDialog, "OpenDialog");
    Make(this, BrowseForFolder, "BrowseForFolder");
    BrowseForFolder->SetTitle("Select Folder");
    BrowseForFolder->SetNewDialogStyle(true);
    BrowseForFolder->SetEditBox(true);
    Make(this, FileDropperFaves, "FileDropperFaves");
    FileDropperFaves->SetAllowDir(true);
    FileDropperFaves->SetRecurseAllSubFolders(false);
    FileDropperFaves->SetRecurseOneSubFolder(false);
    FileDropperFaves->SetDropSite(MemoFavoriteFolders);
    Make(this, ImageListScanners, "ImageListScanners");
    LoadScannerIcons();
    Make(this, acSendMail, "acSendMail");
    Make(this, AFQuickMail, "AFQuickMail");
    AFQuickMail->ShowDialog = true;
    AFQuickMail->ReceiptRequested = false;
    AFQuickMail->SetErrorMessage("Error sending mail");

    // Both keep the dialog's placement; the second also writes values equal to their
    // defaults.
    struct Saver {
        TrsPropSaver*& member;
        const char* name;
        TOptionSaver rows;
        bool keepDefaults;
    };
    for (const Saver& s : {Saver{rsPropSaver1, "rsPropSaver1", TOptionSaver::Saver1, false},
                           Saver{rsPropSaver2, "rsPropSaver2", TOptionSaver::Saver2, true}}) {
        s.member = CreateComponent<TrsPropSaver>(this);
        s.member->SetName(s.name);
        s.member->SetRootSection(AnsiString("OptionsForm.") + s.name);
        s.member->SetStorage(MainForm ? MainForm->rsStorage1 : nullptr);
        s.member->SetFormPlacementOptions(TrsPropSaverFormPlacements{pfpPlacement, pfpSize, pfpState});
        TrsPropSaverOptions options = s.member->Options();
        if (s.keepDefaults) options << poStoreDefValues;
        else options >> poStoreDefValues;
        s.member->SetOptions(options);
        OptionSaverEntries(s.rows, s.member->Properties());
    }
    // The region entries of the second saver are members of the main form.
    if (MainForm) {
        rsPropSaver2->OnGetUserProperty = TrsUserPropertyEvent(MainForm, &TMainForm::rsPropSaver2GetUserProperty);
        rsPropSaver2->OnSetUserProperty = TrsUserPropertyEvent(MainForm, &TMainForm::rsPropSaver2SetUserProperty);
    }

    OptionTreePageControl->SetActivePage(static_cast<TTabSheet*>(FindComponent("TabSheetGeneral")));
    if (OptionTreePageControl->OnChange) OptionTreePageControl->OnChange(OptionTreePageControl);
    scFontComboBoxAutoCaption->Font()->SetName("Arial");
    if (const int dpi = Screen ? Screen->PixelsPerInch() : 96; dpi > 96) {
        ScaleComboHeights(ScannerComboBox, dpi);
        ScaleComboHeights(scFontComboBoxAutoCaption, dpi);
    }
    ResizeControlsforHighDPI(this);

    // Bound after the first page change above: building the dialog touches no hotkey.
    ButtonAccept->OnClick = TNotifyEvent(this, &TOptionsForm::OkButtonClick);
    ButtonCancel->OnClick = TNotifyEvent(this, &TOptionsForm::ButtonCancelClick);
    ButtonApply->OnClick = TNotifyEvent(this, &TOptionsForm::ButtonApplyClick);
    MenuItem_SaveSettings->OnClick = TNotifyEvent(this, &TOptionsForm::MenuItem_SaveSettingsClick);
    MenuItem_RestoreSettings->OnClick = TNotifyEvent(this, &TOptionsForm::MenuItem_RestoreSettingsClick);
    TreeConnector->OnChange = TTVChangedEvent(this, &TOptionsForm::TreeConnectorChange);
    OnShow = TNotifyEvent(this, &TOptionsForm::FormShow);
    OnCloseQuery = TCloseQueryEvent(this, &TOptionsForm::FormCloseQuery);
    BindPageHandlers();
}

void TOptionsForm::ArrangeRows() {
    if (!arrangeRows_) return;
    const auto arrange = std::move(arrangeRows_);
    arrangeRows_ = nullptr;
    arrange();
}

// The rows are laid out at the sizes the dialog was built for: before it is scaled to the
// screen, if it is.
void TOptionsForm::AfterConstruction() {
    if (Scaled() && Screen && Screen->PixelsPerInch() != PixelsPerInch()) ArrangeRows();
    TForm::AfterConstruction();
}

void TOptionsForm::DoShow() {
    ArrangeRows();
    TForm::DoShow();
}

AnsiString TOptionsForm::GetFavoriteSizesText() const {
    const AnsiString text = MemoFavoriteSizes->Lines()->Text();
    if (!text.IsEmpty()) return text;
    return AnsiString("160x120\n320x240\n640x480\n1024x768") + "\n200%\n50%\n25%";
}
