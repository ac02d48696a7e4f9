#include "files/SaveAsRules.h"

#include "files/OpenDocument.h"
#include "platform/core/SysUtils.h"

namespace saveas {

namespace {

struct TFilterEntry {
    const char* description;
    const char* patterns;
};

// clang-format off
constexpr TFilterEntry kImageTypes[] = {
    {"JPEG Bitmap (JPG)", "*.jpg"},
    {"CompuServe Bitmap (GIF)", "*.gif"},
    {"TIFF Bitmap (TIF)", "*.tif"},
    {"PaintBrush (PCX)", "*.pcx"},
    {"Portable Network Graphics (PNG)", "*.png"},
    {"Windows Bitmap (BMP)", "*.bmp"},
    {"OS/2 Bitmap (BMP)", "*.bmp"},
    {"Targa Bitmap (TGA)", "*.tga"},
    {"Portable PixMap (PXM)", "*.pxm"},
    {"Portable PixMap (PPM)", "*.ppm"},
    {"Portable GreyMap (PGM)", "*.pgm"},
    {"Portable Bitmap (PBM)", "*.pbm"},
    {"JPEG2000 (JP2)", "*.jp2"},
    {"JPEG2000 Code Stream (J2K)", "*.j2k"},
    {"Multipage PCX (DCX)", "*.dcx"},
    {"Adobe PDF (pdf)", "*.pdf"},
};

// What the image layer reads, by format, with every extension the browser lists.
constexpr TFilterEntry kReadableTypes[] = {
    {"JPEG Bitmap (JPG)", "*.jpg;*.jpeg;*.jpe"},
    {"CompuServe Bitmap (GIF)", "*.gif"},
    {"TIFF Bitmap (TIF)", "*.tif;*.tiff"},
    {"PaintBrush (PCX)", "*.pcx"},
    {"Multipage PCX (DCX)", "*.dcx"},
    {"Portable Network Graphics (PNG)", "*.png"},
    {"Windows Bitmap (BMP)", "*.bmp"},
    {"Enhanced Windows Metafile (EMF)", "*.emf"},
    {"Wireless Bitmap (WBMP)", "*.wbmp"},
    {"Portable PixMap (PXM)", "*.pxm;*.ppm;*.pgm;*.pbm"},
    {"Targa Bitmap (TGA)", "*.tga"},
    {"JPEG2000 (JP2)", "*.jp2"},
    {"JPEG2000 Code Stream (J2K)", "*.j2k;*.jpc;*.j2c"},
};
// clang-format on

// The video files the editor opens.
constexpr const char* kVideoPatterns = "*.mpg;*.avi;*.mpeg;*.wmv;*.asf;*.mkv;*.flv;*.webm;*.dv;*.mp4;*.mov";

template <size_t N>
AnsiString Join(const TFilterEntry (&entries)[N]) {
    AnsiString text;
    for (const TFilterEntry& e : entries)
        text += AnsiString(text.IsEmpty() ? "" : "|") + e.description + "|" + e.patterns;
    return text;
}

}  // namespace

AnsiString ImageFilter() { return Join(kImageTypes); }

AnsiString ExportFilter(const AnsiString& extension) {
    if (extension.IsEmpty()) return AnsiString();
    if (extension == "pdf") return "Adobe PDF File (PDF)|*.pdf";
    if (extension == "gif") return "Animated GIF File (GIF)|*.gif";
    return "Output File|*.*";
}

AnsiString OpenImageFilter() {
    return "All supported files|" + document::BrowserFileMask(false, false) + ";" + kVideoPatterns + "|" +
           Join(kReadableTypes) + "|Video files|" + kVideoPatterns;
}

int PixelsToPoints(int pixels, int dpi) {
    if (dpi <= 0) dpi = 72;
    return int(double(pixels) / dpi * 72);
}

AnsiString PagesSuffix(int files) { return files >= 2 ? "_" + IntToStr(files) + "pages" : AnsiString(); }

}  // namespace saveas
