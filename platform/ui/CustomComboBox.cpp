#include "platform/ui/CustomComboBox.h"

#include "platform/graphics/Canvas.h"
#include "platform/ui/qt/ComboWidget.h"
#include "platform/ui/qt/TrackedStrings.h"
#include "platform/ui/qt/OwnerDraw.h"
#include "platform/ui/qt/UiState.h"

#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>

#include <algorithm>

using namespace ui_detail;

PICTAVO_BEGIN_PROPS(TCustomComboBox, TWinControl)
    PICTAVO_PROP_DEFAULT(DropDownCount, 8)
    PICTAVO_PROP(ItemHeight)
    PICTAVO_PROP(ItemIndex)
    PICTAVO_PROP(Items)
    PICTAVO_PROP_DEFAULT(Style, csDropDown)
    PICTAVO_PROP(Text)
    PICTAVO_EVENT(OnChange)
    PICTAVO_EVENT(OnSelect)
PICTAVO_END_PROPS

namespace {
QComboBox* Combo(const TCustomComboBox* c) { return c->Box(); }

}  // namespace

TCustomComboBox::TCustomComboBox(TComponent* AOwner) : TCustomComboBox(AOwner, new ComboWidget) {}

TCustomComboBox::TCustomComboBox(TComponent* AOwner, QWidget* widget) : TWinControl(AOwner, widget) {
    itemCanvas_ = std::make_unique<ItemCanvas>();
    items_ = std::make_unique<TrackedStrings>();
    items_->OnChange = TNotifyEvent(this, &TCustomComboBox::ItemsChanged);
    SetTabStop(true);
    SetColor(clWindow);
    Wire();
}

QComboBox* TCustomComboBox::Box() const {
    auto* box = static_cast<QComboBox*>(Widget());
    if (editablePending_ >= 0 && box) {
        const bool editable = editablePending_ == 1;
        editablePending_ = -1;
        if (!editable || !textOwed_) {
            textOwed_ = false;
            box->setEditable(editable);
            return box;
        }
        // The text set before the edit line existed goes into it, as it would have then.
        textOwed_ = false;
        syncing_ = true;
        box->setEditable(true);
        box->setEditText(QString::fromUtf8(Text().c_str()));
        syncing_ = false;
    }
    return box;
}

bool TCustomComboBox::EditLineOwed() const {
    return editablePending_ == 1 && !static_cast<QComboBox*>(Widget())->isEditable();
}

TCustomComboBox::~TCustomComboBox() { items_->OnChange = nullptr; }

void TCustomComboBox::Wire() {
    auto* c = static_cast<QComboBox*>(Widget());
    c->setFocusPolicy(Qt::StrongFocus);
    QObject::connect(c, qOverload<int>(&QComboBox::activated), c, [this](int) {
        if (syncing_) return;
        TextFromWidget(AnsiString(Combo(this)->currentText().toUtf8().toStdString()));
        CallProgram(this, [this] {
            Change();
            Select();
        });
    });
    QObject::connect(c, &QComboBox::editTextChanged, c, [this](const QString& t) {
        if (syncing_) return;
        TextFromWidget(AnsiString(t.toUtf8().toStdString()));
        CallProgram(this, [this] { Change(); });
    });
}

void TCustomComboBox::SetItems(TStrings* v) {
    if (v) items_->Assign(v);
}

void TCustomComboBox::ItemsChanged(TObject*) {
    // A box still to become editable that shows nothing stays as it is: once editable it
    // shows nothing either (its edit line takes the chosen line's text, and none is chosen),
    // and building the edit line for every list filled at start costs more than the list.
    auto* raw = static_cast<QComboBox*>(Widget());
    const bool owedEdit = EditLineOwed() && raw->currentText().isEmpty();
    QComboBox* c = owedEdit ? raw : Combo(this);
    const bool editable = owedEdit || c->isEditable();
    syncing_ = true;
    const QString text = c->currentText();
    // A list filled line by line only grows: the lines it has stay, the new ones follow.
    auto* items = static_cast<TrackedStrings*>(items_.get());
    const int kept = std::min({c->count(), items->Count(), items->ChangedFrom()});
    items->Taken();
    if (kept < c->count()) {
        if (kept == 0) c->clear();
        else
            while (c->count() > kept) c->removeItem(c->count() - 1);
    }
    // In one insertion: the box's model announces the new lines once, not once a line.
    QStringList added;
    added.reserve(std::max(0, items_->Count() - kept));
    for (int i = kept; i < items_->Count(); ++i) added << QString::fromUtf8(items_->Strings(i).c_str());
    if (!added.isEmpty()) c->addItems(added);
    // As a list built anew: the first line chosen, or, when editable, none and the text kept.
    c->setCurrentIndex(editable || c->count() == 0 ? -1 : 0);
    if (editable && !owedEdit) c->setEditText(text);
    syncing_ = false;
}

// Becoming editable keeps the chosen line and shows its text: the index needs no edit line.
int TCustomComboBox::ItemIndex() const { return static_cast<QComboBox*>(Widget())->currentIndex(); }

void TCustomComboBox::SetItemIndex(int v) {
    // A box still to become editable takes the line alone; its edit line, once built, shows
    // the line's text (or nothing), as an editable box does when a line is chosen.
    auto* raw = static_cast<QComboBox*>(Widget());
    const bool owedEdit = EditLineOwed();
    QComboBox* c = owedEdit ? raw : Combo(this);
    // Choosing a line puts its text into the edit line, over any text set before.
    if (owedEdit) textOwed_ = false;
    syncing_ = true;
    c->setCurrentIndex(v >= 0 && v < c->count() ? v : -1);
    if (v < 0 && c->isEditable()) c->setEditText(QString());
    syncing_ = false;
    TextFromWidget(AnsiString(c->currentText().toUtf8().toStdString()));
}

void TCustomComboBox::SetStyle(TComboBoxStyle v) {
    style_ = v;
    editablePending_ = v == csDropDown || v == csSimple ? 1 : 0;
    ApplyComboStyle(this);
}

void TCustomComboBox::SetItemHeight(int v) {
    if (v <= 0) return;
    itemHeight_ = v;
    ApplyComboStyle(this);
}

TCanvas* TCustomComboBox::Canvas() const { return itemCanvas_->Canvas(); }

void TCustomComboBox::SetDropDownWidth(int v) {
    dropDownWidth_ = std::max(0, v);
    Combo(this)->view()->setMinimumWidth(dropDownWidth_);
}

void TCustomComboBox::SetDropDownCount(int v) {
    dropDownCount_ = v;
    Combo(this)->setMaxVisibleItems(v > 0 ? v : 1);
}

bool TCustomComboBox::DroppedDown() const {
    auto* w = dynamic_cast<ComboWidget*>(Widget());
    return w && w->Dropped();
}

void TCustomComboBox::SetDroppedDown(bool v) {
    auto* w = dynamic_cast<ComboWidget*>(Widget());
    if (!w) return;
    if (!v) w->CancelDrop();
    else if (!w->Dropped()) w->showPopup();
}

void TCustomComboBox::Clear() {
    items_->Clear();
    SetText("");
}

void TCustomComboBox::TextChanged() {
    // A box still to become editable keeps the text for its edit line, which would show it
    // as set: most boxes given a text at start are never shown.
    if (EditLineOwed()) {
        textOwed_ = true;
        return;
    }
    QComboBox* c = Combo(this);
    const QString t = QString::fromUtf8(Text().c_str());
    syncing_ = true;
    if (c->isEditable()) {
        c->setEditText(t);
    } else {
        c->setCurrentIndex(c->findText(t, Qt::MatchFixedString));
    }
    syncing_ = false;
    TextFromWidget(AnsiString(c->currentText().toUtf8().toStdString()));
}

void TCustomComboBox::Change() { FireEvent(this, OnChange, this); }
void TCustomComboBox::Select() { FireEvent(this, OnSelect, this); }
void TCustomComboBox::DropDown() { FireEvent(this, OnDropDown, this); }
void TCustomComboBox::CloseUp() { FireEvent(this, OnCloseUp, this); }

void TCustomComboBox::DrawItem(int Index, const TRect& Rect, TOwnerDrawState State) {
    if (OnDrawItem) {
        FireEvent(this, OnDrawItem, this, Index, Rect, State);
        return;
    }
    TCanvas* c = Canvas();
    c->FillRect(Rect);
    if (Index >= 0 && Index < items_->Count()) c->TextOut(Rect.Left + 2, Rect.Top, items_->Strings(Index));
}

void TCustomComboBox::MeasureItem(int Index, int& Height) { FireEvent(this, OnMeasureItem, this, Index, Height); }
