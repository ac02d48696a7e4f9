#include "platform/ui/MainMenu.h"

#include "platform/ui/Form.h"
#include "platform/ui/qt/MenuQt.h"
#include "platform/ui/qt/UiState.h"

#include <QtWidgets/QMenuBar>

using namespace ui_detail;

PICTAVO_CLASS_INFO(TMainMenu, TMenu)

namespace ui_detail {

// The bar follows the width of the form's window.
struct MainMenuBar : QObject {
    QPointer<QMenuBar> bar;
    QPointer<QWidget> window;

    bool eventFilter(QObject* watched, QEvent* e) override {
        if (watched == window && e->type() == QEvent::Resize && bar) bar->resize(window->width(), bar->height());
        return false;
    }
};

// The height of one row of the bar, whatever items it holds yet.
int RowHeight(QMenuBar* bar) {
    QMenuBar probe;
    probe.setFont(bar->font());
    probe.addAction(QStringLiteral("X"));
    return probe.sizeHint().height();
}

}  // namespace ui_detail

TMainMenu::TMainMenu(TComponent* AOwner) : TMenu(AOwner), bar_(std::make_unique<MainMenuBar>()) {
    bar_->bar = new QMenuBar(ParkingWidget());
    bar_->bar->setNativeMenuBar(false);
    // The first main menu of a form is its menu, as the form designer makes it.
    if (auto* form = dynamic_cast<TCustomForm*>(AOwner); form && !form->Menu()) form->SetMenu(this);
}

TMainMenu::~TMainMenu() {
    if (bar_->bar) DisposeWidget(bar_->bar);
}

void TMainMenu::BeforeDestruction() {
    TMenu::BeforeDestruction();
    if (form_ && !form_->IsDestroying()) AttachTo(nullptr);
}

QWidget* TMainMenu::RootWidget() const { return bar_->bar; }

int TMainMenu::BarHeight() const { return form_ ? form_->MenuHeight() : 0; }

void TMainMenu::Notification(TComponent* AComponent, TOperation Operation) {
    TMenu::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == form_) {
        // The bar lives in the form's window: it leaves before the window goes.
        if (bar_->bar) bar_->bar->setParent(ParkingWidget());
        form_ = nullptr;
    }
}

void TMainMenu::AttachTo(TCustomForm* form) {
    if (form == form_) return;
    if (TCustomForm* old = form_) {
        old->Widget()->removeEventFilter(bar_.get());
        old->RemoveFreeNotification(this);
        old->menu_ = nullptr;
        form_ = nullptr;
        if (bar_->bar) {
            bar_->bar->hide();
            bar_->bar->setParent(ParkingWidget());
        }
        old->SetMenuHeight(0);
    }
    if (!form) return;
    if (TMainMenu* other = form->menu_) other->AttachTo(nullptr);
    form_ = form;
    form->menu_ = this;
    form->FreeNotification(this);
    QWidget* w = form->Widget();
    bar_->window = w;
    bar_->bar->setParent(w);
    const int height = RowHeight(bar_->bar);
    bar_->bar->setGeometry(0, 0, w->width(), height);
    bar_->bar->show();
    w->installEventFilter(bar_.get());
    form->SetMenuHeight(height);
}

// The form's side lives here, beside the bar it shows.
void TCustomForm::SetMenu(TMainMenu* v) {
    if (v == menu_) return;
    if (v) v->AttachTo(this);
    else if (menu_) menu_->AttachTo(nullptr);
}
