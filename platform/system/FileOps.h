#pragma once
// File copies and moves with the rules of the Windows calls the program was written
// against: a copy keeps the file's times, a move never replaces an existing target.

#include "platform/core/AnsiString.h"

// Copies a regular file's bytes, permission bits, access and write times. With
// failIfExists an existing target is left alone (false); otherwise it is overwritten in
// place. A source and target that are the same file fail without touching it. On failure
// error (when given) says why.
bool CopyFile(const AnsiString& from, const AnsiString& to, bool failIfExists, AnsiString* error = nullptr);

// The same from a file already open for reading (from its start), so a file whose name went
// meanwhile can still be copied; fd stays open.
bool CopyOpenFile(int fd, const AnsiString& to, bool failIfExists, AnsiString* error = nullptr);

// Renames or moves a file or folder; false (the reason in error) when the target exists.
// A regular file also moves to another file system: copied with its times and
// permissions, the copy and its folder flushed to disk, and only then the source removed.
// A folder moves there as a tree (CopyFolderTree, flushed), and its source is removed only
// once every entry arrived; otherwise the partial copy goes and the source stays whole.
bool MoveFile(const AnsiString& from, const AnsiString& to, AnsiString* error = nullptr);

// Copies a folder with everything in it to to, which must not exist yet: files as CopyFile
// does with failIfExists, folders with their permissions and times, symbolic links as links
// (never followed). Other special files fail. Stops at the first failure; what was copied
// stays.
bool CopyFolderTree(const AnsiString& from, const AnsiString& to, AnsiString* error = nullptr);

// Removes a file, link or folder with everything in it, for good (not into the trash).
// False when it did not exist or something could not be removed.
bool DeletePermanently(const AnsiString& path, AnsiString* error = nullptr);
