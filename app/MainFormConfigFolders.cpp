// Where the program's own files live: the program folder, the configuration folder with
// its settings and tools files and its fixed sub-folders, and the file names the settings
// stores use. Nothing here stops start-up: a folder that cannot be made is skipped, a missing
// file leaves the form's defaults, and folders others may change are only said.
#include "app/MainForm.h"

#include "output/INIMenuStorage.h"
#include "storage/rsIniData.h"
#include "util/Hxutils.h"
#include "util/Hxutils_mini.h"
#include "util/ui/Hxutils_vtucheck.h"

#include <cstdio>

#include <unistd.h>

void TMainForm::SetupConfigFolders() { SetupConfigFoldersFor(HX_GetExeDir().c_str()); }

void TMainForm::SetupConfigFoldersFor(const AnsiString& programFolder) {
    // A folder that cannot be entered leaves the current one: files are found by full paths.
    const bool entered = ::chdir(programFolder.c_str()) == 0;
    (void)entered;
    ProgramFolder = programFolder;
    AnsiString rest = ProgramFolder;
    Hxb_PopFirstToken(rest, ProgramDrive, "/", true);

    std::string config;
    HX_GetConfigDirectory(ProgramFolder.str(), config, true, "Pictavo", "Vantrell/Pictavo", PortableMode);
    ConfigFolder = config.c_str();

    HX_EnsureConfigFileCopied(ProgramFolder.str(), "Pictavo.ini", config, true);
    HX_EnsureConfigFileCopied(ProgramFolder.str(), "PictavoTools.ini", config, true);

    HX_EnsureConfigSubfolder("Screenshots", config, "");
    TempFolder = ConfigFolder + "Temp";
    HX_EnsureConfigSubfolder("Temp", config, "");
    HX_EnsureConfigSubfolder("MyClipart", config, "");
    HX_EnsureConfigSubfolder("MyFrames", config, "");
    // The frame browser applies only files below a "frames" folder, and masks below a "masks" one.
    HX_EnsureConfigSubfolder("MyFrames/frames", config, "");
    HX_EnsureConfigSubfolder("MyFrames/masks", config, "");
    HX_EnsureConfigSubfolder("MyClipart/Watermarks", config, "");
    ObjectPresetsFolder = ConfigFolder + "ObjectPresets";
    HX_EnsureConfigSubfolder("ObjectPresets", config, "");

    SetSettingsFileNames();

    // Tells the separate updater where this installation lives; a portable copy is found
    // where it is.
    if (!PortableMode) HX_WriteUpdaterRedirectFile("Pictavo", ProgramFolder.str());
}

void TMainForm::SetSettingsFileNames() {
    ToolsINIMenuStorage->SetFileName(ConfigFolder + "PictavoTools.ini");
    rsIniData1->SetFileDir(fdCustom);
    rsIniData1->SetFileName(ConfigFolder + "Pictavo.ini");
}

void TMainForm::SetSettingsFileNamesTo(const AnsiString& path) {
    ToolsINIMenuStorage->SetFileName(path + "tools.ini");
    rsIniData1->SetFileDir(fdCustom);
    rsIniData1->SetFileName(path);
}

void TMainForm::ReportConfigFoldersOpenToOthers() {
    AnsiString folders;
    for (const AnsiString& folder : {ConfigFolder, TempFolder}) {
        const std::string why = HX_WhyFolderOpenToOthers(folder.str());
        if (why.empty()) continue;
        std::fprintf(stderr, "Pictavo: others than you may change %s (%s)\n", folder.c_str(), why.c_str());
        folders += "\n    " + folder + " (" + AnsiString(why) + ")";
    }
    if (folders.IsEmpty()) return;
    ShowMessageGuarded("Others than you may change Pictavo's configuration folder:" + folders +
                       "\n\nThey could change Pictavo's settings and put files there for Pictavo to act on.\n"
                       "Pictavo takes as its own only the files there that are yours and that nobody else\n"
                       "can change, and names the others without touching them.\n\n"
                       "Make these folders yours, writable by you alone (chown, chmod go-w).");
}
