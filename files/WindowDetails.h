#pragma once
// The readable details of a captured program: version texts and the nice name.

#include "files/FileNameTemplate.h"

namespace filenames {

// The version texts of a program file; Present is false when it has none (ELF programs).
struct TVersionTexts {
    bool Present = false;
    AnsiString Description, FileVersion, InternalName, Company, ProductName, VersionString;
};

// Fills the version fields and the nice name of d from its Filename and ExeName: the
// product name, "(description)" when that says more, "[file name]" when it differs.
void ComposeWindowDetails(TWindowDetails& d, const TVersionTexts& version);
// The extension of an image-format list index: 0 jpg, 1 png, 2 gif, 3 tif, 4 bmp, else jpg.
AnsiString ImageExtensionOfFormatIndex(int index);

}  // namespace filenames
