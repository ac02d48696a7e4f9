#include "platform/ui/RadioGroup.h"

#include "platform/ui/qt/QtText.h"
#include "platform/ui/qt/UiState.h"

#include <QtWidgets/QRadioButton>

using namespace ui_detail;

PICTAVO_BEGIN_PROPS(TRadioGroup, TGroupBox)
    PICTAVO_PROP_DEFAULT(Columns, 1)
    PICTAVO_PROP_DEFAULT(ItemIndex, -1)
    PICTAVO_PROP(Items)
PICTAVO_END_PROPS

TRadioGroup::TRadioGroup(TComponent* AOwner) : TGroupBox(AOwner) {
    items_ = std::make_unique<TStringList>();
    items_->OnChange = TNotifyEvent(this, &TRadioGroup::ItemsChanged);
    SetTabStop(true);
}

TRadioGroup::~TRadioGroup() { items_->OnChange = nullptr; }

void TRadioGroup::SetItems(TStrings* v) {
    if (v) items_->Assign(v);
}

void TRadioGroup::ItemsChanged(TObject*) {
    const size_t count = size_t(items_->Count());
    while (buttons_.size() > count) {
        delete buttons_.back();
        buttons_.pop_back();
    }
    while (buttons_.size() < count) {
        auto* b = new QRadioButton(Widget());
        b->setAutoExclusive(false);
        b->setFocusPolicy(Qt::StrongFocus);
        const int index = int(buttons_.size());
        QObject::connect(b, &QRadioButton::clicked, b, [this, index] { ButtonClicked(index); });
        b->show();
        buttons_.push_back(b);
    }
    for (size_t i = 0; i < count; ++i) {
        buttons_[i]->setText(QStr(items_->Strings(int(i))));
        buttons_[i]->setChecked(int(i) == itemIndex_);
        buttons_[i]->setEnabled(Enabled());
    }
    if (itemIndex_ >= int(count)) itemIndex_ = int(count) - 1;
    ArrangeButtons();
}

void TRadioGroup::ButtonClicked(int index) {
    if (index == itemIndex_) {
        buttons_[size_t(index)]->setChecked(true);
        return;
    }
    CallProgram(this, [&] { SetItemIndex(index); });
}

void TRadioGroup::SetItemIndex(int v) {
    v = std::clamp(v, -1, items_->Count() - 1);
    if (v == itemIndex_) return;
    itemIndex_ = v;
    for (size_t i = 0; i < buttons_.size(); ++i) buttons_[i]->setChecked(int(i) == v);
    if (v >= 0) Click();
}

void TRadioGroup::SetColumns(int v) {
    v = std::clamp(v, 1, 16);
    if (v == columns_) return;
    columns_ = v;
    ArrangeButtons();
}

void TRadioGroup::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
    const int width = Width(), height = Height();
    TGroupBox::SetBounds(ALeft, ATop, AWidth, AHeight);
    // Moved alone, the group keeps its buttons where they are within it.
    if (Width() != width || Height() != height) ArrangeButtons();
}

void TRadioGroup::FontChanged() {
    TGroupBox::FontChanged();
    for (QRadioButton* b : buttons_) b->setFont(ToQFont(*Font()));
    ArrangeButtons();
}

void TRadioGroup::EnabledChanged() {
    TGroupBox::EnabledChanged();
    for (QRadioButton* b : buttons_) b->setEnabled(Enabled());
}

// The class library's layout: the buttons fill the columns top-down in equal cells below
// the caption, the rest of the height split above and below them.
void TRadioGroup::ArrangeButtons() {
    if (buttons_.empty()) return;
    const int count = int(buttons_.size());
    const int perColumn = (count + columns_ - 1) / columns_;
    const int buttonWidth = (Width() - 10) / columns_;
    const int captionHeight = CaptionHeight();
    const int free = Height() - captionHeight - 5;
    const int buttonHeight = free / perColumn;
    const int topMargin = captionHeight + 1 + (free % perColumn) / 2;
    for (int i = 0; i < count; ++i)
        buttons_[size_t(i)]->setGeometry((i / perColumn) * buttonWidth + 8, (i % perColumn) * buttonHeight + topMargin,
                                         std::max(buttonWidth, 0), std::max(buttonHeight, 0));
}
