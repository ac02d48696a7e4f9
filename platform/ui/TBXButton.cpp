#include "platform/ui/TBXButton.h"

#include "platform/graphics/ImageList.h"
#include "platform/ui/PopupMenu.h"
#include "platform/ui/qt/Glyphs.h"
#include "platform/ui/qt/QtText.h"
#include "platform/ui/qt/UiState.h"

#include <QtGui/QMouseEvent>
#include <QtGui/QPixmap>
#include <QtWidgets/QStyleOptionToolButton>
#include <QtWidgets/QStylePainter>
#include <QtWidgets/QToolButton>

using namespace ui_detail;

PICTAVO_BEGIN_PROPS(TTBXButton, TWinControl)
    PICTAVO_PROP_DEFAULT(DropDownCombo, false)
    PICTAVO_PROP(DropDownMenu)
    PICTAVO_PROP_DEFAULT(ImageIndex, -1)
    PICTAVO_PROP(Images)
    PICTAVO_PROP_DEFAULT(TabStop, true)
    PICTAVO_EVENT(OnDropDown)
PICTAVO_END_PROPS

namespace ui_detail {

// Qt's tool button opens its menu by itself; this one draws the drop-down look and leaves
// every decision to its control.
class DropButton : public QToolButton {
public:
    explicit DropButton(TTBXButton* b) : QToolButton(NurseryWidget()), button_(b) {
        setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        setFocusPolicy(Qt::StrongFocus);
        connect(this, &QToolButton::clicked, this, [this] { CallProgram(button_, [this] { button_->Pressed(); }); });
    }
    bool hasMenu = false;
    bool split = false;

    QStyleOptionToolButton Option() const {
        QStyleOptionToolButton opt;
        initStyleOption(&opt);
        if (hasMenu) {
            opt.features |= QStyleOptionToolButton::HasMenu;
            if (split) {
                opt.features &= ~QStyleOptionToolButton::PopupDelay;
                opt.features |= QStyleOptionToolButton::MenuButtonPopup;
                opt.subControls |= QStyle::SC_ToolButtonMenu;
            }
        }
        return opt;
    }
    bool InArrow(const QPoint& p) const {
        if (!hasMenu || !split) return false;
        const QStyleOptionToolButton opt = Option();
        return style()->subControlRect(QStyle::CC_ToolButton, &opt, QStyle::SC_ToolButtonMenu, this).contains(p);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QStylePainter p(this);
        p.drawComplexControl(QStyle::CC_ToolButton, Option());
    }
    void mousePressEvent(QMouseEvent* e) override {
        if (e->button() == Qt::LeftButton && InArrow(e->position().toPoint())) {
            CallProgram(button_, [this] { button_->DropDown(); });
            return;
        }
        QToolButton::mousePressEvent(e);
    }

private:
    TTBXButton* button_;
};

}  // namespace ui_detail

namespace {
DropButton* DropButtonOf(const TTBXButton* b) { return static_cast<DropButton*>(b->Widget()); }
}  // namespace

TTBXButton::TTBXButton(TComponent* AOwner) : TWinControl(AOwner, new DropButton(this)) {
    // The button reports its own clicks (mouse and Space).
    SetControlStyle(ControlStyle() - TControlStyle{csClickEvents});
    SetTabStop(true);
    SetBounds(0, 0, 75, 25);
}

TTBXButton::~TTBXButton() {
    if (dropDownMenu_) dropDownMenu_->RemoveFreeNotification(this);
    if (images_) images_->RemoveFreeNotification(this);
}

void TTBXButton::Notification(TComponent* AComponent, TOperation Operation) {
    TWinControl::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    if (AComponent == dropDownMenu_) {
        dropDownMenu_ = nullptr;
        UpdateLook();
    }
    if (AComponent == images_) {
        images_ = nullptr;
        UpdateLook();
    }
}

void TTBXButton::SetDropDownMenu(TPopupMenu* v) {
    if (v == dropDownMenu_) return;
    if (dropDownMenu_) dropDownMenu_->RemoveFreeNotification(this);
    dropDownMenu_ = v;
    if (v) v->FreeNotification(this);
    UpdateLook();
}

void TTBXButton::SetDropDownCombo(bool v) {
    dropDownCombo_ = v;
    UpdateLook();
}

void TTBXButton::SetImages(TImageList* v) {
    if (v == images_) return;
    if (images_) images_->RemoveFreeNotification(this);
    images_ = v;
    if (v) v->FreeNotification(this);
    UpdateLook();
}

void TTBXButton::SetImageIndex(int v) {
    imageIndex_ = v;
    UpdateLook();
}

void TTBXButton::UpdateLook() {
    if (IsDestroying()) return;
    DropButton* b = DropButtonOf(this);
    const QImage image = ImageListImage(images_, imageIndex_);
    b->setIcon(image.isNull() ? QIcon() : QIcon(QPixmap::fromImage(image)));
    if (!image.isNull()) b->setIconSize(image.size());
    b->hasMenu = dropDownMenu_ != nullptr;
    b->split = dropDownCombo_;
    b->update();
}

void TTBXButton::TextChanged() { DropButtonOf(this)->setText(QStr(Caption())); }

void TTBXButton::Pressed() {
    if (dropDownMenu_ && !dropDownCombo_ && DropDown()) return;
    Click();
}

void TTBXButton::Click() {
    if (!CanFire(this)) return;
    TWinControl::Click();
}

bool TTBXButton::DropDown() {
    if (!dropDownMenu_ || !CanFire(this)) return false;
    bool allow = true;
    FireEvent(this, OnDropDown, this, allow);
    // The handler may have taken the menu away.
    if (!allow || !dropDownMenu_) return false;
    const QPoint p = Widget()->mapToGlobal(QPoint(0, Widget()->height()));
    dropDownMenu_->SetPopupComponent(this);
    dropDownMenu_->Popup(p.x(), p.y());
    return true;
}
