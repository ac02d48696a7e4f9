#include "platform/ui/ListItem.h"

#include "platform/graphics/ImageList.h"
#include "platform/ui/ListView.h"
#include "platform/ui/qt/Glyphs.h"
#include "platform/ui/qt/QtText.h"

#include <QtGui/QPixmap>
#include <QtWidgets/QTreeWidget>

using namespace ui_detail;

PICTAVO_CLASS_INFO(TListItem, TPersistent)

TListItem::TListItem(TListItems* owner) : owner_(owner), subItems_(std::make_unique<TStringList>()) {
    subItems_->OnChange = TNotifyEvent(this, &TListItem::SubItemsChanged);
}

TListItem::~TListItem() { subItems_->OnChange = nullptr; }

TListView* TListItem::ListView() const { return owner_->Owner(); }

AnsiString TListItem::Caption() const { return Ansi(item_->text(0)); }

void TListItem::SetCaption(const AnsiString& v) {
    ++ListView()->syncing_;
    item_->setText(0, QStr(v));
    --ListView()->syncing_;
}

void TListItem::SetSubItems(TStrings* v) {
    if (v) subItems_->Assign(v);
}

void TListItem::SubItemsChanged(TObject*) { ListView()->UpdateRow(this); }

void TListItem::SetImageIndex(int v) {
    imageIndex_ = v;
    const QImage image = ImageListImage(ListView()->SmallImages(), v);
    item_->setIcon(0, image.isNull() ? QIcon() : QIcon(QPixmap::fromImage(image)));
}

bool TListItem::Checked() const { return item_->checkState(0) == Qt::Checked; }

void TListItem::SetChecked(bool v) {
    ++ListView()->syncing_;
    item_->setCheckState(0, v ? Qt::Checked : Qt::Unchecked);
    --ListView()->syncing_;
}

bool TListItem::Selected() const { return item_->isSelected(); }

void TListItem::SetSelected(bool v) {
    QTreeWidget* tree = item_->treeWidget();
    if (v && !ListView()->MultiSelect()) tree->setCurrentItem(item_, 0, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    else item_->setSelected(v);
}

bool TListItem::Focused() const { return item_->treeWidget()->currentItem() == item_; }

void TListItem::SetFocused(bool v) {
    if (v) item_->treeWidget()->setCurrentItem(item_, 0, QItemSelectionModel::NoUpdate);
}

int TListItem::Index() const { return item_->treeWidget()->indexOfTopLevelItem(item_); }

void TListItem::MakeVisible(bool) { item_->treeWidget()->scrollToItem(item_); }

void TListItem::Delete() { owner_->Delete(Index()); }
