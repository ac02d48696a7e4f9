#include "platform/ui/AcFormHook.h"

#include "platform/desktop/Keyboard.h"
#include "platform/desktop/VirtualKeys.h"
#include "platform/ui/Application.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Timer.h"
#include "platform/ui/qt/FormHookEvents.h"
#include "platform/ui/qt/FormWindow.h"
#include "platform/ui/x11/XcbWindow.h"

#include <algorithm>

PICTAVO_CLASS_INFO(TacFormHookComponent, TComponent)
PICTAVO_CLASS_INFO(TacHFormHookComponent, TacFormHookComponent)
PICTAVO_CLASS_INFO(TacCustomAppHookComponent, TacHFormHookComponent)

using ui_detail::FormHookEvents;

// ---- TacFormHookComponent ---------------------------------------------------------------

TacFormHookComponent::TacFormHookComponent(TComponent* AOwner) : TComponent(AOwner) {
    form_ = dynamic_cast<TCustomForm*>(AOwner);
    if (!form_) return;
    bordered_ = form_->BorderStyle();
    form_->AddMessageHook(this);
    events_ = std::make_unique<FormHookEvents>(this, form_);
}

TacFormHookComponent::~TacFormHookComponent() { Unhook(); }

void TacFormHookComponent::Unhook() {
    if (!form_) return;
    events_.reset();
    form_->RemoveMessageHook(this);
    form_ = nullptr;
}

HWND TacFormHookComponent::FormHandle() const { return form_ ? form_->Handle() : 0; }

bool TacFormHookComponent::FormMessageBefore(TMessage& Message) {
    if (Message.Msg == WM_DESTROY) {
        // The form's window goes: the last message this hook sees of it.
        MessageBefore(Message);
        MessageAfter(Message);
        Unhook();
        return true;
    }
    return MessageBefore(Message);
}

void TacFormHookComponent::FormMessageAfter(TMessage& Message) {
    // The system's own handling of the move and size commands: its loop.
    if (Message.Msg == WM_SYSCOMMAND && events_) {
        const WPARAM command = Message.WParam & 0xFFF0;
        const int edge = int(Message.WParam & 0xF);
        if (command == SC_MOVE) events_->StartTrack(HTCAPTION);
        else if (command == SC_SIZE && edge >= int(WMSZ_LEFT) && edge <= int(WMSZ_BOTTOMRIGHT))
            events_->StartTrack(edge + 9);
    }
    MessageAfter(Message);
}

void TacFormHookComponent::SetAlwaysOnTop(bool v) {
    alwaysOnTop_ = v;
    if (form_) form_->SetFormStyle(v ? fsStayOnTop : fsNormal);
}

void TacFormHookComponent::SetWindowZOrder(TWindowZOrder order) {
    if (!form_) return;
    form_->SetFormStyle(order == TWindowZOrder::TopMost ? fsStayOnTop : fsNormal);
    if (order == TWindowZOrder::Bottom) form_->SendToBack();
}

TFormBorderStyle TacFormHookComponent::BorderedStyle() const {
    if (form_ && form_->BorderStyle() != bsNone) return form_->BorderStyle();
    return bordered_;
}

bool TacFormHookComponent::HasCaption() const { return form_ && form_->BorderStyle() != bsNone; }

void TacFormHookComponent::SetCaptionStyle(bool on) {
    if (!form_ || on == HasCaption()) return;
    if (on) {
        if (bordered_ != bsNone) form_->SetBorderStyle(bordered_);
        return;
    }
    bordered_ = form_->BorderStyle();
    form_->SetBorderStyle(bsNone);
}

bool TacFormHookComponent::HasToolWindowBorder() const {
    const TFormBorderStyle s = BorderedStyle();
    return s == bsToolWindow || s == bsSizeToolWin;
}

bool TacFormHookComponent::IsToolWindow() const { return form_ && form_->SkipTaskbar() && form_->SkipPager(); }

void TacFormHookComponent::SetToolWindowStyle(bool on) {
    if (!form_) return;
    form_->SetSkipTaskbar(on);
    form_->SetSkipPager(on);
}

void TacFormHookComponent::SetWindowType(const char* type) {
    if (!form_) return;
    const HWND h = form_->Handle();
    auto write = [h, type] { ui_x11::SetWindowType(h, type); };
    if (events_) events_->Quietly([&] { FormWindowAccess::MapAgain(form_, write); });
    else FormWindowAccess::MapAgain(form_, write);
}

TPoint TacFormHookComponent::MessagePos() const {
    if (events_)
        if (const std::optional<TPoint> p = events_->MessagePos()) return *p;
    return Mouse ? Mouse->CursorPos() : TPoint();
}

bool TacFormHookComponent::PrimaryButtonHeld() const {
    if (events_)
        if (const std::optional<bool> held = events_->PrimaryHeld()) return *held;
    return GetAsyncKeyState(desktop::VK_LBUTTON) < 0;
}

bool TacFormHookComponent::Tracking() const { return events_ && events_->Tracking(); }

// ---- TacHFormHookComponent --------------------------------------------------------------

TacHFormHookComponent::TacHFormHookComponent(TComponent* AOwner) : TacFormHookComponent(AOwner) {
    handle_ = AllocateHWnd([this](TMessage& m) { WndProc(m); });
}

TacHFormHookComponent::~TacHFormHookComponent() {
    timers_.clear();
    DeallocateHWnd(handle_);
}

void TacHFormHookComponent::SetTimer(UINT id, UINT interval) {
    std::unique_ptr<TTimer>& timer = timers_[id];
    if (!timer) {
        timer = std::make_unique<TTimer>(nullptr);
        timer->SetEnabled(false);
        const HWND h = handle_;
        timer->OnTimer = TNotifyEvent::FromFunction([h, id](TObject*) { SendMessage(h, WM_TIMER, id, 0); });
    }
    timer->SetEnabled(false);
    timer->SetInterval(std::max(interval, UINT(10)));  // as the system's shortest timer
    timer->SetEnabled(true);
}

void TacHFormHookComponent::KillTimer(UINT id) { timers_.erase(id); }

UINT TacHFormHookComponent::TimerInterval(UINT id) const {
    const auto it = timers_.find(id);
    return it != timers_.end() && it->second->Enabled() ? it->second->Interval() : 0;
}

// ---- TacCustomAppHookComponent ----------------------------------------------------------

TacCustomAppHookComponent::TacCustomAppHookComponent(TComponent* AOwner) : TacHFormHookComponent(AOwner) {
    if (Application) appHook_ = Application->HookMainWindow([this](TMessage& m) { return AppHook(m); });
}

TacCustomAppHookComponent::~TacCustomAppHookComponent() {
    if (Application && appHook_) Application->UnhookMainWindow(appHook_);
}

bool TacCustomAppHookComponent::AppHook(TMessage& Message) {
    // Every window hears of the end of the session; the main form on its own road.
    TCustomForm* form = OwnerForm();
    if (Message.Msg == WM_QUERYENDSESSION && form && Application->MainForm() != form) {
        TMessage query = Message;
        if (!MessageBefore(query)) MessageAfter(query);
    }
    return AppMessageBefore(Message);
}
