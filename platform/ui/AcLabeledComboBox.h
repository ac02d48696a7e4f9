#pragma once
// The component pack's labelled combo box: a combo box with its own label, which stays
// beside it (LabelPosition, LabelSpacing pixels away) and shows, hides, enables and moves
// to another parent with it. The label's Caption is the text beside the box.

#include "platform/ui/ComboBox.h"

class TLabel;

enum TLabelPosition { lpAbove, lpBelow, lpLeft, lpRight };
PICTAVO_ENUM_INFO(TLabelPosition, "lpAbove", "lpBelow", "lpLeft", "lpRight")

class TacLabeledComboBox : public TComboBox {
    PICTAVO_CLASS(TacLabeledComboBox)
public:
    explicit TacLabeledComboBox(TComponent* AOwner);

    TLabel* EditLabel() const { return label_; }
    TLabelPosition LabelPosition() const { return position_; }
    void SetLabelPosition(TLabelPosition v);
    int LabelSpacing() const { return spacing_; }
    void SetLabelSpacing(int v);

    void SetParent(TWinControl* AParent) override;
    void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;
    void SetVisible(bool v) override;
    void SetEnabled(bool v) override;

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    void PlaceLabel();
    TLabel* label_ = nullptr;
    TLabelPosition position_ = lpAbove;
    int spacing_ = 3;
};
