#pragma once
// File copies and moves with the rules of the Windows calls the program was written
// against: a copy keeps the write time, a move never replaces an existing target.

#include "platform/core/AnsiString.h"

// Copies a regular file's bytes, permission bits and write time. With failIfExists an
// existing target is left alone (false); otherwise it is overwritten in place. A source
// and target that are the same file fail without touching it.
bool CopyFile(const AnsiString& from, const AnsiString& to, bool failIfExists);

// Renames or moves a file or folder; false when the target exists. A regular file also
// moves to another file system: copied, the copy and its folder flushed to disk, and only
// then the source removed.
bool MoveFile(const AnsiString& from, const AnsiString& to);
