#include "platform/ui/Messages.h"

#include "platform/core/Threads.h"
#include "platform/ui/WinControl.h"
#include "platform/ui/qt/UiState.h"

#include <QtCore/QCoreApplication>
#include <QtWidgets/QWidget>

using namespace ui_detail;

namespace {

TForeignMessageSender& ForeignSender() {
    static TForeignMessageSender sender;
    return sender;
}

// A never-mapped native window whose messages go to a method.
class MessageWindowWidget : public QWidget {
public:
    explicit MessageWindowWidget(TWndMethod m) : QWidget(nullptr, Qt::Tool), method(std::move(m)) {
        setAttribute(Qt::WA_QuitOnClose, false);
    }
    bool event(QEvent* e) override {
        if (int(e->type()) != kLayerMessageEvent) return QWidget::event(e);
        TMessage m = static_cast<LayerMessageEvent*>(e)->Message;
        Deliver(m);
        return true;
    }
    void Deliver(TMessage& m) {
        if (!method) return;
        try {
            method(m);
        } catch (...) {
            HandleCaughtException(nullptr);
        }
    }
    TWndMethod method;
};

std::unordered_map<HWND, MessageWindowWidget*>& MessageWindows() {
    static std::unordered_map<HWND, MessageWindowWidget*> map;
    return map;
}

MessageWindowWidget* FindMessageWindow(HWND h) {
    auto it = MessageWindows().find(h);
    return it == MessageWindows().end() ? nullptr : it->second;
}

bool PostOnGuiThread(HWND hWnd, const TMessage& m) {
    if (MessageWindowWidget* w = FindMessageWindow(hWnd)) {
        QCoreApplication::postEvent(w, new LayerMessageEvent(m));
        return true;
    }
    if (TWinControl* c = FindControl(hWnd)) return PostMessage(c, m.Msg, m.WParam, m.LParam);
    const TForeignMessageSender& sender = ForeignSender();
    return sender && sender(hWnd, m.Msg, m.WParam, m.LParam);
}

}  // namespace

TWinControl* FindControl(HWND hWnd) {
    if (!hWnd) return nullptr;
    const auto& map = State().handles;
    auto it = map.find(hWnd);
    return it == map.end() ? nullptr : it->second;
}

bool IsOwnWindow(HWND hWnd) { return FindControl(hWnd) || FindMessageWindow(hWnd); }

bool PostMessage(TWinControl* control, UINT Msg, WPARAM wParam, LPARAM lParam) {
    if (!control || !control->Widget() || !State().app) return false;
    QCoreApplication::postEvent(control->Widget(), new LayerMessageEvent(TMessage{Msg, wParam, lParam, 0}));
    return true;
}

bool PostMessage(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
    const TMessage m{Msg, wParam, lParam, 0};
    if (IsMainThread()) return PostOnGuiThread(hWnd, m);
    // Other threads may not look at the GUI's tables: the look-up itself is posted.
    if (!State().wake) return false;
    InvokeLater([hWnd, m] { PostOnGuiThread(hWnd, m); });
    return true;
}

LRESULT SendMessage(TWinControl* control, UINT Msg, WPARAM wParam, LPARAM lParam) {
    return control ? control->Perform(Msg, wParam, lParam) : 0;
}

LRESULT SendMessage(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
    if (MessageWindowWidget* w = FindMessageWindow(hWnd)) {
        TMessage m{Msg, wParam, lParam, 0};
        w->Deliver(m);
        return m.Result;
    }
    return SendMessage(FindControl(hWnd), Msg, wParam, lParam);
}

void SetForeignMessageSender(TForeignMessageSender sender) { ForeignSender() = std::move(sender); }

HWND AllocateHWnd(TWndMethod method) {
    RequireApplication();
    auto* w = new MessageWindowWidget(std::move(method));
    const HWND h = HWND(w->winId());
    MessageWindows()[h] = w;
    return h;
}

void DeallocateHWnd(HWND hWnd) {
    MessageWindowWidget* w = FindMessageWindow(hWnd);
    if (!w) return;
    MessageWindows().erase(hWnd);
    w->method = nullptr;
    DisposeWidget(w);
}

bool DeliverForeignMessage(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
    if (!IsOwnWindow(hWnd)) return false;
    return PostOnGuiThread(hWnd, TMessage{Msg, wParam, lParam, 0});
}

void ui_detail::DestroyMessageWindows() {
    auto windows = std::move(MessageWindows());
    MessageWindows().clear();
    for (auto& [h, w] : windows) delete w;
}
