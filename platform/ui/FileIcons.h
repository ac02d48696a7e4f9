#pragma once
// The desktop's icons of files: a folder's, a program's (a file with an execute bit), or
// the icon of the file type that the name's extension has in the MIME database, all from
// the icon theme (platform/ui/IconTheme.h). GUI thread only, with the application object
// made.

#include "platform/core/AnsiString.h"
#include "platform/ui/IconTheme.h"

#include <string>

enum TFileIconKind : uint8_t { fikDocument, fikFolder, fikProgram };

// The theme's names for the icon of a file of that name (only its extension counts for a
// document), with the standard picture as last resort.
struct TFileIconName {
    std::string Name, Fallback;
    TStandardPicture Standard = spFile;
};
TFileIconName FileIconName(const AnsiString& fileName, TFileIconKind kind);

// The kind of what path names on disk; false when it names nothing.
bool FileIconKindOf(const AnsiString& path, TFileIconKind& kind);

// The icon of the existing file or folder path drawn at size x size into image (pf32bit,
// alpha defined); false, image emptied, when path names nothing or no picture is known.
bool LoadFileIcon(const AnsiString& path, int size, TBitmap* image);
