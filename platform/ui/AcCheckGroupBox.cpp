#include "platform/ui/AcCheckGroupBox.h"

#include "platform/ui/qt/QtText.h"
#include "platform/ui/qt/UiPrivate.h"
#include "platform/ui/qt/UiState.h"

#include <QtCore/QEvent>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QGroupBox>

using namespace ui_detail;

PICTAVO_BEGIN_PROPS(TacCheckGroupBox, TGroupBox)
    PICTAVO_PROP_DEFAULT(Checked, true)
PICTAVO_END_PROPS

// Controls put into the group take its checked state as they arrive.
class CheckGroupChildWatch : public QObject {
public:
    CheckGroupChildWatch(TacCheckGroupBox* group, QObject* parent) : QObject(parent), group_(group) {}

protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() == QEvent::ChildAdded && watched == group_->Widget())
            if (TControl* child = ControlOfWidget(static_cast<QChildEvent*>(e)->child())) group_->ChildAdded(child);
        return false;
    }

private:
    TacCheckGroupBox* group_;
};

TacCheckGroupBox::TacCheckGroupBox(TComponent* AOwner) : TGroupBox(AOwner) {
    SetControlStyle(ControlStyle() - TControlStyle{csClickEvents});
    // The frame's own title stays empty: the check box stands in its place and hides the
    // frame's top line behind its caption.
    box_ = new QCheckBox(Widget());
    box_->setAutoFillBackground(true);
    box_->setFocusPolicy(Qt::StrongFocus);
    box_->setChecked(checked_);
    QObject::connect(box_, &QCheckBox::clicked, box_, [this](bool on) {
        if (on == checked_) return;
        checked_ = on;
        ApplyToChildren();
        CallProgram(this, [this] { Click(); });
    });
    Widget()->installEventFilter(new CheckGroupChildWatch(this, Widget()));
    PlaceCheckBox();
    box_->show();
}

void TacCheckGroupBox::SetChecked(bool v) {
    if (v == checked_) return;
    checked_ = v;
    box_->setChecked(v);
    ApplyToChildren();
    Click();
}

void TacCheckGroupBox::ApplyToChildren() {
    for (int i = 0; i < ControlCount(); ++i) Controls(i)->SetEnabled(checked_);
}

void TacCheckGroupBox::ChildAdded(TControl* child) { child->SetEnabled(checked_); }

void TacCheckGroupBox::TextChanged() {
    box_->setText(QStr(Caption()));
    PlaceCheckBox();
}

void TacCheckGroupBox::FontChanged() {
    TGroupBox::FontChanged();
    PlaceCheckBox();
}

void TacCheckGroupBox::PlaceCheckBox() {
    box_->adjustSize();
    box_->move(6, 0);
}

void TacCheckGroupBox::AdjustClientRect(TRect& Rect) {
    TWinControl::AdjustClientRect(Rect);
    Rect.Top += std::max(CaptionHeight(), box_->sizeHint().height());
    InflateRect(Rect, -2, -2);
}
