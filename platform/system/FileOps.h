#pragma once
// File copies and moves with the rules of the Windows calls the program was written
// against: a copy keeps the file's times, a move never replaces an existing target.

#include "platform/core/AnsiString.h"

// Copies a regular file's bytes, permission bits, access and write times. With
// failIfExists an existing target is left alone (false); otherwise it is overwritten in
// place. A source and target that are the same file fail without touching it. On failure
// error (when given) says why.
bool CopyFile(const AnsiString& from, const AnsiString& to, bool failIfExists, AnsiString* error = nullptr);

// Renames or moves a file or folder; false (the reason in error) when the target exists.
// A regular file also moves to another file system: copied with its times and
// permissions, the copy and its folder flushed to disk, and only then the source removed.
bool MoveFile(const AnsiString& from, const AnsiString& to, AnsiString* error = nullptr);
