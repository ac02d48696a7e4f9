#include "platform/graphics/qt/GraphicsQt.h"

#include <QBuffer>
#include <QDirIterator>
#include <QFile>
#include <QColorSpace>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

// The first pixel where a and b differ, or "" when they do not.
std::string Difference(const QImage& a, const QImage& b) {
    if (a.size() != b.size() || a.format() != b.format())
        return "size or format " + std::to_string(a.width()) + "x" + std::to_string(a.height()) + "/" +
               std::to_string(a.format()) + " vs " + std::to_string(b.width()) + "x" + std::to_string(b.height()) +
               "/" + std::to_string(b.format());
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y)) {
                char text[96];
                std::snprintf(text, sizeof text, "(%d, %d): %08x vs %08x", x, y, a.pixel(x, y), b.pixel(x, y));
                return text;
            }
    return "";
}

// What Qt's own reader makes of the file, as ARGB32.
QImage QtRead(const QString& path) { return QImage(path).convertToFormat(QImage::Format_ARGB32); }

QImage Sample(QImage::Format format) {
    QImage image(7, 5, QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgba(40 * x, 50 * y, 255 - 30 * x, x == 0 ? 0 : 255 - 35 * y));
    return image.convertToFormat(format);
}

TEST(BuiltInPng, ReadsEveryKindOfPngAsQtsReaderDoes) {
    QTemporaryDir dir;
    const struct {
        const char* name;
        QImage image;
        bool linear;
    } cases[] = {
        {"alpha", Sample(QImage::Format_ARGB32), false},
        {"opaque", Sample(QImage::Format_RGB32), false},
        {"palette", Sample(QImage::Format_Indexed8), false},
        {"grey", Sample(QImage::Format_Grayscale8), false},
        {"deep", Sample(QImage::Format_RGBA64), false},
        {"mono", Sample(QImage::Format_Mono), false},
        {"gamma", Sample(QImage::Format_ARGB32), true},
        {"dot", QImage(1, 1, QImage::Format_ARGB32), false},
    };
    for (const auto& c : cases) {
        const QString path = dir.filePath(QString::fromLatin1(c.name) + ".png");
        QImage image = c.image;
        if (c.linear) image.setColorSpace(QColorSpace(QColorSpace::SRgbLinear));
        ASSERT_TRUE(image.save(path, "png")) << c.name;
        const QImage mine = ReadBuiltInPng(path);
        ASSERT_FALSE(mine.isNull()) << c.name;
        EXPECT_EQ(mine.format(), QImage::Format_ARGB32) << c.name;
        EXPECT_EQ(Difference(mine, QtRead(path)), "") << c.name;
    }
}

TEST(BuiltInPng, TheProgramsOwnPicturesReadAsWithQt) {
    int count = 0;
    for (QDirIterator it(QStringLiteral(PICTAVO_SOURCE_DIR), {QStringLiteral("*.png")}, QDir::Files,
                         QDirIterator::Subdirectories);
         it.hasNext();) {
        const QString path = it.next();
        if (!path.contains(QLatin1String("/resources/")) || path.contains(QLatin1String("/build"))) continue;
        ++count;
        EXPECT_EQ(Difference(ReadBuiltInPng(path), QtRead(path)), "") << path.toStdString();
    }
    EXPECT_GT(count, 0);
}

TEST(BuiltInPng, KeepsTextEntriesAndRefusesWhatIsNoPng) {
    QTemporaryDir dir;
    const QString path = dir.filePath("text.png");
    QImage image = Sample(QImage::Format_ARGB32);
    image.setText("HotSpot", "3, 4");
    ASSERT_TRUE(image.save(path, "png"));
    EXPECT_EQ(ReadBuiltInPng(path).text("HotSpot"), "3, 4");

    EXPECT_TRUE(ReadBuiltInPng(dir.filePath("missing.png")).isNull());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray whole = file.readAll();
    for (const QByteArray& bad : {QByteArray("not a picture"), whole.left(whole.size() / 2), QByteArray()}) {
        const QString badPath = dir.filePath("bad.png");
        QFile out(badPath);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(bad);
        out.close();
        EXPECT_TRUE(ReadBuiltInPng(badPath).isNull()) << bad.size();
    }
}

}  // namespace
