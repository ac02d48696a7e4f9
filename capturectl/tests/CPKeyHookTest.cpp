#include "capturectl/CPKeyHook.h"
#include "capturectl/CPMouseHook.h"

#include "FakeHookFixture.h"
#include "platform/desktop/InputHooks.h"
#include "platform/desktop/VirtualKeys.h"
#include "platform/ui/testing/GuiTest.h"

#include <memory>
#include <stdexcept>

using namespace desktop;

namespace {

// The classic hook's keystroke flags word of a key by its scan code (0x100: extended).
uint32_t Keystroke(uint16_t scan, bool up = false, bool previous = false, bool alt = false) {
    return 1u | uint32_t(scan & 0xFF) << 16 | (scan & 0x100 ? kKeyExtendedBit : 0) | (alt ? kKeyAltBit : 0) |
           (previous || up ? kKeyPreviousDownBit : 0) | (up ? kKeyTransitionBit : 0);
}

struct KeyRecord {
    TKeyStates States;
    TKeyNames Names;
};

struct KeyHook {
    KeyHook() : hook(new TCPKeyHook(nullptr)) {
        hook->OnKey = TKeyHookedEvent::FromFunction(
            [this](TObject*, TKeyStates& states, TKeyNames& names) { events.push_back({states, names}); });
    }
    ~KeyHook() { delete hook; }
    LRESULT Send(WPARAM wParam, uint32_t lParam) const {
        return SendMessage(hook->WindowHandle(), hook->UserHookMsg(), wParam, LPARAM(lParam));
    }
    TCPKeyHook* hook;
    std::vector<KeyRecord> events;
};

}  // namespace

TEST_F(FakeHooks, HooksWithoutTheirLibraryOrAnExportDoNotStart) {
    for (const char* folder : {"missing", "partial"}) {
        SCOPED_TRACE(folder);
        THookLibrary::SetFolder(FakeFolder(folder));
        KeyHook key;
        EXPECT_FALSE(key.hook->Start_KeyHook());
        EXPECT_FALSE(key.hook->HookLibLoaded());
        EXPECT_FALSE(key.hook->Enabled());
        std::unique_ptr<TCPMouseHook> mouse(new TCPMouseHook(nullptr));
        EXPECT_FALSE(mouse->Start_MouseHook());
        EXPECT_FALSE(mouse->HookLibLoaded());
        EXPECT_FALSE(mouse->Enabled());
    }
    EXPECT_TRUE(keyState_->Calls.empty());
    EXPECT_TRUE(mouseState_->Calls.empty());
}

TEST_F(FakeHooks, AFailedKeyStartHoldsTheLibraryUntilAStop) {
    KeyHook key;
    key.hook->SetDisableKeyboard(true);
    keyState_->StartResult = false;
    EXPECT_FALSE(key.hook->Start_KeyHook());
    EXPECT_TRUE(key.hook->HookLibLoaded());
    EXPECT_FALSE(key.hook->Enabled());
    EXPECT_EQ(LastArgs(*keyState_, "KeyboardHook_Start"),
              (std::vector<uint32_t>{key.hook->WindowHandle(), WM_KEYHOOKMSG, 1}));

    keyState_->StartResult = true;
    EXPECT_FALSE(key.hook->Start_KeyHook());  // the library is held: no second load
    EXPECT_FALSE(key.hook->UpdateHook());
    EXPECT_FALSE(key.hook->Stop_KeyHook());  // nothing ran, but the library goes
    EXPECT_FALSE(key.hook->HookLibLoaded());
    EXPECT_EQ(CallNames(*keyState_), std::vector<std::string>{"KeyboardHook_Start"});

    ASSERT_TRUE(key.hook->Start_KeyHook());
    EXPECT_TRUE(key.hook->Enabled());
    key.hook->SetDisableKeyboard(false);
    EXPECT_TRUE(key.hook->UpdateHook());
    EXPECT_EQ(LastArgs(*keyState_, "KeyboardHook_UpdateHook"), std::vector<uint32_t>{0});
    EXPECT_TRUE(key.hook->Stop_KeyHook());
    EXPECT_FALSE(key.hook->Enabled());
    EXPECT_FALSE(key.hook->HookLibLoaded());
    EXPECT_FALSE(key.hook->Stop_KeyHook());
}

TEST_F(FakeHooks, TheLowLevelKeyHookUsesItsOwnExports) {
    KeyHook key;
    key.hook->SetLowLevelHook(true);
    key.hook->SetHookInjected(true);
    ASSERT_TRUE(key.hook->Start_KeyHook());
    EXPECT_EQ(LastArgs(*keyState_, "KeyboardHook_StartLL"),
              (std::vector<uint32_t>{key.hook->WindowHandle(), WM_KEYHOOKMSG, 0, 1}));
    key.hook->SetDisableKeyboard(true);
    EXPECT_TRUE(key.hook->UpdateHook());
    EXPECT_EQ(LastArgs(*keyState_, "KeyboardHook_UpdateHookLL"), (std::vector<uint32_t>{1, 1}));
    EXPECT_TRUE(key.hook->Stop_KeyHook());
    EXPECT_EQ(CallNames(*keyState_),
              (std::vector<std::string>{"KeyboardHook_StartLL", "KeyboardHook_UpdateHookLL", "KeyboardHook_StopLL"}));
}

TEST_F(FakeHooks, ClassicNotificationsDecodeTheKeystrokeFlags) {
    KeyHook key;
    ASSERT_TRUE(key.hook->Start_KeyHook());
    struct Case {
        uint32_t Flags;
        bool KeyDown, PreviousDown, AltDown, ExtendedKey, Reserved;
        int KeyReps;
    } cases[] = {
        {Keystroke(0x1E), true, false, false, false, false, 0},  // A pressed
        {Keystroke(0x1E, false, true), true, true, false, false, false, 1},  // held: repeats
        {Keystroke(0x1E, false, true), true, true, false, false, false, 2},
        {Keystroke(0x1E, false, true) | 1u << 28, true, true, false, false, true, 3},
        {Keystroke(0x1E, true), false, true, false, false, false, 0},  // released
        {Keystroke(0x1E), true, false, false, false, false, 0},
        {Keystroke(0x11D, false, false, true), true, false, true, true, false, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(key.Send(VK_A, c.Flags), 1);
        ASSERT_FALSE(key.events.empty());
        const TKeyStates& s = key.events.back().States;
        SCOPED_TRACE(testing::Message() << std::hex << c.Flags);
        EXPECT_EQ(s.KeyDown, c.KeyDown);
        EXPECT_EQ(s.PreviousDown, c.PreviousDown);
        EXPECT_EQ(s.AltDown, c.AltDown);
        EXPECT_EQ(s.ExtendedKey, c.ExtendedKey);
        EXPECT_EQ(s.ReservedBit28, c.Reserved);
        EXPECT_EQ(+s.KeyReps, c.KeyReps);
        EXPECT_EQ(+s.VirtualKey, VK_A);
        EXPECT_EQ(+s.ScanCode, c.Flags);
        EXPECT_FALSE(s.Injected);
        EXPECT_EQ(s.Flags + s.Time + s.ExtraInfo, 0u);
    }
}

TEST_F(FakeHooks, LowLevelNotificationsReadTheLibrarysLastEvent) {
    KeyHook key;
    key.hook->SetLowLevelHook(true);
    ASSERT_TRUE(key.hook->Start_KeyHook());
    WriteKeyLastEvent(keyState_->LastEvent, KeyLastEvent{VK_RCONTROL, 0x1D, LLKHF_EXTENDED, 1234, 7});
    fake_->HoldKey(VK_RCONTROL, true);  // the keyboard now, as GetAsyncKeyState reads it
    for (int reps = 1; reps <= 3; ++reps) {
        key.Send(WM_KEYDOWN, 0);
        const TKeyStates& s = key.events.back().States;
        EXPECT_EQ(+s.KeyReps, reps);
        EXPECT_TRUE(s.KeyDown && s.PreviousDown && s.CtrlDown && s.ExtendedKey);
        EXPECT_FALSE(s.ShiftDown || s.AltDown || s.Injected || s.ReservedBit28);
        EXPECT_EQ(+s.VirtualKey, VK_RCONTROL);
        EXPECT_EQ(+s.ScanCode, 0x1Du);
        EXPECT_EQ(+s.Time, 1234u);
        EXPECT_EQ(+s.ExtraInfo, 7u);
        EXPECT_STREQ(key.events.back().Names.KeyName, "Right Ctrl");
    }
    WriteKeyLastEvent(keyState_->LastEvent, KeyLastEvent{VK_RCONTROL, 0x1D, LLKHF_EXTENDED | LLKHF_UP | LLKHF_INJECTED});
    fake_->HoldKey(VK_RCONTROL, false);
    key.Send(WM_KEYUP, 0);
    const TKeyStates& up = key.events.back().States;
    EXPECT_EQ(+up.KeyReps, 0);
    EXPECT_FALSE(up.KeyDown || up.PreviousDown || up.CtrlDown);
    EXPECT_TRUE(up.Injected);

    WriteKeyLastEvent(keyState_->LastEvent, KeyLastEvent{VK_ESCAPE, 0x01, 0});
    key.Send(WM_SYSKEYDOWN, 0);
    EXPECT_TRUE(key.events.back().States.KeyDown);
    EXPECT_EQ(+key.events.back().States.KeyReps, 1);
    EXPECT_STREQ(key.events.back().Names.KeyName, "Esc");
    EXPECT_EQ(key.events.back().Names.KeyChar, 27);

    // A notification handled after the stop finds no event any more.
    ASSERT_TRUE(key.hook->Stop_KeyHook());
    const size_t before = key.events.size();
    key.Send(WM_KEYDOWN, 0);
    EXPECT_EQ(key.events.size(), before);
}

TEST_F(FakeHooks, ModifiersAreThoseOfTheNotificationBeingHandled) {
    KeyHook key;
    fake_->HoldKey(VK_LSHIFT, true);  // held when the hook starts
    ASSERT_TRUE(key.hook->Start_KeyHook());
    // Right Ctrl went down and up before either notification is handled: the keyboard
    // shows it up all along.
    ASSERT_TRUE(PostMessage(key.hook->WindowHandle(), WM_KEYHOOKMSG, VK_CONTROL, LPARAM(Keystroke(0x11D))));
    ASSERT_TRUE(PostMessage(key.hook->WindowHandle(), WM_KEYHOOKMSG, VK_CONTROL, LPARAM(Keystroke(0x11D, true))));
    ASSERT_TRUE(uitest::WaitUntil([&] { return key.events.size() == 2; }));
    EXPECT_TRUE(key.events[0].States.CtrlDown);
    EXPECT_STREQ(key.events[0].Names.KeyName, "Right Ctrl");
    EXPECT_FALSE(key.events[1].States.CtrlDown);
    EXPECT_TRUE(key.events[0].States.ShiftDown);

    // Shift went up on the keyboard, but no notification told so yet.
    fake_->HoldKey(VK_LSHIFT, false);
    key.Send(VK_A, Keystroke(0x1E));
    EXPECT_TRUE(key.events.back().States.ShiftDown);
    EXPECT_EQ(key.events.back().Names.KeyChar, 'A');
    key.Send(VK_SHIFT, Keystroke(0x2A, true));
    key.Send(VK_A, Keystroke(0x1E));
    EXPECT_FALSE(key.events.back().States.ShiftDown);
    EXPECT_EQ(key.events.back().Names.KeyChar, 'a');
}

TEST_F(FakeHooks, KeyNamesAndCharacters) {
    fake_->SetKeysyms(48, 0xfe51, 0xfe57);  // the quote key as dead acute and diaeresis
    struct Held {
        uint8_t Vk;
        uint16_t Scan;
    };
    struct Case {
        std::vector<Held> Before;
        uint8_t Vk;
        uint16_t Scan;
        const char* Name;
        char Char;
        bool Dead;
    } cases[] = {
        {{}, VK_CONTROL, 0x11D, "Right Ctrl", 0, false},
        {{}, 'T', 0x14, "T", 't', false},
        {{}, VK_ESCAPE, 0x01, "Esc", 27, false},
        {{}, VK_RETURN, 0x1C, "Enter", 13, false},
        {{}, 'A', 0x1E, "A", 'a', false},
        {{{VK_SHIFT, 0x2A}}, 'A', 0x1E, "A", 'A', false},
        {{{VK_CONTROL, 0x1D}}, 'A', 0x1E, "A", 1, false},
        {{{VK_SHIFT, 0x36}}, '1', 0x02, "1", '!', false},
        {{}, VK_OEM_7, 0x28, "'", '\'', true},
        {{}, VK_F1, 0x3B, "F1", 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        KeyHook key;
        ASSERT_TRUE(key.hook->Start_KeyHook());
        for (const Held& h : c.Before) key.Send(h.Vk, Keystroke(h.Scan));
        key.Send(c.Vk, Keystroke(c.Scan));
        const KeyRecord& r = key.events.back();
        EXPECT_STREQ(r.Names.KeyName, c.Name);
        EXPECT_EQ(r.Names.KeyChar, c.Char);
        EXPECT_EQ(r.States.DeadKey, c.Dead);
        EXPECT_FALSE(r.States.TwoChars);
        key.hook->Stop_KeyHook();
    }
}

TEST_F(FakeHooks, AnExceptionWhileHandlingAKeyShowsTheErrorBox) {
    KeyHook key;
    bool raise = true;
    key.hook->OnKey = TKeyHookedEvent::FromFunction([&](TObject*, TKeyStates&, TKeyNames&) {
        if (raise) throw std::runtime_error("handler");
        key.events.push_back({});
    });
    ASSERT_TRUE(key.hook->Start_KeyHook());
    uitest::ScriptMessageBoxes({mrOk});
    key.Send('A', Keystroke(0x1E));
    ASSERT_EQ(uitest::ShownMessageBoxes().size(), 1u);
    EXPECT_EQ(uitest::ShownMessageBoxes()[0].Text, "Application Exception:\r\nUnit TCPKeyHook : WndProc : HookMsg");
    EXPECT_EQ(uitest::ShownMessageBoxes()[0].DlgType, mtError);
    raise = false;
    key.Send('A', Keystroke(0x1E, true));
    EXPECT_EQ(key.events.size(), 1u);
    // Other messages of the window are not the hook's.
    EXPECT_EQ(SendMessage(key.hook->WindowHandle(), WM_KEYHOOKMSG + 1, 'A', LPARAM(Keystroke(0x1E))), 0);
    EXPECT_EQ(key.events.size(), 1u);
}

TEST_F(FakeHooks, PublishedPropertiesInTheirOrder) {
    auto names = [](const TClassInfo& cls) {
        std::vector<std::string> list;
        for (int i = 0; i < cls.PropCount; ++i) list.push_back(cls.Props[i].Name);
        return list;
    };
    EXPECT_EQ(names(TCPKeyHook::StaticClassInfo()),
              (std::vector<std::string>{"HookLibLoaded", "WindowHandle", "UserHookMsg", "DisableKeyboard", "HookInjected",
                                        "LowLevelHook", "Enabled", "KeyboardLayout", "KeyboardLayoutHandle", "OnKey"}));
    EXPECT_EQ(names(TCPMouseHook::StaticClassInfo()),
              (std::vector<std::string>{"Enabled", "HookLibLoaded", "WindowHandle", "UserHookMsg", "DisableMouse",
                                        "HidePointer", "InvertPointer", "WrapPointer", "BlockLeftButton",
                                        "BlockRightButton", "BlockMiddleButton", "BlockWheel", "SwapButtons",
                                        "ScreenMickeyX", "ScreenMickeyY", "OnMouse"}));
    // The layout is read when the component is made; a stored one is ignored.
    KeyHook key;
    EXPECT_EQ(key.hook->KeyboardLayout(), "us");
    SetStrProp(key.hook, "KeyboardLayout", "00000409");
    EXPECT_EQ(key.hook->KeyboardLayout(), "us");
    SetOrdProp(key.hook, "Enabled", 1);
    EXPECT_FALSE(key.hook->Enabled());
}
