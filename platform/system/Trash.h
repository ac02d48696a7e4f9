#pragma once
// The freedesktop trash in the user's data folder ($XDG_DATA_HOME/Trash): the entry moves
// to files/ under a free name, and info/<name>.trashinfo records where it came from and
// when, so file managers can restore it.

#include "platform/core/AnsiString.h"

// The trash folder ("<data home>/Trash").
AnsiString GetTrashFolder();

// Moves a file, link or folder into the trash. False (nothing moved, the reason in error)
// when the entry does not exist or cannot be moved there; a regular file on another file
// system is copied in and then removed.
bool MoveToTrash(const AnsiString& path, AnsiString* error = nullptr);
