#include "platform/ui/TrayIcon.h"

#include "platform/graphics/Bitmap.h"
#include "platform/graphics/ImageList.h"
#include "platform/ui/Application.h"
#include "platform/ui/Form.h"
#include "platform/ui/PopupMenu.h"
#include "platform/ui/qt/Glyphs.h"
#include "platform/ui/qt/QtText.h"
#include "platform/ui/qt/UiState.h"

#include <QtCore/QElapsedTimer>
#include <QtGui/QCursor>
#include <QtGui/QGuiApplication>
#include <QtGui/QPixmap>
#include <QtWidgets/QMenu>
#include <QtWidgets/QSystemTrayIcon>

using namespace ui_detail;

PICTAVO_BEGIN_PROPS(TTrayIcon, TComponent)
    PICTAVO_PROP_DEFAULT(BalloonFlags, bfNone)
    PICTAVO_PROP(BalloonHint)
    PICTAVO_PROP_DEFAULT(BalloonTimeout, 3000)
    PICTAVO_PROP(BalloonTitle)
    PICTAVO_PROP(Hint)
    PICTAVO_PROP(Icon)
    PICTAVO_PROP_DEFAULT(IconIndex, -1)
    PICTAVO_PROP(Icons)
    PICTAVO_PROP(PopupMenu)
    PICTAVO_PROP_DEFAULT(Visible, false)
    PICTAVO_EVENT(OnBalloonClick)
    PICTAVO_EVENT(OnClick)
    PICTAVO_EVENT(OnDblClick)
    PICTAVO_EVENT(OnMouseUp)
PICTAVO_END_PROPS

namespace ui_detail {

struct TrayIconQt {
    QSystemTrayIcon* icon = nullptr;
    QElapsedTimer balloonShown;
    int balloonMs = 0;
    ~TrayIconQt() { delete icon; }
};

}  // namespace ui_detail

TTrayIcon::TTrayIcon(TComponent* AOwner) : TComponent(AOwner), qt_(std::make_unique<TrayIconQt>()) {
    icon_ = std::make_unique<TBitmap>();
    icon_->OnChange = TNotifyEvent(this, &TTrayIcon::IconChanged);
}

TTrayIcon::~TTrayIcon() {
    icon_->OnChange = nullptr;
    if (icons_) icons_->RemoveFreeNotification(this);
    if (popupMenu_) popupMenu_->RemoveFreeNotification(this);
}

bool TTrayIcon::IsTrayAvailable() { return App() && QSystemTrayIcon::isSystemTrayAvailable(); }

bool TTrayIcon::Shown() const { return qt_->icon && qt_->icon->isVisible(); }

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
    if (AComponent == icons_) icons_ = nullptr;
    if (AComponent == popupMenu_) {
        popupMenu_ = nullptr;
        if (qt_->icon) qt_->icon->setContextMenu(nullptr);
    }
}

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

}  // namespace

// The tray's icon exists only while it is wanted and a tray is there to hold it.
void TTrayIcon::Update() {
    const bool show = visible_ && !IsDestroying() && IsTrayAvailable();
    if (!show) {
        if (qt_->icon) qt_->icon->hide();
        return;
    }
    if (!qt_->icon) {
        qt_->icon = new QSystemTrayIcon;
        QObject::connect(qt_->icon, &QSystemTrayIcon::activated, qt_->icon, [this](QSystemTrayIcon::ActivationReason r) {
            CallProgram(this, [this, r] {
                switch (r) {
                    case QSystemTrayIcon::Trigger: Clicked(mbLeft); break;
                    case QSystemTrayIcon::DoubleClick: DblClicked(); break;
                    case QSystemTrayIcon::Context: Clicked(mbRight); break;
                    case QSystemTrayIcon::MiddleClick: Clicked(mbMiddle); break;
                    default: break;
                }
            });
        });
        QObject::connect(qt_->icon, &QSystemTrayIcon::messageClicked, qt_->icon,
                         [this] { CallProgram(this, [this] { BalloonClicked(); }); });
    }
    QIcon icon = IconOf(icon_.get(), icons_, iconIndex_);
    if (icon.isNull()) icon = QIcon(QPixmap(16, 16));  // the tray shows nothing for an empty icon
    qt_->icon->setIcon(icon);
    qt_->icon->setToolTip(QStr(hint_));
    qt_->icon->setContextMenu(popupMenu_ ? popupMenu_->Menu() : nullptr);
    if (popupMenu_) popupMenu_->SetPopupComponent(this);
    qt_->icon->show();
}

void TTrayIcon::Clicked(TMouseButton Button) {
    const QPoint at = QCursor::pos();
    if (Button == mbLeft) FireEvent(this, OnClick, this);
    FireEvent(this, OnMouseUp, this, Button, TShiftState(), at.x(), at.y());
}

void TTrayIcon::DblClicked() { FireEvent(this, OnDblClick, this); }

void TTrayIcon::BalloonClicked() {
    qt_->balloonMs = 0;
    FireEvent(this, OnBalloonClick, this);
}

void TTrayIcon::ShowBalloonHint() {
    if (!Shown()) return;
    QSystemTrayIcon::MessageIcon icon = QSystemTrayIcon::NoIcon;
    switch (balloonFlags_) {
        case bfInfo: icon = QSystemTrayIcon::Information; break;
        case bfWarning: icon = QSystemTrayIcon::Warning; break;
        case bfError: icon = QSystemTrayIcon::Critical; break;
        default: break;
    }
    qt_->icon->showMessage(QStr(balloonTitle_), QStr(balloonHint_), icon, balloonTimeout_);
    qt_->balloonShown.start();
    qt_->balloonMs = std::max(balloonTimeout_, 1);
}

void TTrayIcon::ShowBalloonHint(const AnsiString& Title, const AnsiString& Text, TBalloonFlags Flags, int TimeoutSeconds) {
    balloonTitle_ = Title;
    balloonHint_ = Text;
    balloonFlags_ = Flags;
    balloonTimeout_ = TimeoutSeconds * 1000;
    ShowBalloonHint();
}

// An empty message takes the shown one away.
void TTrayIcon::HideBalloonHint() {
    if (qt_->icon && BalloonShowing()) qt_->icon->showMessage(QString(), QString(), QSystemTrayIcon::NoIcon, 0);
    qt_->balloonMs = 0;
}

bool TTrayIcon::BalloonShowing() const {
    return qt_->balloonMs > 0 && qt_->balloonShown.isValid() && qt_->balloonShown.elapsed() < qt_->balloonMs;
}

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
