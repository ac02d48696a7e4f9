#include "platform/ui/MenuItem.h"

#include "platform/core/StrUtils.h"
#include "platform/ui/Application.h"
#include "platform/ui/Menu.h"
#include "platform/ui/qt/Glyphs.h"
#include "platform/ui/qt/MenuQt.h"
#include "platform/ui/qt/QtText.h"
#include "platform/ui/qt/UiState.h"

#include <QtGui/QPixmap>

#include <algorithm>
#include <vector>

using namespace ui_detail;

PICTAVO_BEGIN_PROPS(TMenuItem, TComponent)
    PICTAVO_PROP_DEFAULT(AutoCheck, false)
    PICTAVO_PROP(Caption)
    PICTAVO_PROP_DEFAULT(Checked, false)
    PICTAVO_PROP_DEFAULT(Default, false)
    PICTAVO_PROP_DEFAULT(Enabled, true)
    PICTAVO_PROP_DEFAULT(GroupIndex, 0)
    PICTAVO_PROP(Hint)
    PICTAVO_PROP_DEFAULT(ImageIndex, -1)
    PICTAVO_PROP_DEFAULT(RadioItem, false)
    PICTAVO_PROP_DEFAULT(ShortCut, 0)
    PICTAVO_PROP_DEFAULT(Visible, true)
    PICTAVO_EVENT(OnClick)
PICTAVO_END_PROPS

namespace ui_detail {

MenuItemQt::MenuItemQt(TMenuItem* i, QAction* a) : item(i), action(a ? a : new QAction) {
    // The program hears of the choice once the menu is closed and its event is over, so
    // a handler may free the item (or the menu) it came from.
    QObject::connect(action, &QAction::triggered, action, [this] {
        TMenuItem* it = item;
        action->setChecked(it->Checked());  // the mark is the program's to flip
        std::weak_ptr<bool> alive = it->alive_;
        InvokeLater([it, alive] {
            if (alive.expired() || it->IsDestroying()) return;
            MenuDispatch dispatch;
            CallProgram(it, [it] { it->Click(); });
        });
    });
    QObject::connect(action, &QAction::hovered, action, [this] {
        if (Application) CallProgram(item, [this] { Application->SetHint(item->Hint()); });
    });
}

MenuItemQt::~MenuItemQt() {
    delete action;
    for (auto& [index, group] : groups) delete group;
    if (submenu) DisposeWidget(submenu);
}

QWidget* MenuItemQt::Container() {
    if (TMenu* m = item->menu_) return m->RootWidget();
    return Submenu();
}

QMenu* MenuItemQt::Submenu() {
    if (!submenu) {
        submenu = new QMenu;
        action->setMenu(submenu);
        // Handlers fill a submenu as it opens.
        QObject::connect(submenu.data(), &QMenu::aboutToShow, submenu.data(), [this] {
            MenuDispatch dispatch;
            CallProgram(item, [this] { item->SubmenuOpening(); });
        });
    }
    return submenu;
}

void MenuItemQt::Place() {
    TMenuItem* parent = item->Parent();
    if (!parent) return;
    QWidget* container = parent->Qt()->Container();
    const int index = parent->IndexOf(item);
    QAction* before = index + 1 < parent->Count() ? parent->Items(index + 1)->Qt()->action : nullptr;
    container->insertAction(before, action);
}

void MenuItemQt::Unplace() {
    for (QObject* w : action->associatedObjects())
        if (auto* widget = qobject_cast<QWidget*>(w); widget && widget != submenu) widget->removeAction(action);
}

QActionGroup* MenuItemQt::GroupFor(int groupIndex) {
    QActionGroup*& g = groups[groupIndex];
    if (!g) {
        g = new QActionGroup(nullptr);
        g->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    }
    return g;
}

void MenuItemQt::RefreshIcon() {
    TMenu* menu = item->GetParentMenu();
    TImageList* images = menu ? menu->Images() : nullptr;
    for (const TMenuItem* p = item->Parent(); p; p = p->Parent())
        if (TImageList* own = p->SubitemImages()) {
            images = own;
            break;
        }
    const QImage image = menu && menu->ShowsPicture(item) ? ImageListImage(images, item->ImageIndex()) : QImage();
    // No picture where there was none is no change: the bar holding the item is not told.
    if (image.isNull() && action->icon().isNull()) return;
    action->setIcon(image.isNull() ? QIcon() : QIcon(QPixmap::fromImage(image)));
}

namespace {

int dispatchDepth = 0;

// Freed during a dispatch, in the order they were freed.
std::vector<TMenuItem*>& DoomedItems() {
    static std::vector<TMenuItem*> items;
    return items;
}

}  // namespace

MenuDispatch::MenuDispatch() { ++dispatchDepth; }

MenuDispatch::~MenuDispatch() {
    if (--dispatchDepth == 0 && !DoomedItems().empty()) TMenuItem::FreeDoomedItems();
}

bool MenuDispatch::Running() { return dispatchDepth > 0; }

}  // namespace ui_detail

TMenuItem::TMenuItem(TComponent* AOwner) : TMenuItem(AOwner, nullptr) {}

TMenuItem::TMenuItem(TComponent* AOwner, QAction* action) : TComponent(AOwner) {
    try {
        RequireApplication();
    } catch (...) {
        delete action;
        throw;
    }
    qt_ = std::make_unique<MenuItemQt>(this, action);
}

TMenuItem::~TMenuItem() {
    *alive_ = false;
    if (doomed_) {
        auto& doomed = DoomedItems();
        doomed.erase(std::remove(doomed.begin(), doomed.end(), this), doomed.end());
    }
    FreeChildren(false);
    if (parent_) parent_->Detach(this);
}

void TMenuItem::Free() {
    // A menu's root item goes with its menu; its children are freed one by one and wait.
    if (MenuDispatch::Running() && !menu_) {
        FreeAfterDispatch();
        return;
    }
    if (doomed_) {
        auto& doomed = DoomedItems();
        doomed.erase(std::remove(doomed.begin(), doomed.end(), this), doomed.end());
        doomed_ = false;
    }
    TComponent::Free();
}

void TMenuItem::FreeAfterDispatch() {
    if (doomed_) return;
    doomed_ = true;
    Destroying();
    if (parent_) parent_->Detach(this);
    // Gone for its owner now: a rebuilt menu may reuse names, and an owner being freed
    // moves on to its next component.
    if (TComponent* owner = Owner()) owner->RemoveComponent(this);
    DoomedItems().push_back(this);
}

void TMenuItem::FreeDoomedItems() {
    auto& doomed = DoomedItems();
    while (!doomed.empty() && !MenuDispatch::Running()) {
        TMenuItem* item = doomed.front();
        doomed.erase(doomed.begin());
        item->doomed_ = false;
        try {
            item->Free();
        } catch (...) {
            HandleCaughtException(Application);
        }
    }
}

void TMenuItem::BeforeDestruction() {
    TComponent::BeforeDestruction();
    FreeChildren(true);
}

void TMenuItem::FreeChildren(bool viaFree) {
    while (!items_.empty()) {
        TMenuItem* c = items_.back();
        Detach(c);
        if (viaFree) c->Free();
        else delete c;
    }
}

// ---- properties ---------------------------------------------------------------------------

void TMenuItem::UpdateText() {
    QAction* a = qt_->action;
    a->setSeparator(IsLine());
    // A line keeps no text: styles draw a separator's text as a section heading.
    QString text = IsLine() ? QString() : QStr(caption_);
    if (shortCut_ && !IsLine()) text += u'\t' + QStr(ShortCutToText(shortCut_));
    a->setText(text);
}

void TMenuItem::UpdateCheckable() { qt_->action->setCheckable(checked_ || autoCheck_ || radioItem_); }

void TMenuItem::UpdateAction() {
    QAction* a = qt_->action;
    UpdateText();
    UpdateCheckable();
    a->setChecked(checked_);
    a->setEnabled(enabled_);
    a->setVisible(visible_);
    a->setActionGroup(radioItem_ && parent_ ? parent_->qt_->GroupFor(groupIndex_) : nullptr);
    QFont f = a->font();
    f.setBold(default_);
    a->setFont(f);
}

void TMenuItem::SetCaption(const AnsiString& v) {
    if (v == caption_) return;
    caption_ = v;
    UpdateText();
}

void TMenuItem::SetChecked(bool v) {
    if (v == checked_) return;
    checked_ = v;
    if (v && radioItem_) TurnSiblingsOff();
    UpdateAction();
}

void TMenuItem::TurnSiblingsOff() {
    if (!parent_) return;
    for (TMenuItem* s : parent_->items_)
        if (s != this && s->radioItem_ && s->groupIndex_ == groupIndex_ && s->checked_) {
            s->checked_ = false;
            s->UpdateAction();
        }
}

void TMenuItem::SetAutoCheck(bool v) {
    autoCheck_ = v;
    UpdateCheckable();
}

void TMenuItem::SetRadioItem(bool v) {
    radioItem_ = v;
    if (v && checked_) TurnSiblingsOff();
    UpdateAction();
}

void TMenuItem::SetGroupIndex(int v) {
    groupIndex_ = v;
    if (radioItem_ && checked_) TurnSiblingsOff();
    UpdateAction();
}

void TMenuItem::SetEnabled(bool v) {
    enabled_ = v;
    qt_->action->setEnabled(v);
}

void TMenuItem::SetVisible(bool v) {
    visible_ = v;
    qt_->action->setVisible(v);
}

void TMenuItem::SetImageIndex(int v) {
    imageIndex_ = v;
    qt_->RefreshIcon();
}

void TMenuItem::SetShortCut(TShortCut v) {
    shortCut_ = v;
    UpdateText();
}

void TMenuItem::SetDefault(bool v) {
    default_ = v;
    UpdateAction();
}

void TMenuItem::RefreshSubitemIcons() {
    std::vector<TMenuItem*> stack(items_.begin(), items_.end());
    while (!stack.empty()) {
        TMenuItem* i = stack.back();
        stack.pop_back();
        i->qt_->RefreshIcon();
        stack.insert(stack.end(), i->items_.begin(), i->items_.end());
    }
}

TMenu* TMenuItem::GetParentMenu() const {
    const TMenuItem* root = this;
    while (root->parent_) root = root->parent_;
    return root->menu_;
}

// ---- children ---------------------------------------------------------------------------

TMenuItem* TMenuItem::Items(int Index) const {
    if (Index < 0 || Index >= Count()) throw EMenuError("Menu index out of range");
    return items_[size_t(Index)];
}

// From the end: menus built from long lists add and free their entries there.
int TMenuItem::IndexOf(const TMenuItem* Item) const {
    auto it = std::find(items_.rbegin(), items_.rend(), Item);
    return it == items_.rend() ? -1 : int(items_.rend() - it) - 1;
}

AnsiString StripHotkey(const AnsiString& s) {
    AnsiString out;
    for (int i = 1; i <= s.Length(); ++i) {
        if (s[i] == '&') {
            if (i < s.Length() && s[i + 1] == '&') {
                out += '&';
                ++i;
            }
            continue;
        }
        out += s[i];
    }
    return out;
}

TMenuItem* TMenuItem::Find(const AnsiString& ACaption) const {
    const AnsiString wanted = StripHotkey(ACaption);
    for (TMenuItem* i : items_)
        if (AnsiSameText(StripHotkey(i->caption_), wanted)) return i;
    return nullptr;
}

void TMenuItem::Add(TMenuItem* Item) { Insert(Count(), Item); }

void TMenuItem::Insert(int Index, TMenuItem* Item) {
    if (!Item) return;
    if (Item->parent_) throw EMenuError("Menu inserted twice");
    if (Index < 0 || Index > Count()) throw EMenuError("Menu index out of range");
    for (const TMenuItem* p = this; p; p = p->parent_)
        if (p == Item) throw EMenuError("A menu item cannot hold itself");
    items_.insert(items_.begin() + Index, Item);
    Item->parent_ = this;
    Item->UpdateAction();
    // The picture first: a bar told of the new action then makes its button once.
    Item->qt_->RefreshIcon();
    Item->qt_->Place();
}

void TMenuItem::Detach(TMenuItem* item) {
    const int index = IndexOf(item);
    if (index < 0) return;
    item->qt_->Unplace();
    item->qt_->action->setActionGroup(nullptr);
    items_.erase(items_.begin() + index);
    item->parent_ = nullptr;
}

void TMenuItem::Delete(int Index) {
    TMenuItem* item = Items(Index);
    Detach(item);
    item->Free();
}

void TMenuItem::Remove(TMenuItem* Item) {
    if (IndexOf(Item) < 0) throw EMenuError("Menu item not found");
    Detach(Item);
}

void TMenuItem::Clear() {
    while (!items_.empty()) Delete(Count() - 1);
}

int TMenuItem::MenuIndex() const { return parent_ ? parent_->IndexOf(this) : -1; }

void TMenuItem::SetMenuIndex(int v) {
    TMenuItem* p = parent_;
    if (!p) return;
    v = std::clamp(v, 0, p->Count() - 1);
    if (v == MenuIndex()) return;
    p->Detach(this);
    p->Insert(v, this);
}

void TMenuItem::Click() {
    if (!enabled_ || !CanFire(this)) return;
    MenuDispatch dispatch;
    if (autoCheck_) SetChecked(!checked_);
    FireEvent(this, OnClick, this);
}
