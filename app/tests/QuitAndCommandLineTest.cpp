// The main form's message map, close query, quit protocol and end of session, and the
// command line (own and handed over), on the program's forms with the fake desktop and tray.
#include "app/MainForm.h"
#include "app/OptionsForm.h"
#include "app/ProgramEntry.h"
#include "app/tests/ProgramFormsSupport.h"
#include "platform/imaging/IEBitmap.h"
#include "platform/imaging/IEScanOptionsForm.h"
#include "platform/imaging/ImageEnProc.h"
#include "platform/system/FileTime.h"
#include "platform/system/OneInstance.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Edit.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/JamShellList.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Session.h"
#include "platform/ui/TBXItem.h"
#include "platform/ui/Timer.h"
#include "platform/ui/testing/GuiTest.h"
#include "platform/ui/testing/WindowRequests.h"
#include "storage/rsStorage.h"
#include "vector/TImageEnVideoView.h"

#include "capturectl/CaptureModes.h"
#include "capturectl/CaptureSteps.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <utility>

namespace {

const char* const kShownForQuit =
    "[OptionsForm.rsPropSaver1]\nStartMinimizedCheckBox.Checked=False\nMinimizeTrayCheckBox.Checked=False\n";

class QuitAndCommandLine : public ProgramFormsTest {
protected:
    void Start(const std::string& settings = kShownForQuit) {
        CreateForms();
        for (TTBXItem** item : {&MainForm->ShowMainwindowItem, &MainForm->Item_HideMainWindow,
                                &MainForm->ItemAutoTimer, &MainForm->ItemUpdate})
            *item = CreateComponent<TTBXItem>(MainForm);
        WriteSettings(settings);
        MainForm->DoInitialize();
        MainForm->DoPreRun();
        // Where in the quit sequence the image's save gate and the settings save are asked for.
        MainForm->SaveStepHook = [](int step) {
            if (step == 0) Saves().push_back(kSettingsSave);
        };
        recordingGate_ = MainForm->SaveGateStandIn;
        MainForm->SaveGateStandIn = [](bool countPendingSave, bool explicitSave, bool plainImage, bool forceNewName,
                                       const AnsiString& source, bool keepOldFile, bool adoptSavedFile,
                                       const AnsiString& targetName) {
            Saves().push_back(kImageSave);
            return recordingGate_(countPendingSave, explicitSave, plainImage, forceNewName, source, keepOldFile,
                                  adoptSavedFile, targetName);
        };
        ForgetSaves();
    }
    static constexpr const char* kImageSave = "image save gate";
    static constexpr const char* kSettingsSave = "settings save";
    // The image save gate's requests and the settings saves, in the order they came.
    static std::vector<std::string>& Saves() {
        static std::vector<std::string> saves;
        return saves;
    }
    static bool Called(const char* save) { return std::count(Saves().begin(), Saves().end(), save) > 0; }
    static void ForgetSaves() {
        Saves().clear();
        SaveGate().Clear();
    }
    static inline TMainForm::TSaveGateStandIn recordingGate_ = nullptr;
    void TearDown() override {
        SetCommandLineArguments({});
        ProgramFormsTest::TearDown();
        SetCaptureSteps(previousSteps_);
    }
    // A capture request shows as the entry's save gate request; nothing sleeps or grabs.
    struct NoGrabs : ICaptureSteps {
        void Sleep(int) override {}
        TBitmap* CaptureWholeDesktop(TASGScreenCapture&) override { return nullptr; }
        TBitmap* SpeedCaptureDesktop(TASGScreenCapture&) override { return nullptr; }
        TBitmap* CaptureSelection(TASGScreenCapture&, int, int, int, int) override { return nullptr; }
        TBitmap* CaptureSpecificRegionPure(TASGScreenCapture&, int, int, int, int) override { return nullptr; }
        TBitmap* CaptureObjectByHWNDDeluxe(TASGScreenCapture&, HWND, bool, AnsiString&, bool, bool, bool, int, bool,
                                           int) override {
            return nullptr;
        }
    } noGrabs_;
    ICaptureSteps* previousSteps_ = SetCaptureSteps(&noGrabs_);
    // Counts the closes started; the close query itself is not run.
    void CountCloses() {
        MainForm->OnCloseQuery = TCloseQueryEvent::FromFunction([this](TObject*, bool& canClose) {
            ++closes_;
            canClose = false;
        });
    }
    static TStringList* List(std::initializer_list<const char*> items) {
        auto* l = new TStringList;
        for (const char* i : items) l->Add(i);
        return l;
    }
    int closes_ = 0;
};

// ---- the quit protocol --------------------------------------------------------------------

TEST_F(QuitAndCommandLine, QuitMessagesByStateSetTheFlagsAndStartOneClose) {
    enum State { kNoQuit, kQuitRequested, kInsideCloseQuery, kShutDown };
    struct Row {
        UINT msg;
        WPARAM w;
        LPARAM l;
        State state;
        bool quit, forced;
        int closes;
    };
    const Row rows[] = {
        {WM_USER, 98, 99, kNoQuit, true, false, 1},
        {WM_USER, 98, 99, kQuitRequested, true, false, 0},
        {WM_USER, 98, 99, kInsideCloseQuery, true, false, 0},
        {WM_USER, 98, 99, kShutDown, true, false, 0},
        {WM_USER, 98, 97, kNoQuit, false, false, 0},
        {WM_USER, 0, 0, kNoQuit, false, false, 0},
        {WM_CLOSE, 98, 99, kNoQuit, true, true, 1},
        {WM_CLOSE, 98, 99, kQuitRequested, true, false, 0},
        {WM_CLOSE, 98, 99, kInsideCloseQuery, true, true, 0},
        {WM_CLOSE, 98, 99, kShutDown, true, false, 0},
        {WM_CLOSE, 98, 97, kNoQuit, false, false, 0},
        {WM_CLOSE, 98, 97, kInsideCloseQuery, false, false, 0},
        {WM_CLOSE, 0, 0, kNoQuit, false, false, 1},
        {WM_CLOSE, 0, 0, kQuitRequested, true, false, 0},
        {WM_CLOSE, 0, 0, kInsideCloseQuery, false, false, 0},
        {WM_CLOSE, 0, 0, kShutDown, true, false, 0},
    };
    Start();
    CountCloses();
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << std::hex << r.msg << std::dec << " " << r.w << "/" << r.l << " state "
                                        << r.state);
        MainForm->QuitRequested = r.state == kQuitRequested || r.state == kShutDown;
        MainForm->ForcedQuit = false;
        MainForm->InsideCloseQuery = r.state == kInsideCloseQuery;
        MainForm->didshutdown = r.state == kShutDown;
        closes_ = 0;
        EXPECT_EQ(MainForm->Perform(r.msg, r.w, r.l), 0);
        EXPECT_EQ(MainForm->QuitRequested, r.quit);
        EXPECT_EQ(MainForm->ForcedQuit, r.forced);
        EXPECT_EQ(closes_, r.closes);
    }
    MainForm->InsideCloseQuery = false;
    MainForm->didshutdown = false;
}

// ---- the close query ----------------------------------------------------------------------

TEST_F(QuitAndCommandLine, CloseQueryDecidesByStartUpQuitOptionAndSaveAnswer) {
    struct Row {
        const char* name;
        bool initializeStarted, quit, forced, closeToTray, hidden, saveAnswer;
        bool canClose, minimised, saves, settingsSaved, shutDown, quitAfter;
    };
    const Row rows[] = {
        {"before start-up, no quit", false, false, false, false, false, true, false, false, false, false, false, false},
        {"before start-up, quit", false, true, false, false, false, true, true, false, true, true, true, true},
        {"close to tray, shown", true, false, false, true, false, true, false, true, false, false, false, false},
        {"close to tray, hidden", true, false, false, true, true, true, false, false, false, false, false, false},
        {"no tray: the quit road", true, false, false, false, false, true, true, false, true, true, true, true},
        {"quit, save refused", true, true, false, true, false, false, false, false, true, false, false, false},
        {"forced quit, save refused", true, true, true, true, false, false, true, false, true, true, true, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        Start();
        MainForm->InitializeStarted = r.initializeStarted;
        MainForm->QuitRequested = r.quit;
        MainForm->ForcedQuit = r.forced;
        OptionsForm->MinimizeTrayCheckBox->SetChecked(r.closeToTray);
        if (r.hidden) MainForm->Hide();
        SaveGate().Answer = r.saveAnswer;
        ForgetSaves();
        bool canClose = !r.canClose;
        MainForm->FormCloseQuery(MainForm, canClose);
        EXPECT_EQ(canClose, r.canClose);
        EXPECT_FALSE(MainForm->InsideCloseQuery);
        EXPECT_EQ(!r.hidden && !MainForm->Visible(), r.minimised);
        std::vector<std::string> expected;
        if (r.minimised || r.saves) expected.push_back(kImageSave);
        if (r.settingsSaved) expected.push_back(kSettingsSave);
        EXPECT_EQ(Saves(), expected);
        if (r.saves) {
            EXPECT_EQ(SaveGate().Last(), "true, false, false, false, \"\", false, false, \"\"");
        }
        EXPECT_EQ(MainForm->didshutdown, r.shutDown);
        EXPECT_EQ(fake_->HotKeys().empty(), r.shutDown) << "the shutdown releases the hotkeys";
        EXPECT_EQ(MainForm->QuitRequested, r.quitAfter);
        FreeProgramForms();
    }
}

TEST_F(QuitAndCommandLine, WithoutSaveOnExitNothingIsSavedAndASecondCloseAfterShutdownGoesAtOnce) {
    Start();
    MainForm->ShouldSaveOnExit = false;
    MainForm->QuitRequested = true;
    MainForm->HandedOverParameters = List({"-x"});
    bool canClose = false;
    MainForm->FormCloseQuery(MainForm, canClose);
    EXPECT_TRUE(canClose);
    EXPECT_FALSE(Called(kImageSave));
    EXPECT_FALSE(Called(kSettingsSave));
    EXPECT_TRUE(MainForm->didshutdown);
    EXPECT_EQ(MainForm->HandedOverParameters, nullptr);
    EXPECT_FALSE(MainForm->rsStorage1->Active());
    EXPECT_FALSE(MainForm->JamShellList->Enabled());
    EXPECT_FALSE(MainForm->JamShellList->OnLayoutChange == TNotifyEvent(MainForm, &TMainForm::ShellListWindowProc))
        << "the scroll-bar rule is gone";

    ForgetSaves();
    MainForm->ShouldSaveOnExit = true;
    canClose = false;
    MainForm->FormCloseQuery(MainForm, canClose);
    EXPECT_TRUE(canClose);
    EXPECT_EQ(Saves(), std::vector<std::string>{}) << "a close after the shutdown saves nothing";
}

TEST_F(QuitAndCommandLine, NestedCloseQueryAnswersFromTheQuitFlags) {
    Start();
    MainForm->QuitRequested = true;
    // The save question pumps messages; a close query entered from there answers at once.
    bool nested = false;
    MainForm->InsideCloseQuery = true;
    MainForm->FormCloseQuery(MainForm, nested);
    EXPECT_TRUE(nested);
    EXPECT_EQ(Saves(), std::vector<std::string>{}) << "only the outer close query saves";
    EXPECT_FALSE(MainForm->didshutdown);
    MainForm->QuitRequested = false;
    MainForm->FormCloseQuery(MainForm, nested);
    EXPECT_FALSE(nested);
    EXPECT_TRUE(MainForm->InsideCloseQuery) << "the outer close query still runs";
    MainForm->InsideCloseQuery = false;
}

// ---- end of session -----------------------------------------------------------------------

TEST_F(QuitAndCommandLine, EndOfSessionQuitsAndSavesUnlessSkipped) {
    for (const bool skip : {false, true}) {
        SCOPED_TRACE(skip ? "skip" : "save");
        Start();
        OptionsForm->CheckBoxSkipSaveSettingsOnShutdown->SetChecked(skip);
        // A refused image save does not stop the end of the session.
        SaveGate().Answer = false;
        EXPECT_EQ(MainForm->Perform(WM_QUERYENDSESSION, 0, 0), 1);
        EXPECT_TRUE(MainForm->QuitRequested);
        EXPECT_TRUE(MainForm->ForcedQuit);
        EXPECT_EQ(MainForm->ShouldSaveOnExit, !skip);
        EXPECT_EQ(Called(kImageSave), !skip);
        EXPECT_FALSE(MainForm->didshutdown) << "no close yet";
        ForgetSaves();
        EXPECT_EQ(MainForm->Perform(WM_ENDSESSION, 0, 0), 1);
        EXPECT_TRUE(MainForm->didshutdown);
        EXPECT_TRUE(Application->Terminated());
        EXPECT_EQ(Called(kSettingsSave), !skip);
        // The refused save is not tried again: what it refused is kept as a copy instead.
        EXPECT_FALSE(Called(kImageSave));
        FreeProgramForms();
        ui_detail::ResetTerminated();
    }
}

TEST_F(QuitAndCommandLine, EndOfSessionWithoutLeaveToAskCountsTheQuestionAsCancelled) {
    Start();
    SetSessionInteractionAllowed(false);
    MainForm->Perform(WM_QUERYENDSESSION, 0, 0);
    MainForm->Perform(WM_ENDSESSION, 1, 0);
    SetSessionInteractionAllowed(true);
    EXPECT_FALSE(Called(kImageSave));
    EXPECT_TRUE(Called(kSettingsSave)) << "the forced quit passes the cancelled question";
    EXPECT_TRUE(MainForm->didshutdown);
}

// ---- window manager requests --------------------------------------------------------------

TEST_F(QuitAndCommandLine, WindowManagerCloseReachesWMCloseUntilAQuitIsRequested) {
    Start();
    OptionsForm->MinimizeTrayCheckBox->SetChecked(true);
    ASSERT_TRUE(MainForm->Visible());
    uitest::RequestWindowClose(MainForm);
    EXPECT_FALSE(MainForm->Visible()) << "Close to Tray puts the window away";
    EXPECT_FALSE(Application->Terminated());
    MainForm->Show();
    CountCloses();
    MainForm->QuitRequested = true;
    uitest::RequestWindowClose(MainForm);
    EXPECT_EQ(closes_, 0) << "a quit is already on its way";
    MainForm->QuitRequested = false;
    OptionsForm->MinimizeTrayCheckBox->SetChecked(false);
    MainForm->OnCloseQuery = TCloseQueryEvent(MainForm, &TMainForm::FormCloseQuery);
    uitest::RequestWindowClose(MainForm);
    EXPECT_TRUE(MainForm->didshutdown);
    EXPECT_TRUE(Application->Terminated());
}

TEST_F(QuitAndCommandLine, UnaskedMinimiseIsUndoneAndTheProgramMinimisesItself) {
    Start();
    MainForm->SetWindowState(wsMaximized);
    // As the window manager's minimise reaches the form: iconified, then the command.
    MainForm->SetWindowState(wsMinimized);
    MainForm->Perform(WM_SYSCOMMAND, SC_MINIMIZE, 0);
    EXPECT_EQ(SaveGate().Last(), "true, false, false, false, \"\", false, true, \"\"") << "MinimizeMainWindow ran";
    EXPECT_FALSE(MainForm->Visible() && MainForm->WindowState() != wsMinimized && !Application->IsMinimized());
    MainForm->RestoreMainWindow(true);

    // A minimise the program refuses does not stand.
    MainForm->SetWindowState(wsNormal);
    MainForm->ModalMessageShowing = true;
    MainForm->SetWindowState(wsMinimized);
    MainForm->Perform(WM_SYSCOMMAND, SC_MINIMIZE | 0x3, 0);
    EXPECT_EQ(MainForm->WindowState(), wsNormal);
    EXPECT_TRUE(MainForm->Visible());
    MainForm->ModalMessageShowing = false;
}

TEST_F(QuitAndCommandLine, DisplayChangeRefreshesTheMonitorsAndMovesNoForm) {
    Start();
    MainForm->SetBounds(40, 50, 700, 500);
    const TRect before = MainForm->BoundsRect();
    TScreen* const screen = Screen;
    desktop::MonitorInfo left, right;
    left.Bounds = left.WorkArea = Rect(0, 0, 1024, 768);
    left.Primary = true;
    right.Bounds = right.WorkArea = Rect(1024, 0, 2048, 768);
    fake_->SetMonitors({left, right});
    MainForm->Perform(WM_DISPLAYCHANGE, 24, 0);
    EXPECT_EQ(Screen, screen);
    EXPECT_EQ(Screen->MonitorCount(), 2);
    EXPECT_EQ(MainForm->BoundsRect(), before);
}

// ---- the window-state switches of the own start -------------------------------------------

TEST_F(QuitAndCommandLine, WindowStateSwitchesMatchExactlyAndTheFirstPresentWins) {
    struct Row {
        std::vector<AnsiString> args;
        bool startMinimizedOption;
        int state;
    };
    const Row rows[] = {
        {{"-minimize", "-maximize"}, false, 2},
        {{"-show", "-minimize"}, true, 0},
        {{"-minimize"}, false, 1},
        {{"-Maximize"}, false, 0},
        {{"-Maximize"}, true, 1},
        {{"-maximize"}, true, 2},
        {{}, true, 1},
        {{"x-show"}, false, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.args.empty() ? std::string("(none)") : r.args[0].str());
        CreateForms();
        WriteSettings(r.startMinimizedOption ? "[OptionsForm.rsPropSaver1]\nStartMinimizedCheckBox.Checked=True\n"
                                             : kShownForQuit);
        SetCommandLineArguments(r.args);
        MainForm->DoInitialize();
        ApplyWindowStateSwitches();
        EXPECT_EQ(MainForm->StartupWindowState, r.state);
        FreeProgramForms();
    }
}

// ---- the command line ---------------------------------------------------------------------

TEST_F(QuitAndCommandLine, CaptureSwitchChecksItsModeExactly) {
    Start();
    struct Row {
        std::initializer_list<const char*> args;
        bool ownStart;        // false: handed over by a second start to the running instance
        const char* message;  // null: no message
        int mode;             // -1: no capture
        bool result;
    };
    // The external capture runs the add-on program, which the test's program folder lacks.
    const AnsiString addonMissing =
        "The DirectX Capture Addon was not found (" + MainForm->ProgramFolder + "PvDxAddon/PvDxCap).";
    const Row rows[] = {
        {{"-capture"}, true, "Error: Pictavo started with commandline -capture but no capture mode specified.  Exiting.",
         -1, false},
        {{"-capture", "Region"}, true,
         "Error: Pictavo started with commandline -capture but bad capture mode passed(Region).  Exiting.", -1, false},
        // The running instance refuses the list and goes on: its message must not say it exits.
        {{"-capture"}, false,
         "Error: Pictavo was started again with commandline -capture but no capture mode specified.  "
         "No capture was made; Pictavo goes on running.",
         -1, false},
        {{"-capture", "bogus"}, false,
         "Error: Pictavo was started again with commandline -capture but bad capture mode passed(bogus).  "
         "No capture was made; Pictavo goes on running.",
         -1, false},
        {{"-CAPTURE", "region"}, false, nullptr, 3, true},
        {{"-capture", "unknown"}, false, nullptr, 6, true},
        {{"-capture", "external"}, false, addonMissing.c_str(), 12, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(*r.args.begin()) + (r.ownStart ? " (own start)" : " (handed over)"));
        ForgetSaves();
        const size_t shownBefore = uitest::ShownMessageBoxes().size();
        if (r.message) uitest::ScriptMessageBoxes({mrOk});
        std::unique_ptr<TStringList> args(List(r.args));
        EXPECT_EQ(MainForm->ProcessCommandlineArgs(args.get(), r.ownStart), r.result);
        const auto& shown = uitest::ShownMessageBoxes();
        if (r.message) {
            ASSERT_EQ(shown.size(), shownBefore + 1);
            if (r.message == addonMissing.c_str()) EXPECT_EQ(shown.back().Text.Pos(r.message), 1);
            else EXPECT_EQ(shown.back().Text, r.message);
        } else {
            EXPECT_EQ(shown.size(), shownBefore);
        }
        // Mode 6 reaches the entry, which refuses it before its first step.
        EXPECT_EQ(Called(kImageSave), r.mode >= 0 && r.mode != 6);
        if (r.mode >= 0 && r.mode != 6) {
            EXPECT_EQ(MainForm->LastCaptureMode, r.mode);
        }
    }
}

TEST_F(QuitAndCommandLine, SwitchesRunInTheirOrderOnExistingPaths) {
    Start();
    const std::string dir = std::filesystem::path(MainForm->ConfigFolder.str()).parent_path().string() + "/shots";
    std::filesystem::create_directories(dir);
    const std::string file = dir + "/a.png";
    WritePng(file);
    struct Row {
        std::vector<std::string> args;
        size_t saves;         // requests to the image's save gate
        std::string folder;   // the screenshot folder afterwards; empty: not switched
        std::string wanted;  // the file selected in the browser or waiting for it; empty: none
        int boxes = 0;       // message boxes answered
    };
    // A switch saves the open image first.
    const Row rows[] = {
        {{"-dir", dir, "-capture", "region"}, 3, dir + "/", ""},
        {{"-dir", file}, 2, dir + "/", file},  // the switch, then loading the file
        {{"-dir", dir + "/missing"}, 0, "", ""},
        {{"-file", file, "-dir", ""}, 0, "", ""},
        {{"-FILE", dir}, 1, dir + "/", ""},
        // Each scan settles the open image, then finds no scanner chosen; the path's and the
        // file's copies settle it too (the copies themselves: below).
        {{"-scandialog", "-ccfile", "-scan", "-ccpath", "-ccbitmap"}, 4, "", "", 2},
        {{"/autorun"}, 0, "", ""},
        {{"/nowhere/a.png"}, 0, "", ""},
        {{""}, 0, "", ""},
        {{file}, 2, dir + "/", file},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.args[0] + (r.args.size() > 1 ? " " + r.args[1] : ""));
        MainForm->JamShellList->SetPath(MainForm->ConfigFolder);  // elsewhere
        MainForm->ScreenshotPath = "";
        MainForm->ClearPendingFileForBrowser();
        ForgetSaves();
        uitest::ScriptMessageBoxes(std::vector<int>(r.boxes, mrOk));
        const size_t shown = uitest::ShownMessageBoxes().size();
        TStringList args;
        for (const std::string& a : r.args) args.Add(a);
        EXPECT_TRUE(MainForm->ProcessCommandlineArgs(&args, false));
        EXPECT_EQ(uitest::ShownMessageBoxes().size(), shown + r.boxes);
        EXPECT_EQ(SaveGate().Requests.size(), r.saves);
        EXPECT_EQ(MainForm->ScreenshotPath.str(), r.folder);
        TStrings* selected = MainForm->JamShellList->SelectedFiles();
        const std::string wanted = selected->Count() ? selected->Strings(0).str() : MainForm->PendingFileAsGiven.str();
        EXPECT_EQ(wanted, r.wanted);
    }
}

// "-ccpath", "-ccbitmap" and "-ccfile" copy the last screenshot as the tray's entries do,
// in that order whatever the order given: the file copy comes last.
TEST_F(QuitAndCommandLine, TheCopySwitchesFillTheClipboard) {
    Start();
    const std::string file = std::filesystem::path(MainForm->ConfigFolder.str()).parent_path().string() + "/last.png";
    WritePng(file);
    ASSERT_TRUE(MainForm->LoadAnImageFile(file.c_str(), true));
    struct Row {
        const char* arg;
        std::string text;  // with files, the clipboard's text is their URI list
        bool image;
        std::vector<AnsiString> files;
    } rows[] = {
        {"-ccpath", file, false, {}},
        {"-ccbitmap", "", true, {}},
        {"-ccfile", "", false, {AnsiString(file)}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.arg);
        Clipboard()->Clear();
        std::unique_ptr<TStringList> args(List({r.arg}));
        MainForm->ProcessCommandlineArgs(args.get(), false);
        if (r.files.empty()) {
            EXPECT_EQ(Clipboard()->AsText().str(), r.text);
        }
        EXPECT_EQ(TImageEnProc::IsClipboardAvailable(), r.image);
        EXPECT_EQ(Clipboard()->Files(), r.files);
    }
    Clipboard()->Clear();
    std::unique_ptr<TStringList> all(List({"-ccfile", "-ccbitmap", "-ccpath"}));
    MainForm->ProcessCommandlineArgs(all.get(), false);
    EXPECT_EQ(Clipboard()->Files(), std::vector<AnsiString>{AnsiString(file)});
    Clipboard()->Clear();
}

// "-scandialog" scans with the opposite of the option to show the scanner's options, "-scan"
// as the option says (here: shown, and cancelled there).
TEST_F(QuitAndCommandLine, TheScanSwitchesTakeTheDialogOptionOrItsOpposite) {
    Start();
    OptionsForm->OnCaptureRadio->SetItemIndex(0);  // no post-capture dialog
    OptionsForm->ScannerDeviceInternalEdit->SetText("Noname frontend-tester|test:0||SNE||SCN");
    OptionsForm->ScannerDPICombo->SetText("25");
    OptionsForm->CheckBoxScannerUseDialog->SetChecked(true);
    std::unique_ptr<TStringList> scanDialog(List({"-scandialog"}));
    MainForm->ProcessCommandlineArgs(scanDialog.get(), false);  // an unexpected dialog fails the test
    EXPECT_EQ(MainForm->LastCaptureMode, capmode::scanner);
    EXPECT_GT(MainForm->ImageEnWin->IEBitmap()->Width(), 1);

    MainForm->LastCaptureMode = capmode::region;
    bool offered = false;
    uitest::WhenModal([&offered](TCustomForm* form) {
        auto* dialog = dynamic_cast<TIEScanOptionsForm*>(form);
        offered = dialog;
        if (dialog) uitest::Click(dialog->ButtonCancel);
    });
    std::unique_ptr<TStringList> scan(List({"-scan"}));
    MainForm->ProcessCommandlineArgs(scan.get(), false);
    EXPECT_TRUE(offered);
    EXPECT_EQ(MainForm->LastCaptureMode, capmode::region) << "cancelled: nothing scanned";
}

TEST_F(QuitAndCommandLine, FormatAndPrintNextSwitches) {
    Start();
    OptionsForm->ComboBoxDefaultImageFormat->SetItemIndex(1);
    std::unique_ptr<TStringList> upper(List({"-format", "BMP"}));
    MainForm->ProcessCommandlineArgs(upper.get(), false);
    EXPECT_EQ(OptionsForm->ComboBoxDefaultImageFormat->ItemIndex(), 1);
    std::unique_ptr<TStringList> lower(List({"-printnext", "-format", "bmp"}));
    MainForm->ProcessCommandlineArgs(lower.get(), true);
    EXPECT_EQ(OptionsForm->ComboBoxDefaultImageFormat->ItemIndex(), 4);
    EXPECT_TRUE(MainForm->PrintNextCapture);
}

TEST_F(QuitAndCommandLine, WindowStateSwitchesCountOnlyWhenHandedOver) {
    Start();
    std::unique_ptr<TStringList> args(List({"-MAXIMIZE"}));
    MainForm->ProcessCommandlineArgs(args.get(), true);
    EXPECT_NE(MainForm->WindowState(), wsMaximized) << "the own start's switch was handled before";
    MainForm->ProcessCommandlineArgs(args.get(), false);
    EXPECT_EQ(MainForm->WindowState(), wsMaximized);
    std::unique_ptr<TStringList> minimize(List({"-minimize", "-show"}));
    MainForm->ProcessCommandlineArgs(minimize.get(), false);
    EXPECT_TRUE(MainForm->Visible()) << "-show wins over -minimize";
    std::unique_ptr<TStringList> only(List({"-minimize"}));
    MainForm->ProcessCommandlineArgs(only.get(), false);
    EXPECT_FALSE(MainForm->Visible() && !Application->IsMinimized());
    MainForm->RestoreMainWindow(true);
}

// A user who minimises the new window and starts the program again at once hands over while
// the own line still waits: the second start has its answer, so the running one must act on it.
TEST_F(QuitAndCommandLine, AHandOverWhileTheOwnLineIsPendingRunsRightAfterItAndAnEmptyOneBringsTheWindowBack) {
    Start();
    SetCommandLineArguments({"-printnext"});
    MainForm->DeferCommandlineProcessing();
    EXPECT_TRUE(MainForm->TimerDeferredCommandlineProcess->Enabled());
    std::unique_ptr<TStringList> handed(List({"-capture", "region"}));
    MainForm->OneInstanceInstanceStarted(MainForm->OneInstance, handed.get());
    EXPECT_EQ(MainForm->TimerDeferredCommandlineProcess->Interval(), 30u) << "the own line keeps its wait";
    ASSERT_TRUE(uitest::WaitUntil([] { return MainForm->LastCaptureMode == 3; }, 10000))
        << "the hand-over that came while the own line waited is not lost";
    EXPECT_FALSE(MainForm->OwnCommandLinePending);
    EXPECT_TRUE(MainForm->PrintNextCapture) << "the own line ran";
    EXPECT_FALSE(MainForm->TimerDeferredCommandlineProcess->Enabled());
    EXPECT_EQ(MainForm->HandedOverParameters->Count(), 0);

    // A later hand-over replaces one that waits for its tick; a running program need not settle.
    MainForm->PrintNextCapture = false;
    std::unique_ptr<TStringList> first(List({"-printnext"}));
    std::unique_ptr<TStringList> second(List({"-format", "bmp"}));
    MainForm->OneInstanceInstanceStarted(MainForm->OneInstance, first.get());
    MainForm->OneInstanceInstanceStarted(MainForm->OneInstance, second.get());
    EXPECT_TRUE(MainForm->TimerDeferredCommandlineProcess->Enabled()) << "not inside the instance's event";
    EXPECT_LT(MainForm->TimerDeferredCommandlineProcess->Interval(), 30u);
    ASSERT_TRUE(uitest::WaitUntil([] { return OptionsForm->ComboBoxDefaultImageFormat->ItemIndex() == 4; }));
    EXPECT_FALSE(MainForm->PrintNextCapture);

    // A second start without arguments: a beep, and the hidden window comes back.
    MainForm->MinimizeMainWindow();
    ASSERT_FALSE(MainForm->Visible());
    const int beeps = BeepCount();
    TStringList none;
    MainForm->OneInstanceInstanceStarted(MainForm->OneInstance, &none);
    ASSERT_TRUE(uitest::WaitUntil([] { return MainForm->Visible(); }));
    EXPECT_EQ(BeepCount(), beeps + 1);
    // One beep per second start: a later tick with nothing handed over does nothing.
    MainForm->TimerDeferredCommandlineProcessTimer(MainForm->TimerDeferredCommandlineProcess);
    EXPECT_EQ(BeepCount(), beeps + 1);
}

// A box of the start-up (the warning about a screenshot folder nobody can write) runs the
// timers in its own loop: a capture asked for meanwhile, on the program's own command line or
// by a second start, waits for the box's answer instead of being refused because a box is open.
TEST_F(QuitAndCommandLine, ACaptureAskedForWhileAStartUpBoxIsOpenFollowsItsAnswer) {
    for (const bool own : {true, false}) {
        SCOPED_TRACE(own ? "the own command line" : "handed over");
        CreateForms();
        for (TTBXItem** item : {&MainForm->ShowMainwindowItem, &MainForm->Item_HideMainWindow,
                                &MainForm->ItemAutoTimer, &MainForm->ItemUpdate})
            *item = CreateComponent<TTBXItem>(MainForm);
        // /proc exists and refuses new files, even to root.
        WriteSettings(kShownForQuit + std::string("FolderPathEdit.Text=/proc\n"));
        MainForm->DoInitialize();
        if (own) SetCommandLineArguments({"-capture", "region"});
        MainForm->DeferCommandlineProcessing();
        bool ticked = false;
        int boxes = 0;
        const int beeps = BeepCount();
        TMessageBoxHandler scripted = SetMessageBoxHandler(nullptr);
        SetMessageBoxHandler([&](const TMessageBoxRequest& request) {
            if (boxes++ == 0) {
                if (!own) {
                    std::unique_ptr<TStringList> handed(List({"-capture", "region"}));
                    MainForm->OneInstanceInstanceStarted(MainForm->OneInstance, handed.get());
                }
                ticked =
                    uitest::WaitUntil([] { return !MainForm->TimerDeferredCommandlineProcess->Enabled(); }, 10000);
            }
            return scripted(request);
        });
        // Applying the options that name the folder warns a second time.
        uitest::ScriptMessageBoxes({mrOk, mrOk});
        MainForm->DoPreRun();
        SetMessageBoxHandler(scripted);
        EXPECT_TRUE(ticked) << "the timer ticked while the box was open";
        EXPECT_TRUE(uitest::WaitUntil([] { return MainForm->LastCaptureMode == capmode::region; }, 10000))
            << "the capture followed the answer";
        EXPECT_EQ(BeepCount(), beeps) << "and was not refused";
        FreeProgramForms();
        SetCommandLineArguments({});
    }
}

// A first argument that is an image file is the file the start opens and selects, also when
// the start takes longer than the pending selection's second and its timer comes first: the
// folder's newest file (a later picture, or a log that is no picture) is not opened instead.
TEST_F(QuitAndCommandLine, AFirstArgumentImageFileIsTheOneTheStartOpensWhateverIsNewer) {
    for (const char* newest : {"small.png", "log"}) {
        SCOPED_TRACE(newest);
        CreateForms();
        for (TTBXItem** item : {&MainForm->ShowMainwindowItem, &MainForm->Item_HideMainWindow,
                                &MainForm->ItemAutoTimer, &MainForm->ItemUpdate})
            *item = CreateComponent<TTBXItem>(MainForm);
        const std::string dir = std::filesystem::path(MainForm->ConfigFolder.str()).parent_path().string() + "/f";
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        const std::string big = dir + "/big.png", later = dir + "/" + newest;
        WritePng(big);
        if (std::string(newest) == "log") WriteFileText(later, "a line\n");
        else WritePng(later);
        const int64_t t = 1700000000;
        ASSERT_TRUE(WriteFileTimes(big.c_str(), FILETIME(), UnixTimeToFileTime(t, 0)));
        ASSERT_TRUE(WriteFileTimes(later.c_str(), FILETIME(), UnixTimeToFileTime(t + 10, 0)));
        WriteSettings(kShownForQuit + std::string("FolderPathEdit.Text=") + dir + "/\n");
        SetCommandLineArguments({big});
        const size_t boxes = uitest::ShownMessageBoxes().size();
        MainForm->DoInitialize();
        MainForm->DeferCommandlineProcessing();
        MainForm->DoPreRun();
        MainForm->TimerPendingFileSelectTimer(MainForm->TimerPendingFileSelect);
        EXPECT_EQ(MainForm->CurrentFile, "") << "nothing is opened before the command line";
        ASSERT_TRUE(uitest::WaitUntil([&] { return MainForm->CurrentFile == big; }, 10000))
            << "the file named is opened; open: " << MainForm->CurrentFile.str();
        TStrings* selected = MainForm->JamShellList->SelectedFiles();
        ASSERT_EQ(selected->Count(), 1);
        EXPECT_EQ(selected->Strings(0).str(), big);
        EXPECT_EQ(uitest::ShownMessageBoxes().size(), boxes) << "no box about a file that is no picture";
        FreeProgramForms();
        SetCommandLineArguments({});
    }
}

// Three "-capture region" handed over in a row give one capture, as three capture keys do: the
// later two come while the first one's picker is up, on the first one's own tick, and are
// refused then with a beep each; what else a hand-over asks for still happens on its tick.
TEST_F(QuitAndCommandLine, CapturesHandedOverWhileOneRunsAreRefusedAsKeysAre) {
    Start();
    OptionsForm->ComboBoxDefaultImageFormat->SetItemIndex(1);
    struct Picker : ICaptureSteps {
        std::function<void()> whilePicking;
        int pickers = 0;
        void Sleep(int) override {}
        TBitmap* CaptureSelection(TASGScreenCapture&, int, int, int, int) override {
            ++pickers;
            if (auto during = std::exchange(whilePicking, nullptr)) during();
            return nullptr;
        }
    } picker;
    ICaptureSteps* previous = SetCaptureSteps(&picker);
    picker.whilePicking = [&] {
        std::unique_ptr<TStringList> second(List({"-capture", "region"}));
        std::unique_ptr<TStringList> third(List({"-capture", "region", "-format", "bmp"}));
        MainForm->OneInstanceInstanceStarted(MainForm->OneInstance, second.get());
        MainForm->OneInstanceInstanceStarted(MainForm->OneInstance, third.get());
        // The picker's loop runs a while, long enough for the hand-over timer to tick.
        EXPECT_FALSE(uitest::WaitUntil([] { return !MainForm->CaptureRunning; }, 100));
    };
    const int beeps = BeepCount();
    std::unique_ptr<TStringList> first(List({"-capture", "region"}));

    MainForm->OneInstanceInstanceStarted(MainForm->OneInstance, first.get());

    ASSERT_TRUE(uitest::WaitUntil([&] { return picker.pickers >= 1 && !MainForm->CaptureRunning; }));
    EXPECT_TRUE(uitest::WaitUntil([] { return OptionsForm->ComboBoxDefaultImageFormat->ItemIndex() == 4; }))
        << "the rest of the third hand-over";
    EXPECT_FALSE(uitest::WaitUntil([&] { return picker.pickers > 1; }, 300)) << "a second picker after the first";
    EXPECT_EQ(BeepCount(), beeps + 2) << "one beep for each refused capture";
    SetCaptureSteps(previous);
}

}  // namespace
