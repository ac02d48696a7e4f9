#include "capturectl/WindowsObjectPickerForm.h"

#include "app/MainForm.h"
#include "capture/ZIDCapture.h"
#include "capturectl/CaptureSteps.h"
#include "capturectl/MiniCapOptionsForm.h"
#include "platform/desktop/Desktop.h"
#include "platform/desktop/Keyboard.h"
#include "platform/desktop/VirtualKeys.h"
#include "platform/graphics/Bitmap.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/ColorBox.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Label.h"
#include "platform/ui/Memo.h"
#include "platform/ui/MenuItem.h"
#include "platform/ui/PopupMenu.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/Screen.h"

PICTAVO_CLASS_INFO(TWindowsObjectPickerForm, TPickerOverlayForm)

TWindowsObjectPickerForm* WindowsObjectPickerForm = nullptr;

namespace {

constexpr int kMaxWindowText = 15999;


// At most max bytes, never ending inside a UTF-8 character.
AnsiString CutUtf8(const AnsiString& text, size_t max) {
    std::string s = text.str();
    if (s.size() <= max) return text;
    size_t n = max;
    while (n > 0 && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80) --n;
    return AnsiString(s.substr(0, n));
}

}  // namespace

TWindowsObjectPickerForm::TWindowsObjectPickerForm(TComponent* AOwner) : TPickerOverlayForm(AOwner, 2, 1) {
    SetName("WindowsObjectPickerForm");
    SetCaption("ObjectPicker");
    ObjectSelectionModeItem = AddMenuItem("ObjectSelectionModeItem", "&Object Selection Mode",
                                      TNotifyEvent(this, &TWindowsObjectPickerForm::ObjectSelectionModeItemClick));
    ObjectSelectionModeItem->SetAutoCheck(true);
    ObjectSelectionModeItem->SetChecked(true);
    RemainOpenAfterCapturing = AddMenuItem("RemainOpenAfterCapturing", "&Remain Open after Capture", nullptr);
    RemainOpenAfterCapturing->SetAutoCheck(true);
    RightClickContextMenu_PresetStart = AddMenuItem("RightClickContextMenu_PresetStart", "-", nullptr);
    ItemPreset32x32 = AddMenuItem("ItemPreset32x32", "&1 Preset Region Size: 32x32",
                              TNotifyEvent(this, &TWindowsObjectPickerForm::OnPresetSizeSelect));
    RightClickContextMenu_PresetEnd = AddMenuItem("RightClickContextMenu_PresetEnd", "-", nullptr);
    ItemCaptureObjectNow = AddMenuItem("ItemCaptureObjectNow", "&Capture Object Now (Right Ctrl Key)",
                                   TNotifyEvent(this, &TWindowsObjectPickerForm::ItemCaptureObjectNowClick));
    ItemCaptureObjectwithAutoScrollNow =
        AddMenuItem("ItemCaptureObjectwithAutoScrollNow", "Capture Object with AutoScroll Now (Shift+Right Ctrl Key)",
                TNotifyEvent(this, &TWindowsObjectPickerForm::ItemCaptureObjectwithAutoScrollNowClick));
    ItemCaptureTexttoClipboard = AddMenuItem("ItemCaptureTexttoClipboard", "Capture Text to Clipboard",
                                         TNotifyEvent(this, &TWindowsObjectPickerForm::ItemCaptureTexttoClipboardClick));
    AddMenuItem("N1", "-", nullptr);
    PreferencesItem = AddMenuItem("PreferencesItem", "&Preferences..",
                              TNotifyEvent(this, &TWindowsObjectPickerForm::PreferencesItemClick));
    AddMenuItem("N2", "-", nullptr);
    AbortItem = AddMenuItem("AbortItem", "&Abort Capture", TNotifyEvent(this, &TWindowsObjectPickerForm::AbortItemClick));
    UpdateFrameAndLabel();
}

// ---- start ------------------------------------------------------------------------------------

void TWindowsObjectPickerForm::Start() {
    Picked = false;
    PlaceOverDesktop();
    StartHooks();
    ShowOverlay();
    Closing = false;
}

bool TWindowsObjectPickerForm::StartModal() {
    Start();
    // The overlay shows already; the modal loop runs it as it is.
    Hide();
    ShowModal();
    return true;
}

bool TWindowsObjectPickerForm::StartModeless() {
    Start();
    return true;
}

// ---- label --------------------------------------------------------------------------------------

AnsiString TWindowsObjectPickerForm::BuildLabelText(int width, int height, const AnsiString& className) const {
    const AnsiString size = IntToStr(width) + "x" + IntToStr(height);
    if (!IsObjectMode())
        return " Region size " + size + " - Ctrl+click to capture. \r\n Drag, Resize, or Shift+click for object mode. ";
    AnsiString text = " Object size " + size;
    if (!className.IsEmpty()) text += " (" + className + ")";
    return text + " - Ctrl+click to capture. \r\n Ctrl+Shift+click for autoscroll cap. / Shift+click for region mode. ";
}

int TWindowsObjectPickerForm::LabelTop(int labelHeight, const TPoint& pointer) const {
    if (CaptionPosition == 0) return FrameTop - labelHeight;
    if (CaptionPosition == 1) return FrameBottom;
    // Frame values are overlay coordinates, the desktop's screen coordinates.
    const TRect desk = Screen->DesktopRect();
    const bool fitsAbove = desk.Top < FrameTop - labelHeight;
    const bool fitsBelow = desk.Top + desk.Height() > FrameBottom + labelHeight;
    const bool pointerBelowMiddle = pointer.y > (FrameTop + FrameBottom) / 2;
    if (fitsBelow && (!fitsAbove || pointerBelowMiddle)) return FrameBottom;
    return FrameTop - labelHeight;
}

// ---- keys ---------------------------------------------------------------------------------------

void TWindowsObjectPickerForm::EscapeSeen() {
    if (!AutoScrollRunning) return;
    AutoScrollRunning = false;
    if (!CaptureComponent) return;
    MessageBeep(0);
    CaptureComponent->Cancel_AutoScroll();
}

void TWindowsObjectPickerForm::ExtraKeyDown(const TKeyStates&, const TKeyNames& AKeyNames) {
    if ((AKeyNames.KeyChar == 'T' || AKeyNames.KeyChar == 't' || AKeyNames.KeyChar == 20) &&
        GetKeyState(desktop::VK_CONTROL) < 0) {
        const AnsiString text = PickedWindowText();
        if (!text.IsEmpty()) Clipboard()->SetAsText(text);
    }
}

AnsiString TWindowsObjectPickerForm::PickedWindowText() const {
    if (!PickedWindow) return "";
    return CutUtf8(desktop::Desktop::Current().GetWindowText(PickedWindow), kMaxWindowText);
}

// ---- capture ------------------------------------------------------------------------------------

void TWindowsObjectPickerForm::ShowAgain() {
    StartHooks();
    ShowOverlay();
}

void TWindowsObjectPickerForm::RunClickCapture() {
    const bool ctrl = ClickCtrl, shift = ClickShift;
    if (!ctrl) return;
    if (WindowInfoTarget) *WindowInfoTarget = "";
    bool close = true;
    const bool stayOpen = RemainOpenAfterCapturing->Checked();
    const bool objectMode = IsObjectMode();
    Picked = true;
    AutoScrollPick = shift;
    auto capture = [&](auto grab) {
        HideForCapture();
        StartHooks();
        Picked = false;
        TBitmap* bitmap = nullptr;
        try {
            bitmap = grab();
        } catch (const std::exception&) {
            bitmap = nullptr;  // no image; the picker goes on as after a capture
        }
        delete bitmap;
        if (stayOpen) {
            close = false;
            ShowAgain();
        }
    };
    if (shift) {
        if (objectMode && PickedWindow) {
            desktop::Desktop::Current().SetForegroundWindow(PickedWindow);
            if (CaptureComponent)
                capture([&] {
                    AutoScrollRunning = true;
                    TBitmap* b = nullptr;
                    try {
                        b = CaptureComponent->CaptureObjectByHWND_AutoScroll(PickedWindow, 0, AutoScrollExceptions);
                    } catch (...) {
                        AutoScrollRunning = false;
                        throw;
                    }
                    AutoScrollRunning = false;
                    return b;
                });
        }
    } else if (CaptureComponent) {
        if (objectMode && PickedWindow) {
            const HWND window = PickedWindow;
            capture([&] { return MainForm->DoDeluxeWindowCapture(window, WindowInfoTarget); });
        } else if (!objectMode) {
            const TRect area = PickedAreaOnDesktop();
            capture([&] {
                return CaptureSteps().CaptureSpecificRegionPure(*CaptureComponent, area.Left, area.Top, area.Width(),
                                                                area.Height());
            });
        }
    }
    if (close) FinishPick();
}

void TWindowsObjectPickerForm::ItemCaptureObjectNowClick(TObject*) { QueueClickCapture(true, false); }

void TWindowsObjectPickerForm::ItemCaptureObjectwithAutoScrollNowClick(TObject*) { QueueClickCapture(true, true); }

void TWindowsObjectPickerForm::ItemCaptureTexttoClipboardClick(TObject*) {
    const AnsiString text = PickedWindowText();
    if (text.IsEmpty()) return;
    Clipboard()->SetAsText(text);
    FinishPick();
}

// ---- menu and preferences -----------------------------------------------------------------------

void TWindowsObjectPickerForm::PrepareMenu() {
    const AnsiString text = PickedWindowText();
    if (text.IsEmpty()) {
        ItemCaptureTexttoClipboard->SetCaption("Capture text to clipboard");
        ItemCaptureTexttoClipboard->SetEnabled(false);
        return;
    }
    const std::string s = text.str();
    const AnsiString shown = s.size() > 30 ? CutUtf8(text, 30) + ".." : text;
    ItemCaptureTexttoClipboard->SetCaption("Capture text to clipboard (" + shown + ")");
    ItemCaptureTexttoClipboard->SetEnabled(true);
}

void TWindowsObjectPickerForm::RunPreferences() {
    auto* dialog = CreateComponent<TMiniCapOptionsForm>(this);
    dialog->MemoAutoScrollExceptions->Lines()->SetText(AutoScrollExceptions);
    dialog->ColorBoxBorder->SetSelected(GetBorderColor());
    dialog->ColorBoxFont->SetSelected(GetFontColor());
    dialog->RadioGroupCaptionPos->SetItemIndex(CaptionPosition);
    AnsiString className;
    if (PickedWindow && !(HandleAllocated() && PickedWindow == Handle()))
        className = desktop::Desktop::Current().GetClassName(PickedWindow);
    dialog->LabelExtraInfo->SetCaption("Last WindowClass: " + className);
    if (dialog->ShowModal() == mrOk) {
        AutoScrollExceptions = dialog->MemoAutoScrollExceptions->Lines()->Text();
        SetBorderColor(dialog->ColorBoxBorder->Selected());
        SetFontColor(dialog->ColorBoxFont->Selected());
        SetCaptionPosition(dialog->RadioGroupCaptionPos->ItemIndex());
    }
    dialog->Free();
}
