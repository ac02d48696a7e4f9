// The tray of the desktop through Qt's system tray icon. On an XEmbed tray Qt draws the
// balloon itself, pointing at where the icon is when it is asked; until the tray has taken
// the icon in, that is the screen's corner, so a balloon waits for the icon's place (a
// bounded while). An empty message takes it away again. Where a StatusNotifier host
// shows the icon, Qt would hand each message to the notification server as a new one, and
// an empty message would show as one more: there the slot sends its balloons to the server
// itself and closes them by their number.
//
// An icon made visible while no tray runs has no Qt icon yet: the host watches for a tray
// to come (on X11 its MANAGER announcement) and tells the icons, which go in then; it tells
// them too when the tray ends (its window goes), as nothing else would.
#include "platform/ui/qt/QtTrayHost.h"

#include "platform/graphics/Bitmap.h"
#include "platform/ui/Application.h"
#include "platform/ui/PopupMenu.h"
#include "platform/ui/qt/Glyphs.h"
#include "platform/ui/qt/QtText.h"
#include "platform/ui/qt/UiState.h"
#include "platform/ui/x11/XcbEvents.h"

#include <QtDBus/QDBusConnection>
#include <QtDBus/QDBusConnectionInterface>
#include <QtDBus/QDBusInterface>
#include <QtDBus/QDBusReply>
#include <QtGui/QGuiApplication>
#include <QtGui/QPixmap>
#include <QtWidgets/QMenu>
#include <QtCore/QTimer>
#include <QtWidgets/QSystemTrayIcon>

#include <chrono>
#include <optional>

using namespace ui_detail;

namespace ui {

namespace {

QIcon IconOf(TBitmap* bitmap, TImageList* list, int index) {
    QImage image = ImageListImage(list, index);
    if (image.isNull() && bitmap && !bitmap->Empty()) {
        image = BitmapToQImage(*bitmap).convertToFormat(QImage::Format_ARGB32);
        if (bitmap->Transparent()) {
            const QRgb key = ToQColor(bitmap->TransparentColor()).rgb() & 0x00FFFFFFu;
            for (int y = 0; y < image.height(); ++y) {
                auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
                for (int x = 0; x < image.width(); ++x)
                    if ((row[x] & 0x00FFFFFFu) == key) row[x] = 0;
            }
        }
    }
    return image.isNull() ? QIcon() : QIcon(QPixmap::fromImage(image));
}

QSystemTrayIcon::MessageIcon MessageIconOf(TBalloonFlags flags) {
    switch (flags) {
        case bfInfo: return QSystemTrayIcon::Information;
        case bfWarning: return QSystemTrayIcon::Warning;
        case bfError: return QSystemTrayIcon::Critical;
        default: return QSystemTrayIcon::NoIcon;
    }
}

const char* const kNotifications = "org.freedesktop.Notifications";

// Asked once, as Qt decides once whether its icons go to a StatusNotifier host.
bool OnStatusNotifierHost() {
    static const bool onHost = [] {
        QDBusConnection bus = QDBusConnection::sessionBus();
        if (!bus.isConnected() || !bus.interface()->isServiceRegistered("org.kde.StatusNotifierWatcher")) return false;
        QDBusInterface watcher("org.kde.StatusNotifierWatcher", "/StatusNotifierWatcher",
                               "org.kde.StatusNotifierWatcher", bus);
        return watcher.isValid() && watcher.property("IsStatusNotifierHostRegistered").toBool();
    }();
    return onHost;
}

QString UrgencyIconOf(TBalloonFlags flags) {
    switch (flags) {
        case bfInfo: return "dialog-information";
        case bfWarning: return "dialog-warning";
        case bfError: return "dialog-error";
        default: return QString();
    }
}

class QtTraySlot : public ITraySlot {
public:
    explicit QtTraySlot(TTrayIcon* icon) : icon_(icon) {}
    ~QtTraySlot() override { delete tray_; }

    void Show() override {
        if (!tray_) Create();
        QIcon picture = IconOf(icon_->Icon(), icon_->Icons(), icon_->IconIndex());
        if (picture.isNull()) picture = QIcon(QPixmap(16, 16));  // the tray shows nothing for an empty icon
        tray_->setIcon(picture);
        tray_->setToolTip(QStr(icon_->Hint()));
        TPopupMenu* menu = icon_->PopupMenu();
        tray_->setContextMenu(menu ? menu->Menu() : nullptr);
        if (menu) menu->SetPopupComponent(icon_);
        tray_->show();
    }
    void Hide() override {
        if (tray_) tray_->hide();
    }
    // Qt keeps an icon visible when its tray goes; it is in no tray then.
    bool Shown() const override { return tray_ && tray_->isVisible() && QSystemTrayIcon::isSystemTrayAvailable(); }
    void ShowMessage(const AnsiString& title, const AnsiString& text, TBalloonFlags flags, int timeoutMs) override {
        if (!tray_) return;
        if (!OnStatusNotifierHost()) {
            pending_ = {QStr(title), QStr(text), MessageIconOf(flags), timeoutMs,
                        std::chrono::steady_clock::now() + kPlaceWait};
            ShowPendingWhenPlaced();
            return;
        }
        // A new balloon takes the place of the last one, as on the tray.
        QDBusInterface server(kNotifications, "/org/freedesktop/Notifications", kNotifications,
                              QDBusConnection::sessionBus());
        const QDBusReply<uint> reply =
            server.call("Notify", QGuiApplication::applicationDisplayName(), notification_, UrgencyIconOf(flags), QStr(title),
                        QStr(text), QStringList(), QVariantMap(), timeoutMs);
        notification_ = reply.isValid() ? reply.value() : 0u;
    }
    void HideMessage() override {
        if (!tray_) return;
        if (!OnStatusNotifierHost()) {
            pending_.reset();
            if (placeTimer_) placeTimer_->stop();
            tray_->showMessage(QString(), QString(), QSystemTrayIcon::NoIcon, 0);
            return;
        }
        if (notification_ == 0) return;
        QDBusInterface server(kNotifications, "/org/freedesktop/Notifications", kNotifications,
                              QDBusConnection::sessionBus());
        server.call("CloseNotification", notification_);
        notification_ = 0;
    }

private:
    struct Message {
        QString title, text;
        QSystemTrayIcon::MessageIcon icon;
        int timeoutMs;
        std::chrono::steady_clock::time_point latest;  // shown then wherever the icon is
    };
    static constexpr std::chrono::milliseconds kPlaceWait{10000};

    // The tray gives the icon a place away from the screen's origin; a tray that really sits
    // there only costs the wait.
    bool Placed() const {
        const QRect g = tray_->geometry();
        return g.isValid() && !g.topLeft().isNull();
    }
    void ShowPendingWhenPlaced() {
        if (!pending_) return;
        if (!Placed() && std::chrono::steady_clock::now() < pending_->latest) {
            if (!placeTimer_) {
                placeTimer_ = new QTimer(tray_);
                placeTimer_->setInterval(50);
                QObject::connect(placeTimer_, &QTimer::timeout, tray_, [this] { ShowPendingWhenPlaced(); });
            }
            placeTimer_->start();
            return;
        }
        if (placeTimer_) placeTimer_->stop();
        const Message m = *pending_;
        pending_.reset();
        tray_->showMessage(m.title, m.text, m.icon, m.timeoutMs);
    }

    void Create() {
        tray_ = new QSystemTrayIcon;
        TTrayIcon* icon = icon_;
        // The XEmbed tray reports a double-click after its first click, as the program
        // expects; a StatusNotifier host has no double-click.
        QObject::connect(tray_, &QSystemTrayIcon::activated, tray_, [icon](QSystemTrayIcon::ActivationReason r) {
            CallProgram(icon, [icon, r] {
                switch (r) {
                    case QSystemTrayIcon::Trigger: icon->Clicked(mbLeft); break;
                    case QSystemTrayIcon::DoubleClick: icon->DblClicked(); break;
                    case QSystemTrayIcon::Context: icon->Clicked(mbRight); break;
                    case QSystemTrayIcon::MiddleClick: icon->Clicked(mbMiddle); break;
                    default: break;
                }
            });
        });
        QObject::connect(tray_, &QSystemTrayIcon::messageClicked, tray_,
                         [icon] { CallProgram(icon, [icon] { icon->BalloonClicked(); }); });
    }

    TTrayIcon* icon_;
    QSystemTrayIcon* tray_ = nullptr;
    uint notification_ = 0;  // the server's number of the last balloon sent there
    std::optional<Message> pending_;  // a balloon waiting for the icon's place
    QTimer* placeTimer_ = nullptr;    // owned by tray_
};

}  // namespace

QtTrayHost::~QtTrayHost() {
    if (watching_ && App()) ui_x11::WatchTrayManager(nullptr, nullptr);
}

void QtTrayHost::Watch() {
    if (watching_ || !App()) return;
    watching_ = true;
    ui_x11::WatchTrayManager([] { CallProgram(Application, [] { TTrayIcon::TrayCreated(); }); },
                             [] { CallProgram(Application, [] { TTrayIcon::TrayDestroyed(); }); });
}

bool QtTrayHost::Available() {
    Watch();
    return App() && QSystemTrayIcon::isSystemTrayAvailable();
}

std::unique_ptr<ITraySlot> QtTrayHost::CreateSlot(TTrayIcon* icon) { return std::make_unique<QtTraySlot>(icon); }

}  // namespace ui
