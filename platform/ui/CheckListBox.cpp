#include "platform/ui/CheckListBox.h"

#include "platform/ui/qt/UiState.h"

#include <QtWidgets/QListWidget>

PICTAVO_BEGIN_PROPS(TCheckListBox, TCustomListBox)
    PICTAVO_PROP_DEFAULT(AllowGrayed, false)
    PICTAVO_EVENT(OnClickCheck)
PICTAVO_END_PROPS

namespace {

QListWidgetItem* ItemOf(const TCheckListBox* b, int index) {
    if (index < 0 || index >= b->Count()) throw EListError("List index out of bounds (" + AnsiString(index) + ")");
    return static_cast<QListWidget*>(b->Widget())->item(index);
}

}  // namespace

TCheckListBox::TCheckListBox(TComponent* AOwner) : TCustomListBox(AOwner) {}

TCheckBoxState TCheckListBox::State(int index) const {
    switch (ItemOf(this, index)->checkState()) {
        case Qt::Checked: return cbChecked;
        case Qt::PartiallyChecked: return cbGrayed;
        default: return cbUnchecked;
    }
}

void TCheckListBox::SetState(int index, TCheckBoxState v) {
    QListWidgetItem* item = ItemOf(this, index);
    ++syncing_;
    item->setCheckState(v == cbChecked ? Qt::Checked : v == cbGrayed ? Qt::PartiallyChecked : Qt::Unchecked);
    --syncing_;
}

bool TCheckListBox::Checked(int index) const { return State(index) == cbChecked; }
void TCheckListBox::SetChecked(int index, bool v) { SetState(index, v ? cbChecked : cbUnchecked); }

bool TCheckListBox::ItemEnabled(int index) const { return ItemOf(this, index)->flags() & Qt::ItemIsEnabled; }

void TCheckListBox::SetItemEnabled(int index, bool v) {
    QListWidgetItem* item = ItemOf(this, index);
    ++syncing_;
    item->setFlags(v ? item->flags() | Qt::ItemIsEnabled : item->flags() & ~Qt::ItemIsEnabled);
    --syncing_;
}

void TCheckListBox::SetAllowGrayed(bool v) {
    allowGrayed_ = v;
    ++syncing_;
    for (int i = 0; i < Count(); ++i) {
        QListWidgetItem* item = ItemOf(this, i);
        item->setFlags(v ? item->flags() | Qt::ItemIsUserTristate : item->flags() & ~Qt::ItemIsUserTristate);
    }
    --syncing_;
}

void TCheckListBox::CheckAll(TCheckBoxState State, bool AllowGrayed, bool AllowDisabled) {
    for (int i = 0; i < Count(); ++i) {
        if (!AllowDisabled && !ItemEnabled(i)) continue;
        if (!AllowGrayed && this->State(i) == cbGrayed) continue;
        SetState(i, State);
    }
}

void TCheckListBox::ClickCheck(int) { FireEvent(this, OnClickCheck, this); }
