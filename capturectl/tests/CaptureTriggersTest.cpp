// Capture triggers on the program's forms with the fake desktop: the choice list, the
// timed auto-capture, hotkey registration and presses, the capture menus' captions and the
// option toggles. The capture entry stops at its save question (answered "stop"), so each
// request shows as the mode it recorded and one save question, and nothing is grabbed.
#include "app/MainForm.h"
#include "app/OptionsForm.h"
#include "app/tests/ProgramFormsSupport.h"
#include "capturectl/CaptureModes.h"
#include "capturectl/PostCapture2Form.h"
#include "capturectl/QuickCaptureForm.h"
#include "capturectl/tests/PostCaptureDriver.h"
#include "platform/core/Threads.h"
#include "platform/desktop/VirtualKeys.h"
#include "platform/ui/AcNumberEdit.h"
#include "platform/ui/Application.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/HotKey.h"
#include "platform/ui/HotKeyManager.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TBXItem.h"
#include "platform/ui/Timer.h"
#include "scrolling/ManualScrollForm.h"
#include "scrolling/ScrollingCaptureForm.h"

#include "platform/ui/testing/GuiTest.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using desktop::MOD_ALT;
using desktop::MOD_CONTROL;
using desktop::MOD_SHIFT;
using desktop::VK_SNAPSHOT;

class CaptureTriggers : public ProgramFormsTest {
protected:
    void TearDown() override {
        if (ScrollingCaptureForm) ScrollingCaptureForm->Free();
        ScrollingCaptureForm = nullptr;
        ProgramFormsTest::TearDown();
    }
    void Start() {
        StartProgram(kShownSettings);
        SaveGate().Answer = false;
    }
    // Capture requests that reached the entry's settle of the open image.
    static int Captures() { return int(SaveGate().Requests.size()); }
    TTBCustomItem* Item(const char* name) {
        auto* item = dynamic_cast<TTBCustomItem*>(MainForm->FindComponent(name));
        EXPECT_TRUE(item) << name;
        return item;
    }
    // The press goes through the desktop's dispatch and then the GUI loop.
    void Press(uint32_t modifiers, uint8_t virtualKey) {
        fake_->PressKeys(modifiers, virtualKey);
        fake_->DispatchEvents();
        Application->ProcessMessages();
    }
    // The index the fake desktop holds for a combination; 0 when none.
    int Registered(uint32_t modifiers, uint8_t virtualKey) {
        for (const auto& [id, key] : fake_->HotKeys())
            if (key == std::pair<uint32_t, uint8_t>{modifiers, virtualKey}) return id;
        return 0;
    }

    PostCaptureDriver keep_{"keep"};  // captures pass the post-capture dialog as with Enter
};

TEST_F(CaptureTriggers, TheChoiceListGivesModesAndStoresTheirNames) {
    Start();
    struct Case {
        int index;
        int mode;
        const char* name;  // null: unchanged
    };
    const Case cases[] = {
        {0, capmode::workspace, "workspace"},   {1, capmode::screen, "screen"},
        {2, capmode::activewindow, "activewindow"}, {3, capmode::region, "region"},
        {4, capmode::object, "object"},         {5, capmode::fixedregion, "fixedregion"},
        {6, capmode::unknown, ""},              {7, capmode::repeatregion, "repeatregion"},
        {8, capmode::scanner, "scanner"},       {9, capmode::directx, "directx"},
        {10, capmode::webcam, "webcam"},        {11, capmode::unknown, nullptr},
        {-1, capmode::unknown, nullptr},
    };
    for (const Case& c : cases) {
        MainForm->CaptureModeName = "before";
        EXPECT_EQ(MainForm->CaptureModeFromChoiceIndex(c.index), c.mode) << c.index;
        EXPECT_EQ(MainForm->CaptureModeName, c.name ? c.name : "before") << c.index;
        if (c.index >= 0 && c.index <= 10) {
            const TTBCustomItem* item = MainForm->MenuItemForChoiceIndex(c.index);
            EXPECT_EQ(item == nullptr, c.index == 6) << c.index;
        }
    }
    EXPECT_EQ(MainForm->MenuItemForChoiceIndex(8), MainForm->ScanImageMenuItem);
}

// Each tick captures the type's mode (types that need the user repeat the last region).
TEST_F(CaptureTriggers, AutoCaptureTicks) {
    struct Case {
        int type;
        int mode;  // capmode::unknown: counted, nothing captured
    };
    const Case cases[] = {
        {0, capmode::workspace},    {1, capmode::screen},       {2, capmode::activewindow},
        {3, capmode::repeatregion}, {4, capmode::repeatregion}, {5, capmode::repeatregion},
        {6, capmode::unknown},      {7, capmode::repeatregion}, {8, capmode::scanner},
        {9, capmode::directx},
    };
    Start();
    OptionsForm->acNumberEditAutoCaptureStopAfter->SetValue(0);
    MainForm->ItemAutoTimer->SetChecked(true);
    MainForm->ItemAutoTimerClick(MainForm->ItemAutoTimer);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        OptionsForm->AutoCaputreTypeComboBoxNew->SetItemIndex(c.type);
        MainForm->LastCaptureMode = capmode::region;  // what type 4 repeats
        MainForm->CaptureModeName = "kept";
        const int count = MainForm->AutoCaptureCount;
        SaveGate().Clear();
        MainForm->TimerAutoCapture->Tick();
        EXPECT_EQ(MainForm->AutoCaptureCount, count + 1);
        EXPECT_EQ(Captures(), c.mode == capmode::unknown ? 0 : 1);
        if (c.mode != capmode::unknown) {
            EXPECT_EQ(MainForm->LastCaptureMode, c.mode);
        }
        if (c.type == 4) {
            EXPECT_EQ(MainForm->CaptureModeName, "kept");
        }
        EXPECT_TRUE(MainForm->TimerAutoCapture->Enabled()) << "armed again";
        EXPECT_FALSE(MainForm->AutoCaptureTickRunning);
    }
}

TEST_F(CaptureTriggers, AutoCaptureStopsAfterItsCountAndBringsTheBarBack) {
    Start();
    OptionsForm->acNumberEditAutoCaptureStopAfter->SetValue(3);
    OptionsForm->AutoCaputreTypeComboBoxNew->SetItemIndex(1);
    OptionsForm->CheckBoxEnableQuickCaptureBar->SetChecked(true);
    MainForm->ItemAutoTimer->SetChecked(true);
    MainForm->ItemAutoTimerClick(MainForm->ItemAutoTimer);
    EXPECT_TRUE(MainForm->IsAutoCaptureActive());
    QuickCaptureForm->Hide();
    for (int tick = 1; tick <= 3; ++tick) {
        MainForm->TimerAutoCapture->Tick();
        EXPECT_EQ(MainForm->ItemAutoTimer->Checked(), tick < 3) << tick;
        EXPECT_EQ(MainForm->TimerAutoCapture->Enabled(), tick < 3) << tick;
    }
    EXPECT_EQ(Captures(), 3) << "the third tick captures too";
    EXPECT_TRUE(QuickCaptureForm->Visible());
    EXPECT_FALSE(MainForm->IsAutoCaptureActive());
    EXPECT_EQ(MainForm->AutoCaptureCount, 3);
    MainForm->ItemAutoTimer->SetChecked(true);
    MainForm->ItemAutoTimerClick(MainForm->ItemAutoTimer);
    EXPECT_EQ(MainForm->AutoCaptureCount, 0);

    // Without the bar option the bar stays away; "&Restore main window" stops the timer.
    OptionsForm->CheckBoxEnableQuickCaptureBar->SetChecked(false);
    QuickCaptureForm->Hide();
    MainForm->Hide();
    MainForm->ShowMainwindowItemClick(nullptr);
    EXPECT_FALSE(MainForm->ItemAutoTimer->Checked());
    EXPECT_FALSE(MainForm->TimerAutoCapture->Enabled());
    EXPECT_FALSE(QuickCaptureForm->Visible());
    EXPECT_TRUE(MainForm->Visible());
}

TEST_F(CaptureTriggers, RegistrationSkipsUnassignedKeysAndKeepsFailures) {
    CreateForms();
    fake_->HoldHotKeyElsewhere(MOD_ALT, VK_SNAPSHOT);
    OptionsForm->HotkeyCombo_CtrlPrtScr->SetItemIndex(6);  // "Not Assigned"
    OptionsForm->HotKey_CapRegion->SetHotKey(scCtrl | scShift | 'R');
    MainForm->RegisterHotkeys();
    const int32_t* prt = MainForm->PrintScreenHotKeyIndex;
    EXPECT_EQ(prt[0], Registered(0, VK_SNAPSHOT));
    EXPECT_EQ(prt[1], Registered(MOD_SHIFT, VK_SNAPSHOT));
    EXPECT_EQ(prt[2], 0) << "refused: the failure index";
    EXPECT_EQ(prt[3], -1) << "not assigned: not registered";
    EXPECT_EQ(Registered(MOD_CONTROL, VK_SNAPSHOT), 0);
    EXPECT_EQ(MainForm->DedicatedHotKeyIndex[1], Registered(MOD_CONTROL | MOD_SHIFT, 'R'));
    EXPECT_EQ(MainForm->DedicatedHotKeyIndex[0], -1);
    EXPECT_EQ(fake_->HotKeys().size(), 5u);
    ASSERT_EQ(MainForm->HotKeyManager->FailedHotKeys().size(), 1u);
    EXPECT_EQ(MainForm->HotKeyManager->FailedHotKeys()[0].Modifiers, MOD_ALT);
    EXPECT_EQ(MainForm->HotKeyManager->FailedHotKeys()[0].Reason, desktop::HotKeyFailure::HeldElsewhere);
    EXPECT_EQ(MainForm->CaptureModeName, "object") << "the last combination's choice name stays";

    // Fresh indexes each time.
    const int32_t before = prt[0];
    MainForm->RegisterHotkeys();
    EXPECT_NE(prt[0], before);
    EXPECT_EQ(fake_->HotKeys().size(), 5u);

    // Disable-all does nothing before start-up, then clears and stops registering.
    TTBCustomItem* disable = Item("ItemDisableAllHotkeys");
    disable->SetChecked(true);
    MainForm->ItemDisableAllHotkeysClick(disable);
    EXPECT_EQ(fake_->HotKeys().size(), 5u);
    MainForm->InitializeStarted = true;
    MainForm->ItemDisableAllHotkeysClick(disable);
    EXPECT_TRUE(fake_->HotKeys().empty());
    EXPECT_TRUE(MainForm->HotKeyManager->FailedHotKeys().empty());
    MainForm->RegisterHotkeys();
    EXPECT_TRUE(fake_->HotKeys().empty());
    disable->SetChecked(false);
    MainForm->ItemDisableAllHotkeysClick(disable);
    EXPECT_EQ(fake_->HotKeys().size(), 5u);
}

TEST_F(CaptureTriggers, PressesCaptureByTheirChoiceOrAction) {
    Start();
    OptionsForm->HotkeyCombo_AltPrtScr->SetItemIndex(8);  // Scanner
    OptionsForm->HotKey_CapObject->SetHotKey(scCtrl | scAlt | 'O');
    OptionsForm->HotKeyAcquireScanner->SetHotKey(scCtrl | scAlt | 'S');
    OptionsForm->HotKeyToggleVisibility->SetHotKey(scCtrl | scAlt | 'V');
    MainForm->RegisterHotkeys();

    Press(MOD_SHIFT, VK_SNAPSHOT);  // region by default
    EXPECT_EQ(Captures(), 1);
    EXPECT_EQ(MainForm->LastCaptureMode, capmode::region);
    EXPECT_EQ(MainForm->CaptureModeName, "region");

    Press(MOD_CONTROL | MOD_ALT, 'O');
    EXPECT_EQ(Captures(), 2);
    EXPECT_EQ(MainForm->LastCaptureMode, capmode::object);
    EXPECT_EQ(MainForm->CaptureModeName, "object");

    // The scanner goes straight to the scanner, past the capture entry: only the scan's own
    // settle runs (and keeps the open image), the capture mode stays.
    for (const auto& [modifiers, key] : {std::pair<uint32_t, uint8_t>{MOD_ALT, VK_SNAPSHOT}, {MOD_CONTROL | MOD_ALT, 'S'}}) {
        SaveGate().Clear();
        Press(modifiers, key);
        EXPECT_EQ(Captures(), 1);
        EXPECT_EQ(MainForm->LastCaptureMode, capmode::object);
        EXPECT_FALSE(MainForm->ScanRunning);
    }

    ASSERT_TRUE(MainForm->Visible());
    Press(MOD_CONTROL | MOD_ALT, 'V');
    EXPECT_FALSE(MainForm->Visible());
    Press(MOD_CONTROL | MOD_ALT, 'V');
    EXPECT_TRUE(MainForm->Visible());

    // During a manual scrolling capture any hotkey takes the next block.
    ScrollingCaptureForm = new TScrollingCaptureForm(nullptr);
    ScrollingCaptureForm->TargetRect = TRect(10, 10, 30, 20);
    ScrollingCaptureForm->CaptureState.MemoryLimit = 1'000'000;
    SaveGate().Clear();
    int blocksInRun = -1;
    TThread::ForceQueue(nullptr, [&] {
        ManualScrollForm->RadioGroupScrollType->SetItemIndex(0);
        ManualScrollForm->ButtonOkClick(nullptr);
        Press(0, VK_SNAPSHOT);
        blocksInRun = ScrollingCaptureForm->CapturedBlocks.Rows();
        ManualScrollForm->Finish();
    });
    EXPECT_TRUE(ScrollingCaptureForm->RunManualCapture());
    EXPECT_EQ(blocksInRun, 1);
    EXPECT_EQ(ManualScrollForm->Row(), 1);
    EXPECT_EQ(Captures(), 0);
    EXPECT_FALSE(ScrollingCaptureForm->IsManualCaptureRunning());

    // A press queued before the keys were cleared is dropped.
    SaveGate().Clear();
    fake_->PressKeys(0, VK_SNAPSHOT);
    fake_->DispatchEvents();
    MainForm->UnregisterHotkeys();
    Application->ProcessMessages();
    EXPECT_EQ(Captures(), 0);
}

TEST_F(CaptureTriggers, MenuCaptionsShowTheKeys) {
    Start();
    // The bar's buttons take the captions as hints.
    TTBXItem* mini = QuickCaptureForm->TBXItem_Mini_Region;
    OptionsForm->HotKey_CapWorkspace->SetHotKey(scCtrl | scShift | 'W');
    OptionsForm->HotkeyCombo_CtrlAltPrtScr->SetItemIndex(10);  // Webcam
    OptionsForm->HotkeyCombo_CtrlShiftPrtScr->SetItemIndex(10);
    MainForm->RegisterHotkeys();
    struct Case {
        const char* item;
        const char* caption;
    };
    const Case cases[] = {
        {"GrabscreenshotofentireWorkspace", "Grab entire &Workspace (Shift+Ctrl+W) (Ctrl+PrtScr)"},
        {"GrabscreenshotofentireWorkspaceM", "Grab entire &Workspace (Shift+Ctrl+W) (Ctrl+PrtScr)"},
        {"GrabscreenshotofcurrentScreen", "Grab current &Screen (PrtScr)"},
        {"GrabscreenshotofselectedRegion", "Grab selected &Region (Shift+PrtScr)"},
        {"GrabscreenshotofActiveWindow", "Grab &Active window (Alt+PrtScr)"},
        {"GrabscreenshotofFixedSizeRegion", "Grab &Fixed size region"},
        {"GrabscreenshotofWindowsObjectM", "Grab windows &Object or scrolling window"},
        {"GrabscreenshotRepeatM", "Grab &Repeat last size+pos"},
        {"GrabscreenshotWebcam", "Grab screenshot from Webcam (Ctrl+Shift+PrtScr) (Ctrl+Alt+PrtScr)"},
        {"GrabscreenshotWebcamM", "Grab screenshot from Webcam (Ctrl+Shift+PrtScr) (Ctrl+Alt+PrtScr)"},
        {"TBItemDoScan", "Acquire image from scanner"},
    };
    for (const Case& c : cases)
        if (TTBCustomItem* item = Item(c.item)) {
            EXPECT_EQ(item->Caption(), c.caption) << c.item;
        }
    EXPECT_EQ(mini->Hint(), "Grab selected Region (Shift+PrtScr)");
    EXPECT_FALSE(Item("GrabscreenshotDirectXM2")->Visible());
    EXPECT_FALSE(Item("GrabscreenshotofentireWorkspace")->Visible()) << "one monitor";
    EXPECT_FALSE(QuickCaptureForm->TBXItem_Mini_Workspace->Visible());

    fake_->SetMonitors({{TRect(0, 0, 800, 600), TRect(0, 0, 800, 600), true, "a"},
                        {TRect(800, 0, 1600, 600), TRect(800, 0, 1600, 600), false, "b"}});
    Screen->RefreshMonitors();
    MainForm->RegisterHotkeys();
    EXPECT_TRUE(Item("GrabscreenshotofentireWorkspace")->Visible()) << "two monitors";
    EXPECT_TRUE(QuickCaptureForm->TBXItem_Mini_Workspace->Visible());
}

TEST_F(CaptureTriggers, OptionTogglesAndTheirCheckMarks) {
    Start();
    OptionsForm->CursorCapCheckBox->SetChecked(true);
    OptionsForm->UseDelayCheckBox->SetChecked(false);
    OptionsForm->OnCaptureRadio->SetItemIndex(2);
    OptionsForm->CheckBoxAutoPrint->SetChecked(true);
    QuickCaptureForm->TBXItemCaptureCursor2->SetChecked(false);
    MainForm->SyncCaptureOptionMenus(false);
    EXPECT_TRUE(Item("CaptureCursorItemM")->Checked());
    EXPECT_TRUE(Item("CaptureCursorItem")->Checked());
    EXPECT_FALSE(Item("UseTimerItemM")->Checked());
    EXPECT_FALSE(Item("ItemPostCap_RestoreMainForm")->Checked());
    EXPECT_TRUE(Item("ItemPostCap_ShowPostCapturePopUpOptions")->Checked());
    EXPECT_TRUE(Item("PopMenuPrintItem")->Checked());
    EXPECT_FALSE(QuickCaptureForm->TBXItemCaptureCursor2->Checked()) << "the bar is left alone";

    struct Toggle {
        const char* item;
        void (TMainForm::*click)(TObject*);
        TCheckBox* TOptionsForm::*option;
        const char* twin;  // the other menu's entry of the same option
        TTBXItem* TQuickCaptureForm::*bar;  // the bar's entry
    };
    const Toggle toggles[] = {
        {"UseTimerItemM", &TMainForm::UseTimerItemMClick, &TOptionsForm::UseDelayCheckBox, "UseTimerItem",
         &TQuickCaptureForm::TBXItemDelay2},
        {"UseTimerItem", &TMainForm::UseTimerItemClick, &TOptionsForm::UseDelayCheckBox, "UseTimerItemM",
         &TQuickCaptureForm::TBXItemDelay2},
        {"CaptureCursorItemM", &TMainForm::CaptureCursorItemMClick, &TOptionsForm::CursorCapCheckBox,
         "CaptureCursorItem", &TQuickCaptureForm::TBXItemCaptureCursor2},
        {"CaptureCursorItem", &TMainForm::CaptureCursorItemClick, &TOptionsForm::CursorCapCheckBox,
         "CaptureCursorItemM", &TQuickCaptureForm::TBXItemCaptureCursor2},
    };
    for (const Toggle& t : toggles) {
        SCOPED_TRACE(t.item);
        TTBCustomItem* item = Item(t.item);
        const bool was = (OptionsForm->*t.option)->Checked();
        item->SetChecked(!was);
        MainForm->Initialized = false;  // not ready: nothing happens
        (MainForm->*t.click)(item);
        EXPECT_EQ((OptionsForm->*t.option)->Checked(), was);
        MainForm->Initialized = true;
        SaveGate().Clear();
        (MainForm->*t.click)(item);
        EXPECT_EQ((OptionsForm->*t.option)->Checked(), !was);
        EXPECT_EQ(Item(t.twin)->Checked(), !was);
        EXPECT_EQ((QuickCaptureForm->*t.bar)->Checked(), !was) << "the bar reads the options";
    }
}

TEST_F(CaptureTriggers, TheUploadEntryClosesAShowingPostCaptureDialog) {
    Start();
    PostCapture2Form->Show();
    uitest::ScriptMessageBoxes({mrOk});  // no file is open: nothing to upload
    MainForm->PostCapZuploadClick(nullptr);
    EXPECT_EQ(PostCapture2Form->ChosenKeyword, "zupload");
    EXPECT_FALSE(PostCapture2Form->Visible());
    PostCapture2Form->ChosenKeyword = "";
    MainForm->PostCapZuploadClick(nullptr);
    EXPECT_EQ(PostCapture2Form->ChosenKeyword, "") << "a hidden dialog is left alone";
}

}  // namespace
