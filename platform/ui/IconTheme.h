#pragma once
// Pictures from the freedesktop icon theme, by icon name ("document-save", "zoom-in").
// The desktop's own theme answers when the desktop sets one; a session without a desktop
// (no theme, or only "hicolor") looks in the fallback theme kFallbackIconTheme, which the
// install script puts in the system's icon folder, and so does a desktop theme that lacks
// a name. A name no theme knows is looked for among the program's own pictures, the
// resources ":/pictavo/icons/<name>.svg". Last comes the style's standard picture.
//
// The environment variable PICTAVO_ICON_THEME names a theme to use instead of the
// desktop's; "none" turns the look-up off, so every picture is missing (a start without
// pictures, which the start-up benchmark compares with).
//
// Drawn pictures are kept between starts in $XDG_CACHE_HOME/pictavo/icons (one file per
// theme and size, platform/ui/IconCache.h), written once the event loop runs.
//
// Pictures come as pf32bit bitmaps of size x size pixels whose fourth byte is the alpha
// (AlphaFormat afDefined). GUI thread only, with the application object made.

#include <cstdint>

class TBitmap;
class TImageList;

inline constexpr const char* kFallbackIconTheme = "breeze";

// The style's own pictures, the last resort of a look-up.
enum TStandardPicture : uint8_t {
    spNone,
    spSave,
    spOpen,
    spDirectory,
    spNewFolder,
    spFile,
    spTrash,
    spDiscard,
    spHelp,
    spInformation,
    spWarning,
    spCritical,
    spQuestion,
    spClose,
    spApply,
    spCancel,
    spReset,
    spReload,
    spComputer,
    spDesktop,
    spArrowUp,
    spArrowDown,
    spArrowLeft,
    spArrowRight,
    spMediaPlay,
    spMediaStop,
    spDetailedView,
    spListView,
};

// A picture as a table names it: its icon name, a second name for themes that lack the
// first (both may be null), and the standard picture.
struct TThemePicture {
    const char* Name = nullptr;
    const char* Fallback = nullptr;
    TStandardPicture Standard = spNone;
};

// The picture drawn at size x size into image; false, with image emptied, when neither
// name nor the standard picture gives one (or the look-up is off).
bool LoadThemePicture(const TThemePicture& picture, int size, TBitmap* image);
// Adds the picture at the list's size; its index, -1 (nothing added) when it is missing.
int AddThemePicture(TImageList* list, const TThemePicture& picture);
// Lets go of the pictures read from the cache files (those still to be written stay): the
// start looks up most of them at once, later look-ups are few and read the file again.
void ForgetThemePictures();
// The theme the look-up uses first; empty when it is off.
const char* CurrentIconTheme();
