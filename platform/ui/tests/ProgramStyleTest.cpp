#include "platform/ui/qt/ProgramStyle.h"

#include <QtGui/QFontMetrics>
#include <QtGui/QIcon>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtGui/QPixmap>
#include <QtWidgets/QApplication>
#include <QtWidgets/QStyleFactory>
#include <QtWidgets/QStyleOption>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using ui_detail::ProgramStyle;

// The icon's pictures as a widget would ask for them: every size a toolbar or a menu bar
// may use, at both scales, in every mode.
std::vector<QImage> Pictures(const QIcon& icon) {
    std::vector<QImage> out;
    for (const QSize size : {QSize(5, 8), QSize(8, 5), QSize(10, 16), QSize(16, 10), QSize(12, 12), QSize(24, 24),
                             QSize(32, 20), QSize(20, 32)})
        for (const QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled, QIcon::Active, QIcon::Selected})
            for (const double ratio : {1.0, 2.0}) out.push_back(icon.pixmap(size, ratio, mode).toImage());
    return out;
}

TEST(ProgramStyle, ExtensionArrowsLookAsThePlatformStyleDrawsThem) {
    std::unique_ptr<QStyle> plain(QStyleFactory::create("Fusion"));
    ProgramStyle style(QStyleFactory::create("Fusion"));
    for (const auto picture : {QStyle::SP_ToolBarHorizontalExtensionButton, QStyle::SP_ToolBarVerticalExtensionButton,
                               QStyle::SP_DirIcon})
        for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
            QStyleOption option;
            option.direction = direction;
            const QIcon mine = style.standardIcon(picture, &option), theirs = plain->standardIcon(picture, &option);
            ASSERT_FALSE(mine.isNull()) << picture;
            EXPECT_EQ(mine.availableSizes(), theirs.availableSizes()) << picture << ' ' << direction;
            EXPECT_EQ(Pictures(mine), Pictures(theirs)) << picture << ' ' << direction;
        }
}

// A menu item that can be checked shows its tick or radio mark as an item without a picture
// does, not its picture (which the platform style only frames, or paints over the mark).
TEST(ProgramStyle, CheckableMenuItemsShowTheirMarkNotTheirPicture) {
    ProgramStyle style(QStyleFactory::create("Fusion"));
    QPixmap red(16, 16);
    red.fill(Qt::red);
    auto draw = [&](QStyleOptionMenuItem::CheckType type, bool checked, bool picture) {
        QStyleOptionMenuItem item;
        item.rect = QRect(0, 0, 240, 24);
        item.state = QStyle::State_Enabled;
        item.palette = QApplication::palette();
        item.fontMetrics = QFontMetrics(QApplication::font());
        item.text = "Show &Quick-Capture bar";
        item.menuItemType = QStyleOptionMenuItem::Normal;
        item.checkType = type;
        item.checked = checked;
        item.maxIconWidth = 16;
        if (picture) item.icon = QIcon(red);
        QImage image(item.rect.size(), QImage::Format_ARGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        style.drawControl(QStyle::CE_MenuItem, &item, &painter);
        return image;
    };
    for (const auto type : {QStyleOptionMenuItem::NonExclusive, QStyleOptionMenuItem::Exclusive})
        for (const bool checked : {true, false}) {
            SCOPED_TRACE(std::to_string(int(type)) + (checked ? " checked" : " unchecked"));
            const QImage withPicture = draw(type, checked, true);
            EXPECT_EQ(withPicture, draw(type, checked, false));
            if (checked) {
                EXPECT_NE(withPicture, draw(type, false, true)) << "the mark shows";
            }
        }
    EXPECT_NE(draw(QStyleOptionMenuItem::NotCheckable, false, true), draw(QStyleOptionMenuItem::NotCheckable, false, false))
        << "an item that cannot be checked keeps its picture";
}

TEST(ProgramStyle, InstalledOverTheApplicationStyleItKeepsItsNameAndPalette) {
    const QPalette before = QApplication::palette();
    const QString name = QApplication::style()->name();
    ui_detail::InstallProgramStyle();
    ui_detail::InstallProgramStyle();  // once is enough: no proxy over the proxy
    auto* installed = dynamic_cast<ProgramStyle*>(QApplication::style());
    ASSERT_NE(installed, nullptr);
    EXPECT_EQ(dynamic_cast<ProgramStyle*>(installed->baseStyle()), nullptr);
    EXPECT_EQ(ui_detail::PlatformStyleName(), name);
    EXPECT_EQ(QApplication::palette(), before);
    QApplication::setStyle(QStyleFactory::create(name));  // the other tests' fixed style
}

}  // namespace
