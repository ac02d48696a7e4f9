#include "platform/ui/qt/ProgramStyle.h"

#include "platform/graphics/qt/GraphicsQt.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QIcon>
#include <QtGui/QPixmap>
#include <QtWidgets/QApplication>
#include <QtWidgets/QStyleOption>

#include <initializer_list>

namespace ui_detail {

namespace {

// The toolbar and menu bar extension buttons' arrows, in the sizes Qt's common style gives
// them; null when a file is missing, so that the platform style answers instead.
QIcon FromQtFiles(const char* stem, std::initializer_list<int> sizes) {
    QIcon icon;
    for (const int size : sizes) {
        const QImage image = ReadBuiltInPng(QStringLiteral(":/qt-project.org/styles/commonstyle/images/") +
                                            QLatin1String(stem) + QString::number(size) + QStringLiteral(".png"));
        if (image.isNull()) return QIcon();
        icon.addPixmap(QPixmap::fromImage(image));
    }
    return icon;
}

const QIcon& ExtensionArrow(QStyle::StandardPixmap picture, bool rtl) {
    // Never destroyed: pixmaps must not outlive the application object.
    static const QIcon* right = new QIcon(FromQtFiles("toolbar-ext-h-", {8, 16, 32}));
    static const QIcon* left = new QIcon(FromQtFiles("toolbar-ext-h-rtl-", {8, 16, 32}));
    static const QIcon* down = new QIcon(FromQtFiles("toolbar-ext-v-", {5, 10, 20}));
    if (picture == QStyle::SP_ToolBarVerticalExtensionButton) return *down;
    return rtl ? *left : *right;
}

}  // namespace

QIcon ProgramStyle::standardIcon(StandardPixmap picture, const QStyleOption* option, const QWidget* widget) const {
    if (picture == SP_ToolBarHorizontalExtensionButton || picture == SP_ToolBarVerticalExtensionButton) {
        const bool rtl = (option ? option->direction : QGuiApplication::layoutDirection()) == Qt::RightToLeft;
        if (const QIcon& icon = ExtensionArrow(picture, rtl); !icon.isNull()) return icon;
    }
    return QProxyStyle::standardIcon(picture, option, widget);
}

void ProgramStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                               const QWidget* widget) const {
    if (element == CE_MenuItem)
        if (const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
            item && item->checkType != QStyleOptionMenuItem::NotCheckable && !item->icon.isNull()) {
            QStyleOptionMenuItem mark(*item);
            mark.icon = QIcon();
            QProxyStyle::drawControl(element, &mark, painter, widget);
            return;
        }
    QProxyStyle::drawControl(element, option, painter, widget);
}

void InstallProgramStyle() {
    QStyle* current = QApplication::style();
    if (dynamic_cast<ProgramStyle*>(current)) return;
    // The proxy takes the current style over; the application then lets go of it without
    // deleting it, as it is no longer its child.
    QApplication::setStyle(new ProgramStyle(current));
}

QString PlatformStyleName() {
    const QStyle* style = QApplication::style();
    if (const auto* proxy = qobject_cast<const QProxyStyle*>(style)) style = proxy->baseStyle();
    return style ? style->name() : QString();
}

}  // namespace ui_detail
