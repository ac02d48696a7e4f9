// Capture triggers: the global hotkeys, the capture choice list that the Print Screen
// combinations, the tray's single click and the quick-capture bar share, and the capture
// menus' captions that show the keys.
#include "app/MainForm.h"

#include "app/CommandMap.h"
#include "app/OptionsForm.h"
#include "capturectl/CaptureModes.h"
#include "capturectl/PostCapture2Form.h"
#include "capturectl/QuickCaptureForm.h"
#include "platform/core/StrUtils.h"
#include "platform/desktop/Desktop.h"
#include "platform/desktop/VirtualKeys.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/HotKey.h"
#include "platform/ui/HotKeyManager.h"
#include "platform/ui/TBCustomItem.h"
#include "scrolling/ScrollingCaptureForm.h"

namespace {

struct TChoice {
    int Mode;
    const char* ModeName;
    const char* TrayItem;  // MenuItemForChoiceIndex's entry; null for none
};

// The capture choice list, by index.
constexpr TChoice kChoices[] = {
    {capmode::workspace, "workspace", "GrabscreenshotofentireWorkspace"},
    {capmode::screen, "screen", "GrabscreenshotofcurrentScreen"},
    {capmode::activewindow, "activewindow", "GrabscreenshotofActiveWindow"},
    {capmode::region, "region", "GrabscreenshotofselectedRegion"},
    {capmode::object, "object", "GrabscreenshotofWindowsObject"},
    {capmode::fixedregion, "fixedregion", "GrabscreenshotofFixedSizeRegion"},
    {capmode::unknown, "", nullptr},  // "Not Assigned"
    {capmode::repeatregion, "repeatregion", "GrabscreenshotofLastRegionM2"},
    {capmode::scanner, "scanner", "ScanImageMenuItem"},
    {capmode::directx, "directx", "GrabscreenshotDirectXM2"},
    {capmode::webcam, "webcam", "GrabscreenshotWebcam"},
};
constexpr int kChoiceCount = int(std::size(kChoices));

// The Print Screen combinations in registration order, with their menu suffix.
struct TPrintScreenKey {
    TComboBox* TOptionsForm::*Combo;
    uint32_t Modifiers;
    const char* Suffix;
};
constexpr TPrintScreenKey kPrintScreenKeys[] = {
    {&TOptionsForm::HotkeyCombo_PrtScr, 0, " (PrtScr)"},
    {&TOptionsForm::HotkeyCombo_ShiftPrtScr, desktop::MOD_SHIFT, " (Shift+PrtScr)"},
    {&TOptionsForm::HotkeyCombo_AltPrtScr, desktop::MOD_ALT, " (Alt+PrtScr)"},
    {&TOptionsForm::HotkeyCombo_CtrlPrtScr, desktop::MOD_CONTROL, " (Ctrl+PrtScr)"},
    {&TOptionsForm::HotkeyCombo_CtrlAltPrtScr, desktop::MOD_CONTROL | desktop::MOD_ALT, " (Ctrl+Alt+PrtScr)"},
    {&TOptionsForm::HotkeyCombo_CtrlShiftPrtScr, desktop::MOD_CONTROL | desktop::MOD_SHIFT, " (Ctrl+Shift+PrtScr)"},
};
// The captions list the Print Screen suffixes in an order of their own.
constexpr int kPrintScreenCaptionOrder[] = {0, 1, 2, 3, 5, 4};

enum TDedicatedAction { daCapture, daToggleVisibility, daScanner };

// The dedicated hotkeys in registration order.
struct TDedicatedKey {
    THotKey* TOptionsForm::*Control;
    TDedicatedAction Action;
    int Mode;
    const char* ModeName;
};
constexpr TDedicatedKey kDedicatedKeys[] = {
    {&TOptionsForm::HotKey_CapScreen, daCapture, capmode::screen, "screen"},
    {&TOptionsForm::HotKey_CapRegion, daCapture, capmode::region, "region"},
    {&TOptionsForm::HotKey_CapActive, daCapture, capmode::activewindow, "activewindow"},
    {&TOptionsForm::HotKey_CapWorkspace, daCapture, capmode::workspace, "workspace"},
    {&TOptionsForm::HotKey_CapObject, daCapture, capmode::object, "object"},
    {&TOptionsForm::HotKey_CapFixedRegion, daCapture, capmode::fixedregion, "fixedregion"},
    {&TOptionsForm::HotKey_CapRepeatRegion, daCapture, capmode::repeatregion, "repeatregion"},
    {&TOptionsForm::HotKeyToggleVisibility, daToggleVisibility, capmode::unknown, ""},
    {&TOptionsForm::HotKeyAcquireScanner, daScanner, capmode::unknown, ""},
    {&TOptionsForm::HotKeyDirectX, daCapture, capmode::directx, "directx"},
    {&TOptionsForm::HotKeyWebcam, daCapture, capmode::webcam, "webcam"},
};
enum {
    dkScreen, dkRegion, dkActive, dkWorkspace, dkObject, dkFixedRegion, dkRepeatRegion, dkVisibility, dkScanner,
    dkDirectX, dkWebcam
};
// A press is matched against the dedicated hotkeys with the object before the workspace.
constexpr int kDedicatedPressOrder[] = {dkScreen,       dkRegion,     dkActive,  dkObject,    dkWorkspace, dkFixedRegion,
                                        dkRepeatRegion, dkVisibility, dkScanner, dkDirectX,   dkWebcam};

// The tray entries' fixed captions and the dedicated hotkey whose text they show.
struct TTrayCaption {
    const char* Item;
    const char* Caption;
    int Key;
};
constexpr TTrayCaption kTrayCaptions[] = {
    {"GrabscreenshotofentireWorkspace", "Grab entire &Workspace", dkWorkspace},
    {"GrabscreenshotofcurrentScreen", "Grab current &Screen", dkScreen},
    {"GrabscreenshotofActiveWindow", "Grab &Active window", dkActive},
    {"GrabscreenshotofselectedRegion", "Grab selected &Region", dkRegion},
    {"GrabscreenshotofFixedSizeRegion", "Grab &Fixed size region", dkFixedRegion},
    {"GrabscreenshotofLastRegionM2", "Grab &Repeat last size+pos", dkRepeatRegion},
    {"GrabscreenshotofWindowsObject", "Grab windows &Object or scrolling window", dkObject},
    {"ScanImageMenuItem", "Acquire image from scanner", dkScanner},
    {"GrabscreenshotDirectXM2", "Grab screenshot of full screen Direct&X", dkDirectX},
    {"GrabscreenshotWebcam", "Grab screenshot from Webcam", dkWebcam},
};

// Entries that copy a tray entry's caption: the Capture menu's, and the quick-capture bar's
// buttons, which take it as their hint without "&".
struct TCaptionCopy {
    const char* Item;
    const char* From;
};
constexpr TCaptionCopy kCaptureMenuCaptions[] = {
    {"GrabscreenshotofentireWorkspaceM", "GrabscreenshotofentireWorkspace"},
    {"GrabscreenshotofcurrentScreenM", "GrabscreenshotofcurrentScreen"},
    {"GrabscreenshotofActiveWindowM", "GrabscreenshotofActiveWindow"},
    {"GrabscreenshotofselectedRegionM", "GrabscreenshotofselectedRegion"},
    {"GrabscreenshotofFixedSizeRegionM", "GrabscreenshotofFixedSizeRegion"},
    {"GrabscreenshotRepeatM", "GrabscreenshotofLastRegionM2"},
    {"GrabscreenshotofWindowsObjectM", "GrabscreenshotofWindowsObject"},
    {"GrabscreenshotDirectXM", "GrabscreenshotDirectXM2"},
    {"GrabscreenshotWebcamM", "GrabscreenshotWebcam"},
    {"TBItemDoScan", "ScanImageMenuItem"},
};
constexpr TCaptionCopy kMiniButtonHints[] = {
    {"TBXItem_Mini_Workspace", "GrabscreenshotofentireWorkspace"},
    {"TBXItem_Mini_Screen", "GrabscreenshotofcurrentScreen"},
    {"TBXItem_Mini_Active", "GrabscreenshotofActiveWindow"},
    {"TBXItem_Mini_Region", "GrabscreenshotofselectedRegion"},
    {"TBXItem_Mini_FixedSize", "GrabscreenshotofFixedSizeRegion"},
    {"TBXItem_Mini_Repeat", "GrabscreenshotofLastRegionM2"},
    {"TBXItem_Mini_Object", "GrabscreenshotofWindowsObject"},
    {"TBXItem_Mini_Scanner", "ScanImageMenuItem"},
    {"TBXItem_Mini_Webcam", "GrabscreenshotWebcam"},
    {"TBXItem_Mini_DirectX", "GrabscreenshotDirectXM2"},
};

TTBCustomItem* ItemOf(TComponent* owner, const char* name) {
    return owner ? dynamic_cast<TTBCustomItem*>(owner->FindComponent(name)) : nullptr;
}

}  // namespace

int TMainForm::CaptureModeFromChoiceIndex(int index) {
    if (index < 0 || index >= kChoiceCount) return capmode::unknown;
    CaptureModeName = kChoices[index].ModeName;
    return kChoices[index].Mode;
}

void TMainForm::CaptureByChoiceIndex(int index) { ScreenShot(CaptureModeFromChoiceIndex(index)); }

void TMainForm::CaptureByChoiceCombo(TComboBox* combo) { CaptureByChoiceIndex(combo->ItemIndex()); }

TTBCustomItem* TMainForm::MenuItemForChoiceIndex(int index) {
    if (index < 0 || index >= kChoiceCount || !kChoices[index].TrayItem) return nullptr;
    return ItemOf(this, kChoices[index].TrayItem);
}

void TMainForm::HotKeyManagerHotKeyPressed(TObject* /*Sender*/, std::uint16_t HotKey, std::uint16_t Index) {
    if (Index == 0 || HotKey == 0) return;
    if (ScrollingCaptureForm && ScrollingCaptureForm->IsManualCaptureRunning()) {
        ScrollingCaptureForm->ManualCaptureStep();
        return;
    }
    int mode = capmode::unknown;
    bool matched = false;
    for (int i = 0; i < int(std::size(kPrintScreenKeys)) && !matched; ++i)
        if (PrintScreenHotKeyIndex[i] == Index) {
            mode = CaptureModeFromChoiceIndex((OptionsForm->*kPrintScreenKeys[i].Combo)->ItemIndex());
            matched = true;
        }
    for (int i = 0; i < int(std::size(kDedicatedPressOrder)) && !matched; ++i) {
        const int key = kDedicatedPressOrder[i];
        if (DedicatedHotKeyIndex[key] != Index) continue;
        matched = true;
        switch (kDedicatedKeys[key].Action) {
        case daToggleVisibility:
            // A box of a capture under way waits over the main window: hidden with it, it
            // would wait where nobody sees it.
            if (IsCaptureUnderWay()) MessageBeep(0);
            else ToggleMainWindowVisibility();
            return;
        case daScanner:
            AcquireFromScanner(false);
            return;
        case daCapture:
            mode = kDedicatedKeys[key].Mode;
            CaptureModeName = kDedicatedKeys[key].ModeName;
            break;
        }
    }
    if (mode == capmode::scanner) {
        AcquireFromScanner(false);
    } else if (mode != capmode::unknown) {
        ScreenShot(mode);
    }
}

void TMainForm::RegisterHotkeys() {
    HotKeyManager->ClearHotKeys();
    if (const TTBCustomItem* disableAll = ItemOf(this, "ItemDisableAllHotkeys"); disableAll && disableAll->Checked())
        return;
    for (int i = 0; i < int(std::size(kPrintScreenKeys)); ++i) {
        PrintScreenHotKeyIndex[i] = -1;
        // Also leaves the choice's mode name in CaptureModeName, as every choice lookup does.
        if (CaptureModeFromChoiceIndex((OptionsForm->*kPrintScreenKeys[i].Combo)->ItemIndex()) == capmode::unknown)
            continue;  // "Not Assigned": the key stays with other programs
        const TShortCut hotKey = THotKeyManager::GetHotKey(kPrintScreenKeys[i].Modifiers, desktop::VK_SNAPSHOT);
        if (hotKey != 0) PrintScreenHotKeyIndex[i] = HotKeyManager->AddHotKey(hotKey);
    }
    for (int i = 0; i < int(std::size(kDedicatedKeys)); ++i) {
        DedicatedHotKeyIndex[i] = -1;
        const TShortCut hotKey = (OptionsForm->*kDedicatedKeys[i].Control)->HotKey();
        if (hotKey != 0) DedicatedHotKeyIndex[i] = HotKeyManager->AddHotKey(hotKey);
    }
    UpdateCaptureMenuCaptions();
}

void TMainForm::UnregisterHotkeys() { HotKeyManager->ClearHotKeys(); }

bool TMainForm::HasRegisteredHotkeys() { return HotKeyManager->HotKeyCount() > 0; }

void TMainForm::UpdateCaptureMenuCaptions() {
    for (const TTrayCaption& tray : kTrayCaptions) {
        const TShortCut hotKey = (OptionsForm->*kDedicatedKeys[tray.Key].Control)->HotKey();
        AnsiString caption = tray.Caption;
        if (hotKey != 0) caption += " (" + THotKeyManager::HotKeyToText(hotKey, true) + ")";
        if (TTBCustomItem* item = ItemOf(this, tray.Item)) item->SetCaption(caption);
    }
    for (int i : kPrintScreenCaptionOrder)
        if (TTBCustomItem* item = MenuItemForChoiceIndex((OptionsForm->*kPrintScreenKeys[i].Combo)->ItemIndex()))
            item->SetCaption(item->Caption() + kPrintScreenKeys[i].Suffix);
    for (const TCaptionCopy& copy : kCaptureMenuCaptions) {
        TTBCustomItem* item = ItemOf(this, copy.Item);
        TTBCustomItem* from = ItemOf(this, copy.From);
        if (item && from) item->SetCaption(from->Caption());
    }
    // The bar's buttons exist once the bar is built.
    for (const TCaptionCopy& copy : kMiniButtonHints) {
        TTBCustomItem* item = ItemOf(QuickCaptureForm, copy.Item);
        TTBCustomItem* from = ItemOf(this, copy.From);
        if (item && from) item->SetHint(StringReplace(from->Caption(), "&", "", TReplaceFlags(rfReplaceAll)));
    }
    const bool monitors = HasMultipleMonitors();
    if (TTBCustomItem* item = ItemOf(QuickCaptureForm, "TBXItem_Mini_Workspace")) item->SetVisible(monitors);
    if (TTBCustomItem* item = ItemOf(this, "GrabscreenshotofentireWorkspace")) item->SetVisible(monitors);
    if (TTBCustomItem* item = ItemOf(this, "GrabscreenshotDirectXM2")) item->SetVisible(false);
}

void TMainForm::ItemDisableAllHotkeysClick(TObject* /*Sender*/) {
    if (!InitializeStarted) return;
    TTBCustomItem* item = ItemOf(this, "ItemDisableAllHotkeys");
    if (item && item->Checked())
        UnregisterHotkeys();
    else
        RegisterHotkeys();
}

void TMainForm::PostCapZuploadClick(TObject* Sender) {
    if (PostCapture2Form && PostCapture2Form->Visible()) {
        PostCapture2Form->CloseAndReturn("zupload");
        return;
    }
    // The upload command belongs to the program commands; it runs when they have it.
    if (const TClosure<void(TObject*)> upload = CommandClickHandler(this, "ItemUploadlastimagewithZUploaderClick"))
        upload(Sender);
}
