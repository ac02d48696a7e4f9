// Object files whose image is gone: swept from the screenshot folder at start-up, minimise,
// restore and exit.
#include "app/MainForm.h"
#include "editor/OrphanObjectFiles.h"

#include "util/Hxutils.h"
#include "util/Hxutils_mini.h"

void RemoveOrphanObjectFilesIn(AnsiString folder) {
    if (folder.IsEmpty()) return;
    if (folder[folder.Length()] == '/') folder.SetLength(folder.Length() - 1);
    const AnsiString prefix = folder + "/";
    for (const HxFindData& entry : HX_FindFiles((prefix + "*.objects").str())) {
        if (entry.IsFolder) continue;
        const AnsiString objectPath = prefix + entry.Name.c_str();
        // The matcher ignores case; only the exact suffix pairs a file with its image.
        if (objectPath.Pos(".objects") == 0) continue;
        const AnsiString imagePath = objectPath.SubString(1, objectPath.Length() - 8);
        if (!HX_FileExists(imagePath)) Hxb_DeleteFileOrRecycle(objectPath, true);
    }
}

void TMainForm::RemoveOrphanObjectFiles() { RemoveOrphanObjectFilesIn(GetScreenshotPath()); }
