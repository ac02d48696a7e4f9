#include "platform/ui/qt/ListBoxStrings.h"

#include "platform/ui/CustomListBox.h"
#include "platform/ui/qt/QtText.h"

#include <QtWidgets/QListWidget>

#include <algorithm>

namespace ui_detail {

namespace {
constexpr int kObjectRole = Qt::UserRole + 1;
}

ListBoxStrings::ListBoxStrings(TCustomListBox* box) : box_(box) {}

QListWidget* ListBoxStrings::List() const { return static_cast<QListWidget*>(box_->Widget()); }

QListWidgetItem* ListBoxStrings::Item(int index) const {
    if (index < 0 || index >= GetCount()) IndexError(index);
    return List()->item(index);
}

AnsiString ListBoxStrings::Get(int index) const { return Ansi(Item(index)->text()); }
int ListBoxStrings::GetCount() const { return List()->count(); }

TObject* ListBoxStrings::GetObject(int index) const {
    return reinterpret_cast<TObject*>(Item(index)->data(kObjectRole).value<quintptr>());
}

void ListBoxStrings::PutObject(int index, TObject* obj) {
    Item(index)->setData(kObjectRole, QVariant::fromValue(quintptr(obj)));
}

void ListBoxStrings::Put(int index, const AnsiString& s) {
    ++box_->syncing_;
    Item(index)->setText(QStr(s));
    --box_->syncing_;
}

int ListBoxStrings::Add(const AnsiString& s) {
    int index = GetCount();
    if (box_->Sorted()) {
        // After the last item that does not sort behind s, as the system's sorted list does.
        index = 0;
        for (int hi = GetCount(); index < hi;) {
            const int mid = (index + hi) / 2;
            if (CompareStrings(Get(mid), s) <= 0) index = mid + 1;
            else hi = mid;
        }
    }
    Insert(index, s);
    return index;
}

void ListBoxStrings::Insert(int index, const AnsiString& s) {
    if (index < 0 || index > GetCount()) IndexError(index);
    auto* item = new QListWidgetItem(QStr(s));
    if (box_->ItemsCheckable()) {
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    ++box_->syncing_;
    List()->insertItem(index, item);
    --box_->syncing_;
}

void ListBoxStrings::Delete(int index) {
    QListWidgetItem* item = Item(index);
    ++box_->syncing_;
    delete item;
    --box_->syncing_;
}

void ListBoxStrings::Clear() {
    ++box_->syncing_;
    List()->clear();
    --box_->syncing_;
}

void ListBoxStrings::Sort() {
    QListWidget* list = List();
    std::vector<QListWidgetItem*> items;
    ++box_->syncing_;
    while (list->count()) items.push_back(list->takeItem(0));
    std::stable_sort(items.begin(), items.end(), [this](QListWidgetItem* a, QListWidgetItem* b) {
        return CompareStrings(Ansi(a->text()), Ansi(b->text())) < 0;
    });
    for (QListWidgetItem* item : items) list->addItem(item);
    --box_->syncing_;
}

void ListBoxStrings::SetUpdateState(bool updating) { List()->setUpdatesEnabled(!updating); }

}  // namespace ui_detail
