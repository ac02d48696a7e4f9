#include "platform/ui/TBXDockablePanel.h"

#include "platform/ui/qt/QtText.h"
#include "platform/ui/qt/TBPackQt.h"
#include "platform/ui/qt/UiState.h"

#include <QtGui/QPainter>
#include <QtWidgets/QStyle>
#include <QtWidgets/QToolButton>

using namespace ui_detail;

PICTAVO_CLASS_INFO(TTBXDockablePanel, TTBCustomDockableWindow)

namespace ui_detail {

// The caption bar across the top of the panel: the caption, and a close button at the right.
class PanelCaptionBar : public DockDragHandle {
public:
    explicit PanelCaptionBar(TTBXDockablePanel* panel, QWidget* parent) : DockDragHandle(panel, parent) {
        close = new QToolButton(this);
        close->setAutoRaise(true);
        close->setFocusPolicy(Qt::NoFocus);
        close->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton));
        connect(close, &QToolButton::clicked, this, [panel] { CallProgram(panel, [panel] { panel->Hide(); }); });
    }
    int BarHeight() const { return fontMetrics().height() + 6; }
    QString text;
    QToolButton* close;

protected:
    void resizeEvent(QResizeEvent*) override {
        const int s = height() - 2;
        close->setGeometry(width() - s - 1, 1, s, s);
    }
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), palette().color(QPalette::Mid));
        p.setPen(palette().color(QPalette::ButtonText));
        p.drawText(rect().adjusted(4, 0, -height(), 0), Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, text);
    }
};

// The panel's widget keeps the caption bar across its top.
class PanelFrame : public QWidget {
public:
    PanelFrame() : QWidget(NurseryWidget()) {}
    PanelCaptionBar* bar = nullptr;

protected:
    void resizeEvent(QResizeEvent*) override {
        if (bar) bar->setGeometry(0, 0, width(), bar->BarHeight());
    }
};

}  // namespace ui_detail

TTBXDockablePanel::TTBXDockablePanel(TComponent* AOwner) : TTBCustomDockableWindow(AOwner, new PanelFrame) {
    auto* frame = static_cast<PanelFrame*>(Widget());
    bar_ = new PanelCaptionBar(this, frame);
    frame->bar = bar_;
    SetControlStyle(ControlStyle() + TControlStyle{csAcceptsControls});
    SetParentColor(true);
    SetBounds(0, 0, 128, 128);
}

int TTBXDockablePanel::CaptionHeight() const { return bar_->BarHeight(); }

TPoint TTBXDockablePanel::NaturalSize(bool) const { return Point(Width(), Height()); }

void TTBXDockablePanel::AdjustClientRect(TRect& Rect) { Rect.Top += CaptionHeight(); }

void TTBXDockablePanel::TextChanged() {
    TTBCustomDockableWindow::TextChanged();
    bar_->text = QStr(Caption());
    bar_->update();
}

void TTBXDockablePanel::FontChanged() {
    TTBCustomDockableWindow::FontChanged();
    if (!bar_) return;
    bar_->setGeometry(0, 0, Widget()->width(), bar_->BarHeight());
    Realign();
}
