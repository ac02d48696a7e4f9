#include "platform/ui/SystemMetrics.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QStyle>

int GetSystemMetrics(int index) {
    if (!qApp) return 0;
    switch (index) {
        case SM_CXVSCROLL:
        case SM_CYHSCROLL:
            // Both bars share the style's one extent.
            return QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent);
        default:
            return 0;
    }
}
