// The shell list's Qt side: the item model, the two views that share it, the delegate that
// asks for thumbnails, drags out of the views and drops onto them.
#include "platform/core/DateUtils.h"
#include "platform/core/StrUtils.h"
#include "platform/core/SysUtils.h"
#include "platform/system/FileUri.h"
#include "platform/ui/FileDrop.h"
#include "platform/ui/FileIcons.h"
#include "platform/ui/qt/IconThemeQt.h"
#include "platform/ui/qt/QtText.h"
#include "platform/ui/qt/ShellListPrivate.h"
#include "platform/ui/qt/UiPrivate.h"
#include "platform/ui/qt/UiState.h"

#include <QtCore/QMimeData>
#include <QtCore/QMimeDatabase>
#include <QtCore/QUrl>
#include <QtGui/QDragMoveEvent>
#include <QtGui/QDropEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QStyle>

#include <algorithm>
#include <cmath>

using namespace ui_detail;

// A view of the shell list: drags start and land through the list.
template <class Base>
class TJamShellList::TImpl::ItemView : public Base {
public:
    ItemView(TImpl* impl, QWidget* parent) : Base(parent), impl_(impl) {}

protected:
    void startDrag(Qt::DropActions) override { impl_->StartDrag(); }
    void dragEnterEvent(QDragEnterEvent* e) override { impl_->AcceptDrag(e, false); }
    void dragMoveEvent(QDragMoveEvent* e) override { impl_->AcceptDrag(e, false); }
    void dropEvent(QDropEvent* e) override { impl_->AcceptDrag(e, true); }

private:
    TImpl* impl_;
};

namespace {

AnsiString LowerExtension(const AnsiString& name) { return AnsiLowerCase(ExtractFileExt(name)); }

QString SizeText(uint64_t size) {
    // As file lists of the other desktop show it: whole kilobytes, rounded up.
    const double kb = std::ceil(double(size) / 1024.0);
    return QStr(FloatToStrF(kb, ffNumber, 15, 0) + " KB");
}

}  // namespace

// ---- model ------------------------------------------------------------------------------

int TJamShellList::TImpl::Model::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : impl_->list->ItemCount(); }
int TJamShellList::TImpl::Model::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : kColumnCount; }

QVariant TJamShellList::TImpl::Model::data(const QModelIndex& index, int role) const { return impl_->Data(index, role); }

QVariant TJamShellList::TImpl::Model::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal) return QVariant();
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(section == kSizeColumn ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignLeft | Qt::AlignVCenter);
    if (role != Qt::DisplayRole) return QVariant();
    switch (section) {
        case kNameColumn: return QStringLiteral("Name");
        case kSizeColumn: return QStringLiteral("Size");
        case kTypeColumn: return QStringLiteral("Type");
        case kDateColumn: return QStringLiteral("Date Modified");
        default: return QVariant();
    }
}

Qt::ItemFlags TJamShellList::TImpl::Model::flags(const QModelIndex& index) const {
    const TJamShellListItem* item = impl_->ItemAt(index);
    if (!item) return Qt::ItemIsDropEnabled;
    Qt::ItemFlags f = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    if (!item->IsParentFolder()) f |= Qt::ItemIsDragEnabled;
    if (!item->IsParentFolder() && index.column() == kNameColumn) f |= Qt::ItemIsEditable;
    if (item->IsFolder()) f |= Qt::ItemIsDropEnabled;
    return f;
}

bool TJamShellList::TImpl::Model::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::EditRole || index.column() != kNameColumn) return false;
    return impl_->Rename(index, value.toString());
}

void TJamShellList::TImpl::Delegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                           const QModelIndex& index) const {
    impl_->EnsureThumbnail(index);
    QStyledItemDelegate::paint(painter, option, index);
}

// The icon view gives every item the size of one of them (its last, which changes with the
// contents), so captions below icons get room for the lines the grid holds whatever their
// own length.
QSize TJamShellList::TImpl::Delegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    if (option.decorationPosition != QStyleOptionViewItem::Top || option.widget != impl_->iconView)
        return QStyledItemDelegate::sizeHint(option, index);
    QStyleOptionViewItem sample = option;
    initStyleOption(&sample, index);
    sample.text = QStringLiteral("W");
    if (impl_->list->WrapText()) sample.text += QChar(QChar::LineSeparator) + QStringLiteral("W");
    const QStyle* style = option.widget->style();
    QSize size = style->sizeFromContents(QStyle::CT_ItemViewItem, &sample, QSize(), option.widget);
    // As wide as a name that fills the grid's cell.
    const int cell = option.rect.isValid() ? option.rect.width() : impl_->iconView->gridSize().width();
    size.setWidth(std::max(size.width(), cell));
    return size;
}

QWidget* TJamShellList::TImpl::Delegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                                      const QModelIndex& index) const {
    ++impl_->editing;
    return QStyledItemDelegate::createEditor(parent, option, index);
}

void TJamShellList::TImpl::Delegate::destroyEditor(QWidget* editor, const QModelIndex& index) const {
    --impl_->editing;
    QStyledItemDelegate::destroyEditor(editor, index);
}

// ---- the control's widgets --------------------------------------------------------------

// Only the widgets: the list's members do not exist yet.
TJamShellList::TImpl::TImpl(TJamShellList* l) : list(l) {
    box = new QWidget(NurseryWidget());
    stack = new QStackedLayout(box);
    stack->setContentsMargins(0, 0, 0, 0);
    iconView = new ItemView<QListView>(this, box);
    reportView = new ItemView<QTreeView>(this, box);
    stack->addWidget(iconView);
    stack->addWidget(reportView);
}

void TJamShellList::TImpl::Connect() {
    // Before the model: with sections present, turning the stretch off gives the last one its
    // size back through the header's minimum section size, a font measure nothing else needs.
    reportView->header()->setStretchLastSection(false);
    model = new Model(this, box);
    for (QAbstractItemView* v : {static_cast<QAbstractItemView*>(iconView), static_cast<QAbstractItemView*>(reportView)}) {
        v->setModel(model);
        // One each: a view hears every editor its delegate closes, and Qt warns of those
        // another view opened.
        v->setItemDelegate(new Delegate(this, v));
        v->setSelectionMode(QAbstractItemView::ExtendedSelection);
        v->setSelectionBehavior(QAbstractItemView::SelectRows);
        v->setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed);
        v->setDragEnabled(true);
        v->setAcceptDrops(true);
        v->setDragDropMode(QAbstractItemView::DragDrop);
        v->setFocusPolicy(Qt::StrongFocus);
        QObject::connect(v, &QAbstractItemView::doubleClicked, box, [this](const QModelIndex& i) { Activate(i); });
    }
    selection = iconView->selectionModel();
    QItemSelectionModel* unused = reportView->selectionModel();
    reportView->setSelectionModel(selection);
    delete unused;
    iconView->setUniformItemSizes(true);
    iconView->setResizeMode(QListView::Adjust);
    iconView->setMovement(QListView::Static);
    iconView->setTextElideMode(Qt::ElideRight);
    reportView->setRootIsDecorated(false);
    reportView->setItemsExpandable(false);
    reportView->setUniformRowHeights(true);
    reportView->setAllColumnsShowFocus(true);
    reportView->header()->setSectionsClickable(true);
    reportView->header()->setSortIndicatorShown(false);
    QObject::connect(reportView->header(), &QHeaderView::sectionClicked, box, [this](int section) {
        CallProgram(list, [&] { list->ColumnClicked(section); });
    });
    // First, so that the handlers below read the selection as it now is.
    QObject::connect(selection, &QItemSelectionModel::selectionChanged, box, [this] {
        selectionCached = false;
        selectionCache.clear();
    });
    const auto itemsChanging = [this] { ItemsChanging(); };
    QObject::connect(model, &QAbstractItemModel::modelAboutToBeReset, box, itemsChanging);
    QObject::connect(model, &QAbstractItemModel::modelReset, box, itemsChanging);
    QObject::connect(model, &QAbstractItemModel::rowsAboutToBeRemoved, box, itemsChanging);
    QObject::connect(model, &QAbstractItemModel::rowsRemoved, box, itemsChanging);
    QObject::connect(model, &QAbstractItemModel::rowsInserted, box, itemsChanging);
    QObject::connect(model, &QAbstractItemModel::layoutAboutToBeChanged, box, itemsChanging);
    QObject::connect(model, &QAbstractItemModel::layoutChanged, box, itemsChanging);
    // Events in list order: what was unselected, then what was selected.
    QObject::connect(selection, &QItemSelectionModel::selectionChanged, box,
                     [this](const QItemSelection& selected, const QItemSelection& deselected) {
                         if (syncing || list->IsDestroying()) return;
                         std::vector<std::pair<int, bool>> rows;
                         for (const QModelIndex& i : deselected.indexes())
                             if (i.column() == 0 && ItemAt(i)) rows.emplace_back(i.row(), false);
                         for (const QModelIndex& i : selected.indexes())
                             if (i.column() == 0 && ItemAt(i)) rows.emplace_back(i.row(), true);
                         std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) {
                             return a.second != b.second ? !a.second : a.first < b.first;
                         });
                         std::vector<std::pair<const TJamShellListItem*, bool>> changes;
                         for (auto& [row, on] : rows) changes.emplace_back(list->items_[size_t(row)].get(), on);
                         CallProgram(list, [&] {
                             for (auto& [item, on] : changes) {
                                 FireEvent(list, list->OnSelectItem, list, item, on);
                                 FireEvent(list, list->OnChange, list, item);
                             }
                         });
                     });
}

QAbstractItemView* TJamShellList::TImpl::View() const {
    return list->viewStyle_ == vsReport ? static_cast<QAbstractItemView*>(reportView) : iconView;
}

TJamShellListItem* TJamShellList::TImpl::ItemAt(const QModelIndex& index) const {
    if (!index.isValid() || index.row() < 0 || index.row() >= int(list->items_.size())) return nullptr;
    return list->items_[size_t(index.row())].get();
}

QModelIndex TJamShellList::TImpl::IndexOf(const TJamShellListItem* item, int column) const {
    const int row = list->IndexOf(item);
    return row < 0 ? QModelIndex() : model->index(row, column);
}

QString TJamShellList::TImpl::TypeName(const TJamShellListItem* item) {
    if (item->IsFolder()) return QStringLiteral("Folder");
    const std::string ext = LowerExtension(item->Caption()).str();
    auto it = typeNames.find(ext);
    if (it != typeNames.end()) return it->second;
    static const QMimeDatabase db;
    const QMimeType mime = db.mimeTypeForFile(QStr(item->Caption()), QMimeDatabase::MatchExtension);
    QString name = mime.isDefault() || mime.comment().isEmpty()
                       ? (ext.size() > 1 ? QString::fromStdString(ext.substr(1)).toUpper() + " File" : QStringLiteral("File"))
                       : mime.comment();
    typeNames.emplace(ext, name);
    return name;
}

QIcon TJamShellList::TImpl::IconOf(const TJamShellListItem* item) {
    if (item->IsFolder()) {
        // Looked up in the icon theme when a folder is first shown, not while the list is made.
        if (folderIcon.isNull()) {
            const TFileIconName name = FileIconName("", fikFolder);
            folderIcon = CachedThemeIcon(name.Name.c_str());
            if (folderIcon.isNull())
                folderIcon = QIcon::fromTheme(QString::fromStdString(name.Name),
                                              QApplication::style()->standardIcon(QStyle::SP_DirIcon));
        }
        return folderIcon;
    }
    if (list->viewStyle_ == vsIcon && list->thumbnails_ && item->thumbState_ == jtsReady) {
        auto it = thumbnails.find(item);
        if (it != thumbnails.end()) return it->second;
    }
    const std::string ext = LowerExtension(item->Caption()).str();
    auto it = typeIcons.find(ext);
    if (it != typeIcons.end()) return it->second;
    const TFileIconName name = FileIconName(item->Caption(), fikDocument);
    QIcon icon = CachedThemeIcon(name.Name.c_str());
    if (icon.isNull()) icon = CachedThemeIcon(name.Fallback.c_str());
    if (icon.isNull())
        icon = QIcon::fromTheme(QString::fromStdString(name.Name), QIcon::fromTheme(QString::fromStdString(name.Fallback)));
    if (icon.isNull()) icon = QApplication::style()->standardIcon(QStyle::SP_FileIcon);
    typeIcons.emplace(ext, icon);
    return icon;
}

QVariant TJamShellList::TImpl::Data(const QModelIndex& index, int role) {
    const TJamShellListItem* item = ItemAt(index);
    if (!item) return QVariant();
    const int column = index.column();
    switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole:
            switch (column) {
                case kNameColumn: return QStr(item->Caption());
                case kSizeColumn: return item->IsFolder() ? QString() : SizeText(item->Size());
                case kTypeColumn: return item->IsParentFolder() ? QString() : TypeName(item);
                case kDateColumn:
                    if (item->IsParentFolder() || IsZeroFileTime(item->LastWriteTime())) return QString();
                    return QStr(FormatDateTime(FormatSettings.ShortDateFormat + " " + FormatSettings.ShortTimeFormat,
                                               FileTimeToLocalDateTime(item->LastWriteTime())));
                default: return QVariant();
            }
        case Qt::DecorationRole: return column == kNameColumn ? QVariant(IconOf(item)) : QVariant();
        case Qt::TextAlignmentRole:
            return column == kSizeColumn ? QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter) : QVariant();
        default: return QVariant();
    }
}

void TJamShellList::TImpl::EnsureThumbnail(const QModelIndex& index) {
    if (list->viewStyle_ != vsIcon || !list->thumbnails_) return;
    if (TJamShellListItem* item = ItemAt(index); item && item->thumbState_ == jtsNone && !item->IsFolder())
        list->RequestThumbnail(item);
}

bool TJamShellList::TImpl::Rename(const QModelIndex& index, const QString& name) {
    TJamShellListItem* item = ItemAt(index);
    if (!item || item->IsParentFolder()) return false;
    bool done = false;
    CallProgram(list, [&] { done = list->Rename(item, Ansi(name)); });
    return done;
}

void TJamShellList::TImpl::Activate(const QModelIndex& index) {
    const TJamShellListItem* item = ItemAt(index);
    if (item && item->IsFolder()) CallProgram(list, [&] { list->Open(item); });
}

// Outside drops copy or move into the folder under the pointer (a folder item, else the
// shown folder); the list's own drags move (Ctrl: copy) onto its folder items only.
bool TJamShellList::TImpl::AcceptDrag(QDropEvent* e, bool drop) {
    const QMimeData* data = e->mimeData();
    if (!data->hasFormat(QStringLiteral("text/uri-list")) || list->path_.IsEmpty()) {
        e->ignore();
        return false;
    }
    const QModelIndex at = View()->indexAt(e->position().toPoint());
    const TJamShellListItem* target = ItemAt(at);
    const bool own = e->source() && e->source() == box;
    AnsiString folder;
    if (target && target->IsFolder()) folder = target->Path();
    else if (!own) folder = list->path_;
    std::vector<AnsiString> files;
    for (const AnsiString& uri : ParseUriList(data->data(QStringLiteral("text/uri-list")).toStdString())) {
        const AnsiString path = PathFromFileUri(uri);
        if (!path.IsEmpty() && path != folder) files.push_back(path);
    }
    if (folder.IsEmpty() || files.empty()) {
        e->ignore();
        return false;
    }
    Qt::DropAction action;
    if (own) action = e->modifiers() & Qt::ControlModifier ? Qt::CopyAction : Qt::MoveAction;
    else action = e->dropAction() == Qt::MoveAction ? Qt::MoveAction : Qt::CopyAction;
    if (!(e->possibleActions() & action)) action = Qt::CopyAction;
    e->setDropAction(action);
    e->accept();
    if (!drop) return true;
    TJamShellOperations ops{sopDrop};
    if (own) ops << sopDrag;
    CallProgram(list, [&] { list->Transfer(files, folder, action == Qt::MoveAction, ops); });
    return true;
}
