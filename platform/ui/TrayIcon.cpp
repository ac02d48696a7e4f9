#include "platform/ui/TrayIcon.h"

#include "platform/core/Threads.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/ImageList.h"
#include "platform/ui/Application.h"
#include "platform/ui/Form.h"
#include "platform/ui/PopupMenu.h"
#include "platform/ui/TrayHost.h"

#include <QtGui/QCursor>

#include <algorithm>
#include <chrono>
#include <utility>
#include <vector>

PICTAVO_BEGIN_PROPS(TTrayIcon, TComponent)
    PICTAVO_PROP_DEFAULT(BalloonFlags, bfNone)
    PICTAVO_PROP(BalloonHint)
    PICTAVO_PROP_DEFAULT(BalloonTimeout, 3000)
    PICTAVO_PROP(BalloonTitle)
    PICTAVO_PROP(Hint)
    PICTAVO_PROP(Icon)
    PICTAVO_PROP_DEFAULT(IconIndex, -1)
    PICTAVO_PROP(Icons)
    PICTAVO_PROP_DEFAULT(MinimizeToTray, false)
    PICTAVO_PROP(PopupMenu)
    PICTAVO_PROP_DEFAULT(Visible, false)
    PICTAVO_EVENT(OnBalloonClick)
    PICTAVO_EVENT(OnClick)
    PICTAVO_EVENT(OnDblClick)
    PICTAVO_EVENT(OnMouseUp)
    PICTAVO_EVENT(OnTrayCreated)
PICTAVO_END_PROPS

namespace {

// The icons alive, for the application's minimise.
std::vector<TTrayIcon*>& LiveIcons() {
    static std::vector<TTrayIcon*> icons;
    return icons;
}

int64_t NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace

TTrayIcon::TTrayIcon(TComponent* AOwner) : TComponent(AOwner) {
    icon_ = std::make_unique<TBitmap>();
    icon_->OnChange = TNotifyEvent(this, &TTrayIcon::IconChanged);
    LiveIcons().push_back(this);
}

TTrayIcon::~TTrayIcon() {
    std::erase(LiveIcons(), this);
    slot_.reset();
    icon_->OnChange = nullptr;
    if (icons_) icons_->RemoveFreeNotification(this);
    if (popupMenu_) popupMenu_->RemoveFreeNotification(this);
}

bool TTrayIcon::IsTrayAvailable() { return ui::TrayHost::Current().Available(); }

bool TTrayIcon::Shown() const { return slot_ && slot_->Shown(); }

void TTrayIcon::SetVisible(bool v) {
    visible_ = v;
    Update();
}

void TTrayIcon::SetHint(const AnsiString& v) {
    hint_ = v;
    Update();
}

void TTrayIcon::SetIcon(TBitmap* v) { icon_->Assign(v); }
void TTrayIcon::IconChanged(TObject*) { Update(); }

void TTrayIcon::SetIcons(TImageList* v) {
    if (icons_) icons_->RemoveFreeNotification(this);
    icons_ = v;
    if (v) v->FreeNotification(this);
    Update();
}

void TTrayIcon::SetIconIndex(int v) {
    iconIndex_ = v;
    Update();
}

void TTrayIcon::SetPopupMenu(TPopupMenu* v) {
    if (popupMenu_) popupMenu_->RemoveFreeNotification(this);
    popupMenu_ = v;
    if (v) v->FreeNotification(this);
    Update();
}

void TTrayIcon::Notification(TComponent* AComponent, TOperation Operation) {
    TComponent::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    bool changed = false;
    if (AComponent == icons_) {
        icons_ = nullptr;
        changed = true;
    }
    if (AComponent == popupMenu_) {
        popupMenu_ = nullptr;
        changed = true;
    }
    if (changed && Shown()) slot_->Show();
}

// The icon is in the tray only while it is wanted and a tray is there to hold it.
void TTrayIcon::Update() {
    ui::ITrayHost& host = ui::TrayHost::Current();
    const bool show = visible_ && !IsDestroying() && host.Available();
    if (!show) {
        if (slot_) slot_->Hide();
        // Wanted with no tray to hold it: the tray's coming is news.
        if (visible_ && !IsDestroying()) waitingForTray_ = true;
        return;
    }
    if (!slot_) slot_ = host.CreateSlot(this);
    slot_->Show();
    // Whichever change finds the tray first (its announcement, or a setter on the way),
    // the arrival is told once, and never from inside a setter.
    if (waitingForTray_ && Shown()) {
        waitingForTray_ = false;
        arrivalPending_ = true;
        TThread::ForceQueue(nullptr, [this] { TrayArrived(); }, this);
    }
}

void TTrayIcon::TrayArrived() {
    if (!std::exchange(arrivalPending_, false) || IsDestroying() || !Shown()) return;
    // The main form that waited on the task bar for a tray goes into it now.
    TCustomForm* form = Application ? Application->MainForm() : nullptr;
    if (minimizeToTray_ && form && (Application->IsMinimized() || mainFormWaiting_) && form->Visible() &&
        form->WindowState() == wsMinimized)
        HideMainForm();
    mainFormWaiting_ = false;
    if (!IsDestroying()) FireEvent(this, OnTrayCreated, this);
}

void TTrayIcon::TrayLeft() {
    // Another tray may have taken the icon in already.
    if (IsDestroying() || Shown()) return;
    TCustomForm* form = Application ? Application->MainForm() : nullptr;
    if (!form || form->Visible()) return;
    // Put away in the tray: by the application's minimise, or by HideMainForm. A main form
    // hidden otherwise (out of a capture's way) is none of the icon's business.
    if (!(minimizeToTray_ && Application->IsMinimized()) && !hidMainForm_) return;
    hidMainForm_ = false;
    mainFormWaiting_ = true;
    form->SetWindowState(wsMinimized);
    form->SetSkipTaskbar(false);
    form->SetVisible(true);
}

void TTrayIcon::Clicked(TMouseButton Button) {
    const QPoint at = QCursor::pos();
    if (Button == mbLeft) FireEvent(this, OnClick, this);
    FireEvent(this, OnMouseUp, this, Button, TShiftState(), at.x(), at.y());
}

void TTrayIcon::DblClicked() { FireEvent(this, OnDblClick, this); }

void TTrayIcon::BalloonClicked() {
    balloonMs_ = 0;
    FireEvent(this, OnBalloonClick, this);
}

void TTrayIcon::ShowBalloonHint() {
    if (!Shown()) return;
    slot_->ShowMessage(balloonTitle_, balloonHint_, balloonFlags_, balloonTimeout_);
    balloonShownAtMs_ = NowMs();
    balloonMs_ = std::max(balloonTimeout_, 1);
}

void TTrayIcon::ShowBalloonHint(const AnsiString& Title, const AnsiString& Text, TBalloonFlags Flags, int TimeoutSeconds) {
    balloonTitle_ = Title;
    balloonHint_ = Text;
    balloonFlags_ = Flags;
    balloonTimeout_ = TimeoutSeconds * 1000;
    ShowBalloonHint();
}

void TTrayIcon::HideBalloonHint() {
    if (slot_ && BalloonShowing()) slot_->HideMessage();
    balloonMs_ = 0;
}

bool TTrayIcon::BalloonShowing() const { return balloonMs_ > 0 && NowMs() - balloonShownAtMs_ < balloonMs_; }

namespace {

// The icon's form: it may still be under construction, before the application knows it.
TCustomForm* TaskbarForm(TComponent* owner) {
    if (auto* form = dynamic_cast<TCustomForm*>(owner)) return form;
    return Application ? Application->MainForm() : nullptr;
}

}  // namespace

void TTrayIcon::HideTaskbarIcon() {
    if (TCustomForm* form = TaskbarForm(Owner())) form->SetSkipTaskbar(true);
}

void TTrayIcon::ShowTaskbarIcon() {
    if (TCustomForm* form = TaskbarForm(Owner())) form->SetSkipTaskbar(false);
}

void TTrayIcon::ShowMainForm() {
    TCustomForm* form = Application ? Application->MainForm() : nullptr;
    if (!form) return;
    hidMainForm_ = mainFormWaiting_ = false;
    if (Application->IsMinimized()) Application->Restore();
    if (form->WindowState() == wsMinimized) form->SetWindowState(wsNormal);
    form->SetVisible(true);
    if (form->Visible()) form->BringToFront();
}

void TTrayIcon::HideMainForm() {
    TCustomForm* form = Application ? Application->MainForm() : nullptr;
    if (!form) return;
    hidMainForm_ = true;
    form->SetVisible(false);
}

namespace {

bool StillAlive(TTrayIcon* icon) {
    return std::find(LiveIcons().begin(), LiveIcons().end(), icon) != LiveIcons().end() && !icon->IsDestroying();
}

}  // namespace

void TTrayIcon::ApplicationMinimized() {
    // A copy: hiding the form runs program code, which may free an icon.
    const std::vector<TTrayIcon*> icons = LiveIcons();
    for (TTrayIcon* icon : icons)
        // Without a tray to bring it back the window stays iconified.
        if (StillAlive(icon) && icon->minimizeToTray_ && icon->Shown()) icon->HideMainForm();
}

void TTrayIcon::TrayCreated() {
    const std::vector<TTrayIcon*> icons = LiveIcons();
    for (TTrayIcon* icon : icons) {
        // An icon in the tray already (another change found the tray first) is left alone.
        if (!StillAlive(icon) || !icon->visible_ || (icon->Shown() && !icon->arrivalPending_)) continue;
        icon->Update();
        if (StillAlive(icon)) icon->TrayArrived();
    }
}

void TTrayIcon::TrayDestroyed() {
    const std::vector<TTrayIcon*> icons = LiveIcons();
    for (TTrayIcon* icon : icons) {
        if (!StillAlive(icon) || !icon->visible_) continue;
        // Out of the tray, waiting for the next one.
        icon->Update();
        if (StillAlive(icon)) icon->TrayLeft();
    }
}
