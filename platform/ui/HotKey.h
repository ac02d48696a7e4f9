#pragma once
// A box that records a key combination as the user presses it. HotKey is the class
// library's TShortCut (virtual key in the low byte, scShift / scCtrl / scAlt); the box shows
// it as text ("Ctrl+Shift+P", "None"). Combinations named by InvalidKeys get Modifiers
// instead of their own modifier keys; Backspace and Delete alone clear the box.

#include "platform/ui/ShortCuts.h"
#include "platform/ui/WinControl.h"

enum THKModifier { hkShift, hkCtrl, hkAlt, hkExt };
PICTAVO_ENUM_INFO(THKModifier, "hkShift", "hkCtrl", "hkAlt", "hkExt")
using THKModifiers = Set<THKModifier, hkShift, hkExt>;
PICTAVO_SET_INFO(THKModifiers)

enum THKInvalidKey { hcNone, hcShift, hcCtrl, hcAlt, hcShiftCtrl, hcShiftAlt, hcCtrlAlt, hcShiftCtrlAlt };
PICTAVO_ENUM_INFO(THKInvalidKey, "hcNone", "hcShift", "hcCtrl", "hcAlt", "hcShiftCtrl", "hcShiftAlt", "hcCtrlAlt",
                  "hcShiftCtrlAlt")
using THKInvalidKeys = Set<THKInvalidKey, hcNone, hcShiftCtrlAlt>;
PICTAVO_SET_INFO(THKInvalidKeys)

class THotKey : public TWinControl {
    PICTAVO_CLASS(THotKey)
public:
    explicit THotKey(TComponent* AOwner);

    TShortCut HotKey() const { return hotKey_; }
    void SetHotKey(TShortCut v);
    THKModifiers Modifiers() const { return modifiers_; }
    void SetModifiers(THKModifiers v) { modifiers_ = v; }
    THKInvalidKeys InvalidKeys() const { return invalidKeys_; }
    void SetInvalidKeys(THKInvalidKeys v) { invalidKeys_ = v; }

    TNotifyEvent OnChange;

protected:
    void KeyDown(Word& Key, TShiftState Shift) override;
    void KeyPress(char& Key) override;

private:
    void ShowHotKey();
    TShortCut hotKey_ = scAlt | 0x41;
    THKModifiers modifiers_ = THKModifiers{hkAlt};
    THKInvalidKeys invalidKeys_ = THKInvalidKeys{hcNone, hcShift};
};
