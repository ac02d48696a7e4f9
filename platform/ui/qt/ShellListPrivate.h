#pragma once
// The Qt side of the shell list (platform/ui/JamShellList.h): one item model over the
// list's items, shown by an icon view (icons, small icons, list) and a report view that
// share the model and the selection; only one of them is visible. For the shell list's own
// .cpp files.

#include "platform/core/Strings.h"
#include "platform/ui/JamShellList.h"

#include <QtCore/QAbstractItemModel>
#include <QtCore/QItemSelectionModel>
#include <QtGui/QIcon>
#include <QtWidgets/QListView>
#include <QtWidgets/QStackedLayout>
#include <QtWidgets/QStyledItemDelegate>
#include <QtWidgets/QTreeView>

#include <string>
#include <unordered_map>

class TOxygenDirectorySpy;
class TTimer;

namespace ui_detail {
enum { kNameColumn, kSizeColumn, kTypeColumn, kDateColumn, kColumnCount };
}

struct TJamShellList::TImpl {
    class Model;
    class Delegate;
    template <class Base>
    class ItemView;

    explicit TImpl(TJamShellList* list);
    // Model, selection and signals, once the list is constructed.
    void Connect();

    TJamShellList* list;
    QWidget* box = nullptr;  // the control's widget
    QStackedLayout* stack = nullptr;
    Model* model = nullptr;
    QItemSelectionModel* selection = nullptr;
    QListView* iconView = nullptr;
    QTreeView* reportView = nullptr;
    int syncing = 0;  // selection changes made while filling fire no events
    int editing = 0;  // an in-place editor is open
    TOxygenDirectorySpy* spy = nullptr;
    TTimer* refreshTimer = nullptr;
    // Held as its base, which every file of the list sees whole: the class itself is
    // JamShellList.cpp's own.
    std::unique_ptr<TStrings> selectedFiles;
    const TJamShellListItem* menuItem = nullptr;  // the item the item menu was opened on

    // The selection in list order, kept until the selection or the items change: reading it
    // entry by entry costs no more than reading it once.
    std::vector<const TJamShellListItem*> selectionCache;
    bool selectionCached = false;
    const std::vector<const TJamShellListItem*>& CachedSelection();
    // Between BeginUpdate and EndUpdate of SelectedFiles, the rows its Add selects (the last
    // one becomes the current row), selected together at the end; the rows of the paths,
    // looked up once for the whole update.
    bool addingInUpdate = false;
    std::vector<int> pendingRows;
    std::unordered_map<std::string, int> rowOfPath;
    void ApplyPendingRows();
    // The row of each item, looked up once after every change of the items or their order:
    // refreshes, thumbnails and selections ask for rows item by item.
    std::unordered_map<const TJamShellListItem*, int> rowOfItem;
    int RowOf(const TJamShellListItem* item);
    // The items or their order changed: what was kept of rows and the selection is stale.
    void ItemsChanging();

    QIcon folderIcon;
    std::unordered_map<std::string, QIcon> typeIcons;     // by lower-case extension
    std::unordered_map<std::string, QString> typeNames;  // by lower-case extension
    std::unordered_map<const TJamShellListItem*, QIcon> thumbnails;

    QAbstractItemView* View() const;
    TJamShellListItem* ItemAt(const QModelIndex& index) const;
    QModelIndex IndexOf(const TJamShellListItem* item, int column = 0) const;
    QIcon IconOf(const TJamShellListItem* item);
    QString TypeName(const TJamShellListItem* item);
    // Opens an item on the user's wish (double click, Enter): folders are entered.
    void Activate(const QModelIndex& index);

    // Calls from the views.
    void StartDrag() { list->StartDrag(); }
    bool AcceptDrag(class QDropEvent* e, bool drop);
    void EnsureThumbnail(const QModelIndex& index);
    bool Rename(const QModelIndex& index, const QString& name);
    QVariant Data(const QModelIndex& index, int role);
};

class TJamShellList::TImpl::Model : public QAbstractTableModel {
public:
    Model(TImpl* impl, QObject* parent) : QAbstractTableModel(parent), impl_(impl) {}

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

    // The model's notifications, for the list that changes the items.
    using QAbstractItemModel::beginInsertRows;
    using QAbstractItemModel::beginRemoveRows;
    using QAbstractItemModel::beginResetModel;
    using QAbstractItemModel::changePersistentIndexList;
    using QAbstractItemModel::endInsertRows;
    using QAbstractItemModel::endRemoveRows;
    using QAbstractItemModel::endResetModel;
    using QAbstractItemModel::persistentIndexList;

private:
    TImpl* impl_;
};

// Asks for the thumbnail of an item when it is painted, so what shows comes first.
class TJamShellList::TImpl::Delegate : public QStyledItemDelegate {
public:
    Delegate(TImpl* impl, QObject* parent) : QStyledItemDelegate(parent), impl_(impl) {}
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void destroyEditor(QWidget* editor, const QModelIndex& index) const override;

private:
    TImpl* impl_;
};
