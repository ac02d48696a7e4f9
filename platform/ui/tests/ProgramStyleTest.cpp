#include "platform/ui/qt/ProgramStyle.h"

#include <QtGui/QIcon>
#include <QtWidgets/QApplication>
#include <QtWidgets/QStyleFactory>
#include <QtWidgets/QStyleOption>

#include <gtest/gtest.h>

#include <memory>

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
