// The capture hotkeys on the real desktop (Xvfb + openbox): a Print Screen press reaches the
// capture entry whatever the lock keys; a combination another client holds gets the failure
// index and is listed with its reason; cleared or disabled hotkeys leave every combination
// to other clients. The capture entry stops at its save question (answered "stop").
#include "app/MainForm.h"
#include "app/OptionsForm.h"
#include "app/tests/ProgramFormsSupport.h"
#include "capturectl/CaptureModes.h"
#include "platform/desktop/Desktop.h"
#include "platform/desktop/VirtualKeys.h"
#include "platform/desktop/tests/X11TestClient.h"
#include "platform/ui/Application.h"
#include "platform/ui/HotKeyManager.h"
#include "platform/ui/TBCustomItem.h"
#include "platform/ui/testing/GuiTest.h"
#include "capturectl/tests/X11GrabProbe.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

using namespace desktop;
using desktoptest::Client;

class X11CaptureTriggers : public ProgramFormsTest {
protected:
    void SetUp() override {
        ProgramFormsTest::SetUp();
        desktop::Desktop::Replace(nullptr);  // the real desktop; the tray stays a fake one
        fake_ = nullptr;
        ASSERT_STREQ(Desk().BackendName(), "x11") << "the x11 label runs under Xvfb";
        client_ = std::make_unique<Client>();
        StartProgram(kShownSettings);
        SaveGate().Answer = false;
    }
    void TearDown() override {
        FreeProgramForms();
        client_.reset();
        ProgramFormsTest::TearDown();
    }
    static IDesktop& Desk() { return Desktop::Current(); }
    static void Tap(uint8_t vk) {
        Desk().KeyEvent(vk, true);
        Desk().KeyEvent(vk, false);
    }
    static int Saves() { return int(SaveGate().Requests.size()); }
    // Waits for the capture entry to be asked n times in all.
    bool SavesReach(int n) {
        return uitest::WaitUntil(
            [&] {
                Desk().DispatchEvents();
                Application->ProcessMessages();
                return Saves() >= n;
            },
            5000);
    }
    // Whether the test client may grab the combination (and lets it go again).
    bool ClientCanGrab(unsigned modifiers) {
        const bool ok = grabprobe::GrabPrint(client_->get(), client_->Root(), modifiers);
        if (ok) grabprobe::UngrabPrint(client_->get(), client_->Root(), modifiers);
        return ok;
    }

    std::unique_ptr<Client> client_;
};

TEST_F(X11CaptureTriggers, PrintScreenCapturesTheScreenWhateverTheLocks) {
    Tap(VK_SNAPSHOT);
    ASSERT_TRUE(SavesReach(1));
    EXPECT_EQ(MainForm->LastCaptureMode, capmode::screen);
    EXPECT_EQ(MainForm->CaptureModeName, "screen");

    Tap(VK_NUMLOCK);
    Tap(VK_CAPITAL);
    ASSERT_TRUE(Desk().QueryKeyboardLocks().NumLock);
    MainForm->LastCaptureMode = capmode::region;
    Tap(VK_SNAPSHOT);
    EXPECT_TRUE(SavesReach(2)) << "with Num Lock and Caps Lock on";
    EXPECT_EQ(MainForm->LastCaptureMode, capmode::screen);
    Tap(VK_NUMLOCK);
    Tap(VK_CAPITAL);
}

// Print Screen held down while the keyboard repeats it asks for one capture.
TEST_F(X11CaptureTriggers, AHeldPrintScreenIsOneCapture) {
    // Past the server's repeat delay (660 ms unless set otherwise) and many repeats.
    constexpr int kHoldMs = 1500;
    Desk().KeyEvent(VK_SNAPSHOT, true);
    const bool asked = SavesReach(1);
    // The length of the hold is the input under test; the program handles its events meanwhile.
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(kHoldMs);
    EXPECT_TRUE(uitest::WaitUntil(
        [&] {
            Desk().DispatchEvents();
            Application->ProcessMessages();
            return std::chrono::steady_clock::now() >= until;
        },
        kHoldMs + 20000))
        << "the program's events held the loop past the hold";
    Desk().KeyEvent(VK_SNAPSHOT, false);  // whatever happened: no later test finds it held
    ASSERT_TRUE(asked);
    Tap(VK_SNAPSHOT);
    ASSERT_TRUE(SavesReach(2)) << "the next press captures";
    Desk().DispatchEvents();
    Application->ProcessMessages();
    EXPECT_EQ(Saves(), 2);
}

TEST_F(X11CaptureTriggers, AHeldCombinationFailsAndClearedKeysAreFreeForOthers) {
    MainForm->UnregisterHotkeys();
    // Another client takes Ctrl+Print Screen first.
    ASSERT_TRUE(grabprobe::GrabPrint(client_->get(), client_->Root(), grabprobe::kControl));
    MainForm->RegisterHotkeys();
    EXPECT_EQ(MainForm->PrintScreenHotKeyIndex[3], 0) << "Ctrl+Print Screen: the failure index";
    EXPECT_GT(MainForm->PrintScreenHotKeyIndex[0], 0);
    const auto& failed = MainForm->HotKeyManager->FailedHotKeys();
    ASSERT_EQ(failed.size(), 1u);
    EXPECT_EQ(failed[0].Modifiers, MOD_CONTROL);
    EXPECT_EQ(failed[0].Reason, HotKeyFailure::HeldElsewhere);
    EXPECT_EQ(failed[0].KeyText, THotKeyManager::HotKeyToText(THotKeyManager::GetHotKey(MOD_CONTROL, VK_SNAPSHOT), true));
    grabprobe::UngrabPrint(client_->get(), client_->Root(), grabprobe::kControl);

    EXPECT_FALSE(ClientCanGrab(0)) << "Print Screen is the program's";
    MainForm->UnregisterHotkeys();
    using namespace grabprobe;
    for (unsigned mods : {0u, kShift, kMod1, kControl, kControl | kMod1, kControl | kShift, kLock, kMod2 | kLock})
        EXPECT_TRUE(ClientCanGrab(mods)) << mods;

    // "&Disable all hotkeys (toggle)" leaves Print Screen to others until unchecked.
    MainForm->RegisterHotkeys();
    auto* disable = dynamic_cast<TTBCustomItem*>(MainForm->FindComponent("ItemDisableAllHotkeys"));
    ASSERT_TRUE(disable);
    disable->SetChecked(true);
    MainForm->ItemDisableAllHotkeysClick(disable);
    EXPECT_TRUE(ClientCanGrab(0));
    disable->SetChecked(false);
    MainForm->ItemDisableAllHotkeysClick(disable);
    EXPECT_FALSE(ClientCanGrab(0));
}

}  // namespace
