// Capture through an outside program: the DirectX add-on (modes 10 and 12), which grabs a
// window the screen cannot show and writes it to a temporary PNG file. Only that file
// counts; the program's exit code and messages are not looked at.
#include "app/MainForm.h"
#include "capturectl/CaptureModes.h"
#include "capturectl/NewImageRun.h"
#include "output/TQorAppRunner.h"
#include "platform/core/StrUtils.h"
#include "platform/core/SysUtils.h"
#include "platform/graphics/Bitmap.h"
#include "platform/imaging/ImageEnIO.h"
#include "platform/system/CommandLine.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Session.h"
#include "util/Hxutils.h"
#include "util/Hxutils_mini.h"
#include "vector/ievect.h"

#include <memory>
#include <vector>

namespace {

constexpr const char* kDirectXAddon = "PvDxAddon/PvDxCap";
constexpr const char* kDirectXArguments = "-outfile \"%TEMPFILE%\" -dxv 0 -chwnd \"%HWND%\"";
constexpr const char* kDirectXLabel = "Capture using directx technique";
constexpr const char* kTempFileTemplate = "%TEMPDIR%/directxcap_tmp.png";
constexpr int kAddonShowCommand = 1;  // SW_SHOWNORMAL
constexpr uint8_t kFailureBalloonSeconds = 5;
constexpr int kAddonPollMs = 100;

// The add-on's picture as a new 24-bit bitmap; null when it cannot be read.
TBitmap* LoadCapturedPicture(TImageEnVect* view, const AnsiString& file) {
    std::unique_ptr<TBitmap> bitmap;
    view->Clear();
    try {
        if (view->IO()->LoadFromFile(file) && !view->IEBitmap()->IsEmpty()) {
            bitmap = std::make_unique<TBitmap>();
            view->IEBitmap()->CopyToTBitmap(bitmap.get());
            bitmap->SetPixelFormat(pf24bit);
        }
    } catch (...) {
        // What was made stands: a bitmap that could not be filled is still the capture's.
    }
    view->Clear();
    return bitmap.release();
}

}  // namespace

TBitmap* TMainForm::CaptureWithDirectXAddon(HWND window) {
    const AnsiString addon = ProgramFolder + kDirectXAddon;
    TBitmap* bitmap = nullptr;
    if (HX_FileExists(addon)) {
        bitmap = CaptureWithExternalProgram(addon, kDirectXArguments, window, kDirectXLabel);
    } else {
        MessageBeep(0);
        ShowMessageGuarded("The DirectX Capture Addon was not found (" + addon + ").\r\n\r\n" +
                           "This add-on is not installed by default.\r\n"
                           "Install a capture program there that accepts -outfile <file> -dxv 0 -chwnd <window> "
                           "and writes a PNG file (see the README).");
    }
    RestorePostCaptureNormalness();
    return bitmap;
}

TBitmap* TMainForm::CaptureWithExternalProgram(const AnsiString& program, const AnsiString& argumentTemplate,
                                               HWND window, const AnsiString& label) {
    const AnsiString tempFile = ExpandFilenameTemplate(kTempFileTemplate, false);
    const AnsiString programPath = ExpandFilenameTemplate(program, false);

    // Split before the values go in, so a path with blanks or quotes stays one argument.
    std::vector<AnsiString> arguments = SplitCommandLineArgs(argumentTemplate);
    for (AnsiString& argument : arguments) {
        ReplaceTemplateField(argument, "%TEMPFILE%", tempFile, false);
        ReplaceTemplateField(argument, "%HWND%", IntToStr(unsigned(window)), false);
        argument = ExpandFilenameTemplate(argument, false);
    }

    // A picture left from an earlier run must not pass for this one's.
    if (HX_FileExists(tempFile)) Hxb_DeleteFileOrRecycle(tempFile, false);

    // The wait serves no hand-over to this thread: the runner must have no handlers.
    TQorAppRunner* runner = QorAppRunnerPostCapComLine;
    runner->SetAppName(programPath);
    runner->SetComlineArgs(JoinCommandLineArgs(arguments));
    runner->SetCurrentDir(ExtractFilePath(programPath));
    runner->SetRedirectStdio(false);
    runner->SetWindowShowState(TQorAppRunner::ShowCmdToWindowState(kAddonShowCommand));
    runner->Execute(nullptr, true);
    // No time limit (the add-on may wait for its own window to come up), but an end by a
    // signal does not wait for it: the runner lets it go as the program ends.
    while (runner->roIsRunning())
        if (!SleepUnlessEnding(kAddonPollMs)) return nullptr;

    TBitmap* bitmap = nullptr;
    if (HX_FileExists(tempFile)) {
        bitmap = LoadCapturedPicture(ivec, tempFile);
        if (bitmap) {
            SetLastCaptureMode(capmode::external);
            ProcessNewImage(bitmap, newimage::kExternalApp, false, -1, -1);
        }
    }
    if (!bitmap) {
        MessageBeep(0);
        ShowTrayBalloon(label + ": Failed", "Failed to capture image.", kFailureBalloonSeconds, false);
        SetStatusText(label + ": Failed to capture image.", 0);
    }
    return bitmap;
}
