#include "platform/imaging/IOParams.h"

int TIEIPTCInfoList::IndexOf(int record, int dataset) const
{
    for (size_t i = 0; i < items_.size(); ++i)
        if (items_[i].record == record && items_[i].dataset == dataset) return int(i);
    return -1;
}

int TIEIPTCInfoList::AddStringData(int record, int dataset, const AnsiString& value)
{
    items_.push_back({record, dataset, value});
    return int(items_.size()) - 1;
}

TIOParams::TIOParams() { SetDefaultParams(); }

void TIOParams::ResetInfo()
{
    ImageIndex = 0;
    ImageCount = 1;
    PNG_TextKeys.Clear();
    PNG_TextValues.Clear();
    TIFF_ImageDescription = "";
    GIF_Comments.Clear();
    PXM_Comments.Clear();
    PDF_Subject = "";
    EXIF_HasEXIFData = false;
    EXIF_ImageDescription = "";
    EXIF_Orientation = 0;
    IPTC_Info.Clear();
}

void TIOParams::SetDefaultParams()
{
    ResetInfo();
    FileName = "";
    FileType = ioUnknown;
    Width = Height = 0;
    DPIX = DPIY = 0;
    BitsPerSample = 8;
    SamplesPerPixel = 3;
    JPEG_Quality = 80;
    JPEG_ColorSpace = ioJPEG_YCbCr;
    PNG_Compression = 5;
    J2000_Rate = 1.0;
    TIFF_Compression = ioTIFF_LZW;
    TIFF_JPEGQuality = 80;
    GIF_DelayTime = 0;
    GIF_Version = "GIF89a";
    TGA_Compressed = false;
    BMP_Version = ioBMP_BM3;
    PDF_PaperWidth = PDF_PaperHeight = 0;
    PDF_Compression = ioPDF_ZIP;
    PS_Compression = ioPS_JPEG;
    EnableAdjustOrientation = false;
}

void TIOParams::Assign(const TIOParams& s)
{
    if (&s == this) return;
    FileName = s.FileName; FileType = s.FileType; Width = s.Width; Height = s.Height;
    DPIX = s.DPIX; DPIY = s.DPIY; BitsPerSample = s.BitsPerSample; SamplesPerPixel = s.SamplesPerPixel;
    ImageIndex = s.ImageIndex; ImageCount = s.ImageCount;
    JPEG_Quality = s.JPEG_Quality; JPEG_ColorSpace = s.JPEG_ColorSpace; PNG_Compression = s.PNG_Compression;
    PNG_TextKeys.Assign(const_cast<TStringList*>(&s.PNG_TextKeys));
    PNG_TextValues.Assign(const_cast<TStringList*>(&s.PNG_TextValues));
    J2000_Rate = s.J2000_Rate; TIFF_Compression = s.TIFF_Compression; TIFF_JPEGQuality = s.TIFF_JPEGQuality;
    TIFF_ImageDescription = s.TIFF_ImageDescription; GIF_DelayTime = s.GIF_DelayTime; GIF_Version = s.GIF_Version;
    GIF_Comments.Assign(const_cast<TStringList*>(&s.GIF_Comments));
    TGA_Compressed = s.TGA_Compressed;
    PXM_Comments.Assign(const_cast<TStringList*>(&s.PXM_Comments));
    BMP_Version = s.BMP_Version; PDF_PaperWidth = s.PDF_PaperWidth; PDF_PaperHeight = s.PDF_PaperHeight;
    PDF_Compression = s.PDF_Compression; PDF_Subject = s.PDF_Subject; PS_Compression = s.PS_Compression;
    EXIF_HasEXIFData = s.EXIF_HasEXIFData; EXIF_ImageDescription = s.EXIF_ImageDescription;
    EXIF_Orientation = s.EXIF_Orientation;
    IPTC_Info.Assign(s.IPTC_Info);
    EnableAdjustOrientation = s.EnableAdjustOrientation;
}

namespace {
struct ExtEntry {
    const char* ext;
    TIOFileType type;
};
// The browser mask's extensions and the save dialog's, with their aliases.
constexpr ExtEntry kExtensions[] = {
    {"jpg", ioJPEG}, {"jpeg", ioJPEG}, {"jpe", ioJPEG}, {"png", ioPNG}, {"tif", ioTIFF}, {"tiff", ioTIFF},
    {"gif", ioGIF}, {"bmp", ioBMP}, {"pcx", ioPCX}, {"dcx", ioDCX}, {"tga", ioTGA}, {"pxm", ioPXM},
    {"ppm", ioPXM}, {"pgm", ioPXM}, {"pbm", ioPXM}, {"wbmp", ioWBMP}, {"jp2", ioJP2}, {"j2k", ioJ2K},
    {"jpc", ioJ2K}, {"j2c", ioJ2K}, {"pdf", ioPDF}, {"ps", ioPS}, {"emf", ioEMF},
    {"ico", ioICO}, {"cur", ioCUR}, {"wmf", ioWMF},
};
}  // namespace

TIOFileType IEFileTypeOfName(const AnsiString& fileName)
{
    const std::string& s = fileName.str();
    size_t dot = s.find_last_of("./");
    if (dot == std::string::npos || s[dot] != '.') return ioUnknown;
    AnsiString ext = AnsiString(s.substr(dot + 1)).LowerCase();
    for (const auto& e : kExtensions)
        if (ext == e.ext) return e.type;
    return ioUnknown;
}

bool IEFileTypeKeepsAlpha(TIOFileType type)
{
    switch (type) {
        case ioPNG: case ioTIFF: case ioGIF: case ioTGA: case ioJP2: case ioJ2K: return true;
        default: return false;
    }
}

std::vector<AnsiString> IEExtensionsOf(TIOFileType type)
{
    std::vector<AnsiString> out;
    for (const auto& e : kExtensions)
        if (e.type == type) out.emplace_back(e.ext);
    return out;
}
