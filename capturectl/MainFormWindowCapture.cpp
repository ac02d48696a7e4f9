// Window captures: which foreground window is worth capturing, the window grab with the
// transparency options, and whether those options apply at all.
#include "app/MainForm.h"
#include "app/OptionsForm.h"
#include "capture/ZIDCapture.h"
#include "capturectl/CaptureSteps.h"
#include "capturectl/QuickCaptureForm.h"
#include "platform/desktop/Desktop.h"
#include "platform/ui/AcCheckGroupBox.h"
#include "platform/ui/AcNumberEdit.h"
#include "platform/ui/CheckBox.h"
#include "util/Hxutils_win.h"
#include "util/ui/Hxutils_mini_ui.h"

// On current systems the transparency options apply only when the user insists.
bool TMainForm::AeroOptionsEnabled() {
    return !HX_OSIsWin10OrLater() || OptionsForm->CheckBoxEnableAeroOptionsWin810->Checked();
}

// Our own windows are never the target; a window that is gone or has no area neither.
bool TMainForm::IsUsableCaptureTarget(HWND window) {
    if (!window || window == Handle()) return false;
    if (QuickCaptureForm && QuickCaptureForm->HandleAllocated() && window == QuickCaptureForm->Handle()) return false;
    desktop::IDesktop& desk = desktop::Desktop::Current();
    if (!desk.IsWindow(window)) return false;
    TRect client;
    if (!desk.GetClientRect(window, client)) return false;
    return client.Width() > 0 && client.Height() > 0;
}

TBitmap* TMainForm::DoDeluxeWindowCapture(HWND window, AnsiString* text) {
    bool transparency = AeroOptionsEnabled() && OptionsForm->acCheckGroupBoxTryAeroGlassCapture->Checked();
    if (transparency && OptionsForm->CheckBoxDontAeroTransparentCaptureOnFullScreen->Checked() &&
        Hxb_IsWindowFullScreen(false, window))
        transparency = false;
    const int margin = transparency ? int(OptionsForm->acNumberEditAeroBorderMargin->Value()) : 0;
    const int flashDelay = OptionsForm->acNumberEditAeroFlashDelay->Value();
    ZIDScreenCapture->SetDisableAeroMarginForNonTops(OptionsForm->CheckBoxRestrictNonTopWindowMargins->Checked());
    AnsiString title;
    TBitmap* bitmap = CaptureSteps().CaptureObjectByHWNDDeluxe(*ZIDScreenCapture, window, text != nullptr, title,
                                                               false, transparency, false, margin, false, flashDelay);
    if (text) *text = title;
    return bitmap;
}

bool TMainForm::HasParentWindow(HWND window) { return desktop::Desktop::Current().GetParent(window) != 0; }
