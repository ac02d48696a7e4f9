// The editor view's keys, and the two the main window takes wherever its focus is. Keys
// arrive as virtual-key codes: letters and the main keyboard's digits as their characters,
// the keypad with codes of its own, so Ctrl+Numpad1 is no letter command. "+" and "-" count
// from the keypad and from the main keyboard alike. The rows are tried in order; a key a row
// consumes is set to 0 and meets no later row.
#include "app/MainForm.h"

#include "editor/ShotForm.h"
#include "platform/desktop/VirtualKeys.h"
#include "platform/ui/TBXItem.h"
#include "vector/TImageEnVideoView.h"

using namespace desktop;

namespace {

bool IsPlus(Word key) { return key == VK_ADD || key == VK_OEM_PLUS; }
bool IsMinus(Word key) { return key == VK_SUBTRACT || key == VK_OEM_MINUS; }

}  // namespace

void TMainForm::ImageEnWinKeyDown(TObject*, Word& Key, TShiftState Shift) {
    const bool exactlyCtrl = Shift == TShiftState{ssCtrl};
    const bool exactlyAlt = Shift == TShiftState{ssAlt};
    const bool exactlyShift = Shift == TShiftState{ssShift};
    const bool ctrl = Shift.Contains(ssCtrl), alt = Shift.Contains(ssAlt), shift = Shift.Contains(ssShift);

    if (Key == 'Z' && exactlyCtrl) DoUndo();
    if (Key == 'Y' && exactlyCtrl) DoRedo();
    if (Key == 'B' && ctrl && alt) CopyPixelColorToClipboard();
    if (Key == 'A' && ctrl && !alt && !shift) SelectAll();
    if (Key == 'A' && !ctrl && !alt && !shift) AutoAdjustSelection(false, true);
    if (Key == VK_ESCAPE) {
        if (ShotForm && ShotForm->Visible() && ShotForm->WindowState() == wsMaximized) {
            ShotForm->SetWindowState(wsNormal);
        } else if (CurrentTool == 0) {
            DeselectAll();
        } else if (CurrentTool == 1) {
            LeaveObjectMode();
        } else {
            CurrentTool = 1;
            TBItem_CursorObject->SetChecked(true);
            UpdateObjectMode(true, true, false);
        }
    }
    if (Key == VK_DELETE) TBItemDeleteObjectClick(this);
    if (Key == 'C' && exactlyCtrl) HandleCtrlC(Key, Shift);
    else if (Key == 'V' && exactlyCtrl) TBItemPasteClipboardImageClick(this);
    if (IsPlus(Key) && exactlyAlt) TBItemObjectForwardClick(this);
    if (IsMinus(Key) && exactlyAlt) TBItemObjectBackwardClick(this);
    if ((IsPlus(Key) || IsMinus(Key)) && exactlyCtrl) {
        const int d = IsPlus(Key) ? 1 : -1;
        NudgeSelection(d, d, false, true, false);
        Key = 0;
    }
    if (IsPlus(Key) && !exactlyAlt) ZoomByFactor(0.02);
    if (IsMinus(Key) && !exactlyAlt) ZoomByFactor(-0.02);
    if (Key >= '0' && Key <= '9' && !ctrl && !alt && !shift) SelectPresetSizeRegionByIndex(Key - '0');
    if (Key == VK_LEFT || Key == VK_RIGHT || Key == VK_UP || Key == VK_DOWN) {
        const int dx = Key == VK_LEFT ? -1 : Key == VK_RIGHT ? 1 : 0;
        const int dy = Key == VK_UP ? -1 : Key == VK_DOWN ? 1 : 0;
        NudgeSelection(dx, dy, exactlyShift, exactlyCtrl, exactlyAlt);
        Key = 0;
    }
    if (Key == 'O' && exactlyCtrl) ToggleObjectSelectMode();
}

// Undo and redo are the window's keys, as the Edit menu names them, wherever the focus is (a
// button, a tab, the menu bar, no control at all); a text field with the focus keeps them for
// its own typing, and the arrow label's field applies its own rule.
void TMainForm::FormKeyDown(TObject*, Word& Key, TShiftState Shift) {
    if ((Key != 'Z' && Key != 'Y') || Shift != TShiftState{ssCtrl}) return;
    if (FocusTakesKey(Key, Shift)) return;
    if (Key == 'Z') DoUndo();
    else DoRedo();
    Key = 0;
}
