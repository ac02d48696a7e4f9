#include "platform/ui/TBXToolbar.h"

#include "platform/graphics/ImageList.h"
#include "platform/ui/Application.h"
#include "platform/ui/Menu.h"
#include "platform/ui/TBCustomItem.h"
#include "platform/ui/qt/MenuQt.h"
#include "platform/ui/qt/QtText.h"
#include "platform/ui/qt/TBPackQt.h"
#include "platform/ui/qt/UiState.h"

#include <QtGui/QActionEvent>
#include <QtGui/QFont>
#include <QtGui/QHelpEvent>
#include <QtGui/QPainter>
#include <QtGui/QScreen>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QStyleOption>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QToolTip>

#include <algorithm>

using namespace ui_detail;

PICTAVO_BEGIN_PROPS(TTBXToolbar, TTBCustomDockableWindow)
    PICTAVO_PROP(Images)
    PICTAVO_PROP_READONLY(Items)
    PICTAVO_PROP_DEFAULT(MenuBar, false)
PICTAVO_END_PROPS

namespace {

// Thickness of the grip in pixels.
constexpr int kGripSize = 8;

std::vector<TTBXToolbar*>& LiveToolbars() {
    static std::vector<TTBXToolbar*> list;
    return list;
}

// The tooltip of a button: the short hint, else the caption.
QString ToolTipOf(const TMenuItem* item, const QAction* a) {
    const AnsiString hint = GetShortHint(item->Hint());
    return hint.IsEmpty() ? a->iconText() : QStr(hint);
}

}  // namespace

namespace ui_detail {

// The toolbar's items as a menu: the item tree, the pictures and the shortcut search of
// menus serve the toolbar; the root's children show in the toolbar's bar.
class ToolbarItems : public TMenu {
public:
    explicit ToolbarItems(TTBXToolbar* toolbar) : TMenu(toolbar), toolbar_(toolbar) {}

protected:
    QWidget* RootWidget() const override;
    // A menu bar shows its menus' captions; their pictures show where the same items are
    // entries of another menu or buttons of a toolbar.
    bool ShowsPicture(const TMenuItem* item) const override {
        return !toolbar_->MenuBar() || item->Parent() != Items();
    }

private:
    TTBXToolbar* toolbar_;
};

class ToolbarGrip : public DockDragHandle {
public:
    using DockDragHandle::DockDragHandle;
    bool vertical = false;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        QStyleOption opt;
        opt.initFrom(this);
        if (!vertical) opt.state |= QStyle::State_Horizontal;
        style()->drawPrimitive(QStyle::PE_IndicatorToolBarHandle, &opt, &p, this);
    }
};

struct ToolbarQt {
    explicit ToolbarQt(TTBXToolbar* t);
    // Puts a tool bar or a menu bar behind the grip (the items are placed by the caller).
    void MakeBar(bool menuBar);
    TMenuItem* ItemOf(const QAction* a) const;
    // A button takes the item's display mode, caption and drop-down behaviour.
    void StyleButton(QAction* a);
    void Changed();
    bool ShowToolTip(QHelpEvent* e, QAction* a, QWidget* w);

    TTBXToolbar* owner;
    QBoxLayout* layout;
    ToolbarGrip* grip;
    QPointer<QWidget> bar;
    QToolBar* toolBar = nullptr;  // the bar when it is a tool bar
};

class ToolBarWidget : public QToolBar {
public:
    explicit ToolBarWidget(ToolbarQt* qt) : qt_(qt) {
        setMovable(false);
        setFloatable(false);
        setIconSize(QSize(16, 16));
        setToolButtonStyle(Qt::ToolButtonIconOnly);
        extension_ = findChild<QToolButton*>("qt_toolbar_ext_button", Qt::FindDirectChildrenOnly);
        if (extension_) extension_->installEventFilter(this);
    }

protected:
    void actionEvent(QActionEvent* e) override {
        QToolBar::actionEvent(e);
        if (e->type() != QEvent::ActionRemoved) qt_->StyleButton(e->action());
        qt_->Changed();
    }
    bool event(QEvent* e) override {
        // Items shown as controls (spin boxes) leave their tooltips to the bar.
        if (e->type() == QEvent::ToolTip) {
            auto* he = static_cast<QHelpEvent*>(e);
            if (qt_->ShowToolTip(he, actionAt(he->pos()), this)) return true;
        }
        return QToolBar::event(e);
    }
    bool eventFilter(QObject* o, QEvent* e) override {
        if (o == extension_) {
            // The overflow menu exists once the bar has laid out its items.
            QMenu* menu = extension_->menu();
            if (menu && menu != extensionMenu_) {
                extensionMenu_ = menu;
                menu->installEventFilter(this);
            }
            return false;
        }
        if (o == extensionMenu_) {
            if (e->type() == QEvent::Show) PlaceExtensionMenu();
            return false;
        }
        if (e->type() == QEvent::ToolTip)
            if (auto* b = qobject_cast<QToolButton*>(o))
                return qt_->ShowToolTip(static_cast<QHelpEvent*>(e), b->defaultAction(), b);
        return false;
    }

private:
    // A vertical bar's overflow menu would open right of its chevron, which on a bar at a
    // window's right edge is outside the window: it opens below the chevron, ending at its
    // right edge (above it when the screen has no room below).
    void PlaceExtensionMenu() {
        if (orientation() != Qt::Vertical || !extension_ || !extensionMenu_) return;
        const QRect button(extension_->mapToGlobal(QPoint(0, 0)), extension_->size());
        const QSize size = extensionMenu_->sizeHint();
        QScreen* screen = extension_->screen();
        const QRect area = screen ? screen->availableGeometry() : QRect(button.topLeft(), size);
        int x = button.right() + 1 - size.width(), y = button.bottom() + 1;
        if (y + size.height() > area.bottom() + 1) y = button.top() - size.height();
        x = std::clamp(x, area.left(), std::max(area.left(), area.right() + 1 - size.width()));
        y = std::max(y, area.top());
        extensionMenu_->move(x, y);
    }

    ToolbarQt* qt_;
    QToolButton* extension_ = nullptr;
    QPointer<QMenu> extensionMenu_;
};

class MenuBarWidget : public QMenuBar {
public:
    explicit MenuBarWidget(ToolbarQt* qt) : qt_(qt) { setNativeMenuBar(false); }

protected:
    void actionEvent(QActionEvent* e) override {
        QMenuBar::actionEvent(e);
        qt_->Changed();
    }

private:
    ToolbarQt* qt_;
};

ToolbarQt::ToolbarQt(TTBXToolbar* t) : owner(t) {
    QWidget* frame = t->Widget();
    layout = new QBoxLayout(QBoxLayout::LeftToRight, frame);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    grip = new ToolbarGrip(t, frame);
    grip->setFixedWidth(kGripSize);
    layout->addWidget(grip);
    MakeBar(false);
}

void ToolbarQt::MakeBar(bool menuBar) {
    if (bar) DisposeWidget(bar);
    toolBar = nullptr;
    if (menuBar) {
        bar = new MenuBarWidget(this);
    } else {
        toolBar = new ToolBarWidget(this);
        bar = toolBar;
        if (TImageList* images = owner->Images()) toolBar->setIconSize(QSize(images->Width(), images->Height()));
        toolBar->setOrientation(owner->Vertical() ? Qt::Vertical : Qt::Horizontal);
    }
    layout->addWidget(bar);
}

TMenuItem* ToolbarQt::ItemOf(const QAction* a) const {
    TMenuItem* root = owner->Items();
    if (!a || !root) return nullptr;
    for (int i = 0; i < root->Count(); ++i)
        if (root->Items(i)->Qt()->action == a) return root->Items(i);
    return nullptr;
}

void ToolbarQt::StyleButton(QAction* a) {
    TMenuItem* item = ItemOf(a);
    if (!item || !toolBar) return;
    // The toolbar's item list already holds the item while its button is made; the caption
    // shows without the shortcut that the action's text carries for menus.
    const QString text = QStr(StripHotkey(item->Caption()));
    if (a->iconText() != text) a->setIconText(text);  // comes back here once
    auto* b = qobject_cast<QToolButton*>(toolBar->widgetForAction(a));
    if (!b) return;
    b->setFocusPolicy(Qt::NoFocus);
    b->installEventFilter(toolBar);
    const auto* tb = dynamic_cast<const TTBCustomItem*>(item);
    const TTBItemDisplayMode mode = tb ? tb->DisplayMode() : nbdmDefault;
    // With no picture an icon-only button shows its caption.
    const Qt::ToolButtonStyle style = mode == nbdmImageAndText ? Qt::ToolButtonTextBesideIcon
                                      : mode == nbdmTextOnly   ? Qt::ToolButtonTextOnly
                                                               : Qt::ToolButtonIconOnly;
    if (b->toolButtonStyle() != style) b->setToolButtonStyle(style);
    const int percent = tb ? tb->FontSizePercent() : 100;
    if (percent != 100) {
        QFont f = toolBar->font();
        if (f.pixelSize() > 0) f.setPixelSize(std::max(1, f.pixelSize() * percent / 100));
        else f.setPointSizeF(f.pointSizeF() * percent / 100);
        b->setFont(f);
    } else if (b->testAttribute(Qt::WA_SetFont)) {
        b->setFont(QFont());  // the toolbar's again
    }
    if (a->menu() && b->popupMode() != QToolButton::InstantPopup) b->setPopupMode(QToolButton::InstantPopup);
}

bool ToolbarQt::ShowToolTip(QHelpEvent* e, QAction* a, QWidget* w) {
    TMenuItem* item = ItemOf(a);
    if (!item) return false;
    const QString tip = Application && !Application->ShowHint() ? QString() : ToolTipOf(item, a);
    if (tip.isEmpty()) QToolTip::hideText();
    else QToolTip::showText(e->globalPos(), tip, w);
    return true;
}

void ToolbarQt::Changed() {
    if (owner->qt_.get() == this && !owner->IsDestroying()) owner->ContentSizeChanged();
}

QWidget* ToolbarItems::RootWidget() const {
    ToolbarQt* qt = toolbar_->qt_.get();
    return qt && qt->bar ? qt->bar.data() : ParkingWidget();
}

bool ToolbarShortCut(TCustomForm* form, uint16_t shortCut) {
    const std::vector<TTBXToolbar*> toolbars = LiveToolbars();
    for (TTBXToolbar* t : toolbars)
        if (CanFire(t) && t->HomeForm() == form && t->IsShortCut(shortCut)) return true;
    return false;
}

}  // namespace ui_detail

TTBXToolbar::TTBXToolbar(TComponent* AOwner) : TTBCustomDockableWindow(AOwner, nullptr) {
    SetParentColor(true);
    qt_ = std::make_unique<ToolbarQt>(this);
    items_ = new ToolbarItems(this);
    LiveToolbars().push_back(this);
    ContentSizeChanged();
}

TTBXToolbar::~TTBXToolbar() {
    Destroying();  // no more layout while the items go
    auto& list = LiveToolbars();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    // The items leave their bar before it goes (a plain delete frees them only later).
    delete items_;
}

void TTBXToolbar::Notification(TComponent* AComponent, TOperation Operation) {
    TTBCustomDockableWindow::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == items_) items_ = nullptr;
}

TMenuItem* TTBXToolbar::Items() const { return items_ ? items_->Items() : nullptr; }

TImageList* TTBXToolbar::Images() const { return items_ ? items_->Images() : nullptr; }

void TTBXToolbar::SetImages(TImageList* v) {
    if (!items_) return;
    if (qt_->toolBar) qt_->toolBar->setIconSize(v ? QSize(v->Width(), v->Height()) : QSize(16, 16));
    items_->SetImages(v);
    ContentSizeChanged();
}

void TTBXToolbar::SetMenuBar(bool v) {
    if (v == menuBar_) return;
    menuBar_ = v;
    TMenuItem* root = Items();
    for (int i = 0; root && i < root->Count(); ++i) root->Items(i)->Qt()->Unplace();
    qt_->MakeBar(v);
    for (int i = 0; root && i < root->Count(); ++i) root->Items(i)->Qt()->Place();
    items_->SetImages(items_->Images());  // the pictures of the top items come or go
    ContentSizeChanged();
}

bool TTBXToolbar::IsShortCut(TShortCut ShortCut) { return Visible() && items_ && items_->IsShortCut(ShortCut); }

void TTBXToolbar::SetParent(TWinControl* AParent) {
    TTBCustomDockableWindow::SetParent(AParent);
    const bool grip = !Parent() || CurrentDock() || Floating();
    if (grip == qt_->grip->isHidden()) {
        qt_->grip->setHidden(!grip);
        ContentSizeChanged();
    }
}

TPoint TTBXToolbar::NaturalSize(bool vertical) const {
    // The bar's own hint is up to date at once; the frame's layout learns of it only later.
    const QSize b = qt_->bar ? qt_->bar->sizeHint() : QSize(0, 0);
    const int grip = qt_->grip->isHidden() ? 0 : kGripSize;
    const QSize s = Vertical() ? QSize(b.width(), b.height() + grip) : QSize(b.width() + grip, b.height());
    // Laid out the other way round, the bar is about as long as it is wide now.
    return vertical == Vertical() ? Point(s.width(), s.height()) : Point(s.height(), s.width());
}

void TTBXToolbar::OrientationChanged(bool vertical) {
    qt_->layout->setDirection(vertical ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
    qt_->grip->vertical = vertical;
    if (vertical) {
        qt_->grip->setMinimumWidth(0);
        qt_->grip->setMaximumWidth(QWIDGETSIZE_MAX);
        qt_->grip->setFixedHeight(kGripSize);
    } else {
        qt_->grip->setMinimumHeight(0);
        qt_->grip->setMaximumHeight(QWIDGETSIZE_MAX);
        qt_->grip->setFixedWidth(kGripSize);
    }
    if (qt_->toolBar) qt_->toolBar->setOrientation(vertical ? Qt::Vertical : Qt::Horizontal);
}

void TTBXToolbar::FontChanged() {
    TTBCustomDockableWindow::FontChanged();
    if (qt_) ContentSizeChanged();
}
