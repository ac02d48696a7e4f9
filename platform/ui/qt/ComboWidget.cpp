#include "platform/ui/qt/ComboWidget.h"

#include "platform/graphics/Canvas.h"
#include "platform/ui/CustomComboBox.h"
#include "platform/ui/qt/OwnerDraw.h"
#include "platform/ui/qt/UiState.h"

#include <QtGui/QPainter>
#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QStyleOptionComboBox>
#include <QtWidgets/QStylePainter>

namespace ui_detail {

struct ComboAccess {
    static bool OwnerDraw(const TCustomComboBox* c) {
        return c->Style() == csOwnerDrawFixed || c->Style() == csOwnerDrawVariable;
    }
    static void DropDown(TCustomComboBox* c) { c->DropDown(); }
    static void SettleEditability(const TCustomComboBox* c) { (void)c->Box(); }
    static void CloseUp(TCustomComboBox* c) { c->CloseUp(); }
    // Paints item index on the control's canvas and puts it onto painter.
    static void Paint(TCustomComboBox* c, QPainter* painter, const QSize& area, int index, const TRect& rect,
                      TOwnerDrawState state) {
        ItemCanvas* ic = c->itemCanvas_.get();
        ic->Begin(area, rect, c->Font(), c->Color(), state);
        CallProgram(c, [&] { c->DrawItem(index, rect, state); });
        if (state.Contains(odFocused) && !state.Contains(odComboBoxEdit)) ic->Canvas()->DrawFocusRect(rect);
        ic->Finish(painter, rect);
    }
    static int Measure(TCustomComboBox* c, int index) {
        int height = c->ItemHeight();
        if (c->Style() == csOwnerDrawVariable) CallProgram(c, [&] { c->MeasureItem(index, height); });
        return height;
    }
};

ComboWidget::ComboWidget() : QComboBox(NurseryWidget()) {}

TCustomComboBox* ComboWidget::Control() const {
    TControl* c = ControlOfWidget(this);
    return c && !c->IsDestroying() ? static_cast<TCustomComboBox*>(c) : nullptr;
}

// Qt hands a box's font to its list by building the list's window, on every box's first
// font change; most boxes never drop down, so the list takes the font when first shown.
void ComboWidget::changeEvent(QEvent* e) {
    if (e->type() == QEvent::FontChange && !ListBuilt()) {
        listFontOwed_ = true;
        updateGeometry();
        QWidget::changeEvent(e);
        return;
    }
    QComboBox::changeEvent(e);
}

void ComboWidget::showEvent(QShowEvent* e) {
    if (TCustomComboBox* c = Control()) ComboAccess::SettleEditability(c);
    QComboBox::showEvent(e);
}

bool ComboWidget::ListBuilt() const {
    for (QObject* child : children())
        if (auto* w = qobject_cast<QWidget*>(child); w && w->isWindow()) return true;
    return false;
}

void ComboWidget::OweListStyle() { listStyleOwed_ = true; }

void ComboWidget::PayListDebts() {
    if (listFontOwed_) {
        listFontOwed_ = false;
        QAbstractItemView* list = view();
        list->parentWidget()->setFont(font());
        list->doItemsLayout();
    }
    if (listStyleOwed_) {
        listStyleOwed_ = false;
        if (TCustomComboBox* c = Control()) ApplyComboStyle(c);
    }
}

void ComboWidget::showPopup() {
    PayListDebts();
    if (TCustomComboBox* c = Control()) {
        const auto alive = AliveToken(c);
        inDropDown_ = true;
        cancelled_ = false;
        CallProgram(c, [c] { ComboAccess::DropDown(c); });
        if (alive.expired()) return;
        inDropDown_ = false;
        if (cancelled_) return;
    }
    dropped_ = true;
    QComboBox::showPopup();
}

void ComboWidget::CancelDrop() {
    if (inDropDown_) cancelled_ = true;
    else hidePopup();
}

void ComboWidget::hidePopup() {
    QComboBox::hidePopup();
    if (!dropped_) return;
    dropped_ = false;
    if (TCustomComboBox* c = Control()) CallProgram(c, [c] { ComboAccess::CloseUp(c); });
}

// Owner-drawn styles: the frame and button as usual, the face's field painted by the
// control as the selected item with odComboBoxEdit.
void ComboWidget::paintEvent(QPaintEvent* e) {
    TCustomComboBox* c = Control();
    if (!c || !ComboAccess::OwnerDraw(c)) {
        QComboBox::paintEvent(e);
        return;
    }
    QStylePainter painter(this);
    QStyleOptionComboBox opt;
    initStyleOption(&opt);
    opt.currentText.clear();
    opt.currentIcon = QIcon();
    painter.drawComplexControl(QStyle::CC_ComboBox, opt);
    const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, this);
    TOwnerDrawState state{odComboBoxEdit};
    if (hasFocus()) state << odFocused << odSelected;
    if (!isEnabled()) state << odDisabled;
    ComboAccess::Paint(c, &painter, size(), currentIndex(), FromQRect(field), state);
}

void ApplyComboStyle(TCustomComboBox* combo) {
    auto* box = static_cast<QComboBox*>(combo->Widget());
    if (auto* own = dynamic_cast<ComboWidget*>(box); own && !own->ListBuilt()) {
        own->OweListStyle();
        box->update();
        return;
    }
    QAbstractItemView* view = box->view();
    if (!ComboAccess::OwnerDraw(combo)) {
        view->setItemDelegate(new QStyledItemDelegate(view));
        box->update();
        return;
    }
    view->setItemDelegate(new OwnerDrawDelegate(
        view,
        [combo, view](QPainter* painter, int index, const TRect& rect, TOwnerDrawState state) {
            ComboAccess::Paint(combo, painter, view->viewport()->size(), index, rect, state);
        },
        [combo](int index) { return ComboAccess::Measure(combo, index); }));
    box->update();
}

}  // namespace ui_detail
