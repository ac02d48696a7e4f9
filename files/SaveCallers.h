#pragma once
// The requests that each caller of the save sequence (TMainForm::ConditionallySaveCurrentFile)
// passes, one row of flags per caller. Callers pass their row by name:
//     if (!ConditionallySaveCurrentFile(savecallers::LoadAnotherFile)) return;
// The source name and an explicit target name travel beside the row.

#include <array>

struct TSaveCallerRow {
    const char* Caller;
    bool CountPendingSave;  // PendingSave alone counts as something to save
    bool ExplicitSave;      // the user asked: no question, no forced version name
    bool PlainImage;        // written without objects and paint; never a rename
    bool ForceNewName;      // a version name even when the target is the open file
    bool KeepOldFile;       // the old file stays; its date is not carried over
    bool AdoptSavedFile;    // the written file becomes the open one
};

namespace savecallers {

// clang-format off
// A capture, or the new image of the pipeline, replacing the open one.
inline constexpr TSaveCallerRow BeforeCapture{"before a capture", true, false, false, false, false, true};
// The pipeline's automatic save of a new capture, after marking it modified.
inline constexpr TSaveCallerRow AutosaveNewCapture{"autosave of a new capture", true, true, false, false, true, true};
inline constexpr TSaveCallerRow SaveChangesNow{"save changes now", true, true, false, false, false, true};
inline constexpr TSaveCallerRow SaveNewVersion{"save as new version", true, true, false, true, true, true};
// Paste as new file and create new blank: the open image first, then the new one.
inline constexpr TSaveCallerRow PasteAsNewFileFirst{"paste as new file, open image", false, false, false, false, true, true};
inline constexpr TSaveCallerRow BlankNewFileFirst{"new blank file, open image", false, false, false, false, false, true};
inline constexpr TSaveCallerRow NewFileAfterPasteOrBlank{"paste or blank, the new image", true, true, false, true, true, true};
inline constexpr TSaveCallerRow LoadAnotherFile{"loading another file", true, false, false, false, false, true};
inline constexpr TSaveCallerRow ReloadOpenFile{"reloading the open file", false, false, false, false, false, true};
inline constexpr TSaveCallerRow SaveChangesOnExit{"exit", true, false, false, false, false, false};
inline constexpr TSaveCallerRow SaveChangesIfModified{"save if modified", false, false, false, false, false, false};
inline constexpr TSaveCallerRow ExternalImageEditor{"outside graphics editor", true, true, true, false, false, true};
// With an explicit target name.
inline constexpr TSaveCallerRow VideoFrame{"frame taken from a video", true, true, false, false, true, false};
inline constexpr TSaveCallerRow WebcamVideoCapture{"webcam video capture", true, true, false, false, true, true};
inline constexpr TSaveCallerRow MultiPageExport{"multi-page export", false, false, false, false, true, true};
// Outside tools, upload, the default viewer, an e-mail attachment.
inline constexpr TSaveCallerRow HandOn{"hand the file on", true, true, false, false, false, true};
// Sending e-mail, copying the path, file objects to the clipboard.
inline constexpr TSaveCallerRow SendOrCopyFile{"send or copy the file", false, false, false, false, false, true};
// Closing the file, minimising, Enter in NameEdit, browser keys, scanner, thumbnail.
inline constexpr TSaveCallerRow FinishOpenFile{"finish the open file", true, false, false, false, false, true};
inline constexpr TSaveCallerRow OpenCaptureExternally{"open a new capture outside", true, true, false, false, false, false};

inline constexpr std::array kRows{
    BeforeCapture, AutosaveNewCapture, SaveChangesNow, SaveNewVersion, PasteAsNewFileFirst, BlankNewFileFirst,
    NewFileAfterPasteOrBlank, LoadAnotherFile, ReloadOpenFile, SaveChangesOnExit, SaveChangesIfModified,
    ExternalImageEditor, VideoFrame, WebcamVideoCapture, MultiPageExport, HandOn, SendOrCopyFile, FinishOpenFile,
    OpenCaptureExternally};
// clang-format on

}  // namespace savecallers
