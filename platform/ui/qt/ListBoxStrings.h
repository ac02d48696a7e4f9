#pragma once
// The item list of a list box, kept in its QListWidget (objects as item data).

#include "platform/core/Strings.h"

class QListWidget;
class QListWidgetItem;
class TCustomListBox;

namespace ui_detail {

class ListBoxStrings : public TStrings {
public:
    explicit ListBoxStrings(TCustomListBox* box);

    int Add(const AnsiString& s) override;
    void Insert(int index, const AnsiString& s) override;
    void Delete(int index) override;
    void Clear() override;
    // Puts the items in CompareStrings order (a sorted list box keeps them so).
    void Sort();

protected:
    AnsiString Get(int index) const override;
    int GetCount() const override;
    TObject* GetObject(int index) const override;
    void Put(int index, const AnsiString& s) override;
    void PutObject(int index, TObject* obj) override;
    void SetUpdateState(bool updating) override;

private:
    QListWidget* List() const;
    QListWidgetItem* Item(int index) const;  // raises EStringListError outside the list
    TCustomListBox* box_;
};

}  // namespace ui_detail
