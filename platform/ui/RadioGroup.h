#pragma once
// A group box of radio buttons, one per line of Items, laid out in Columns. ItemIndex is
// the checked button (-1: none); checking one, by the user or the program, fires OnClick.

#include "platform/core/Strings.h"
#include "platform/ui/GroupBox.h"

#include <memory>
#include <vector>

class QRadioButton;

class TRadioGroup : public TGroupBox {
    PICTAVO_CLASS(TRadioGroup)
public:
    explicit TRadioGroup(TComponent* AOwner);
    ~TRadioGroup() override;

    TStrings* Items() const { return items_.get(); }
    void SetItems(TStrings* v);  // copies through Assign
    int ItemIndex() const { return itemIndex_; }
    void SetItemIndex(int v);
    int Columns() const { return columns_; }
    void SetColumns(int v);  // 1 to 16

    void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;

protected:
    void FontChanged() override;
    void EnabledChanged() override;

private:
    void ItemsChanged(TObject* Sender);
    void ButtonClicked(int index);
    void ArrangeButtons();
    std::unique_ptr<TStringList> items_;
    std::vector<QRadioButton*> buttons_;
    int itemIndex_ = -1;
    int columns_ = 1;
};
