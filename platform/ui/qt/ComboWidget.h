#pragma once
// The widget of combo boxes: tells its control when the list drops down and closes, and
// lets owner-drawn styles paint the items and the box's face through the control.

#include <QtWidgets/QComboBox>

class TCustomComboBox;

namespace ui_detail {

class ComboWidget : public QComboBox {
public:
    ComboWidget() = default;
    void showPopup() override;
    void hidePopup() override;
    bool Dropped() const { return dropped_; }
    // Closes the list; from the drop-down handler, keeps it from opening.
    void CancelDrop();

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    TCustomComboBox* Control() const;
    bool dropped_ = false;  // Qt also "hides" a list that is not shown (when the box hides)
    bool inDropDown_ = false;
    bool cancelled_ = false;
};

// Installs or removes the owner-drawn look of the combo box's items.
void ApplyComboStyle(TCustomComboBox* combo);

}  // namespace ui_detail
