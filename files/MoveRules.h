#pragma once
// The rules of moving, archiving and dropping screenshots, apart from the main window: what
// a Move-to click does with the keys held, the archive's age test, the status line, the
// names of a clash, and which dropped files a web browser may take away at once.

#include "platform/core/AnsiString.h"
#include "platform/core/Clock.h"

#include <vector>

namespace moving {

// What a click in the Move-to menu does: move or copy the selection (or, when nothing is
// selected and allWhenNoneSelected, every file), then perhaps make the folder the screenshot
// folder.
struct TMoveToAction {
    bool Transfer;  // move or copy at all
    bool Copy;
    bool AllWhenNoneSelected;
    bool SwitchAfter;
};
// A favourite folder's entry and "Move to.." after its folder dialog, by the keys held.
TMoveToAction FavoriteItemAction(bool ctrl, bool shift);
TMoveToAction MoveToCustomAction(bool ctrl, bool shift);

// The archive's test, in days with their fraction: old enough at exactly minAgeDays.
bool OldEnough(TDateTime now, TDateTime fileDate, int minAgeDays);

// The name a clash takes in folder: "copy n of <name>".
AnsiString ClashName(const AnsiString& folder, int n, const AnsiString& name);

// The status line after a move, copy or delete; with failures it tells how many.
AnsiString MoveStatusText(bool deleting, int done, int failed, const AnsiString& target);

// A file a web browser handed to a drop lies below one of the roots or has one of the
// markers in its path; the browser may delete it right after the drop.
bool IsBrowserTemporaryFile(const AnsiString& path, const std::vector<AnsiString>& roots,
                            const std::vector<AnsiString>& markers);

}  // namespace moving
