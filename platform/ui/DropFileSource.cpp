#include "platform/ui/DropFileSource.h"

#include "platform/ui/Control.h"
#include "platform/ui/qt/QtText.h"
#include "platform/ui/qt/UiPrivate.h"

#include <QtCore/QMimeData>
#include <QtCore/QUrl>
#include <QtGui/QDrag>

#include <algorithm>

PICTAVO_BEGIN_PROPS(TDropFileSource, TComponent)
    PICTAVO_PROP(DragTypes)
PICTAVO_END_PROPS

namespace {
TDragLoop& TheDragLoop() {
    static TDragLoop loop;
    return loop;
}
}  // namespace

TDragLoop SetDragLoop(TDragLoop loop) {
    TDragLoop old = std::move(TheDragLoop());
    TheDragLoop() = std::move(loop);
    return old;
}

TDropFileSource::TDropFileSource(TComponent* AOwner)
    : TComponent(AOwner), files_(std::make_unique<TStringList>()) {}

TDropFileSource::~TDropFileSource() = default;

bool TDropFileSource::IsDraggedFile(const AnsiString& FileName) const {
    return std::find(dragged_.begin(), dragged_.end(), FileName) != dragged_.end();
}

TDragResult TDropFileSource::Execute(TControl* Source) {
    if (dragging_ || files_->Count() == 0) return drCancel;
    std::vector<AnsiString> files;
    QList<QUrl> urls;
    for (int i = 0; i < files_->Count(); ++i) {
        files.push_back(files_->Strings(i));
        urls << QUrl::fromLocalFile(ui_detail::QStr(files.back()));
    }
    Qt::DropActions actions;
    if (dragTypes_.Contains(dtCopy)) actions |= Qt::CopyAction;
    if (dragTypes_.Contains(dtMove)) actions |= Qt::MoveAction;
    if (dragTypes_.Contains(dtLink)) actions |= Qt::LinkAction;
    if (!actions) return drCancel;

    dragged_ = std::move(files);
    dragging_ = true;
    struct Reset {
        TDropFileSource* s;
        ~Reset() {
            s->dragging_ = false;
            s->dragged_.clear();
        }
    } reset{this};
    if (TheDragLoop()) {
        const TDragLoop loop = TheDragLoop();
        return loop(this);
    }
    ui_detail::RequireApplication();
    QObject* origin = Source ? static_cast<QObject*>(Source->Widget()) : ui_detail::ParkingWidget();
    auto* drag = new QDrag(origin);  // the drag deletes itself with its origin at the latest
    auto* data = new QMimeData;
    data->setUrls(urls);
    drag->setMimeData(data);
    const Qt::DropAction defaultAction = actions & Qt::CopyAction ? Qt::CopyAction : Qt::IgnoreAction;
    switch (drag->exec(actions, defaultAction)) {
        case Qt::CopyAction: return drDropCopy;
        case Qt::MoveAction: return drDropMove;
        case Qt::LinkAction: return drDropLink;
        default: return drCancel;
    }
}
