// The browser panel: which layout the list takes from the options, its thumbnail size, the
// program's own order of its items, and how a file is chosen in it with the mouse or the
// keyboard so that it opens in the editor.
#include "app/MainForm.h"
#include "files/SaveCallers.h"

#include "app/OptionsForm.h"
#include "editor/ShotForm.h"
#include "files/BrowserRules.h"
#include "files/HeldKeys.h"
#include "platform/system/FileTime.h"
#include "platform/ui/AcNumberEdit.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/JamShellList.h"
#include "platform/ui/Panel.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/Splitter.h"
#include "platform/ui/SystemMetrics.h"
#include "platform/ui/TBXItem.h"
#include "util/Hxutils.h"
#include "util/Hxutils_mini.h"

namespace {

bool IsOwnCompareInstalled(const TJamShellList* list) { return static_cast<bool>(list->OnCompare); }

}  // namespace

// ---- layout ---------------------------------------------------------------------------------

void TMainForm::SetScreenshotPanelMode() {
    TOptionsForm* o = OptionsForm;
    if (ShotForm && ShotForm->Visible()) {
        acSplitterPanelFileSideBar->SetEnabled(false);
        acSplitterPanelFileSideBar->SetVisible(false);
        JamShellList->SetVisible(true);
        ShellChangeNotifier_Engage(true);
    } else if (CheckBoxScreenshotPanel->Checked()) {
        acSplitterPanelFileSideBar->SetEnabled(true);
        acSplitterPanelFileSideBar->SetVisible(true);
        JamShellList->SetVisible(true);
        ShellChangeNotifier_Engage(true);
    } else {
        acSplitterPanelFileSideBar->SetEnabled(false);
        acSplitterPanelFileSideBar->SetVisible(false);
        JamShellList->SetVisible(false);
    }
    SplitterFileSideBar->SetVisible(acSplitterPanelFileSideBar->Visible());

    const int mode = o->ViewModeComboBox->ItemIndex();
    const auto placeSideBar = [this](TAlign align) {
        if (acSplitterPanelFileSideBar->Align() != align) {
            if (align == alTop) {
                // Coming from the left, the bar is as high as the window.
                const int most = ClientHeight() / 3;
                if (acSplitterPanelFileSideBar->Height() > most && most > 0)
                    acSplitterPanelFileSideBar->SetHeight(most);
            }
            acSplitterPanelFileSideBar->SetAlign(align);
            SplitterFileSideBar->SetAlign(align);
        }
        // Also when the bar was hidden: shown again, it may have come after its splitter.
        if (align == alTop)
            SplitterFileSideBar->SetTop(acSplitterPanelFileSideBar->Top() + acSplitterPanelFileSideBar->Height());
        else
            SplitterFileSideBar->SetLeft(acSplitterPanelFileSideBar->Left() + acSplitterPanelFileSideBar->Width());
    };
    const auto installOwnCompare = [this] {
        JamShellList->OnCompare = TJamCompareEvent(this, &TMainForm::JamShellListCompare);
        JamShellList->SetReverseSortOrder(false);
    };
    const auto removeOwnCompare = [this] {
        JamShellList->OnCompare = TJamCompareEvent();
        RestoreDetailsSortOption();
    };
    switch (mode) {
        case 0:
            placeSideBar(alLeft);
            JamShellList->SetViewStyle(vsIcon);
            JamShellList->SetThumbnails(true);
            EnableSortMenuItems(true);
            installOwnCompare();
            break;
        case 1:
        case 2:
        case 3:
            placeSideBar(mode == 2 ? alTop : alLeft);
            JamShellList->SetViewStyle(vsReport);
            SetJamShellListColumnDetails(mode);
            EnableSortMenuItems(mode == 1);
            if (mode == 1) installOwnCompare();
            else removeOwnCompare();
            break;
        default:
            JamShellList->SetViewStyle(vsIcon);
            JamShellList->SetThumbnails(true);
            EnableSortMenuItems(false);
            installOwnCompare();
            break;
    }
    BrowserViewMode = mode;
    ApplyBrowserScrollBarRule();  // at once, not only at the list's next change
    browser::SortFromOption(o->ComboBoxSortThumbnailsBy->ItemIndex(), BrowserSortMode, BrowserSortDirection);
    ApplyBrowserSortIfChanged();
}

void TMainForm::SetJamShellListColumnDetails(int viewMode) {
    JamShellList->SetDetails(viewMode != 1);
    if (viewMode == 2) {
        JamShellList->SetAutoSizeColumn(0);
    } else {
        JamShellList->SetAutoSizeColumn(-1);
        JamShellList->AutoAdjustColumnWidths();
    }
}

// ---- thumbnails -----------------------------------------------------------------------------

void TMainForm::ApplyThumbnailSize() {
    static constexpr int kSizes[4][2] = {{640, 480}, {320, 240}, {160, 120}, {96, 96}};
    const int option = OptionsForm->ThumbnailSizeComboBox->ItemIndex();
    if (option == 4) {
        AutoSizeThumbnails();
    } else if (option >= 0 && option < 4) {
        JamShellList->SetThumbnailWidth(kSizes[option][0]);
        JamShellList->SetThumbnailHeight(kSizes[option][1]);
    }
}

void TMainForm::AutoSizeThumbnails() {
    const int before = JamShellList->ThumbnailWidth();
    const browser::TThumbnailSize size = browser::AutoThumbnailSize(
        JamShellList->Width(), GetSystemMetrics(SM_CXVSCROLL), TBItemToggleShotForm->Checked());
    JamShellList->SetThumbnailWidth(size.Width);
    JamShellList->SetThumbnailHeight(size.Height);
    if (IsInitialized()) RequestRefresh(size.Width != before);
}

// ---- order ----------------------------------------------------------------------------------

void TMainForm::JamShellListCompare(TObject*, const TJamShellListItem* Item1, const TJamShellListItem* Item2, int,
                                    int& Compare) {
    // The times the list read with the folder: one look at each file per read, where the
    // disk would be asked about n log n times per sort.
    const auto side = [this](const TJamShellListItem* item) {
        browser::TOrderItem s;
        s.Folder = item->IsFolder();
        s.Path = item->Path().str();
        if (BrowserSortMode == 0) s.Time = FileTimeToUInt64(item->LastWriteTime());
        else if (BrowserSortMode == 1) s.Time = FileTimeToUInt64(item->CreationTime());
        return s;
    };
    // Folders never need their times: they go first whatever the key.
    if (Item1->IsFolder() != Item2->IsFolder()) {
        Compare = Item1->IsFolder() ? -1 : 1;
        return;
    }
    Compare = browser::CompareForOrder(side(Item1), side(Item2), BrowserSortMode, BrowserSortDirection);
}

AnsiString TMainForm::BuildBrowserSortKey() {
    return IntToStr(BrowserSortMode) + IntToStr(BrowserSortDirection) + IntToStr(JamShellList->SortColumn()) +
           IntToStr(JamShellList->ReverseSortOrder() ? 1 : 0) + IntToStr(IsOwnCompareInstalled(JamShellList) ? 0 : 1);
}

void TMainForm::ApplyBrowserSortIfChanged() {
    const AnsiString key = BuildBrowserSortKey();
    if (key == BrowserSortKey) return;
    BrowserSortKey = key;
    JamShellList->Resort(0);
}

void TMainForm::StoreBrowserSortKey() { BrowserSortKey = BuildBrowserSortKey(); }

void TMainForm::StoreDetailsSortOption() {
    OptionsForm->NumberEdit_SortColumn->SetValue(JamShellList->SortColumn());
    OptionsForm->NumberEdit_SortReverse->SetValue(JamShellList->ReverseSortOrder() ? 1 : 0);
}

void TMainForm::RestoreDetailsSortOption() {
    const int column = OptionsForm->NumberEdit_SortColumn->Value();
    if (unsigned(column) >= unsigned(JamShellList->ColumnCount())) return;
    JamShellList->SetSortColumn(column);
    JamShellList->SetReverseSortOrder(OptionsForm->NumberEdit_SortReverse->Value() != 0);
}

// ---- choosing -------------------------------------------------------------------------------

void TMainForm::SetBrowserSelectEnabled(bool enabled) { BrowserSelectLoads = enabled; }

void TMainForm::ChooseSelectedFileIfEnabled(bool forceReload) {
    if (BrowserSelectLoads) UserChoosesFile_DoIt(forceReload);
}

void TMainForm::UserChoosesFile_DoIt(bool forceReload) {
    LastChosenFile = "";
    TStrings* selected = JamShellList->SelectedFiles();
    if (selected->Count() == 0) return;
    AnsiString name = selected->Strings(0);
    if (name.Pos("/") == 0) name = GetScreenshotPath() + name;
    LastChosenFile = name;
    if (!FolderExistsOrUnc(name, false)) LoadAnImageFile(name, forceReload);
}

bool TMainForm::DoSelectJamShellItemByIndex(int index, int step) {
    const int count = JamShellList->ItemCount();
    if (step != 0) {
        if (count == 0) return false;
        if (index < 0) index = 0;
        if (index > count - 1) index = count - 1;
        while (index >= 0 && index < count && !HX_FileExists(JamShellList->GetPath(index))) index += step;
        if (index < 0 || index >= count) return false;
    }
    JamShellList->SelectedFiles()->Clear();
    JamShellList->SelectedFiles()->Add(JamShellList->GetPath(index));
    if (PendingFileForceLoad && JamShellList->OnClick) JamShellList->OnClick(nullptr);
    return true;
}

void TMainForm::SelectAllFilesInBrowser() {
    TStrings* selected = JamShellList->SelectedFiles();
    // In one update the list selects them all in one step, whatever their number.
    selected->BeginUpdate();
    selected->Clear();
    for (int i = 0; i < JamShellList->ItemCount(); ++i)
        if (!JamShellList->IsFolder(i)) selected->Add(JamShellList->GetPath(i));
    selected->EndUpdate();
}

void TMainForm::ClearBrowserSelection() { JamShellList->SelectedFiles()->Clear(); }

bool TMainForm::IsBrowserListVisible() { return JamShellList->Visible(); }

void TMainForm::RequestRefreshIfListHidden() {
    if (!IsBrowserListVisible()) RequestRefresh(false);
}

void TMainForm::DoJamShellList_FullRefresh() { JamShellList->FullRefresh(); }

void TMainForm::DoJamShellList_SmartRefresh() { JamShellList->SmartRefresh(); }

void TMainForm::DoJamShellList_Refresh() { DoJamShellList_SmartRefresh(); }

// ---- menu and check box ---------------------------------------------------------------------

namespace {

void ChooseBrowserLayout(TMainForm* form, int mode) {
    if (!form->IsReady()) return;
    form->RequestRefreshIfListHidden();
    form->CheckBoxScreenshotPanel->SetChecked(true);
    OptionsForm->ViewModeComboBox->SetItemIndex(mode);
    form->SetScreenshotPanelMode();
}

}  // namespace

void TMainForm::ThumbnailsItemClick(TObject*) { ChooseBrowserLayout(this, 0); }
void TMainForm::ListItemClick(TObject*) { ChooseBrowserLayout(this, 1); }
void TMainForm::DetailsItemClick(TObject*) { ChooseBrowserLayout(this, 2); }
void TMainForm::TBItemDetailsLeftClick(TObject*) { ChooseBrowserLayout(this, 3); }

void TMainForm::HideScreenshotsItemClick(TObject*) {
    if (!IsReady()) return;
    RequestRefreshIfListHidden();
    CheckBoxScreenshotPanel->SetChecked(!CheckBoxScreenshotPanel->Checked());
    SetScreenshotPanelMode();
}

void TMainForm::CheckBoxScreenshotPanelClick(TObject*) {
    if (!IsReady()) return;
    const bool checked = CheckBoxScreenshotPanel->Checked();
    if (IsBrowserListVisible() || checked) RequestRefresh(false);
    if (!checked && ShotForm && ShotForm->Visible()) CloseShotForm();
    SetScreenshotPanelMode();
    if (checked) ApplyThumbnailSize();
}

void TMainForm::SmartRefreshTestItemClick(TObject*) {
    DoJamShellList_SmartRefresh();
    ApplyBrowserSortIfChanged();
}

void TMainForm::FullRefreshItemClick(TObject*) {
    DoJamShellList_FullRefresh();
    ApplyBrowserSortIfChanged();
}

// ---- the list's events ----------------------------------------------------------------------

void TMainForm::JamShellListColumnClick(TObject*, int) {
    if (IsOwnCompareInstalled(JamShellList)) {
        Beep();
        return;
    }
    StoreDetailsSortOption();
}

void TMainForm::JamShellListClick(TObject*) {
    if (KeyHeld(desktop::VK_CONTROL) || KeyHeld(desktop::VK_SHIFT)) return;
    ChooseSelectedFileIfEnabled(false);
}

void TMainForm::JamShellListSelectItem(TObject*, const TJamShellListItem*, bool Selected) {
    if (IsQuitRequested()) return;
    if (Selected && BrowserKeyNavigation) ChooseSelectedFileIfEnabled(false);
}

void TMainForm::JamShellListKeyDown(TObject*, Word& Key, TShiftState Shift) {
    const bool withCtrl = Shift.Contains(ssCtrl);
    const bool exactlyCtrl = Shift == TShiftState{ssCtrl};
    if (Key == 'C' && withCtrl) {
        if (JamShellList->SelCount() < 2 && HandleCtrlC(Key, Shift, true)) {
            Key = 0;
            return;
        }
        if (!ConditionallySaveCurrentFile(savecallers::FinishOpenFile)) {
            Key = 0;
            return;
        }
    }
    if (Key == 'A' && withCtrl) {
        SelectAllFilesInBrowser();
        Key = 0;
    }
    if (Key == desktop::VK_SHIFT || Key == desktop::VK_CONTROL || Key == desktop::VK_MENU) return;
    bool undone = false;
    if (Key == 'Z' && exactlyCtrl) {
        DoUndo();
        Key = 0;
        undone = true;
    }
    if (Key == 'Y' && exactlyCtrl && !undone) {
        DoRedo();
        Key = 0;
    }
    BrowserKeyNavigation = true;
}

void TMainForm::JamShellListKeyUp(TObject*, Word&, TShiftState) { BrowserKeyNavigation = false; }

void TMainForm::JamShellListExit(TObject*) { BrowserKeyNavigation = false; }
