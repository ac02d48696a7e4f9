// Small path services of the browser that other parts of the program call.
#include "app/MainForm.h"

#include "util/Hxutils.h"

// Untrusted, a network path is no folder: "//server/x" must not stand for "/server/x".
bool TMainForm::FolderExistsOrUnc(const AnsiString& path, bool trustUnc) {
    if (path.IsEmpty()) return false;
    if (trustUnc && HX_IsUncPath(path.c_str())) return true;
    return HX_FolderExists(path.str());
}

// Selected once the browser lists the file.
void TMainForm::RequestFileHighlight_Select(const AnsiString& file, bool force) {
    RequestFileHighlight(file, force, false, false);
}
