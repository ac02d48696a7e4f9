// The new-image pipeline's entry and its first stage: the run state, acceptance (empty and
// solid-colour images), the capture sound and the placing of the image in the editor. The
// automatic steps follow in MainFormNewImageSteps.cpp, the save and hand-on in
// MainFormNewImageHandOn.cpp.
#include "capturectl/NewImageRun.h"

#include "app/OptionsForm.h"
#include "capture/ZIDCapture.h"
#include "capturectl/CaptureModes.h"
#include "capturectl/CaptureRoad.h"
#include "capturectl/CaptureSound.h"
#include "capturectl/WinPickerForm.h"
#include "platform/desktop/Desktop.h"
#include "platform/graphics/Bitmap.h"
#include "platform/imaging/ImageEnIO.h"
#include "platform/imaging/ImageEnProc.h"
#include "platform/imaging/ImageEnView.h"
#include "platform/system/WavPlayer.h"
#include "platform/ui/AcNumberEdit.h"
#include "platform/ui/BMSpinEdit.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Edit.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/TBXItem.h"
#include "scrolling/ScrollingCaptureForm.h"
#include "util/ui/RtColorPicker.h"
#include "vector/TImageEnVideoView.h"

#include <cstring>
#include <filesystem>
#include <vector>

namespace {

// The remembered sound setting: what was last loaded into the player. It starts empty, so
// the built-in sound plays until the setting changes.
AnsiString& LoadedSoundSetting() {
    static AnsiString setting;
    return setting;
}

constexpr const char* kSolidStart =
    "ERROR: No content was found in the captured image (it was all one solid color).\r\n\r\n";
constexpr const char* kSolidActiveWindow =
    "This can happen sometimes during active window capture if transparency capture mode is too aggressive "
    "(see Window Capture Options tabs).\r\nIt can also happen if you have installed a security application that "
    "is blocking Pictavo from functioning.\r\n\r\n";
constexpr const char* kSolidOther =
    "This can happen if you have installed a security application that is blocking Pictavo from "
    "functioning.\r\n\r\n";
constexpr const char* kSolidEnding =
    "To solve this problem, you may need to add Pictavo to the list of trusted/allowed programs in your security "
    "application.\r\n\r\n"
    "For more help, see the help file (Help menu) or ask on the support forum (\"Visit forum to discuss "
    "program\" in the Help menu)."
    "\r\n\r\nIf you were intentionally capturing a blank image, disable this check on the Miscelaneous Tweaks tab "
    "of options.";

}  // namespace

bool newimage::FileExists(const AnsiString& path) {
    std::error_code ignored;
    return !path.IsEmpty() && std::filesystem::is_regular_file(path.str(), ignored);
}

bool newimage::IsComponentSource(const AnsiString& source) {
    for (const char* plain : {kScanner, kObjectPicker, kDirectX, kExternalApp, kWebcam})
        if (source == plain) return false;
    return true;
}

bool newimage::AllRowsEqual(const TBitmap& bitmap) {
    if (bitmap.Empty()) return false;
    const size_t rowBytes = size_t(bitmap.Width()) * size_t(TBitmap::BitsPerPixel(bitmap.PixelFormat())) / 8;
    const std::vector<uint8_t> first(bitmap.ScanLine(0), bitmap.ScanLine(0) + rowBytes);
    for (int y = 0; y < bitmap.Height(); ++y)
        if (std::memcmp(bitmap.ScanLine(y), first.data(), rowBytes) != 0) return false;
    return true;
}

void TMainForm::ZIDScreenCaptureCapture(TObject* Sender) {
    (void)Sender;
    ProcessNewImage(ZIDScreenCapture->Bitmap(), newimage::kComponent, StayHiddenAfterCapture, -1, -1);
}

bool TMainForm::IsCaptureHelperFormVisible() {
    return (WinPickerForm && WinPickerForm->Visible()) || (ScrollingCaptureForm && ScrollingCaptureForm->Visible());
}

bool TMainForm::CheckSolidColorCapture(TBitmap* bitmap) {
    if (!bitmap || !newimage::AllRowsEqual(*bitmap)) return false;
    MessageBeep(0);
    const AnsiString text = AnsiString(kSolidStart) +
                            (LastCaptureMode == capmode::activewindow ? kSolidActiveWindow : kSolidOther) + kSolidEnding;
    MessageBoxGuarded(text, "Error Capturing Image", MB_ICONERROR);
    return true;
}

void TMainForm::PlayCaptureSound() {
    if (!OptionsForm->CaptureSoundCheckBox->Checked()) return;
    if (!acWavPlayer) {
        acWavPlayer = new TacWavPlayer(this);
        acWavPlayer->SetName("acWavPlayer");
        acWavPlayer->SetData(BuiltInCaptureSound());
    }
    const AnsiString setting = OptionsForm->EditCustomCaptureSoundFile->Text();
    AnsiString& loaded = LoadedSoundSetting();
    if (setting != loaded) {
        loaded = setting;
        if (setting.IsEmpty()) {
            acWavPlayer->LoadFromFile(ProgramFolder + "Sounds/CAMERA.WAV");
        } else if (newimage::FileExists(setting)) {
            acWavPlayer->LoadFromFile(setting);
        } else if (newimage::FileExists(ProgramFolder + "Sounds/" + setting)) {
            acWavPlayer->LoadFromFile(ProgramFolder + "Sounds/" + setting);
        } else {
            MessageBeep(0);
            loaded = "XXX";
            return;
        }
    }
    acWavPlayer->Play();
}

void TMainForm::ProcessNewImage(TBitmap* bitmap, const AnsiString& source, bool stayHidden, int dpiX, int dpiY) {
    // Its boxes and the post-capture dialog wait in loops of their own; sources that deliver
    // outside the capture entry (the pickers, the webcam) are a capture until it ends.
    CaptureRoadScope road(CaptureRoadDepth);
    TOptionsForm* o = OptionsForm;
    TNewImageRun run;
    run.Bitmap = bitmap;
    run.Source = source;

    // Steps 1 to 6: the run state.
    run.saveimage = !o->CheckBoxDontAutoSave->Checked();
    run.stayhidden = stayHidden;
    run.hforeewin = desktop::Desktop::Current().GetForegroundWindow();
    NewCaptureDiscarded = false;
    if (dpiX == -1 || dpiY == -1) dpiX = dpiY = int(o->BMSpinEditDefaultDPI->Value());
    run.DpiX = dpiX;
    run.DpiY = dpiY;
    const int afterCapture = o->OnCaptureRadio->ItemIndex();
    run.showindex = afterCapture;
    if (ItemAutoTimer && ItemAutoTimer->Checked()) {
        run.showindex = 1;
        run.stayhidden = true;
    }
    if (run.stayhidden) run.showindex = 1;
    run.fromscanner = source == newimage::kScanner;
    run.fromcomponent = newimage::IsComponentSource(source);
    LeaveObjectMode();
    TBXItemSelectNormalClick(this);
    run.restoreapp = !run.stayhidden && !(run.showindex != 0 && (MainHiddenAtCaptureStart ||
                                                                 (afterCapture == 1 && o->CheckBoxHideOurselves->Checked())));

    // Step 7: acceptance.
    if (!bitmap || (bitmap->Height() <= 1 && bitmap->Width() <= 1)) {
        run.rejected = true;
    } else if (bitmap->Empty()) {
        run.rejected = true;
        MessageBeep(0);
    } else if (o->CheckBoxCheckForAllWhiteBlack->Checked() && run.fromcomponent && CheckSolidColorCapture(bitmap)) {
        run.rejected = true;
    }
    if (run.rejected) {
        run.saveimage = false;
        if (!IsCaptureHelperFormVisible()) CaptureFinishesOneWayOrAnother(run.restoreapp);
        if (IsMainWindowHidden() && run.restoreapp) RestoreMainWindow(run.restoreapp);
        return;
    }

    // Step 8.
    PlayCaptureSound();

    // Steps 9 and 10: the view's resolution, then the open image is finished first.
    SetViewDpi(ImageEnWin, run.DpiX, run.DpiY);
    if (!SaveOpenImageBeforeCapture(source, "The new capture was dropped, so that this image is not lost.")) {
        CaptureFinishesOneWayOrAnother(run.restoreapp);
        return;
    }

    // Step 11: an empty editor.
    ResetImageInfoParams(ImageEnWin);
    LeaveObjectMode();
    RemovePaintLayersAndObjects();
    ResetAlphaMask();

    // Steps 12 and 13: the new pixels, 24 bits for a component capture.
    ImageEnWin->IO()->Params.SamplesPerPixel = o->ComboBoxBitDepth->ItemIndex() == 0 ? 3 : 1;
    if (run.fromcomponent && ZIDScreenCapture->Bitmap()) SetCaptureBitmap24Bit();
    ImageEnWin->IEBitmap()->CopyFromTBitmap(bitmap);
    ImageEnWin->Update();
    ImageEnWin->Proc()->ClearAllUndo();
    ResolutionText = AnsiString(std::to_string(bitmap->Width()) + "x" + std::to_string(bitmap->Height()));
    FileSizeText = "unknown";
    ImageEnWin->DeSelect();

    // Step 14: the scanner bed's colour from the bottom-right pixel; no active region yet.
    if (run.fromscanner && o->CheckBoxGrabBedColorFromCorner->Checked()) {
        const uint32_t rgb = bitmap->PixelRGB(bitmap->Width() - 1, bitmap->Height() - 1);
        o->ColorPickComboScanBed->SetActiveColor(TColor(RGB(uint8_t(rgb >> 16), uint8_t(rgb >> 8), uint8_t(rgb))));
    }
    ZeroActiveRegion();

    if (!NewImageAutomaticSteps(run)) return;
    NewImageSaveAndHandOn(run);
}
