#include "capturectl/WinPickerForm.h"

#include "platform/core/StrUtils.h"
#include "platform/desktop/Desktop.h"
#include "platform/ui/MenuItem.h"
#include "platform/ui/PopupMenu.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Timer.h"
#include "util/CPSAPIT.h"

#include <algorithm>

PICTAVO_CLASS_INFO(TWinPickerForm, TPickerOverlayForm)

TWinPickerForm* WinPickerForm = nullptr;

TWinPickerForm::TWinPickerForm(TComponent* AOwner)
    // Its label, presets and percentages all measure the picked area inside the frame's ring,
    // which is what it reports.
    : TPickerOverlayForm(AOwner, 2, -2), processes_(std::make_unique<CPSAPIT>()) {
    SetName("WinPickerForm");
    SetKeyPreview(false);
    TimerClickCapture->SetInterval(250);
    processes_->Init();
    ObjectSelectionModeItem = AddMenuItem("ObjectSelectionModeItem", "&Object Selection Mode",
                                      TNotifyEvent(this, &TWinPickerForm::ObjectSelectionModeItemClick));
    ObjectSelectionModeItem->SetAutoCheck(true);
    ObjectSelectionModeItem->SetChecked(true);
    ItemCaptureNow =
        AddMenuItem("ItemCaptureNow", "&Capture Selection Now", TNotifyEvent(this, &TWinPickerForm::ItemCaptureNowClick));
    CheckBoxRedBoxAssumesObj = AddMenuItem(
        "CheckBoxRedBoxAssumesObj",
        "Immediate capture; don't prompt with choices for scrolling capture or multiple objects.", nullptr);
    CheckBoxRedBoxAssumesObj->SetAutoCheck(true);
    RightClickContextMenu_PresetStart = AddMenuItem("RightClickContextMenu_PresetStart", "-", nullptr);
    ItemPresetSize_32x32 = AddMenuItem("ItemPresetSize_32x32", "&1 Preset Region Size: 32x32",
                                   TNotifyEvent(this, &TWinPickerForm::OnPresetSizeSelect));
    RightClickContextMenu_PresetEnd = AddMenuItem("RightClickContextMenu_PresetEnd", "-", nullptr);
    PreferencesItem =
        AddMenuItem("PreferencesItem", "&Preferences..", TNotifyEvent(this, &TWinPickerForm::PreferencesItemClick));
    PreferencesItem->SetVisible(false);
    AbortItem = AddMenuItem("AbortItem", "&Abort", TNotifyEvent(this, &TWinPickerForm::AbortItemClick));
    UpdateFrameAndLabel();
}

// The wizard that owns it no longer hears it go once the wizard's own destructor has run.
TWinPickerForm::~TWinPickerForm() {
    if (WinPickerForm == this) WinPickerForm = nullptr;
}

bool TWinPickerForm::StartPick(bool modal) {
    Picked = CancelRequested = AcceptedByHotkey = false;
    PlaceOverDesktop();
    StartHooks();
    ShowOverlay();
    Closing = false;
    if (modal) {
        Hide();
        ShowModal();
        return Picked;
    }
    // Modeless: the wizard's own stay-on-top windows come back at once.
    RestoreHeldTopMosts();
    return true;
}

void TWinPickerForm::SetObjectMode(bool objectMode) {
    ObjectSelectionModeItem->SetChecked(objectMode);
    UpdateFrameAndLabel();
}

void TWinPickerForm::AcceptCurrentPick() {
    Picked = true;
    AcceptedByHotkey = true;
    FinishPick();
}

void TWinPickerForm::RequestCancel() { CancelRequested = true; }

void TWinPickerForm::ItemCaptureNowClick(TObject*) { QueueClickCapture(true, false); }

void TWinPickerForm::RunClickCapture() {
    if (!ClickCtrl) return;
    Picked = true;
    FinishPick();
}

AnsiString TWinPickerForm::BuildLabelText(int width, int height, const AnsiString& className) const {
    const AnsiString size = IntToStr(width) + "x" + IntToStr(height);
    if (!IsObjectMode())
        return " Region size " + size +
               " - Ctrl+click to capture, Drag with mouse to move or resize.\r\n Or press right ctrl or use menu at "
               "left. ";
    AnsiString text = " Object size " + size;
    if (!className.IsEmpty()) text += " (" + className + ")";
    return text + " - Ctrl+click to capture.\r\n Or press right ctrl or use menu at left. ";
}

int TWinPickerForm::LabelTop(int labelHeight, const TPoint& pointer) const {
    const TRect desk = Screen->DesktopRect();
    const int deskBottom = desk.Top + desk.Height();
    if (CaptionPosition == 0) return std::max(desk.Top, FrameTop - labelHeight);
    if (CaptionPosition == 1) return FrameBottom + labelHeight > deskBottom ? deskBottom - labelHeight : FrameBottom;
    const bool fitsAbove = desk.Top <= FrameTop - labelHeight;
    const bool fitsBelow = deskBottom >= FrameBottom + labelHeight;
    const bool pointerBelowMiddle = pointer.y > (FrameTop + FrameBottom) / 2;
    if (fitsBelow && (!fitsAbove || pointerBelowMiddle)) return FrameBottom;
    if (fitsAbove && (!fitsBelow || !pointerBelowMiddle)) return FrameTop - labelHeight;
    return desk.Top;
}

bool TWinPickerForm::GetPickedWindowInfo(TRect& rect, HWND& window, AnsiString& className, AnsiString& processPath,
                                         AnsiString& processFile) {
    // Every grab of the pick copies this rectangle: only what the screen shows of it.
    rect = PickedAreaOnDesktop();
    auto& d = desktop::Desktop::Current();
    const TPoint centre((rect.Left + rect.Right) / 2, (rect.Top + rect.Bottom) / 2);
    window = IsObjectMode() ? PickedWindow : IsRectEmpty(rect) ? 0 : d.WindowFromPoint(centre);
    className = processPath = processFile = "";
    if (!window) return false;
    className = d.GetClassName(window);
    char path[4096] = {};
    if (const uint32_t pid = processes_->GetWindowProcessId(window))
        if (processes_->GetProcessFileName(pid, path, int(sizeof path), true)) processPath = path;
    processFile = ExtractFileName(processPath);
    return true;
}
