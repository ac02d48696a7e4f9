// The comment an image file carries (the memo plus "[PVM]" key lines), the one compression
// slider for every format, and the save parameters a written file takes from the editor.
#include "app/MainForm.h"

#include "app/OptionsForm.h"
#include "files/FileCommentText.h"
#include "platform/imaging/ImageEnIO.h"
#include "platform/imaging/ImageEnView.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/TrackBar.h"
#include "vector/TImageEnVideoView.h"

#include <string>

namespace {

constexpr int kIptcRecord = 2, kIptcCaption = 120;

AnsiString JoinLines(const TStrings& lines) {
    std::string text;
    for (int i = 0; i < lines.Count(); ++i) {
        if (i > 0) text += "\r\n";
        text += lines[i].str();
    }
    return AnsiString(text);
}

}  // namespace

bool TMainForm::BuildFileComment(bool withKeyLines, bool withMemo) {
    std::string text = withMemo ? GetFileMemoText().str() : std::string();
    // Every line break as "\r\n", whether the memo gave "\n" or "\r\n".
    for (size_t at = 0; (at = text.find('\n', at)) != std::string::npos; ++at)
        if (at == 0 || text[at - 1] != '\r') text.insert(at++, "\r");
    if (withKeyLines && HasActiveRegion()) {
        if (!text.empty()) text += "\r\n";
        text += std::string(filecomment::KeyTag) + "actwin," + std::to_string(ActiveRegion[0]) + "," + std::to_string(ActiveRegion[1]) +
                "," + std::to_string(ActiveRegion[2]) + "," + std::to_string(ActiveRegion[3]) + ";\r\n";
    }
    FileComment = AnsiString(text).Trim();
    return true;
}

void TMainForm::SetCommentFields(TImageEnView* view, const AnsiString& text) {
    TIOParams& p = view->IO()->Params;
    p.EXIF_ImageDescription = text;
    p.EXIF_HasEXIFData = true;
    p.GIF_Comments.SetText(text);
    p.GIF_Version = "GIF89a";
    p.PXM_Comments.SetText(text);
    p.PDF_Subject = text;
    const int caption = p.IPTC_Info.IndexOf(kIptcRecord, kIptcCaption);
    if (caption < 0)
        p.IPTC_Info.AddStringData(kIptcRecord, kIptcCaption, text);
    else
        p.IPTC_Info.SetStringData(caption, text);
    p.TIFF_ImageDescription = text;
    const int key = p.PNG_TextKeys.IndexOf("Description");
    if (key < 0) {
        p.PNG_TextKeys.Add("Description");
        p.PNG_TextValues.Add(text);
    } else {
        while (p.PNG_TextValues.Count() <= key) p.PNG_TextValues.Add("");
        p.PNG_TextValues.SetString(key, text);
    }
}

void TMainForm::WriteFileComment(TImageEnView* view, bool withKeyLines) {
    BuildFileComment(withKeyLines, true);
    SetCommentFields(view, FileComment);
}

AnsiString TMainForm::GetImageComment(TImageEnView* view) {
    const TIOParams& p = view->IO()->Params;
    if (!p.EXIF_ImageDescription.IsEmpty()) return p.EXIF_ImageDescription;
    if (p.GIF_Comments.Count() > 0) return JoinLines(p.GIF_Comments);
    if (!p.TIFF_ImageDescription.IsEmpty()) return p.TIFF_ImageDescription;
    if (p.PXM_Comments.Count() > 0) return JoinLines(p.PXM_Comments);
    const int caption = p.IPTC_Info.IndexOf(kIptcRecord, kIptcCaption);
    if (caption >= 0 && !p.IPTC_Info.GetStringData(caption).IsEmpty()) return p.IPTC_Info.GetStringData(caption);
    if (!p.PDF_Subject.IsEmpty()) return p.PDF_Subject;
    for (int i = 0; i < p.PNG_TextKeys.Count(); ++i)
        if (p.PNG_TextKeys[i] == "Description") return i < p.PNG_TextValues.Count() ? p.PNG_TextValues[i] : AnsiString();
    return AnsiString();
}

void TMainForm::ReadFileComment(TImageEnView* view) {
    FileComment = GetImageComment(view);
    ParseFileComment();
}

bool TMainForm::ParseFileComment() {
    FileComment = AnsiString(filecomment::ParseComment(FileComment.str(), ActiveRegion));
    SetFileMemoText(FileComment);
    return true;
}

bool TMainForm::ParseKeyLine(const AnsiString& line) {
    filecomment::ParseKeyLine(line.str(), ActiveRegion);
    return true;
}

void TMainForm::ApplyCompressionSettings(TImageEnView* view, int position) {
    if (position < 0) position = OptionsForm->CompressionTrackBar->Position();
    const int a = 11 - position;
    TIOParams& p = view->IO()->Params;
    p.JPEG_Quality = 104 - 4 * position;
    p.PNG_Compression = position - 1 == 0 ? 1 : position - 1;
    p.J2000_Rate = a * 0.1;
    p.TIFF_Compression = ioTIFF_LZW;
    p.TIFF_JPEGQuality = 10 * a;
    p.PDF_Compression = ioPDF_JPEG;
    p.PS_Compression = a >= 10 ? ioPS_RLE : ioPS_JPEG;
    // Only the strongest setting switches TGA compression on; the rest keeps what was there.
    if (a <= 1) p.TGA_Compressed = true;
}

// A name of no known format is left as it is: its writer decides.
bool TMainForm::FileTypeKeepsAlpha(const AnsiString& fileName) {
    const TIOFileType type = IEFileTypeOfName(fileName);
    return type == ioUnknown || IEFileTypeKeepsAlpha(type);
}

void TMainForm::CopySaveParamsFromEditor(TImageEnView* view) {
    const TIOParams& editor = ImageEnWin->IO()->Params;
    SetViewDpi(view, editor.DPIX, editor.DPIY);
    TIOParams& p = view->IO()->Params;
    p.BitsPerSample = editor.BitsPerSample;
    p.SamplesPerPixel = editor.SamplesPerPixel;
    p.JPEG_ColorSpace = editor.JPEG_ColorSpace;
    // The page is the image itself: one point a pixel.
    p.PDF_PaperWidth = ImageEnWin->IEBitmap()->Width();
    p.PDF_PaperHeight = ImageEnWin->IEBitmap()->Height();
}
