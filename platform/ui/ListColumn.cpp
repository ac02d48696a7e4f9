#include "platform/ui/ListColumn.h"

#include "platform/ui/ListView.h"

#include <QtWidgets/QHeaderView>
#include <QtWidgets/QTreeWidget>

PICTAVO_BEGIN_PROPS(TListColumn, TCollectionItem)
    PICTAVO_PROP_DEFAULT(Alignment, taLeftJustify)
    PICTAVO_PROP_DEFAULT(AutoSize, false)
    PICTAVO_PROP(Caption)
    PICTAVO_PROP_DEFAULT(Width, 50)
PICTAVO_END_PROPS

TListColumn::TListColumn(TCollection* Collection) : TCollectionItem(Collection) {}

void TListColumn::Assign(TPersistent* Source) {
    auto* c = dynamic_cast<TListColumn*>(Source);
    if (!c) {
        TCollectionItem::Assign(Source);
        return;
    }
    caption_ = c->caption_;
    width_ = c->Width();
    alignment_ = c->alignment_;
    autoSize_ = c->autoSize_;
    Changed(true);
}

void TListColumn::SetCaption(const AnsiString& v) {
    caption_ = v;
    Changed(false);
}

// The width the user dragged the column to, once it is in a view.
int TListColumn::Width() const {
    auto* view = Collection() ? dynamic_cast<TListView*>(Collection()->Owner()) : nullptr;
    if (!view || autoSize_) return width_;
    const int size = static_cast<QTreeWidget*>(view->Widget())->header()->sectionSize(Index());
    return size > 0 ? size : width_;
}

void TListColumn::SetWidth(int v) {
    width_ = v;
    Changed(true);
}

void TListColumn::SetAlignment(TAlignment v) {
    alignment_ = v;
    Changed(false);
}

void TListColumn::SetAutoSize(bool v) {
    autoSize_ = v;
    Changed(true);
}
