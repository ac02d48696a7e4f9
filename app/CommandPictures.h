#pragma once
// The pictures of the commands: one row for every entry of the command map (app/CommandMap.h)
// and for the entries the run-time sections make, naming its icon in the freedesktop theme
// (platform/ui/IconTheme.h), a second name for themes without the first, and the style's
// standard picture as the last resort. A row without any of them is a decision: that entry
// shows no picture (the menu bar's own menus, the preset sizes, the sort orders, ...).
//
// An entry finds its row by its key: the name of its click handler, else its component
// name, else the submenu it shows, else its caption. Entries with the same key (several
// entries of one command) share the picture. TMainForm::FillCommandPictures draws each
// distinct picture once into TBImageList_Toolbar and ImageList_Menus, so the same command
// has the same index in both lists; the index follows from the table's order.

#include "platform/ui/IconTheme.h"

#include <span>
#include <string>

struct TCommandRow;

struct TCommandPicture {
    const char* Key;
    TThemePicture Picture;
};

// The rows in the table's order.
std::span<const TCommandPicture> CommandPictures();
// The key by which a command-map row finds its picture.
std::string CommandPictureKey(const TCommandRow& row);
// The row of that key; null when the table has none.
const TCommandPicture* FindCommandPicture(const std::string& key);
// True when the row names a picture at all.
bool HasPicture(const TThemePicture& picture);

// The select tool's picture while there are objects to select; no entry has it at start.
inline constexpr const char* kPictureSelectWithObjects = "TBItem_CursorObject:objects";
