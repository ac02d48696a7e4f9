#include "files/MoveRules.h"

#include "platform/core/SysUtils.h"

namespace moving {

namespace {

// Rows by the keys: none, Ctrl, Shift, Ctrl+Shift.
constexpr TMoveToAction kFavoriteItem[] = {
    {true, false, true, false},   // move the selection, or every file
    {true, true, false, false},   // copy the selection only
    {false, false, false, true},  // only switch to the folder
    {true, false, false, true},   // move the selection only, then switch
};
constexpr TMoveToAction kMoveToCustom[] = {
    {true, false, true, false},
    {true, true, true, false},
    {true, false, true, true},
    {true, false, true, true},
};

int Row(bool ctrl, bool shift) { return (ctrl ? 1 : 0) + (shift ? 2 : 0); }

}  // namespace

TMoveToAction FavoriteItemAction(bool ctrl, bool shift) { return kFavoriteItem[Row(ctrl, shift)]; }

TMoveToAction MoveToCustomAction(bool ctrl, bool shift) { return kMoveToCustom[Row(ctrl, shift)]; }

bool OldEnough(TDateTime now, TDateTime fileDate, int minAgeDays) { return now - fileDate >= double(minAgeDays); }

AnsiString ClashName(const AnsiString& folder, int n, const AnsiString& name) {
    return folder + "/copy " + IntToStr(n) + " of " + name;
}

AnsiString MoveStatusText(bool deleting, int done, int failed, const AnsiString& target) {
    AnsiString text = deleting ? "Deleted " + IntToStr(done) + " item(s)" : "Moved " + IntToStr(done) + " item(s) to " + target;
    if (failed > 0)
        return text + "; " + IntToStr(failed) + " item(s) could not be " + (deleting ? "deleted." : "moved.");
    return text + ".";
}

bool IsBrowserTemporaryFile(const AnsiString& path, const std::vector<AnsiString>& roots,
                            const std::vector<AnsiString>& markers) {
    const std::string& p = path.str();
    for (const AnsiString& root : roots) {
        std::string r = root.str();
        if (r.empty()) continue;
        if (r.back() != '/') r += '/';
        if (p.starts_with(r)) return true;
    }
    for (const AnsiString& marker : markers)
        if (!marker.IsEmpty() && p.find(marker.str()) != std::string::npos) return true;
    return false;
}

}  // namespace moving
