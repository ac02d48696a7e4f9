#pragma once
// Unique file names: cleaning, fall-back names, length limits, the numbering fields
// ("$uniquenum0$", "%num%", "%_num%", "%bnum%") and version names ("name_ver001").

#include "platform/core/AnsiString.h"

#include <functional>

namespace filenames {

struct TUniqueNameRequest {
    AnsiString Folder;            // the target folder; a trailing "/" is added
    AnsiString OpenFile;          // the file open in the editor, or empty
    bool VersionOnClash = false;  // the open file itself becomes a version name
    bool Uniquify = false;        // an existing other file makes the next number be tried
    AnsiString VersionTag;        // empty: "ver"
    bool AlwaysVersion = false;   // with VersionOnClash: a version name from the first try
    AnsiString Source;            // "Scanner", "Webcam" or empty
    AnsiString BaseName;          // already built from the template when it was empty
    AnsiString Extension;         // without dot
    AnsiString SafeCharacters = "_";  // what replaces a character a file name cannot hold
};

// Replaces the characters a file name cannot hold (portable names) and trims.
AnsiString CleanFilenameCharacters(const AnsiString& name, const AnsiString& safeCharacters);
// Removes the first "%num%", "%_num%" and "%bnum%"; answers how many went.
int ClearNumberingFields(AnsiString& text);
// Folder (with "/") and the chosen name without extension; chosen gets the name alone.
// Empty, with chosen empty, when every number from 1 to 999 is taken by another file.
AnsiString BuildUniqueName(TUniqueNameRequest request, const std::function<bool(const AnsiString&)>& fileExists,
                           AnsiString& chosen);

}  // namespace filenames
