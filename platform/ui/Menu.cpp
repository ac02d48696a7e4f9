#include "platform/ui/Menu.h"

#include "platform/graphics/ImageList.h"
#include "platform/ui/qt/MenuQt.h"
#include "platform/ui/qt/UiState.h"

PICTAVO_BEGIN_PROPS(TMenu, TComponent)
    PICTAVO_PROP(Images)
    PICTAVO_PROP_READONLY(Items)
PICTAVO_END_PROPS

TMenu::TMenu(TComponent* AOwner) : TComponent(AOwner) {
    ui_detail::InstallMenuHooks();
    items_ = new TMenuItem(this);
    items_->menu_ = this;
}

TMenu::~TMenu() {
    if (images_) images_->RemoveFreeNotification(this);
}

void TMenu::SetImages(TImageList* v) {
    if (images_) images_->RemoveFreeNotification(this);
    images_ = v;
    if (v) v->FreeNotification(this);
    std::vector<TMenuItem*> stack{items_};
    while (!stack.empty()) {
        TMenuItem* i = stack.back();
        stack.pop_back();
        i->Qt()->RefreshIcon();
        for (int k = 0; k < i->Count(); ++k) stack.push_back(i->Items(k));
    }
}

void TMenu::Notification(TComponent* AComponent, TOperation Operation) {
    TComponent::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    if (AComponent == images_) SetImages(nullptr);
    if (AComponent == items_) items_ = nullptr;
}

TMenuItem* TMenu::FindShortCut(TShortCut ShortCut) const {
    if (!ShortCut || !items_) return nullptr;
    // Only items the user could reach count: every item on the way enabled and visible.
    std::vector<TMenuItem*> stack{items_};
    while (!stack.empty()) {
        TMenuItem* i = stack.back();
        stack.pop_back();
        if (i != items_ && i->ShortCut() == ShortCut) return i;
        for (int k = i->Count() - 1; k >= 0; --k) {
            TMenuItem* c = i->Items(k);
            if (c->Enabled() && c->Visible()) stack.push_back(c);
        }
    }
    return nullptr;
}

bool TMenu::IsShortCut(TShortCut ShortCut) {
    TMenuItem* item = FindShortCut(ShortCut);
    if (!item) return false;
    item->Click();
    return true;
}
