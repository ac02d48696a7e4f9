#pragma once
// The clip-art and frame browsers' lists: a combo box of the folders below a set of roots,
// and a thumbnail grid of the image files in one folder. Roots and folders end with "/".

#include "platform/core/AnsiString.h"
#include "util/HxConfigManager.h"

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
// to tell the user when a folder was too large to be read in full (empty when it was read).
AnsiString ClipartLoadDirectories(HxConfigManager<ConfigEntry>& collector, TComboBox* combo,
                            std::initializer_list<AnsiString> roots);
// The grid shows the clip-art image files of the folder (not its sub-folders), none selected.
AnsiString ClipartLoadFiles(HxConfigManager<ConfigEntry>& collector, TImageEnMView* grid, const AnsiString& folder);
// Shows a text of the two above in the status bar; nothing for an empty one.
void ClipartTellTooLarge(TMainForm* form, const AnsiString& text);
