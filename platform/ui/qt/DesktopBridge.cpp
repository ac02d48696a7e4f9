#include "platform/ui/qt/DesktopBridge.h"

#include "platform/desktop/Desktop.h"
#include "platform/desktop/GrabTarget.h"
#include "platform/graphics/qt/GraphicsQt.h"
#include "platform/ui/Form.h"
#include "platform/ui/Messages.h"
#include "platform/ui/WinControl.h"
#include "platform/ui/x11/XcbEvents.h"
#include "platform/system/DescriptorWatch.h"
#include "platform/ui/Application.h"
#include "platform/ui/qt/UiPrivate.h"

#include <QtCore/QSocketNotifier>
#include <QtGui/QImage>
#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>

#include <map>

namespace ui_detail {

namespace {

bool g_connected = false;

// The program's own window as it draws itself, in its window rectangle; the frame around
// it comes from the screen.
bool PrintOwnWindow(HWND wnd, TBitmap& bitmap) {
    TWinControl* control = FindControl(wnd);
    QWidget* widget = control ? control->Widget() : nullptr;
    if (!widget) return false;
    const QImage picture = widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
    if (picture.isNull()) return false;
    const QPoint origin = widget->mapToGlobal(QPoint(0, 0));
    const TRect client = Bounds(origin.x(), origin.y(), picture.width(), picture.height());
    desktop::IDesktop& desk = desktop::Desktop::Current();
    TRect rect;
    if (!desk.GetWindowRect(wnd, rect)) rect = client;
    if (!desk.GrabScreen(rect, bitmap)) return false;
    TRect part;
    if (IntersectRect(part, client, rect)) {
        const uint8_t* source = picture.constScanLine(part.Top - client.Top) + size_t(part.Left - client.Left) * 4;
        desktop::CopyPixelRows(source, int(picture.bytesPerLine()), part.Width(), part.Height(), bitmap,
                               part.Left - rect.Left, part.Top - rect.Top);
        bitmap.PixelsChanged();
    }
    return true;
}

// The system layer's descriptors (single instance, signal pipe) as GUI-thread events.
class QtDescriptorWatcher : public IDescriptorWatcher {
public:
    explicit QtDescriptorWatcher(QApplication* app) : app_(app) {}
    void Watch(int fd, std::function<void()> onReadable) override {
        Unwatch(fd);
        auto* notifier = new QSocketNotifier(qintptr(fd), QSocketNotifier::Read, app_);
        QObject::connect(notifier, &QSocketNotifier::activated, app_, [callback = std::move(onReadable)] {
            CallProgram(Application, [&] { callback(); });
        });
        notifiers_[fd] = notifier;
    }
    void Unwatch(int fd) override {
        auto it = notifiers_.find(fd);
        if (it == notifiers_.end()) return;
        it->second->setEnabled(false);
        delete it->second;
        notifiers_.erase(it);
    }

private:
    QApplication* app_;
    std::map<int, QSocketNotifier*> notifiers_;
};

QtDescriptorWatcher* g_descriptorWatcher = nullptr;

}  // namespace

void ConnectDesktop(QApplication* app) {
    if (!g_descriptorWatcher) {
        g_descriptorWatcher = new QtDescriptorWatcher(app);
        SetDescriptorWatcher(g_descriptorWatcher);
    }
    desktop::IDesktop& desk = desktop::Desktop::Current();
    desk.SetOwnConnectionSync(&ui_x11::Sync);
    desk.SetOwnWindowPrinter(&PrintOwnWindow);
    SetForeignMessageSender([](HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
        return desktop::Desktop::Current().PostWindowMessage(
            wnd, desktop::WindowMessage{msg, uint32_t(wParam), uint64_t(lParam)});
    });
    ui_x11::InstallMessageFilter([](uint32_t window, const desktop::WindowMessage& m) {
        DeliverForeignMessage(window, m.Msg, WPARAM(m.WParam), LPARAM(m.LParam));
    });
    ui_x11::InstallStateNoticeFilter([](uint32_t window, bool wmState) {
        auto* form = dynamic_cast<TCustomForm*>(FindControl(HWND(window)));
        return form && ControlAccess::FormStateNoticeIsStale(form, wmState);
    });
    if (const int fd = desk.EventFd(); fd >= 0) {
        auto* notifier = new QSocketNotifier(qintptr(fd), QSocketNotifier::Read, app);
        QObject::connect(notifier, &QSocketNotifier::activated, app, [] { DispatchDesktopEvents(); });
    }
    g_connected = true;
}

void DisconnectDesktop() {
    if (!g_connected) return;
    g_connected = false;
    SetDescriptorWatcher(nullptr);
    delete g_descriptorWatcher;
    g_descriptorWatcher = nullptr;
    ui_x11::RemoveMessageFilter();
    ui_x11::RemoveStateNoticeFilter();
    SetForeignMessageSender(nullptr);
    desktop::Desktop::Shutdown();
}

void DispatchDesktopEvents() {
    if (g_connected) desktop::Desktop::Current().DispatchEvents();
}

}  // namespace ui_detail
