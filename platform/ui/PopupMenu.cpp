#include "platform/ui/PopupMenu.h"

#include "platform/ui/qt/MenuQt.h"
#include "platform/ui/qt/UiState.h"

using namespace ui_detail;

PICTAVO_BEGIN_PROPS(TPopupMenu, TMenu)
    PICTAVO_PROP_DEFAULT(AutoPopup, true)
    PICTAVO_EVENT(OnClose)
    PICTAVO_EVENT(OnPopup)
PICTAVO_END_PROPS

TPopupMenu::TPopupMenu(TComponent* AOwner) : TMenu(AOwner) {
    QMenu* m = Menu();
    // OnPopup comes before the menu shows, whoever pops it up (Popup, a right click, the
    // tray), so handlers can change the items.
    QObject::connect(m, &QMenu::aboutToShow, m, [this] {
        MenuDispatch dispatch;
        CallProgram(this, [this] { DoPopup(this); });
    });
    QObject::connect(m, &QMenu::aboutToHide, m, [this] { CallProgram(this, [this] { FireEvent(this, OnClose, this); }); });
}

TPopupMenu::~TPopupMenu() {
    if (popupComponent_) popupComponent_->RemoveFreeNotification(this);
}

QMenu* TPopupMenu::Menu() const { return Items()->Qt()->Submenu(); }

QWidget* TPopupMenu::RootWidget() const { return Menu(); }

void TPopupMenu::SetPopupComponent(TComponent* v) {
    if (popupComponent_) popupComponent_->RemoveFreeNotification(this);
    popupComponent_ = v;
    if (v) v->FreeNotification(this);
}

void TPopupMenu::Notification(TComponent* AComponent, TOperation Operation) {
    TMenu::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == popupComponent_) popupComponent_ = nullptr;
}

void TPopupMenu::DoPopup(TObject*) { FireEvent(this, OnPopup, this); }

void TPopupMenu::Popup(int X, int Y) {
    popupPoint_ = Point(X, Y);
    Menu()->popup(QPoint(X, Y));
}

void TPopupMenu::CloseMenu() { Menu()->hide(); }

bool TPopupMenu::Showing() const { return Menu()->isVisible(); }
