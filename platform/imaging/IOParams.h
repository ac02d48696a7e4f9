#pragma once
// Per-image parameters of TImageEnIO: what a load found and what a save writes.

#include "platform/core/AnsiString.h"
#include "platform/core/Strings.h"

#include <cstdint>
#include <vector>

enum TIOFileType : uint8_t {
    ioUnknown, ioJPEG, ioPNG, ioTIFF, ioGIF, ioBMP, ioPCX, ioDCX, ioTGA, ioPXM, ioWBMP,
    ioJP2, ioJ2K, ioPDF, ioPS, ioEMF, ioICO, ioCUR, ioWMF
};

enum TIOTIFFCompression : uint8_t { ioTIFF_UNCOMPRESSED, ioTIFF_LZW, ioTIFF_JPEG, ioTIFF_ZIP, ioTIFF_PACKBITS };
enum TIOPDFCompression : uint8_t { ioPDF_UNCOMPRESSED, ioPDF_ZIP, ioPDF_JPEG };
enum TIOPSCompression : uint8_t { ioPS_RLE, ioPS_JPEG };
enum TIOBMPVersion : uint8_t { ioBMP_BM3, ioBMP_BMOS2V1 };
enum TIOJPEGColorSpace : uint8_t { ioJPEG_YCbCr, ioJPEG_GRAYLEV, ioJPEG_RGB };

// IPTC datasets as (record, dataset, value) items in file order.
class TIEIPTCInfoList {
public:
    struct Item {
        int record;
        int dataset;
        AnsiString value;
    };
    int Count() const { return int(items_.size()); }
    int IndexOf(int record, int dataset) const;
    int AddStringData(int record, int dataset, const AnsiString& value);
    AnsiString GetStringData(int index) const { return items_[size_t(index)].value; }
    void SetStringData(int index, const AnsiString& value) { items_[size_t(index)].value = value; }
    void DeleteItem(int index) { items_.erase(items_.begin() + index); }
    void Clear() { items_.clear(); }
    const std::vector<Item>& Items() const { return items_; }
    void Assign(const TIEIPTCInfoList& other) { items_ = other.items_; }

private:
    std::vector<Item> items_;
};

class TIOParams {
public:
    TIOParams();
    TIOParams(const TIOParams&) = delete;
    TIOParams& operator=(const TIOParams&) = delete;

    void Assign(const TIOParams& source);
    // The informational reset: comments, descriptions, EXIF, IPTC and PNG texts are emptied,
    // the image count and index go back to a single image.
    void ResetInfo();
    // Everything back to the defaults.
    void SetDefaultParams();

    // Of the last load or save.
    AnsiString FileName;
    TIOFileType FileType = ioUnknown;
    int Width = 0, Height = 0;
    // Dots per inch; 0 when the file said nothing (writers then store none).
    int DPIX = 0, DPIY = 0;
    // The file's layout when loaded; a save writes grey (or bilevel with one bit) when
    // SamplesPerPixel is 1, full colour otherwise.
    int BitsPerSample = 8, SamplesPerPixel = 3;
    // Which image of a multi-image file to load (TIFF page, GIF frame, DCX page) and how many
    // the last loaded file holds.
    int ImageIndex = 0, ImageCount = 1;

    int JPEG_Quality = 80;               // a load gives the quality its tables were made with
    TIOJPEGColorSpace JPEG_ColorSpace = ioJPEG_YCbCr;
    int PNG_Compression = 5;             // zlib level 0..9
    TStringList PNG_TextKeys, PNG_TextValues;
    double J2000_Rate = 1.0;             // fraction of the uncompressed size; 1 = lossless
    TIOTIFFCompression TIFF_Compression = ioTIFF_LZW;
    int TIFF_JPEGQuality = 80;
    AnsiString TIFF_ImageDescription;
    int GIF_DelayTime = 0;               // hundredths of a second
    AnsiString GIF_Version = "GIF89a";
    TStringList GIF_Comments;
    bool TGA_Compressed = false;
    TStringList PXM_Comments;
    TIOBMPVersion BMP_Version = ioBMP_BM3;
    int PDF_PaperWidth = 0, PDF_PaperHeight = 0;  // points; 0 = from pixels and DPI
    TIOPDFCompression PDF_Compression = ioPDF_ZIP;
    AnsiString PDF_Subject;
    TIOPSCompression PS_Compression = ioPS_JPEG;
    bool EXIF_HasEXIFData = false;
    AnsiString EXIF_ImageDescription;
    // The EXIF orientation of the last load: 1 to 8 as the tag says (1 upright), 0 without.
    // Writers store none: a saved image is upright as it is.
    int EXIF_Orientation = 0;
    TIEIPTCInfoList IPTC_Info;
    // Loads turn the image upright by its orientation (the informational reset keeps it).
    bool EnableAdjustOrientation = false;
};

// The format of a file name's extension (".jpe", ".tiff", ".jpc", ... included); ioUnknown
// when no format has it.
TIOFileType IEFileTypeOfName(const AnsiString& fileName);
// Every extension, without dots, that loads or saves as the given type.
std::vector<AnsiString> IEExtensionsOf(TIOFileType type);
// Whether files of the type keep an image's transparency when written (GIF only as on or
// off); false also for types nothing writes.
bool IEFileTypeKeepsAlpha(TIOFileType type);
