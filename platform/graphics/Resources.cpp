#include "platform/graphics/Resources.h"

#include "platform/graphics/Bitmap.h"
#include "platform/graphics/qt/GraphicsQt.h"

#include <QFile>
#include <QImage>

namespace {

QString Find(const char* folder, const AnsiString& name) {
    for (const char* ext : {".png", ".bmp"}) {
        const QString path = QStringLiteral(":/pictavo/") + QLatin1String(folder) + QChar(u'/') +
                             QString::fromUtf8(name.c_str()) + QLatin1String(ext);
        if (QFile::exists(path)) return path;
    }
    return QString();
}

// PNGs without Qt's image reader: see ReadBuiltInPng.
bool Load(const QString& path, QImage& image) {
    if (path.isEmpty()) return false;
    image = path.endsWith(QLatin1String(".png")) ? ReadBuiltInPng(path) : QImage(path);
    return !image.isNull();
}

}  // namespace

bool ResourceBitmapExists(const AnsiString& name) { return !name.IsEmpty() && !Find("bitmaps", name).isEmpty(); }

bool FindResourceBitmap(const AnsiString& name, TBitmap* bitmap) {
    if (name.IsEmpty()) return false;
    const QString path = Find("bitmaps", name);
    QImage img;
    if (!Load(path, img)) return false;
    if (bitmap) QImageToBitmap(img, bitmap, pf32bit);
    return true;
}

bool FindResourceCursor(const AnsiString& name, TBitmap* image, TPoint* hotSpot) {
    if (name.IsEmpty()) return false;
    const QString path = Find("cursors", name);
    QImage img;
    if (!Load(path, img)) return false;
    if (image) QImageToBitmap(img, image, pf32bit);
    if (hotSpot) {
        *hotSpot = TPoint();
        const QStringList parts = img.text(QStringLiteral("HotSpot")).split(QChar(u','));
        if (parts.size() == 2) *hotSpot = TPoint(parts[0].trimmed().toInt(), parts[1].trimmed().toInt());
    }
    return true;
}
