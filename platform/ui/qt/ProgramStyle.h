#pragma once
// The application's style: the platform style as it is, except for pictures that the
// platform style reads from files through Qt's image reader (whose first use loads every
// image-format plugin): the same files are read by the layer's own PNG reader; and except
// for menu items that can be checked: they show their tick or radio mark, not their picture,
// which the platform style would only frame when checked (or paint over the radio mark).

#include <QtWidgets/QProxyStyle>

namespace ui_detail {

class ProgramStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    QIcon standardIcon(StandardPixmap picture, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
};

// Puts ProgramStyle over the application's current style (once).
void InstallProgramStyle();
// The name of the style under ProgramStyle, as QStyleFactory knows it.
QString PlatformStyleName();

}  // namespace ui_detail
