// Nice names of captured programs.
#include "files/WindowDetails.h"

namespace filenames {

void ComposeWindowDetails(TWindowDetails& d, const TVersionTexts& v) {
    if (!d.Filename.IsEmpty() && d.Filename != "Desktop" && v.Present) {
        d.Description = v.Description;
        d.FileVersion = v.FileVersion;
        d.InternalName = v.InternalName;
        d.Company = v.Company;
        d.ProductName = v.ProductName;
        d.VersionString = v.VersionString;
        d.NiceName = d.ProductName;
        if (!d.Description.IsEmpty() && d.Description != d.ProductName) {
            if (!d.NiceName.IsEmpty()) d.NiceName += " ";
            d.NiceName += "(" + d.Description + ")";
        }
        if (!d.ExeName.IsEmpty() && d.ExeName != d.ProductName && d.Filename != d.ProductName) {
            if (!d.NiceName.IsEmpty()) d.NiceName += " ";
            d.NiceName += "[" + d.Filename + "]";
        }
        if (d.Description.IsEmpty()) d.Description = d.Filename;
        if (d.ProductName.IsEmpty()) d.ProductName = d.Filename;
        if (d.InternalName.IsEmpty()) d.InternalName = d.Filename;
        return;
    }
    d.Description = d.InternalName = d.ProductName = d.NiceName = d.Filename;
    d.FileVersion = d.Company = d.VersionString = AnsiString();
}

AnsiString ImageExtensionOfFormatIndex(int index) {
    static const char* const kExtensions[] = {"jpg", "png", "gif", "tif", "bmp"};
    return index >= 0 && index < 5 ? kExtensions[index] : "jpg";
}

}  // namespace filenames
