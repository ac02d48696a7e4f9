#include "platform/ui/GroupBox.h"

#include "platform/ui/qt/QtText.h"
#include "platform/ui/qt/UiState.h"

#include <QtGui/QFontMetrics>
#include <QtGui/QPainter>
#include <QtWidgets/QGroupBox>

using namespace ui_detail;

namespace {

// The etched frame's top line runs through the middle of the caption, as the forms were
// laid out for: styles that put the caption above the frame push the line down onto the
// first row of controls.
class GroupFrame : public QGroupBox {
public:
    using QGroupBox::QGroupBox;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        const QFontMetrics fm(font());
        const QRect frame = rect().adjusted(0, fm.height() / 2 - 1, -1, -1);
        p.setPen(palette().color(QPalette::Light));
        p.drawRect(frame.adjusted(1, 1, 0, 0));
        p.setPen(palette().color(QPalette::Mid));
        p.drawRect(frame.adjusted(0, 0, -1, -1));
        if (title().isEmpty()) return;
        const QRect text(8, 0, fm.horizontalAdvance(title().remove(QLatin1Char('&'))) + 1, fm.height());
        p.fillRect(text, palette().color(backgroundRole()));
        p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
        p.drawText(text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic, title());
    }
};

}  // namespace

PICTAVO_CLASS_INFO(TGroupBox, TWinControl)

TGroupBox::TGroupBox(TComponent* AOwner) : TGroupBox(AOwner, new GroupFrame(NurseryWidget())) {}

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
