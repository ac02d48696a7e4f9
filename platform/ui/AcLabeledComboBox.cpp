#include "platform/ui/AcLabeledComboBox.h"

#include "platform/ui/Label.h"

PICTAVO_BEGIN_PROPS(TacLabeledComboBox, TComboBox)
    PICTAVO_PROP_READONLY(EditLabel)
    PICTAVO_PROP_DEFAULT(LabelPosition, lpAbove)
    PICTAVO_PROP_DEFAULT(LabelSpacing, 3)
PICTAVO_END_PROPS

namespace {

// A label that keeps its place beside the box when its text or font changes its size.
class BoundLabel : public TLabel {
public:
    explicit BoundLabel(TComponent* AOwner) : TLabel(AOwner) {}
    TacLabeledComboBox* Box = nullptr;

protected:
    void TextChanged() override {
        TLabel::TextChanged();
        if (Box) Box->SetLabelSpacing(Box->LabelSpacing());
    }
    void FontChanged() override {
        TLabel::FontChanged();
        if (Box) Box->SetLabelSpacing(Box->LabelSpacing());
    }
};

}  // namespace

TacLabeledComboBox::TacLabeledComboBox(TComponent* AOwner) : TComboBox(AOwner) {
    auto* label = CreateComponent<BoundLabel>(this);
    label->Box = this;
    label_ = label;
    label_->SetFocusControl(this);
    label_->FreeNotification(this);
}

void TacLabeledComboBox::Notification(TComponent* AComponent, TOperation Operation) {
    TComboBox::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == label_) label_ = nullptr;
}

void TacLabeledComboBox::SetLabelPosition(TLabelPosition v) {
    position_ = v;
    PlaceLabel();
}

void TacLabeledComboBox::SetLabelSpacing(int v) {
    spacing_ = v;
    PlaceLabel();
}

void TacLabeledComboBox::SetParent(TWinControl* AParent) {
    TComboBox::SetParent(AParent);
    if (!label_) return;
    label_->SetParent(AParent);
    PlaceLabel();
}

void TacLabeledComboBox::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
    TComboBox::SetBounds(ALeft, ATop, AWidth, AHeight);
    PlaceLabel();
}

void TacLabeledComboBox::SetVisible(bool v) {
    TComboBox::SetVisible(v);
    if (label_) label_->SetVisible(v);
}

void TacLabeledComboBox::SetEnabled(bool v) {
    TComboBox::SetEnabled(v);
    if (label_) label_->SetEnabled(v);
}

void TacLabeledComboBox::PlaceLabel() {
    if (!label_) return;
    const int w = label_->Width(), h = label_->Height();
    switch (position_) {
        case lpAbove: label_->SetBounds(Left(), Top() - h - spacing_, w, h); break;
        case lpBelow: label_->SetBounds(Left(), Top() + Height() + spacing_, w, h); break;
        case lpLeft: label_->SetBounds(Left() - w - spacing_, Top() + (Height() - h) / 2, w, h); break;
        case lpRight: label_->SetBounds(Left() + Width() + spacing_, Top() + (Height() - h) / 2, w, h); break;
    }
}
