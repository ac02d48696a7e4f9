// The user's own clip-art folder: saving the image into it and opening it.
#include "app/MainForm.h"

#include "app/SplitCommandLine.h"
#include "util/Hxutils.h"

namespace {

AnsiString UserClipartFolder(const TMainForm& f) { return f.ConfigFolder + "MyClipart/"; }

}  // namespace

void TMainForm::SaveImageAsClipart() {
    const AnsiString folder = UserClipartFolder(*this);
    HX_ForceDirectories(folder.str());
    AnsiString openFolder, name, extension, arguments;
    SplitCommandLineExecutable(GetCurrentOrNewFileName(), openFolder, name, extension, arguments);
    if (extension.IsEmpty()) extension = GetDefaultImageExtension("");
    AnsiString chosen;
    const AnsiString stem = BuildUniqueFilename(folder, CurrentFile, false, true, chosen, "", false, "", "", extension);
    // An empty stem means every number is taken: nothing is written.
    if (!stem.IsEmpty()) {
        const AnsiString path = stem + "." + extension;
        if (SaveImageToFile(path, false, false, true, true, false)) SetStatusText("Saved clipart file: " + path + ".", 0);
    }
    ButtonRescanClipartDirsClick(nullptr);
}

void TMainForm::ExploreClipartFolder() { ExploreFolder(UserClipartFolder(*this)); }
