// Small path services of the browser that other parts of the program call.
#include "app/MainForm.h"

#include <sys/stat.h>

bool TMainForm::FolderExistsOrUnc(const AnsiString& path, bool trustUnc) {
    if (path.IsEmpty()) return false;
    if (trustUnc && path.str().rfind("//", 0) == 0) return true;
    struct stat st{};
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Selected once the browser lists the file.
void TMainForm::RequestFileHighlight_Select(const AnsiString& file, bool force) {
    RequestFileHighlight(file, force, false, false);
}
