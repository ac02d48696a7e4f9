#include "platform/ui/CustomListBox.h"

#include "platform/graphics/Canvas.h"
#include "platform/ui/qt/ListBoxStrings.h"
#include "platform/ui/qt/OwnerDraw.h"
#include "platform/ui/qt/QtText.h"
#include "platform/ui/qt/UiState.h"

#include <QtWidgets/QListWidget>
#include <QtWidgets/QScrollBar>

using namespace ui_detail;

PICTAVO_BEGIN_PROPS(TCustomListBox, TWinControl)
    PICTAVO_PROP_DEFAULT(ExtendedSelect, true)
    PICTAVO_PROP(ItemHeight)
    PICTAVO_PROP(ItemIndex)
    PICTAVO_PROP(Items)
    PICTAVO_PROP_DEFAULT(MultiSelect, false)
    PICTAVO_PROP_DEFAULT(Sorted, false)
    PICTAVO_PROP_DEFAULT(Style, lbStandard)
    PICTAVO_PROP_DEFAULT(TabStop, true)
    PICTAVO_EVENT(OnDrawItem)
    PICTAVO_EVENT(OnMeasureItem)
PICTAVO_END_PROPS

namespace {
QListWidget* List(const TCustomListBox* b) { return static_cast<QListWidget*>(b->Widget()); }
}  // namespace

TCustomListBox::TCustomListBox(TComponent* AOwner) : TWinControl(AOwner, new QListWidget(NurseryWidget())) {
    // Clicks come from the selection (mouse and keys alike).
    SetControlStyle(ControlStyle() - TControlStyle{csClickEvents});
    items_ = std::make_unique<ListBoxStrings>(this);
    itemCanvas_ = std::make_unique<ItemCanvas>();
    SetTabStop(true);
    SetColor(clWindow);
    SetBounds(0, 0, 121, 97);
    QListWidget* list = List(this);
    list->setFocusPolicy(Qt::StrongFocus);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    QObject::connect(list, &QListWidget::itemSelectionChanged, list, [this] {
        if (syncing_) return;
        CallProgram(this, [this] { Click(); });
    });
    QObject::connect(list, &QListWidget::itemChanged, list, [this](QListWidgetItem* item) {
        if (syncing_ || !ItemsCheckable()) return;
        const int index = List(this)->row(item);
        CallProgram(this, [this, index] { ClickCheck(index); });
    });
}

TCustomListBox::~TCustomListBox() = default;

TStrings* TCustomListBox::Items() const { return items_.get(); }

void TCustomListBox::SetItems(TStrings* v) {
    if (v) items_->Assign(v);
}

int TCustomListBox::Count() const { return items_->Count(); }

int TCustomListBox::ItemIndex() const {
    QListWidget* list = List(this);
    const int row = list->currentRow();
    if (multiSelect_) return row;
    return row >= 0 && list->item(row)->isSelected() ? row : -1;
}

void TCustomListBox::SetItemIndex(int v) {
    QListWidget* list = List(this);
    ++syncing_;
    if (v < 0 || v >= list->count()) {
        if (!multiSelect_) list->clearSelection();
        list->setCurrentRow(-1);
    } else if (multiSelect_) {
        list->setCurrentRow(v, QItemSelectionModel::NoUpdate);
    } else {
        list->setCurrentRow(v, QItemSelectionModel::ClearAndSelect);
    }
    --syncing_;
}

bool TCustomListBox::Selected(int index) const {
    if (index < 0 || index >= Count()) throw EListError("List index out of bounds (" + AnsiString(index) + ")");
    return List(this)->item(index)->isSelected();
}

void TCustomListBox::SetSelected(int index, bool v) {
    if (index < 0 || index >= Count()) throw EListError("List index out of bounds (" + AnsiString(index) + ")");
    ++syncing_;
    if (!multiSelect_ && v) List(this)->setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
    else List(this)->item(index)->setSelected(v);
    --syncing_;
}

int TCustomListBox::SelCount() const {
    if (!multiSelect_) return -1;
    return int(List(this)->selectedItems().size());
}

void TCustomListBox::ClearSelection() {
    ++syncing_;
    List(this)->clearSelection();
    --syncing_;
}

void TCustomListBox::SelectAll() {
    if (!multiSelect_) return;
    ++syncing_;
    List(this)->selectAll();
    --syncing_;
}

void TCustomListBox::Clear() { items_->Clear(); }

void TCustomListBox::SetMultiSelect(bool v) {
    multiSelect_ = v;
    ApplySelectionMode();
}

void TCustomListBox::SetExtendedSelect(bool v) {
    extendedSelect_ = v;
    ApplySelectionMode();
}

void TCustomListBox::ApplySelectionMode() {
    ++syncing_;
    List(this)->setSelectionMode(!multiSelect_   ? QAbstractItemView::SingleSelection
                                 : extendedSelect_ ? QAbstractItemView::ExtendedSelection
                                                   : QAbstractItemView::MultiSelection);
    --syncing_;
}

void TCustomListBox::SetSorted(bool v) {
    sorted_ = v;
    if (v) items_->Sort();
}

void TCustomListBox::SetStyle(TListBoxStyle v) {
    style_ = v;
    ApplyStyle();
}

void TCustomListBox::SetItemHeight(int v) {
    if (v <= 0) return;
    itemHeight_ = v;
    ApplyStyle();
}

void TCustomListBox::ApplyStyle() {
    QListWidget* list = List(this);
    const bool ownerDraw = style_ == lbOwnerDrawFixed || style_ == lbOwnerDrawVariable || style_ == lbVirtualOwnerDraw;
    if (!ownerDraw) {
        list->setItemDelegate(new QStyledItemDelegate(list));
        list->setUniformItemSizes(false);
        return;
    }
    list->setUniformItemSizes(style_ != lbOwnerDrawVariable);
    list->setItemDelegate(new OwnerDrawDelegate(
        list,
        [this](QPainter* painter, int index, const TRect& rect, TOwnerDrawState state) {
            QListWidget* l = List(this);
            if (l->currentRow() == index && l->hasFocus()) state << odFocused;
            itemCanvas_->Begin(l->viewport()->size(), rect, Font(), Color(), state);
            CallProgram(this, [&] { DrawItem(index, rect, state); });
            if (state.Contains(odFocused)) itemCanvas_->Canvas()->DrawFocusRect(rect);
            itemCanvas_->Finish(painter, rect);
        },
        [this](int index) {
            int height = itemHeight_;
            if (style_ == lbOwnerDrawVariable) CallProgram(this, [&] { MeasureItem(index, height); });
            return height;
        }));
}

void TCustomListBox::DrawItem(int Index, const TRect& Rect, TOwnerDrawState State) {
    if (OnDrawItem) {
        FireEvent(this, OnDrawItem, this, Index, Rect, State);
        return;
    }
    TCanvas* c = Canvas();
    c->FillRect(Rect);
    if (Index >= 0 && Index < Count()) c->TextOut(Rect.Left + 2, Rect.Top, items_->Strings(Index));
}

void TCustomListBox::MeasureItem(int Index, int& Height) { FireEvent(this, OnMeasureItem, this, Index, Height); }

TCanvas* TCustomListBox::Canvas() const { return itemCanvas_->Canvas(); }

int TCustomListBox::TopIndex() const {
    QListWidget* list = List(this);
    QListWidgetItem* item = list->itemAt(2, 2);
    return item ? list->row(item) : 0;
}

void TCustomListBox::SetTopIndex(int v) {
    QListWidget* list = List(this);
    if (v >= 0 && v < list->count()) list->scrollToItem(list->item(v), QAbstractItemView::PositionAtTop);
}

int TCustomListBox::ItemAtPos(const TPoint& Pos, bool Existing) const {
    QListWidget* list = List(this);
    const QPoint p = list->viewport()->mapFrom(list, QPoint(Pos.x, Pos.y));
    if (QListWidgetItem* item = list->itemAt(p)) return list->row(item);
    return Existing ? -1 : list->count();
}

TRect TCustomListBox::ItemRect(int Index) const {
    QListWidget* list = List(this);
    if (Index < 0 || Index >= list->count()) return TRect();
    const QRect r = list->visualItemRect(list->item(Index));
    return FromQRect(QRect(list->viewport()->mapTo(list, r.topLeft()), r.size()));
}
