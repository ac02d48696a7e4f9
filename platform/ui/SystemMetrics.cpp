#include "platform/ui/SystemMetrics.h"

#include "platform/desktop/Desktop.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QStyle>

int GetSystemMetrics(int index) {
    if (!qApp) return 0;
    switch (index) {
        case SM_CXVSCROLL:
        case SM_CYHSCROLL:
            // Both bars share the style's one extent.
            return QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent);
        case SM_CYSMICON: return QApplication::style()->pixelMetric(QStyle::PM_SmallIconSize);
        case SM_CXDOUBLECLK:
        case SM_CYDOUBLECLK: return 4;
        case SM_SWAPBUTTON: return desktop::Desktop::Current().MouseButtonsSwapped() ? 1 : 0;
        default:
            return 0;
    }
}

bool SystemParametersInfo(unsigned uiAction, unsigned, void* pvParam, unsigned) {
    switch (uiAction) {
        case SPI_GETDRAGFULLWINDOWS:
            // Windows are moved and sized by the program itself, contents and all.
            if (pvParam) *static_cast<int*>(pvParam) = 1;
            return true;
        default: return false;
    }
}
