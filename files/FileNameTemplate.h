#pragma once
// The file-name template language: fields between percent signs, "$dt:" date items and the
// "%numinc%" counter, expanded from a snapshot of the main window's state, so the rules can
// be run without a window.

#include "platform/core/AnsiString.h"
#include "platform/core/Clock.h"
#include "platform/core/SysUtils.h"

#include <cstdint>
#include <ctime>

namespace filenames {

// What the captured window was (the "%windowtitle%" to "%browserurl%" fields).
struct TWindowDetails {
    AnsiString Title, ExePath, ExeName, Filename, Description, FileVersion, InternalName, Company, ProductName,
        VersionString, NiceName, BrowserUrl;
};

struct TTemplateState {
    TDateTime Now = 0;  // the one clock reading of an expansion
    const TFormatSettings* Formats = nullptr;  // null: the process's FormatSettings
    AnsiString CustomDateFormat;
    AnsiString Resolution, FileSizeText, CaptureModeName, ScrapeText, QuickField, FileMemo;
    TWindowDetails Window;
    AnsiString ProgramFolder, ConfigFolder;  // ending in "/"
    AnsiString OpenFile;                     // empty when none
    AnsiString ScreenshotFolder;             // "%folder%" when no file is open
    int32_t AutoCaptureCount = 0;
    uint32_t AutoIncNum = 1;  // "%numinc%"; raised when the field was replaced
    // For a folder setting: "/" and "\" in a value of another program become
    // FolderLevelSafeText, and a value of dots only becomes that text, so that each value
    // names one folder level at most.
    bool OutsideValuesAsFolderLevel = false;
    AnsiString FolderLevelSafeText;
};

// Replaces field by value from the start, continuing after each inserted value unless
// firstOnly; answers the number of replacements.
int ReplaceTemplateField(AnsiString& text, const AnsiString& field, const AnsiString& value, bool firstOnly);
// strftime in the C locale of a local or UTC time, cut to 253 bytes at a character boundary.
AnsiString StrftimeLocal(TDateTime local, const AnsiString& format);
AnsiString StrftimeUtc(int64_t secondsSince1970, const AnsiString& format);
// The "$dt:" items; answers their count.
int ExpandDateItems(AnsiString& text, TDateTime local);
// "%numinc%" once, as "%05d" of state.AutoIncNum, which then rises by one; answers 0 or 1.
int ExpandAutoIncrementNumber(AnsiString& text, TTemplateState& state);
// The whole expansion: "$dt:" items, the field table, "%numinc%", then the path
// placeholders. Values that come from other programs (the captured window's texts, the
// scraped text and the memo) are inserted literally: no later field or placeholder pass
// looks inside them.
AnsiString ExpandTemplate(const AnsiString& text, bool firstOnly, TTemplateState& state);

// The unexpanded new file name from the quick field, the template option and an override.
AnsiString ComposeDefaultFilename(const AnsiString& quickField, const AnsiString& templateOption,
                                  const AnsiString& overrideName);
// "999b", "976k", "0.95mb".
AnsiString FormatFileSizeText(int64_t bytes);

}  // namespace filenames
