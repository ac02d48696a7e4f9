#include "platform/graphics/qt/GraphicsQt.h"

#include <QFile>

#include <png.h>

#include <cstring>

namespace {

uint32_t BigEndian32(const uchar* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }

// The tEXt entries, which the simplified reader skips; a cursor keeps its hot spot there.
void CopyTexts(const QByteArray& bytes, QImage& image) {
    const auto* data = reinterpret_cast<const uchar*>(bytes.constData());
    const size_t size = size_t(bytes.size());
    for (size_t at = 8; at + 12 <= size;) {
        const uint32_t length = BigEndian32(data + at);
        if (length > size - at - 12) return;
        const uchar* type = data + at + 4;
        const char* body = reinterpret_cast<const char*>(data + at + 8);
        if (std::memcmp(type, "IEND", 4) == 0) return;
        if (std::memcmp(type, "tEXt", 4) == 0) {
            const size_t key = strnlen(body, length);
            if (key > 0 && key < length)
                image.setText(QString::fromLatin1(body, qsizetype(key)),
                              QString::fromLatin1(body + key + 1, qsizetype(length - key - 1)));
        }
        at += size_t(length) + 12;
    }
}

}  // namespace

QImage ReadBuiltInPng(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return QImage();
    const QByteArray bytes = file.readAll();
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&png, bytes.constData(), size_t(bytes.size()))) return QImage();
    // Sixteen-bit samples the simplified reader takes for linear light and converts; Qt's
    // reader takes them as they stand. None of the built-in pictures has them.
    if (png.format & PNG_FORMAT_FLAG_LINEAR) {
        png_image_free(&png);
        return QImage::fromData(bytes, "png").convertToFormat(QImage::Format_ARGB32);
    }
    // Bytes B, G, R, A: ARGB32 on a little-endian machine, as the rest of the layer assumes.
    png.format = PNG_FORMAT_BGRA;
    QImage image(int(png.width), int(png.height), QImage::Format_ARGB32);
    if (image.isNull() || !png_image_finish_read(&png, nullptr, image.bits(), png_int_32(image.bytesPerLine()), nullptr)) {
        png_image_free(&png);
        return QImage();
    }
    CopyTexts(bytes, image);
    return image;
}
