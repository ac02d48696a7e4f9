// The main form's core: construction and destruction, the flags' derived tests and the
// small form events.
#include "app/MainForm.h"

#include "app/SettingsSavers.h"
#include "editor/AddCaptionForm.h"
#include "platform/ui/ScFontComboBox.h"
#include "platform/ui/StatusBar.h"
#include "platform/ui/TBXDock.h"
#include "platform/desktop/Desktop.h"
#include "util/CPSAPIT.h"
#include "util/HxConfigManager.h"
#include "util/ui/Dpifix.h"
#include "util/ui/Hxutils_mini_ui.h"
#include "util/ui/UiServicesUi.h"

TMainForm* MainForm = nullptr;

PICTAVO_CLASS_INFO(TMainForm, TForm)

void StopAppWindowFromAppearingOnTaskbar() {}

namespace {

uint32_t WindowProcessIdFromDesktop(uint64_t window) {
    return desktop::Desktop::Current().GetWindowProcessId(HWND(window));
}

}  // namespace

TMainForm::TMainForm(TComponent* AOwner) : TForm(AOwner) {
    // The form as designed: its components, places and bound events.
    BuildComponents();
    LayoutWindow();
    // The docks place their bars once every item is in, not again for each item.
    for (TTBXDock* dock : {TBXDock_MainMenu, TBXDock_ImageRight, TBXDock_ImageBottom}) dock->DisableAlign();
    BuildCommandSurfaces();
    for (TTBXDock* dock : {TBXDock_MainMenu, TBXDock_ImageRight, TBXDock_ImageBottom}) dock->EnableAlign();
    BuildToolsComponents();
    BuildBrowserComponents();
    BuildScreenshotFolderComponents();
    BuildEditorViewComponents();
    BuildSaveDialogComponents();
    BuildDropComponents();
    MainFormSaverEntries(rsPropSaver1, rsPropSaverAfterDisplay);

    ProcessReader = std::make_unique<CPSAPIT>();
    // The reader asks the desktop layer which process owns a window; one source serves the
    // whole process.
    static const bool sourceInstalled = [] {
        CPSAPIT::SetWindowProcessIdSource(&WindowProcessIdFromDesktop);
        return true;
    }();
    (void)sourceInstalled;
    // The utility library's message boxes and clipboard go through the UI layer.
    InstallLayerUiServices();
    for (auto* collector : {&ClipartFolderCollector, &ClipartFileCollector, &FrameFolderCollector,
                            &FrameFileCollector, &PresetFileCollector, &FileListCollector})
        *collector = std::make_unique<HxConfigManager<ConfigEntry>>();

    InitFormState();

    // The screen's DPI: the font list, the status bar's panel widths (not its height), and
    // the glyphs of the whole form. The navigator's tabs stay where they are designed:
    // only systems before Vista moved them to the top.
    ScaleComboBoxForDPI(scFontComboBox_Text);
    Hxb_ScaleStatusBarForDpi(StatusBar, false);
    ResizeControlsforHighDPI(this);
}

TMainForm::~TMainForm() { delete HandedOverParameters; }

void TMainForm::CloseUnlessClosing() {
    if (InsideCloseQuery || didshutdown) return;
    Close();
}

// ---- form events ------------------------------------------------------------------------

void TMainForm::FormShow(TObject*) {
    if (FirstShowPending) {
        FirstShowPending = false;
        if (!CurrentFile.IsEmpty()) RequestFileHighlight(CurrentFile, false, true, true);
    }
    Hxb_EnsureFormOnScreen(this);
}

// A guarded message is open: the main window stays out of the way until it closes.
void TMainForm::FormActivate(TObject*) {
    if (ModalMessageShowing && Visible()) SetVisible(false);
}

void TMainForm::FormHide(TObject*) { DoOnHideStuff2(); }

// Closing the main form ends the message loop: the close action stays as it is.
void TMainForm::FormClose(TObject*, TCloseAction&) {}
