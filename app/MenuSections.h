#pragma once
// Menu sections filled at run time: the entries between two marker items of a submenu,
// replaced by one entry per line of a text.

#include "platform/core/Events.h"
#include "platform/core/Strings.h"

#include <string>
#include <vector>

class TComponent;
class TMenuItem;

// Removes the entries strictly between first and last and answers where new entries go.
// With neither marker (or an empty parent) every entry goes and the answer is 0; a missing
// first marker stands for the first entry, a missing last one for the last entry, and these
// stay. A marker given but not found removes nothing and answers 0.
int ClearMenuSection(TMenuItem* parent, TMenuItem* first, TMenuItem* last);

// The entries' lines of a text: split at "\n", a trailing "\r" dropped, empty lines and
// those starting with "/" skipped.
std::vector<std::string> MenuSectionLines(const AnsiString& text);

// Clears the section, then inserts one entry per line of text (lines split at "\n", a
// trailing "\r" dropped; empty lines and those starting with "/" skipped): caption prefix +
// line, Tag -1, the image index and the click handler given (disabled without one). The
// entries are toolbar-menu items unless makeItem makes them (a popup menu's plain items);
// they have no owner: the menu holds and frees them.
using TMenuItemMaker = TMenuItem* (*)(TComponent* owner);
void FillMenuSectionFromLines(TMenuItem* parent, TMenuItem* first, TMenuItem* last, const AnsiString& text,
                              const AnsiString& prefix, const TNotifyEvent& onClick, int imageIndex,
                              TMenuItemMaker makeItem = nullptr);
