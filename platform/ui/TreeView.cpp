#include "platform/ui/TreeView.h"

#include "platform/graphics/ImageList.h"
#include "platform/ui/qt/Glyphs.h"
#include "platform/ui/qt/UiState.h"

#include <QtGui/QPixmap>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QTreeWidget>

using namespace ui_detail;

PICTAVO_BEGIN_PROPS(TTreeView, TWinControl)
    PICTAVO_PROP_DEFAULT(AutoExpand, false)
    PICTAVO_PROP_DEFAULT(HideSelection, true)
    PICTAVO_PROP(Images)
    PICTAVO_PROP_DEFAULT(ReadOnly, false)
    PICTAVO_PROP_DEFAULT(RowSelect, false)
    PICTAVO_PROP_DEFAULT(ShowButtons, true)
    PICTAVO_PROP_DEFAULT(ShowLines, true)
    PICTAVO_PROP_DEFAULT(ShowRoot, true)
    PICTAVO_PROP_DEFAULT(TabStop, true)
    PICTAVO_EVENT(OnChange)
    PICTAVO_EVENT(OnChanging)
    PICTAVO_EVENT(OnCollapsed)
    PICTAVO_EVENT(OnDeletion)
    PICTAVO_EVENT(OnExpanded)
PICTAVO_END_PROPS

namespace {
QTreeWidget* Tree(const TTreeView* v) { return static_cast<QTreeWidget*>(v->Widget()); }
}  // namespace

TTreeView::TTreeView(TComponent* AOwner) : TWinControl(AOwner, new QTreeWidget(NurseryWidget())) {
    items_ = std::make_unique<TTreeNodes>(this);
    SetTabStop(true);
    SetColor(clWindow);
    SetBounds(0, 0, 121, 97);
    QTreeWidget* t = Tree(this);
    t->setFocusPolicy(Qt::StrongFocus);
    t->setColumnCount(1);
    t->setHeaderHidden(true);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    ApplyDecoration();
    QObject::connect(t, &QTreeWidget::currentItemChanged, t, [this](QTreeWidgetItem* cur, QTreeWidgetItem* prev) {
        if (syncing_ || IsDestroying()) return;
        CallProgram(this, [&] { CurrentChanged(TTreeNodes::NodeOf(cur), TTreeNodes::NodeOf(prev)); });
    });
    QObject::connect(t, &QTreeWidget::itemExpanded, t, [this](QTreeWidgetItem* item) {
        CallProgram(this, [&] { FireEvent(this, OnExpanded, this, TTreeNodes::NodeOf(item)); });
    });
    QObject::connect(t, &QTreeWidget::itemCollapsed, t, [this](QTreeWidgetItem* item) {
        CallProgram(this, [&] { FireEvent(this, OnCollapsed, this, TTreeNodes::NodeOf(item)); });
    });
}

TTreeView::~TTreeView() {
    if (images_) images_->RemoveFreeNotification(this);
}

TTreeNode* TTreeView::Selected() const { return TTreeNodes::NodeOf(Tree(this)->currentItem()); }

// From the program as from the user: OnChanging may refuse, then OnChange.
void TTreeView::SetSelected(TTreeNode* v) {
    if (v == Selected()) return;
    if (!CanChange(v)) return;
    ++syncing_;
    Tree(this)->setCurrentItem(v ? v->item_ : nullptr);
    if (!v) Tree(this)->clearSelection();
    --syncing_;
    lastSelected_ = v;
    Change(v);
}

// The user moved the selection: a refusal of OnChanging puts it back.
void TTreeView::CurrentChanged(TTreeNode* node, TTreeNode*) {
    if (node == lastSelected_) return;
    const auto alive = AliveToken(this);
    if (!CanChange(node)) {
        if (alive.expired()) return;
        ++syncing_;
        Tree(this)->setCurrentItem(lastSelected_ ? lastSelected_->item_ : nullptr);
        --syncing_;
        return;
    }
    if (alive.expired()) return;
    lastSelected_ = node;
    Change(node);
}

bool TTreeView::CanChange(TTreeNode* Node) {
    bool allow = true;
    FireEvent(this, OnChanging, this, Node, allow);
    return allow;
}

void TTreeView::Change(TTreeNode* Node) { FireEvent(this, OnChange, this, Node); }

TTreeNode* TTreeView::TopItem() const { return TTreeNodes::NodeOf(Tree(this)->itemAt(2, 2)); }

TTreeNode* TTreeView::GetNodeAt(int X, int Y) const {
    QTreeWidget* t = Tree(this);
    return TTreeNodes::NodeOf(t->itemAt(t->viewport()->mapFrom(t, QPoint(X, Y))));
}

void TTreeView::SetAutoExpand(bool v) { autoExpand_ = v; }

void TTreeView::SetShowButtons(bool v) {
    showButtons_ = v;
    ApplyDecoration();
}

void TTreeView::SetShowRoot(bool v) {
    showRoot_ = v;
    ApplyDecoration();
}

void TTreeView::ApplyDecoration() {
    QTreeWidget* t = Tree(this);
    t->setRootIsDecorated(showRoot_ && showButtons_);
    t->setItemsExpandable(true);
}

void TTreeView::FullExpand() {
    for (TTreeNode* n = items_->GetFirstNode(); n; n = n->GetNext()) n->SetExpanded(true);
}

void TTreeView::FullCollapse() {
    for (TTreeNode* n = items_->GetFirstNode(); n; n = n->GetNext()) n->SetExpanded(false);
}

void TTreeView::SetImages(TImageList* v) {
    if (images_) images_->RemoveFreeNotification(this);
    images_ = v;
    if (v) v->FreeNotification(this);
    for (TTreeNode* n = items_->GetFirstNode(); n; n = n->GetNext()) UpdateIcon(n);
}

void TTreeView::Notification(TComponent* AComponent, TOperation Operation) {
    TWinControl::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == images_) SetImages(nullptr);
}

void TTreeView::UpdateIcon(TTreeNode* node) {
    const QImage image = ImageListImage(images_, node->ImageIndex());
    node->item_->setIcon(0, image.isNull() ? QIcon() : QIcon(QPixmap::fromImage(image)));
}
