#pragma once
// Global hotkeys for the whole desktop: the program hands over a key combination in the
// class library's TShortCut form and gets back an index that OnHotKeyPressed reports when
// the combination is pressed anywhere. The manager is the desktop's only hotkey handler;
// presses arrive as a message of the GUI event loop, never from inside the desktop's event
// dispatch, so a handler may run nested loops. A key held down is one press, however long
// the keyboard repeats it.
//
// A combination the system refuses gets index 0, which never matches a press; the refusal
// is kept in FailedHotKeys and written to the debug output, never shown to the user.

#include "platform/core/Component.h"
#include "platform/core/Events.h"
#include "platform/desktop/Desktop.h"
#include "platform/ui/ShortCuts.h"

#include <cstdint>
#include <map>
#include <vector>

using THotKeyPressedEvent = TClosure<void(TObject* Sender, TShortCut HotKey, Word Index)>;

class THotKeyManager : public TComponent {
    PICTAVO_CLASS(THotKeyManager)
public:
    explicit THotKeyManager(TComponent* AOwner);
    ~THotKeyManager() override;

    // The hotkey of the modifier flags (desktop::MOD_ALT, MOD_CONTROL, MOD_SHIFT) and the
    // virtual key; 0 when the key has no virtual-key entry.
    static TShortCut GetHotKey(uint32_t modifiers, Word virtualKey);
    // The text the hotkey box shows ("Shift+Ctrl+F5"); localised has no meaning of its own.
    static AnsiString HotKeyToText(TShortCut hotKey, bool localised);

    // Registers the hotkey: its index, 1 up, or 0 when the system refuses it.
    Word AddHotKey(TShortCut hotKey);
    // Releases every registered hotkey and forgets the failures.
    void ClearHotKeys();
    int HotKeyCount() const { return int(hotKeys_.size()); }

    struct TFailedHotKey {
        AnsiString KeyText;
        uint32_t Modifiers = 0;  // MOD_* flags
        desktop::HotKeyFailure Reason = desktop::HotKeyFailure::None;
    };
    const std::vector<TFailedHotKey>& FailedHotKeys() const { return failed_; }
    static AnsiString FailureText(desktop::HotKeyFailure reason);

    THotKeyPressedEvent OnHotKeyPressed;

private:
    void Pressed(Word index);
    std::map<Word, TShortCut> hotKeys_;
    std::vector<TFailedHotKey> failed_;
    Word lastIndex_ = 0;
    HWND window_ = 0;
};
