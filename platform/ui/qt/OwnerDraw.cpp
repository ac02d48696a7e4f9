#include "platform/ui/qt/OwnerDraw.h"

#include "platform/graphics/Canvas.h"
#include "platform/graphics/Region.h"
#include "platform/graphics/qt/GraphicsQt.h"

#include <QtGui/QPainter>

namespace ui_detail {

ItemCanvas::ItemCanvas() : canvas_(std::make_unique<TCanvas>(this)) {}
ItemCanvas::~ItemCanvas() = default;

void ItemCanvas::Begin(const QSize& area, const TRect& rect, const TFont* font, TColor color, TOwnerDrawState state) {
    const QSize need = area.expandedTo(QSize(rect.Right, rect.Bottom));
    if (image_.width() < need.width() || image_.height() < need.height())
        image_ = QImage(need.expandedTo(image_.size()), QImage::Format_RGB32);
    TRegion clip;
    SetQRegion(clip, QRegion(ToQRect(rect)));
    canvas_->SetClipRegion(&clip);
    if (font) canvas_->Font()->Assign(const_cast<TFont*>(font));
    const bool selected = state.Contains(odSelected);
    canvas_->Brush()->SetStyle(bsSolid);
    canvas_->Brush()->SetColor(selected ? clHighlight : color);
    if (selected) canvas_->Font()->SetColor(clHighlightText);
    else if (state.Contains(odDisabled)) canvas_->Font()->SetColor(clGrayText);
    canvas_->Pen()->SetMode(pmCopy);
}

void ItemCanvas::Finish(QPainter* painter, const TRect& rect) {
    canvas_->SetClipRegion(nullptr);
    const QRect r = ToQRect(rect);
    painter->drawImage(r.topLeft(), image_, r);
}

TOwnerDrawState OwnerDrawStateOf(const QStyleOptionViewItem& option) {
    TOwnerDrawState s;
    if (option.state & QStyle::State_Selected) s << odSelected;
    if (!(option.state & QStyle::State_Enabled)) s << odDisabled << odGrayed;
    if (option.state & QStyle::State_HasFocus) s << odFocused;
    return s;
}

void OwnerDrawDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    if (paint_) paint_(painter, index.row(), FromQRect(option.rect), OwnerDrawStateOf(option));
}

QSize OwnerDrawDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    if (measure_) size.setHeight(measure_(index.row()));
    return size;
}

}  // namespace ui_detail
