#include "platform/ui/HotKeyManager.h"

#include "platform/desktop/VirtualKeys.h"
#include "platform/core/SysUtils.h"
#include "platform/ui/Messages.h"

#include <cstdio>

PICTAVO_CLASS_INFO(THotKeyManager, TComponent)

namespace {

void SplitHotKey(TShortCut hotKey, uint32_t& modifiers, uint8_t& virtualKey) {
    modifiers = 0;
    if (hotKey & scAlt) modifiers |= desktop::MOD_ALT;
    if (hotKey & scCtrl) modifiers |= desktop::MOD_CONTROL;
    if (hotKey & scShift) modifiers |= desktop::MOD_SHIFT;
    virtualKey = uint8_t(hotKey & 0xFF);
}

}  // namespace

THotKeyManager::THotKeyManager(TComponent* AOwner) : TComponent(AOwner) {
    window_ = AllocateHWnd([this](TMessage& m) {
        if (m.Msg == WM_HOTKEY) Pressed(Word(m.WParam));
    });
}

THotKeyManager::~THotKeyManager() {
    if (!hotKeys_.empty()) {
        ClearHotKeys();
        desktop::Desktop::Current().SetHotKeyHandler(nullptr);
    }
    DeallocateHWnd(window_);
}

TShortCut THotKeyManager::GetHotKey(uint32_t modifiers, Word virtualKey) {
    if (virtualKey == 0 || virtualKey > 0xFF || desktop::KeysymFromVirtualKey(uint8_t(virtualKey)) == 0) return 0;
    TShortCut hotKey = TShortCut(virtualKey);
    if (modifiers & desktop::MOD_ALT) hotKey |= scAlt;
    if (modifiers & desktop::MOD_CONTROL) hotKey |= scCtrl;
    if (modifiers & desktop::MOD_SHIFT) hotKey |= scShift;
    return hotKey;
}

AnsiString THotKeyManager::HotKeyToText(TShortCut hotKey, bool /*localised*/) { return ShortCutToText(hotKey); }

AnsiString THotKeyManager::FailureText(desktop::HotKeyFailure reason) {
    switch (reason) {
    case desktop::HotKeyFailure::None: return "";
    case desktop::HotKeyFailure::HeldElsewhere: return "held by another program";
    case desktop::HotKeyFailure::NotOnKeyboard: return "not on this keyboard";
    case desktop::HotKeyFailure::NoDisplay: return "no display";
    }
    return "";
}

Word THotKeyManager::AddHotKey(TShortCut hotKey) {
    uint32_t modifiers = 0;
    uint8_t virtualKey = 0;
    SplitHotKey(hotKey, modifiers, virtualKey);
    desktop::IDesktop& desk = desktop::Desktop::Current();
    // Presses become messages of the GUI loop: the handler may start a capture, which runs
    // nested loops, and must not run inside the desktop's event dispatch.
    desk.SetHotKeyHandler([window = window_](int id) { PostMessage(window, WM_HOTKEY, WPARAM(id), 0); });
    Word index = Word(lastIndex_ + 1);
    while (index == 0 || hotKeys_.count(index)) ++index;
    desktop::HotKeyFailure reason = desktop::HotKeyFailure::NotOnKeyboard;
    if (virtualKey != 0) {
        if (desk.RegisterHotKey(index, modifiers, virtualKey)) {
            lastIndex_ = index;
            hotKeys_[index] = hotKey;
            return index;
        }
        reason = desk.LastHotKeyFailure();
    }
    TFailedHotKey failure{ShortCutToText(hotKey), modifiers, reason};
    if (failure.KeyText.IsEmpty()) failure.KeyText = "key " + IntToStr(int(virtualKey));
    std::fprintf(stderr, "pictavo: hotkey %s not registered: %s\n", failure.KeyText.c_str(),
                 FailureText(reason).c_str());
    failed_.push_back(std::move(failure));
    return 0;
}

void THotKeyManager::ClearHotKeys() {
    if (!hotKeys_.empty()) {
        desktop::IDesktop& desk = desktop::Desktop::Current();
        for (const auto& [index, hotKey] : hotKeys_) desk.UnregisterHotKey(index);
    }
    hotKeys_.clear();
    failed_.clear();
}

void THotKeyManager::Pressed(Word index) {
    // A press queued before its hotkey was cleared is stale.
    const auto it = hotKeys_.find(index);
    if (it == hotKeys_.end()) return;
    if (OnHotKeyPressed) OnHotKeyPressed(this, it->second, index);
}
