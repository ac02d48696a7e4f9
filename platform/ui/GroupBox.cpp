#include "platform/ui/GroupBox.h"

#include "platform/ui/qt/QtText.h"
#include "platform/ui/qt/UiState.h"

#include <QtGui/QFontMetrics>
#include <QtWidgets/QGroupBox>

using namespace ui_detail;

PICTAVO_CLASS_INFO(TGroupBox, TWinControl)

TGroupBox::TGroupBox(TComponent* AOwner) : TGroupBox(AOwner, new QGroupBox) {}

TGroupBox::TGroupBox(TComponent* AOwner, QWidget* widget) : TWinControl(AOwner, widget) {
    SetBounds(0, 0, 185, 105);
    SetParentColor(true);
}

void TGroupBox::TextChanged() { static_cast<QGroupBox*>(Widget())->setTitle(QStr(Caption())); }

int TGroupBox::CaptionHeight() const { return QFontMetrics(ToQFont(*Font())).height(); }

void TGroupBox::AdjustClientRect(TRect& Rect) {
    TWinControl::AdjustClientRect(Rect);
    Rect.Top += CaptionHeight();
    InflateRect(Rect, -2, -2);
}
