// The tray of the desktop through Qt's system tray icon. On an XEmbed tray Qt draws the
// balloon itself, and an empty message takes it away again.
#include "platform/ui/qt/QtTrayHost.h"

#include "platform/graphics/Bitmap.h"
#include "platform/ui/PopupMenu.h"
#include "platform/ui/qt/Glyphs.h"
#include "platform/ui/qt/QtText.h"
#include "platform/ui/qt/UiState.h"

#include <QtGui/QPixmap>
#include <QtWidgets/QMenu>
#include <QtWidgets/QSystemTrayIcon>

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
    bool Shown() const override { return tray_ && tray_->isVisible(); }
    void ShowMessage(const AnsiString& title, const AnsiString& text, TBalloonFlags flags, int timeoutMs) override {
        if (tray_) tray_->showMessage(QStr(title), QStr(text), MessageIconOf(flags), timeoutMs);
    }
    void HideMessage() override {
        if (tray_) tray_->showMessage(QString(), QString(), QSystemTrayIcon::NoIcon, 0);
    }

private:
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
};

}  // namespace

bool QtTrayHost::Available() { return App() && QSystemTrayIcon::isSystemTrayAvailable(); }

std::unique_ptr<ITraySlot> QtTrayHost::CreateSlot(TTrayIcon* icon) { return std::make_unique<QtTraySlot>(icon); }

}  // namespace ui
