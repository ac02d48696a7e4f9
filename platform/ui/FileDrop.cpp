#include "platform/ui/FileDrop.h"

#include "platform/ui/WinControl.h"
#include "platform/ui/qt/UiPrivate.h"

#include <QtCore/QMimeData>
#include <QtGui/QDragEnterEvent>
#include <QtGui/QDropEvent>
#include <QtWidgets/QAbstractScrollArea>
#include <QtWidgets/QWidget>

namespace {

// Scroll areas (memos, lists) take drags in their viewport.
QWidget* DropTarget(QWidget* w) {
    auto* area = qobject_cast<QAbstractScrollArea*>(w);
    return area ? area->viewport() : w;
}

const QString kUriList = QStringLiteral("text/uri-list");
// Found by name: the filter has no meta-object of its own for findChild to tell it by.
const QString kFilterName = QStringLiteral("pictavo-drop-filter");

// Lives as a child of the control's widget and goes with it.
class DropFilter : public QObject {
public:
    DropFilter(TWinControl* control, TDropFilesHandler handler)
        : QObject(control->Widget()), control_(control), handler_(std::move(handler)) {
        setObjectName(kFilterName);
    }
    void SetHandler(TDropFilesHandler handler) { handler_ = std::move(handler); }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (watched != DropTarget(control_->Widget())) return false;
        switch (e->type()) {
            case QEvent::DragEnter:
            case QEvent::DragMove: {
                auto* de = static_cast<QDropEvent*>(e);
                if (!de->mimeData()->hasFormat(kUriList)) return false;
                de->acceptProposedAction();
                return true;
            }
            case QEvent::Drop: {
                auto* de = static_cast<QDropEvent*>(e);
                if (!de->mimeData()->hasFormat(kUriList)) return false;
                de->acceptProposedAction();
                const std::vector<AnsiString> uris = ParseUriList(de->mimeData()->data(kUriList).toStdString());
                if (!uris.empty() && handler_ && !control_->IsDestroying()) {
                    const TDropFilesHandler handler = handler_;  // the handler may replace itself
                    ui_detail::CallProgram(control_, [&] { handler(uris); });
                }
                return true;
            }
            default: return false;
        }
    }

private:
    TWinControl* control_;
    TDropFilesHandler handler_;
};

DropFilter* FilterOf(const TWinControl* control) {
    return static_cast<DropFilter*>(control->Widget()->findChild<QObject*>(kFilterName, Qt::FindDirectChildrenOnly));
}

}  // namespace

std::vector<AnsiString> ParseUriList(const std::string& data) {
    std::vector<AnsiString> lines;
    size_t start = 0;
    while (start < data.size()) {
        size_t end = data.find('\n', start);
        if (end == std::string::npos) end = data.size();
        std::string line = data.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty() && line[0] != '#') lines.emplace_back(std::move(line));
        start = end + 1;
    }
    return lines;
}

void SetDropFilesHandler(TWinControl* control, TDropFilesHandler handler) {
    if (!control) return;
    QWidget* w = DropTarget(control->Widget());
    DropFilter* filter = FilterOf(control);
    if (!handler) {
        if (filter) {
            w->removeEventFilter(filter);
            delete filter;
        }
        w->setAcceptDrops(false);
        return;
    }
    if (filter) {
        filter->SetHandler(std::move(handler));
    } else {
        filter = new DropFilter(control, std::move(handler));
        w->installEventFilter(filter);
    }
    w->setAcceptDrops(true);
}

bool AcceptsDroppedFiles(const TWinControl* control) { return control && FilterOf(control) != nullptr; }
