#pragma once
// Owner-drawn items of list and combo controls: the item is painted by the program on a
// TCanvas (the control's Canvas) over an image of the control's area, then copied onto the
// widget; for the layer's own .cpp files.

#include "platform/graphics/CanvasTarget.h"
#include "platform/ui/ControlTypes.h"

#include <QtGui/QImage>
#include <QtWidgets/QStyledItemDelegate>

#include <functional>
#include <memory>

class TCanvas;
class TFont;

namespace ui_detail {

class ItemCanvas : public TCanvasTarget {
public:
    ItemCanvas();
    ~ItemCanvas() override;

    TCanvas* Canvas() const { return canvas_.get(); }
    // Prepares Canvas for one item inside an area of the given size: drawing is clipped to
    // rect; brush and font take the item's colours (highlight when selected).
    void Begin(const QSize& area, const TRect& rect, const TFont* font, TColor color, TOwnerDrawState state);
    // Puts the item's rectangle of the image onto the widget.
    void Finish(QPainter* painter, const TRect& rect);

    QImage* BeginDraw() override { return image_.isNull() ? nullptr : &image_; }
    void EndDraw(const TRect&) override {}

private:
    QImage image_;
    std::unique_ptr<TCanvas> canvas_;
};

// A delegate that hands every item of a view to the control to paint and measure.
class OwnerDrawDelegate : public QStyledItemDelegate {
public:
    using PaintFn = std::function<void(QPainter* painter, int index, const TRect& rect, TOwnerDrawState state)>;
    using MeasureFn = std::function<int(int index)>;
    OwnerDrawDelegate(QObject* parent, PaintFn paint, MeasureFn measure)
        : QStyledItemDelegate(parent), paint_(std::move(paint)), measure_(std::move(measure)) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    PaintFn paint_;
    MeasureFn measure_;
};

// The state of an item as the class library reports it to owner-draw handlers.
TOwnerDrawState OwnerDrawStateOf(const QStyleOptionViewItem& option);

}  // namespace ui_detail
