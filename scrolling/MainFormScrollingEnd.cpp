// The end of the program while the scrolling capture wizard holds a built image: nobody is
// left to press "&Ok, save built image.", so the image is kept as a capture that waits in the
// post-capture dialog is kept.
#include "app/MainForm.h"

#include "platform/core/StrUtils.h"
#include "platform/core/SysUtils.h"
#include "scrolling/ScrollingCaptureForm.h"
#include "util/Hxutils.h"

namespace {

// folder/stem.png, or with "-2", "-3", ... when that is taken.
AnsiString FreePngName(const AnsiString& folder, const AnsiString& stem) {
    const AnsiString base = folder + "/" + stem;
    AnsiString path = base + ".png";
    for (int n = 2; HX_FileExists(path) || HX_FileExists(path + ".objects"); ++n)
        path = base + "-" + IntToStr(n) + ".png";
    return path;
}

}  // namespace

void TMainForm::KeepBuiltScrollingCapture() {
    TScrollingCaptureForm* wizard = ScrollingCaptureForm;
    if (!wizard || !wizard->HoldsBuiltImage()) return;
    AnsiString stem = CleanFilenameCharacters(BuildDefaultFilenameUnlessOverride("").Trim());
    if (stem.IsEmpty()) stem = "Scrolling capture";
    for (const AnsiString& folder : {GetScreenshotPath(), TempFolder}) {
        if (folder.IsEmpty() || !HX_ForceDirectories(folder.str())) continue;
        const AnsiString path = FreePngName(ExcludeTrailingPathDelimiter(folder), stem);
        // Kept in the program's own Temp folder, it is the user's alone.
        if (!wizard->SaveBuiltImage(path, folder == TempFolder)) continue;
        // The note's line: "kept", the path, what it is.
        EndNote.Add(AnsiString("kept\t") + path + "\tThe scrolling capture built in the \"Object and Scrolling Capture Tool\", not "
                    "saved yet");
        return;
    }
}
