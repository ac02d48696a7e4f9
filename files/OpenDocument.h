#pragma once
// The rules of the open document and its small file commands, apart from the main window.

#include "platform/core/AnsiString.h"

#include <cstdint>
#include <vector>

namespace document {

// The browser's file mask, which is also the list of loadable extensions.
AnsiString BrowserFileMask(bool pdfFiles, bool videoFiles);
// "*" and the path's extension (with its dot, as given) anywhere in the mask.
bool IsExtensionInMask(const AnsiString& mask, const AnsiString& path);
// Shift alone bypasses the recycle bin.
bool UseRecycleBin(bool shift, bool ctrl, bool alt);
AnsiString RecycleBinPhrase(bool recycle, int count);
// A blank image for a view of this client size: 160 and 64 pixels less, at least 32.
void BlankImageSize(int viewWidth, int viewHeight, int& width, int& height);

enum class TVanishedFileAction { Nothing, Follow, Blank };
struct TVanishedFileState {
    bool Forced = false;
    bool Modified = false;
    bool Loading = false;
    AnsiString CurrentFile;
    bool CurrentFileExists = false;
    AnsiString LastCreatedFile;  // the folder watch's latest created loadable file
    bool LastCreatedExists = false;
    int64_t LastCreatedTime = 0;  // whole seconds since 1970
    int64_t Now = 0;
};
// Whether a vanished open file is followed to the name the watcher just saw, or blanked.
TVanishedFileAction VanishedFileAction(const TVanishedFileState& s);

// The quoted selection: the existing selected files joined by separator; the open file
// when none exists or nothing is selected.
AnsiString QuotedSelection(const AnsiString& currentFile, const std::vector<AnsiString>& existingSelected,
                           const AnsiString& separator);
// The balloon text after copying file objects.
AnsiString FileObjectsCopiedText(int count, const AnsiString& paths, const AnsiString& currentFile);

}  // namespace document
