// Theme pictures are kept between starts in a cache file: its format refuses damage whole,
// and a start takes its pictures from the file instead of drawing them. Item views' theme
// icons paint from the same file exactly what the theme paints.
#include "platform/graphics/Bitmap.h"
#include "platform/ui/IconCache.h"
#include "platform/ui/IconTheme.h"
#include "platform/ui/qt/IconThemeQt.h"
#include "platform/ui/testing/GuiTest.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QImage>
#include <QtGui/QPainter>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

TIconCacheEntries Sample(int side) {
    TIconCacheEntries entries;
    TIconCacheEntry picture{true, {}};
    for (int i = 0; i < side * side; ++i) picture.Pixels.push_back(0x80000000u + uint32_t(i) * 977u);
    entries["document-save\n\n1"] = picture;
    entries["pictavo-shadow\n\n0"] = TIconCacheEntry{};
    return entries;
}

TEST(IconCache, WhatIsWrittenReadsBack) {
    const TIconCacheEntries entries = Sample(7);
    TIconCacheEntries read;
    ASSERT_TRUE(ParseIconCache(WriteIconCache("stamp", 7, entries), "stamp", 7, read));
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read["document-save\n\n1"].Pixels, entries.at("document-save\n\n1").Pixels);
    EXPECT_FALSE(read["pictavo-shadow\n\n0"].Present);
}

TEST(IconCache, ADamagedOrForeignFileCountsAsEmpty) {
    const std::string good = WriteIconCache("stamp", 7, Sample(7));
    // The two pictures' blocks swapped: the keys out of order.
    const size_t first = good.find("document-save") - 4, second = good.find("pictavo-shadow") - 4;
    const std::string unsorted = good.substr(0, first) + good.substr(second) + good.substr(first, second - first);
    const struct {
        const char* what;
        std::string bytes;
        const char* stamp;
        int side;
    } cases[] = {
        {"truncated", good.substr(0, good.size() - 1), "stamp", 7},
        {"a byte too many", good + '\0', "stamp", 7},
        {"another stamp", good, "stamp2", 7},
        {"another side", good, "stamp", 8},
        {"a side out of range", WriteIconCache("stamp", 300, {}), "stamp", 300},
        {"no magic", "PICTAVO-ICONS 2\n" + good.substr(16), "stamp", 7},
        {"empty", "", "stamp", 7},
        {"keys out of order", unsorted, "stamp", 7},
    };
    for (const auto& c : cases) {
        TIconCacheEntries read{{"left over", {}}};
        EXPECT_FALSE(ParseIconCache(c.bytes, c.stamp, c.side, read)) << c.what;
        EXPECT_TRUE(read.empty()) << c.what;
    }
}

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

TEST(IconCache, PicturesComeFromTheFileOfTheirThemeAndSize) {
    const char* cacheHome = std::getenv("XDG_CACHE_HOME");
    ASSERT_TRUE(cacheHome && *CurrentIconTheme()) << "the test environment gives a cache folder and a theme";
    const std::filesystem::path folder = std::filesystem::path(cacheHome) / "pictavo" / "icons";
    const std::filesystem::path drawnFile = folder / (std::string(CurrentIconTheme()) + "-13.cache");
    const std::filesystem::path plantedFile = folder / (std::string(CurrentIconTheme()) + "-14.cache");

    TBitmap picture;
    ASSERT_TRUE(LoadThemePicture(TThemePicture{"document-save"}, 13, &picture));
    EXPECT_FALSE(LoadThemePicture(TThemePicture{"no-such-picture-anywhere"}, 13, &picture));
    ASSERT_TRUE(uitest::WaitUntil([&] { return std::filesystem::exists(drawnFile); })) << "written by the event loop";

    // The stamp is the file's own: the program's current one.
    const std::string bytes = ReadFile(drawnFile);
    ASSERT_GT(bytes.size(), 20u);
    const uint32_t stampLength = uint8_t(bytes[16]) | uint8_t(bytes[17]) << 8 | uint8_t(bytes[18]) << 16;
    const std::string stamp = bytes.substr(20, stampLength);
    TIconCacheEntries entries;
    ASSERT_TRUE(ParseIconCache(bytes, stamp, 13, entries));
    ASSERT_EQ(entries.size(), 2u) << "the missing picture is kept as missing";

    // A planted file for another size: its pixels are what the look-up gives.
    TIconCacheEntries planted;
    for (const auto& [key, entry] : entries) {
        TIconCacheEntry red;
        red.Present = entry.Present;
        if (entry.Present) red.Pixels.assign(14 * 14, 0xFFFF0000u);
        planted[key] = red;
    }
    std::ofstream(plantedFile, std::ios::binary) << WriteIconCache(stamp, 14, planted);
    ASSERT_TRUE(LoadThemePicture(TThemePicture{"document-save"}, 14, &picture));
    ASSERT_EQ(picture.Width(), 14);
    EXPECT_EQ(reinterpret_cast<const uint32_t*>(picture.ScanLine(13))[13], 0xFFFF0000u);
    EXPECT_FALSE(LoadThemePicture(TThemePicture{"no-such-picture-anywhere"}, 14, &picture));

    // Forgotten, the pictures come from the file again; those still to be written stay.
    for (auto& [key, entry] : planted)
        if (entry.Present) entry.Pixels.assign(14 * 14, 0xFF0000FFu);
    std::ofstream(plantedFile, std::ios::binary | std::ios::trunc) << WriteIconCache(stamp, 14, planted);
    ForgetThemePictures();
    ASSERT_TRUE(LoadThemePicture(TThemePicture{"document-save"}, 14, &picture));
    EXPECT_EQ(reinterpret_cast<const uint32_t*>(picture.ScanLine(13))[13], 0xFF0000FFu);
    const std::filesystem::path pendingFile = folder / (std::string(CurrentIconTheme()) + "-15.cache");
    ASSERT_TRUE(LoadThemePicture(TThemePicture{"document-save"}, 15, &picture));
    ForgetThemePictures();
    ASSERT_TRUE(uitest::WaitUntil([&] { return std::filesystem::exists(pendingFile); }));
    TIconCacheEntries pending;
    ASSERT_TRUE(ParseIconCache(ReadFile(pendingFile), stamp, 15, pending));
    EXPECT_EQ(pending.size(), 1u);
}

// A patterned ground under an icon painted at rect through the view's calls.
QImage PaintedOver(const QIcon& icon, const QRect& rect, bool smooth, QIcon::Mode mode) {
    QImage ground(rect.right() + 6, rect.bottom() + 6, QImage::Format_RGB32);
    for (int y = 0; y < ground.height(); ++y)
        for (int x = 0; x < ground.width(); ++x) ground.setPixel(x, y, qRgb(x * 7 % 256, y * 5 % 256, 180));
    QPainter p(&ground);
    p.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
    icon.paint(&p, rect, Qt::AlignCenter, mode, QIcon::Off);
    return ground;
}

TEST(CachedThemeIcon, PaintsWhatTheThemePaintsFromTheCacheFile) {
    ASSERT_TRUE(*CurrentIconTheme());
    EXPECT_TRUE(CachedThemeIcon("no-such-picture-anywhere").isNull());
    const QRect rects[] = {{3, 2, 16, 16}, {0, 0, 32, 32}, {4, 1, 112, 84}, {2, 5, 84, 112}, {1, 1, 96, 72}};
    const auto compare = [&](const char* round) {
        for (const char* name : {"folder", "text-plain"}) {
            const QIcon theme = QIcon::fromTheme(QString::fromLatin1(name)), cached = CachedThemeIcon(name);
            ASSERT_FALSE(cached.isNull()) << name;
            for (const QRect& rect : rects) {
                EXPECT_EQ(cached.actualSize(rect.size()), theme.actualSize(rect.size())) << name;
                for (const bool smooth : {false, true})
                    for (const QIcon::Mode mode : {QIcon::Normal, QIcon::Selected, QIcon::Disabled})
                        EXPECT_TRUE(PaintedOver(cached, rect, smooth, mode) == PaintedOver(theme, rect, smooth, mode))
                            << round << ' ' << name << ' ' << rect.width() << 'x' << rect.height() << " smooth "
                            << smooth << " mode " << mode;
            }
        }
    };
    compare("drawn");
    const std::filesystem::path file = std::filesystem::path(std::getenv("XDG_CACHE_HOME")) / "pictavo" / "icons" /
                                       (std::string(CurrentIconTheme()) + "-112.cache");
    ASSERT_TRUE(uitest::WaitUntil([&] { return std::filesystem::exists(file); })) << "written by the event loop";
    ForgetThemePictures();
    compare("read back");
}

TEST(CachedThemeIcon, PicturesComeFromTheCacheFileAndFollowTheHighlight) {
    const QRect rect(0, 0, 21, 21);
    PaintedOver(CachedThemeIcon("folder"), rect, false, QIcon::Normal);
    const std::filesystem::path file = std::filesystem::path(std::getenv("XDG_CACHE_HOME")) / "pictavo" / "icons" /
                                       (std::string(CurrentIconTheme()) + "-21.cache");
    ASSERT_TRUE(uitest::WaitUntil([&] { return std::filesystem::exists(file); }));
    const std::string bytes = ReadFile(file);
    const uint32_t stampLength = uint8_t(bytes[16]) | uint8_t(bytes[17]) << 8 | uint8_t(bytes[18]) << 16;
    const std::string stamp = bytes.substr(20, stampLength);
    TIconCacheEntries entries;
    ASSERT_TRUE(ParseIconCache(bytes, stamp, 21, entries));
    ASSERT_EQ(entries.count("painted\nfolder\n21x21"), 1u);
    entries["painted\nfolder\n21x21"].Pixels.assign(21 * 21, 0xFFFF0000u);
    std::ofstream(file, std::ios::binary | std::ios::trunc) << WriteIconCache(stamp, 21, entries);
    ForgetThemePictures();

    const QIcon planted = CachedThemeIcon("folder");
    EXPECT_EQ(PaintedOver(planted, rect, false, QIcon::Normal).pixel(10, 10), qRgb(255, 0, 0));
    const QIcon theme = QIcon::fromTheme(QStringLiteral("folder"));
    EXPECT_TRUE(planted.pixmap(rect.size()).toImage() == theme.pixmap(rect.size()).toImage());

    // A selected item's picture is tinted with the highlight of the moment.
    const QPalette before = QGuiApplication::palette();
    for (const QColor highlight : {QColor(200, 30, 40), QColor(20, 160, 60)}) {
        QPalette palette = before;
        palette.setColor(QPalette::Highlight, highlight);
        QGuiApplication::setPalette(palette);
        EXPECT_TRUE(PaintedOver(planted, rect, false, QIcon::Selected) == PaintedOver(theme, rect, false, QIcon::Selected))
            << highlight.name().toStdString();
    }
    QGuiApplication::setPalette(before);
}

}  // namespace
