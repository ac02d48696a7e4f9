#pragma once
// Splits a command text into the program file it names and its arguments, and that file into
// folder, name and extension. Names with blanks need no quotes: trailing blank-separated
// words move into the arguments until the rest names an existing file (a file that is not a
// folder; a relative one is looked up from the working folder). When no prefix names a file,
// the whole text is the file and the arguments are empty.
//
// The folder is everything before the last separator ("/" or "\"), but a file right below the
// root lies in "/"; a file without a separator has an empty folder. The extension follows the
// last dot of the name, without the dot; name and extension are trimmed.

#include "platform/core/AnsiString.h"

void SplitCommandLineExecutable(const AnsiString& text, AnsiString& folder, AnsiString& name,
                                AnsiString& extension, AnsiString& arguments);

// The last step alone, without looking at the disk.
void SplitExecutablePath(const AnsiString& path, AnsiString& folder, AnsiString& name,
                         AnsiString& extension);
