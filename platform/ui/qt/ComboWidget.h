#pragma once
// The widget of combo boxes: tells its control when the list drops down and closes, and
// lets owner-drawn styles paint the items and the box's face through the control.

#include <QtWidgets/QComboBox>

class TCustomComboBox;

namespace ui_detail {

class ComboWidget : public QComboBox {
public:
    // Born in a hidden holder with the control font, like the widgets of other controls.
    ComboWidget();
    void showPopup() override;
    void hidePopup() override;
    bool Dropped() const { return dropped_; }
    // Closes the list; from the drop-down handler, keeps it from opening.
    void CancelDrop();
    // Whether the drop-down list's window exists yet; Qt builds it on first need.
    bool ListBuilt() const;
    // The look of the list's items is due: now when the list exists, else once it is built.
    void OweListStyle();

protected:
    void paintEvent(QPaintEvent* e) override;
    void changeEvent(QEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    TCustomComboBox* Control() const;
    bool dropped_ = false;  // Qt also "hides" a list that is not shown (when the box hides)
    bool inDropDown_ = false;
    bool cancelled_ = false;
    // What the list is still owed from before it was built: the box's font, the item look.
    bool listFontOwed_ = false;
    bool listStyleOwed_ = false;
    void PayListDebts();
};

// Installs or removes the owner-drawn look of the combo box's items.
void ApplyComboStyle(TCustomComboBox* combo);

}  // namespace ui_detail
