#include "platform/ui/ListView.h"

#include "platform/graphics/ImageList.h"
#include "platform/ui/qt/QtText.h"
#include "platform/ui/qt/UiState.h"

#include <QtWidgets/QHeaderView>
#include <QtWidgets/QTreeWidget>

using namespace ui_detail;

PICTAVO_BEGIN_PROPS(TListView, TWinControl)
    PICTAVO_PROP_DEFAULT(Checkboxes, false)
    PICTAVO_PROP_DEFAULT(ColumnClick, true)
    PICTAVO_PROP(Columns)
    PICTAVO_PROP_DEFAULT(GridLines, false)
    PICTAVO_PROP_DEFAULT(HideSelection, true)
    PICTAVO_PROP_DEFAULT(MultiSelect, false)
    PICTAVO_PROP_DEFAULT(ReadOnly, false)
    PICTAVO_PROP_DEFAULT(RowSelect, false)
    PICTAVO_PROP_DEFAULT(ShowColumnHeaders, true)
    PICTAVO_PROP(SmallImages)
    PICTAVO_PROP_DEFAULT(TabStop, true)
    PICTAVO_PROP_DEFAULT(ViewStyle, vsIcon)
    PICTAVO_EVENT(OnColumnClick)
    PICTAVO_EVENT(OnDeletion)
    PICTAVO_EVENT(OnItemChecked)
    PICTAVO_EVENT(OnSelectItem)
PICTAVO_END_PROPS

namespace {
QTreeWidget* Tree(const TListView* v) { return static_cast<QTreeWidget*>(v->Widget()); }
Qt::Alignment QtAlignment(TAlignment a) {
    return (a == taCenter ? Qt::AlignHCenter : a == taRightJustify ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
}
}  // namespace

TListView::TListView(TComponent* AOwner) : TWinControl(AOwner, new QTreeWidget(NurseryWidget())) {
    columns_ = std::make_unique<TListColumns>(this);
    items_ = std::make_unique<TListItems>(this);
    SetTabStop(true);
    SetColor(clWindow);
    SetBounds(0, 0, 250, 150);
    QTreeWidget* t = Tree(this);
    t->setFocusPolicy(Qt::StrongFocus);
    t->setRootIsDecorated(false);
    t->setItemsExpandable(false);
    t->setUniformRowHeights(true);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    t->header()->setStretchLastSection(false);
    t->header()->setSectionsClickable(true);
    UpdateColumns();
    QObject::connect(t->selectionModel(), &QItemSelectionModel::selectionChanged, t,
                     [this](const QItemSelection& selected, const QItemSelection& deselected) {
                         if (syncing_ || IsDestroying()) return;
                         std::vector<std::pair<TListItem*, bool>> changes;
                         for (const QModelIndex& i : deselected.indexes())
                             if (i.column() == 0) changes.emplace_back(items_->Item(i.row()), false);
                         for (const QModelIndex& i : selected.indexes())
                             if (i.column() == 0) changes.emplace_back(items_->Item(i.row()), true);
                         CallProgram(this, [&] {
                             for (auto& [item, on] : changes) FireEvent(this, OnSelectItem, this, item, on);
                         });
                     });
    QObject::connect(t->header(), &QHeaderView::sectionClicked, t, [this](int section) {
        if (!columnClick_ || section < 0 || section >= columns_->Count()) return;
        CallProgram(this, [&] { FireEvent(this, OnColumnClick, this, columns_->Items(section)); });
    });
    QObject::connect(t, &QTreeWidget::itemChanged, t, [this](QTreeWidgetItem* item, int column) {
        if (syncing_ || column != 0 || !checkboxes_) return;
        CallProgram(this, [&] { FireEvent(this, OnItemChecked, this, TListItems::ItemOf(item)); });
    });
}

TListView::~TListView() {
    if (smallImages_) smallImages_->RemoveFreeNotification(this);
}

void TListView::SetColumns(TListColumns* v) {
    if (v) columns_->Assign(v);
}

void TListView::UpdateColumns() {
    QTreeWidget* t = Tree(this);
    const int n = std::max(columns_->Count(), 1);
    t->setColumnCount(n);
    QStringList labels;
    for (int i = 0; i < columns_->Count(); ++i) labels << QStr(columns_->Items(i)->Caption());
    t->setHeaderLabels(labels);
    QHeaderView* h = t->header();
    for (int i = 0; i < columns_->Count(); ++i) {
        TListColumn* c = columns_->Items(i);
        h->setSectionResizeMode(i, c->AutoSize() ? QHeaderView::Stretch : QHeaderView::Interactive);
        if (!c->AutoSize()) h->resizeSection(i, c->width_);
        t->headerItem()->setTextAlignment(i, QtAlignment(c->Alignment()));
    }
    for (int i = 0; i < items_->Count(); ++i) UpdateRow(items_->Item(i));
}

void TListView::UpdateRow(TListItem* row) {
    ++syncing_;
    for (int i = 0; i < row->SubItems()->Count(); ++i) {
        row->item_->setText(i + 1, QStr(row->SubItems()->Strings(i)));
        if (i + 1 < columns_->Count()) row->item_->setTextAlignment(i + 1, QtAlignment(columns_->Items(i + 1)->Alignment()));
    }
    for (int i = row->SubItems()->Count() + 1; i < row->item_->columnCount(); ++i) row->item_->setText(i, QString());
    --syncing_;
}

void TListView::SetViewStyle(TViewStyle v) {
    viewStyle_ = v;
    // Rows with columns stand in for every style; only the header is report style's own.
    Tree(this)->setHeaderHidden(v != vsReport || !showColumnHeaders_);
}

// Rows are always selected whole here; the flag is kept for the program.
void TListView::SetRowSelect(bool v) { rowSelect_ = v; }

void TListView::SetMultiSelect(bool v) {
    multiSelect_ = v;
    Tree(this)->setSelectionMode(v ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
}

void TListView::SetCheckboxes(bool v) {
    checkboxes_ = v;
    ++syncing_;
    for (int i = 0; i < items_->Count(); ++i) {
        QTreeWidgetItem* item = items_->Item(i)->item_;
        if (v) item->setCheckState(0, Qt::Unchecked);
        else item->setData(0, Qt::CheckStateRole, QVariant());
    }
    --syncing_;
}

void TListView::SetShowColumnHeaders(bool v) {
    showColumnHeaders_ = v;
    SetViewStyle(viewStyle_);
}

void TListView::SetColumnClick(bool v) {
    columnClick_ = v;
    Tree(this)->header()->setSectionsClickable(v);
}

void TListView::SetSmallImages(TImageList* v) {
    if (smallImages_) smallImages_->RemoveFreeNotification(this);
    smallImages_ = v;
    if (v) v->FreeNotification(this);
    for (int i = 0; i < items_->Count(); ++i) items_->Item(i)->SetImageIndex(items_->Item(i)->ImageIndex());
}

void TListView::Notification(TComponent* AComponent, TOperation Operation) {
    TWinControl::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == smallImages_) SetSmallImages(nullptr);
}

TListItem* TListView::Selected() const {
    for (int i = 0; i < items_->Count(); ++i)
        if (items_->Item(i)->Selected()) return items_->Item(i);
    return nullptr;
}

void TListView::SetSelected(TListItem* v) {
    ClearSelection();
    if (v) v->SetSelected(true);
}

int TListView::ItemIndex() const {
    TListItem* s = Selected();
    return s ? s->Index() : -1;
}

void TListView::SetItemIndex(int v) { SetSelected(v >= 0 && v < items_->Count() ? items_->Item(v) : nullptr); }

int TListView::SelCount() const {
    int n = 0;
    for (int i = 0; i < items_->Count(); ++i)
        if (items_->Item(i)->Selected()) ++n;
    return n;
}

TListItem* TListView::ItemFocused() const { return TListItems::ItemOf(Tree(this)->currentItem()); }

void TListView::SetItemFocused(TListItem* v) {
    if (v) v->SetFocused(true);
}

TListItem* TListView::GetItemAt(int X, int Y) const {
    QTreeWidget* t = Tree(this);
    return TListItems::ItemOf(t->itemAt(t->viewport()->mapFrom(t, QPoint(X, Y))));
}

void TListView::ClearSelection() { Tree(this)->clearSelection(); }

void TListView::SelectAll() {
    if (multiSelect_) Tree(this)->selectAll();
}
