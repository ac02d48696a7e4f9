#include "app/ProgramEntry.h"

#include "app/MainForm.h"
#include "app/OptionsForm.h"
#include "capturectl/MiniCapOptionsForm.h"
#include "capturectl/PostCapture2Form.h"
#include "capturectl/QuickCaptureForm.h"
#include "capturectl/VidCapForm.h"
#include "editor/AddCaptionForm.h"
#include "editor/CombineImagesForm.h"
#include "editor/FormEmail.h"
#include "editor/FormFineRotate.h"
#include "editor/ImagePropertiesForm.h"
#include "editor/ResizeForm.h"
#include "editor/SaveOverwriteForm.h"
#include "editor/ShotForm.h"
#include "editor/SpliceForm.h"
#include "editor/ThumbnailerForm.h"
#include "output/UploaderForm.h"
#include "platform/core/Exceptions.h"
#include "platform/system/OneInstance.h"
#include "platform/ui/Application.h"
#include "platform/ui/Session.h"
#include "platform/ui/TrayIcon.h"
#include "scrolling/ManualScrollForm.h"
#include "storage/rsStorage.h"
#include "util/Hxutils_shell.h"
#include "util/Hxutils_win.h"

#include <string>
#include <vector>

std::function<void()> StartupCheckpoint;

void CreateProgramForms() {
    Application->CreateForm(MainForm);
    Application->CreateForm(SaveOverwriteForm);
    Application->CreateForm(ResizeForm);
    Application->CreateForm(OptionsForm);
    Application->CreateForm(ImagePropertiesForm);
    Application->CreateForm(AddCaptionForm);
    Application->CreateForm(MiniCapOptionsForm);
    Application->CreateForm(ThumbnailerForm);
    Application->CreateForm(PostCapture2Form);
    Application->CreateForm(FormEmail);
    Application->CreateForm(FormFineRotate);
    Application->CreateForm(SpliceForm);
    Application->CreateForm(QuickCaptureForm);
    Application->CreateForm(VidCapForm);
    Application->CreateForm(UploaderForm);
    Application->CreateForm(ManualScrollForm);
    Application->CreateForm(CombineImagesForm);
    Application->CreateForm(ShotForm);
}

namespace {

// With the settings of the main form's OneInstance, which takes the outcome over.
TOneInstance& InstanceCheck() {
    static TOneInstance* check = [] {
        auto* one = new TOneInstance(nullptr);
        one->SetManuallyInit(true);
        one->SetShowOnNewInstance(false);
        one->SetUseHaltToExit(true);
        one->SetSemaphoreAppName("Pictavo");
        return one;
    }();
    return *check;
}

}  // namespace

bool CheckSingleInstance(bool checkedByLauncher) {
    TOneInstance& check = InstanceCheck();
    if (checkedByLauncher) check.SetFurtherInstance();
    // What goes over is what the program reads as its arguments (main made their paths
    // absolute).
    std::vector<std::string> args;
    for (int i = 1; i <= ParamCount(); ++i) args.push_back(ParamStr(i).str());
    check.SetArguments(args);
    return check.Init() && check.IsFirstInstance();
}

void ReportUnreachableInstance() {
    const std::string& problem = MainForm->OneInstance->Problem();
    if (problem.empty()) return;
    MainForm->ShowMessageGuarded("A further start of Pictavo cannot reach this one:\n"
                                 "it opens a second Pictavo in place of handing its work over.\n" +
                                 AnsiString(problem));
}

void DeleteMainForm() {
    if (!MainForm) return;
    if (!MainForm->didshutdown) {
        TrsStorage* store = MainForm->rsStorage1;
        store->SetOptions(store->Options() - TrsStorageOptions{soSaveOnClose});
        store->SetActive(false);
    }
    MainForm->Free();
}

void ApplyWindowStateSwitches() {
    if (MainForm->HasCommandlineSwitch("-maximize")) MainForm->set_StartupWindowState(2);
    else if (MainForm->HasCommandlineSwitch("-show")) MainForm->set_StartupWindowState(0);
    else if (MainForm->HasCommandlineSwitch("-minimize")) MainForm->set_StartupWindowState(1);
}

int WinMain() {
    try {
        if (!CheckSingleInstance()) return 0;
        HX_InitCommonControls();
        Application->Initialize();
        Application->SetTitle("Pictavo");
        Application->SetMainFormOnTaskBar(false);
        StopAppWindowFromAppearingOnTaskbar();
        Application->SetShowMainForm(false);
        CreateProgramForms();
        // The single-instance check, without the handlers the form binds: a second start
        // has handed its arguments over and ended above.
        MainForm->OnCloseQuery = nullptr;
        MainForm->OneInstance->OnInstanceStarted = nullptr;
        MainForm->OneInstance->TakeOver(InstanceCheck());
        if (!MainForm->OneInstance->Init() || !MainForm->OneInstance->IsFirstInstance()) return 0;
        MainForm->OnCloseQuery = TCloseQueryEvent(MainForm, &TMainForm::FormCloseQuery);
        MainForm->OneInstance->OnInstanceStarted =
            TInstanceStartedEvent(MainForm, &TMainForm::OneInstanceInstanceStarted);
        MainForm->CoolTrayIcon->SetMinimizeToTray(true);
        EndSessionOnSignals();
        SetDisplayLostHandler([] {
            if (MainForm) MainForm->EndWithoutDisplay();
        });
        // What the desktop could not open is told as the shell tells it: with a box.
        SetShellFailureReporter([](const AnsiString& text) {
            if (MainForm && !MainForm->IsQuitRequested()) MainForm->ShowMessageGuarded(text);
        });
        MainForm->DoInitialize();
        if (StartupCheckpoint) StartupCheckpoint();
        MainForm->DeferCommandlineProcessing();
        ApplyWindowStateSwitches();
        MainForm->DoPreRun();
        ReportUnreachableInstance();
        TrimWorkingSetIfHidden();
        Application->Run();
    } catch (Exception& e) {
        Application->ShowException(&e);
    } catch (...) {
        Exception e("End of application exception");
        Application->ShowException(&e);
    }
    SetShellFailureReporter(nullptr);
    DeleteMainForm();
    return 0;
}
