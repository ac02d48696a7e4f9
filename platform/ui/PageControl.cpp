#include "platform/ui/PageControl.h"

#include "platform/ui/qt/QtText.h"
#include "platform/ui/qt/UiState.h"

#include <QtGui/QPainter>
#include <QtWidgets/QStyle>
#include <QtWidgets/QStyleOption>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QWidget>

#include <algorithm>

using namespace ui_detail;

PICTAVO_BEGIN_PROPS(TPageControl, TWinControl)
    PICTAVO_PROP(ActivePage)
    PICTAVO_PROP(ActivePageIndex)
    PICTAVO_PROP_DEFAULT(Style, tsTabs)
    PICTAVO_PROP_DEFAULT(TabStop, true)
    PICTAVO_EVENT(OnChange)
    PICTAVO_EVENT(OnChanging)
PICTAVO_END_PROPS

namespace {

// The frame around the pages; the tab bar sits on top of it.
class PageWidget : public QWidget {
public:
    using QWidget::QWidget;
    bool framed = true;
    int top = 0;

protected:
    void paintEvent(QPaintEvent*) override {
        if (!framed) return;
        QPainter p(this);
        QStyleOptionTabWidgetFrame opt;
        opt.initFrom(this);
        opt.rect = QRect(0, top, width(), height() - top);
        opt.shape = QTabBar::RoundedNorth;
        style()->drawPrimitive(QStyle::PE_FrameTabWidget, &opt, &p, this);
    }
};

PageWidget* Frame(const TPageControl* pc) { return static_cast<PageWidget*>(pc->Widget()); }

}  // namespace

TPageControl::TPageControl(TComponent* AOwner) : TWinControl(AOwner, new PageWidget(NurseryWidget())) {
    SetControlStyle(ControlStyle() + TControlStyle{csAcceptsControls});
    SetTabStop(true);
    SetParentColor(true);
    tabBar_ = new QTabBar(Widget());
    tabBar_->setDrawBase(false);
    tabBar_->setExpanding(false);
    tabBar_->setFocusPolicy(Qt::StrongFocus);
    QObject::connect(tabBar_, &QTabBar::currentChanged, tabBar_, [this](int tab) {
        if (syncing_) return;
        CallProgram(this, [this, tab] { TabClicked(tab); });
    });
    SetBounds(0, 0, 289, 193);
    UpdateTabs();
}

TPageControl::~TPageControl() {
    for (TTabSheet* p : pages_) p->pageControl_ = nullptr;
}

TTabSheet* TPageControl::Pages(int index) const {
    if (index < 0 || index >= PageCount()) throw EListError("List index out of bounds (" + AnsiString(index) + ")");
    return pages_[size_t(index)];
}

void TPageControl::InsertPage(TTabSheet* page) {
    page->pageControl_ = this;
    pages_.push_back(page);
    UpdateTabs();
    if (!activePage_) SetActivePage(page);
    else page->SetVisible(false);
}

void TPageControl::RemovePage(TTabSheet* page) {
    auto it = std::find(pages_.begin(), pages_.end(), page);
    if (it == pages_.end()) return;
    const size_t at = size_t(it - pages_.begin());
    pages_.erase(it);
    page->pageControl_ = nullptr;
    if (activePage_ == page) {
        activePage_ = nullptr;
        if (!IsDestroying() && !pages_.empty()) SetActivePage(pages_[std::min(at, pages_.size() - 1)]);
    }
    if (!IsDestroying()) UpdateTabs();
}

void TPageControl::MovePage(TTabSheet* page, int index) {
    auto it = std::find(pages_.begin(), pages_.end(), page);
    if (it == pages_.end()) return;
    pages_.erase(it);
    index = std::clamp(index, 0, int(pages_.size()));
    pages_.insert(pages_.begin() + index, page);
    UpdateTabs();
}

int TPageControl::ActivePageIndex() const {
    if (!activePage_) return -1;
    return int(std::find(pages_.begin(), pages_.end(), activePage_) - pages_.begin());
}

void TPageControl::SetActivePageIndex(int v) {
    SetActivePage(v >= 0 && v < PageCount() ? pages_[size_t(v)] : nullptr);
}

void TPageControl::SetActivePage(TTabSheet* v) {
    if (v && v->pageControl_ != this) return;
    if (v == activePage_) return;
    activePage_ = v;
    ShowActive();
    UpdateTabs();
    if (activePage_) activePage_->DoShow();
}

void TPageControl::ShowActive() {
    for (TTabSheet* p : pages_)
        if (p != activePage_) p->SetVisible(false);
    if (activePage_) {
        activePage_->SetVisible(true);
        activePage_->BringToFront();
    }
}

void TPageControl::SetStyle(TTabStyle v) {
    style_ = v;
    rowHeight_ = -1;
    UpdateTabs();
}

int TPageControl::TabBarHeight() const { return AnyTabVisible() ? RowHeight() : 0; }

bool TPageControl::AnyTabVisible() const {
    return std::any_of(pages_.begin(), pages_.end(), [](const TTabSheet* p) { return p->tabVisible_; });
}

// Measuring lays every tab out: once per font, not once for each tab shown or hidden.
int TPageControl::RowHeight() const {
    if (rowHeight_ < 0 && tabBar_->count() > 0) rowHeight_ = tabBar_->sizeHint().height();
    return rowHeight_ < 0 ? tabBar_->sizeHint().height() : rowHeight_;
}

void TPageControl::BeginUpdateTabs() { ++tabUpdates_; }

void TPageControl::EndUpdateTabs() {
    if (tabUpdates_ > 0 && --tabUpdates_ == 0 && tabsOwed_) UpdateTabs();
}

// The tab row shows every page whose tab is visible; no visible tab, no row.
void TPageControl::UpdateTabs() {
    // The row's height is known once a tab was measured; until then the row is made at once.
    if (tabUpdates_ > 0 && rowHeight_ >= 0) {
        tabsOwed_ = true;
    } else {
        tabsOwed_ = false;
        SyncTabBar();
    }
    PageWidget* w = Frame(this);
    w->framed = style_ == tsTabs;
    w->top = std::max(TabBarHeight() - 2, 0);
    w->update();
    Realign();
}

void TPageControl::SyncTabBar() {
    ++syncing_;
    // Tabs that stay as they are are kept: adding pages one by one costs one tab each.
    int current = -1, tabs = 0;
    for (TTabSheet* p : pages_) {
        if (!p->tabVisible_) continue;
        if (p == activePage_) current = tabs;
        const QString text = QStr(p->Caption());
        if (tabs < tabBar_->count()) {
            if (tabBar_->tabText(tabs) != text) tabBar_->setTabText(tabs, text);
        } else {
            tabBar_->addTab(text);
        }
        ++tabs;
    }
    while (tabBar_->count() > tabs) tabBar_->removeTab(tabs);
    tabBar_->setCurrentIndex(current);
    tabBar_->setVisible(tabBar_->count() > 0);
    tabBar_->setGeometry(0, 0, ClientWidth(), RowHeight());
    --syncing_;
}

void TPageControl::AdjustClientRect(TRect& Rect) {
    TWinControl::AdjustClientRect(Rect);
    Rect.Top += TabBarHeight();
    if (style_ == tsTabs) {
        const int fw = Widget()->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, Widget());
        InflateRect(Rect, -fw, -fw);
    }
}

void TPageControl::Resize() {
    tabBar_->setGeometry(0, 0, ClientWidth(), RowHeight());
    TWinControl::Resize();
}

void TPageControl::FontChanged() {
    TWinControl::FontChanged();
    tabBar_->setFont(ToQFont(*Font()));
    rowHeight_ = -1;
    UpdateTabs();
}

void TPageControl::TabClicked(int tab) {
    TTabSheet* chosen = nullptr;
    int index = 0;
    for (TTabSheet* p : pages_) {
        if (!p->tabVisible_) continue;
        if (index++ == tab) {
            chosen = p;
            break;
        }
    }
    if (!chosen || chosen == activePage_) return;
    const auto alive = AliveToken(this);
    if (!CanChange() || alive.expired()) {
        if (!alive.expired()) UpdateTabs();  // the tab row goes back to the active page
        return;
    }
    SetActivePage(chosen);
    Change();
}

bool TPageControl::CanChange() {
    bool allow = true;
    FireEvent(this, OnChanging, this, allow);
    return allow;
}

void TPageControl::Change() { FireEvent(this, OnChange, this); }

TTabSheet* TPageControl::FindNextPage(TTabSheet* current, bool goForward, bool checkTabVisible) const {
    if (pages_.empty()) return nullptr;
    auto it = std::find(pages_.begin(), pages_.end(), current);
    int start = it == pages_.end() ? (goForward ? int(pages_.size()) - 1 : 0) : int(it - pages_.begin());
    const int n = int(pages_.size());
    for (int step = 1; step <= n; ++step) {
        const int i = ((start + (goForward ? step : -step)) % n + n) % n;
        TTabSheet* p = pages_[size_t(i)];
        if (!checkTabVisible || p->tabVisible_) return p;
    }
    return nullptr;
}

void TPageControl::SelectNextPage(bool goForward, bool checkTabVisible) {
    TTabSheet* next = FindNextPage(activePage_, goForward, checkTabVisible);
    if (!next || next == activePage_ || !CanChange()) return;
    SetActivePage(next);
    Change();
}
