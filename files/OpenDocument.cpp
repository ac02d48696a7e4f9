// Rules of the open document: the file mask, the recycle-bin rule and phrases, the blank
// image, following a vanished file, the quoted selection and the clipboard balloon.
#include "files/OpenDocument.h"

#include "platform/core/StrUtils.h"

#include <algorithm>

namespace document {

AnsiString BrowserFileMask(bool pdfFiles, bool videoFiles) {
    // Every format Save Copy As writes (PDF with its option), so that no written file hides
    // from the list and its commands.
    AnsiString mask = "*.jpg;*.jpeg;*.jpe;*.gif;*.png;*.tif;*.tiff;*.pcx;*.dcx;*.bmp;*.emf;*.wbmp;*.pxm;*.ppm;*.pgm;"
                      "*.pbm;*.tga;*.jp2;*.j2k;*.jpc;*.j2c";
    if (pdfFiles) mask += ";*.pdf;*.ps";
    if (videoFiles) mask += ";*.avi;*.mpg;*.mpeg;*.wmv;*.asf;*.mp4;*.mov;*.dv;*.webm";
    return mask;
}

bool IsExtensionInMask(const AnsiString& mask, const AnsiString& path) {
    return mask.Pos("*" + ExtractFileExt(path)) != 0;
}

bool UseRecycleBin(bool shift, bool ctrl, bool alt) { return !(shift && !ctrl && !alt); }

AnsiString RecycleBinPhrase(bool recycle, int count) {
    if (!recycle) return " (BYPASSING the recycle bin)";
    return count == 1 ? " (and place it in the recycle bin)" : " (and place them in the recycle bin)";
}

void BlankImageSize(int viewWidth, int viewHeight, int& width, int& height) {
    width = std::max(32, viewWidth - 160);
    height = std::max(32, viewHeight - 64);
}

TVanishedFileAction VanishedFileAction(const TVanishedFileState& s) {
    if (!s.Forced && (s.Modified || s.CurrentFile.IsEmpty() || s.CurrentFileExists || s.Loading))
        return TVanishedFileAction::Nothing;
    if (!s.LastCreatedFile.IsEmpty() && s.Now - s.LastCreatedTime < 3 && s.LastCreatedExists)
        return TVanishedFileAction::Follow;
    return TVanishedFileAction::Blank;
}

AnsiString QuotedSelection(const AnsiString& currentFile, const std::vector<AnsiString>& existingSelected,
                           const AnsiString& separator) {
    if (existingSelected.empty()) return "\"" + currentFile + "\"";
    AnsiString text;
    for (const AnsiString& file : existingSelected) {
        if (!text.IsEmpty()) text += separator;
        text += "\"" + file + "\"";
    }
    return text;
}

AnsiString FileObjectsCopiedText(int count, const AnsiString& paths, const AnsiString& currentFile) {
    if (count == 1 && paths == currentFile) return "Copied current screenshot image file object to clipboard.";
    return "Copied " + AnsiString(count) + " image file object(s) to clipboard.";
}

}  // namespace document
