#include "platform/ui/HotKey.h"

#include "platform/ui/qt/QtText.h"
#include "platform/ui/qt/UiState.h"

#include <QtWidgets/QLineEdit>

using namespace ui_detail;

PICTAVO_BEGIN_PROPS(THotKey, TWinControl)
    PICTAVO_PROP_DEFAULT(HotKey, scAlt | 0x41)
    PICTAVO_PROP_DEFAULT(InvalidKeys, (THKInvalidKeys{hcNone, hcShift}.ToInt()))
    PICTAVO_PROP_DEFAULT(Modifiers, (THKModifiers{hkAlt}.ToInt()))
    PICTAVO_PROP_DEFAULT(TabStop, true)
    PICTAVO_EVENT(OnChange)
PICTAVO_END_PROPS

namespace {

constexpr Word kShift = 0x10, kControl = 0x11, kMenu = 0x12, kBack = 0x08, kTab = 0x09, kDelete = 0x2E;
constexpr Word kLWin = 0x5B, kRWin = 0x5C;

THKInvalidKey CombinationOf(TShiftState s) {
    const bool shift = s.Contains(ssShift), ctrl = s.Contains(ssCtrl), alt = s.Contains(ssAlt);
    if (shift && ctrl && alt) return hcShiftCtrlAlt;
    if (ctrl && alt) return hcCtrlAlt;
    if (shift && alt) return hcShiftAlt;
    if (shift && ctrl) return hcShiftCtrl;
    if (alt) return hcAlt;
    if (ctrl) return hcCtrl;
    if (shift) return hcShift;
    return hcNone;
}

}  // namespace

THotKey::THotKey(TComponent* AOwner) : TWinControl(AOwner, new QLineEdit(NurseryWidget())) {
    SetTabStop(true);
    SetColor(clWindow);
    SetBounds(0, 0, 121, 19);
    auto* e = static_cast<QLineEdit*>(Widget());
    e->setFocusPolicy(Qt::StrongFocus);
    // The box shows the combination; typing never edits it.
    e->setReadOnly(true);
    e->setContextMenuPolicy(Qt::NoContextMenu);
    ShowHotKey();
}

void THotKey::SetHotKey(TShortCut v) {
    if (v == hotKey_) return;
    hotKey_ = v;
    ShowHotKey();
    FireEvent(this, OnChange, this);
}

void THotKey::ShowHotKey() {
    const AnsiString text = (hotKey_ & 0xFF) ? ShortCutToText(hotKey_) : AnsiString("None");
    static_cast<QLineEdit*>(Widget())->setText(QStr(text));
}

void THotKey::KeyDown(Word& Key, TShiftState Shift) {
    TWinControl::KeyDown(Key, Shift);
    if (Key == 0 || Key == kTab) return;  // Tab moves on, as in a dialog
    const TShiftState mods = Shift * TShiftState{ssShift, ssCtrl, ssAlt};
    if ((Key == kBack || Key == kDelete) && mods.Empty()) {
        SetHotKey(0);
    } else if (Key != kShift && Key != kControl && Key != kMenu && Key != kLWin && Key != kRWin) {
        TShiftState use = mods;
        if (invalidKeys_.Contains(CombinationOf(mods))) {
            use = TShiftState();
            if (modifiers_.Contains(hkShift)) use << ssShift;
            if (modifiers_.Contains(hkCtrl)) use << ssCtrl;
            if (modifiers_.Contains(hkAlt)) use << ssAlt;
        }
        SetHotKey(ShortCut(Key, use));
    }
    Key = 0;
}

void THotKey::KeyPress(char& Key) {
    TWinControl::KeyPress(Key);
    Key = 0;
}
