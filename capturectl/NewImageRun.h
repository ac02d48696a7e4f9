#pragma once
// The state one run of the new-image pipeline (TMainForm::ProcessNewImage) carries from its
// acceptance through the automatic steps to the save and hand-on. Local to the run: a run
// nested in the post-capture dialog's wait has its own.

#include "app/MainForm.h"

#include <functional>

struct TMainForm::TNewImageRun {
    TBitmap* Bitmap = nullptr;  // borrowed
    AnsiString Source;
    int DpiX = -1, DpiY = -1;
    bool saveimage = false;   // saved at the save step
    bool restoreapp = false;  // the main window comes back at the end
    bool stayhidden = false;  // the main window is not brought back
    int showindex = 0;        // 0 show the main form, 1 stay minimised, 2 the post-capture dialog
    bool fromcomponent = false, fromscanner = false;
    HWND hforeewin = 0;  // gets the focus back at the end
    bool rejected = false;
    bool shapeapplied = false, wholewindow = false;
    AnsiString popcomment, popfilename;
    bool popcopypath = false, popcopyfile = false, popthumbnail = false, popupload = false, popcopiedimage = false;
};

namespace newimage {

// The capture sources that are not the capture component.
inline constexpr const char* kObjectPicker = "ObjectPicker";
inline constexpr const char* kExternalApp = "ExternalApp";
inline constexpr const char* kScanner = "Scanner";
inline constexpr const char* kWebcam = "Webcam";
inline constexpr const char* kDirectX = "DirectX";
inline constexpr const char* kComponent = "ZIDScreenCapture";

// Whether a file (not a folder) is there; a relative name is looked for in the current folder.
bool FileExists(const AnsiString& path);

// Every other name counts as a capture of the component.
bool IsComponentSource(const AnsiString& source);

// Whether every row of the bitmap equals its first, byte for byte over its pixels; an empty
// bitmap is not. One row copy, each row read once, stops at the first that differs.
bool AllRowsEqual(const TBitmap& bitmap);

// The caption text of the automatic caption: the typed comment, or with the caption template
// wanted the template itself (when it brings the comment in through "%filememo%") or the
// comment and the expanded template on a line of its own. expand turns a template into text.
AnsiString ComposeCaptionText(const AnsiString& comment, bool templateWanted, const AnsiString& captionTemplate,
                              const std::function<AnsiString(const AnsiString&)>& expand);

// The title of the saved-file balloon.
AnsiString SavedBalloonTitle(bool timerEngaged, int count, int stopAfter);

// What the clipboard gets after a capture (step 35).
enum class TClipboardAction { None, FileObjects, Path, Image };
TClipboardAction PostCaptureClipboardAction(bool saveimage, int option, bool popcopypath, bool popcopyfile,
                                            bool popthumbnail, int thumbnailCopy, bool popcopiedimage,
                                            bool discarded);

}  // namespace newimage
