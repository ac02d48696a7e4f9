// Start-up of the main form: its state after construction (InitFormState), the settings
// and editor set-up before anything shows (DoInitialize), and the window, folder and
// options applied before the message loop runs (DoPreRun). The steps keep their order.
#include "app/MainForm.h"

#include "app/OptionsForm.h"
#include "platform/core/Exceptions.h"
#include "platform/core/SafeReplace.h"
#include "platform/core/Threads.h"
#include "platform/ui/JamShellList.h"
#include "output/INIMenuStorage.h"
#include "platform/imaging/ImageEnIO.h"
#include "platform/imaging/ImageEnProc.h"
#include "platform/imaging/ImageEnView.h"
#include "platform/ui/Application.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/CheckListBox.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Edit.h"
#include "platform/ui/FontDialog.h"
#include "platform/ui/JamPathEdit.h"
#include "platform/ui/ScFontComboBox.h"
#include "platform/ui/TBXItem.h"
#include "platform/ui/TBXToolbar.h"
#include "platform/ui/Timer.h"
#include "platform/ui/TrackBar.h"
#include "platform/ui/TrayIcon.h"
#include "util/CPSAPIT.h"
#include "util/Hxutils.h"
#include "vector/TImageEnVideoView.h"

#include <initializer_list>

void TMainForm::InitFormState() {
    // The browser list's layout handler becomes the main form's scroll-bar rule, which
    // chains to the handler it replaces.
    SavedShellListWindowProc = JamShellList->OnLayoutChange;
    JamShellList->OnLayoutChange = TNotifyEvent(this, &TMainForm::ShellListWindowProc);

    ImageEnWin->SetObjGraphicRender(true);
    for (TImageEnView* view : std::initializer_list<TImageEnView*>{ImageEnWin, ImageEnView_Temp2, ivec})
        view->IO()->Params.EnableAdjustOrientation = true;

    SetupConfigFolders();
    DefaultScreenshotFolder = ConfigFolder + "Screenshots";

    ShowUpdateMenuItem();
    JamShellList->SetSortColumn(0);

    InitializeStarted = false;
    Initialized = false;
    QuitRequested = false;
    ForcedQuit = false;
    InsideCloseQuery = false;
    didshutdown = false;
    ShouldSaveOnExit = false;
    StartupFinished = false;
    ModalMessageShowing = false;
    MainWindowWasVisible = false;
    OwnCommandLinePending = false;
    HandOverPending = false;
    PrintNextCapture = false;
    ScreenshotFolderSwitched = false;
    StartupWindowState = 0;
    HandedOverParameters = nullptr;
    SetLastCaptureMode(0);
    SetBrowserSelectEnabled(false);
    GetActiveWindowInfo(0, false);

    ProcessReader->Init();

    scFontComboBox_Text->SetFontName("Arial");
    FontDialog->Font()->SetName("Arial");

    ImageEnWin->MouseWheelParams.Action = iemwZoom;
    ImageEnWin->MouseWheelZoomPercent = 15;
    ImageEnWin->SetZoom(100);
    ZoomTrackBar->SetPosition(100);
    UpdateZoomLabel();
    ImageEnWin->LayersSync = false;
    DetachObjectsFromLayers(ImageEnWin);
    ImageEnView_Temp2->Proc()->AutoUndo = false;
    ImageEnViewScanner->Proc()->AutoUndo = false;
    ZeroActiveRegion();

    CoolTrayIcon->HideTaskbarIcon();
}

void TMainForm::DoInitialize() {
    if (InitializeStarted) return;
    InitializeStarted = true;

    // The lines name the object toolbar's buttons; separators get none.
    TStrings* lines = OptionsForm->CheckListBoxToolbarButtons->Items();
    lines->Clear();
    TMenuItem* buttons = TBXToolbar_Object->Items();
    for (int i = 0; i < buttons->Count(); ++i) {
        const TMenuItem* item = buttons->Items(i);
        const AnsiString caption = item->Caption();
        if (caption.IsEmpty() || caption == "-") continue;
        lines->Add(item->Hint().IsEmpty() ? caption : caption + " - " + item->Hint());
    }

    ToolsINIMenuStorage->SetFileName(ConfigFolder + "PictavoTools.ini");

    // A settings file that cannot be read leaves the defaults and is reported once start-up
    // is done; without the post-display settings no save replaces that file.
    // A save killed part-way left its hidden temporary beside the settings, or a kept copy
    // its own in Temp.
    RemoveAbandonedReplacements(ConfigFolder.str());
    RemoveAbandonedReplacements(TempFolder.str(), 1);
    try {
        RecoverDamagedSettingsFile();
        LoadSettings();
        LoadPostDisplaySettings();
    } catch (const Exception& e) {
        SettingsLoadError = e.Message;
    } catch (const std::exception& e) {
        SettingsLoadError = e.what();
    }

    ApplyBrowserSortIfChanged();
    SyncZoomControls(true);

    ImageEnWin->SetDisplayGrid(true);
    // The effect-preview dialogs open with the preview locked.
    ImageEnWin->Proc()->PreviewsParams << prppDefaultLockPreview;
    ivec->Proc()->PreviewsParams << prppDefaultLockPreview;
    ImageEnWin->ObjUndoMode = ieumShared;
    ImageEnWin->ObjAutoUndo = true;
    ImageEnWin->Proc()->SetUndoLimit(100);
    ImageEnViewNav->MouseWheelParams.Action = iemwNone;

    SetupCloseupView();
    RemoveOrphanObjectFiles();

    // The first run never checks.
    if (OptionsForm->CheckBoxCheckForUpdatesOnStartup->Checked() && !OptionsForm->CheckBoxFirstUse->Checked())
        CheckForUpdates("-shownew -nothingexit -dontoffervtupdaterpage -silenterror");
    // Saved at exit, so the first-use state lasts exactly one run.
    if (OptionsForm->CheckBoxFirstUse->Checked()) OptionsForm->CheckBoxFirstUse->SetChecked(false);

    CoolTrayIcon->SetVisible(false);
    UpdateTrayIconVisibility();

    ClearToNewBlankImage(false);

    ShouldSaveOnExit = true;

    const int recorded = OptionsForm->ComboBoxWinState->ItemIndex();
    if (OptionsForm->StartMinimizedCheckBox->Checked() || recorded == 1) StartupWindowState = 1;
    else if (recorded == 2) StartupWindowState = 2;

    // The auto-capture timer runs from the start when the options say so.
    if (ItemAutoTimer) {
        ItemAutoTimer->SetChecked(OptionsForm->CheckBoxStartAutoCaptureTimerAtStartup->Checked());
        ItemAutoTimerClick(ItemAutoTimer);
    }

    // Asking the system for its printers loads the print stack: named once the loop runs.
    TThread::ForceQueue(nullptr, [this] { UpdatePrinterInfo(); }, this);
}

void TMainForm::DoPreRun() {
    Application->OnMinimize = TNotifyEvent(this, &TMainForm::DoOnMinimize);

    switch (StartupWindowState) {
        case 1:
            Application->Minimize();
            // Without a tray to hold the icon the window waits iconified on the task bar; a
            // tray that comes later takes it in.
            if (!CoolTrayIcon->Shown()) {
                SetWindowState(wsMinimized);
                CoolTrayIcon->ShowTaskbarIcon();
                Show();
            }
            break;
        case 2:
            Show();
            RestoreMaximized();
            CoolTrayIcon->ShowTaskbarIcon();
            break;
        case 0:
            Show();
            CoolTrayIcon->ShowTaskbarIcon();
            break;
        default: break;
    }

    UpdateTrayIconVisibility();

    if (!ScreenshotFolderSwitched) {
        const AnsiString startup = OptionsForm->JamPathEditStartupFolder->Path();
        if (!startup.IsEmpty() && HX_FolderExists(startup.str()))
            OptionsForm->FolderPathEdit->SetText(startup);
        SetInitialScreenshotPath(OptionsForm->FolderPathEdit->Text());
    }

    AddFavoriteFolder(GetScreenshotPath(), 0);

    ApplyOptionsToUI();

    JamShellList->SetEnabled(true);
    Initialized = true;

    MyRefreshShellList(true);
    DoAutoFileScreenshotsIfAppropriate();
    ShellChangeNotifier_Engage(true);
    SetBrowserSelectEnabled(true);
    DoSelectCurrentOrPendingFileOrLastOneInDirectory();

    if (IsMainWindowHidden()) ShowTrayGreeting();
    ReportSettingsProblems();
    ReportConfigFoldersOpenToOthers();
    ReportLastEnd();
    StartupFinished = true;
    // The command line that came during the start-up's questions has waited for their answers.
    if ((OwnCommandLinePending || HandOverPending) && !IsQuitRequested())
        TimerDeferredCommandlineProcess->SetEnabled(true);
}
