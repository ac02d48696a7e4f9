#pragma once
// The clip-art and frame browsers' lists: a combo box of the folders below a set of roots,
// and a thumbnail grid of the image files in one folder. Roots and folders end with "/".

#include "platform/core/AnsiString.h"
#include "util/HxConfigManager.h"

#include <cstdint>
#include <initializer_list>

class TComboBox;
class TImageEnMView;
class TMainForm;

// Whether a file is shown in the grids: its lower-case extension, dot included, occurs in
// the list of the formats read for clip-art (a substring test, so ".tif" and ".jp" pass, and
// so does a name without extension).
bool IsClipartImageFile(const AnsiString& path);

// The combo box lists each non-empty root and every folder below them, sorted by path; the
// collector keeps them as entries, in the combo's order. Index 0 is selected. Both answer what
// to tell the user when a folder was not read in full (too large, or a link out of it left
// alone; empty when it was read). Each walk stops after timeLimitMs.
AnsiString ClipartLoadDirectories(HxConfigManager<ConfigEntry>& collector, TComboBox* combo,
                                  std::initializer_list<AnsiString> roots, int timeLimitMs);
// The grid shows the clip-art image files of the folder (not its sub-folders), none selected.
AnsiString ClipartLoadFiles(HxConfigManager<ConfigEntry>& collector, TImageEnMView* grid, const AnsiString& folder,
                            int timeLimitMs);

// A page's walks share one budget of pageMs: the folder list may take most of it, and the
// grid's walk after it takes what is left, at least a quarter.
class TClipartPageWalk {
public:
    explicit TClipartPageWalk(int pageMs);
    int FoldersMs() const { return pageMs_ * 3 / 4; }
    int FilesMs() const;

private:
    int pageMs_;
    uint64_t start_;
};
// Shows a text of the two above in the status bar, and again once the command that walked has
// ended; nothing for an empty one.
void ClipartTellTooLarge(TMainForm* form, const AnsiString& text);
