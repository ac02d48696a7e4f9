// Windows icons and cursors through the toolkit's icon reader (part of its GUI library): the
// colour, the alpha and the AND mask of either kind come out as one picture with alpha.

#include "platform/imaging/codecs/Codec.h"

#include <QtCore/QBuffer>
#include <QtCore/QByteArray>
#include <QtGui/QImage>
#include <QtGui/QImageReader>

#include <algorithm>

namespace {

// An icon directory: reserved 0, the kind (1 icon, 2 cursor), at least one entry.
bool DetectKind(const uint8_t* h, size_t n, uint8_t kind) {
    return n >= 6 && h[0] == 0 && h[1] == 0 && h[2] == kind && h[3] == 0 && (h[4] | h[5]) != 0;
}
bool DetectIco(const uint8_t* h, size_t n) { return DetectKind(h, n, 1); }
bool DetectCur(const uint8_t* h, size_t n) { return DetectKind(h, n, 2); }

void ReadWith(const char* format, TStream& stream, TIEBitmap& bitmap, TIOParams& params) {
    const std::vector<uint8_t> data = IEReadRest(stream);
    QByteArray bytes(reinterpret_cast<const char*>(data.data()), qsizetype(data.size()));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    reader.setAutoTransform(false);
    params.ImageCount = std::max(reader.imageCount(), 1);
    if (params.ImageIndex > 0 && !reader.jumpToImage(params.ImageIndex)) IEFail("no image %s in the file", "");
    const QImage read = reader.read();
    if (read.isNull()) IEFail("damaged %s file", format);
    const QImage image = read.convertToFormat(QImage::Format_ARGB32);
    IEAllocate(bitmap, image.width(), image.height());
    TIEBitmap* alpha = bitmap.AlphaChannel();
    for (int y = 0; y < image.height(); ++y) {
        const QRgb* src = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        uint8_t* rgb = bitmap.Scanline(y);
        uint8_t* a = alpha->Scanline(y);
        for (int x = 0; x < image.width(); ++x) {
            rgb[3 * x] = uint8_t(qBlue(src[x]));
            rgb[3 * x + 1] = uint8_t(qGreen(src[x]));
            rgb[3 * x + 2] = uint8_t(qRed(src[x]));
            a[x] = uint8_t(qAlpha(src[x]));
        }
    }
    alpha->SyncFull();
    params.BitsPerSample = 8;
    params.SamplesPerPixel = alpha->Full ? 3 : 4;
}

void ReadIco(TStream& stream, TIEBitmap& bitmap, TIOParams& params) { ReadWith("ico", stream, bitmap, params); }
void ReadCur(TStream& stream, TIEBitmap& bitmap, TIOParams& params) { ReadWith("cur", stream, bitmap, params); }

}  // namespace

const IECodec kICOCodec{ioICO, DetectIco, ReadIco, nullptr, nullptr};
const IECodec kCURCodec{ioCUR, DetectCur, ReadCur, nullptr, nullptr};
