// The favourite folders of the Move-to and Go-to menus, one a line of MemoFavoriteFolders.
#include "app/MainForm.h"

#include "app/OptionsForm.h"
#include "platform/ui/Memo.h"
#include "util/Hxutils.h"
#include "util/Hxutils_mini.h"

// Only absolute local folders are kept: relative lines are the user's own, resolved against
// the screenshot folder, and network paths are never added on their own.
void TMainForm::AddFavoriteFolder(const AnsiString& folder, int position) {
    const std::string& f = folder.str();
    if (f.empty() || f[0] != '/' || HX_IsUncPath(f.c_str())) return;
    if (FindFavoriteFolder(folder) != -1) return;
    TStrings* lines = OptionsForm->MemoFavoriteFolders->Lines();
    const AnsiString line = Hxb_TrimSlashes(folder);
    if (position == -1) lines->Add(line);
    else lines->Insert(0, line);
    if (Initialized) FillMoveToMenu();
}

// Tidies the list on the way: empty lines go, every line is kept slash-trimmed.
int TMainForm::FindFavoriteFolder(const AnsiString& folder) {
    const AnsiString wanted = Hxb_TrimSlashes(folder);
    TStrings* lines = OptionsForm->MemoFavoriteFolders->Lines();
    for (int i = 0; i < lines->Count();) {
        const AnsiString line = lines->Strings(i);
        if (line.IsEmpty()) {
            lines->Delete(i);
            continue;
        }
        const AnsiString trimmed = Hxb_TrimSlashes(line);
        if (trimmed != line) lines->SetString(i, trimmed);
        if (trimmed == wanted) return i;
        ++i;
    }
    return -1;
}
