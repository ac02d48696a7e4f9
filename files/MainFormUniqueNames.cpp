// Unique file names on the main form: the name edit, the default name, the screenshot
// folder and the options, handed to the try loop of UniqueFilename.cpp.
#include "app/MainForm.h"

#include "app/OptionsForm.h"
#include "files/UniqueFilename.h"
#include "platform/ui/Edit.h"
#include "util/Hxutils.h"

AnsiString TMainForm::BuildUniqueFilename(AnsiString folder, const AnsiString& openFile, bool versionOnClash,
                                          bool uniquify, AnsiString& chosenName, const AnsiString& versionTag,
                                          bool alwaysVersion, const AnsiString& source, AnsiString baseName,
                                          AnsiString extension) {
    if (baseName.IsEmpty()) baseName = NameEdit->Text();
    if (extension.IsEmpty()) extension = GetDefaultImageExtension(AnsiString());
    if (baseName.IsEmpty()) {
        baseName = BuildDefaultFilename(AnsiString());
        SetNameEditText(baseName);
    }
    if (folder.IsEmpty()) folder = GetScreenshotPath();

    filenames::TUniqueNameRequest request;
    request.Folder = folder;
    request.OpenFile = openFile;
    request.VersionOnClash = versionOnClash;
    request.Uniquify = uniquify;
    request.VersionTag = versionTag;
    request.AlwaysVersion = alwaysVersion;
    request.Source = source;
    request.BaseName = baseName;
    request.Extension = extension;
    request.SafeCharacters = OptionsForm->SafeCharacterString->Text();
    return filenames::BuildUniqueName(request, [](const AnsiString& path) { return HX_FileExists(path); }, chosenName);
}

AnsiString TMainForm::CleanFilenameCharacters(const AnsiString& name) {
    return filenames::CleanFilenameCharacters(name, OptionsForm->SafeCharacterString->Text());
}

int TMainForm::ClearNumberingFields(AnsiString& text) { return filenames::ClearNumberingFields(text); }
